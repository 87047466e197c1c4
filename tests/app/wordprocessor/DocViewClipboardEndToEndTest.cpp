// The clipboard end to end: the two documents python-docx wrote and LibreOffice's .doc saves of
// them (tests/fixtures/docview/clipboard, see the NOTE there), open in turn in the document view
// on the headless host, and scripted runs of copy, cut and paste between them, other programs'
// text and pictures, the management policy, the insert commands, the writing direction and taps
// on objects. Each run's documents are saved; python-docx and lxml read the .docx, and
// LibreOffice's flat ODF export of the .doc is read for the same texts, notes and pictures. The
// pasteboard's bytes are then taken up by a fresh pasteboard, as another run of the program
// would find them, and pasted again with the same result.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BuildConfiguration.h"
#include "tests/app/wordprocessor/DocViewClipboardSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

namespace tsr {
namespace {

using testing::ClipboardDocSession;
using Region = _table_region;

// Two documents open in turn: the source first, the target (when the run needs it) after.
struct ClipboardRun {
    const char* name;
    std::function<void(ClipboardDocSession& source, ClipboardDocSession& target)> script;
    std::string sourceChecks, targetChecks;  // the checkers' JSON members; empty: not saved
};

void setClipboardPolicy(bool forbidden) {
    const std::string preferences = std::string(std::getenv("TESSARY_HOME")) + "/Library/Preferences";
    std::filesystem::create_directories(preferences);
    testing::WriteFileText(preferences + "/management.plist",
                           std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                       "<key>features</key><dict><key>0x64</key><") +
                               (forbidden ? "false" : "true") + "/></dict></dict></plist>\n");
}

void putForeignItem(std::u16string_view type, const std::vector<uint8_t>& bytes) {
    const Ref<Data> data = Data::create(bytes);
    Pasteboard::generalPasteboard()->setData(data.get(), type);
}

std::vector<uint8_t> utf8Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<ClipboardRun> clipboardRuns() {
    return {
        {"a formatted stretch across a table into the second document",
         [](ClipboardDocSession& s, ClipboardDocSession& t) {
             s.select(s.find(u"bold words"), s.find(u"After the grid.") + 9);
             s.view->copy(nullptr);
             t.caretAt(t.find(u"Target last"));
             t.view->paste(nullptr);
         },
         "",
         R"("texts": ["bold words and italic words end.", "A1", "B2", "After theTarget last paragraph."],
            "bold": ["bold words"], "italic": ["italic words"], "table_count": 2)"},
        {"a table row and a cell into the second document's table",
         [](ClipboardDocSession& s, ClipboardDocSession& t) {
             s.selectInTable(s.find(u"A1"), {1, 0, 1, 2, true, false});
             s.view->copy(nullptr);
             t.selectInTable(t.find(u"TA1"), {0, 0, 1, 2, true, false});
             t.view->paste(nullptr);
             s.selectInTable(s.find(u"A1"), {0, 1, 1, 1, false, false});
             s.view->copy(nullptr);
             t.selectInTable(t.find(u"TA1"), {2, 1, 1, 1, false, false});
             t.view->paste(nullptr);
         },
         "", R"("tables": [[["A2", "B2"], ["TA1", "TB1"], ["TA2", "B1TB2"]]])"},
        {"a table row into a table that was given a third column",
         [](ClipboardDocSession& s, ClipboardDocSession& t) {
             s.selectInTable(s.find(u"A1"), {1, 0, 1, 2, true, false});
             s.view->copy(nullptr);
             TableSelectionOverlayView* overlay = t.selectInTable(t.find(u"TA1"), {});
             ASSERT_TRUE(overlay);
             t.view->columnAddedFromtableSelectorOverlayView(overlay);
             t.selectInTable(t.find(u"TA1"), {0, 0, 1, 3, true, false});
             t.view->paste(nullptr);
         },
         "", R"("tables": [[["A2", "B2", ""], ["TA1", "TB1", ""], ["TA2", "TB2", ""]]])"},
        {"an inline picture selected by a tap, cut and pasted into the second document",
         [](ClipboardDocSession& s, ClipboardDocSession& t) {
             ASSERT_TRUE(s.tap(s.find(u"Picture: ") + 9));
             s.view->cut(nullptr);
             t.caretAt(t.find(u"Target second"));
             t.view->paste(nullptr);
         },
         R"("texts": ["Picture:  after."], "pictures": 0)", R"("pictures": 1)"},
        {"plain UTF-8 text and a JPEG from another program",
         [](ClipboardDocSession&, ClipboardDocSession& t) {
             putForeignItem(kUTTypeUTF8PlainText, utf8Bytes("Fremd \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC "));
             t.caretAt(t.find(u"Target last"));
             t.view->paste(nullptr);
             putForeignItem(u"public.jpeg",
                            testing::ReadFileBytes(testing::FixturePath("docview/clipboard/photo.jpg")));
             t.caretAt(t.find(u"Target first"));
             t.view->paste(nullptr);
         },
         "", R"("texts": ["Fremd \u00e9t\u00e9 \u65e5\u672c Target last paragraph."], "pictures": 1)"},
        {"a policy that forbids other programs' content",
         [](ClipboardDocSession&, ClipboardDocSession& t) {
             setClipboardPolicy(true);
             putForeignItem(u"public.utf8-plain-text", utf8Bytes("Refused words "));
             t.caretAt(t.find(u"Target last"));
             t.view->paste(nullptr);
             const uint32_t second = t.find(u"Target second");
             t.select(second, second + 14);
             t.view->copy(nullptr);
             t.caretAt(t.find(u"Target last"));
             t.view->paste(nullptr);
             setClipboardPolicy(false);
         },
         "", R"("texts": ["Target second Target last paragraph."], "absent": ["Refused"])"},
        {"a tab, the three breaks, a footnote, an endnote and a comment",
         [](ClipboardDocSession& s, ClipboardDocSession&) {
             auto choose = [&](const char* action) {
                 ASSERT_TRUE(s.view->canPerformAction(action, nullptr)) << action;
                 s.view->performAction(action, nullptr);
             };
             s.caretAt(s.find(u" end."));
             choose("insertTab:");
             s.caretAt(s.find(u"the grid."));
             choose("insertColumnBreak:");
             s.caretAt(s.find(u"Last paragraph."));
             choose("insertPageBreak:");
             s.caretAt(s.find(u"the break"));
             choose("insertSectionBreak:");
             s.select(s.find(u"bold"), s.find(u" words"));
             choose("insertFootnote:");
             s.select(s.find(u"italic"), s.find(u" words\t"));
             choose("insertEndnote:");
             s.select(s.find(u"Plain"), s.find(u" start"));
             choose("insertComment:");
         },
         R"("texts": ["italic words\t end."], "page_breaks": 2, "column_breaks": 1, "sections": 2,
            "footnotes": ["Footnote made here"], "endnotes": ["Endnote made here"], "comments": ["Comment made here"])",
         ""},
        {"a paragraph made right to left",
         [](ClipboardDocSession& s, ClipboardDocSession&) {
             s.select(s.find(u"After the grid."), s.find(u"grid."));
             s.view->makeTextWritingDirectionRightToLeft(nullptr);
         },
         R"("bidi": ["After the grid."])", ""},
        {"taps on a field, after a page break and on a table, which is then deleted",
         [](ClipboardDocSession& s, ClipboardDocSession&) {
             EXPECT_FALSE(s.tap(s.find(u"example") + 2));
             EXPECT_TRUE(s.view->IsFieldSelected());
             EXPECT_TRUE(s.view->canPerformAction("openFieldURL:", nullptr));
             EXPECT_FALSE(s.tap(s.find(u"After the break")));
             EXPECT_FALSE(s.view->IsBreakSelected());
             EXPECT_TRUE(s.tap(s.find(u"B1")));
             ASSERT_TRUE(s.view->canPerformAction("delete:", nullptr));
             s.view->performAction("delete:", nullptr);
         },
         R"("texts": ["example", "After the grid."], "absent": ["A1", "B2"], "table_count": 0)", ""},
    };
}

class DocViewClipboardEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(DocViewClipboardEndToEnd, ScriptedRunsSaveWhatWasPasted) {
    const std::string ext = GetParam();
    const bool docx = ext == ".docx";
    const bool checkers = testing::HavePythonModule("docx") && testing::HavePythonModule("lxml");
    const bool soffice = testing::HaveCommand("soffice");
    ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, true);
    setClipboardPolicy(false);
    testing::TemporaryFolder folder;
    struct Saved {
        std::string stem, checks, run;
    };
    std::vector<Saved> saved;
    for (const ClipboardRun& run : clipboardRuns()) {
        SCOPED_TRACE(run.name);
        Pasteboard::setGeneralPasteboard(nullptr);
        auto source = std::make_unique<ClipboardDocSession>("source" + ext);
        ASSERT_TRUE(source->document);
        auto target = std::make_unique<ClipboardDocSession>("target" + ext);
        ASSERT_TRUE(target->document);
        run.script(*source, *target);
        for (auto [session, checks, role] : {std::tuple{source.get(), run.sourceChecks, "source"},
                                             std::tuple{target.get(), run.targetChecks, "target"}}) {
            if (checks.empty()) continue;
            const std::string stem = "run" + std::to_string(saved.size()) + role;
            const Ref<String> path = folder.engine(stem + ext);
            ASSERT_TRUE(
                docx ? DOCXReaderWriter::DocumentToDOCXFile(session->document.get(), path.get(), nullptr, nullptr)
                     : DOCReaderWriter::DocumentToDOCFile(session->document.get(), path.get(), nullptr, nullptr));
            testing::WriteFileText(folder.native(stem + ".json"), "{" + checks + "}");
            saved.push_back({stem, checks, std::string(run.name) + " (" + role + ")"});
        }
    }
    Pasteboard::setGeneralPasteboard(nullptr);
    // One checker start reads every copy and names a failing one by its path; the legend names
    // the run and role each copy comes from.
    std::string legend;
    for (const Saved& s : saved) legend += "\n  " + s.stem + ": " + s.run;
    if (docx) {
        if (!checkers) GTEST_SKIP() << "python3-docx or python3-lxml is not installed";
        std::string copies;
        for (const Saved& s : saved)
            copies += " " + folder.native(s.stem + ".docx") + " " + folder.native(s.stem + ".json");
        const testing::ToolRun check =
            testing::RunPythonChecker(testing::FixturePath("docview/clipboard/check_clipboard.py") + copies);
        EXPECT_EQ(check.status, 0) << check.output << "\nthe copies:" << legend;
        return;
    }
    if (!soffice || !testing::HavePythonModule("lxml")) GTEST_SKIP() << "LibreOffice or python3-lxml is not installed";
    std::string files;
    for (const Saved& s : saved) files += " '" + folder.native(s.stem + ".doc") + "'";
    const testing::ToolRun convert =
        testing::RunShell("timeout -k 10 600 soffice -env:UserInstallation=file://" + folder.native("profile") +
                          " --headless --convert-to fodt --outdir '" + folder.native("fodt") + "'" + files);
    ASSERT_EQ(convert.status, 0) << convert.output;
    std::string exports;
    for (const Saved& s : saved)
        exports += " " + folder.native("fodt/" + s.stem + ".fodt") + " " + folder.native(s.stem + ".json");
    const testing::ToolRun check =
        testing::RunPythonChecker(testing::FixturePath("docview/clipboard/check_fodt.py") + exports);
    EXPECT_EQ(check.status, 0) << check.output << "\nthe copies:" << legend;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocViewClipboardEndToEnd, ::testing::Values(".docx", ".doc"),
                         [](const auto& info) { return std::string(info.param + 1); });

