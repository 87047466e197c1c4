// The rich-text model's own edits on a package read from python-docx's writer, written into the
// kept package as they happen: after every step each model paragraph still agrees with its package
// paragraph (DOCXTreeCheck.h); the edited document is saved through the kept package and read by
// python-docx and LibreOffice (tests/fixtures/docx/edited_dump.py, which also runs xmllint on the
// parts) and by our own part objects into the same dump, and read again into a model that shows
// the same text as the edited one.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/DOCXTreeCheck.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

std::string escapedForEditedDump(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c == u'\\') out += "\\\\";
        else if (c == u'\n' || c == u'\r') out += "\\n";
        else if (c == u'\t') out += "\\t";
        else if (c == 0xFFFC || c == 0x2011) continue;
        else out += String::create(std::u16string(1, c))->toUTF8();
    }
    return out;
}

// The dump edited_dump.py prints, made from our own part objects over the saved package.
std::string editedParagraphLine(DOCXParagraph* paragraph) {
    paragraph->SetupParagraphObjects();
    std::u16string text, stretch;
    std::string bold;
    std::vector<std::string> sizes;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        auto* run = cast<DOCXRun>(paragraph->GetParagraphObject(i));
        if (!run) continue;
        Ref<MutableString> glyphs = MutableString::create();
        run->appendGlyphText(glyphs.get());
        std::u16string shown(glyphs->view());
        text += shown;
        if (shown.empty()) continue;
        bool boldSet = false, sizeSet = false;
        const bool isBold = run->GetRunProperties()->GetBold(&boldSet);
        if (boldSet && isBold) {
            stretch += shown;
        } else if (!stretch.empty()) {
            bold += escapedForEditedDump(stretch) + "|";
            stretch.clear();
        }
        const double points = run->GetRunProperties()->GetFontSize(&sizeSet);
        const std::string size = sizeSet ? std::to_string(static_cast<int>(points * 2 + 0.5)) : "-";
        if (sizes.empty() || sizes.back() != size) sizes.push_back(size);
    }
    if (!stretch.empty()) bold += escapedForEditedDump(stretch) + "|";
    std::string sizeText;
    if (!(sizes.empty() || (sizes.size() == 1 && sizes[0] == "-")))
        for (const std::string& size : sizes) sizeText += size + "|";
    DOCXParagraphProperties* properties = paragraph->GetParagraphProperties();
    String* indent = properties ? properties->GetLeftIndent() : nullptr;
    return "P\t" + escapedForEditedDump(text) + "\t" + bold + "\t" + sizeText + "\t" + (indent ? indent->toUTF8() : "");
}

std::string editedDumpOf(DOCXMainDocument* body) {
    std::string out;
    for (uint32_t i = 0; i < body->GetDocumentObjectCount(); ++i) {
        DOCXDocumentObject* object = body->GetDocumentObject(i);
        if (auto* paragraph = cast<DOCXParagraph>(object)) {
            out += editedParagraphLine(paragraph) + "\n";
        } else if (auto* table = cast<DOCXTable>(object)) {
            uint32_t columns = 0;
            std::string cells;
            for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                DOCXTableRow* row = table->GetRow(r);
                columns = std::max(columns, row->GetCellCount());
                for (uint32_t c = 0; c < row->GetCellCount(); ++c) {
                    DOCXTableCell* cell = row->GetCell(c);
                    std::string texts;
                    for (uint32_t p = 0; p < cell->GetDocumentObjectCount(); ++p) {
                        auto* inCell = cast<DOCXParagraph>(cell->GetDocumentObject(p));
                        if (!inCell) continue;
                        const std::string line = editedParagraphLine(inCell);
                        const size_t start = 2, end = line.find('\t', start);
                        texts += (texts.empty() && p == 0 ? "" : "\\n") + line.substr(start, end - start);
                    }
                    cells += texts + "|";
                }
            }
            std::string widths;
            for (uint32_t g = 0; g < table->GetColumnCount(); ++g)
                widths += std::to_string(table->m_pTableGrid->GetColumnWidth(g)) + "|";
            out += "T\t" + std::to_string(table->GetRowCount()) + "x" + std::to_string(columns) + "\t" + widths + "\t" +
                   cells + "\n";
        }
    }
    return out;
}

// The document's characters, paragraph marks as line feeds and cell ends as "|".
std::string shownCharacters(Document1* document) {
    std::u16string text;
    const uint32_t length = document->GetDocumentContent()->GetGlyphLength();
    for (uint32_t g = 0; g < length; ++g) {
        const char16_t c = document->GetCharacterAtOffset(g);
        text += c == 0x0D ? u'\n' : c == 0x07 ? u'|' : c;
    }
    return String::create(text)->toUTF8();
}

