// The formulas of tests/fixtures/formulas/formulas.tsv, computed by the engine as the program's
// convert command computes them, against the results LibreOffice gave for the same formulas (the
// NOTE beside the table says how they were made). Each row is checked on three roads: the table
// read as comma-separated text; that workbook saved as a binary workbook by us and read back; and
// the workbook LibreOffice saved with its own cached results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/support/CSVTable.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UTF8OutputStream.h"

using namespace tsr;

namespace {

// How a road treats a row: its result must equal LibreOffice's ("check"), must still differ until
// a fix lands ("pending"), or is not looked at ("-").
enum class OracleRowStatus { Check, Pending, Skip };

struct OracleRow {
    std::string cell;
    std::string content;
    std::string kind;  // as LibreOffice shows the result: number, date, time, datetime, logical, text, error
    std::string expected;  // numbers to 15 significant digits, dates and times as their serial numbers
    OracleRowStatus csv = OracleRowStatus::Check;
    OracleRowStatus xls = OracleRowStatus::Check;
    uint32_t column = 0;
    uint32_t row = 0;
};

OracleRowStatus oracleStatusOf(const std::string& word) {
    if (word == "pending") return OracleRowStatus::Pending;
    if (word == "-") return OracleRowStatus::Skip;
    EXPECT_EQ(word, "check") << "a status is check, pending or -";
    return OracleRowStatus::Check;
}

std::vector<std::string> splitOracleLine(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

bool parseOracleCell(const std::string& name, uint32_t& column, uint32_t& row) {
    size_t i = 0;
    column = 0;
    while (i < name.size() && name[i] >= 'A' && name[i] <= 'Z') column = column * 26 + uint32_t(name[i++] - 'A' + 1);
    if (i == 0 || i == name.size()) return false;
    row = uint32_t(std::strtoul(name.c_str() + i, nullptr, 10));
    if (row == 0) return false;
    --column;
    --row;
    return true;
}

std::vector<OracleRow> readOracleTable() {
    std::stringstream in(tsr::testing::ReadFileText(tsr::testing::FixturePath("formulas/formulas.tsv")));
    std::vector<OracleRow> rows;
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "cell\tcontent\tkind\texpected\tcsv\txls");
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = splitOracleLine(line);
        if (fields.size() != 6) {
            ADD_FAILURE() << "a row has six fields: " << line;
            continue;
        }
        OracleRow row{fields[0], fields[1], fields[2], fields[3], oracleStatusOf(fields[4]), oracleStatusOf(fields[5])};
        EXPECT_TRUE(parseOracleCell(row.cell, row.column, row.row)) << line;
        rows.push_back(row);
    }
    return rows;
}

std::string quoteOracleField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// The comma-separated text with every row's content in its cell, as a user would write the table.
std::string oracleTableAsCSV(const std::vector<OracleRow>& rows) {
    uint32_t height = 0, width = 0;
    for (const OracleRow& row : rows) {
        height = std::max(height, row.row + 1);
        width = std::max(width, row.column + 1);
    }
    std::vector<std::vector<std::string>> grid(height, std::vector<std::string>(width));
    for (const OracleRow& row : rows) grid[row.row][row.column] = row.content;
    std::string text;
    for (const auto& line : grid) {
        for (size_t i = 0; i < line.size(); ++i) text += (i ? "," : "") + quoteOracleField(line[i]);
        text += "\r\n";
    }
    return text;
}

// What the convert command does after reading a file, and the sheet as it then writes it.
tsr::testing::CSVTable recalculatedSheetText(Workbook* workbook) {
    workbook->ClearCache();
    Ref<tsr::testing::UTF8OutputStream> stream = make<tsr::testing::UTF8OutputStream>();
    Ref<MutableString> errorText = MutableString::create();
    EXPECT_TRUE(Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(0), stream, errorText));
    return tsr::testing::ParseCSVTable(stream->m_bytes);
}

bool parseOracleNumber(std::string text, double& number) {
    double scale = 1;
    if (!text.empty() && text.back() == '%') {
        text.pop_back();
        scale = 100;
    }
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end) / scale;
    return *end == '\0';
}

// Equal as shown: the engine shows fewer digits than the 15 LibreOffice's numbers carry.
bool sameOracleNumber(double shown, double expected) {
    return std::fabs(shown - expected) <= 1e-9 * std::fabs(expected);
}

// What the display text shows of a date or time: the date by its separator or a month name, the
// time by its colon.
std::string shownDateKind(std::string text) {
    for (const char* marker : {" AM", " PM"}) {
        if (const size_t at = text.find(marker); at != std::string::npos) text.erase(at, 3);
    }
    bool date = false, time = false;
    for (const char c : text) {
        if (c == '/' || c == '-' || std::isalpha(static_cast<unsigned char>(c))) date = true;
        if (c == ':') time = true;
    }
    return date && time ? "datetime" : date ? "date" : time ? "time" : "number";
}

