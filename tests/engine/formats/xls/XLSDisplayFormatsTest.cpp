// Cells read from binary workbooks show what their number formats say: every case of
// tests/fixtures/xls/display (one written by another writer, one saved again by LibreOffice, which
// escapes and renames codes its own way) shows LibreOffice's own display text.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Date.h"
#include "tests/support/CSVTable.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

std::string DisplayFixture(const std::string& name) { return tsr::testing::FixturePath("xls/display/" + name); }

class XLSDisplayFormatsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(XLSDisplayFormatsTest, EveryCellShowsLibreOfficesText) {
    const std::string stem = GetParam();
    ErrorOb error;
    Ref<Workbook> wb =
        XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(DisplayFixture(stem + ".xls")).get(), &error, nullptr);
    ASSERT_NE(wb, nullptr);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    const tsr::testing::CSVTable theirs =
        tsr::testing::ParseCSVTable(tsr::testing::ReadFileText(DisplayFixture(stem + "-Formats.csv")));
    ASSERT_GT(theirs.size(), 40u);
    for (uint32_t row = 0; row < theirs.size(); ++row) {
        ASSERT_GE(theirs[row].size(), 2u) << "row " << row + 1;
        EXPECT_EQ(sheet->GetCellValue(1, row)->toUTF8(), theirs[row][1])
            << "row " << row + 1 << ", format " << theirs[row][0];
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, XLSDisplayFormatsTest, ::testing::Values("display", "display-lo"));

// The file's string goes back unchanged, however the cell shows it.
TEST(XLSDisplayFormats, RenderedFormatIsKeptForWriting) {
    for (const char16_t* text : {u"yyyymmdd", u"\"USD \"#,##0.00", u"#,##0.00_);(#,##0.00)"}) {
        CellFormat f;
        f.SetXLSFormat_(String::literal(text));
        f.GetNumberValue(2, -3.5, nullptr, 0, 0, 0, false);
        ASSERT_NE(f.GetFileXLSFormat_(), nullptr);
        EXPECT_EQ(f.GetFileXLSFormat_()->u16(), std::u16string(text));
    }
}

// A date value (a date cell, a date formula's result) shows through the string too, in either
// date system; a value the string cannot show keeps the display type's text.
TEST(XLSDisplayFormats, DatesUnderRenderedFormats) {
    CellFormat f;
    f.SetXLSFormat_(String::literal(u"dddd d mmmm yyyy"));
    for (const bool date1904 : {false, true}) {
        const double serial = date1904 ? 37000.0 - 1462.0 : 37000.0;
        Ref<Date> date = RirizoReruzu::NumberAsDate(serial, date1904);
        EXPECT_EQ(f.GetDateTimeValue(date, 0, 0, 0, true, date1904)->toUTF8(), "Thursday 19 April 2001") << date1904;
        EXPECT_EQ(f.GetNumberValue(5, serial, nullptr, 0, 0, 0, date1904)->toUTF8(), "Thursday 19 April 2001")
            << date1904;
    }
    EXPECT_EQ(f.GetNumberValue(2, -1.0, nullptr, 0, 0, 0, false)->toUTF8(), "##########");
    // An explicit display type asked by the caller is the display type's, not the string's.
    EXPECT_EQ(f.GetNumberValue(2, 1.5, nullptr, CellFormat::DisplayTypeNumber, 0, 0, false)->toUTF8(), "1.50");
}

}  // namespace
}  // namespace tsr