struct EditedPackage {
    explicit EditedPackage(const std::string& fixture)
        : document(DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(testing::FixturePath(fixture)).get(),
                                                          nullptr, nullptr)) {
        EXPECT_TRUE(document) << fixture;
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Ref<DocumentPosition> at(uint32_t glyph) const { return content()->newOffsetPosition(glyph); }
    uint32_t where(const char16_t* text) const {
        Ref<DocSearchResults> results = document->Search(String::create(std::u16string(text)).get());
        DocSearchResult* result = results->GetResult(0);
        EXPECT_NE(result, nullptr) << rt::escapeForDump(text);
        return result ? result->GetRange()->GetStart()->GetGlyphOffset() : 0;
    }
    void type(uint32_t glyph, const char16_t* text) {
        document->InsertText(at(glyph).get(), String::create(std::u16string(text)).get());
    }
    void characterStyle(uint32_t from, uint32_t to, const Ref<CharacterStyle>& style) {
        document->SetTextStyle(at(from).get(), at(to).get(), style.get());
    }
    void paragraphStyle(uint32_t from, uint32_t to, const Ref<ParagraphStyle1>& style) {
        document->SetParagraphStyleEx(at(from).get(), at(to).get(), style.get());
    }
    // The model and its package agree, and the model keeps its own invariants.
    void check(const char* step) const {
        for (const std::string& problem : rt::checkDOCXParagraphLinks(document.get()))
            ADD_FAILURE() << step << ": " << problem;
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << step << ": " << problem;
    }

    // Saves through the kept package into the folder and answers our dump of what was saved; ""
    // when the save or its reading fails.
    std::string saveAndDump(const std::string& saved) const {
        if (!DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(saved).get(), nullptr, nullptr))
            return "";
        Ref<DOCXDocument> package = make<DOCXDocument>();
        if (!package->DoReadFromFile(String::fromUTF8(saved).get())) return "";
        return editedDumpOf(package->m_pDOCXMainDocument.get());
    }

    Ref<Document1> document;
};

TEST(DOCXEditsEndToEnd, TheModelsEditsReachTheSavedPackage) {
    EditedPackage e("docx/pd_package.docx");
    ASSERT_TRUE(e.document);
    e.type(e.where(u"Plain,"), u"New ");
    e.check("typing");
    e.type(e.where(u"  Leading"), u"\r");
    e.check("Return at a paragraph's start");
    e.type(e.where(u" and marked"), u"\r");
    e.check("Return inside a paragraph");
    {
        auto bold = make<CharacterStyle>();
        bold->SetBold_(true);
        e.characterStyle(e.where(u"and marked"), e.where(u"spaces") + 3, bold);
        e.check("bold over three paragraphs");
    }
    {
        auto large = make<CharacterStyle>();
        large->SetFontSize_(14, 1.0);
        e.characterStyle(e.where(u"R&D"), e.where(u"R&D") + 3, large);
        e.check("font size");
    }
    {
        auto indent = make<ParagraphStyle1>();
        indent->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
        e.paragraphStyle(e.where(u"  Leading"), e.where(u"  Leading"), indent);
        e.check("left indent");
    }
    e.document->AddPageBreak(e.at(e.where(u"tab.")).get());
    e.check("page break inside a run");
    // From "te|sts" across the heading's mark into "Ne|w": one paragraph, the second's properties.
    e.document->DeleteContent(e.at(e.where(u"tests") + 2).get(), e.at(e.where(u"New") + 2).get());
    e.check("deletion across a mark");
    e.document->CreateTable(e.at(e.where(u"A note")).get(), 3, 2);
    e.check("a table");
    e.type(0, u"Top ");
    e.check("typing at the start");

    const std::string edited = shownCharacters(e.document.get());
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("edited.docx");
    const std::string ours = e.saveAndDump(saved);
    ASSERT_FALSE(ours.empty());
    // What the edits must have made of the package, in our own reading of it.
    for (const char* expected : {
             "P\tTop Package tew Plain, bold, italic\tbold|\t\t\n",
             "P\t and marked runs; R&D <tags> Ünïcode €.\tand marked runs; R&D <tags> Ünïcode €.|\t-|28|-|\t\n",
             "P\t\t\t\t\n",
             "P\t  Leading spaces\\tand a \\ntab.\t  Leading spa|\t\t720\n",
             "T\t2x3\t2310|2310|2310|\t||||||\n",
         })
        EXPECT_NE(ours.find(expected), std::string::npos) << expected << "\nin\n" << ours;

    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/edited_dump.py") + "' '" + saved + "' --check");
    if (run.status == testing::kToolMissing || !testing::HavePythonModule("docx"))
        GTEST_SKIP() << "python-docx is missing";
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    std::string withoutNotes;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("P\t", 0) == 0 || line.rfind("T\t", 0) == 0) withoutNotes += line + "\n";
    EXPECT_EQ(withoutNotes, ours);

    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(shownCharacters(again.get()), edited);
}

