// The file browser's empty-list guide: when it shows (as a table of states: an empty document
// folder, one with a document, an empty sub-folder, an application not authorised, a storage
// service current, the services list), where it stands and that it is drawn; and the tap on it
// that opens the getting-started help page, with online help on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/HelpViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"
#include "webdav/WebDAVService.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

constexpr int32_t kGuideImageTag = 103;
constexpr int32_t kGuideNoFilesTag = 104;
constexpr int32_t kGuideGettingStartedTag = 105;

bool guideShown(RootViewController* level) {
    UIView* image = level->view()->viewWithTag(kGuideImageTag);
    UIView* text = level->view()->viewWithTag(kGuideNoFilesTag);
    return image && text && !image->isHidden() && !text->isHidden();
}

}  // namespace

class FileBrowserEmptyList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(app.launch<RozadeDirudAzaRazuzedi>(), 0);
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        folder = CurrentDocumentsFolder()->toUTF8();
        clearFolder();
        UIAlertView::takeShownAlerts();
    }
    void TearDown() override {
        delegate->setAuthorisedUpdateUI(true, false);
        delegate->setCurrentService(nullptr);
        delegate->setSubDir123(String::literal(u""));
        clearFolder();
        delegate->reloadData();
    }
    void clearFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    UINavigationController* stack() {
        return delegate->splitController() ? delegate->splitController()->masterNavigationController()
                                           : delegate->navigationController();
    }
    HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    std::string folder;
};

TEST_F(FileBrowserEmptyList, TheGuideShowsOnlyWhenThereIsNothingToList) {
    struct Case {
        const char* name;
        bool document;  // Report.xlsx in the document folder
        const char* subFolder;  // listed below the document folder ("" for the folder itself)
        bool servicesList;  // the level without a parent folder
        bool authorised;
        bool service;  // a storage account is the current place
        bool guide;
    };
    // clang-format off
    const Case cases[] = {
        {"an empty document folder",        false, "",      false, true,  false, true},
        {"a document in it",                true,  "",      false, true,  false, false},
        {"an empty sub-folder",             false, "Plans", false, true,  false, false},
        {"not authorised, a document",      true,  "",      false, false, false, true},
        {"a storage service current",       false, "",      false, true,  true,  false},
        {"the services list",               false, "",      true,  true,  false, false},
    };
    // clang-format on
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        if (c.document) WriteFileText(folder + "/Report.xlsx", "r");
        std::filesystem::create_directories(folder + "/Plans");
        if (!*c.subFolder) std::filesystem::remove_all(folder + "/Plans");
        Ref<RootViewController> level = make<RootViewController>();
        if (!c.servicesList) {
            level->setParentFolder(String::literal(u""));
            level->setSubFolder(String::fromUTF8(c.subFolder));
        }
        level->view();
        level->navigationItem()->setLeftBarButtonItem(make<UIBarButtonItem>(UIBarButtonItem::SystemItemCancel, [] {}));
        delegate->setAuthorisedUpdateUI(c.authorised, false);
        level->reloadLocalOrServiceDelegate();
        if (c.service) {
            delegate->setCurrentService(Ref<StorageService>(account.get()));
            level->reloadData();
        }
        EXPECT_EQ(guideShown(level.get()), c.guide);
        EXPECT_EQ(level->navigationItem()->leftBarButtonItem()->isEnabled(), !c.guide);
        delegate->setCurrentService(nullptr);
        delegate->setAuthorisedUpdateUI(true, false);
        delegate->setSubDir123(String::literal(u""));
    }
}

