// The application's launch and its settings, driven by bench/app_launch_bench.py.
//
//   bench_app_launch_bench --launch            UIApplicationMain on the headless host (tablet)
//                                              with the application home from TESSARY_HOME, up
//                                              to the first composed frame, then exit
//   bench_app_launch_bench --nothing           starts and ends: the floor every launch pays (the
//                                              program and its libraries loaded and linked)
//   bench_app_launch_bench --least-frame       the least any launch that shows the first frame
//                                              pays: the drawing and text libraries opened, the
//                                              window's bitmap painted whole and one line of the
//                                              system font drawn on it, then exit
//   bench_app_launch_bench --settings N        N reads and N writes of the settings through the
//                                              delegate's accessors, the file written at the end;
//                                              prints the processor time in seconds
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "bench/ProcessCpuTime.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

class FirstFrameHost : public UIApplicationHost {
public:
    UIWindow* applicationWindow() override { return host.window(); }
    // The first turns compose the window, all of it damaged, as the browser host's loop does
    // once: composing it whole again after them counted the first frame twice, and asking for a
    // copy of the picture counted a copy the browser host never makes.
    int runApplication(UIApplication*) override { return host.runUntilIdle().empty() ? 1 : 0; }
    HeadlessHost host{HeadlessHost::kTabletSize};
};

int launch() {
    FirstFrameHost host;
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    return UIApplicationMain(1, argv, UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(), host);
}

int leastFrame() {
    const Ref<graphics::Context> window = graphics::CreateBitmapContext(uint32_t(HeadlessHost::kTabletSize.width),
                                                                        uint32_t(HeadlessHost::kTabletSize.height));
    const Ref<text::TextFont> font = text::TextFont::fontWithName(u"Helvetica", 17);
    if (!window || !font) return 1;
    window->setFillColor(graphics::Color::grey(1));
    window->fillRect(RectMake(0, 0, HeadlessHost::kTabletSize.width, HeadlessHost::kTabletSize.height));
    window->setFillColor(graphics::Color::blackColor());
    return text::DrawStringAtPoint(window.get(), u"Documents", font.get(), Point{20, 40}).width > 0 ? 0 : 1;
}

int settings(int count) {
    FirstFrameHost host;
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    UIApplicationMain(1, argv, UIApplicationDelegateClass::of<RozadeDirudAzaRazuzedi>(), host);
    RozadeDirudAzaRazuzedi* delegate = RozadeDirudAzaRazuzedi::shared();
    if (!delegate) return 1;
    const double start = bench::cpuSeconds(RUSAGE_SELF);
    int64_t sum = 0;
    // The settings page's mix: flags, integers and a text, read back after each write.
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
            case 0:
                delegate->setAutoSaveDisabled(i & 8);
                sum += delegate->autoSaveDisabled();
                break;
            case 1:
                delegate->setDefaultPaperSize(i);
                sum += delegate->getDefaultPaperSize();
                break;
            case 2:
                delegate->setNewDocumentFormat(i & 1 ? 4 : 9);
                sum += delegate->getNewDocumentFormat();
                break;
            default:
                delegate->SetTrackChangesAuthorName(String::fromUTF8("Author " + std::to_string(i)).get());
                sum += delegate->GetTrackChangesAuthorName()->length();
        }
    }
    OfficeFileManager::defaultManager()->synchronize();
    std::printf("%.6f\n", bench::cpuSeconds(RUSAGE_SELF) - start);
    return sum > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--launch") return launch();
    if (args.size() == 1 && args[0] == "--nothing") return 0;
    if (args.size() == 1 && args[0] == "--least-frame") return leastFrame();
    if (args.size() == 2 && args[0] == "--settings") return settings(std::stoi(args[1]));
    std::fprintf(stderr, "usage: see the head of bench/app_launch_bench.cpp\n");
    return 2;
}
