// A table screen of 1,000 rows built only through the view factories (a toolbar screen in a tinted
// navigation controller, a grouped table from tableWithFrame, rows from cellWithStyle) and
// composed on the headless host at 1024 x 768 into a PNG file, against headless Chromium taking a
// screenshot of an HTML page of the same bars and rows at the same size: processor time of each
// process tree, medians of five rounds (goal: Chromium's at least 5 x ours). With --once N the
// program builds and composes one screen of N rows, for callgrind's instruction counts (twice the
// rows: goal at most 2.2 x).
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_TESTS=OFF -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_view_factory_bench && build/release/bench/bench_view_factory_bench
// Its files go into a temporary folder, removed at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "bench/ProcessCpuTime.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kViewFactoryBenchRows = 1000;
constexpr int kViewFactoryBenchRounds = 5;

class ViewFactoryBenchScreen : public ToolbarViewController, public UITableViewDataSource {
public:
    explicit ViewFactoryBenchScreen(int rows) : m_rows(rows) {}
    void loadView() override {
        Ref<UIView> root = ext::UIView::viewWithFrame(RectMake(0, 0, 320, 480));
        setView(root);
        m_table = ext::UITableView::tableWithFrame(root->bounds(), UITableView::StyleGrouped);
        m_table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        m_table->setDataSource(this);
        root->addSubview(m_table);
        navigationItem()->setTitle(String::literal(u"Rows"));
        navigationItem()->setLeftBarButtonItem(ext::UIBarButtonItem::itemWithTitle(
            String::literal(u"Close").get(), UIBarButtonItem::StyleBordered, nullptr));
        setToolbarItems({ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemAdd, nullptr)});
    }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return m_rows; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        const Ref<String> identifier = String::literal(u"row");
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleDefault, identifier.get());
        cell->setText(String::fromUTF8("Row " + std::to_string(path.row + 1)));
        return cell;
    }

private:
    int m_rows;
    Ref<UITableView> m_table;
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool composeViewFactoryBenchScreen(int rows, const std::string& png) {
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<ViewFactoryBenchScreen> screen = make<ViewFactoryBenchScreen>(rows);
    Ref<TintedNavigationController> navigation = make<TintedNavigationController>(screen);
    navigation->navigationBar()->setBarStyle(4);
    host.window()->setRootViewController(navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    host.composeAll();
    return host.writePNG(png);
}

// The same bars and rows as HTML: a 44-point bar, grouped rows of 44 points with their borders.
void writeViewFactoryBenchPage(const std::string& path, int rows) {
    std::ofstream page(path);
    page << "<!doctype html><html><head><style>"
            "body{margin:0;font:bold 17px 'Liberation Sans',sans-serif;background:#dde1e8}"
            ".bar{position:fixed;left:0;right:0;height:44px;background:#333;color:#fff;text-align:center;"
            "line-height:44px;font-size:20px}.top{top:0}.foot{bottom:0;background:#e6e6e6}"
            "ul{list-style:none;margin:54px 10px;padding:0;border:1px solid #aaa;border-radius:8px;background:#fff}"
            "li{height:43px;line-height:43px;padding-left:10px;border-bottom:1px solid #aaa}"
            "</style></head><body><div class='bar top'>Rows</div><ul>";
    for (int i = 1; i <= rows; ++i) page << "<li>Row " << i << "</li>";
    page << "</ul><div class='bar foot'></div></body></html>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int rows = std::atoi(argv[2]);
        if (rows <= 0) return 1;
        const std::string png = "/tmp/view-factory-bench-" + std::to_string(getpid()) + ".png";
        const bool written = composeViewFactoryBenchScreen(rows, png);
        std::filesystem::remove(png);
        std::printf("%d rows composed: %s\n", rows, written ? "written" : "not written");
        return written ? 0 : 1;
    }
    const char* chromium = std::getenv("CHROMIUM");
    const std::string browser = chromium ? chromium : "chromium";
    std::string folder = (std::filesystem::temp_directory_path() / "view-factory-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    const std::string page = folder + "/rows.html", ours = folder + "/ours.png", theirs = folder + "/theirs.png";
    writeViewFactoryBenchPage(page, kViewFactoryBenchRows);
    const std::string command =
        "'" + browser + "' --headless --disable-gpu --no-sandbox --hide-scrollbars --user-data-dir='" + folder +
        "/profile' --window-size=1024,768 --screenshot='" + theirs + "' 'file://" + page + "' >/dev/null 2>&1";
    std::vector<double> ourTimes, theirTimes;
    for (int round = 0; round < kViewFactoryBenchRounds; ++round) {
        const double before = tsr::bench::cpuSeconds(RUSAGE_SELF);
        if (!composeViewFactoryBenchScreen(kViewFactoryBenchRows, ours)) return 1;
        ourTimes.push_back(tsr::bench::cpuSeconds(RUSAGE_SELF) - before);
        theirTimes.push_back(tsr::bench::shellCpuSeconds(command));
    }
    const double us = tsr::bench::median(ourTimes), them = tsr::bench::median(theirTimes);
    std::printf("%d rows at 1024 x 768 to PNG: ours %.4f s, chromium %.4f s, chromium / ours %.1f (goal >= 5)\n",
                kViewFactoryBenchRows, us, them, them / us);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
