// Dragging a column of a large table in the document view: a table of 40 columns and 2,000 rows
// (bench/docview_table_bench.py writes it: --write FILE) bound to the view on the headless host
// (a tablet window), the table selected, column 20 selected on the overlay's top track, and its
// grip dragged 0.04 inch in 300 finger moves (the next column gives up the same width and stops
// at 0.1 inch). Each move resizes the column through the view
// (the model's widths, the table laid out again) and the window's picture is asked for.
//   TSR_TABLE_BENCH_DOCX=FILE build/release/bench/bench_docview_table_bench
// With --once FILE MOVES it drags once and prints what it did, for callgrind
// (--collect-atstart=no --toggle-collect='*docviewTableColumnMoves*'): twice the rows against the
// rows (goal at most 2.2x the instructions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kTableBenchColumn = 20;
constexpr int kTableBenchMoves = 300;
constexpr double kTableBenchInches = 0.04;

struct TableBenchView {
    Ref<Document1> document;
    std::unique_ptr<HeadlessHost> host;
    Ref<CoreTextScrollView> view;
    TableSelectionOverlayView* overlay = nullptr;
    bool ready = false;
    ~TableBenchView() {
        if (view) view->removeFromSuperview();
    }
};

std::unique_ptr<TableBenchView> showTableBenchView(const std::string& path) {
    auto built = std::make_unique<TableBenchView>();
    built->document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
    if (!built->document) return built;
    built->host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    built->view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
    CoreTextScrollView* view = built->view.get();
    built->host->window()->addSubview(built->view);
    view->SetDocument(built->document.get());
    view->setPixelsPerLogicalUnit(HeadlessHost::kTabletSize.width / 8.5f);
    view->setOuterframe({{0, 0}, HeadlessHost::kTabletSize});
    view->loadPage(0);
    view->CalculatePageCount();
    built->host->runUntilIdle();
    // The table selected as a tap into its first cell does.
    Ref<DocumentPosition> at = built->document->newOffsetPosition(0);
    CoreTextPageInfo* page = view->documentInfo()->GetPageContainingDocumentPosition(at.get(), false);
    if (!page) return built;
    view->selectTable(page->GetTableFrameFromDocumentPosition(at.get(), true), at.get());
    built->host->runUntilIdle();
    TableSelectionOverlayView* overlay = view->tableSelectionOverlay();
    if (!overlay) return built;
    // The top track over the column selects it.
    const float left = overlay->XFromCol(kTableBenchColumn), right = overlay->XFromCol(kTableBenchColumn + 1);
    built->host->tap(overlay->convertPointToView({(left + right) / 2, 10}, nullptr));
    built->host->advance(1);
    built->overlay = view->tableSelectionOverlay();
    built->ready = built->overlay && built->overlay->IsColumnSelected();
    return built;
}

Table1* tableBenchTable(TableBenchView& built) {
    TableSelectionOverlayView* overlay = built.view->tableSelectionOverlay();
    return overlay && overlay->table() ? overlay->table()->table() : nullptr;
}

// The finger on the selected column's grip (its right part on the top track), moved 0.04 inch in
// even steps and lifted; the window's picture asked for after each move.
__attribute__((noinline)) void docviewTableColumnMoves(TableBenchView& built, int moves) {
    HeadlessHost& host = *built.host;
    TableSelectionOverlayView* overlay = built.view->tableSelectionOverlay();
    const Point grip = overlay->convertPointToView({overlay->XFromCol(kTableBenchColumn + 1) - 3, 10}, nullptr);
    const double span = built.view->LogicalUnitToUnit(kTableBenchInches);
    host.touchDown(0, grip);
    for (int i = 1; i <= moves; ++i) {
        host.touchMove(0, {grip.x + span * i / moves, grip.y});
        host.image();
    }
    host.touchUp(0, {grip.x + span, grip.y});
    host.image();
}

std::string g_tableBenchSource;

void DragATableColumn300Moves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TableBenchView> built = showTableBenchView(g_tableBenchSource);
        if (!built->ready) {
            state.SkipWithError("the table's column was not selected");
            break;
        }
        Table1* table = tableBenchTable(*built);
        const int before = table ? table->GetColumnWidthTWIPS(kTableBenchColumn) : 0;
        state.ResumeTiming();
        docviewTableColumnMoves(*built, kTableBenchMoves);
        state.PauseTiming();
        table = tableBenchTable(*built);
        if (!table || table->GetColumnWidthTWIPS(kTableBenchColumn) < before + 50)
            state.SkipWithError("the column did not widen");
        built.reset();
        state.ResumeTiming();
    }
    state.counters["moves"] = kTableBenchMoves;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        std::unique_ptr<TableBenchView> built = showTableBenchView(argv[2]);
        if (!built->ready) return 1;
        Table1* table = tableBenchTable(*built);
        const int before = table ? table->GetColumnWidthTWIPS(kTableBenchColumn) : 0;
        docviewTableColumnMoves(*built, std::atoi(argv[3]));
        table = tableBenchTable(*built);
        std::printf("%s moves: column %d from %d to %d twips, %u rows, %d pages laid out\n", argv[3], kTableBenchColumn,
                    before, table ? table->GetColumnWidthTWIPS(kTableBenchColumn) : 0, table ? table->GetRowCount() : 0,
                    built->view->documentInfo()->GetPageCount());
        return 0;
    }
    const char* source = std::getenv("TSR_TABLE_BENCH_DOCX");
    if (!source) {
        std::fprintf(stderr, "TSR_TABLE_BENCH_DOCX names no file: bench/docview_table_bench.py --write FILE\n");
        return 1;
    }
    g_tableBenchSource = source;
    benchmark::RegisterBenchmark("DragATableColumn300Moves", DragATableColumn300Moves)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
