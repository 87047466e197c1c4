// The file browser: file kinds by extension, the grouping steps and their bounds, and its levels
// and rows over a document folder on the headless host.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The path serves as both filename and display name, so the extension stays in the name here,
// unlike in the items a level lists. A size or time left out keeps its default of 0.
Ref<ZozuraVerazEzazed> fileItem(const char* path, uint64_t size = 0, double modified = 0) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::fromUTF8(path));
    item->setName(String::fromUTF8(path));
    item->setFileSize(size);
    // Zero means "no time": the setter is not called, so the item stays undated. The grouping test
    // relies on this for d.txt, and a time of exactly 0 cannot be given through this helper.
    if (modified != 0) item->setModifiedTime(Date::withTimeIntervalSinceReferenceDate(modified));
    return item;
}

// Flattens the sections to "label:count" strings in their order, so one comparison checks labels,
// counts and order together, and a failure prints the whole list. Two sections with 1 and 3 items
// give {"Today:1", "Older:3"}.
std::vector<std::string> labelsAndCounts(const MutableArray* sections) {
    std::vector<std::string> out;
    for (const Ref<Object>& object : sections->objects()) {
        auto* section = cast<GroupedContainer>(object.get());
        out.push_back(section->label()->toUTF8() + ":" + std::to_string(section->count()));
    }
    return out;
}


}  // namespace

