// Formulas written by other programs, decoded to the text those programs report for them. The
// records come from the .xls fixtures (see the NOTE beside them); the globals are read here just
// far enough to give the decoder its context.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/String.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/LittleEndian.h"

namespace tsr {
namespace {

using Bytes = std::vector<uint8_t>;

struct FixtureRecord {
    uint16_t type;
    Bytes body;
};

std::string FormulaFixture(const std::string& name) { return tsr::testing::FixturePath("xls/formulas/" + name); }

std::vector<FixtureRecord> LoadRecords(const std::string& name) {
    std::ifstream in(FormulaFixture(name));
    std::vector<FixtureRecord> records;
    std::string type;
    std::string hex;
    while (in >> type) {
        std::getline(in, hex);
        FixtureRecord record{static_cast<uint16_t>(std::stoul(type, nullptr, 16)), {}};
        std::istringstream digits(hex);
        std::string all;
        digits >> all;
        record.body = tsr::testing::HexBytes(all);
        records.push_back(std::move(record));
    }
    return records;
}

using tsr::testing::LE16At;

// A BIFF8 string of count characters whose option byte is at offset; the offset after it.
std::u16string Biff8String(const Bytes& b, size_t& at, size_t count) {
    const bool wide = (b[at++] & 0x01) != 0;
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
        text.push_back(wide ? static_cast<char16_t>(LE16At(b, at)) : static_cast<char16_t>(b[at]));
        at += wide ? 2 : 1;
    }
    return text;
}

struct Expected {
    uint32_t sheet;
    uint32_t row;
    uint32_t column;
    std::string text;
};

std::vector<Expected> LoadExpected(const std::string& name) {
    std::ifstream in(FormulaFixture(name));
    std::vector<Expected> lines;
    Expected e;
    while (in >> e.sheet >> e.row >> e.column) {
        std::getline(in, e.text);
        e.text.erase(0, 1);
        lines.push_back(e);
    }
    return lines;
}

class FixtureWorkbook {
public:
    explicit FixtureWorkbook(const std::string& records) {
        book = make<Workbook>();
        context = make<XLSInfo>(book.get(), nullptr);
        int32_t substream = -1;
        uint16_t lastFormulaRow = 0;
        uint16_t lastFormulaColumn = 0;
        for (const FixtureRecord& r : LoadRecords(records)) {
            const Bytes& b = r.body;
            switch (r.type) {
                case 0x0809:
                    if (substream >= 0) {
                        context->m_currentSheet.m_pCurrentWorksheet =
                            book->FindWorksheetByIndex(static_cast<uint32_t>(substream));
                        context->m_currentSheet.m_wCurrentWorksheetBIFFVersion = LE16At(b, 0);
                    } else {
                        context->m_wBIFFVersion = LE16At(b, 0);
                    }
                    ++substream;
                    break;
                case 0x0085: {
                    size_t at = 7;
                    book->CreateWorksheet(String::create(Biff8String(b, at, b[6])), 4, 4);
                    break;
                }
                case 0x01AE:
                    context->m_names.m_pSupportingWorkbooks.push_back(
                        make<SupportingWorkbook>(b.data(), uint32_t(b.size())));
                    break;
                case 0x0023: {
                    const auto& books = context->m_names.m_pSupportingWorkbooks;
                    if (books.empty() || books.back()->m_wCCH != 0x3A01 || (LE16At(b, 0) & 0x18) != 0) break;
                    size_t at = 7;
                    context->m_names.m_pExternalNames.push_back(String::create(Biff8String(b, at, b[6])));
                    break;
                }
                case 0x0017:
                    context->m_names.m_pExternSheet = b;
                    context->m_names.m_bHasExternSheet = true;
                    break;
                case 0x0018: {
                    size_t at = 14;
                    context->m_names.m_pNames.push_back(String::create(Biff8String(b, at, b[3])));
                    const uint16_t tokens = LE16At(b, 4);
                    context->m_names.m_pNameFormulas.emplace_back(b.begin() + long(at), b.begin() + long(at + tokens));
                    break;
                }
                case 0x0006:
                case 0x0406:
                    // As the worksheet reader does: the cached result first, then the formula over it.
                    XLSReaderWriter::SetFormulaCachedResult(context.get(), context->m_currentSheet.m_pCurrentWorksheet,
                                                            b.data(), uint32_t(b.size()));
                    XLSReaderWriter::ParseFormula(context.get(), context->m_currentSheet.m_pCurrentWorksheet, b.data(),
                                                  uint32_t(b.size()));
                    lastFormulaRow = LE16At(b, 0);
                    lastFormulaColumn = LE16At(b, 2);
                    break;
                case 0x0207:
                    XLSReaderWriter::ParseFormulaString(context.get(), context->m_currentSheet.m_pCurrentWorksheet,
                                                        lastFormulaColumn, lastFormulaRow, b.data(),
                                                        uint32_t(b.size()));
                    break;
                case 0x04BC: {
                    // As the worksheet reader does: the master cell gets the formula at once.
                    const uint16_t firstRow = LE16At(b, 0);
                    const uint16_t lastRow = LE16At(b, 2);
                    const uint16_t length = LE16At(b, 8);
                    uint32_t position = 10;
                    Ref<MutableArray> stack = XLSReaderWriter::ParseExpression(
                        context.get(), context->m_currentSheet.m_pCurrentWorksheet, b.data(), uint32_t(b.size()),
                        position, length, firstRow, b[4], nullptr);
                    XLSReaderWriter::SetupCellValueFromExpressionStack(
                        context.get(), context->m_currentSheet.m_pCurrentWorksheet, stack.get(), firstRow, b[4], true);
                    const int32_t cells = (lastRow - firstRow + 1) * (b[5] - b[4] + 1);
                    context->AddSharedExpression(firstRow, lastRow, b[4], b[5], b.data(), uint32_t(b.size()), 10,
                                                 length, cells - 1);
                    break;
                }
                case 0x0221:
                    XLSReaderWriter::ParseArrayFormula(context.get(), context->m_currentSheet.m_pCurrentWorksheet,
                                                       b.data(), uint32_t(b.size()));
                    break;
                default: break;
            }
        }
    }

