// The file browser over a document folder a script made, against the rows another script computes
// from os.scandir by the list's rules: for each sort type the sections, names, kind texts, icons
// and size texts the cells show. Taps descend into folders and Back returns; a folder picker
// lists folders only. The list drawn at both screen sizes is kept as the browser host's reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/Calendar.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/ImageSimilarity.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Python makes a document folder, the browser's rows are read back through its table view methods
// as one string, and that string must equal what a second script prints for the same folder. Both
// scripts get the same instant, now1970, and the sort type set on the delegate must be the one
// passed to the second script. The delegate is shared by the whole application, so TearDown sets
// its sort type, sizes setting and sub-folder again. The drawing tests compare grey pixels with a
// stored PNG instead, and the phone size runs in a child process started from this same binary.
std::string labelText(UITableViewCell* cell, int32_t tag) {
    // A missing label and a label with a null text both give an empty string, so either shows up
    // as a difference in the compared rows and not as a crash.
    auto* label = dynamic_cast<UILabel*>(cell->contentView()->viewWithTag(tag));
    return label && label->text() ? label->text()->toUTF8() : std::string();
}

// The rows as the cells show them, in the script's form.
std::string browserRows(RootViewController* level, int32_t sortType) {
    // Each row becomes five fields parted by tabs: section title, name, kind text, icon name, size
    // text. The table methods are called directly, so rows below the visible part of the list are
    // read too.
    std::ostringstream rows;
    const int32_t sections = level->numberOfSectionsInTableView(nullptr);
    for (int32_t section = 0; section < sections; ++section) {
        const Ref<String> header = level->tableViewTitleForHeaderInSection(nullptr, section);
        const int32_t count = level->tableViewNumberOfRowsInSection(nullptr, section);
        for (int32_t row = 0; row < count; ++row) {
            Ref<UITableViewCell> cell = level->tableViewCellForRowAtIndexPath(level->tableView(), {section, row});
            ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
            rows << (header ? header->toUTF8() : "") << '\t';
            // A folder's icon name is fixed here, any other item's comes from the browser's own
            // rule. The script's output then checks the name, and the cell's image is checked
            // against that name.
            const Ref<String> imageName =
                item->isFolder() ? String::literal(u"folder.png") : RootViewController::imageNameForItem(item);
            // The icon shown is the one of that name.
            EXPECT_EQ(cell->imageView()->image(), FileBrowserImageNamed(imageName.get())) << imageName->toUTF8();
            // Two null pointers would satisfy the equality above, so a missing picture needs this
            // check of its own.
            EXPECT_NE(cell->imageView()->image(), nullptr) << imageName->toUTF8();
            // A cell without a view tagged 100 carries its name in its own text, and has "-"
            // written for both kind and size.
            if (cell->contentView()->viewWithTag(100) == nullptr) {
                rows << cell->text()->toUTF8() << "\t-\t" << imageName->toUTF8() << "\t-\n";
                continue;
            }
            // For sort type 2 the kind text is written as "-" whatever label 101 holds, so it is
            // compared only for types 1 and 3.
            rows << labelText(cell.get(), 100) << '\t' << (sortType == 2 ? "-" : labelText(cell.get(), 101)) << '\t'
                 << imageName->toUTF8() << '\t' << labelText(cell.get(), 102) << '\n';
        }
    }
    return rows.str();
}

// The quotes keep a folder path with spaces a single argument. The picker word is added only when
// asked for, and tells the script to compute the rows of a folder picker.
std::string expectedRows(const std::string& folder, int32_t sortType, double now1970, bool picker = false) {
    const ToolRun run =
        RunPythonChecker(FixturePath("app/browser/expected_rows.py") + " '" + folder + "' " + std::to_string(sortType) +
                         " " + std::to_string(now1970) + (picker ? " picker" : ""));
    // An ASSERT can't be used in a function that returns a value. A failed script is recorded here
    // and its output still goes back to the caller, where it is compared like any other.
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

}  // namespace

