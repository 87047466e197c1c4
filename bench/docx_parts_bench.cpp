// Reading a long .docx into the package's part objects and walking every body paragraph, those
// of table cells and nested tables included, asking each its objects, its glyph length and the
// text of every run, against python-docx doing the same walk (Paragraph(p).runs and run.text over
// the body's "w:p" elements in document order, run by /usr/bin/python3).
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_docx_parts_bench
//   build/release/bench/bench_docx_parts_bench
// The documents are the package benchmark's (DocxBenchFiles.h): about 200,000 words, and twice
// as many paragraphs.
//
// DocxPartsAgainstPythonDocx runs rounds, each reading and walking the shorter document once in
// this thread (its processor time) and once in a python-docx child (its processor time, user and
// system, from wait4), in alternating order; the figure is the median of the rounds' ratios,
// python-docx's time over ours (goal: at least 3). The child's own time of the read and walk
// alone, without the interpreter's start and import, is printed beside without a goal. Both sides
// count the runs' characters, which must agree.
//
// Twice the document against the document is measured in instructions, each size in a run of
// its own, collecting only inside the read and walk (goal: at most 2.2):
//   DOCXBENCH_DIR=/tmp/docxbench valgrind --tool=callgrind --callgrind-out-file=/tmp/parts.%p
//     '--toggle-collect=docxPartsReadAndWalk*'
//     build/release/bench/bench_docx_parts_bench --benchmark_filter='^DocxPartsWalk/1$'
//     --benchmark_min_time=1x   (one command; then /2$ in place of /1$)
// and compare the totals of callgrind_annotate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "bench/DocxBenchFiles.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"

namespace {

struct DocxPartsCounts {
    uint64_t paragraphs = 0, objects = 0, glyphs = 0, runCharacters = 0;
};

class DocxPartsWalker : public tsr::ParagraphIterator {
public:
    bool Callback(tsr::DOCXDocumentObject* object, uint32_t /*position*/) override {
        auto* paragraph = tsr::cast<tsr::DOCXParagraph>(object);
        if (!paragraph) return true;
        ++counts.paragraphs;
        counts.objects += paragraph->GetObjectCount();
        counts.glyphs += paragraph->GetGlyphLength();
        for (uint32_t i = 0; i < paragraph->GetRunCount(); ++i)
            if (tsr::MutableString* text = paragraph->GetRunAtIndex(i)->GetText())
                counts.runCharacters += text->length();
        return true;
    }
    DocxPartsCounts counts;
};

// Kept out of line so that callgrind can collect inside it alone.
__attribute__((noinline)) bool docxPartsReadAndWalk(const std::string& path, DocxPartsCounts* counts) {
    tsr::Ref<tsr::DOCXDocument> package = tsr::make<tsr::DOCXDocument>();
    if (!package->DoReadFromFile(tsr::String::fromUTF8(path).get()) || !package->m_pDOCXMainDocument) return false;
    DocxPartsWalker walker;
    package->m_pDOCXMainDocument->IterateParagraphs(&walker);
    *counts = walker.counts;
    return true;
}

void DocxPartsWalk(benchmark::State& state) {
    const std::string path = tsr::bench::docxBenchFiles().paths[int(state.range(0))];
    DocxPartsCounts counts;
    for (auto _ : state)
        if (!docxPartsReadAndWalk(path, &counts)) {
            state.SkipWithError("the document did not read");
            break;
        }
    state.counters["paragraphs"] = double(counts.paragraphs);
    state.counters["run characters"] = double(counts.runCharacters);
}

// python-docx's walk: prints its time of the read and walk, then the paragraphs and run characters.
tsr::bench::DocxBenchChild docxPartsPythonDocx(const std::string& path) {
    static const char* const kScript =
        "import sys, time\n"
        "import docx\n"
        "from docx.oxml.ns import qn\n"
        "from docx.text.paragraph import Paragraph\n"
        "start = time.process_time()\n"
        "document = docx.Document(sys.argv[1])\n"
        "paragraphs = characters = 0\n"
        "for p in document.element.body.iter(qn('w:p')):\n"
        "    paragraphs += 1\n"
        "    for run in Paragraph(p, document._body).runs:\n"
        "        characters += len(run.text)\n"
        "print(time.process_time() - start, paragraphs, characters)\n";
    return tsr::bench::docxBenchRunPython(kScript, {path});
}

tsr::bench::DocxBenchAgainstPython g_docxPartsAgainstPython;
DocxPartsCounts g_docxPartsCounted;

void DocxPartsAgainstPythonDocx(benchmark::State& state) {
    const std::string path = tsr::bench::docxBenchFiles().paths[1];
    g_docxPartsAgainstPython = tsr::bench::docxBenchAlternateRounds(
        state, [&] { return docxPartsReadAndWalk(path, &g_docxPartsCounted); },
        [&] { return docxPartsPythonDocx(path); }, "read and walk the document");
}

}  // namespace

int main(int argc, char** argv) {
    const tsr::bench::DocxBenchFiles& files = tsr::bench::docxBenchFiles();
    if (!files.problem.empty()) {
        std::printf("skipped: %s\n", files.problem.c_str());
        return 0;
    }
    std::printf("documents: %ld words (size 1) and twice as many paragraphs (size 2)\n", files.words);
    for (int size : {1, 2})
        benchmark::RegisterBenchmark("DocxPartsWalk", DocxPartsWalk)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocxPartsAgainstPythonDocx", DocxPartsAgainstPythonDocx)
        ->MinTime(20.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"read and walk, twice the document / the document, run after run", "DocxPartsWalk/2", "DocxPartsWalk/1", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tsr::bench::docxBenchPrintAgainstPython(g_docxPartsAgainstPython, "read and walk");
    if (g_docxPartsAgainstPython.rounds > 0) {
        // The child prints its time, then its paragraphs and run characters.
        const std::string& theirs = g_docxPartsAgainstPython.lastChild.output;
        std::printf("paragraphs and run characters: ours %llu %llu, python-docx %s",
                    (unsigned long long)g_docxPartsCounted.paragraphs,
                    (unsigned long long)g_docxPartsCounted.runCharacters, theirs.substr(theirs.find(' ') + 1).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
