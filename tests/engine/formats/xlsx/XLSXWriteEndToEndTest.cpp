// Workbooks written as XLSX and opened by independent readers: the package must be a sound zip
// of well-formed parts, and openpyxl, LibreOffice and gnumeric must read the model's values,
// types and layout from it. The checks are in tests/fixtures/xlsx/write/check_written_xlsx.py,
// which says how the workbooks here come about; it skips a tool that is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// The result already includes its quotes, so callers insert it directly as a JSON value.
std::string writtenJsonText(const std::string& text) { return tsr::testing::XLSXJsonText(text); }

// A null string becomes an empty JSON string, so missing text and empty text look the same to the
// checker.
std::string writtenJsonText(const String* text) { return writtenJsonText(text ? text->toUTF8() : std::string()); }

// Seventeen significant digits are enough to bring any finite double back exactly; 0.1 is written
// as 0.10000000000000001. Fewer digits could hide or invent a difference in the last bits.
std::string writtenJsonNumber(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.17g", value);
    return digits;
}

// Gives empty text for a missing element and for a missing attribute alike, so callers can test
// for absence with empty().
std::string writtenAttribute(const XMLTag* tag, const char16_t* name) {
    Ref<String> value = tag ? tag->GetUnquotedAttributeValue(String::literal(name).get()) : nullptr;
    return value ? value->toUTF8() : std::string();
}

// What the model holds at a written cell, in the terms the checker compares: the kind (n number,
// d date, s text, b logical, e error) and the value. The written element says only which kind a
// formula's result is; its value comes from the model's own evaluation.
std::string writtenCellExpectation(Cell* cell, const XMLTag* cellTag) {
    const uint32_t none = 0xFFFFFFFFu;
    WorksheetError error;
    std::string kind, value;
    bool formula = false;
    const std::string t = writtenAttribute(cellTag, u"t");
    switch (cell->GetCellType()) {
        // Empty text tells the caller to leave the cell out, so a cell that has only a format is
        // not checked.
        case CellBase::CellTypeEmpty: return "";
        case CellBase::CellTypeText:
            kind = "s";
            value = writtenJsonText(WorkbookHelper::GetCellValue(cell, none, none, nullptr, &error).get());
            break;
        case CellBase::CellTypeLogical:
            kind = "b";
            value = cell->GetNumber_() != 0 ? "true" : "false";
            break;
        case CellBase::CellTypeError:
            kind = "e";
            value = writtenJsonText(WorkbookHelper::GetErrorValue(int32_t(cell->GetNumber_())).get());
            break;
        case CellBase::CellTypeFormula: {
            formula = true;
            // Unlike the other formula results, the error's text is taken from the written v
            // element and not from the model, so this branch checks that readers see what was
            // written.
            if (t == "e") {
                kind = "e";
                XMLTag* v = cellTag->FindSubTag(String::literal(u"v").get(), 0);
                // The writer sets the text as a whole, which the element keeps apart from parsed text.
                value =
                    writtenJsonText(v ? (v->CTextOverride() ? v->CTextOverride() : v->GetCText(true).get()) : nullptr);
            } else if (t == "b") {
                kind = "b";
                value = WorkbookHelper::GetCellLogicalValue(cell, none, none, &error) ? "true" : "false";
            } else if (t == "str") {
                kind = "s";
                value = writtenJsonText(WorkbookHelper::GetCellValue(cell, none, none, nullptr, &error).get());
            } else {
                // Any other t, including none at all, is taken as a numeric result.
                kind = "n";
                value = writtenJsonNumber(WorkbookHelper::GetCellNumberValue(cell, none, none, &error));
            }
            break;
        }
        default: {
            const double number = cell->GetNumber_();
            // Infinity and NaN cannot be written as JSON numbers; such a cell is expected to show
            // up as the error #NUM!.
            if (!std::isfinite(number)) {
                kind = "e";
                value = "\"#NUM!\"";
            } else {
                // A date keeps its plain number as the value and differs from a number only in the
                // kind.
                kind = cell->GetCellType() == CellBase::CellTypeDateTime ? "d" : "n";
                value = writtenJsonNumber(number);
            }
            break;
        }
    }
    CellFormat* format = cell->GetFormat();
    std::string style;
    // A cell without a format gets no style keys at all. The text starts with a comma because it
    // is appended to an object that already has members.
    if (format) {
        const int32_t hAlign = format->GetHAlign();
        const char* horizontal = hAlign == 0   ? "null"
                                 : hAlign == 1 ? "\"center\""
                                 : hAlign == 3 ? "\"left\""
                                               : "\"right\"";
        const uint32_t fill = format->GetBackgroundColor_();
        char fillText[16] = "null";
        // The colour sits in the upper 24 bits, so 0xFF0000FF becomes "FF0000". The value
        // 0xFFFFFF00 stands for no fill and stays null.
        if (fill != 0xFFFFFF00u) std::snprintf(fillText, sizeof fillText, "\"%06X\"", fill >> 8);
        style = ",\"bold\":" + std::string(format->GetBold() ? "true" : "false") +
                ",\"italic\":" + (format->GetItalic() ? "true" : "false") +
                ",\"font\":" + (format->GetFontName() ? writtenJsonText(format->GetFontName()) : "null") +
                ",\"fill\":" + fillText + ",\"top\":" + (format->GetTopBorderStyle() != 0 ? "true" : "false") +
                ",\"horizontal\":" + horizontal + ",\"wrap\":" + (format->GetWrap() ? "true" : "false");
    }
    return "{\"ref\":" + writtenJsonText(writtenAttribute(cellTag, u"r")) + ",\"kind\":\"" + kind +
           "\",\"value\":" + value + ",\"formula\":" + (formula ? "true" : "false") + style + "}";
}

