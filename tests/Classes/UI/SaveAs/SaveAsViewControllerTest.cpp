// The Save As form on the headless host: its table, the format switches and their extensions, the
// name that stands in for an empty field, the target kept inside the documents folder, and the
// folder picker that leaves the application's browsing position as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/ChooseFolderViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/SaveAs/GenericNavigationController.h"
#include "Classes/UI/SaveAs/SaveAsViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/Number.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"
#include "tests/Classes/UI/DialogTaps.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using tsr::testing::TapDialogRow;

namespace {

// The form as the editor fills it for a workbook "Budget.xlsx".
void FillBudgetForm(SaveAsViewController* form) {
    form->setFilename(u"Budget"_s);
    form->setExtension(u"xlsx"_s);
    form->setExportFormat(11);
    Ref<MutableDictionary> formats = MutableDictionary::create();
    formats->setObjectForKey(u"Excel Workbook"_s, Number::withInt(11));
    formats->setObjectForKey(u"Excel 97-2004 Workbook"_s, Number::withInt(0));
    formats->setObjectForKey(u"Comma Separated Values"_s, Number::withInt(2));
    formats->setObjectForKey(u"PDF"_s, Number::withInt(7));
    form->setExportFormats(formats);
}

// That form presented on the tablet host.
struct FormOnHost {
    tsr::testing::DocumentsFolder documents;
    HeadlessHost host;
    Ref<SaveAsViewController> form = make<SaveAsViewController>(UITableView::StylePlain);
    Ref<GenericNavigationController> navigation;

    FormOnHost() {
        // The file browser's folder picker, as the application installs it when it starts.
        InstallSaveAsFolderPicker();
        platformstore::setDocumentsFolder(documents.path().string());
        FillBudgetForm(form.get());
        navigation = make<GenericNavigationController>(form);
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
    }
    ~FormOnHost() { platformstore::setDocumentsFolder(std::nullopt); }
    UITableViewCell* cell(int32_t section) { return form->tableView()->cellForRowAtIndexPath(UIIndexPath{section, 0}); }
    std::string documentsPath(const std::string& rest) { return documents.native(rest); }
};

}  // namespace

TEST(SaveAsViewController, TableOfNameLocationAndFormat) {
    FormOnHost on;
    UITableView* table = on.form->tableView();
    EXPECT_EQ(table->style(), UITableView::StyleGrouped) << "grouped whatever the caller asked for";
    EXPECT_EQ(on.form->title()->toUTF8(), "Save As");
    ASSERT_EQ(table->numberOfSections(), 3);
    const char* const headers[] = {"Filename", "Location", "Export Format"};
    for (int32_t section = 0; section < 3; ++section)
        EXPECT_EQ(on.form->tableViewTitleForHeaderInSection(table, section)->toUTF8(), headers[section]);
    EXPECT_EQ(on.form->tableViewTitleForHeaderInSection(table, 3), nullptr);
    ASSERT_NE(on.form->filenameTextField(), nullptr);
    EXPECT_EQ(on.form->filenameTextField()->text()->toUTF8(), "Budget");
    EXPECT_EQ(on.form->filenameTextField()->placeholder()->toUTF8(), "Budget");
    EXPECT_TRUE(on.form->filenameTextField()->isFirstResponder());
    EXPECT_EQ(on.form->folderPathLabel()->text()->toUTF8(), "Local Files");
    EXPECT_EQ(on.form->exportTypeLabel()->text()->toUTF8(), "Excel Workbook");
    EXPECT_FALSE(on.form->tableViewWillSelectRowAtIndexPath(table, UIIndexPath{0, 0}).has_value());
    EXPECT_TRUE(on.form->tableViewWillSelectRowAtIndexPath(table, UIIndexPath{2, 0}).has_value());
    // The format list follows the dictionary's own order.
    std::vector<int32_t> order;
    const Ref<Array> keys = on.form->exportFormats()->allKeys();
    for (Object* key : keys->objects()) order.push_back(static_cast<Number*>(key)->intValue());
    EXPECT_EQ(on.form->exportFormatChoices(), order);
}

TEST(SaveAsViewController, FormatSwitchesAndTheirExtensions) {
    struct Case {
        const char* name;
        std::vector<int32_t> switches;
        const char* extension;
        bool changed;
    };
    const Case cases[] = {
        {"to PDF", {7}, "pdf", true},
        {"to PDF and back", {7, 11}, "xlsx", false},
        {"to CSV", {2}, "csv", true},
        {"to the older workbook", {0}, "xls", true},
        {"a code without an extension keeps the last one", {2, 3}, "csv", true},
        {"beyond the known codes", {12}, "xlsx", true},
    };
    for (const Case& c : cases) {
        FormOnHost on;
        for (int32_t code : c.switches) on.form->updateExportFormat(code);
        on.host.runUntilIdle();
        EXPECT_EQ(on.form->extension()->toUTF8(), c.extension) << c.name;
        EXPECT_EQ(on.form->documentTypeChanged(), c.changed) << c.name;
        EXPECT_EQ(on.form->exportFormat(), c.switches.back()) << c.name;
    }
    FormOnHost on;
    EXPECT_FALSE(on.form->chooseExportFormat(5)) << "a format not offered is not chosen";
    EXPECT_EQ(on.form->exportFormat(), 11);
}

