// Time per text of matching cell texts against the cell-input grammar, and a dump of the match
// trees so that a change to the matcher can be shown to leave every tree as it was.
//
// usage: bench_formula_parse_bench [count]         times count copies of a few formula shapes
//        bench_formula_parse_bench --dump FILE      prints the match tree of each line of FILE
// The time per text must not grow with the length of the references or with the count.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/String.h"

using namespace tsr;

namespace {

void dumpParseTree(const BNFResult* result, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += String::create(result->GetNodeName())->toUTF8();
    out += " " + std::to_string(result->m_uiFirst) + ".." + std::to_string(result->m_uiAfter);
    if (result->m_c) out += " c=" + std::to_string(result->m_c);
    out += "\n";
    for (size_t i = 0; i < result->GetSubResultCount(); ++i) dumpParseTree(result->GetSubResult(i), depth + 1, out);
}

int dumpParseTrees(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        Ref<String> text = String::fromUTF8(line);
        // Each text matched itself: a tree reused from a text of the same shape keeps that text's
        // digits as the units its leaves read.
        Ref<BNFResult> top = BNFBaseHelper::MatchTextAfresh(BNFHelper::SetupBNF(), text);
        std::string out = "TEXT " + line + "\n";
        if (top) dumpParseTree(top, 1, out);
        else out += "  (no match)\n";
        std::fputs(out.c_str(), stdout);
    }
    return 0;
}

using ParseClock = std::chrono::steady_clock;

void timeParseShape(const char* label, const std::string& shape, uint32_t count, Worksheet* sheet) {
    Ref<String> text = String::fromUTF8(shape);
    const auto start = ParseClock::now();
    const std::clock_t cpuStart = std::clock();
    size_t made = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (BNFHelper::CellFromText(sheet, text, nullptr)) ++made;
    }
    const double wall = std::chrono::duration<double>(ParseClock::now() - start).count();
    const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("%-28s %-24s %8u texts  %8.2f us/text (cpu %8.2f)  %zu made\n", label, shape.c_str(), count,
                wall * 1e6 / count, cpu * 1e6 / count, made);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--dump") return dumpParseTrees(argv[2]);
    const uint32_t count = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 10)) : 20000u;
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    timeParseShape("short references", "=E2+D3", count, sheet);
    timeParseShape("long references", "=E399999+D400000", count, sheet);
    timeParseShape("range in a function", "=SUM(A1:B20)*2", count, sheet);
    timeParseShape("lookup", "=VLOOKUP(5,A$1:B9999,2,FALSE)", count, sheet);
    timeParseShape("number", "12345.5", count, sheet);
    timeParseShape("text", "item12345", count, sheet);
    return 0;
}