// Typing and Return in a table cell and at the end of a section that is not the last: the package
// paragraphs follow (the section's end moves to the paragraph Return makes), and python-docx reads
// the saved paragraphs as our part objects do.
TEST(DOCXEditsEndToEnd, ReturnInACellAndAtASectionsEnd) {
    EditedPackage e("doc/pd_main_text.docx");
    ASSERT_TRUE(e.document);
    e.type(e.where(u"Centre") + 3, u"\r");
    e.check("Return in a cell");
    e.type(e.where(u"South east"), u"East ");
    e.check("typing in a cell");
    Section1* first = e.document->GetSection(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNextSection(), nullptr);
    const uint32_t sectionEnd = first->GetGlyphOffset() + first->GetGlyphLength() - 1;
    e.type(sectionEnd, u"!");
    e.check("typing at a section's end");
    const uint32_t afterTyping = first->GetGlyphOffset() + first->GetGlyphLength() - 1;
    e.type(afterTyping, u"\r");
    e.check("Return at a section's end");
    EXPECT_EQ(e.document->GetSectionCount(), 3u);
    // Typing at the section's mark right after it goes into the paragraph Return made, in the
    // model and in the package alike.
    e.type(first->GetGlyphOffset() + first->GetGlyphLength() - 1, u"Z");
    e.check("typing at a section's end after Return");

    const std::string edited = shownCharacters(e.document.get());
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("edited.docx");
    const std::string ours = e.saveAndDump(saved);
    ASSERT_FALSE(ours.empty());
    for (const char* expected : {"|Cen\\ntre|", "|East South east|"})
        EXPECT_NE(ours.find(expected), std::string::npos) << expected << "\nin\n" << ours;
    EXPECT_NE(ours.find("P\tAfter the grid.!\t\t\t\nP\tZ\t"), std::string::npos) << ours;

    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/edited_dump.py") + "' '" + saved + "'");
    if (run.status == testing::kToolMissing || !testing::HavePythonModule("docx"))
        GTEST_SKIP() << "python-docx is missing";
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, ours);
    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(shownCharacters(again.get()), edited);
}

// Paragraphs whose mark alone is hidden, their text shown (tests/fixtures/wordpages/NOTE,
// hidden_mark), are model paragraphs of their own: a save with no edit, typing in another
// paragraph and typing in one of them each write every line back once, in its own package
// paragraph, whose mark stays hidden, as python-docx and our part objects read the save. The
// reader gave them no model paragraph, so their text was neither shown nor edited.
TEST(DOCXEditsEndToEnd, TextBeforeAHiddenMarkIsWrittenBackOnce) {
    struct Case {
        const char* name;
        const char16_t* at;  // where to type, none for a plain save
        const char16_t* typed;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> unedited = {"Before the hidden mark.", "Shown text whose mark alone is hidden.",
                                               "The paragraph after it.", "A section ends here, its mark hidden.",
                                               "Last words, their mark hidden."};
    const std::vector<Case> cases = {
        {"a plain save", nullptr, nullptr, unedited},
        {"typing in another paragraph",
         u"the hidden mark.",
         u"all ",
         {"Before all the hidden mark.", unedited[1], unedited[2], unedited[3], unedited[4]}},
        {"typing in a paragraph with a hidden mark",
         u"alone",
         u"all ",
         {unedited[0], "Shown text whose mark all alone is hidden.", unedited[2], unedited[3], unedited[4]}},
        {"typing at a hidden mark ending a section",
         u"here, its",
         u"right ",
         {unedited[0], unedited[1], unedited[2], "A section ends right here, its mark hidden.", unedited[4]}},
    };
    testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedPackage e("wordpages/hidden_mark.docx");
        ASSERT_TRUE(e.document);
        e.check("reading");
        if (c.at) {
            e.type(e.where(c.at), c.typed);
            e.check(c.name);
        }
        const std::string saved = folder.native("hidden_mark.docx");
        const std::string ours = e.saveAndDump(saved);
        std::string expected;
        for (const std::string& line : c.lines) expected += "P\t" + line + "\t\t\t\n";
        EXPECT_EQ(ours, expected);
        Ref<DOCXDocument> package = make<DOCXDocument>();
        ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(saved).get()));
        std::string hidden;
        for (uint32_t i = 0; i < package->m_pDOCXMainDocument->GetDocumentObjectCount(); ++i) {
            auto* paragraph = cast<DOCXParagraph>(package->m_pDOCXMainDocument->GetDocumentObject(i));
            DOCXParagraphProperties* properties = paragraph ? paragraph->GetParagraphProperties() : nullptr;
            hidden += properties && properties->GetVanish() ? "h" : "-";
        }
        EXPECT_EQ(hidden, "-h-hh") << "the marks hidden in the save";
        const testing::ToolRun run =
            testing::RunPythonChecker("'" + testing::FixturePath("docx/edited_dump.py") + "' '" + saved + "'");
        if (run.status == testing::kToolMissing || !testing::HavePythonModule("docx")) continue;
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, expected);
    }
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing: the saves were not read by it";
}

// A format over the whole main text of a body whose last table is followed only by an empty
// paragraph, as LibreOffice writes it: the format reaches every run.
TEST(DOCXEditsEndToEnd, BoldOverATextEndingWithATableReachesEveryRun) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing";
    testing::TemporaryFolder folder;
    const std::string made = folder.native("table-last.docx");
    const testing::ToolRun run = testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, docx\nd = docx.Document()\nd.add_paragraph(\"Before\")\n"
        "t = d.add_table(rows=1, cols=2)\nt.cell(0, 0).text = \"Cell\"\nd.add_paragraph()\nd.save(sys.argv[1])' '" +
        made + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
    ASSERT_TRUE(document);
    DocumentContent* content = document->GetDocumentContent();
    auto bold = make<CharacterStyle>();
    bold->SetBold_(true);
    document->SetTextStyle(content->newOffsetPosition(0).get(),
                           content->newOffsetPosition(content->GetGlyphLength() - 1).get(), bold.get());
    const std::string saved = folder.native("bold.docx");
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(saved).get(), nullptr, nullptr));
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ASSERT_TRUE(package->DoReadFromFile(String::fromUTF8(saved).get()));
    const std::string dump = editedDumpOf(package->m_pDOCXMainDocument.get());
    EXPECT_NE(dump.find("P\tBefore\tBefore|\t"), std::string::npos) << dump;
}

