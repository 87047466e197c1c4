// The tablet shell end to end on the headless host at tablet size, over a document folder of
// files LibreOffice made (tests/fixtures/app/shell, see NOTE there): the browser column and the
// empty page against their reference picture; a tapped workbook opens beside the column with its
// Close group; a document tapped while it is open waits, the workbook closes with its edit saved
// (read back by openpyxl) and the document opens; full screen and back on the virtual clock; in
// portrait the column goes and the Open button's popover holds the browser; the PDF opens in the
// viewer without Save. After each step the frames of column, detail and cover are compared with
// the table the test holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/PlatformExtensions.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

// The stand-in editor reports its closing to the pane, as the editors do once they have left
// their document.
class ReportingEditor : public tsr::testing::TestEditor {
public:
    void doCancelDocument() override {
        Ref<ZozuraVerazEzazed> item(sheet());
        tsr::testing::TestEditor::doCancelDocument();
        if (rootViewController()) rootViewController()->documentWasClosed(item.get());
    }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
};

struct StepFrames {
    const char* step;
    Rect master, detail, overlay;
};

}  // namespace

class TabletShellEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
        platformstore::setDocumentsFolder(documents.path().string());
        for (const char* name : {"Budget.xlsx", "Letter.docx", "Slides.pptx", "Guide.pdf"})
            std::filesystem::copy_file(FixturePath(std::string("app/shell/documents/") + name),
                                       documents.path() / name);
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        for (auto kind : {DetailViewController::EditorKind::Spreadsheet, DetailViewController::EditorKind::Presentation,
                          DetailViewController::EditorKind::Document})
            DetailViewController::setEditorMaker(
                kind, [] { return Ref<AbstractOfficeDocumentViewController>(make<ReportingEditor>()); });
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        delegate->setShowSizes(true);
        delegate->setShowFileExtensions(false);
        // Documents open beside the column; full screen is the person's choice here.
        delegate->setFullScreenOnLoad(false);
        shell = delegate->splitController();
        pane = delegate->detailViewController();
        ASSERT_NE(shell, nullptr);
    }
    void TearDown() override {
        if (delegate) {
            delegate->setSortType(2);
            delegate->setShowSizes(false);
            delegate->setFullScreenOnLoad(true);
        }
        app.host.advance(1);
        for (auto kind : {DetailViewController::EditorKind::Spreadsheet, DetailViewController::EditorKind::Presentation,
                          DetailViewController::EditorKind::Document})
            DetailViewController::setEditorMaker(kind, nullptr);
        // The application goes with the test, and what its viewer left waiting with it.
        app.launchWithoutDelegate();
        platformstore::setDocumentsFolder(std::nullopt);
    }
    RootViewController* topLevel() {
        return dynamic_cast<RootViewController*>(shell->masterNavigationController()->topViewController());
    }
    // A person's tap in the middle of the row.
    void tapRow(RootViewController* level, UIIndexPath path) {
        UITableView* table = level->tableView();
        const Rect r = table->convertRectToView(table->rectForRowAtIndexPath(path), nullptr);
        app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        app.host.advance(1);
    }
    void tapDocument(const std::string& name) {
        RootViewController* level = topLevel();
        ASSERT_NE(level, nullptr);
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, section); ++row) {
                ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
                if (item && item->filename() && std::filesystem::path(item->filename()->toUTF8()).filename() == name)
                    return tapRow(level, {section, row});
            }
        FAIL() << name << " is not listed";
    }
    void tapView(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        app.host.runUntilIdle();
    }
    // The Close group's button of that title in the open document's bar, as drawn there.
    UIView* groupButton(const std::string& title) {
        UIViewController* open = pane->openDocument();
        UIBarButtonItem* item = open ? open->navigationItem()->leftBarButtonItem() : nullptr;
        auto* bar = item ? dynamic_cast<UIToolbar*>(item->customView()) : nullptr;
        if (!bar) return nullptr;
        bar->layoutIfNeeded();
        for (UIView* v : bar->itemViews())
            if (auto* button = dynamic_cast<UIBarButtonItemView*>(v);
                button && button->item()->title() && button->item()->title()->toUTF8() == title)
                return v;
        return nullptr;
    }
    std::vector<std::string> groupTitles() {
        UIViewController* open = pane->openDocument();
        UIBarButtonItem* item = open ? open->navigationItem()->leftBarButtonItem() : nullptr;
        auto* bar = item ? dynamic_cast<UIToolbar*>(item->customView()) : nullptr;
        std::vector<std::string> titles;
        if (bar)
            for (const Ref<UIBarButtonItem>& i : bar->items()) titles.push_back(i->title()->toUTF8());
        return titles;
    }
    void checkFrames(const StepFrames& expected) {
        SCOPED_TRACE(expected.step);
        EXPECT_EQ(shell->masterNavigationController()->view()->presentationFrame(), expected.master);
        EXPECT_EQ(shell->detailViewController()->view()->presentationFrame(), expected.detail);
        UIViewController* overlay = shell->overlayViewController();
        EXPECT_EQ(overlay ? overlay->view()->frame() : Rect{}, expected.overlay);
    }

    DocumentsFolder documents;
    tsr::testing::HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    CustomSplitViewController* shell = nullptr;
    DetailViewController* pane = nullptr;
};