// The document folder's own level on the tablet's column: the picture centred across the bar,
// the text below it, both inside the list and drawn.
TEST_F(FileBrowserEmptyList, TheGuideStandsCentredUnderTheBarAndIsDrawn) {
    app.host.runUntilIdle();
    auto* level = dynamic_cast<RootViewController*>(stack()->topViewController());
    ASSERT_NE(level, nullptr);
    level->reloadLocalOrServiceDelegate();
    ASSERT_TRUE(guideShown(level));
    UIView* image = level->view()->viewWithTag(kGuideImageTag);
    UIView* text = level->view()->viewWithTag(kGuideNoFilesTag);
    const Rect bar = stack()->navigationBar()->frame();
    const Rect picture = image->frame();
    EXPECT_EQ(picture.size.width, 96);
    EXPECT_EQ(picture.size.height, 96);
    EXPECT_NEAR(picture.origin.x + picture.size.width / 2, bar.size.width / 2, 0.5);
    EXPECT_GT(text->frame().origin.y, picture.origin.y + picture.size.height);
    EXPECT_EQ(text->frame().size.width, bar.size.width);
    const Rect shown = level->view()->bounds();
    EXPECT_LE(text->frame().origin.y + text->frame().size.height, shown.origin.y + shown.size.height);

    // Drawn: the picture's outline and the "No Files" text put grey on the window within their
    // frames (probe: at least 1% of their pixels darker than the list's white by a fifth).
    const graphics::Image* drawn = app.host.image();
    ASSERT_NE(drawn, nullptr);
    for (UIView* part : {image, text}) {
        const Rect area = part->convertRectToView(part->bounds(), nullptr);
        uint32_t marked = 0, all = 0;
        for (uint32_t y = uint32_t(std::max(0.0f, area.origin.y));
             y < uint32_t(area.origin.y + area.size.height) && y < drawn->height(); ++y)
            for (uint32_t x = uint32_t(std::max(0.0f, area.origin.x));
                 x < uint32_t(area.origin.x + area.size.width) && x < drawn->width(); ++x) {
                uint8_t rgba[4];
                drawn->pixelAt(x, y, rgba);
                marked += (rgba[0] + rgba[1] + rgba[2]) / 3 < 204 ? 1 : 0;
                ++all;
            }
        ASSERT_GT(all, 0u);
        EXPECT_GT(double(marked) / all, 0.01) << part->tag();
    }
}

TEST_F(FileBrowserEmptyList, ATapOnTheGuideOpensTheGettingStartedPage) {
    ScopedConfigurationOverride help(ConfigurationValue::OnlineHelpEnabled, true);
    // A site on loopback that answers nothing: reachable by name, so the help screen is pushed.
    ScopedConfigurationOverride site(ConfigurationValue::HelpBaseURL, std::string("http://127.0.0.1:9"));
    app.host.runUntilIdle();
    Ref<RootViewController> level = make<RootViewController>();
    level->setParentFolder(String::literal(u""));
    stack()->pushViewControllerAnimated(level, false);
    app.host.advance(1);
    ASSERT_TRUE(guideShown(level.get()));
    UIView* guide = level->view()->viewWithTag(kGuideGettingStartedTag);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->isHidden());
    EXPECT_EQ(dynamic_cast<UILabel*>(guide)->text()->toUTF8(), "Touch the screen to view the getting started guide");

    auto helpShown = [this] { return dynamic_cast<HelpViewController*>(stack()->topViewController()); };
    auto turnUntil = [this](const std::function<bool()>& condition) {
        for (int i = 0; i < 500 && !condition(); ++i) {
            RunLoop::mainRunLoop().waitForWork(0.01);
            app.host.advance(0.05);
        }
        return condition();
    };
    const Rect list = level->view()->convertRectToView(level->view()->bounds(), nullptr);
    // A tap in the last 40 points of the list (where the toolbar's edge is) does nothing.
    app.host.tap({list.origin.x + list.size.width / 2, list.origin.y + list.size.height - 20});
    app.host.advance(1);
    EXPECT_EQ(stack()->topViewController(), level.get());
    // A tap above them opens the page.
    const Rect text = guide->convertRectToView(guide->bounds(), nullptr);
    app.host.tap({text.origin.x + text.size.width / 2, text.origin.y + text.size.height / 2});
    ASSERT_TRUE(turnUntil([&] { return helpShown() != nullptr; }));
    EXPECT_NE(helpShown()->url()->toUTF8().find("/gettingstarted.asp"), std::string::npos)
        << helpShown()->url()->toUTF8();
    // Back on the list, the toolbar's last button (Help) opens the help contents.
    stack()->popViewControllerAnimated(false);
    app.host.advance(1);
    ASSERT_EQ(stack()->topViewController(), level.get());
    const std::vector<UIView*> buttons = stack()->toolbar()->itemViews();
    ASSERT_FALSE(buttons.empty());
    UIView* helpButton = buttons.back();
    app.host.tap(helpButton->convertPointToView(
        {float(helpButton->bounds().size.width / 2), float(helpButton->bounds().size.height / 2)}, nullptr));
    ASSERT_TRUE(turnUntil([&] { return helpShown() != nullptr; }));
    EXPECT_NE(helpShown()->url()->toUTF8().find("/help.asp"), std::string::npos) << helpShown()->url()->toUTF8();
    EXPECT_TRUE(UIAlertView::takeShownAlerts().empty());
}
