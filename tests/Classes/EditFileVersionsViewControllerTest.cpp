// The versions screen over the headless screen classes: its states with and without versions, the
// rows, the preview, the confirmation and the revert, and the selection restored on coming back.
#include <gtest/gtest.h>

#include <string>

#include "Classes/EditFileVersionsViewController.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

// Holds references to both controllers, so they stay alive for as long as a test keeps the struct.
struct VersionsScreen {
    Ref<UINavigationController> navigation;
    Ref<EditFileVersionsViewController> screen;
    UITableView* table() { return screen->tableView(); }
    // The buttons live in the table's header and are found by tag. The result is null when the tag
    // is missing or belongs to another kind of view, but the header itself must exist.
    UIButton* button(int32_t tag) { return dynamic_cast<UIButton*>(table()->tableHeaderView()->viewWithTag(tag)); }
};

// The screen as the information page pushes it, over a page 320 points wide.
VersionsScreen showVersionsScreen(const tsr::testing::TemporaryFolder& folder, const std::string& document) {
    VersionsScreen shown;
    // The empty controller is the bottom of the stack. The versions screen is then second and a
    // preview third, which is the count of 3 the preview test expects.
    shown.navigation = make<UINavigationController>(make<UIViewController>());
    shown.navigation->view()->setFrame(RectMake(0, 0, 320, 480));
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(folder.engine(document));
    item->setName(u"Notes"_s);
    // The plain style given here does not decide the look: the first test finds the table grouped.
    shown.screen = make<EditFileVersionsViewController>(UITableView::StylePlain);
    // The document is set before the push, so the screen knows which versions to list by the time
    // its view is loaded.
    shown.screen->setSheet(item);
    shown.navigation->loadAndPushViewController(shown.screen, true);
    // Called directly, so that whatever the screen does on appearing is done before a test looks
    // at it.
    shown.screen->viewDidAppear(true);
    return shown;
}

// Presses Revert and answers the confirmation with the button given.
void answerRevert(VersionsScreen& shown, int32_t buttonIndex) {
    // Clears older alerts first, so that the single alert counted below must come from this press.
    UIAlertView::takeShownAlerts();
    // A failed ASSERT leaves only this helper. The calling test runs on, with its later
    // expectations checked against a screen that was never answered.
    ASSERT_TRUE(shown.button(EditFileVersionsViewController::kRevertButtonTag)->sendTouchUpInside());
    const std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title()->toUTF8(), "About to revert");
    ASSERT_EQ(alerts[0]->buttonTitles().size(), 2u);
    EXPECT_EQ(alerts[0]->buttonTitles()[0]->toUTF8(), "Cancel");
    EXPECT_EQ(alerts[0]->buttonTitles()[1]->toUTF8(), "Revert");
    alerts[0]->dismissWithClickedButtonIndex(buttonIndex);
}

}  // namespace

TEST(EditFileVersionsViewController, StatesWithAndWithoutVersions) {
    struct Case {
        int versions;
        bool enabled;
    };
    // The screen opens in both cases. Without versions the table has no rows and no selection, and
    // both buttons are there but disabled.
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        tsr::testing::TemporaryFolder folder;
        folder.write("notes.txt", std::string("current"));
        // Version n is n times 1500 bytes, so a row's size tells which version it shows. Version 2
        // has 3000 bytes, and 3000 / 1024 = 2.93 gives the "2.9 KB" expected below in row 1.
        // Number 1 is the newest version, so version n stands in row n - 1.
        for (int n = 1; n <= c.versions; ++n)
            folder.write("._" + std::to_string(n) + "_notes.txt", std::string(static_cast<size_t>(n) * 1500, 'x'));
        VersionsScreen shown = showVersionsScreen(folder, "notes.txt");
        EXPECT_EQ(shown.screen->title()->toUTF8(), "Previous versions");
        EXPECT_EQ(shown.table()->style(), UITableView::StyleGrouped);
        ASSERT_NE(shown.screen->view()->tintColor(), nullptr);
        EXPECT_EQ(shown.table()->numberOfRowsInSection(0), c.versions);
        UIButton* preview = shown.button(EditFileVersionsViewController::kPreviewButtonTag);
        UIButton* revert = shown.button(EditFileVersionsViewController::kRevertButtonTag);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(revert, nullptr);
        EXPECT_EQ(preview->title()->toUTF8(), "Preview");
        EXPECT_EQ(revert->title()->toUTF8(), "Revert");
        // The two frames fill the 320 points of the page: 10 margin, 140 button, 20 gap, 140
        // button, 10 margin.
        EXPECT_EQ(preview->frame(), RectMake(10, 20, 140, 40));
        EXPECT_EQ(revert->frame(), RectMake(170, 20, 140, 40));
        EXPECT_EQ(preview->isEnabled(), c.enabled);
        EXPECT_EQ(revert->isEnabled(), c.enabled);
        EXPECT_EQ(shown.table()->indexPathForSelectedRow().has_value(), c.versions > 0);
        // What follows reads row 1, which exists only in the case with two versions.
        if (c.versions == 0) continue;
        // Newest first; the detail line is the version's size.
        const Ref<UITableViewCell> cell =
            shown.table()->dataSource()->tableViewCellForRowAtIndexPath(shown.table(), UIIndexPath{0, 1});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->style(), UITableViewCell::CellStyleSubtitle);
        EXPECT_EQ(cell->detailText()->toUTF8(), "2.9 KB");
        ASSERT_NE(cell->text(), nullptr);
        EXPECT_FALSE(cell->text()->view().empty());
    }
}