// Empty when the engine's result is LibreOffice's, else the difference.
std::string oracleDifference(const OracleRow& row, Worksheet* sheet, const tsr::testing::CSVTable& shown) {
    std::string text;
    if (row.row < shown.size() && row.column < shown[row.row].size()) text = shown[row.row][row.column];
    const std::string got = "shows \"" + text + "\"";
    if (row.kind == "number") {
        double number = 0;
        if (!parseOracleNumber(text, number) || !sameOracleNumber(number, std::strtod(row.expected.c_str(), nullptr)))
            return got;
        return "";
    }
    if (row.kind == "date" || row.kind == "time" || row.kind == "datetime") {
        WorksheetError error;
        Ref<Cell> cell = sheet->GetCell(row.column, row.row);
        const double number = cell ? WorkbookHelper::GetCellNumberValue(cell, row.row, row.column, &error) : NAN;
        if (shownDateKind(text) != row.kind || !sameOracleNumber(number, std::strtod(row.expected.c_str(), nullptr)))
            return got + ", a " + shownDateKind(text) + " of value " + std::to_string(number);
        return "";
    }
    return text == row.expected ? "" : got;
}

// Checks every row the road looks at; a pending row must still differ, so that its marker goes
// as soon as the fix lands.
void expectOracleResults(const std::vector<OracleRow>& rows, Workbook* workbook, bool xlsColumn, const char* road) {
    const tsr::testing::CSVTable shown = recalculatedSheetText(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    for (const OracleRow& row : rows) {
        const OracleRowStatus status = xlsColumn ? row.xls : row.csv;
        if (status == OracleRowStatus::Skip) continue;
        const std::string difference = oracleDifference(row, sheet, shown);
        const std::string where = std::string(road) + ": " + row.cell + " " + row.content;
        if (status == OracleRowStatus::Check) {
            EXPECT_EQ(difference, "") << where << ": LibreOffice gives " << row.kind << " " << row.expected;
        } else {
            EXPECT_NE(difference, "") << where << " now gives LibreOffice's " << row.expected
                                      << ": mark the row check instead of pending";
        }
    }
    // Date and time texts reach other programs' readers as plain text: no narrow or no-break spaces.
    for (const auto& line : shown) {
        for (const std::string& text : line) {
            EXPECT_EQ(text.find("\u202F"), std::string::npos) << road << ": " << text;
            EXPECT_EQ(text.find("\u00A0"), std::string::npos) << road << ": " << text;
        }
    }
}

// The program's defaults, as the convert command runs with them.
class FormulaOracleTableTest : public ::testing::Test {
protected:
    void SetUp() override { resetFormatting(); }
    void TearDown() override { resetFormatting(); }
    static void resetFormatting() {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        RirizoReruzu::SetDefaultDateTimeFormats(0, 0);
    }

    Ref<Workbook> readTableAsCSV() {
        const std::string text = oracleTableAsCSV(rows);
        return CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                                   uint32_t(text.size()));
    }

    std::vector<OracleRow> rows = readOracleTable();
};

TEST_F(FormulaOracleTableTest, TableIsWellFormed) {
    ASSERT_GT(rows.size(), 100u);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t j = 0; j < i; ++j) EXPECT_NE(rows[i].cell, rows[j].cell) << "a cell holds one row";
        EXPECT_TRUE(rows[i].kind == "number" || rows[i].kind == "date" || rows[i].kind == "time" ||
                    rows[i].kind == "datetime" || rows[i].kind == "logical" || rows[i].kind == "text" ||
                    rows[i].kind == "error")
            << rows[i].cell << " " << rows[i].kind;
    }
}

TEST_F(FormulaOracleTableTest, CommaSeparatedText) {
    Ref<Workbook> workbook = readTableAsCSV();
    ASSERT_NE(workbook, nullptr);
    expectOracleResults(rows, workbook, false, "csv");
}

TEST_F(FormulaOracleTableTest, SavedAsBinaryWorkbookAndReadBack) {
    Ref<Workbook> original = readTableAsCSV();
    ASSERT_NE(original, nullptr);
    original->ClearCache();
    tsr::testing::TemporaryFolder folder;
    ErrorOb error;
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(original, folder.engine("table.xls"), &error, nullptr));
    Ref<Workbook> back = XLSReaderWriter::WorkbookFromXLSFile(folder.engine("table.xls"), &error, nullptr);
    ASSERT_NE(back, nullptr);
    expectOracleResults(rows, back, false, "our xls");
}

TEST_F(FormulaOracleTableTest, WorkbookSavedByLibreOffice) {
    ErrorOb error;
    Ref<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSFile(
        String::fromUTF8(tsr::testing::FixturePath("formulas/formulas.lo.xls")), &error, nullptr);
    ASSERT_NE(workbook, nullptr);
    expectOracleResults(rows, workbook, true, "LibreOffice's xls");
}

}  // namespace
