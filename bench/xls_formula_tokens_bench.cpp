// The formula token layer on every formula of a binary workbook: each token block (count, tokens
// and extra data of a FORMULA, ARRAY or SHRFMLA record) parsed into token objects, written back and
// asked for its text.
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_xls_formula_tokens_bench
//   XLS_FORMULA_TOKENS_BENCH_FILES=small.blocks:large.blocks build/release/bench/bench_xls_formula_tokens_bench
//   build/release/bench/bench_xls_formula_tokens_bench --pass FILE.blocks    # one pass, for callgrind
// A blocks file is what tests/fixtures/xls/records/xls_tokens.py prints for a workbook: a line a
// block, its record number, the block in hexadecimal digits, then the token numbers.
// bench/convert_bench.py --formula-tokens makes the workbooks with LibreOffice, cuts their blocks,
// runs this beside its yardsticks (xlrd's formula decompiler over the same blocks, ssconvert reading
// the workbook of the formulas alone) and counts one pass of each size under callgrind.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/CpuTimeRatioReporter.h"
#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"

namespace {

using FormulaTokenBlocks = std::vector<std::vector<uint8_t>>;

std::vector<FormulaTokenBlocks>& formulaTokenBenchSets() {
    static std::vector<FormulaTokenBlocks> sets;
    return sets;
}

int formulaTokenHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readFormulaTokenBlocks(const std::string& path, FormulaTokenBlocks* blocks) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line, record, hex;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (!(fields >> record >> hex) || hex.size() % 2 != 0) return false;
        std::vector<uint8_t> block(hex.size() / 2);
        for (size_t i = 0; i < block.size(); ++i) {
            const int high = formulaTokenHexDigit(hex[2 * i]), low = formulaTokenHexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return false;
            block[i] = static_cast<uint8_t>(high << 4 | low);
        }
        blocks->push_back(std::move(block));
    }
    return !blocks->empty();
}

// What one pass did, so that nothing of it can be left out by the optimiser and a pass that
// failed on a block shows.
struct FormulaTokenPassCounts {
    size_t parsed = 0;
    size_t writtenAlike = 0;  // blocks written back byte for byte
    size_t withText = 0;
    size_t textUnits = 0;
};

// Not inlined: callgrind collects this function alone (--toggle-collect), leaving out the reading
// of the blocks file.
__attribute__((noinline)) FormulaTokenPassCounts xlsFormulaTokensPass(const FormulaTokenBlocks& blocks) {
    FormulaTokenPassCounts counts;
    tsr::XLSFormulaTextStack stack;
    for (const std::vector<uint8_t>& block : blocks) {
        tsr::Ref<tsr::XLSParsedFormula> formula;
        try {
            formula = tsr::XLSFormulaParser::ParseFormula(block.data(), static_cast<uint32_t>(block.size()));
        } catch (const tsr::Exception&) {
            continue;
        }
        if (!formula) continue;
        ++counts.parsed;
        tsr::MemoryOutputStream out(static_cast<uint32_t>(block.size()));
        if (formula->WriteToStream(nullptr, &out)) {
            uint32_t length = 0;
            const uint8_t* bytes = out.GetBytes(&length);
            if (length == block.size() && std::memcmp(bytes, block.data(), length) == 0) ++counts.writtenAlike;
        }
        stack.clear();
        bool hasText = true;
        for (const auto& token : formula->GetRgce())
            if (!token->GetAsText(stack)) {
                hasText = false;
                break;
            }
        if (hasText && stack.size() == 1) {
            ++counts.withText;
            counts.textUnits += stack.front().size();
        }
    }
    return counts;
}

void XLSFormulaTokensParseWriteText(benchmark::State& state) {
    const FormulaTokenBlocks& blocks = formulaTokenBenchSets()[static_cast<size_t>(state.range(0))];
    const FormulaTokenPassCounts check = xlsFormulaTokensPass(blocks);
    if (check.parsed != blocks.size() || check.writtenAlike != blocks.size()) {
        state.SkipWithError("a block does not parse or is not written back byte for byte");
        return;
    }
    for (auto _ : state) {
        FormulaTokenPassCounts counts = xlsFormulaTokensPass(blocks);
        benchmark::DoNotOptimize(counts);
    }
    state.counters["blocks"] = static_cast<double>(blocks.size());
    state.counters["with_text"] = static_cast<double>(check.withText);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--pass") == 0) {
        FormulaTokenBlocks blocks;
        if (!readFormulaTokenBlocks(argv[2], &blocks)) {
            std::fprintf(stderr, "%s: not a blocks file\n", argv[2]);
            return 1;
        }
        const FormulaTokenPassCounts counts = xlsFormulaTokensPass(blocks);
        std::printf("blocks %zu parsed %zu written alike %zu with text %zu text units %zu\n", blocks.size(),
                    counts.parsed, counts.writtenAlike, counts.withText, counts.textUnits);
        return counts.parsed == blocks.size() && counts.writtenAlike == blocks.size() ? 0 : 1;
    }
    const char* paths = std::getenv("XLS_FORMULA_TOKENS_BENCH_FILES");
    std::string rest = paths ? paths : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        FormulaTokenBlocks blocks;
        if (!readFormulaTokenBlocks(rest.substr(0, colon), &blocks)) {
            std::fprintf(stderr, "%s: not a blocks file\n", rest.substr(0, colon).c_str());
            return 1;
        }
        formulaTokenBenchSets().push_back(std::move(blocks));
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    if (formulaTokenBenchSets().empty()) {
        std::fprintf(stderr, "set XLS_FORMULA_TOKENS_BENCH_FILES to blocks files separated by ':'\n");
        return 1;
    }
    benchmark::RegisterBenchmark("XLSFormulaTokensParseWriteText", XLSFormulaTokensParseWriteText)
        ->DenseRange(0, static_cast<int>(formulaTokenBenchSets().size()) - 1)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    std::vector<tsr::bench::CpuTimeRatio> ratios;
    if (formulaTokenBenchSets().size() >= 2)
        ratios.push_back({"second blocks file / first", "XLSFormulaTokensParseWriteText/1/process_time",
                          "XLSFormulaTokensParseWriteText/0/process_time", 0});
    tsr::bench::CpuTimeRatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