// Each edit followed by its undo leaves the main document part as the unedited save has it: the
// undo replays the package's own writes backwards.
TEST(DOCXEditsEndToEnd, AnEditAndItsUndoSaveTheUneditedMainDocument) {
    struct Edit {
        const char* name;
        std::function<void(EditedPackage&)> apply;
    };
    const Edit edits[] = {
        {"typing", [](EditedPackage& e) { e.type(e.where(u"Plain,") + 3, u"xyz"); }},
        {"Return inside a paragraph", [](EditedPackage& e) { e.type(e.where(u" and marked"), u"\r"); }},
        {"Return at a paragraph's start", [](EditedPackage& e) { e.type(e.where(u"  Leading"), u"\r"); }},
        {"a page break", [](EditedPackage& e) { e.document->AddPageBreak(e.at(e.where(u"tab.")).get()); }},
        {"a table", [](EditedPackage& e) { e.document->CreateTable(e.at(e.where(u"A note")).get(), 3, 2); }},
        {"bold over three paragraphs",
         [](EditedPackage& e) {
             auto bold = make<CharacterStyle>();
             bold->SetBold_(true);
             e.characterStyle(e.where(u"tests") + 2, e.where(u"spaces") + 3, bold);
         }},
        {"a font size and a colour inside a run",
         [](EditedPackage& e) {
             auto style = make<CharacterStyle>();
             style->SetFontSize_(14, 1.0);
             style->SetTextColor_(0xFF000000u);
             e.characterStyle(e.where(u"R&D") + 1, e.where(u"R&D") + 6, style);
         }},
        {"a left indent",
         [](EditedPackage& e) {
             auto indent = make<ParagraphStyle1>();
             indent->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
             e.paragraphStyle(e.where(u"Plain,"), e.where(u"spaces"), indent);
         }},
        {"a deletion inside a run",
         [](EditedPackage& e) {
             e.document->DeleteContent(e.at(e.where(u"Plain,") + 2).get(), e.at(e.where(u"Plain,") + 4).get());
         }},
        {"a deletion across runs",
         [](EditedPackage& e) {
             e.document->DeleteContent(e.at(e.where(u"Plain,") + 2).get(), e.at(e.where(u"italic") + 2).get());
         }},
        {"a deletion across two marks",
         [](EditedPackage& e) {
             e.document->DeleteContent(e.at(e.where(u"tests") + 2).get(), e.at(e.where(u"Leading") + 2).get());
         }},
    };
    testing::TemporaryFolder folder;
    std::string pairs;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        EditedPackage e("docx/pd_package.docx");
        ASSERT_TRUE(e.document);
        const std::string before = folder.native(std::string("before-") + std::to_string(&edit - edits) + ".docx");
        const std::string after = folder.native(std::string("after-") + std::to_string(&edit - edits) + ".docx");
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(e.document.get(), String::fromUTF8(before).get(), nullptr, nullptr));
        const uint32_t steps = e.document->GetUndoManager()->GetUndoActionCount();
        edit.apply(e);
        e.check(edit.name);
        ASSERT_GT(e.document->GetUndoManager()->GetUndoActionCount(), steps);
        while (e.document->GetUndoManager()->GetUndoActionCount() > steps)
            ASSERT_TRUE(e.document->GetUndoManager()->Undo(nullptr));
        e.check(edit.name);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(e.document.get(), String::fromUTF8(after).get(), nullptr, nullptr));
        pairs += " '" + before + "' '" + after + "'";
    }
    const testing::ToolRun run = testing::RunPythonChecker("'" + testing::FixturePath("docx/same_canonical_parts.py") +
                                                           "' word/document.xml" + pairs);
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "the comparison needs python3 with lxml";
    EXPECT_EQ(run.status, 0) << run.output;
}

// A header's text as its runs hold it, "|" after each paragraph's mark.
std::string headerRunsText(HeaderFooter1* header) {
    std::string text;
    for (uint32_t p = 0; header && p < header->GetObjectCount(); ++p) {
        auto* paragraph = cast<Paragraph1>(header->GetObject(p));
        for (uint32_t r = 0; paragraph && r < paragraph->GetObjectCount(); ++r)
            if (auto* run = cast<TextRun>(paragraph->GetObject(r)); run && run->GetText())
                text += String::create(run->GetText()->view())->toUTF8() + "/";
        text += "|";
    }
    return text;
}

