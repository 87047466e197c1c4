// The detail pane with documents that do not lie in the document folder: a workbook and a PDF
// listed on a WebDAV account (lighttpd's WebDAV module, started here on a loopback port chosen at
// run time and stopped when the test ends) are tapped in the browser's level for the account and
// open in the real editor and in the viewer once their downloads have arrived; a document gone
// from the server before it is tapped is reported and leaves the empty page; the browser's own
// viewer (a phone's) takes its busy overlay down once the download is there; a workbook opened
// where it lives loads through its wrapper. The management status label shows the management
// text above the picture and follows its changes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Classes/BuildConfiguration.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/CloudServiceSDK.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/graphics/PDFPages.h"
#include "platform/services/Management.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/webdav/WebDAVTestServers.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Turns the main run loop, the host's turns included, until the condition holds or 30 seconds
// have passed; the download runs on the service's own thread in real time.
template <class Condition>
bool turnUntil(HeadlessHost& host, Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.runOnce();
    }
    return true;
}

std::string storageFileText(const std::filesystem::path& path) { return ReadFileText(path.string()); }

}  // namespace

class ShellStorage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveProgram(kLighttpd)) GTEST_SKIP() << "lighttpd is not installed";
        server = std::make_unique<LighttpdServer>(served, TestServerAuth::None, false);
        if (!server->ready()) GTEST_SKIP() << "lighttpd did not start: " << ReadFileText(served.native("error.log"));
        for (const char* name : {"Budget.xlsx", "Guide.pdf", "Gone.pdf"})
            std::filesystem::copy_file(FixturePath(std::string("app/shell/documents/") +
                                                   (std::string(name) == "Gone.pdf" ? "Guide.pdf" : name)),
                                       served.path() / "root" / "docs" / name);
        platformstore::setDocumentsFolder(documents.path().string());
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        delegate->setFullScreenOnLoad(false);
        pane = delegate->detailViewController();
        master = delegate->masterViewController();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(master, nullptr);

        account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
        account->setServer(String::fromUTF8("127.0.0.1/docs"));
        account->setPort(server->port());
        account->setup();
        // The browser's level for the account lists its top folder as it comes on screen.
        app.host.advance(1);
        master->pushService(account.get(), false);
        app.host.advance(1);
        ASSERT_TRUE(turnUntil(app.host, [&] { return rowOf("Budget.xlsx").has_value(); }));
        UIAlertView::takeShownAlerts();
    }
    void TearDown() override {
        if (delegate) {
            delegate->setCurrentService(nullptr);
            delegate->setFullScreenOnLoad(true);
        }
        UIAlertView::takeShownAlerts();
        app.host.advance(1);
        platformstore::setDocumentsFolder(std::nullopt);
    }
    RootViewController* topLevel() const {
        return dynamic_cast<RootViewController*>(
            delegate->splitController()->masterNavigationController()->topViewController());
    }
    // The row of the top level that lists the document of that file name.
    std::optional<UIIndexPath> rowOf(const std::string& filename) {
        RootViewController* level = topLevel();
        if (!level) return std::nullopt;
        for (int32_t section = 0; section < level->numberOfSectionsInTableView(nullptr); ++section)
            for (int32_t row = 0; row < level->tableViewNumberOfRowsInSection(nullptr, section); ++row) {
                ZozuraVerazEzazed* item = level->sheetFromIndexPath({section, row});
                if (item && item->filename() && item->filename()->toUTF8() == filename)
                    return UIIndexPath{section, row};
            }
        return std::nullopt;
    }
    // A person's tap in the middle of the document's row; the item it opened.
    Ref<ZozuraVerazEzazed> tapDocument(const std::string& filename) {
        const std::optional<UIIndexPath> path = rowOf(filename);
        if (!path) return nullptr;
        RootViewController* level = topLevel();
        Ref<ZozuraVerazEzazed> item(level->sheetFromIndexPath(*path));
        UITableView* table = level->tableView();
        const Rect r = table->convertRectToView(table->rectForRowAtIndexPath(*path), nullptr);
        app.host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        // The editor loads its document as it comes on screen.
        app.host.advance(1);
        return item;
    }

    TemporaryFolder served;
    DocumentsFolder documents;
    std::unique_ptr<LighttpdServer> server;
    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    DetailViewController* pane = nullptr;
    MasterViewController* master = nullptr;
    Ref<WebDAVService> account;
};

