// The partner check's "not installed" alert names the edition of the device the shell launched
// on: the tablet's after a launch on a tablet, the phone's after a launch on a phone that follows
// it in the same process.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "exchange/TargetCheck.h"
#include "platform/services/URL.h"
#include "platform/ui/UIAlertView.h"
#include "tests/support/HeadlessApplicationHost.h"

using namespace tsr;
using namespace tsr::testing;

TEST(ShellPartnerCheck, TheNotInstalledAlertIsTitledForTheDeviceTheShellLaunchedOn) {
    struct Case {
        Size size;
        bool tablet;
        const char* title;
    };
    const Case cases[] = {{HeadlessHost::kTabletSize, true, "Tessary HD App is not installed"},
                          {HeadlessHost::kPhoneSize, false, "Tessary App is not installed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HeadlessApplicationHost app(c.size);
        app.launch<RozadeDirudAzaRazuzedi>();
        ASSERT_NE(RozadeDirudAzaRazuzedi::shared(), nullptr);
        UIAlertView::takeShownAlerts();
        EXPECT_EQ(TargetCheck::deviceIsTablet(), c.tablet);
        Ref<TargetCheck> check = make<TargetCheck>();
        EXPECT_FALSE(check->checkForTarget(URL::URLWithString("absent://vtdocument/v3/x").get()));
        std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        ASSERT_NE(alerts[0]->title(), nullptr);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), c.title);
        alerts[0]->dismissWithClickedButtonIndex(0);
        app.host.runUntilIdle();
    }
    TargetCheck::setDeviceIsTablet(false);
}