// One table drives every query about a kind, so the answers for a name can be compared side by
// side. The mixed case of Report.XLSX, Report.Csv and Letter.DocX shows that the extension is
// matched without regard to case.
TEST(RootViewControllerKinds, DescriptionsImagesAndWhatOpensByExtensionInAnyCase) {
    // clang-format off
    const struct {
        const char* name;
        // A kind with no text of its own gets its extension in capitals followed by " file":
        // pack.7z gives "7Z file". README has no extension, so only " file" is left, with its
        // leading space.
        const char* description;  // "" for none
        const char* image;
        // Expected of both editing queries, the one that takes an item and the one that takes a
        // bare name; the two must agree for every row.
        bool edit;
        bool view;
        // Independent of the description: clip.mpv has the generic "MPV file" text and is still a
        // movie, while clip.3gp is neither a movie nor viewable.
        bool movie;
    } cases[] = {
        {"Report.XLSX", "Excel document", "image_xlsx.png", true, true, false},
        {"Report.Csv", "CSV Spreadsheet", "image_xls.png", true, true, false},
        {"old.xls", "Excel document", "image_xls.png", true, true, false},
        {"data.xml", "XML spreadsheet", "image_xml.png", true, true, false},
        {"Budget.workbook", "Workbook file", "document.png", true, false, false},
        {"Letter.doc", "Word document (DOC)", "image_doc.png", true, true, false},
        {"Letter.DocX", "Word document (DOCX)", "image_docx.png", true, true, false},
        {"notes.txt", "Text file", "image_text.png", true, true, false},
        {"Deck.pptx", "PowerPoint document", "image_pptx.png", true, true, false},
        {"scan.pdf", "PDF document", "image_pdf.png", false, true, false},
        {"photo.tiff", "TIFF image document", "image_jpg.png", false, true, false},
        {"clip.3pg", "Video", "image_movie.png", false, true, true},
        {"clip.3gp", "3GP file", "document.png", false, false, false},
        {"clip.mpv", "MPV file", "image_movie.png", false, true, true},
        {"song.mp3", "Audio file", "document.png", false, false, false},
        {"pack.7z", "7Z file", "image_zip.png", false, false, false},
        {"pack.zip", "Archive", "image_zip.png", false, true, false},
        {"README", " file", "document.png", false, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same expectation lines.
        SCOPED_TRACE(c.name);
        const Ref<String> name = String::fromUTF8(c.name);
        const Ref<String> description = RootViewController::descriptionOfFileType(name.get());
        // A null description is turned into an empty string before comparing, so a row with ""
        // would accept null and empty alike.
        EXPECT_EQ(description ? description->toUTF8() : std::string(), c.description);
        EXPECT_EQ(RootViewController::imageFromFilename(name.get())->toUTF8(), c.image);
        Ref<ZozuraVerazEzazed> item = fileItem(c.name);
        EXPECT_EQ(RootViewController::canOpenDocumentTypeForEditing(item.get()), c.edit);
        EXPECT_EQ(RootViewController::canOpenDocumentPathForEditing(name.get()), c.edit);
        EXPECT_EQ(RootViewController::canOpenDocumentTypeForViewing(item.get()), c.view);
        EXPECT_EQ(RootViewController::isMovieFile(name.get()), c.movie);
    }
    // Without the viewer nothing is viewable, while editors still open their kinds.
    ScopedConfigurationOverride noViewer(ConfigurationValue::FileViewerEnabled, false);
    EXPECT_FALSE(RootViewController::canOpenDocumentTypeForViewing(fileItem("scan.pdf").get()));
    EXPECT_TRUE(RootViewController::canOpenDocumentTypeForEditing(fileItem("Report.xlsx").get()));
}

// The grouping steps share one list and one index. Each step starts at the index, takes items
// while they pass its bound, and leaves the index at the first that fails, where the next step
// goes on. The list must therefore already be in the order of the bounds.
TEST(RootViewControllerGrouping, SizeBoundsAreStrictAndARunEndsAtTheFirstItemThatFails) {
    Ref<MutableArray> list = MutableArray::create();
    // The sizes sit on and just beside the bounds. 0 is below 1; 10239 is below 10240; 10240 is
    // not, so it falls to "< 100 KB"; 102400 in turn falls to "< 1 MB".
    for (uint64_t size : {0ull, 10239ull, 10240ull, 102400ull}) list->addObject(fileItem("f.txt", size));
    Ref<MutableArray> sections = MutableArray::create();
    uint32_t index = 0;
    // Bounds must rise from step to step. Were 1048576 tried first, it would take all four items
    // and leave nothing for the narrower steps.
    for (const auto& [bound, label] : std::initializer_list<std::pair<uint64_t, const char16_t*>>{
             {1, u"Unknown size"}, {10240, u"< 10 KB"}, {102400, u"< 100 KB"}, {1048576, u"< 1 MB"}})
        GroupItemsSmallerThan(list.get(), &index, bound, sections.get(), String::literal(label).get());
    EXPECT_EQ(labelsAndCounts(sections.get()),
              (std::vector<std::string>{"Unknown size:1", "< 10 KB:1", "< 100 KB:1", "< 1 MB:1"}));
    // Four items taken one by one: the index ends at the list's length, so no item was skipped or
    // left over.
    EXPECT_EQ(index, 4u);
    // A step whose first item fails adds no empty section.
    index = 3;
    Ref<MutableArray> none = MutableArray::create();
    GroupItemsSmallerThan(list.get(), &index, 10, none.get(), String::literal(u"x").get());
    EXPECT_EQ(none->count(), 0u);
    EXPECT_EQ(index, 3u);
}

TEST(RootViewControllerGrouping, TimesAreStrictlyLaterAndOldOrUndatedItemsGoUnderTheLastStep) {
    const double day = 86400;
    const double startOfToday = 800000000;
    // Newest first, as the steps move their bound back in time. The undated item is placed before
    // a dated one on purpose, to show that it does not stop the last step.
    Ref<MutableArray> list = MutableArray::create();
    list->addObject(fileItem("a.txt", 1, startOfToday + 10));
    // Equal to the bound of "Today", so it fails there and goes to "Yesterday", whose bound lies
    // one day earlier.
    list->addObject(fileItem("b.txt", 1, startOfToday));  // exactly the start of today: not today
    calendar::DateFields old;
    old.year = 1850;
    list->addObject(fileItem("c.txt", 1, calendar::DateFromFields(old, true)));
    list->addObject(fileItem("d.txt", 1, 0));  // no time
    // Thirty days back passes the 1900 bound by itself, but it is reached only if the two items
    // before it have not ended the step.
    list->addObject(fileItem("e.txt", 1, startOfToday - 30 * day));
    Ref<MutableArray> sections = MutableArray::create();
    uint32_t index = 0;
    const Ref<Date> today = Date::withTimeIntervalSinceReferenceDate(startOfToday);
    const Ref<Date> yesterday = Date::withTimeIntervalSinceReferenceDate(startOfToday - day);
    calendar::DateFields y1900;
    y1900.year = 1900;
    const Ref<Date> older = Date::withTimeIntervalSinceReferenceDate(calendar::DateFromFields(y1900, false));
    GroupItemsModifiedAfter(list.get(), &index, today.get(), sections.get(), String::literal(u"Today").get(), false);
    GroupItemsModifiedAfter(list.get(), &index, yesterday.get(), sections.get(), String::literal(u"Yesterday").get(),
                            false);
    // The last argument is true for this step alone and makes it take the rest of the list
    // whatever the times. Of the three items left, 1850 is before the 1900 bound and d.txt has no
    // time, yet all three are counted.
    GroupItemsModifiedAfter(list.get(), &index, older.get(), sections.get(), String::literal(u"Older").get(), true);
    // The item from 1850 does not end the grouping: it and all after it are under "Older".
    EXPECT_EQ(labelsAndCounts(sections.get()), (std::vector<std::string>{"Today:1", "Yesterday:1", "Older:3"}));
    EXPECT_EQ(index, 5u);
}

// Runs the real application delegate on the headless host over an emptied document folder. Tests
// share state with the application through the delegate, above all the sort type and the current
// subfolder, so each test sets the sort type it needs before it loads or regroups a list.
class FileBrowserLevels : public ::testing::Test {
protected:
    // The launch comes first, because the shared delegate is read from the launched application.
    // The folder is then emptied so that row counts depend only on what the test itself writes.
    void SetUp() override {
        browser.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        folder = CurrentDocumentsFolder()->toUTF8();
        // With an error code the iterator does not throw: a folder that cannot be opened gives an
        // empty loop.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        delegate->setShowHiddenFiles(false);
    }
    void TearDown() override {
        // An alert the opened document left standing must not outlive the editor it reports to.
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            // The delegate is cleared before the dismissal, so that closing the alert does not
            // call back into the object that showed it.
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
        // Done while the application is still up, since both calls go through the delegate, which
        // must not be used after the final launch below.
        delegate->setSortType(2);
        delegate->setSubDir123(String::literal(u""));
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        // The application goes with the test, and what its open document left waiting with it.
        browser.launchWithoutDelegate();
    }
    // Looks in the master column when there is a split controller, otherwise in the delegate's own
    // navigation stack. Returns null if there is no stack or if its top is another kind of
    // controller. The pointer is not owned, and it has to be asked for again after each push or
    // pop.
    RootViewController* levelAtTop() {
        UINavigationController* stack = delegate->splitController()
                                            ? delegate->splitController()->masterNavigationController()
                                            : delegate->navigationController();
        return stack ? dynamic_cast<RootViewController*>(stack->topViewController()) : nullptr;
    }
    HeadlessApplicationHost browser;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string folder;
};

// The list is loaded once; after that a changed sort type takes effect through reloadData, which
// groups the same items anew. Grouped by date, no items means no sections, while the plain name
// order keeps its single section with zero rows.
TEST_F(FileBrowserLevels, AnEmptyListGivesNoSectionGroupedAndOneEmptySectionByName) {
    auto level = make<RootViewController>();
    level->setParentFolder(String::literal(u""));
    level->reloadLocalOrServiceDelegate();
    delegate->setSortType(2);
    level->reloadData();
    EXPECT_EQ(level->numberOfSectionsInTableView(nullptr), 0);
    delegate->setSortType(1);
    level->reloadData();
    EXPECT_EQ(level->numberOfSectionsInTableView(nullptr), 1);
    EXPECT_EQ(level->tableViewNumberOfRowsInSection(nullptr, 0), 0);
}

TEST_F(FileBrowserLevels, RowsOfAFolderSortedBySizeAndAPickerThatListsOnlyFolders) {
    WriteFileText(folder + "/empty.txt", "");
    // Exactly 10240 bytes is not below the 10 KB bound, so the file lands under "< 100 KB". No "<
    // 10 KB" section appears, because a step without items adds none.
    WriteFileText(folder + "/ten.txt", std::string(10240, 'x'));
    std::filesystem::create_directory(folder + "/Plans");
    delegate->setSortType(3);
    auto level = make<RootViewController>();
    level->setParentFolder(String::literal(u""));
    level->reloadLocalOrServiceDelegate();
    ASSERT_EQ(level->numberOfSectionsInTableView(nullptr), 3);
    EXPECT_EQ(level->tableViewTitleForHeaderInSection(nullptr, 0)->toUTF8(), "Folders");
    EXPECT_EQ(level->tableViewTitleForHeaderInSection(nullptr, 1)->toUTF8(), "Unknown size");
    EXPECT_EQ(level->tableViewTitleForHeaderInSection(nullptr, 2)->toUTF8(), "< 100 KB");
    // The listed name has lost its extension: ten.txt is shown as "ten".
    EXPECT_EQ(level->sheetFromIndexPath({2, 0})->name()->toUTF8(), "ten");

    auto picker = make<RootViewController>();
    picker->setParentFolder(String::literal(u""));
    // Set before the load, so that the two files in the same folder are left out and only Plans
    // remains.
    picker->setFolderPickerMode(true);
    picker->reloadLocalOrServiceDelegate();
    ASSERT_EQ(picker->numberOfSectionsInTableView(nullptr), 1);
    EXPECT_EQ(picker->tableViewNumberOfRowsInSection(nullptr, 0), 1);
    EXPECT_EQ(picker->sheetFromIndexPath({0, 0})->name()->toUTF8(), "Plans");
}

TEST_F(FileBrowserLevels, TappingAFolderDescendsAndBackReturns) {
    std::filesystem::create_directories(folder + "/Plans/Inner");
    WriteFileText(folder + "/Plans/Inner/deep.docx", "d");
    delegate->setSortType(1);
    // The folders were made after the launch, so pending work is run before the level on screen is
    // asked for its rows.
    browser.host.runUntilIdle();
    RootViewController* top = levelAtTop();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->parentFolder(), nullptr);
    ASSERT_EQ(top->tableViewNumberOfRowsInSection(nullptr, 0), 1);
    top->tableViewDidSelectRowAtIndexPath(nullptr, {0, 0});
    // Host time is moved on so that the push has finished before the top of the stack is read.
    browser.host.advance(1);
    RootViewController* plans = levelAtTop();
    ASSERT_NE(plans, top);
    // Folder paths are relative to the document folder and grow by one name for each level:
    // "Plans", then "Plans/Inner".
    EXPECT_EQ(plans->folderPath()->toUTF8(), "Plans");
    plans->tableViewDidSelectRowAtIndexPath(nullptr, {0, 0});
    browser.host.advance(1);
    RootViewController* inner = levelAtTop();
    EXPECT_EQ(inner->folderPath()->toUTF8(), "Plans/Inner");
    ASSERT_EQ(inner->tableViewNumberOfRowsInSection(nullptr, 0), 1);
    EXPECT_EQ(inner->sheetFromIndexPath({0, 0})->name()->toUTF8(), "deep");
    // Tapping the document opens it in the detail pane beside the column.
    DetailViewController::setEditorMaker(DetailViewController::EditorKind::Document, [] {
        return Ref<AbstractOfficeDocumentViewController>(make<tsr::testing::TestEditor>());
    });
    inner->tableViewDidSelectRowAtIndexPath(nullptr, {0, 0});
    DetailViewController::setEditorMaker(DetailViewController::EditorKind::Document, nullptr);
    ASSERT_NE(delegate->openSheet(), nullptr);
    EXPECT_EQ(delegate->openSheet()->name()->toUTF8(), "deep");
    delegate->splitController()->masterNavigationController()->popViewControllerAnimated(false);
    browser.host.advance(1);
    // The very same controller comes back, not a new one for the same folder, and the delegate's
    // subfolder has moved up with it.
    EXPECT_EQ(levelAtTop(), plans);
    EXPECT_EQ(delegate->subDir123()->toUTF8(), "Plans");
}

