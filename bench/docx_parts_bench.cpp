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
//     '--toggle-collect=*docxPartsReadAndWalk*'
//     build/release/bench/bench_docx_parts_bench --benchmark_filter='^DocxPartsWalk/1$'
//     --benchmark_min_time=1x   (one command; then /2$ in place of /1$)
// and compare the totals of callgrind_annotate.
//
// The list benchmarks read a document whose 5,000 (and 10,000) paragraphs form one numbered list
// of three levels (made with python-docx at start: level-0 items take their list from the
// "List Number" style, deeper ones carry their own "w:numPr"; the template's one-level definition
// gets levels 1 and 2 through lxml) and ask every paragraph its list
// state (GetListInfo), against python-docx reading each paragraph's "w:numPr" (level, numbering
// id) and, without one, its style's. DocxListsAgainstPythonDocx gives the ratio (goal: at least
// 3); growth in instructions as above with '--toggle-collect=*docxListsReadAndAsk*' and
// --benchmark_filter='^DocxListInfo/5000$' (then /10000$; goal: at most 2.2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "bench/DocxBenchFiles.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXParagraphProperties.h"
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
    tsr::DOCXDocument* package = nullptr;
};

// Reads the package and hands its body's paragraphs to the walker, which may ask the package.
template <typename Walker>
bool docxBenchReadAndIterate(const std::string& path, Walker* walker) {
    tsr::Ref<tsr::DOCXDocument> package = tsr::make<tsr::DOCXDocument>();
    if (!package->DoReadFromFile(tsr::String::fromUTF8(path).get()) || !package->m_pDOCXMainDocument) return false;
    walker->package = package.get();
    package->m_pDOCXMainDocument->IterateParagraphs(walker);
    return true;
}

// Repeats one read and walk; false from it ends the benchmark with the error.
template <typename Counts>
void docxBenchRepeat(benchmark::State& state, bool (*readAndWalk)(const std::string&, Counts*), const std::string& path,
                     Counts* counts, const char* error) {
    for (auto _ : state)
        if (!readAndWalk(path, counts)) {
            state.SkipWithError(error);
            break;
        }
}

// Kept out of line so that callgrind can collect inside it alone.
__attribute__((noinline)) bool docxPartsReadAndWalk(const std::string& path, DocxPartsCounts* counts) {
    DocxPartsWalker walker;
    if (!docxBenchReadAndIterate(path, &walker)) return false;
    *counts = walker.counts;
    return true;
}