TEST(EditFileVersionsViewController, PreviewShowsTheSelectedVersionUnderTheDocumentsName) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string("current"));
    folder.write("._1_notes.txt", std::string("one"));
    folder.write("._2_notes.txt", std::string("two"));
    VersionsScreen shown = showVersionsScreen(folder, "notes.txt");
    // Row 1 is version 2. Tapping a row other than the first shows that the preview follows the
    // selection and not the row selected at the start.
    shown.table()->tapRowAtIndexPath(UIIndexPath{0, 1});
    ASSERT_TRUE(shown.button(EditFileVersionsViewController::kPreviewButtonTag)->sendTouchUpInside());
    ASSERT_EQ(shown.navigation->viewControllers().size(), 3u);
    auto* viewer = dynamic_cast<GenericFileViewController*>(shown.navigation->topViewController());
    ASSERT_NE(viewer, nullptr);
    // The title is the document's display name, while the sheet opened is the version's own file,
    // "._2_notes.txt". The user never sees the version's hidden file name here.
    EXPECT_EQ(viewer->title()->toUTF8(), "Notes");
    // The cast turns the screen into its delegate base, so that two pointers of the same type are
    // compared.
    EXPECT_EQ(viewer->delegate(), static_cast<GenericFileViewControllerDelegate*>(shown.screen.get()));
    EXPECT_EQ(viewer->sheet()->filename()->toUTF8(), folder.native("._2_notes.txt"));
    EXPECT_TRUE(viewer->isViewLoaded());

    // Coming back selects the row last tapped, even if the table lost its selection meanwhile.
    shown.table()->selectRowAtIndexPath(UIIndexPath{0, 0}, false, UITableView::ScrollPositionNone);
    shown.navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(shown.table()->indexPathForSelectedRow().has_value());
    // Row 0 was selected from code just before, yet row 1 comes back: the screen remembers taps
    // and does not read the table's selection.
    EXPECT_EQ(shown.table()->indexPathForSelectedRow()->row, 1);
    EXPECT_EQ(shown.table()->lastScrollPosition(), UITableView::ScrollPositionTop);
}

TEST(EditFileVersionsViewController, RevertAfterConfirmationOnly) {
    tsr::testing::TemporaryFolder folder;
    folder.write("notes.txt", std::string("current"));
    folder.write("._1_notes.txt", std::string("one"));
    folder.write("._2_notes.txt", std::string("two"));
    VersionsScreen shown = showVersionsScreen(folder, "notes.txt");
    shown.table()->tapRowAtIndexPath(UIIndexPath{0, 1});

    // Button 0 is Cancel: the files, the rows and the reload count must all be as before.
    answerRevert(shown, 0);
    EXPECT_EQ(folder.read("notes.txt"), "current");
    EXPECT_EQ(shown.table()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shown.table()->reloadCount(), 0);

    // Button 1 reverts to the row tapped earlier. The cancelled attempt did not lose that
    // selection, so no new tap is needed.
    answerRevert(shown, 1);
    EXPECT_EQ(folder.read("notes.txt"), "two");
    // The text that was current is kept as version 1, so a revert can itself be reverted. The list
    // grows from two rows to three, and the oldest version is now number 3.
    EXPECT_EQ(folder.read("._1_notes.txt"), "current");
    EXPECT_EQ(shown.table()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(shown.table()->reloadCount(), 1);
    EXPECT_TRUE(shown.button(EditFileVersionsViewController::kRevertButtonTag)->isEnabled());

    // A version gone since the list was read: the revert fails and the screen stays as it was.
    std::filesystem::remove(folder.native("._3_notes.txt"));
    // The table has not been read again since the file was removed, so row 2 can still be tapped
    // although version 3 is gone.
    shown.table()->tapRowAtIndexPath(UIIndexPath{0, 2});
    answerRevert(shown, 1);
    EXPECT_EQ(folder.read("notes.txt"), "two");
    // The count stays at 1, the reload of the successful revert. A failed one does not reload, so
    // the vanished version is still listed and three rows remain.
    EXPECT_EQ(shown.table()->reloadCount(), 1);
    EXPECT_EQ(shown.table()->numberOfRowsInSection(0), 3);
}