TEST_F(ShellStorage, WorkbookAndPDFOnTheServiceOpenOnceDownloaded) {
    const std::filesystem::path docs = served.path() / "root" / "docs";

    // The workbook: a tap on its row opens the editor, whose load starts the download.
    Ref<ZozuraVerazEzazed> budget = tapDocument("Budget.xlsx");
    ASSERT_NE(budget, nullptr);
    ASSERT_EQ(budget->service(), account.get());
    auto* editor = dynamic_cast<WorkSheetDocumentViewController*>(pane->openDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(delegate->openSheet(), budget.get());
    ASSERT_TRUE(turnUntil(app.host, [&] { return budget->workbook() != nullptr; }));
    // The local copy holds the served bytes, and the editor shows the served cells.
    ASSERT_NE(budget->filename(), nullptr);
    EXPECT_NE(budget->filename()->toUTF8(), "Budget.xlsx");
    EXPECT_EQ(storageFileText(budget->filename()->toUTF8()), storageFileText(docs / "Budget.xlsx"));
    Workbook* workbook = cast<Workbook>(budget->workbook());
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(workbook->FindWorksheetByIndex(0)->GetCellValue(0, 0)->toUTF8(), "Item");
    EXPECT_EQ(workbook->FindWorksheetByIndex(0)->GetCellValue(1, 1)->toUTF8(), "12");
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    pane->closeSheet(budget.get());
    app.host.advance(1);
    EXPECT_EQ(pane->openDocument(), nullptr);

    // The PDF: the pane starts the download itself and the viewer shows the copy once it is there.
    Ref<ZozuraVerazEzazed> guide = tapDocument("Guide.pdf");
    ASSERT_NE(guide, nullptr);
    auto* viewer = dynamic_cast<GenericFileViewController*>(pane->openDocument());
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(guide->filename(), nullptr);
    const std::string local = guide->filename()->toUTF8();
    EXPECT_NE(local, "Guide.pdf");
    ASSERT_TRUE(turnUntil(
        app.host, [&] { return viewer->webView() && viewer->webView()->content() == GenericFileView::Content::PDF; }));
    EXPECT_EQ(storageFileText(local), storageFileText(docs / "Guide.pdf"));
    UIView* overlay = viewer->view()->viewWithTag(GenericFileViewController::kActivityScreenTag);
    EXPECT_TRUE(!overlay || overlay->isHidden());
    if (HaveCommand("pdfinfo")) {
        const ToolRun info = RunShell("pdfinfo '" + (docs / "Guide.pdf").string() + "'");
        const size_t at = info.output.find("Pages:");
        ASSERT_NE(at, std::string::npos) << info.output;
        ASSERT_NE(viewer->webView()->pdfPages(), nullptr);
        EXPECT_EQ(viewer->webView()->pdfPages()->pageCount(), std::stoi(info.output.substr(at + 6)));
    }
    pane->closeSheet(guide.get());
    app.host.advance(1);
    EXPECT_EQ(pane->openDocument(), nullptr);
}

// The browser's own viewer, the one a phone pushes on its navigation stack (the tablet's pane
// replaces it): the download's end shows the copy and takes the busy overlay down.
TEST_F(ShellStorage, TheBrowsersViewerShowsTheDownloadAndTakesItsOverlayDown) {
    const std::optional<UIIndexPath> path = rowOf("Guide.pdf");
    ASSERT_TRUE(path.has_value());
    RootViewController* level = topLevel();
    Ref<ZozuraVerazEzazed> guide(level->sheetFromIndexPath(*path));
    UINavigationController* navigation = level->navigationController();
    ASSERT_NE(navigation, nullptr);
    level->RootViewController::viewSheet(guide.get());
    app.host.advance(1);
    auto* viewer = dynamic_cast<GenericFileViewController*>(navigation->topViewController());
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(turnUntil(app.host, [&] {
        UIView* overlay = viewer->view()->viewWithTag(GenericFileViewController::kActivityScreenTag);
        return viewer->webView() && viewer->webView()->content() == GenericFileView::Content::PDF &&
               (!overlay || overlay->isHidden());
    }));
    ASSERT_NE(guide->filename(), nullptr);
    EXPECT_EQ(storageFileText(guide->filename()->toUTF8()),
              storageFileText(served.path() / "root" / "docs" / "Guide.pdf"));
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
    viewer->closeDocument();
    navigation->popViewControllerAnimated(false);
    app.host.advance(1);
}

TEST_F(ShellStorage, ADocumentGoneFromTheServerIsReportedAndLeavesTheEmptyPage) {
    // The workbook goes to the editor, the PDF to the viewer.
    for (const char* file : {"Budget.xlsx", "Gone.pdf"}) {
        SCOPED_TRACE(file);
        std::filesystem::remove(served.path() / "root" / "docs" / file);
        // The failed download may already have come back while the tap's turn ran.
        ASSERT_NE(tapDocument(file), nullptr);
        std::vector<Ref<UIAlertView>> alerts;
        ASSERT_TRUE(turnUntil(app.host, [&] {
            for (Ref<UIAlertView>& alert : UIAlertView::takeShownAlerts()) alerts.push_back(alert);
            return !alerts.empty() && pane->openDocument() == nullptr;
        }));
        // One report, the browser's, and no load failure of the editor besides.
        ASSERT_EQ(alerts.size(), 1u);
        ASSERT_NE(alerts[0]->title(), nullptr);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), "Error");
        ASSERT_NE(alerts[0]->message(), nullptr);
        EXPECT_FALSE(alerts[0]->message()->toUTF8().empty());
        // The person's OK, before the next row can be tapped.
        alerts[0]->dismissWithClickedButtonIndex(0);
        EXPECT_EQ(delegate->openSheet(), nullptr);
        // The detail area shows the empty page again.
        UIViewController* shown = delegate->splitController()->detailViewController();
        EXPECT_TRUE(shown == pane || shown == pane->navigationController());
        app.host.advance(1);
    }
}