void DocxPartsWalk(benchmark::State& state) {
    DocxPartsCounts counts;
    docxBenchRepeat(state, docxPartsReadAndWalk, tsr::bench::docxBenchFiles().paths[int(state.range(0))], &counts,
                    "the document did not read");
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

// --- list membership ------------------------------------------------------------------------

struct DocxListCounts {
    uint64_t paragraphs = 0, items = 0, levels = 0;
};

class DocxListAsker : public tsr::ParagraphIterator {
public:
    bool Callback(tsr::DOCXDocumentObject* object, uint32_t /*position*/) override {
        auto* paragraph = tsr::cast<tsr::DOCXParagraph>(object);
        if (!paragraph) return true;
        ++counts.paragraphs;
        bool inList = false, bulleted = false;
        uint32_t level = 0, number = 0;
        paragraph->GetListInfo(&inList, &bulleted, &level, &number, package);
        if (inList) {
            ++counts.items;
            counts.levels += level;
        }
        return true;
    }
    DocxListCounts counts;
    tsr::DOCXDocument* package = nullptr;
};

__attribute__((noinline)) bool docxListsReadAndAsk(const std::string& path, DocxListCounts* counts) {
    DocxListAsker asker;
    if (!docxBenchReadAndIterate(path, &asker)) return false;
    *counts = asker.counts;
    return true;
}

// The list documents, made by python-docx beside the package benchmark's files.
std::string docxListBenchPath(int items) {
    const tsr::bench::DocxBenchFiles& files = tsr::bench::docxBenchFiles();
    const std::string path = files.folder + "/list" + std::to_string(items) + ".docx";
    if (std::filesystem::exists(path)) return path;
    static const char* const kMaker =
        "import sys\n"
        "import docx\n"
        "from docx.oxml import parse_xml\n"
        "from docx.oxml.ns import nsdecls, qn\n"
        "document = docx.Document()\n"
        "style = document.styles['List Number']\n"
        "numId = style.element.pPr.numPr.numId.val\n"
        "numbering = document.part.numbering_part.element\n"
        "num = numbering.xpath('w:num[@w:numId=\"%d\"]' % numId)[0]\n"
        "abstractId = num.find(qn('w:abstractNumId')).get(qn('w:val'))\n"
        "abstract = numbering.xpath('w:abstractNum[@w:abstractNumId=\"%s\"]' % abstractId)[0]\n"
        "for level, form in ((1, 'lowerLetter'), (2, 'lowerRoman')):\n"
        "    abstract.append(parse_xml('<w:lvl %s w:ilvl=\"%d\"><w:start w:val=\"1\"/><w:numFmt w:val=\"%s\"/>'\n"
        "        '<w:lvlText w:val=\"%%%d.\"/></w:lvl>' % (nsdecls('w'), level, form, level + 1)))\n"
        "pattern = [0, 1, 1, 2, 2, 1, 0, 2]\n"
        "for i in range(int(sys.argv[2])):\n"
        "    p = document.add_paragraph('item %d of the long list' % i, style=style)\n"
        "    level = pattern[i % len(pattern)]\n"
        "    if level:\n"
        "        numPr = p._p.get_or_add_pPr().get_or_add_numPr()\n"
        "        numPr.get_or_add_ilvl().val = level\n"
        "        numPr.get_or_add_numId().val = numId\n"
        "document.save(sys.argv[1])\n";
    const tsr::bench::DocxBenchChild made = tsr::bench::docxBenchRunPython(kMaker, {path, std::to_string(items)});
    (void)made;
    return path;
}

void DocxListInfo(benchmark::State& state) {
    DocxListCounts counts;
    docxBenchRepeat(state, docxListsReadAndAsk, docxListBenchPath(int(state.range(0))), &counts,
                    "the list document did not read");
    state.counters["items"] = double(counts.items);
}

tsr::bench::DocxBenchChild docxListsPythonDocx(const std::string& path) {
    static const char* const kScript =
        "import sys, time\n"
        "import docx\n"
        "from docx.oxml.ns import qn\n"
        "start = time.process_time()\n"
        "document = docx.Document(sys.argv[1])\n"
        "styles = document.styles.element\n"
        "paragraphs = items = levels = 0\n"
        "for p in document.element.body.iter(qn('w:p')):\n"
        "    paragraphs += 1\n"
        "    pPr = p.pPr\n"
        "    numPr = pPr.numPr if pPr is not None else None\n"
        "    if numPr is None and p.style is not None:\n"
        "        style = styles.get_by_id(p.style)\n"
        "        if style is not None and style.pPr is not None:\n"
        "            numPr = style.pPr.numPr\n"
        "    if numPr is not None and numPr.numId is not None:\n"
        "        items += 1\n"
        "        levels += numPr.ilvl.val if numPr.ilvl is not None else 0\n"
        "print(time.process_time() - start, paragraphs, items, levels)\n";
    return tsr::bench::docxBenchRunPython(kScript, {path});
}

tsr::bench::DocxBenchAgainstPython g_docxListsAgainstPython;
DocxListCounts g_docxListsCounted;

void DocxListsAgainstPythonDocx(benchmark::State& state) {
    const std::string path = docxListBenchPath(5000);
    g_docxListsAgainstPython = tsr::bench::docxBenchAlternateRounds(
        state, [&] { return docxListsReadAndAsk(path, &g_docxListsCounted); },
        [&] { return docxListsPythonDocx(path); }, "read the lists");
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
    for (int items : {5000, 10000})
        benchmark::RegisterBenchmark("DocxListInfo", DocxListInfo)->Arg(items)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DocxListsAgainstPythonDocx", DocxListsAgainstPythonDocx)
        ->MinTime(10.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"read and walk, twice the document / the document, run after run", "DocxPartsWalk/2", "DocxPartsWalk/1", 0},
        {"list states, twice the list / the list, run after run", "DocxListInfo/10000", "DocxListInfo/5000", 0},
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
    tsr::bench::docxBenchPrintAgainstPython(g_docxListsAgainstPython, "list reading");
    if (g_docxListsAgainstPython.rounds > 0) {
        const std::string& theirs = g_docxListsAgainstPython.lastChild.output;
        std::printf("paragraphs, list items and levels: ours %llu %llu %llu, python-docx %s",
                    (unsigned long long)g_docxListsCounted.paragraphs, (unsigned long long)g_docxListsCounted.items,
                    (unsigned long long)g_docxListsCounted.levels, theirs.substr(theirs.find(' ') + 1).c_str());
    }
    benchmark::Shutdown();
    return 0;
}
