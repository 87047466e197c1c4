// Building and releasing the page records of a long word-processing document: per page a page
// record with its section, 3 columns holding 40 paragraph frames between them (each with its
// start copied and its length set), the columns' bounds, and the page's 10 floating objects
// registered through find-or-create, twice: the second pass must find every entry and add none.
// Then the layout state is released, and with it every record.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_wp_layout_records_bench
//   build/release/bench/bench_wp_layout_records_bench
// The document is made once per size before timing: 4 sections, one paragraph per page of 400
// characters with 10 anchors of floating rectangles.
//
// Twice the pages against the pages is measured in instructions, each size in a run of its own,
// collecting only inside the records' pass (goal: at most 2.1):
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/records.%p
//     '--toggle-collect=*wpLayoutRecordsPass*'
//     build/release/bench/bench_wp_layout_records_bench --benchmark_filter='^WpLayoutRecords/500$'
//     --benchmark_min_time=0   (one pass; one command; then /1000$ in place of /500$)
// and compare the totals of callgrind_annotate.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {
namespace {

constexpr int kSections = 4;
constexpr int kColumnsPerPage = 3;
constexpr int kFramesPerPage = 40;
constexpr int kFloatingPerPage = 10;
constexpr uint32_t kCharactersPerPage = 400;

struct RecordsBenchDocument {
    Ref<Document1> document = make<Document1>();
    std::vector<Section1*> sectionOfPage;
    std::vector<uint32_t> startOfPage;
    std::vector<std::vector<FloatingItem*>> floatingOfPage;

    explicit RecordsBenchDocument(int pages) {
        DocumentContent* content = document->GetDocumentContent();
        std::vector<Section1*> sections;
        std::vector<Paragraph1*> paragraphs;
        for (int s = 0; s < kSections; ++s) sections.push_back(content->NewSection(uint32_t(s)));
        const std::u16string text(kCharactersPerPage, u'x');
        for (int p = 0; p < pages; ++p) {
            Section1* section = sections[size_t(p) * kSections / size_t(pages)];
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            paragraph->NewTextRun(0)->SetText(String::create(std::u16string_view(text)).get());
            std::vector<FloatingItem*> items;
            for (int f = 0; f < kFloatingPerPage; ++f) {
                auto anchor = make<ObjectAnchor>();
                anchor->SetFloatingItem(make<FloatingItem>(anchor.get()));
                FloatingItem* item = anchor->GetFloatingItem();
                item->SetGraphic(make<QuilletRectangle>(nullptr).get());
                item->m_leftTwips = int16_t(720 + 100 * f);
                item->m_topTwips = int16_t(1440 + 700 * f);
                item->m_rightTwips = int16_t(item->m_leftTwips + 1440);
                item->m_bottomTwips = int16_t(item->m_topTwips + 720);
                paragraph->AddObject_(anchor.get(), 0xFFFFFFFFu);
                items.push_back(item);
            }
            sectionOfPage.push_back(section);
            paragraphs.push_back(paragraph);
            floatingOfPage.push_back(std::move(items));
        }
        content->ClearCache();
        for (Paragraph1* paragraph : paragraphs) startOfPage.push_back(paragraph->GetGlyphOffset());
    }
};

// The records of every page, made and released; false when the second registration pass added
// an entry.
__attribute__((noinline)) bool wpLayoutRecordsPass(const RecordsBenchDocument& d) {
    bool secondPassAddedNothing = true;
    Ref<DocumentInfo> info = DocumentInfo::initWithDocument(d.document.get(), 1);
    Ref<DocumentPosition> cursor = d.document->newStartPosition();
    for (size_t p = 0; p < d.startOfPage.size(); ++p) {
        CoreTextPageInfo* page = info->newEmptyPageInfo();
        page->setPageNumber(int32_t(p));
        SectionInfo* section = info->GetOrCreateSectionInfoFromSection(d.sectionOfPage[p]);
        page->AddSectionInfo(section);
        const float width = float(page->GetPrintableWidth() * 72) / kColumnsPerPage;
        cursor->MoveTo(int32_t(d.startOfPage[p]));
        const uint32_t frameLength = kCharactersPerPage / kFramesPerPage;
        for (int c = 0; c < kColumnsPerPage; ++c) {
            ColumnInfo* column = page->NewColumn();
            column->setSectionInfo(section);
            const int first = c * kFramesPerPage / kColumnsPerPage, last = (c + 1) * kFramesPerPage / kColumnsPerPage;
            for (int f = first; f < last; ++f) {
                Ref<ParagraphFrame> frame = ParagraphFrame::initWithCTFrame(nullptr, cursor.get());
                frame->SetLength(frameLength);
                frame->SetRect(layoutgeometry::makeRect(72 + c * width, 72 + 14.0f * float(f - first), width, 14));
                cursor->Move(int32_t(frameLength));
                column->AddParagraphFrame(std::move(frame));
            }
            column->setStart(column->GetColumnFrames().front()->startPosition()->copy());
            column->setEnd(column->GetColumnFrames().back()->endPosition()->copy());
            column->UpdateRectFromParagraphFrames();
            column->UpdateDocumentOffsetsFromParagraphFrames();
        }
        for (FloatingItem* item : d.floatingOfPage[p]) page->findOrCreateFloatingItemInfo(item);
        const size_t registered = page->floatingObjects().size();
        for (FloatingItem* item : d.floatingOfPage[p]) page->findOrCreateFloatingItemInfo(item);
        if (page->floatingObjects().size() != registered || registered != size_t(kFloatingPerPage))
            secondPassAddedNothing = false;
    }
    info = nullptr;
    return secondPassAddedNothing;
}

void WpLayoutRecords(benchmark::State& state) {
    const RecordsBenchDocument document(int(state.range(0)));
    for (auto _ : state) {
        if (!wpLayoutRecordsPass(document)) {
            state.SkipWithError("the second registration pass added entries");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WpLayoutRecords)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsr

BENCHMARK_MAIN();
