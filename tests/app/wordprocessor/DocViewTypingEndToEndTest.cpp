// Typing into documents end to end: the document python-docx wrote and LibreOffice's .doc save
// of it (tests/fixtures/docview/typing, see the NOTE there) bound to the document view on the
// headless host, and scripted runs of typing, composition, backspace, selection commands,
// replacement, a table deleted and arrow keys. After each run the document is saved: python-docx
// reads the .docx for its paragraphs, tables, bold text and styles, and the .doc saved again reads
// with the same text in antiword and in LibreOffice's text export.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/app/wordprocessor/DocViewTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct TypingSession {
    HeadlessHost host;
    Ref<Document1> document;
    Ref<CoreTextScrollView> view;
    testing::RecordingDocViewOwner owner;
    explicit TypingSession(const std::string& fixture) {
        const Ref<String> path = String::fromUTF8(testing::FixturePath("docview/typing/" + fixture));
        document = fixture.ends_with(".docx") ? DOCXReaderWriter::DocumentFromDOCXFile(path.get(), nullptr, nullptr)
                                              : DOCReaderWriter::DocumentFromDOCFile(path.get(), nullptr, nullptr);
        if (document) view = testing::ShowDocumentInTabletView(host, document.get(), owner);
    }
    ~TypingSession() {
        if (!view) return;
        view->setViewDelegate(nullptr);
        view->setDelegate(nullptr);
        view->resignFirstResponder();
    }
    // The offset of the text's first occurrence (after `skip` characters), or the end.
    uint32_t find(const std::u16string& text, uint32_t skip = 0) const {
        std::u16string all;
        for (uint32_t i = 0; i < document->GetGlyphLength(); ++i) all.push_back(document->GetCharacterAtOffset(i));
        const size_t at = all.find(text, skip);
        EXPECT_NE(at, std::u16string::npos) << "no such text in the document";
        return at == std::u16string::npos ? document->GetGlyphLength() - 1 : uint32_t(at);
    }
    void caretAt(uint32_t offset) { select(offset, offset); }
    void select(uint32_t from, uint32_t to) {
        Ref<CoreTextRange> r = make<CoreTextRange>(document->newRange(from, to).get());
        view->setSelectedTextRange(r.get());
    }
    void press(const char* key) {
        Ref<UIEvent> e = make<UIEvent>(UIEvent::Type::Key, UIEvent::Subtype::None, 0.0);
        e->setKey(UIKey::named(key));
        view->keyPressed(e.get());
    }
    void advance() { host.advance(0.5); }
};

struct TypingRun {
    const char* name;
    std::function<void(TypingSession&)> script;
    std::vector<std::string> paragraphs;
    int tables;
    std::string extraChecks;  // further members of the checker's JSON
};

const std::vector<std::string> kSourceParagraphs = {
    "Typing into a document", "Plain words here.", "Bold tail", "First item", "Second item", "After the table."};

std::vector<std::string> withParagraph(size_t index, const std::string& text) {
    std::vector<std::string> out = kSourceParagraphs;
    out[index] = text;
    return out;
}

