// Our writer's files read back by our reader: a workbook built here, and a LibreOffice-made file
// opened, edited and saved again, with and without a password.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

std::string DisplayTextAt(Worksheet* sheet, uint32_t column, uint32_t row) {
    return sheet->GetCellValue(column, row)->toUTF8();
}

// Every display text, sheet name, merge, frozen pane and set column width of a equals b's, except
// at the one position skipped (sheet, column, row).
void ExpectSameWorkbook(Workbook* a, Workbook* b, int32_t skipSheet = -1, uint32_t skipColumn = 0,
                        uint32_t skipRow = 0) {
    ASSERT_EQ(a->GetWorksheetCount(), b->GetWorksheetCount());
    for (uint32_t i = 0; i < a->GetWorksheetCount(); ++i) {
        Worksheet* x = a->FindWorksheetByIndex(i);
        Worksheet* y = b->FindWorksheetByIndex(i);
        EXPECT_EQ(x->GetName()->toUTF8(), y->GetName()->toUTF8());
        const uint32_t rows = std::max(x->GetRowCount(), y->GetRowCount());
        const uint32_t columns = std::max(x->GetColCount(), y->GetColCount());
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c) {
                if (int32_t(i) == skipSheet && c == skipColumn && r == skipRow) continue;
                // Formula cells are the formula writer's round trip, tested with it.
                Ref<Cell> cell = x->GetCell(c, r);
                if (cell && cell->GetCellType() == CellBase::CellTypeFormula) continue;
                EXPECT_EQ(DisplayTextAt(x, c, r), DisplayTextAt(y, c, r))
                    << "sheet " << i << " column " << c << " row " << r;
            }
        EXPECT_EQ(x->GetFrozenRows(), y->GetFrozenRows());
        EXPECT_EQ(x->GetFrozenCols(), y->GetFrozenCols());
        EXPECT_EQ(x->GetMergeInfo()->count(), y->GetMergeInfo()->count()) << "sheet " << i;
        // The default width goes out in whole characters (DEFCOLWIDTH); widths set on columns exactly.
        for (uint32_t c = 0; c < std::min(columns, 256u); ++c)
            if (x->GetColWidth(c) != x->GetDefaultColWidth()) {
                EXPECT_NEAR(x->GetColWidth(c), y->GetColWidth(c), 0.5) << "sheet " << i << " column " << c;
            }
    }
}

Ref<Workbook> ReadBack(Workbook* book, WorkbookUIInfo* saveOptions, WorkbookUIInfo* readOptions) {
    ErrorOb error;
    Ref<MutableData> data = XLSReaderWriter::WorkbookToXLSData(book, &error, saveOptions);
    EXPECT_NE(data, nullptr) << (error.ErrorString() ? error.ErrorString()->toUTF8() : "");
    if (!data) return nullptr;
    ErrorOb readError;
    return XLSReaderWriter::WorkbookFromXLSData(data.get(), &readError, readOptions);
}

TEST(XLSWriteRoundTrip, BuiltWorkbookReadsBackWithItsValuesAndLayout) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* data = book->CreateWorksheet(u"Data"_s.get(), 4, 4).get();
    Worksheet* more = book->CreateWorksheet(u"\u0416\u0443\u043A"_s.get(), 4, 4).get();
    const char16_t* typed[][3] = {{u"0", u"0", u"Name"}, {u"1", u"0", u"12"},           {u"2", u"0", u"-0.125"},
                                  {u"3", u"0", u"TRUE"}, {u"0", u"1", u"\u4E2D\u6587"}, {u"1", u"1", u"0.00025"},
                                  {u"0", u"40", u"far"}, {u"2", u"2", u"123456789012"}};
    for (const auto& t : typed) {
        WorksheetError error;
        data->SetCellValue(uint32_t(std::stoul(String::literal(t[0])->toUTF8())),
                           uint32_t(std::stoul(String::literal(t[1])->toUTF8())), String::literal(t[2]).get(), &error);
    }
    data->MergeCells(5, 5, 2, 1);
    data->SetColWidths(1, 2, 150);
    data->DoSetFrozenState(2, 1, 0, 0, true);
    WorksheetError error;
    more->SetCellValue(3, 3, u"only"_s.get(), &error);
    Ref<Workbook> back = ReadBack(book.get(), nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    ExpectSameWorkbook(book.get(), back.get());
}

