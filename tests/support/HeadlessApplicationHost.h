#pragma once
// The headless host as the application entry's host: UIApplicationMain runs the application on it
// until nothing is left to do and returns, leaving the application alive for the test to drive.
#include "platform/ui/UIApplication.h"
#include "platform/ui/host/HeadlessHost.h"
// The application's tests change its settings: each test's are put back as it found them.
#include "tests/support/SettingsAsFound.h"

namespace tsr::testing {

class HeadlessApplicationHost : public UIApplicationHost {
public:
    explicit HeadlessApplicationHost(Size size = HeadlessHost::kTabletSize) : host(size) {}
    UIWindow* applicationWindow() override { return host.window(); }
    int runApplication(UIApplication*) override {
        host.runUntilIdle();
        return 0;
    }
    // UIApplicationMain with the delegate class on this host; its answer.
    template <class Delegate>
    int launch() {
        char name[] = "tessary";
        char* argv[] = {name, nullptr};
        return UIApplicationMain(1, argv, UIApplicationDelegateClass::of<Delegate>(), *this);
    }
    // UIApplicationMain with no delegate: the previous delegate goes, and with it what it left
    // scheduled on the run loop (its repeating timer), so that the next test starts clean.
    int launchWithoutDelegate() {
        char name[] = "tessary";
        char* argv[] = {name, nullptr};
        return UIApplicationMain(1, argv, UIApplicationDelegateClass{}, *this);
    }
    HeadlessHost host;
};

}  // namespace tsr::testing