// The expectations of every sheet, read from the model and from where the writer put each cell.
std::string writtenWorkbookExpectations(Workbook* book, XLSXDocument* package) {
    std::string sheets;
    // Sheets are paired by index, so the writer must keep the model's sheet order. The walk
    // follows the written rows and cells and looks each one up in the model.
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) {
        Worksheet* sheet = book->FindWorksheetByIndex(i);
        XLSXWorksheet* written = package->GetXLSXWorkbook()->GetWorksheet(i);
        XMLTag* root = written->m_pXMLWorksheetDocument_->GetRootTag();
        XMLTag* sheetData = root->FindSubTag(String::literal(u"sheetData").get(), 0);
        std::string cells, heights;
        for (uint32_t r = 0; sheetData && r < sheetData->GetSubTagCount(); ++r) {
            XMLTag* rowTag = sheetData->GetSubTag(r);
            // Each written row needs a number here, since std::stoul throws on empty text.
            // Subtracting 1 gives the model's index.
            const uint32_t row = uint32_t(std::stoul(writtenAttribute(rowTag, u"r"))) - 1;
            // The written ht only decides whether a height is expected; the number itself comes
            // from the model, so a wrong conversion by the writer is caught. A stored height of 40
            // is expected as 30.
            if (!writtenAttribute(rowTag, u"ht").empty())
                heights += std::string(heights.empty() ? "" : ",") + "\"" + std::to_string(row + 1) +
                           "\":" + writtenJsonNumber(sheet->GetRowDefaultFormat(row)->GetHeight_() * 0.75);
            Ref<MutableArray> list = sheet->GetRow(row);
            for (uint32_t c = 0; c < rowTag->GetSubTagCount(); ++c) {
                XMLTag* cellTag = rowTag->GetSubTag(c);
                uint32_t column = 0;
                // The column is taken from the written reference and not from the position in the
                // row, because rows may leave out cells. The row is already known, so it is not
                // asked for.
                XLSXHelper::CellPositionFromRef(cellTag->GetUnquotedAttributeValue(String::literal(u"r").get())->view(),
                                                nullptr, &column);
                Ref<Cell> cell = sheet->GetCell(column, row);
                const std::string expectation = cell ? writtenCellExpectation(cell.get(), cellTag) : "";
                if (!expectation.empty()) cells += std::string(cells.empty() ? "" : ",") + expectation;
            }
        }
        std::string merges;
        if (MutableArray* infos = sheet->GetMergeInfo())
            for (uint32_t m = 0; m < infos->count(); ++m)
                if (auto* holder = cast<CellHolder>(infos->objectAtIndex(m))) {
                    // The merge sizes count the cells beyond the first one, so they are added
                    // straight to the holder's position: row 4, column 0 with 2 more columns and 1
                    // more row is A5:C6. A holder with neither is not a merge.
                    CellFormat* f = holder->m_pCell->GetFormat();
                    if (!f || (f->GetMergeCols() == 0 && f->GetMergeRows() == 0)) continue;
                    merges += std::string(merges.empty() ? "" : ",") +
                              writtenJsonText(XLSXHelper::GetRefFromDimension(holder->m_uiRow, holder->m_uiCol,
                                                                              holder->m_uiRow + f->GetMergeRows(),
                                                                              holder->m_uiCol + f->GetMergeCols()));
                }
        // Keys are column numbers from 1, and a stored width of 180 is expected as 18. Only the
        // first 200 columns are listed.
        std::string widths;
        if (MutableArray* columns = sheet->GetColDefaults_())
            for (uint32_t c = 0; c < columns->count() && c < 200; ++c)
                if (auto* f = cast<CellFormat>(columns->objectAtIndex(c)))
                    widths += std::string(widths.empty() ? "" : ",") + "\"" + std::to_string(c + 1) +
                              "\":" + writtenJsonNumber(f->GetWidth_() / 10.0);
        std::string pane = "null";
        // The frozen counts, read as indexes, name the first cell that scrolls: 2 rows and 1
        // column give B3. With nothing frozen the pane stays null.
        if (sheet->GetFrozenRows() || sheet->GetFrozenCols())
            pane = writtenJsonText(XLSXHelper::GetRefFromDimension(sheet->GetFrozenRows(), sheet->GetFrozenCols(),
                                                                   sheet->GetFrozenRows(), sheet->GetFrozenCols()));
        sheets += std::string(i ? "," : "") + "{\"name\":" + writtenJsonText(sheet->GetName().get()) + ",\"cells\":[" +
                  cells + "],\"merges\":[" + merges + "],\"widths\":{" + widths + "},\"heights\":{" + heights +
                  "},\"pane\":" + pane + "}";
    }
    return "{\"sheets\":[" + sheets + "]}";
}