// Defined names travel as NAME records: the workbook's and each sheet's own (its itab), a cell or
// a range of any sheet, and INDIRECT finds the sheet's own before the workbook's after the read.
TEST(XLSWriteRoundTrip, DefinedNamesKeepTheirSheets) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* data = book->CreateWorksheet(u"Data"_s.get(), 4, 4).get();
    Worksheet* other = book->CreateWorksheet(u"Other"_s.get(), 4, 4).get();
    const char16_t* cells[][2] = {{u"10", u"100"}, {u"20", u"200"}};
    for (uint32_t row = 0; row < 2; ++row) {
        WorksheetError error;
        data->SetCellValue(0, row, String::literal(cells[row][0]).get(), &error);
        other->SetCellValue(0, row, String::literal(cells[row][1]).get(), &error);
    }
    book->AddNamedValue(u"Rate"_s, CellReference::cellReference(data, other, 0, 0, true, true));
    book->AddNamedValue(u"Rate"_s, CellReference::cellReference(data, data, 0, 1, true, true), data);
    book->AddNamedValue(u"Pair"_s, CellRange::cellRange(data, other, 0, 0, 0, 1, true, true, true, true), other);
    book->AddNamedValue(u"Column"_s, CellRange::cellRange(data, data, 0, 0, 0, 1048575, true, true, true, true));
    const char16_t* formulas[] = {u"=INDIRECT(\"Rate\")", u"=INDIRECT(\"Other!Rate\")",
                                  u"=SUM(INDIRECT(\"Other!Pair\"))", u"=SUM(INDIRECT(\"Pair\"))",
                                  u"=SUM(INDIRECT(\"Column\"))"};
    for (uint32_t row = 0; row < 5; ++row) {
        WorksheetError error;
        data->SetCellValue(1, row, String::literal(formulas[row]).get(), &error);
    }
    Ref<Workbook> back = ReadBack(book.get(), nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetNamedValueCount(), 4u);
    Worksheet* backData = back->FindWorksheetByIndex(0);
    Worksheet* backOther = back->FindWorksheetByIndex(1);
    // The cells each stands for, on the sheet it refers to (named when the name is read from
    // another: the workbook's names are read on the first sheet, a sheet's own on its sheet).
    struct Expected {
        const char16_t* name;
        Worksheet* scope;
        Worksheet* referred;
        const char* cells;
    } expected[] = {{u"Rate", nullptr, backOther, "Other!$A$1"},
                    {u"Rate", backData, backData, "$A$2"},
                    {u"Pair", backOther, backOther, "$A$1:$A$2"},
                    {u"Column", nullptr, backData, "$A:$A"}};
    for (const Expected& e : expected) {
        const int32_t index = back->FindNamedValueIndex(String::literal(e.name).get(), e.scope);
        ASSERT_GE(index, 0) << String::literal(e.name)->toUTF8();
        auto* reference = cast<CellRefBase>(back->GetNamedValue(uint32_t(index))->GetValue());
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->GetRefWorksheet(), e.referred) << e.cells;
        EXPECT_EQ(reference->GetEditString(false)->toUTF8(), e.cells);
    }
    const char* shown[] = {"20", "#REF!", "300", "#REF!", "30"};
    for (uint32_t row = 0; row < 5; ++row) EXPECT_EQ(DisplayTextAt(backData, 1, row), shown[row]) << row;
}

TEST(XLSWriteRoundTrip, LibreOfficeFileOpenedEditedAndSavedReadsBack) {
    const std::string path = tsr::testing::FixturePath("xls/xlsread/lo_mixed.xls");
    ErrorOb error;
    Ref<Workbook> original = XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path).get(), &error, nullptr);
    ASSERT_NE(original, nullptr);
    Ref<Workbook> edited = XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path).get(), &error, nullptr);
    ASSERT_NE(edited, nullptr);
    Worksheet* first = edited->FindWorksheetByIndex(0);
    WorksheetError typeError;
    first->SetCellValue(7, 3, u"edited here"_s.get(), &typeError);

    Ref<Workbook> back = ReadBack(edited.get(), nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    ExpectSameWorkbook(original.get(), back.get(), 0, 7, 3);
    EXPECT_EQ(DisplayTextAt(back->FindWorksheetByIndex(0), 7, 3), "edited here");

    // The same with a password: it opens with it, and not without it.
    auto options = make<WorkbookUIInfo>();
    options->m_psPassword = u"tessary"_s;
    auto readOptions = make<WorkbookUIInfo>();
    readOptions->m_psPassword = u"tessary"_s;
    Ref<Workbook> locked = ReadBack(edited.get(), options.get(), readOptions.get());
    ASSERT_NE(locked, nullptr);
    ExpectSameWorkbook(original.get(), locked.get(), 0, 7, 3);
    auto wrong = make<WorkbookUIInfo>();
    wrong->m_psPassword = u"other"_s;
    EXPECT_EQ(ReadBack(edited.get(), options.get(), wrong.get()), nullptr);
}

}  // namespace
}  // namespace tsr
