// The file browser's copy and move commands, driven by bench/file_ops_bench.py.
//
//   bench_file_ops_bench --local             in the application home from TESSARY_HOME, whose
//                                            document folder holds From/ (the files), To/ and
//                                            Then/ (empty): every file of From copied to To
//                                            through the moving mode and a picked folder, then
//                                            every file of To moved to Then; prints the
//                                            processor time of the two commands in seconds
//   bench_file_ops_bench --service PORT      every file of From moved to the root of a WebDAV
//                                            account on 127.0.0.1:PORT through the same
//                                            commands, waiting for the last upload; prints the
//                                            processor time of the command in seconds
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "CloudSDK/Services/CloudServiceAccountManager.h"
#include "CloudSDK/Services/WebDAVServiceDefinition.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/HeadlessHost.h"
#include "webdav/WebDAVService.h"

using namespace tsr;

namespace {

class LaunchedHost : public UIApplicationHost {
public:
    UIWindow* applicationWindow() override { return host.window(); }
    int runApplication(UIApplication*) override {
        host.runUntilIdle();
        return 0;
    }
    HeadlessHost host{HeadlessHost::kPhoneSize};
};

Ref<RootViewController> folderLevel(const char16_t* name) {
    Ref<RootViewController> level = make<RootViewController>();
    level->setParentFolder(String::literal(u""));
    level->setSubFolder(String::literal(name));
    level->view();
    return level;
}

// Selects every row of the level in the moving mode.
void selectAll(RootViewController* level) {
    level->reloadLocalOrServiceDelegate();
    level->editToMoveFiles();
    const int32_t rows = level->tableViewNumberOfRowsInSection(nullptr, 0);
    for (int32_t row = 0; row < rows; ++row) level->selectCellAtIndexPath({0, row}, true);
}

void waitWhileBusy(RootViewController* level) {
    while (level->activityScreenShowing())
        if (RunLoop::mainRunLoop().runOnce() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

int run(bool service, unsigned port) {
    LaunchedHost host;
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    UIApplicationMain(1, argv, UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(), host);
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate) return 1;
    delegate->setSortType(1);
    Ref<RootViewController> from = folderLevel(u"From");
    if (!service) {
        Ref<RootViewController> to = folderLevel(u"To");
        Ref<RootViewController> then = folderLevel(u"Then");
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        selectAll(from.get());
        from->folderChosenForCopying(to.get());
        selectAll(to.get());
        to->folderChosen(then.get());
        std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
        return 0;
    }
    Ref<WebDAVService> account = WebDAVService::initForNewAccount(WebDAVServiceDefinition::sharedManager());
    account->setServer(String::literal(u"127.0.0.1"));
    account->setup();
    account->setPort(port);
    Ref<RootViewController> remote = make<RootViewController>();
    remote->setService(account.get());
    remote->setParentFolder(String::literal(u""));
    remote->view();
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    selectAll(from.get());
    from->folderChosen(remote.get());
    waitWhileBusy(from.get());
    std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--local") return run(false, 0);
    if (args.size() == 2 && args[0] == "--service") return run(true, static_cast<unsigned>(std::atoi(args[1].c_str())));
    std::fprintf(stderr, "usage: bench_file_ops_bench --local | --service PORT\n");
    return 2;
}