TEST_F(FileBrowserLevels, CellsGreyWhatOpensNowhereShowCopyingProgressAndTheEmptyFolderPicture) {
    WriteFileText(folder + "/song.mp3", "m");
    WriteFileText(folder + "/Report.xlsx", "r");
    delegate->setSortType(1);
    auto level = make<RootViewController>();
    level->setParentFolder(String::literal(u""));
    level->view();
    level->reloadLocalOrServiceDelegate();
    ASSERT_EQ(level->tableViewNumberOfRowsInSection(nullptr, 0), 2);
    // Only the red part is read, which is enough to tell grey from black. -1 stands for a missing
    // label or colour and matches neither, so the test fails instead of passing by chance.
    auto nameColour = [&](int32_t row) {
        Ref<UITableViewCell> cell = level->tableViewCellForRowAtIndexPath(level->tableView(), {0, row});
        auto* label = dynamic_cast<UILabel*>(cell->contentView()->viewWithTag(100));
        return label && label->textColor() ? label->textColor()->red() : -1.0;
    };
    const double grey = 0.5;
    const double black = 0;
    for (int32_t row = 0; row < 2; ++row) {
        ZozuraVerazEzazed* item = level->sheetFromIndexPath({0, row});
        // Items are told apart by name, so the test does not depend on the order of the rows.
        const bool opens = item->name()->toUTF8() == "Report";
        EXPECT_EQ(nameColour(row), opens ? black : grey) << item->name()->toUTF8();
        if (opens) {
            item->setCopying(true);
            item->setProgress(0.456f);
            // The percentage is cut off, not rounded: 0.456 is 45.6 percent and shows as 45.
            EXPECT_EQ(level->typeTextForItem(item)->toUTF8(), "Copying... (45%)");
            // A kind that opens is still grey while it is being copied; the cell is made anew on
            // each call, so it shows the item's current state.
            EXPECT_EQ(nameColour(row), grey);
            item->setCopying(false);
        }
    }
    // Tag 103 is the empty-folder picture and tag 104 its text. The picture stays hidden while
    // there are rows and appears once a reload finds the folder empty.
    EXPECT_TRUE(level->view()->viewWithTag(103)->isHidden());
    std::filesystem::remove(folder + "/song.mp3");
    std::filesystem::remove(folder + "/Report.xlsx");
    level->reloadLocalOrServiceDelegate();
    EXPECT_FALSE(level->view()->viewWithTag(103)->isHidden());
    auto* text = dynamic_cast<UILabel*>(level->view()->viewWithTag(104));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(text->text()->toUTF8(), "No Files");
}

