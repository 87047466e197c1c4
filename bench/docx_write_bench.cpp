// Saving a rich-text document that has no package of its own as a new .docx
// (DOCXReaderWriter::DocumentToDOCXData: the empty package, the model written into it, the zip
// bytes) against python-docx building the same paragraphs, runs, tables and pictures and saving
// them (run by /usr/bin/python3 in a child process).
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_docx_write_bench
//   build/release/bench/bench_docx_write_bench
// The document is the reader benchmark's (BenchTextDocument.h, DocxBenchFiles.h), built in memory:
// 7,072 paragraphs of about 27 words in five runs (plain, bold, plain, italic, plain), a 4 x 3
// table every 50 paragraphs, about 200,000 words, without the notes the writer leaves out; and a
// 16 x 16 PNG picture at the end of every 100th paragraph. Size 2 has twice the paragraphs.
//
// DocxWriteAgainstPythonDocx runs rounds, each saving the document once in this thread (its
// processor time) and once in the python-docx child (its processor time, user and system, from
// wait4), in alternating order; the figure is the median of the rounds' ratios, python-docx's time
// over ours (goal: at least 3). The child also reports the processor time of building and saving
// alone (time.process_time), without starting the interpreter and importing python-docx.
//
// Twice the document against the document is measured in instructions, each size in a run of its
// own, with collection only inside the entry point (goal: at most 2.2):
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/docxw.%p
//     '--toggle-collect=tsr::DOCXReaderWriter::DocumentToDOCXData*'
//     build/release/bench/bench_docx_write_bench --benchmark_filter='^DocxWrite/1$'
//     --benchmark_min_time=1x   (one command; then /2$ in place of /1$)
// and compare the totals of callgrind_annotate.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "bench/DocxBenchFiles.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Data.h"

namespace {

using tsr::bench::BenchTextWords;
using tsr::bench::kBenchTextWords;
using tsr::bench::kDocxBenchParagraphs;
using tsr::bench::kDocxBenchTableEvery;

constexpr int kDocxWritePictureEvery = 100;

// A 16 x 16 grey PNG (written by Python's zlib and struct), which python-docx's picture reader
// takes as well.
const std::vector<uint8_t>& docxWriteBenchPNG() {
    // clang-format off
    static const std::vector<uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x98, 0xA0,
        0xBD, 0x00, 0x00, 0x00, 0x3C, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x5D, 0xC1, 0xC1, 0x00, 0x00,
        0x20, 0x00, 0xC0, 0xC0, 0x21, 0x84, 0x10, 0x42, 0x08, 0x21, 0x84, 0x10, 0x42, 0x08, 0x21, 0x84,
        0x10, 0x42, 0x08, 0x21, 0x84, 0x10, 0x42, 0x08, 0xFD, 0x77, 0x07, 0x16, 0x84, 0x28, 0x24, 0x21,
        0x0B, 0x45, 0xA8, 0x42, 0x13, 0xBA, 0x30, 0x84, 0x29, 0x2C, 0x61, 0x0B, 0x47, 0xB8, 0xC2, 0x93,
        0x0F, 0x2F, 0x77, 0x78, 0x01, 0x44, 0x0D, 0xA0, 0xC5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
        0x44, 0xAE, 0x42, 0x60, 0x82,
    };
    // clang-format on
    return png;
}

void docxWriteBenchRun(tsr::Paragraph1* paragraph, const std::string& text, bool bold, bool italic) {
    tsr::TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
    run->SetText(tsr::String::fromUTF8(text).get());
    if (bold) run->GetOrCreateCharacterStyle()->SetBold_(true);
    if (italic) run->GetOrCreateCharacterStyle()->SetItalic_(true);
}

// The document of that many paragraphs, built once and kept.
tsr::Document1* docxWriteBenchModel(int size) {
    static std::map<int, tsr::Ref<tsr::Document1>> models;
    if (auto found = models.find(size); found != models.end()) return found->second.get();
    tsr::Ref<tsr::Document1> model = tsr::make<tsr::Document1>();
    tsr::InternalCallsScope internalCalls(model.get());
    tsr::Section1* section = model->GetDocumentContent()->NewSection(0);
    auto picture = tsr::make<tsr::ImageAttributes1>();
    picture->m_type = tsr::ImageAttributes1::PNG;
    picture->m_uiOriginalWidth = 240;
    picture->m_uiOriginalHeight = 240;
    picture->m_pData_ = tsr::Data::create(docxWriteBenchPNG().data(), docxWriteBenchPNG().size());
    const int paragraphs = kDocxBenchParagraphs * size;
    for (int n = 0; n < paragraphs; ++n) {
        tsr::Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        docxWriteBenchRun(paragraph, std::to_string(n) + ". " + BenchTextWords(n, 8) + " ", false, false);
        docxWriteBenchRun(paragraph, BenchTextWords(n + 1, 4), true, false);
        docxWriteBenchRun(paragraph, " " + BenchTextWords(n + 2, 6) + " ", false, false);
        docxWriteBenchRun(paragraph, BenchTextWords(n + 3, 3), false, true);
        docxWriteBenchRun(paragraph, " " + BenchTextWords(n + 4, 5) + ".", false, false);
        if (n % kDocxWritePictureEvery == kDocxWritePictureEvery - 1) {
            tsr::InlineItem* item = paragraph->NewImage(0xFFFFFFFFu);
            if (auto* image = dynamic_cast<tsr::TessaryImage*>(item->GetGraphic())) image->SetImage(picture.get());
        }
        if (n % kDocxBenchTableEvery == kDocxBenchTableEvery - 1) {
            tsr::Table1* table = section->NewTable(0xFFFFFFFFu);
            for (int r = 0; r < 4; ++r) {
                tsr::TableRow1* row = table->NewRow(uint32_t(r));
                for (int c = 0; c < 3; ++c) {
                    tsr::TableCell1* cell = row->NewCell(uint32_t(c));
                    auto* cellParagraph = tsr::cast<tsr::Paragraph1>(cell->GetObject(0));
                    if (!cellParagraph) cellParagraph = cell->NewParagraph(0);
                    docxWriteBenchRun(cellParagraph,
                                      std::string(kBenchTextWords[(r * 3 + c + n) % 21]) + ' ' + std::to_string(r) +
                                          '.' + std::to_string(c),
                                      false, false);
                }
            }
        }
    }
    models[size] = model;
    return model.get();
}

