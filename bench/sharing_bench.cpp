// The settings page's file sharing as bench/sharing_bench.py measures it:
//
//   bench_sharing_bench --serve DIR PORT   the application launched on the headless host with DIR
//                                          as its document folder, sharing turned on through the
//                                          settings page's switch on 127.0.0.1 PORT; prints the
//                                          address, serves until standard input closes, then
//                                          turns the switch off and exits
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Settings/ImportExportViewController.h"
#include "Classes/UI/Settings/SharingServerOptions.h"
#include "platform/foundation/Log.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

class SharingBenchHost : public UIApplicationHost {
public:
    UIWindow* applicationWindow() override { return host.window(); }
    int runApplication(UIApplication*) override {
        host.runUntilIdle();
        return 0;
    }
    HeadlessHost host{HeadlessHost::kTabletSize};
};

void flipSharingSwitch(ImportExportViewController* page, bool on) {
    page->sharingControl()->setOn(on);
    page->sharingControl()->sendActionsForControlEvents(UIControlEventValueChanged);
}

int serve(const char* folder, const char* port) {
    SetLogEnabled(false);
    platformstore::setDocumentsFolder(std::string(folder));
    SetSharingServerAddress("127.0.0.1");
    SetSharingServerPort(static_cast<uint32_t>(std::strtoul(port, nullptr, 10)));
    // The bench asks over loopback: whatever network this machine has, sharing may start.
    SetLocalNetworkProbe([] { return true; });
    SharingBenchHost host;
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    if (UIApplicationMain(1, argv, UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(), host) != 0) return 1;
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    ImportExportViewController* page = ImportExportViewController::sharedPage();
    if (!delegate || !page) return 1;
    delegate->setSharingSecurityEnabled(false);
    page->view();
    flipSharingSwitch(page, true);
    if (!page->servicesRunning()) {
        std::fprintf(stderr, "sharing did not start: %s\n", page->ipAddress()->text()->toUTF8().c_str());
        return 1;
    }
    std::printf("http://127.0.0.1:%u/\n", page->sharingPort());
    std::fflush(stdout);
    // The server's own thread answers; this one only waits to be told to stop.
    while (std::getchar() != EOF) {
    }
    flipSharingSwitch(page, false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--serve") return serve(argv[2], argv[3]);
    std::fprintf(stderr, "usage: bench_sharing_bench --serve DIR PORT\n");
    return 2;
}