std::vector<TypingRun> typingRuns() {
    return {
        {"words and returns",
         [](TypingSession& s) {
             s.caretAt(s.find(u"."));
             for (const char16_t* t : {u" ", u"and", u" ", u"more", u"\n", u"New"}) {
                 s.view->insertText(t);
                 s.advance();
             }
             EXPECT_EQ(s.owner.content(), (std::vector<std::string>{"spaceInserted", "contentAdded", "contentAdded",
                                                                    "spaceInserted", "contentAdded", "contentAdded",
                                                                    "returnInserted", "contentAdded", "contentAdded"}));
         },
         {"Typing into a document", "Plain words here and more", "New.", "Bold tail", "First item", "Second item",
          "After the table."},
         1,
         R"("styles": {"First item": "List Bullet", "Typing into a document": "Heading 1"})"},
        {"composition committed, unmarked and cancelled",
         [](TypingSession& s) {
             s.caretAt(s.find(u"Plain"));
             s.view->setMarkedText(u"e", 1, 0);
             s.view->setMarkedText(u"\u00e9", 1, 0);
             s.view->insertText(u"\u00e9");
             for (const char16_t* t : {u"\u314e", u"\ud55c", u"\ud55c\uad6d", u"\ud55c\uad6d\uc5b4"}) {
                 s.view->setMarkedText(t, uint32_t(std::u16string(t).size()), 0);
                 s.advance();
             }
             s.view->unmarkText();
             s.view->setMarkedText(u"\u306b", 1, 0);
             s.view->setMarkedText(u"\u306b\u307b", 2, 0);
             s.view->setMarkedText(u"", CoreTextScrollView::kNotFound, 0);
             s.view->setMarkedText(u"\u306b\u307b\u3093\u3054", 4, 0);
             s.view->insertText(u"\u65e5\u672c\u8a9e");
         },
         withParagraph(1, "\u00e9\ud55c\uad6d\uc5b4\u65e5\u672c\u8a9ePlain words here."), 1, ""},
        {"backspace across a paragraph join and at the table",
         [](TypingSession& s) {
             s.caretAt(s.find(u"Bold"));
             s.view->deleteBackward();
             s.owner.heard.clear();
             s.caretAt(s.find(u"After the table"));
             s.view->deleteBackward();
             EXPECT_EQ(s.owner.content(), (std::vector<std::string>{"contentWillDelete", "contentDeleted"}));
         },
         {"Typing into a document", "Plain words here.Bold tail", "First item", "Second item", "After the table."},
         1,
         R"("bold": "Bold", "plain": " tail")"},
        {"a word selected and typed over",
         [](TypingSession& s) {
             s.caretAt(s.find(u"words") + 2);
             s.view->SelectWordAtInsertionPoint();
             s.view->insertText(u"letters");
         },
         withParagraph(1, "Plain letters here."), 1, ""},
        {"a bold selection deleted, then typing",
         [](TypingSession& s) {
             const uint32_t at = s.find(u"Bold");
             s.select(at, at + 3);
             s.view->deleteBackward();
             s.view->insertText(u"X");
         },
         withParagraph(2, "Xd tail"), 1, R"("bold": "Xd", "plain": " tail")"},
        {"a paragraph selected and replaced",
         [](TypingSession& s) {
             s.caretAt(s.find(u"words"));
             s.view->SelectParagraphAtInsertionPoint();
             Ref<UITextRange> r = s.view->selectedTextRange();
             s.view->replaceRange(r.get(), u"Replaced");
         },
         withParagraph(1, "Replaced"), 1, ""},
        {"everything selected and typed over",
         [](TypingSession& s) {
             s.view->SelectDocument();
             s.view->SelectDocument();
             EXPECT_TRUE(s.view->paragraphBasedSelection());
             s.view->insertText(u"All");
         },
         {"All"},
         0,
         ""},
        {"the selected table deleted",
         [](TypingSession& s) {
             const uint32_t inside = s.find(u"A1");
             Ref<DocumentPosition> at = s.document->newOffsetPosition(inside);
             DocumentInfo* info = s.view->documentInfo();
             CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(at.get(), false);
             ASSERT_TRUE(page);
             Ref<TableSelectionOverlayView> overlay = make<TableSelectionOverlayView>(Rect{});
             overlay->setTable(page->GetTableFrameFromDocumentPosition(at.get(), true));
             ASSERT_TRUE(overlay->table());
             s.view->addSubview(overlay);
             s.view->deleteSelectedTable();
             EXPECT_EQ(s.owner.content(), std::vector<std::string>{"contentDeleted"});
         },
         kSourceParagraphs, 0, ""},
        {"arrow keys with and without shift",
         [](TypingSession& s) {
             s.caretAt(s.find(u"Plain"));
             for (int i = 0; i < 5; ++i) s.press("Shift+Right");
             s.view->insertText(u"Fine");
             s.press("Right");
             s.press("Left");
             s.press("Shift+Left");
             s.press("Shift+Left");
             s.view->insertText(u"x");
         },
         withParagraph(1, "Fix words here."), 1, ""},
    };
}