// A deletion in a header of a package from python-docx's writer, undone, redone and undone again:
// the header and the main text come back as they were in the model, still linked to their package
// paragraphs, and the package saved after the undo holds the main document and header parts the
// unedited save holds, in python-docx's reading and ours. The undo's writes go to the header's
// package paragraphs, not to the main document's at the same offsets.
TEST(DOCXEditsEndToEnd, ADeletionInAHeaderAndItsUndoSaveTheUneditedHeader) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing";
    testing::TemporaryFolder folder;
    const std::string made = folder.native("header.docx");
    const testing::ToolRun write = testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, docx\nd = docx.Document()\nd.add_paragraph(\"Main one\")\nd.add_paragraph(\"Main two\")\n"
        "h = d.sections[0].header\np = h.paragraphs[0]\np.add_run(\"wxyz\")\np.add_run(\"uv\").bold = True\n"
        "h.add_paragraph(\"pq\")\nh.add_paragraph(\"rs\")\nd.save(sys.argv[1])' '" +
        made + "'");
    ASSERT_EQ(write.status, 0) << write.output;
    // python-docx's reading of the header's paragraphs, one line each.
    const auto headerByPythonDocx = [](const std::string& path) {
        return testing::RunShell(
            testing::PythonProgram() +
            " -c 'import sys, docx\nfor p in docx.Document(sys.argv[1]).sections[0].header.paragraphs: "
            "print(p.text)' '" +
            path + "'");
    };
    const struct {
        const char* name;
        uint32_t from, to;
        const char* deleted;
    } cases[] = {
        {"a character inside a run", 1, 2, "w/yz/uv/|pq/|rs/|"},
        {"across two runs", 3, 5, "wxy/v/|pq/|rs/|"},
        {"a whole paragraph with its mark", 7, 10, "wxyz/uv/|rs/|"},
        {"across paragraphs", 2, 8, "wx/q/|rs/|"},
    };
    std::string pairs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string index = std::to_string(&c - cases);
        const std::string before = folder.native("before-" + index + ".docx"),
                          after = folder.native("after-" + index + ".docx");
        Ref<Document1> document =
            DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        HeaderFooter1* header = document->GetSection(0)->GetDefaultHeader();
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(headerRunsText(header), "wxyz/uv/|pq/|rs/|");
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(before).get(), nullptr, nullptr));
        const std::string mainTree = rt::dumpTree(document->GetDocumentContent()), headerTree = rt::dumpTree(header);
        const auto check = [&](const char* step) {
            std::vector<std::string> problems = rt::checkDOCXParagraphLinks(document.get());
            rt::checkDOCXLinksUnder(header, problems);
            for (const std::string& problem : problems) ADD_FAILURE() << step << ": " << problem;
            EXPECT_EQ(rt::dumpTree(document->GetDocumentContent()), mainTree) << step;
        };

        document->DeleteContent(header->newOffsetPosition(c.from).get(), header->newOffsetPosition(c.to).get());
        check("deletion");
        EXPECT_EQ(headerRunsText(header), c.deleted);
        OfficeUndoManager* undo = document->GetUndoManager();
        ASSERT_TRUE(undo->Undo(nullptr));
        ASSERT_TRUE(undo->Redo(nullptr));
        ASSERT_TRUE(undo->Undo(nullptr));
        check("undo");
        EXPECT_EQ(rt::dumpTree(header), headerTree);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(after).get(), nullptr, nullptr));
        const testing::ToolRun afterRead = headerByPythonDocx(after);
        ASSERT_EQ(afterRead.status, 0) << afterRead.output;
        EXPECT_EQ(afterRead.output, "wxyzuv\npq\nrs\n");
        Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(after).get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(headerRunsText(again->GetSection(0)->GetDefaultHeader()), "wxyz/uv/|pq/|rs/|");
        EXPECT_EQ(shownCharacters(again.get()), "Main one\nMain two\n");
        pairs += " '" + before + "' '" + after + "'";
    }
    for (const char* part : {"word/header1.xml", "word/document.xml"}) {
        SCOPED_TRACE(part);
        const testing::ToolRun same =
            testing::RunPythonChecker("'" + testing::FixturePath("docx/same_canonical_parts.py") + "' " + part + pairs);
        if (same.status == testing::kToolMissing) GTEST_SKIP() << "the comparison needs python3 with lxml";
        EXPECT_EQ(same.status, 0) << same.output;
    }
}


