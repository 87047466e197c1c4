// Values as LibreOffice computes them, in every output: a workbook made by openpyxl, whose every
// cell LibreOffice recalculated into tests/fixtures/spreadsheet/values/expected.tsv (see NOTE
// there), shown by `tessary cat`, saved as .xls (read back by xlrd and by us) and as .xlsx (its
// cached results read back by openpyxl). Date arithmetic, array expressions in SUMPRODUCT, what
// COUNT counts, fractions of a second in a format, numbers at the edge of a double, and error
// constants are each a few rows of the one table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::string ValuesFixture(const std::string& name) { return FixturePath("spreadsheet/values/" + name); }

struct ExpectedCell {
    std::string sheet, cell, formula, kind, value, shown;
};

std::vector<ExpectedCell> ReadExpected() {
    std::vector<ExpectedCell> cells;
    const std::string text = ReadFileText(ValuesFixture("expected.tsv"));
    size_t start = text.find('\n') + 1;  // past the header
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> fields;
        size_t from = start;
        for (size_t tab; (tab = text.find('\t', from)) < end; from = tab + 1)
            fields.push_back(text.substr(from, tab - from));
        fields.push_back(text.substr(from, end - from));
        if (fields.size() == 6) cells.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    }
    return cells;
}

// Cells where we do not give LibreOffice's value yet, each with what it waits for. A row here must
// still differ: once it passes, it comes out of this list.
struct Pending {
    const char* sheet;
    const char* cell;
    const char* waitsFor;
};
const std::vector<Pending> kPending = {};

// Cells where we follow the rule of our own documentation (docs/spreadsheet-functions.md) rather
// than LibreOffice, with the value we give: COUNT counts numbers and dates only, never a truth
// value or a text, whether typed into the formula or held in a cell.
struct Ruling {
    const char* sheet;
    const char* cell;
    const char* value;
};
constexpr Ruling kRulings[] = {
    {"Count", "C1", "7"}, {"Count", "C2", "8"}, {"Count", "C3", "2"},
    {"Count", "C4", "1"}, {"Count", "C5", "0"}, {"Count", "C7", "0"},
};

const Ruling* RulingFor(const ExpectedCell& cell) {
    for (const Ruling& r : kRulings)
        if (cell.sheet == r.sheet && cell.cell == r.cell) return &r;
    return nullptr;
}

// LibreOffice saves an error typed into a cell as the formula =#N/A caching the cell's own error,
// and shows #N/A when it reads that file again (it recalculates), as we do: on the road of its .xls
// those cells, and the Errors sheet's formulas that read them, are compared with what LibreOffice
// shows for that file (values-lo-<Sheet>.csv).
const char* const kSheetsLibreOfficeShowsAgain[] = {"Count", "Errors"};

bool ShownAgainByLibreOffice(const ExpectedCell& cell) { return cell.kind == "error" || cell.sheet == "Errors"; }

const Pending* PendingFor(const ExpectedCell& cell) {
    for (const Pending& p : kPending)
        if (cell.sheet == p.sheet && cell.cell == p.cell) return &p;
    return nullptr;
}

// "I10" as 0-based row and column.
void Position(const std::string& name, size_t* row, size_t* column) {
    size_t i = 0;
    *column = 0;
    while (i < name.size() && name[i] >= 'A' && name[i] <= 'Z') *column = *column * 26 + (name[i++] - 'A' + 1);
    *column -= 1;
    *row = std::strtoul(name.c_str() + i, nullptr, 10) - 1;
}

bool AsNumber(const std::string& text, double* out) { return CSVFieldAsNumber(text, *out); }

// Two texts as a reader compares shown values: numbers by value (two programs print a number in
// general form differently, 1E+308 against its 309 digits), anything else as it stands.
bool SameShown(const std::string& ours, const std::string& theirs) {
    double a = 0, b = 0;
    if (AsNumber(ours, &a) && AsNumber(theirs, &b)) return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
    return ours == theirs;
}