// What a copy leaves on the pasteboard is bytes alone: a pasteboard that takes them up afresh, as
// another run of the program finds the system's clipboard, pastes the same content.
TEST(DocViewClipboardRoundTrip, ThePasteboardsBytesPasteTheSameInAFreshPasteboard) {
    std::vector<PasteboardItem> items;
    std::u16string first;
    {
        Pasteboard::setGeneralPasteboard(nullptr);
        ClipboardDocSession s("source.docx");
        ASSERT_TRUE(s.document);
        s.select(s.find(u"bold words"), s.find(u"After the grid.") + 9);
        s.view->copy(nullptr);
        for (const PasteboardItem& item : Pasteboard::generalPasteboard()->items())
            items.push_back({item.type, Data::create(item.data->bytes(), item.data->length())});
        ClipboardDocSession t("target.docx");
        t.caretAt(t.find(u"Target last"));
        t.view->paste(nullptr);
        first = t.text();
    }
    ASSERT_EQ(items.size(), 2u);
    Pasteboard::setGeneralPasteboard(nullptr);
    Pasteboard::generalPasteboard()->setData(items[0].data.get(), items[0].type);
    Pasteboard::generalPasteboard()->addItem(items[1].data.get(), items[1].type);
    ClipboardDocSession t("target.docx");
    t.caretAt(t.find(u"Target last"));
    t.view->paste(nullptr);
    EXPECT_EQ(t.text(), first);
    Pasteboard::setGeneralPasteboard(nullptr);
}

}  // namespace
}  // namespace tsr