TEST(SaveAsViewController, NameFieldAndFullPath) {
    FormOnHost on;
    UITextField* field = on.form->filenameTextField();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* typed;
        const char* path;  // under the documents folder; empty: no path (the form stays up)
    };
    const Case cases[] = {
        {"", "Budget.xlsx"},  // an empty field stands for the proposed name
        {"Forecast 2027", "Forecast 2027.xlsx"},
        {"../outside", ""},
        {"sub/inside", ""},
        {"..", ""},
    };
    for (const Case& c : cases) {
        field->setText(String::fromUTF8(c.typed));
        const Ref<String> path = on.form->getFullPath();
        if (!*c.path) {
            EXPECT_EQ(path, nullptr) << c.typed;
            continue;
        }
        ASSERT_NE(path, nullptr) << c.typed;
        EXPECT_EQ(path->toUTF8(), on.documentsPath(c.path)) << c.typed;
    }

    // A picked folder: the target goes into it and the label names it, also after a format change
    // has rebuilt the cells (the name typed before the change gives way to the proposed one).
    Ref<RootViewController> reports = make<RootViewController>();
    reports->setParentFolder(u"Reports"_s);
    reports->setSubFolder(u"2027"_s);
    field->setText(u"Typed"_s);
    on.form->folderChosen(reports.get());
    EXPECT_EQ(on.form->folder(), reports.get());
    EXPECT_EQ(on.form->folderPathLabel()->text()->toUTF8(), "Local Files/Reports/2027");
    EXPECT_EQ(on.form->getFullPath()->toUTF8(), on.documentsPath("Reports/2027/Typed.xlsx"));
    on.form->updateExportFormat(7);
    on.host.runUntilIdle();
    EXPECT_EQ(on.form->getFullPath()->toUTF8(), on.documentsPath("Reports/2027/Budget.pdf"));
    ASSERT_NE(on.form->folderPathLabel(), nullptr);
    EXPECT_EQ(on.form->folderPathLabel()->text()->toUTF8(), "Local Files/Reports/2027");
}

TEST(GenericNavigationController, RotatesEveryWayOnATablet) {
    // The device is the process's, and a phone-sized host before this test leaves it a phone.
    UIDevice* device = UIDevice::currentDevice();
    const UIUserInterfaceIdiom idiom = device->userInterfaceIdiom();
    device->setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    struct RestoreIdiom {
        UIDevice* device;
        UIUserInterfaceIdiom idiom;
        ~RestoreIdiom() { device->setUserInterfaceIdiom(idiom); }
    } restore{device, idiom};
    Ref<GenericNavigationController> navigation = make<GenericNavigationController>(make<UIViewController>());
    for (UIInterfaceOrientation o : {UIInterfaceOrientation::Portrait, UIInterfaceOrientation::LandscapeLeft,
                                     UIInterfaceOrientation::PortraitUpsideDown})
        EXPECT_TRUE(navigation->shouldAutorotateToInterfaceOrientation(o));
}

// The rows as a person uses them: the format row pushes the list of formats, whose pick comes back
// to the form; the location row presents the folder picker, whose Cancel and pick close it.
TEST(SaveAsViewController, FormatAndLocationRowsOpenTheirPickers) {
    FormOnHost on;
    UITableView* table = on.form->tableView();
    TapDialogRow(on.host, table, UIIndexPath{2, 0});
    auto* formats = dynamic_cast<GenericChooserViewController*>(on.navigation->topViewController());
    ASSERT_NE(formats, nullptr);
    EXPECT_EQ(formats->title()->toUTF8(), "Export Format");
    EXPECT_EQ(formats->value(), 11);
    std::vector<int32_t> offered;
    for (const Ref<SelectionObject>& row : formats->selections()) offered.push_back(row->value());
    EXPECT_EQ(offered, on.form->exportFormatChoices());
    const auto pdf = std::find(offered.begin(), offered.end(), 7);
    ASSERT_NE(pdf, offered.end());
    TapDialogRow(on.host, formats->myTableView(), UIIndexPath{0, int32_t(pdf - offered.begin())});
    on.host.runUntilIdle();
    EXPECT_EQ(on.navigation->topViewController(), on.form.get());
    EXPECT_EQ(on.form->exportFormat(), 7);
    EXPECT_EQ(on.form->extension()->toUTF8(), "pdf");
    EXPECT_EQ(on.form->exportTypeLabel()->text()->toUTF8(), "PDF");

    TapDialogRow(on.host, on.form->tableView(), UIIndexPath{1, 0});
    on.host.runUntilIdle();
    auto* picker = dynamic_cast<ChooseFolderViewController*>(on.form->presentedViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->folderPickerTarget(), on.form.get());
    EXPECT_FALSE(on.form->filenameTextField()->isFirstResponder());
    picker->folderPickerCancelAction()(picker->folderPickerTarget());
    on.host.advance(1);
    EXPECT_EQ(on.form->presentedViewController(), nullptr);
    TapDialogRow(on.host, on.form->tableView(), UIIndexPath{1, 0});
    on.host.runUntilIdle();
    EXPECT_EQ(on.form->presentedViewController(), picker) << "the picker is kept";
    Ref<RootViewController> reports = make<RootViewController>();
    reports->setParentFolder(u"Reports"_s);
    picker->folderPickerAction()(picker->folderPickerTarget(), reports.get());
    on.host.advance(1);
    EXPECT_EQ(on.form->presentedViewController(), nullptr);
    EXPECT_EQ(on.form->getFullPath()->toUTF8(), on.documentsPath("Reports/Budget.pdf"));
}