// A value as a file holds it: kind and value exactly for what was typed in, a formula's number
// within the rounding two engines may differ by.
bool SameValue(const ExpectedCell& expected, const std::string& kind, const std::string& value) {
    if (kind != expected.kind) return false;
    if (kind != "number" || value == expected.value) return value == expected.value;
    double a = 0, b = 0;
    if (expected.formula.empty() || !AsNumber(value, &a) || !AsNumber(expected.value, &b)) return false;
    return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

// Each road a table row travels.
enum class Road { Cat, CatOfOurXLS, CatOfLibreOfficesXLS, XLSReadByXlrd, XLSXReadByOpenpyxl };

std::string RoadName(const ::testing::TestParamInfo<Road>& info) {
    switch (info.param) {
        case Road::Cat: return "Cat";
        case Road::CatOfOurXLS: return "CatOfOurXLS";
        case Road::CatOfLibreOfficesXLS: return "CatOfLibreOfficesXLS";
        case Road::XLSReadByXlrd: return "XLSReadByXlrd";
        default: return "XLSXReadByOpenpyxl";
    }
}

class TessaryValues : public ::testing::TestWithParam<Road> {};

TEST_P(TessaryValues, EveryCellIsLibreOfficesValue) {
    const Road road = GetParam();
    const std::vector<ExpectedCell> expected = ReadExpected();
    ASSERT_GT(expected.size(), 100u);
    TemporaryFolder folder;
    std::string source = ValuesFixture("values.xlsx");

    // What the road shows for each cell, by sheet and name: a shown text, or a kind and a value.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> seen;
    if (road == Road::Cat || road == Road::CatOfOurXLS || road == Road::CatOfLibreOfficesXLS) {
        if (road == Road::CatOfOurXLS) {
            const std::string xls = folder.native("values.xls");
            const TessaryRun run = RunTessary({"convert", source, xls});
            ASSERT_EQ(run.status, 0) << run.err;
            source = xls;
        } else if (road == Road::CatOfLibreOfficesXLS) {
            source = ValuesFixture("values-lo.xls");
        }
        std::map<std::string, CSVTable> sheets;
        for (const ExpectedCell& cell : expected) {
            if (sheets.count(cell.sheet)) continue;
            const TessaryRun run = RunTessary({"cat", source, "--sheet", cell.sheet});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            sheets[cell.sheet] = ParseCSVTable(run.out, CSVBlanks::Kept);
        }
        for (const ExpectedCell& cell : expected) {
            size_t row = 0, column = 0;
            Position(cell.cell, &row, &column);
            const CSVTable& table = sheets[cell.sheet];
            const std::string field =
                row < table.size() && column < table[row].size() ? table[row][column] : "<no field>";
            seen[{cell.sheet, cell.cell}] = {"shown", field};
        }
    } else {
        const bool xls = road == Road::XLSReadByXlrd;
        const char* module = xls ? "xlrd" : "openpyxl";
        if (!HavePythonModule(module)) GTEST_SKIP() << "python3-" << module << " is needed to read the saved workbook";
        const std::string out = folder.native(xls ? "values.xls" : "values.xlsx");
        const TessaryRun run = RunTessary({"convert", source, out});
        ASSERT_EQ(run.status, 0) << run.err;
        const ToolRun read = RunPythonChecker("'" + ValuesFixture("read_back.py") + "' '" + out + "'");
        if (read.status == kToolMissing) GTEST_SKIP() << read.output;
        // A reader that refuses the file says so on its one line.
        ASSERT_EQ(read.status, 0) << read.output;
        for (const std::string& line : OutputLines(read.output)) {
            std::vector<std::string> fields;
            size_t from = 0;
            for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
                fields.push_back(line.substr(from, tab - from));
            fields.push_back(line.substr(from));
            ASSERT_EQ(fields.size(), 4u) << line;
            seen[{fields[0], fields[1]}] = {fields[2], fields[3]};
        }
    }

    std::map<std::string, CSVTable> shownAgain;
    if (road == Road::CatOfLibreOfficesXLS)
        for (const char* sheet : kSheetsLibreOfficeShowsAgain)
            shownAgain[sheet] =
                ParseCSVTable(ReadFileText(ValuesFixture(std::string("values-lo-") + sheet + ".csv")), CSVBlanks::Kept);

    for (ExpectedCell cell : expected) {
        SCOPED_TRACE(cell.sheet + "!" + cell.cell + " " + cell.formula);
        if (const auto again = shownAgain.find(cell.sheet);
            again != shownAgain.end() && ShownAgainByLibreOffice(cell)) {
            size_t row = 0, column = 0;
            Position(cell.cell, &row, &column);
            const CSVTable& table = again->second;
            ASSERT_TRUE(row < table.size() && column < table[row].size()) << "LibreOffice's CSV has no such field";
            cell.shown = table[row][column];
        }
        if (const Ruling* ruling = RulingFor(cell)) cell.shown = cell.value = ruling->value;
        const auto found = seen.find({cell.sheet, cell.cell});
        ASSERT_NE(found, seen.end()) << "the cell is missing";
        const auto& [kind, value] = found->second;
        const bool same = kind == "shown" ? SameShown(value, cell.shown) : SameValue(cell, kind, value);
        if (const Pending* pending = PendingFor(cell)) {
            EXPECT_FALSE(same) << "passes now: take it out of kPending (" << pending->waitsFor << ")";
            continue;
        }
        if (kind == "shown")
            EXPECT_TRUE(same) << "shown \"" << value << "\", LibreOffice shows \"" << cell.shown << "\"";
        else
            EXPECT_TRUE(same) << "read back " << kind << " " << value << ", LibreOffice has " << cell.kind << " "
                              << cell.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, TessaryValues,
                         ::testing::Values(Road::Cat, Road::CatOfOurXLS, Road::CatOfLibreOfficesXLS,
                                           Road::XLSReadByXlrd, Road::XLSXReadByOpenpyxl),
                         RoadName);

}  // namespace
}  // namespace tsr::testing