    // The formula text of a cell, or "cached: <value>" for a cell that kept its cached result.
    std::string Text(const Expected& e) const {
        Ref<Cell> cell = book->FindWorksheetByIndex(e.sheet)->GetCell(e.column, e.row);
        if (!cell) return "(none)";
        Ref<String> text = cell->GetEditString(true);
        const std::string utf8 = text ? text->toUTF8() : "(null)";
        return cell->GetCellType() == CellBase::CellTypeFormula ? utf8 : "cached: " + utf8;
    }

    Ref<Workbook> book;
    Ref<XLSInfo> context;
};

void CheckFixture(const std::string& stem, const std::map<std::string, std::string>& differences) {
    FixtureWorkbook workbook(stem + ".records.txt");
    const std::vector<Expected> expected = LoadExpected(stem + ".expected.txt");
    ASSERT_FALSE(expected.empty());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        auto found = differences.find(e.text);
        EXPECT_EQ(workbook.Text(e), found == differences.end() ? e.text : found->second)
            << "sheet " << e.sheet << " row " << e.row << " column " << e.column;
    }
}

TEST(XLSFormulaFixture, WrittenByXlwt) {
    // The other reader writes the logical constants as calls.
    CheckFixture("formulas.xlwt", {{"=TRUE()", "=TRUE"},
                                   {"=NOT(FALSE())", "=NOT(FALSE)"},
                                   {"=VLOOKUP(2,D1:E3,2,FALSE())", "=VLOOKUP(2,D1:E3,2,FALSE)"}});
}

TEST(XLSFormulaFixture, WrittenByLibreOffice) {
    CheckFixture("formulas.lo", {
                                    // The other reader shows an omitted argument as 0 and the #N/A
                                    // constant as a call; ours shows it empty, as typed.
                                    {"=IF(D1>1,0,2)", "=IF(D1>1,,2)"},
                                    {"=NA()", "=#N/A"},
                                    // A percent of a reference follows it, read as written.
                                    {"=D1%", "=D1%"},
                                    {"=(D1+D2)%", "=(D1+D2)%"},
                                    // Decoded without the workbook's names, a name of a
                                    // reference stands for what it names.
                                    {"=SUM(MyRange)", "=SUM(Sheet2!$A$1:$B$2)"},
                                    {"=MyCell*2", "=$D$3*2"},
                                    // No model form: sheet spans, unions, intersections, DPRODUCT.
                                    {"=SUM(Sheet1!D1:Sheet2!D1)", "cached: 1"},
                                    {"=SUM((D1:D2~E1:E2))", "cached: 33"},
                                    {"=SUM(D1:E3!E1:E2)", "cached: 30"},
                                    {"=DPRODUCT(D1:E3,1,D1:D2)", "cached: 2"},
                                });
}

// The same files through the whole reader: every formula it does not keep as a cached result is
// the one decoded from its records above, but that the workbook keeps its names, so a formula
// that uses one shows the name as the file has it.
TEST(XLSFormulaFixture, WholeReaderGivesTheSameFormulas) {
    for (const std::string stem : {"formulas.xlwt", "formulas.lo"}) {
        SCOPED_TRACE(stem);
        FixtureWorkbook records(stem + ".records.txt");
        Ref<String> path = String::createFromUTF8(FormulaFixture(stem + ".xls"));
        Ref<Workbook> read = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
        ASSERT_TRUE(read);
        int32_t formulas = 0;
        for (const Expected& e : LoadExpected(stem + ".expected.txt")) {
            Ref<Cell> cell = read->FindWorksheetByIndex(e.sheet)->GetCell(e.column, e.row);
            ASSERT_TRUE(cell) << e.text;
            if (cell->GetCellType() != CellBase::CellTypeFormula) continue;
            ++formulas;
            const bool usesName =
                e.text.find("MyRange") != std::string::npos || e.text.find("MyCell") != std::string::npos;
            EXPECT_EQ(cell->GetEditString(true)->toUTF8(), usesName ? e.text : records.Text(e)) << e.text;
        }
        EXPECT_GE(formulas, 20);
    }
}

}  // namespace
}  // namespace tsr