std::string jsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
    return out + "]";
}

// The non-empty lines of a text export, table rows left out.
std::vector<std::string> exportedParagraphs(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);
        if (line.starts_with("|")) continue;
        if (line.starts_with("\xE2\x80\xA2\t")) line = line.substr(4);  // LibreOffice's bullet
        if (line.starts_with("\xE2\x80\xA2 ")) line = line.substr(4);
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> withoutCells(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l != "A1" && l != "B1" && l != "A2" && l != "B2") out.push_back(l);
    return out;
}

// Both fixtures' runs are saved first, so that LibreOffice, whose start costs more than every
// export together, turns all the binary copies into text in one call; each copy is then checked
// as before, named by its fixture and run.
TEST(DocViewTypingEndToEnd, ScriptedRunsSaveWhatWasTyped) {
    const bool checkers = testing::HavePythonModule("docx") && testing::HaveCommand("antiword");
    testing::TemporaryFolder folder;
    struct SavedDoc {
        std::string fixture, run, stem;
        std::vector<std::string> paragraphs;
    };
    std::vector<SavedDoc> savedDocs;
    std::string checked;  // the .docx copies and their expectations, for one checker start
    for (const char* fixture : {"typing.docx", "typing.doc"}) {
        SCOPED_TRACE(fixture);
        for (const TypingRun& run : typingRuns()) {
            SCOPED_TRACE(run.name);
            TypingSession s(fixture);
            ASSERT_TRUE(s.document);
            run.script(s);
            const std::string stem = "run" + std::to_string(savedDocs.size());
            ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(s.document.get(), folder.engine(stem + ".docx").get(),
                                                             nullptr, nullptr));
            ASSERT_TRUE(DOCReaderWriter::DocumentToDOCFile(s.document.get(), folder.engine(stem + ".doc").get(),
                                                           nullptr, nullptr));
            savedDocs.push_back({fixture, run.name, stem, run.paragraphs});
            if (!checkers) continue;
            std::string json =
                "{\"paragraphs\": " + jsonList(run.paragraphs) + ", \"tables\": " + std::to_string(run.tables);
            if (!run.extraChecks.empty()) json += ", " + run.extraChecks;
            testing::WriteFileText(folder.native(stem + ".json"), json + "}");
            checked += " " + folder.native(stem + ".docx") + " " + folder.native(stem + ".json");
            const testing::ToolRun antiword = testing::RunShell("antiword -w 0 '" + folder.native(stem + ".doc") + "'");
            EXPECT_EQ(antiword.status, 0) << antiword.output;
            EXPECT_EQ(withoutCells(exportedParagraphs(antiword.output)), run.paragraphs) << antiword.output;
        }
    }
    if (!checkers) GTEST_SKIP() << "python3-docx or antiword is not installed";
    std::string legend;
    for (const SavedDoc& saved : savedDocs) legend += "\n  " + saved.stem + ": " + saved.fixture + ", " + saved.run;
    const testing::ToolRun check =
        testing::RunPythonChecker(testing::FixturePath("docview/typing/check_typing.py") + checked);
    EXPECT_EQ(check.status, 0) << check.output << "\nthe copies:" << legend;
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    std::string files;
    for (const SavedDoc& saved : savedDocs) files += " '" + folder.native(saved.stem + ".doc") + "'";
    const testing::ToolRun soffice = testing::RunShell(
        "timeout -k 10 600 soffice -env:UserInstallation=file://" + folder.native("profile") +
        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" + folder.native("txt") + "'" + files);
    ASSERT_EQ(soffice.status, 0) << soffice.output;
    for (const SavedDoc& saved : savedDocs) {
        std::string text = testing::ReadFileText(folder.native("txt/" + saved.stem + ".txt"));
        if (text.starts_with("\xEF\xBB\xBF")) text = text.substr(3);  // the export's byte-order mark
        EXPECT_EQ(withoutCells(exportedParagraphs(text)), saved.paragraphs)
            << saved.fixture << ", " << saved.run << "\n"
            << text;
    }
}

}  // namespace
}  // namespace tsr