// In the running application the picker browses with the application's own position: the browser
// behind the form shows the same folder after the picker as before it, whether a folder was
// chosen or the picker cancelled, and the format chosen before the picker is kept across it.
TEST(SaveAsViewController, ThePickerLeavesTheBrowsingPositionAsItFoundIt) {
    tsr::testing::ApplicationOverDocuments running([](const std::filesystem::path& documents) {
        std::filesystem::create_directories(documents / "Reports");
        std::filesystem::create_directories(documents / "Letters");
    });
    tsr::testing::HeadlessApplicationHost& app = running.app;
    RozadeDirudAzaRazuzedi* delegate = running.delegate;
    ASSERT_NE(delegate, nullptr);
    const tsr::testing::TemporaryFolder& documents = running.documents;

    Ref<SaveAsViewController> form = make<SaveAsViewController>();
    FillBudgetForm(form.get());
    Ref<GenericNavigationController> navigation = make<GenericNavigationController>(form);
    delegate->splitController()->presentViewController(navigation, false);
    app.host.advance(1);

    // PDF, through the list of formats.
    TapDialogRow(app.host, form->tableView(), UIIndexPath{2, 0});
    auto* list = dynamic_cast<GenericChooserViewController*>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    const std::vector<int32_t> offered = form->exportFormatChoices();
    const auto pdf = std::find(offered.begin(), offered.end(), 7);
    ASSERT_NE(pdf, offered.end());
    TapDialogRow(app.host, list->myTableView(), UIIndexPath{0, int32_t(pdf - offered.begin())});
    app.host.advance(1);
    ASSERT_EQ(navigation->topViewController(), form.get());

    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        // Where the browser stands while the form is up.
        delegate->setSubDir123(String::literal(u"Letters"));
        TapDialogRow(app.host, form->tableView(), UIIndexPath{1, 0});
        app.host.advance(1);
        auto* picker = dynamic_cast<ChooseFolderViewController*>(form->presentedViewController());
        ASSERT_NE(picker, nullptr);
        UINavigationController* pickerStack = picker->chooserNavigationController();
        // The kept picker opens where it was left: back to the documents folder, as with Back.
        while (pickerStack->viewControllers().size() > 2) {
            pickerStack->popViewControllerAnimated(false);
            app.host.advance(1);
        }
        auto* level = dynamic_cast<RootViewController*>(pickerStack->topViewController());
        ASSERT_NE(level, nullptr);
        // Into Reports: the picker's browsing moves the application's position.
        std::optional<UIIndexPath> reports;
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, section); ++row)
                if (ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
                    item && item->name() && item->name()->toUTF8() == "Reports")
                    reports = UIIndexPath{section, row};
        ASSERT_TRUE(reports.has_value());
        TapDialogRow(app.host, level->tableView(), *reports);
        app.host.advance(1);
        auto* inside = dynamic_cast<RootViewController*>(pickerStack->topViewController());
        ASSERT_NE(inside, level);
        ASSERT_NE(delegate->subDir123(), nullptr);
        EXPECT_EQ(delegate->subDir123()->toUTF8(), "Reports");
        if (choose) {
            // The level's Choose button, as drawn in the picker's toolbar.
            UIBarButtonItem* chooseItem = inside->toolbarItems().at(1).get();
            UIView* button = nullptr;
            pickerStack->toolbar()->layoutIfNeeded();
            for (UIView* v : pickerStack->toolbar()->itemViews())
                if (auto* itemView = dynamic_cast<UIBarButtonItemView*>(v); itemView && itemView->item() == chooseItem)
                    button = v;
            ASSERT_NE(button, nullptr);
            app.host.tap(tsr::testing::DialogMiddleOf(button));
        } else {
            picker->folderPickerCancelAction()(picker->folderPickerTarget());
        }
        app.host.advance(1);
        EXPECT_EQ(form->presentedViewController(), nullptr);
        ASSERT_NE(delegate->subDir123(), nullptr);
        EXPECT_EQ(delegate->subDir123()->toUTF8(), "Letters");
        EXPECT_EQ(form->exportFormat(), 7);
        EXPECT_EQ(form->getFullPath()->toUTF8(), documents.native(choose ? "Reports/Budget.pdf" : "Budget.pdf"));
    }
    delegate->splitController()->dismissViewControllerAnimated(false);
}