// Typing and deleting in each header and footer (default, first page, even pages) of a package
// from python-docx's writer, each edit on its own reading: the package saved holds the edit in
// that story's part, in python-docx's reading and ours, and every other part as the unedited save
// holds it; an edit undone saves the part the unedited save holds.
TEST(DOCXEditsEndToEnd, AnEditInAHeaderOrFooterIsSavedInItsPart) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing";
    const struct Story {
        const char* pythonDocx;  // the section's attribute
        const char* key;  // the start of the story's two paragraphs, "<key>one" and "<key>two"
        HeaderFooter1* (Section1::*slot)() const;
        const char* part;
    } stories[] = {
        {"header", "dh", &Section1::GetDefaultHeader, "word/header1.xml"},
        {"footer", "df", &Section1::GetDefaultFooter, "word/footer1.xml"},
        {"first_page_header", "fh", &Section1::GetFirstHeader, "word/header2.xml"},
        {"first_page_footer", "ff", &Section1::GetFirstFooter, "word/footer2.xml"},
        {"even_page_header", "eh", &Section1::GetEvenHeader, "word/header3.xml"},
        {"even_page_footer", "ef", &Section1::GetEvenFooter, "word/footer3.xml"},
    };
    std::string names;
    for (const Story& story : stories) {
        names += std::string(names.empty() ? "" : ", ") + "(\"" + story.pythonDocx + "\", \"" + story.key + "\")";
    }
    testing::TemporaryFolder folder;
    const std::string made = folder.native("stories.docx");
    const testing::ToolRun write = testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, docx\nd = docx.Document()\nd.add_paragraph(\"Body\")\ns = d.sections[0]\n"
        "s.different_first_page_header_footer = True\nd.settings.odd_and_even_pages_header_footer = True\n"
        "for name, key in (" +
        names +
        "):\n    story = getattr(s, name)\n    story.is_linked_to_previous = False\n"
        "    story.paragraphs[0].text = key + \"one\"\n    story.add_paragraph(key + \"two\")\n"
        "d.save(sys.argv[1])' '" +
        made + "'");
    ASSERT_EQ(write.status, 0) << write.output;
    // Each story's paragraphs, "|" after each; the glyphs are "<key>one", its mark (5), "<key>two".
    const auto paragraphsText = [](HeaderFooter1* story) {
        std::string text = headerRunsText(story);
        std::erase(text, '/');
        return text;
    };
    const struct {
        const char* name;
        std::function<void(Document1*, HeaderFooter1*)> edit;
        const char* one;  // the story's text after the edit, "<key>" before each of its paragraphs
    } edits[] = {
        {"typing inside a paragraph",
         [](Document1* document, HeaderFooter1* story) {
             document->InsertText(story->newOffsetPosition(2).get(), String::literal(u"X").get());
         },
         "*Xone|*two|"},
        {"deleting a character",
         [](Document1* document, HeaderFooter1* story) {
             document->DeleteContent(story->newOffsetPosition(2).get(), story->newOffsetPosition(3).get());
         },
         "*ne|*two|"},
        {"deleting a paragraph with its mark",
         [](Document1* document, HeaderFooter1* story) {
             document->DeleteContent(story->newOffsetPosition(0).get(), story->newOffsetPosition(6).get());
         },
         "*two|"},
        {"typing, then its undo",
         [](Document1* document, HeaderFooter1* story) {
             document->InsertText(story->newOffsetPosition(2).get(), String::literal(u"X").get());
             ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
         },
         nullptr},
        // The undo writes the runs' former look back at their offsets, which count in the story.
        {"bold, then its undo",
         [](Document1* document, HeaderFooter1* story) {
             Ref<CharacterStyle> bold = make<CharacterStyle>();
             bold->SetBold_(true);
             document->SetTextStyle(story->newOffsetPosition(0).get(), story->newOffsetPosition(3).get(), bold.get());
             ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
         },
         nullptr},
        {"centring, then its undo",
         [](Document1* document, HeaderFooter1* story) {
             Ref<ParagraphStyle1> centred = make<ParagraphStyle1>();
             centred->SetAlignment_(ParagraphStyle1::kAlignCenter);
             document->SetParagraphStyleEx(story->newOffsetPosition(0).get(), story->newOffsetPosition(1).get(),
                                           centred.get());
             ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
         },
         nullptr},
    };
    const auto expected = [](const char* pattern, const char* key) {
        std::string text;
        for (const char* c = pattern; *c; ++c) text += *c == '*' ? std::string(key) : std::string(1, *c);
        return text;
    };
    const std::string unedited = folder.native("unedited.docx");
    {
        Ref<Document1> document =
            DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(unedited).get(), nullptr, nullptr));
    }
    std::string saved, wanted;
    // For each part the saves whose part must be the unedited save's, as pairs of paths.
    std::vector<std::string> sameAsUnedited(std::size(stories) + 1);
    for (const auto& e : edits) {
        for (const Story& edited : stories) {
            SCOPED_TRACE(std::string(e.name) + " in " + edited.pythonDocx);
            const std::string path =
                folder.native(std::string(edited.key) + "-" + std::to_string(&e - edits) + ".docx");
            Ref<Document1> document =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
            ASSERT_TRUE(document);
            Section1* section = document->GetSection(0);
            HeaderFooter1* story = (section->*edited.slot)();
            ASSERT_NE(story, nullptr);
            ASSERT_EQ(paragraphsText(story), expected("*one|*two|", edited.key));
            e.edit(document.get(), story);
            std::vector<std::string> problems = rt::checkDOCXParagraphLinks(document.get());
            rt::checkDOCXLinksUnder(story, problems);
            for (const std::string& problem : problems) ADD_FAILURE() << problem;
            const std::string text = expected(e.one ? e.one : "*one|*two|", edited.key);
            EXPECT_EQ(paragraphsText(story), text);
            ASSERT_TRUE(
                DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr));

            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(shownCharacters(again.get()), "Body\n");
            saved += " '" + path + "'";
            wanted += "-\n";
            for (const Story& other : stories) {
                const std::string otherText = &other == &edited ? text : expected("*one|*two|", other.key);
                EXPECT_EQ(paragraphsText((again->GetSection(0)->*other.slot)()), otherText) << other.pythonDocx;
                wanted += std::string(other.pythonDocx) + ":" + otherText + "\n";
                if (&other != &edited || !e.one)
                    sameAsUnedited[size_t(&other - stories)] += " '" + unedited + "' '" + path + "'";
            }
            sameAsUnedited.back() += " '" + unedited + "' '" + path + "'";
        }
    }
    const testing::ToolRun read = testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, docx\nfor path in sys.argv[1:]:\n    s = docx.Document(path).sections[0]\n    print(\"-\")\n"
        "    for name, key in (" +
        names + "):\n        print(name + \":\" + \"\".join(p.text + \"|\" for p in getattr(s, name).paragraphs))'" +
        saved);
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, wanted);
    for (size_t i = 0; i < sameAsUnedited.size(); ++i) {
        const char* part = i < std::size(stories) ? stories[i].part : "word/document.xml";
        SCOPED_TRACE(part);
        const testing::ToolRun same = testing::RunPythonChecker(
            "'" + testing::FixturePath("docx/same_canonical_parts.py") + "' " + part + sameAsUnedited[i]);
        if (same.status == testing::kToolMissing) GTEST_SKIP() << "the comparison needs python3 with lxml";
        EXPECT_EQ(same.status, 0) << same.output;
    }
}


