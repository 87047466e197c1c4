// The browser host's memory over a tab resized again and again (a window dragged by its corner,
// a page that sends sizes in a loop): 3,000 sizes (TSR_RESIZES sets another count) from a
// phone's to past a large screen's, at pixel ratios 1 and 2 and some far beyond what a picture
// may take, each followed by a turn, then the tab back at 1024 x 768 for longer than the host
// waits before it gives memory back. Counts the resident memory before, at its peak and after,
// in MB; goal: after within 16 MB of before. The host alone: the server's sockets are not in it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserHost.h"

namespace {

using namespace tsr;

// VmRSS or VmHWM from /proc/self/status, in MB.
double appHostResizeStatusMB(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double mb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0) mb = std::strtod(line + length + 1, nullptr) / 1024;
    std::fclose(status);
    return mb;
}

// A screen that fills the window whatever its size: a column of labels that stretch with it.
class AppHostResizeScreen : public UIViewController {
public:
    void loadView() override {
        Ref<UIView> root = make<UIView>(Rect{{0, 0}, {1024, 704}});
        root->setBackgroundColor(UIColor::whiteColor());
        for (int i = 0; i < 40; ++i) {
            Ref<UILabel> label = make<UILabel>(Rect{{10, float(i * 24)}, {1004, 22}});
            label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
            label->setText(String::fromUTF8("Budget " + std::to_string(i + 1) + ".xlsx"));
            root->addSubview(label);
        }
        setView(root);
    }
};

void send(BrowserHost& host, double width, double height, double ratio) {
    char text[128];
    std::snprintf(text, sizeof text, "{\"t\":\"size\",\"w\":%.0f,\"h\":%.0f,\"dpr\":%.0f}", width, height, ratio);
    BrowserMessageError error;
    host.receiveText(text, error);
}

void Resizes(benchmark::State& state) {
    BrowserHost host;
    host.window()->setRootViewController(make<UINavigationController>(make<AppHostResizeScreen>()));
    host.tabConnected();
    host.turn();
    const double before = appHostResizeStatusMB("VmRSS");
    std::mt19937 random(300);
    const char* asked = std::getenv("TSR_RESIZES");
    const int count = asked ? std::atoi(asked) : 3000;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // Mostly ordinary sizes; one in fifty as large as a message may say.
            const bool huge = random() % 50 == 0;
            const double width = huge ? 32768 : 320 + random() % 2300, height = huge ? 30000 : 480 + random() % 1200;
            send(host, width, height, 1 + random() % 2);
            host.turn();
        }
        send(host, 1024, 768, 1);
        host.turn();
        // The size has settled once it stands for a moment.
        std::this_thread::sleep_for(std::chrono::duration<double>(BrowserHost::kResizeSettleSeconds + 0.1));
        host.turn();
    }
    state.counters["rss_before_mb"] = before;
    state.counters["rss_peak_mb"] = appHostResizeStatusMB("VmHWM");
    state.counters["rss_after_mb"] = appHostResizeStatusMB("VmRSS");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Resizes", Resizes)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
