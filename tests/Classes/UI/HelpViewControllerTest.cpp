// Help pages against a help site the test serves on loopback (tests/fixtures/app/viewers/
// help_server.py), and offline: the page shown in a screen of its own, with or without its
// buttons, and the "Browse Help" alert when the site cannot be reached.
#include <gtest/gtest.h>

#include <string>

#include "Classes/BuildConfiguration.h"
#include "Classes/UI/HelpViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LoopbackScriptServer.h"

using namespace tsr;

namespace {

class LoopbackHelpSite {
public:
    int port() const { return m_process.port(); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port()); }

private:
    tsr::testing::LoopbackScriptServer m_process{"app/viewers/help_server.py", ""};
};

// Turns the run loop until the condition holds or ten seconds have passed.
template <class Condition>
bool turnUntil(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) {
        RunLoop::mainRunLoop().waitForWork(0.01);
        RunLoop::mainRunLoop().runUntilIdle();
    }
    return condition();
}

struct ScreenAskingForHelp {
    HeadlessHost host;
    Ref<UIViewController> asking = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(asking);
    ScreenAskingForHelp() {
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        UIAlertView::takeShownAlerts();
    }
    HelpViewController* help() const { return dynamic_cast<HelpViewController*>(navigation->topViewController()); }
};

std::string shownHelpText(const HelpViewController* help) {
    const UIWebViewDocument& document = help->webView()->document();
    return document.text ? document.text->string()->toUTF8() : std::string();
}

}  // namespace

TEST(HelpPages, EntriesOnlineShowThePageWithOrWithoutButtons) {
    if (!tsr::testing::HavePython()) GTEST_SKIP() << "python3 is not installed";
    LoopbackHelpSite site;
    ASSERT_GT(site.port(), 0);
    ScopedConfigurationOverride base(ConfigurationValue::HelpBaseURL, site.base());
    struct Case {
        const char* name;
        bool direct;  // from a chooser in a popover
        bool animate, buttons;
    };
    for (const Case c :
         {Case{"contents, full screen", false, true, true}, Case{"from a popover", true, false, false}}) {
        ScreenAskingForHelp on;
        if (c.direct)
            ShowHelpPageDirect(HelpURLForPage(String::literal(u"help.asp").get()).get(), on.asking.get(), nullptr);
        else ShowHelpContents(on.asking.get());
        ASSERT_TRUE(turnUntil([&] { return on.help() && on.help()->pageLoaded(); })) << c.name;
        HelpViewController* help = on.help();
        EXPECT_EQ(help->title()->toUTF8(), "Help") << c.name;
        EXPECT_EQ(help->animateTransition(), c.animate) << c.name;
        EXPECT_EQ(help->navigationItem()->leftBarButtonItem() != nullptr, c.buttons) << c.name;
        EXPECT_EQ(help->navigationItem()->rightBarButtonItem() != nullptr, c.buttons) << c.name;
        const std::string shown = shownHelpText(help);
        EXPECT_NE(shown.find("Help contents"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Open a document from the file list."), std::string::npos) << shown;
        EXPECT_EQ(shown.find("never run"), std::string::npos) << "a script is left out: " << shown;
        EXPECT_NE(shown.find("[remote picture]"), std::string::npos) << "a remote picture is not fetched";
        EXPECT_NE(help->url()->toUTF8().find("/help.asp?version="), std::string::npos);
        EXPECT_TRUE(UIAlertView::takeShownAlerts().empty()) << c.name;

        // A link of the site opens in the same screen; Back returns to the first page.
        if (!c.buttons) continue;
        EXPECT_FALSE(help->webViewShouldStartLoadWithRequest(help->webView(), site.base() + "/gettingstarted.asp"));
        ASSERT_TRUE(turnUntil([&] { return help->pageLoaded(); }));
        EXPECT_NE(shownHelpText(help).find("Tap a document to view it."), std::string::npos);
        help->goBack();
        ASSERT_TRUE(turnUntil([&] { return help->pageLoaded(); }));
        EXPECT_NE(shownHelpText(help).find("Help contents"), std::string::npos);
        help->pop();
        ASSERT_TRUE(turnUntil([&] { return on.navigation->viewControllers().size() == 1; }));
    }
}

TEST(HelpPages, OfflineEveryEntryAlertsAndPushesNothing) {
    // A name the resolver never answers: the site cannot be reached.
    ScopedConfigurationOverride base(ConfigurationValue::HelpBaseURL, std::string("http://help.site.invalid"));
    const Ref<String> page = HelpURLForPage(String::literal(u"gettingstarted.asp").get());
    for (int entry = 0; entry < 3; ++entry) {
        ScreenAskingForHelp on;
        if (entry == 0) ShowHelpContents(on.asking.get());
        if (entry == 1) ShowHelpPageAnimated(page.get(), on.asking.get(), nullptr);
        if (entry == 2) ShowHelpPageDirect(page.get(), on.asking.get(), nullptr);
        std::vector<Ref<UIAlertView>> alerts;
        ASSERT_TRUE(turnUntil([&] {
            for (Ref<UIAlertView>& a : UIAlertView::takeShownAlerts()) alerts.push_back(a);
            return !alerts.empty();
        })) << entry;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), "Browse Help");
        EXPECT_EQ(alerts[0]->message()->toUTF8(), "You do not have access to the Internet");
        EXPECT_EQ(on.navigation->viewControllers().size(), 1u) << entry;
    }
}