TEST_F(TabletShellEndToEnd, OneDocumentAtATimeBesideTheBrowser) {
    // clang-format off
    const StepFrames table[] = {
        {"launch",          RectMake(0, 0, 320, 768),     RectMake(321, 0, 703, 768),  Rect{}},
        {"workbook open",   RectMake(0, 0, 320, 768),     RectMake(321, 0, 703, 768),  Rect{}},
        {"letter open",     RectMake(0, 0, 320, 768),     RectMake(321, 0, 703, 768),  Rect{}},
        {"full screen",     RectMake(0, 0, 0, 768),       RectMake(1, 0, 1023, 768),   Rect{}},
        {"restored",        RectMake(0, 0, 320, 768),     RectMake(321, 0, 703, 768),  Rect{}},
        {"portrait, empty", RectMake(-320, 0, 320, 1024), RectMake(0, 0, 768, 1024),   Rect{}},
        {"covered",         RectMake(-320, 0, 320, 1024), RectMake(0, 0, 768, 1024),   RectMake(0, 0, 768, 1024)},
        {"pdf in viewer",   RectMake(-320, 0, 320, 1024), RectMake(0, 0, 768, 1024),   Rect{}},
    };
    // clang-format on

    // With no storage accounts the browser shows the document folder at once; otherwise the
    // services list's first row is it.
    app.host.advance(1);
    if (!topLevel()->parentFolder()) tapRow(topLevel(), {0, 0});
    ASSERT_NE(topLevel()->parentFolder(), nullptr);
    EXPECT_EQ(delegate->openSheet(), nullptr);
    // By size: the rows show kinds and sizes, the same on every day.
    delegate->setSortType(3);
    topLevel()->reloadLocalOrServiceDelegate();
    app.host.advance(1);
    app.host.composeAll();
    checkFrames(table[0]);
    const std::string reference = FixturePath("app/shell/empty-1024x768.png");
    if (std::getenv("TSR_WRITE_SHELL_REFERENCES")) ASSERT_TRUE(app.host.writePNG(reference));
    ASSERT_TRUE(std::filesystem::exists(reference));
    const graphics::Image* drawn = app.host.image();
    const std::vector<double> ours = GreyOfImage(*drawn);
    const std::vector<double> theirs = GreyOfPNGFile(reference);
    ASSERT_EQ(ours.size(), theirs.size());
    // The same program drew both; only font rasterising may differ between machines.
    EXPECT_GT(StructuralSimilarity(ours, theirs, drawn->width(), drawn->height()), 0.99);

    // The workbook opens beside the column, and is edited.
    tapDocument("Budget.xlsx");
    auto* budget = dynamic_cast<ReportingEditor*>(pane->openDocument());
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(groupTitles(), (std::vector<std::string>{"<<", "Close"}));
    app.host.advance(1);
    ASSERT_NE(budget->workbook(), nullptr);
    budget->typeIntoCell(1, 1, u"42");
    checkFrames(table[1]);

    // The letter waits while the workbook asks whether to save; Save closes it and opens the letter.
    Ref<ReportingEditor> heldBudget(budget);
    tapDocument("Letter.docx");
    auto* master = delegate->masterViewController();
    ASSERT_NE(master->sheetQueuedToOpen(), nullptr);
    EXPECT_EQ(pane->openDocument(), budget);
    app.host.runUntilIdle();
    UIActionSheet* question = tsr::testing::VisibleActionSheet(app.host.window());
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(question->buttonTitleAtIndex(1)->toUTF8(), "Save");
    tapView(question->buttons()[1].get());
    EXPECT_EQ(master->sheetQueuedToOpen(), nullptr);
    ASSERT_NE(pane->openDocument(), nullptr);
    EXPECT_NE(pane->openDocument(), budget);
    EXPECT_EQ(delegate->openSheet()->name()->toUTF8(), "Letter");
    // The workbook's model went with its editor.
    EXPECT_FALSE(heldBudget->sheet() && heldBudget->sheet()->isLoaded());
    heldBudget = nullptr;
    const ToolRun saved = RunPythonChecker(FixturePath("editor/base/check_saved.py") + " '" +
                                           FixturePath("app/shell/documents/Budget.xlsx") + "' '" +
                                           (documents.path() / "Budget.xlsx").string() + "' B2=42");
    EXPECT_EQ(saved.status, 0) << saved.output;
    app.host.advance(1);
    checkFrames(table[2]);

    // "<<" makes the letter full screen over 0.15 seconds; ">>" brings the column back.
    UIView* fullScreen = groupButton("<<");
    ASSERT_NE(fullScreen, nullptr);
    tapView(fullScreen);
    app.host.advance(0.07);
    const double midway = shell->masterNavigationController()->view()->presentationFrame().size.width;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 320);
    app.host.advance(0.2);
    checkFrames(table[3]);
    EXPECT_EQ(delegate->masterViewController()->view()->alpha(), 0);
    EXPECT_EQ(groupTitles(), (std::vector<std::string>{">>", "Close"}));
    UIView* restore = groupButton(">>");
    ASSERT_NE(restore, nullptr);
    tapView(restore);
    app.host.advance(0.3);
    checkFrames(table[4]);
    EXPECT_EQ(delegate->masterViewController()->view()->alpha(), 1);

    // Closed, then turned to portrait: the column goes, the Open button's popover holds the browser.
    UIView* close = groupButton("Close");
    ASSERT_NE(close, nullptr);
    tapView(close);
    EXPECT_EQ(pane->openDocument(), nullptr);
    app.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0.3);
    app.host.advance(0.5);
    app.host.runUntilIdle();
    checkFrames(table[5]);
    UIBarButtonItem* open = pane->navigationItem()->leftBarButtonItem();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title()->toUTF8(), "Open");
    open->sendAction();
    app.host.runUntilIdle();
    ASSERT_NE(pane->popoverController(), nullptr);
    EXPECT_TRUE(pane->popoverController()->isPopoverVisible());
    EXPECT_TRUE(shell->masterNavigationController()->view()->isDescendantOfView(app.host.window()));
    EXPECT_FALSE(shell->masterNavigationController()->view()->isDescendantOfView(shell->view()));

    // A cover over the shell follows every layout.
    Ref<UIViewController> cover = make<UIViewController>();
    pane->dismissPopover();
    shell->setOverlayViewController(cover.get());
    checkFrames(table[6]);
    shell->setOverlayViewController(nullptr);

    // The PDF, chosen in the popover again, opens in the viewer with Close and no Save (portrait:
    // no full-screen toggle); the popover goes.
    pane->navigationItem()->leftBarButtonItem()->sendAction();
    app.host.runUntilIdle();
    ASSERT_TRUE(pane->popoverController() && pane->popoverController()->isPopoverVisible());
    // The PDF opens in the viewer, with Close and no Save (portrait: no full-screen toggle).
    tapDocument("Guide.pdf");
    EXPECT_EQ(pane->popoverController(), nullptr);
    EXPECT_NE(dynamic_cast<GenericFileViewController*>(pane->openDocument()), nullptr);
    EXPECT_EQ(groupTitles(), (std::vector<std::string>{"Close"}));
    app.host.advance(1);
    checkFrames(table[7]);
}