// GoogleTest calls TearDown even when SetUp skips or fails, so what SetUp sets has to be undone
// without relying on how far it got.
class FileBrowserEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
        // Set before the launch, so the application starts on the temporary folder.
        platformstore::setDocumentsFolder(documents.path().string());
        // 978307200 seconds are the 11323 days from 1 January 1970 to 1 January 2001, which turns
        // the calendar's count from 2001 into one from 1970. The clock is read once, so both
        // scripts work from the same moment.
        now1970 = calendar::Now() + 978307200.0;
        const ToolRun made = RunPythonChecker(FixturePath("app/browser/make_folder.py") + " '" +
                                              documents.path().string() + "' " + std::to_string(now1970));
        ASSERT_EQ(made.status, 0) << made.output;
        // The guide a first launch copies would be one more row.
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        app->launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        // expected_rows.py isn't told these three settings, so they have to stay in step with the
        // rules it applies.
        delegate->setShowHiddenFiles(false);
        delegate->setShowSizes(true);
        delegate->setShowFileExtensions(false);
    }
    void TearDown() override {
        // Still null when python3 is missing or the script failed, since SetUp then leaves before
        // fetching it.
        if (delegate) {
            delegate->setSortType(2);
            delegate->setShowSizes(false);
            delegate->setSubDir123(String::literal(u""));
        }
        // Drops the override, so later tests in this process don't look in this test's folder.
        platformstore::setDocumentsFolder(std::nullopt);
    }
    RootViewController* top() {
        // A tablet keeps the list in the split view's master column, a phone on the application's
        // only stack. The cast gives null when another kind of screen is on top.
        UINavigationController* stack = delegate->splitController()
                                            ? delegate->splitController()->masterNavigationController()
                                            : delegate->navigationController();
        return dynamic_cast<RootViewController*>(stack->topViewController());
    }
    // The list by size drawn and compared with its reference (written afresh when asked).
    void compareWithReference(const std::string& name) {
        delegate->setSortType(3);
        RootViewController* files = top();
        ASSERT_NE(files, nullptr);
        files->reloadLocalOrServiceDelegate();
        app->host.advance(1);
        app->host.composeAll();
        const std::string reference = FixturePath("app/browser/" + name);
        // With the variable set, the reference is replaced first and then compared with the
        // picture it was just made from. Without it, a missing reference fails at the next line.
        if (std::getenv("TSR_WRITE_BROWSER_REFERENCES")) ASSERT_TRUE(app->host.writePNG(reference));
        ASSERT_TRUE(std::filesystem::exists(reference));
        const graphics::Image* drawn = app->host.image();
        const std::vector<double> ours = GreyOfImage(*drawn);
        const std::vector<double> theirs = GreyOfPNGFile(reference);
        // The similarity walks both arrays by the drawn image's width and height, so a reference
        // of another size must stop here.
        ASSERT_EQ(ours.size(), theirs.size());
        // The same program draws both: only font rasterising may differ between machines.
        EXPECT_GT(StructuralSimilarity(ours, theirs, drawn->width(), drawn->height()), 0.98);
    }

    // Members are destroyed in reverse order, so the application host goes before this folder
    // object. Keep it declared first.
    DocumentsFolder documents;
    double now1970 = 0;
    std::unique_ptr<HeadlessApplicationHost> app = std::make_unique<HeadlessApplicationHost>(
        std::getenv("TSR_BROWSER_PHONE_CHILD") ? HeadlessHost::kPhoneSize : HeadlessHost::kTabletSize);
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

TEST_F(FileBrowserEndToEnd, EverySortTypeShowsTheRowsTheScriptComputes) {
    RootViewController* files = top();
    ASSERT_NE(files, nullptr);
    // A level without a parent folder would be the services list, whose rows are not files.
    ASSERT_NE(files->parentFolder(), nullptr);
    for (int32_t sortType : {1, 2, 3}) {
        SCOPED_TRACE(sortType);
        delegate->setSortType(sortType);
        files->reloadLocalOrServiceDelegate();
        EXPECT_EQ(browserRows(files, sortType), expectedRows(documents.path().string(), sortType, now1970));
    }
}