TEST_F(FileBrowserLevels, TheServicesListKeepsLocalFilesInPlaceAndOpensTheDocumentFolder) {
    auto services = make<RootViewController>();
    // Waking from the nib without a parent folder is what makes this level the services list, as
    // topLevel confirms below.
    services->awakeFromNib();
    services->view();
    EXPECT_TRUE(services->topLevel());
    EXPECT_EQ(services->numberOfSectionsInTableView(nullptr), 2);
    EXPECT_EQ(services->tableViewNumberOfRowsInSection(nullptr, 0), 1);
    // The local files row is fixed in its own first section; rows of the second section may be
    // moved.
    EXPECT_FALSE(services->tableViewCanMoveRowAtIndexPath(nullptr, {0, 0}));
    EXPECT_TRUE(services->tableViewCanMoveRowAtIndexPath(nullptr, {1, 0}));
    Ref<UITableViewCell> local = services->tableViewCellForRowAtIndexPath(services->tableView(), {0, 0});
    EXPECT_EQ(local->text()->toUTF8(), "Local Files");
    EXPECT_NE(local->imageView()->image(), nullptr);
}

TEST_F(FileBrowserLevels, EachKindOfLevelHasItsOwnRightButton) {
    const struct {
        // Used only in failure messages, to tell which row of the table failed.
        const char* level;
        bool services;
        bool picker;
        UIBarButtonItem::SystemItem button;
    } cases[] = {
        {"services list", true, false, UIBarButtonItem::SystemItemEdit},
        {"folder", false, false, UIBarButtonItem::SystemItemAdd},
        {"folder picker", false, true, UIBarButtonItem::SystemItemCancel},
    };
    for (const auto& c : cases) {
        auto level = make<RootViewController>();
        if (c.services) level->awakeFromNib();
        else level->setParentFolder(String::literal(u""));
        // The kind of level is settled in full before view() is called, and the button is read
        // only after that.
        level->setFolderPickerMode(c.picker);
        level->view();
        // Stops the test here on a missing button, as the next line dereferences it.
        ASSERT_NE(level->navigationItem()->rightBarButtonItem(), nullptr) << c.level;
        EXPECT_EQ(level->navigationItem()->rightBarButtonItem()->systemItem(), c.button) << c.level;
    }
    // Without editing a folder offers no button.
    ScopedConfigurationOverride noEditing(ConfigurationValue::EditingEnabled, false);
    // A new level is needed, so that its view loads for the first time with editing switched off.
    auto folderLevel = make<RootViewController>();
    folderLevel->setParentFolder(String::literal(u""));
    folderLevel->view();
    EXPECT_EQ(folderLevel->navigationItem()->rightBarButtonItem(), nullptr);
}