// Shared by the tests below: each one prepares a workbook, by hand or through a reader, and ends
// with CheckWritten. The base class supplies the book and sheet that the hand-built test fills.
class XLSXWriteEndToEnd : public tsr::testing::FormattingTest {
protected:
    // Writes the workbook, its expectations and runs the checker on them.
    void CheckWritten(Workbook* workbook, const std::string& name) {
        // A skip or a failed assertion returns only from this method and not from the test, so
        // callers make it their last step.
        if (!tsr::testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
        auto package = make<XLSXDocument>();
        // The empty package has to be set up first, since the writer fills the workbook it
        // contains.
        XLSXHelper::SetupEmptyXLSXDocument(package.get(), false);
        XLSXReaderWriter::SetupXLSXWorkbookFromWorkbook(workbook, package->GetXLSXWorkbook());
        const std::string path = folder.native(name + ".xlsx");
        ASSERT_TRUE(package->SaveToFile(String::fromUTF8(path).get()));
        // The expectations need the package after writing, because they read the cell references
        // and formula result types from its XML tree.
        folder.write(name + ".json", writtenWorkbookExpectations(workbook, package.get()));
        const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
            std::string(TSR_SOURCE_DIR) + "/tests/fixtures/xlsx/write/check_written_xlsx.py " + path + " " +
            folder.native(name + ".json"));
        // A missing tool skips the test instead of failing it; any other status than 0 fails and
        // shows the checker's output.
        if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
    }

    // Holds both the workbook and its expectations, so it has to last until the checker has
    // finished.
    tsr::testing::TemporaryFolder folder;
};