TEST_F(FileBrowserEndToEnd, TapsDescendBackReturnsAndAPickerListsOnlyFolders) {
    delegate->setSortType(1);
    RootViewController* files = top();
    ASSERT_NE(files, nullptr);
    files->reloadLocalOrServiceDelegate();
    // The position of Plans depends on what the script made and on the sorting, so it is looked up
    // by name in section 0. The -1 remains if it isn't there and fails the assertion below.
    int32_t plansRow = -1;
    for (int32_t row = 0; row < files->tableViewNumberOfRowsInSection(nullptr, 0); ++row)
        if (files->sheetFromIndexPath({0, row})->name()->toUTF8() == "Plans") plansRow = row;
    ASSERT_GE(plansRow, 0);
    files->tableViewDidSelectRowAtIndexPath(nullptr, {0, plansRow});
    app->host.advance(1);
    RootViewController* plans = top();
    ASSERT_NE(plans, files);
    EXPECT_EQ(browserRows(plans, 1), expectedRows(documents.path().string() + "/Plans", 1, now1970));
    delegate->splitController()->masterNavigationController()->popViewControllerAnimated(true);
    app->host.advance(1);
    EXPECT_EQ(top(), files);
    // The current sub-folder is kept on the shared delegate, so popping the screen isn't enough:
    // it must be empty again for the document folder to be current.
    EXPECT_EQ(delegate->subDir123()->toUTF8(), "");
    EXPECT_EQ(browserRows(files, 1), expectedRows(documents.path().string(), 1, now1970));

    for (int32_t sortType : {1, 2, 3}) {
        delegate->setSortType(sortType);
        // The picker is never pushed on a stack. An empty parent folder makes it list the document
        // folder itself.
        auto picker = make<RootViewController>();
        picker->setParentFolder(String::literal(u""));
        picker->setFolderPickerMode(true);
        picker->reloadLocalOrServiceDelegate();
        EXPECT_EQ(browserRows(picker.get(), sortType),
                  expectedRows(documents.path().string(), sortType, now1970, true));
    }
}

TEST_F(FileBrowserEndToEnd, TheListDrawnAtTabletSizeMatchesItsReference) {
    if (std::getenv("TSR_BROWSER_PHONE_CHILD")) GTEST_SKIP() << "the phone's own run";
    compareWithReference("list-1024x768.png");
}

// A phone needs a process of its own: the device is fixed at first use.
TEST_F(FileBrowserEndToEnd, PhoneChild) {
    // In an ordinary run this test only skips. Its body is reached through the variable that also
    // makes the fixture build a phone-sized host.
    if (!std::getenv("TSR_BROWSER_PHONE_CHILD")) GTEST_SKIP() << "run by FileBrowserEndToEnd.TheListDrawnAtPhoneSize";
    ASSERT_TRUE(IsIPhone());
    compareWithReference("list-320x568.png");
}

TEST_F(FileBrowserEndToEnd, TheListDrawnAtPhoneSizeMatchesItsReference) {
    if (std::getenv("TSR_BROWSER_PHONE_CHILD")) GTEST_SKIP() << "the phone's own run";
    // On Linux this link names the running test binary, so the child is the same build as its
    // parent.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const char* write = std::getenv("TSR_WRITE_BROWSER_REFERENCES");
    // The child is not one of CTest's shards: it runs its one test whatever shard this is.
    const ToolRun run =
        RunShell(std::string("env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE "
                             "TSR_BROWSER_PHONE_CHILD=1 ") +
                 (write ? "TSR_WRITE_BROWSER_REFERENCES=1 " : "") + "'" + self +
                 "' --gtest_filter=FileBrowserEndToEnd.PhoneChild 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    // GoogleTest also exits with 0 when the filter matches nothing or the test skips, and then
    // reports 0 passed tests. The text proves that the child's comparison really ran.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
}
