// The light model's pasteboard form: a selection of 100,000 paragraphs of 20 characters and 1,000
// small tables (two by two cells of one short paragraph), about 10 MB, and twice that, written
// with dataFromDocumentObjects and read with documentObjectsFromData; and every occurrence of a
// word found, by repeated searchText, in a document of 100,000 paragraphs of 100 characters (10
// MB). bench/light_clipboard_bench.py writes the same selections and text through this program,
// times tests/fixtures/light/lightfmt.py and grep on them in the same run and counts instructions
// under callgrind. Alone: build/release/bench/bench_light_clipboard_bench. With
//   --write-selection N FILE   the bytes of selection N (1 or 2) into FILE
//   --write-text FILE          the find document's text, one paragraph a line
//   --once-write N, --once-read N, --once-find   one pass each, for callgrind
//                              (--toggle-collect='*lightClipboard*Pass*')
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "bench/CpuTimeRatioReporter.h"

namespace {

using namespace tsr;

// The word the find looks for, and how often the text generator puts it in.
constexpr char16_t kClipboardBenchWord[] = u"needle";

uint32_t nextClipboardBenchSeed(uint32_t seed) { return seed * 1103515245u + 12345u; }

// Words of 1 to 9 letters, cut to the length; every 50th word is the searched word.
std::u16string clipboardBenchWords(uint32_t& seed, size_t length) {
    std::u16string text;
    while (text.size() < length) {
        seed = nextClipboardBenchSeed(seed);
        if ((seed >> 16) % 50 == 0) {
            text += kClipboardBenchWord;
        } else {
            seed = nextClipboardBenchSeed(seed);
            const uint32_t letters = 1 + (seed >> 16) % 9;
            for (uint32_t k = 0; k < letters; ++k) {
                seed = nextClipboardBenchSeed(seed);
                text += char16_t(u'a' + (seed >> 16) % 26);
            }
        }
        text += u' ';
    }
    text.resize(length);
    return text;
}

Ref<Paragraph> clipboardBenchParagraph(uint32_t& seed, size_t length) {
    Ref<String> text = String::create(clipboardBenchWords(seed, length));
    Ref<Paragraph> paragraph = Paragraph::initWithText(text.get());
    paragraph->setWidth(400);
    return paragraph;
}

// 100,000 x scale paragraphs with a table after every 100th.
Ref<MutableArray> clipboardBenchSelection(int scale) {
    Ref<MutableArray> objects = MutableArray::create();
    uint32_t seed = 7;
    for (int k = 0; k < 100000 * scale; ++k) {
        objects->addObject(clipboardBenchParagraph(seed, 20));
        if (k % 100 == 99) {
            Ref<Table> table = make<Table>();
            table->setWidth(400);
            for (int r = 0; r < 2; ++r) {
                Ref<TableRow> row = table->NewRow();
                for (int c = 0; c < 2; ++c) row->NewCell()->addDocumentObject(clipboardBenchParagraph(seed, 10));
            }
            objects->addObject(table);
        }
    }
    return objects;
}

struct ClipboardBenchSelection {
    Ref<DocumentObjectContainer> container = make<DocumentObjectContainer>();
    Ref<MutableArray> objects;
    Ref<Data> bytes;
};

ClipboardBenchSelection g_clipboardSelections[3];

__attribute__((noinline)) size_t lightClipboardWritePass(const ClipboardBenchSelection& selection) {
    Ref<Data> data = selection.container->dataFromDocumentObjects(selection.objects.get());
    return data ? data->length() : 0;
}

__attribute__((noinline)) size_t lightClipboardReadPass(const ClipboardBenchSelection& selection) {
    Ref<MutableArray> read = selection.container->documentObjectsFromData(selection.bytes.get());
    return read ? read->count() : 0;
}

struct ClipboardBenchDocument {
    Ref<Document> document = make<Document>();
    Ref<DocumentView> view = make<DocumentView>(1.0f);
};

ClipboardBenchDocument g_clipboardFindDocument;

void buildClipboardFindDocument(ClipboardBenchDocument& built) {
    built.document->registerView(built.view.get());
    built.document->setWidth(400);
    uint32_t seed = 11;
    for (int k = 0; k < 100000; ++k) built.document->addDocumentObject(clipboardBenchParagraph(seed, 100));
}

// Every occurrence from the document's start, as the editor's find-next does. Answers the count.
__attribute__((noinline)) size_t lightClipboardFindPass(const ClipboardBenchDocument& built) {
    Ref<InsertionPoint> p = make<InsertionPoint>();
    Ref<SelectionRange> range = make<SelectionRange>();
    built.document->moveInsertionPointToStart(p.get());
    Ref<String> word = String::create(std::u16string_view(kClipboardBenchWord));
    size_t found = 0;
    while (built.document->searchText(word.get(), true, p.get(), range.get(), true, false)) {
        ++found;
        range->setSelected(true);
    }
    return found;
}

template <class Pass>
void timeClipboardBenchPass(benchmark::State& state, const char* counter, Pass pass) {
    double answer = 0;
    for (auto _ : state) {
        answer = double(pass());
        benchmark::DoNotOptimize(answer);
    }
    state.counters[counter] = answer;
}

void WriteSelection(benchmark::State& state) {
    const ClipboardBenchSelection& selection = g_clipboardSelections[state.range(0)];
    timeClipboardBenchPass(state, "bytes", [&] { return lightClipboardWritePass(selection); });
}

void ReadSelection(benchmark::State& state) {
    const ClipboardBenchSelection& selection = g_clipboardSelections[state.range(0)];
    timeClipboardBenchPass(state, "objects", [&] { return lightClipboardReadPass(selection); });
}

void FindWord(benchmark::State& state) {
    timeClipboardBenchPass(state, "found", [&] { return lightClipboardFindPass(g_clipboardFindDocument); });
}

void prepareClipboardSelection(int scale) {
    ClipboardBenchSelection& selection = g_clipboardSelections[scale];
    selection.objects = clipboardBenchSelection(scale);
    selection.bytes = selection.container->dataFromDocumentObjects(selection.objects.get());
}

int writeClipboardBenchFiles(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-selection") == 0) {
        const int scale = std::atoi(argv[2]);
        if (scale < 1 || scale > 2) return 2;
        prepareClipboardSelection(scale);
        const Data* bytes = g_clipboardSelections[scale].bytes.get();
        return bytes && bytes->writeToFile(argv[3], false) ? 0 : 1;
    }
    buildClipboardFindDocument(g_clipboardFindDocument);
    std::ofstream out(argv[2], std::ios::binary);
    for (const Ref<Object>& object : g_clipboardFindDocument.document->objects()->objects()) {
        const Ref<String> text = cast<Paragraph>(object.get())->textFromDocumentObject();
        for (char16_t unit : text->view()) out.put(char(unit));
        out.put('\n');
    }
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 4 && std::strcmp(argv[1], "--write-selection") == 0) ||
        (argc == 3 && std::strcmp(argv[1], "--write-text") == 0))
        return writeClipboardBenchFiles(argc, argv);
    if (argc == 3 && (std::strcmp(argv[1], "--once-write") == 0 || std::strcmp(argv[1], "--once-read") == 0)) {
        const int scale = std::atoi(argv[2]);
        if (scale < 1 || scale > 2) return 2;
        prepareClipboardSelection(scale);
        const bool writing = std::strcmp(argv[1], "--once-write") == 0;
        const size_t answer = writing ? lightClipboardWritePass(g_clipboardSelections[scale])
                                      : lightClipboardReadPass(g_clipboardSelections[scale]);
        std::printf("%zu %s\n", answer, writing ? "bytes" : "objects");
        return answer > 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--once-find") == 0) {
        buildClipboardFindDocument(g_clipboardFindDocument);
        std::printf("%zu found\n", lightClipboardFindPass(g_clipboardFindDocument));
        return 0;
    }
    for (int scale : {1, 2}) {
        prepareClipboardSelection(scale);
        benchmark::RegisterBenchmark("WriteSelection", WriteSelection)->Arg(scale)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ReadSelection", ReadSelection)->Arg(scale)->Unit(benchmark::kMillisecond);
    }
    buildClipboardFindDocument(g_clipboardFindDocument);
    benchmark::RegisterBenchmark("FindWord", FindWord)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"write, twice the selection / the selection", "WriteSelection/2", "WriteSelection/1", 0},
        {"read, twice the selection / the selection", "ReadSelection/2", "ReadSelection/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