TEST_F(XLSXWriteEndToEnd, HandBuiltModel) {
    sheet->SetName(String::literal(u"R&D<\"x\">"));
    // Column comes before row, so type(2, 1, ...) fills C2. Typing is used for entries whose kind
    // follows from the text, such as a date, a percentage, a logical or a formula.
    auto type = [&](uint32_t column, uint32_t row, const char16_t* text) {
        tsr::testing::TypeIntoCell(sheet, column, row, text);
    };
    // The outer spaces are part of the value and must survive in every reader.
    PutText(0, 0, u"  padded  ");
    // XML 1.0 does not allow these two control characters, so they have to be written as _xHHHH_
    // escapes. The literal _x0041_ must then be escaped itself, or a reader would turn it into the
    // letter A.
    PutText(1, 0, u"bell\u0007and\u001Fescape _x0041_");
    PutNumber(2, 0, 1.0 / 3);
    PutNumber(3, 0, 1e-15);
    // The smallest positive double, which is lost if the number is written or read with too little
    // precision or range.
    PutNumber(4, 0, 5e-324);
    type(0, 1, u"#DIV/0!");
    type(1, 1, u"=1/0");
    type(2, 1, u"3/14/2021");
    type(3, 1, u"12.5%");
    type(4, 1, u"TRUE");
    // This row covers each kind of formula result: numbers, text, a logical and an error.
    type(0, 2, u"=C1*3");
    type(1, 2, u"=ROUND(C1,4)");
    type(2, 2, u"=A1&\"!\"");
    type(3, 2, u"=C1>D1");
    type(4, 2, u"=SQRT(-1)");
    PutText(0, 4, u"merged");
    sheet->MergeCells(0, 4, 2, 1);
    sheet->SetFrozenState(2, 1, 0, 0);
    sheet->SetColWidths(0, 2, 180);
    sheet->SetColWidths(3, 1, 95);
    sheet->SetRowHeights(6, 1, 40);
    PutText(0, 6, u"styled");
    sheet->SetCellBold(0, 6, true);
    sheet->SetCellFontName(0, 6, String::literal(u"Arial").get());
    sheet->SetCellBackgroundColor(1, 6, 0xFF0000FF);
    PutNumber(1, 6, 7);
    sheet->SetCellTopBorderStyle(2, 6, 1);
    PutNumber(2, 6, 8);
    sheet->SetCellHAlign(3, 6, 1);
    sheet->SetCellWrap(3, 6, true);
    PutText(3, 6, u"centred and wrapped");
    Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"Second"), 0, 0);
    // The formula refers to a sheet whose name contains &, < and quotes, so the name must be
    // escaped in the formula text too and still match the sheet.
    tsr::testing::TypeIntoCell(second, 0, 0, u"='R&D<\"x\">'!C1*2");
    CheckWritten(book, "model");
}

TEST_F(XLSXWriteEndToEnd, WorkbookFromCSV) {
    // The quoted comma keeps "Smith, J" in one field. With the header in row 1, the total in B4 is
    // 12.5 + 0.1 = 12.6, and C2 and C3 use it before it appears, so evaluation cannot simply go
    // from top to bottom.
    const std::string csv = "name,amount,share\n\"Smith, J\",12.5,=B2/B4\nLee,0.1,=B3/B4\ntotal,=B2+B3,=SUM(C2:C3)\n";
    Ref<Workbook> workbook =
        CSVHelper::ReadWorkbookFromCSVBytes(reinterpret_cast<const uint8_t*>(csv.data()), uint32_t(csv.size()));
    ASSERT_TRUE(workbook);
    CheckWritten(workbook.get(), "csv");
}

class XLSXWriteFromXLSFixture : public XLSXWriteEndToEnd, public ::testing::WithParamInterface<const char*> {};

// The LibreOffice-made binary fixtures (their NOTEs say how), read and written again as XLSX.
TEST_P(XLSXWriteFromXLSFixture, ReadsBackInEveryReader) {
    const std::vector<uint8_t> bytes = tsr::testing::ReadFileBytes(tsr::testing::FixturePath(GetParam()));
    // Stops with the fixture's name when the file is missing or empty, instead of failing later in
    // the reader.
    ASSERT_FALSE(bytes.empty()) << GetParam();
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    WorkbookUIInfo ui;
    ErrorOb error;
    Ref<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(data.get(), &error, &ui);
    ASSERT_TRUE(workbook) << GetParam();
    CheckWritten(workbook.get(), "fixture");
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, XLSXWriteFromXLSFixture,
                         ::testing::Values("xls/xlsread/lo_mixed.xls", "xls/xlsread/lo_book.xls",
                                           "xls/formats/formats-lo.xls", "xls/display/display-lo.xls"));

}  // namespace
}  // namespace tsr