// A package python-docx writes at made, its body "Body" and the stories the python lines give
// (over d, the document, and sys.argv[2], a one-pixel PNG written at png first).
testing::ToolRun pictureStoriesPackage(const std::string& made, const std::string& png, const std::string& stories) {
    return testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, struct, zlib, docx\n"
        "def chunk(t, d): return struct.pack(\">I\", len(d)) + t + d + struct.pack(\">I\", zlib.crc32(t + d))\n"
        "png = b\"\\x89PNG\\r\\n\\x1a\\n\" + chunk(b\"IHDR\", struct.pack(\">IIBBBBB\", 1, 1, 8, 2, 0, 0, 0)) + "
        "chunk(b\"IDAT\", zlib.compress(b\"\\0\\xff\\0\\0\")) + chunk(b\"IEND\", b\"\")\n"
        "open(sys.argv[2], \"wb\").write(png)\nd = docx.Document()\nd.add_paragraph(\"Body\")\n" +
        stories + "\nd.save(sys.argv[1])' '" + made + "' '" + png + "'");
}

// A picture deleted from a header of a package from python-docx's writer, where the header's own
// relationship of the picture has an id the main document's relationships give to another part:
// the main document keeps every relationship, the header part is saved without the picture, and
// its relationships and the picture's part stay as they were.
TEST(DOCXEditsEndToEnd, APictureDeletedFromAHeaderLeavesTheMainDocumentsRelationships) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing";
    testing::TemporaryFolder folder;
    const std::string made = folder.native("picture.docx"), saved = folder.native("saved.docx");
    const testing::ToolRun write = pictureStoriesPackage(
        made, folder.native("dot.png"),
        "p = d.sections[0].header.paragraphs[0]\np.add_run(\"ab\")\np.add_run().add_picture(sys.argv[2])\n"
        "p.add_run(\"cd\")");
    ASSERT_EQ(write.status, 0) << write.output;
    // The relationships of the main document and the header, the header's text and pictures, and
    // the package's picture parts.
    const auto describe = [](const std::string& path) {
        return testing::RunShell(
            testing::PythonProgram() +
            " -c 'import sys, zipfile, re, docx\nz = zipfile.ZipFile(sys.argv[1])\n"
            "for part in (\"word/_rels/document.xml.rels\", \"word/_rels/header1.xml.rels\"):\n"
            "    print(part, sorted(re.findall(r\"Id=\\\"(\\w+)\\\"[^>]*Target=\\\"([^\\\"]+)\\\"\", "
            "z.read(part).decode())))\n"
            "h = docx.Document(sys.argv[1]).sections[0].header\n"
            "print(\"|\".join(p.text for p in h.paragraphs), len(h.part.element.xpath(\".//w:drawing\")))\n"
            "print(sorted(n for n in z.namelist() if n.startswith(\"word/media/\")))' '" +
            path + "'");
    };
    const testing::ToolRun before = describe(made);
    ASSERT_EQ(before.status, 0) << before.output;
    // The header's picture is its relationship "rId1", which the main document gives to another part.
    ASSERT_NE(before.output.find("('rId1', '../customXml/item1.xml')"), std::string::npos) << before.output;
    ASSERT_NE(before.output.find("abcd 1\n"), std::string::npos) << before.output;

    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
    ASSERT_TRUE(document);
    HeaderFooter1* header = document->GetSection(0)->GetDefaultHeader();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->GetGlyphLength(), 6u);
    document->DeleteContent(header->newOffsetPosition(2).get(), header->newOffsetPosition(3).get());
    ASSERT_TRUE(DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(saved).get(), nullptr, nullptr));
    const testing::ToolRun after = describe(saved);
    ASSERT_EQ(after.status, 0) << after.output;
    std::string expected = before.output;
    expected.replace(expected.find("abcd 1\n"), 7, "abcd 0\n");
    EXPECT_EQ(after.output, expected);
}