// The status label of a managed build: the management text above the picture while the
// application is managed, the new text after a change, and no label in other builds.
TEST(ShellManagementLabel, ShowsTheManagementTextAboveThePicture) {
    const std::string preferences = std::string(std::getenv("TESSARY_HOME")) + "/Library/Preferences";
    std::filesystem::create_directories(preferences);
    const std::string policy = preferences + "/management.plist";
    const auto writeMessage = [&](const char* message) {
        WriteFileText(policy, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                          "<key>status_message</key><string>") +
                                  message + "</string></dict></plist>\n");
    };
    writeMessage("Managed by the help desk");
    struct Cleanup {
        std::string policy;
        HeadlessApplicationHost* app = nullptr;
        ~Cleanup() {
            // The managed launch handed the storage library the policy's service kinds (none
            // here), and the library is set up once a process: every kind is turned on again, as
            // an unmanaged launch has them, or a later test's services list has no kind at all.
            CloudServiceSDK::sharedManager()->enableAllCloudServices(true);
            std::filesystem::remove(policy);
            if (RozadeDirudAzaRazuzedi* current = RozadeDirudAzaRazuzedi::shared())
                current->SetUnderMobileIronControl(false);
            management::Connection::shared()->stop();
            // The managed launch turned the storage services off by policy: on again for the
            // tests after this one in the same process.
            CloudServiceSDK::sharedManager()->setServiceTypeEnabled(-1, true);
            UIAlertView::takeShownAlerts();
            app->host.advance(1);
            app->launchWithoutDelegate();
        }
    };
    for (const bool managedBuild : {true, false}) {
        SCOPED_TRACE(managedBuild);
        ScopedConfigurationOverride managed(ConfigurationValue::EnterpriseManagementBuild, managedBuild);
        HeadlessApplicationHost app;
        Cleanup cleanup{policy, &app};
        app.launch<RozadeDirudAzaRazuzedi>();
        RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        delegate->SetUnderMobileIronControl(true);
        app.host.advance(1);
        DetailViewController* pane = delegate->detailViewController();
        UIView* container = pane->view()->viewWithTag(DetailViewController::kContainerTag);
        ASSERT_NE(container, nullptr);
        auto* status = dynamic_cast<UILabel*>(container->viewWithTag(DetailViewController::kStatusTag));
        if (!managedBuild) {
            EXPECT_EQ(status, nullptr);
            continue;
        }
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text()->toUTF8(), "Managed by the help desk");
        const Rect picture = container->viewWithTag(DetailViewController::kPictureTag)->frame();
        const double width = delegate->splitController()->detailViewController()->view()->frame().size.width;
        EXPECT_EQ(status->frame(), RectMake(0, picture.origin.y - 50, width, 30));

        // The label draws its text: the band it covers is no longer plain white.
        const Rect band = status->convertRectToView(status->bounds(), nullptr);
        const graphics::Image* drawn = app.host.image();
        ASSERT_NE(drawn, nullptr);
        int inked = 0;
        uint8_t rgba[4];
        for (uint32_t y = uint32_t(band.origin.y); y < uint32_t(band.origin.y + band.size.height); ++y)
            for (uint32_t x = uint32_t(band.origin.x); x < uint32_t(band.origin.x + band.size.width); ++x) {
                drawn->pixelAt(x, y, rgba);
                if (rgba[0] < 200) ++inked;
            }
        EXPECT_GT(inked, 50);

        // A change of the management state brings the new text.
        writeMessage("Access withdrawn");
        delegate->UpdateMobileIronStatusMessage();
        EXPECT_EQ(status->text()->toUTF8(), "Access withdrawn");
        // No longer managed: the label keeps its place.
        const Rect before = status->frame();
        delegate->SetUnderMobileIronControl(false);
        app.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0);
        app.host.advance(1);
        EXPECT_EQ(status->frame(), before);
        app.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft, 0);
        app.host.advance(1);
    }
}