// One save as a new package; the size written, 0 when it failed. The package the save leaves with
// the document is let go first, so that every round builds one.
size_t docxWriteBenchSave(tsr::Document1* model) {
    model->GetDocumentModifier()->m_pDOCXDocument = nullptr;
    tsr::Ref<tsr::Data> saved = tsr::DOCXReaderWriter::DocumentToDOCXData(model, nullptr, nullptr);
    return saved ? saved->length() : 0;
}

void DocxWrite(benchmark::State& state) {
    tsr::Document1* model = docxWriteBenchModel(int(state.range(0)));
    size_t written = 0;
    for (auto _ : state) {
        written = docxWriteBenchSave(model);
        if (!written) {
            state.SkipWithError("the document did not save");
            break;
        }
    }
    state.counters["saved bytes"] = double(written);
}

std::string docxWriteBenchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tsr-docxwrite-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

tsr::bench::DocxBenchChild docxWriteBenchPythonDocx(int size) {
    static const char* const kScript =
        "import sys, time\n"
        "import docx\n"
        "from docx.shared import Inches\n"
        "words = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'eta', 'theta', 'iota', 'kappa',\n"
        "         'lambda', 'mu', 'nu', 'xi', 'omicron', 'pi', 'rho', 'sigma', 'tau', 'upsilon', 'phi']\n"
        "def text(seed, count):\n"
        "    return ' '.join(words[(seed * 7 + i * 3) % 21] for i in range(count))\n"
        "paragraphs, picture, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]\n"
        "start = time.process_time()\n"
        "d = docx.Document()\n"
        "for n in range(paragraphs):\n"
        "    p = d.add_paragraph()\n"
        "    p.add_run('%d. %s ' % (n, text(n, 8)))\n"
        "    p.add_run(text(n + 1, 4)).bold = True\n"
        "    p.add_run(' %s ' % text(n + 2, 6))\n"
        "    p.add_run(text(n + 3, 3)).italic = True\n"
        "    p.add_run(' %s.' % text(n + 4, 5))\n"
        "    if n % 100 == 99:\n"
        "        p.add_run().add_picture(picture, width=Inches(1 / 6))\n"
        "    if n % 50 == 49:\n"
        "        t = d.add_table(rows=4, cols=3)\n"
        "        for r in range(4):\n"
        "            for c in range(3):\n"
        "                t.cell(r, c).text = '%s %d.%d' % (words[(r * 3 + c + n) % 21], r, c)\n"
        "d.save(out)\n"
        "print(time.process_time() - start)\n";
    const std::string folder = docxWriteBenchFolder();
    return tsr::bench::docxBenchRunPython(
        kScript, {std::to_string(kDocxBenchParagraphs * size), folder + "/picture.png", folder + "/python-docx.docx"});
}

tsr::bench::DocxBenchAgainstPython g_docxWriteAgainstPython;

void DocxWriteAgainstPythonDocx(benchmark::State& state) {
    tsr::Document1* model = docxWriteBenchModel(1);
    if (!docxWriteBenchSave(model)) {
        state.SkipWithError("the document did not save");
        return;
    }
    g_docxWriteAgainstPython = tsr::bench::docxBenchAlternateRounds(
        state, [&] { return docxWriteBenchSave(model) != 0; }, [&] { return docxWriteBenchPythonDocx(1); },
        "write the document");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = docxWriteBenchFolder();
    if (folder.empty()) {
        std::printf("skipped: cannot create a temporary folder\n");
        return 0;
    }
    std::ofstream(folder + "/picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(docxWriteBenchPNG().data()), std::streamsize(docxWriteBenchPNG().size()));
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    for (int size : {1, 2})
        benchmark::RegisterBenchmark("DocxWrite", DocxWrite)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocxWriteAgainstPythonDocx", DocxWriteAgainstPythonDocx)
        ->MinTime(20.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"write, twice the document / the document, run after run", "DocxWrite/2", "DocxWrite/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tsr::bench::docxBenchPrintAgainstPython(g_docxWriteAgainstPython, "build and save");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