// A picture put into a header or footer of a package from python-docx's writer: its drawing names
// a relationship of that part, which names the picture's part; the main document's relationships
// stay as they were. LibreOffice, converting the saved package, finds the picture in the story.
TEST(DOCXEditsEndToEnd, APictureInsertedInAHeaderIsNamedByTheHeadersRelationships) {
    if (!testing::HavePythonModule("docx")) GTEST_SKIP() << "python-docx is missing";
    testing::TemporaryFolder folder;
    const std::string made = folder.native("stories.docx"), png = folder.native("dot.png");
    const testing::ToolRun write = pictureStoriesPackage(
        made, png, "s = d.sections[0]\ns.header.paragraphs[0].text = \"head\"\ns.footer.paragraphs[0].text = \"foot\"");
    ASSERT_EQ(write.status, 0) << write.output;
    // Per story part: its drawings' relationship ids, each with the target its own relationships
    // give it and whether the package holds that part; then the main document's relationships.
    const auto describe = [](const std::string& path) {
        return testing::RunShell(
            testing::PythonProgram() +
            " -c 'import sys, posixpath, zipfile, re\nz = zipfile.ZipFile(sys.argv[1])\nnames = set(z.namelist())\n"
            "def rels(part):\n    name = posixpath.join(posixpath.dirname(part), \"_rels\", "
            "posixpath.basename(part) + \".rels\")\n"
            "    text = z.read(name).decode() if name in names else \"\"\n"
            "    return dict(re.findall(r\"Id=\\\"(\\w+)\\\"[^>]*Target=\\\"([^\\\"]+)\\\"\", text))\n"
            "for part in (\"word/header1.xml\", \"word/footer1.xml\"):\n    own = rels(part)\n"
            "    for rid in re.findall(r\"r:embed=\\\"(\\w+)\\\"\", z.read(part).decode()):\n"
            "        target = own.get(rid)\n"
            "        print(part, rid in own, target is not None and posixpath.normpath(posixpath.join(\"word\", "
            "target)) in names)\n"
            "print(sorted(rels(\"word/document.xml\").items()))' '" +
            path + "'");
    };
    const testing::ToolRun before = describe(made);
    ASSERT_EQ(before.status, 0) << before.output;
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(png);
    for (const char* slot : {"header", "footer"}) {
        SCOPED_TRACE(slot);
        const std::string saved = folder.native(std::string(slot) + ".docx");
        Ref<Document1> document =
            DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(made).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        Section1* section = document->GetSection(0);
        HeaderFooter1* story =
            std::string(slot) == "header" ? section->GetDefaultHeader() : section->GetDefaultFooter();
        ASSERT_NE(story, nullptr);
        Ref<ImageAttributes1> picture = rt::smallPicture();
        picture->m_pData_ = Data::create(bytes.data(), bytes.size());
        ASSERT_NE(document->InsertImage(story->newOffsetPosition(2).get(), picture.get()), nullptr);
        ASSERT_TRUE(
            DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(saved).get(), nullptr, nullptr));
        const testing::ToolRun after = describe(saved);
        ASSERT_EQ(after.status, 0) << after.output;
        EXPECT_EQ(after.output, "word/" + std::string(slot) + "1.xml True True\n" + before.output);
        Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        HeaderFooter1* read = std::string(slot) == "header" ? again->GetSection(0)->GetDefaultHeader()
                                                            : again->GetSection(0)->GetDefaultFooter();
        ASSERT_NE(read, nullptr);
        EXPECT_NE(rt::dumpTree(read).find("InlineItem"), std::string::npos) << rt::dumpTree(read);
    }
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    // LibreOffice keeps a picture it can load: its own package has it in the story, its drawing's
    // relationship naming a picture part.
    const testing::ToolRun convert = testing::RunShell(
        "cd '" + folder.native("") + "' && mkdir -p lo && timeout -k 10 600 soffice --headless --norestore " +
        "-env:UserInstallation=file://" + folder.native("profile") +
        " --convert-to docx --outdir lo header.docx footer.docx");
    ASSERT_EQ(convert.status, 0) << convert.output;
    const testing::ToolRun shown = testing::RunShell(
        testing::PythonProgram() +
        " -c 'import sys, re, docx\nfor path, name in ((sys.argv[1], \"header\"), (sys.argv[2], \"footer\")):\n"
        "    part = getattr(docx.Document(path).sections[0], name).part\n"
        "    ids = re.findall(r\"r:embed=\\\"(\\w+)\\\"\", part.blob.decode())\n"
        "    print(name, len(ids), all(part.related_parts[i].content_type.startswith(\"image/\") for i in ids))' '" +
        folder.native("lo/header.docx") + "' '" + folder.native("lo/footer.docx") + "'");
    ASSERT_EQ(shown.status, 0) << shown.output;
    EXPECT_EQ(shown.output, "header 1 True\nfooter 1 True\n");
}

}  // namespace
}  // namespace tsr