// With documents opened where they live, the wrapper's opening reports to the editor the pane made,
// which then reads the document; without that wiring the editor waited for ever.
TEST(ShellSandboxDocument, AWorkbookOpenedWhereItLivesLoadsInTheEditor) {
    ScopedConfigurationOverride sandbox(ConfigurationValue::UseSandboxDocuments, true);
    ApplicationOverDocuments running([](const std::filesystem::path& documents) {
        std::filesystem::copy_file(FixturePath("app/shell/documents/Budget.xlsx"), documents / "Budget.xlsx");
    });
    HeadlessApplicationHost& app = running.app;
    RozadeDirudAzaRazuzedi* delegate = running.delegate;
    ASSERT_NE(delegate, nullptr);
    delegate->reloadData();
    Ref<ZozuraVerazEzazed> budget;
    for (int32_t i = 0; i < delegate->getCountOfSpreadSheets(); ++i)
        if (ZozuraVerazEzazed* item = delegate->objectInListAtIndex(i); item && item->sandboxDocument())
            budget = Ref<ZozuraVerazEzazed>(item);
    ASSERT_NE(budget, nullptr);
    delegate->masterViewController()->editSheet(budget.get());
    DetailViewController* pane = delegate->detailViewController();
    auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(pane->openDocument());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(budget->sandboxDocument()->viewController().get(), editor);
    app.host.advance(1);
    app.host.runUntilIdle();
    Workbook* workbook = cast<Workbook>(budget->workbook());
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(workbook->FindWorksheetByIndex(0)->GetCellValue(1, 1)->toUTF8(), "12");
    pane->closeSheet(budget.get());
    app.host.advance(1);
    EXPECT_EQ(pane->openDocument(), nullptr);
}
