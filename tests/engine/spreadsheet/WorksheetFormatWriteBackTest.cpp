/*
 * Checks which formatting writes a Worksheet passes on to the file-level sheet below it, and in
 * what order. The fixture attaches a recording LowLevelWorksheet whose overrides turn each call
 * into a short string. A test calls a setter on the sheet, then Take() hands back the strings and
 * empties the list, so an expectation covers just the calls since the previous Take(). The strings
 * hold attribute codes as plain numbers, so renumbering CellFormat's attributes changes the
 * expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;
using Attr = CellFormat::AttributeCode;

namespace {

// Writes down every formatting call that reaches the file-level sheet.
class FormatRecordingSheet : public LowLevelWorksheet {
public:
    using LowLevelWorksheet::LowLevelWorksheet;
    std::vector<std::string> calls;

    void SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value) override {
        Add("cell " + std::to_string(column) + "," + std::to_string(row), property, value);
    }
    void SetRangeFormat(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t property,
                        const void* value) override {
        Add("range " + std::to_string(column1) + "," + std::to_string(row1) + "-" + std::to_string(column2) + "," +
                std::to_string(row2),
            property, value);
    }
    void SetColFormat(uint32_t first, uint32_t count, int32_t property, const void* value) override {
        Add("cols " + std::to_string(first) + "+" + std::to_string(count), property, value);
    }
    void SetRowFormat(uint32_t first, uint32_t count, int32_t property, const void* value) override {
        Add("rows " + std::to_string(first) + "+" + std::to_string(count), property, value);
    }
    void MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows) override {
        calls.push_back("merge " + std::to_string(column) + "," + std::to_string(row) + " " +
                        std::to_string(mergeColumns) + "x" + std::to_string(mergeRows));
    }
    void UnMergeCell(uint32_t column, uint32_t row) override {
        calls.push_back("unmerge " + std::to_string(column) + "," + std::to_string(row));
    }

private:
    // Flags are read as their byte, the font name as its text, everything else as a 32-bit word.
    void Add(std::string where, int32_t property, const void* value) {
        // The pointer carries no type, so the property code picks the cast. A one-byte flag read
        // as a 32-bit word would take in bytes beyond it, so such a property has to be listed in
        // the second branch. Underline and the currency position arrive as 32-bit numbers and use
        // the last one.
        std::string text;
        if (property == Attr::AttrFontName) {
            text = value ? static_cast<const String*>(value)->toUTF8() : "<null>";
        } else if (property == Attr::AttrBold || property == Attr::AttrItalic || property == Attr::AttrWrap) {
            text = *static_cast<const bool*>(value) ? "1" : "0";
        } else {
            text = std::to_string(*static_cast<const int32_t*>(value));
        }
        calls.push_back(where + " p" + std::to_string(property) + "=" + text);
    }
};

class WorksheetFormatWriteBackTest : public tsr::testing::FormattingTest {
protected:
    // The base SetUp() has to run first: it provides the sheet that the recorder is built on and
    // attached to.
    void SetUp() override {
        FormattingTest::SetUp();
        low = make<FormatRecordingSheet>(nullptr, sheet.get());
        sheet->SetLowLevelWorksheet(low);
    }
    std::vector<std::string> Take() { return std::exchange(low->calls, {}); }
    Ref<FormatRecordingSheet> low;
};

using Calls = std::vector<std::string>;

TEST_F(WorksheetFormatWriteBackTest, EachFormForwardsItsWrite) {
    sheet->SetCellBold(1, 2, true);
    EXPECT_EQ(Take(), (Calls{"cell 1,2 p27=1"}));
    sheet->SetRangeItalic(0, 1, 2, 3, true);
    EXPECT_EQ(Take(), (Calls{"range 0,1-2,3 p28=1"}));
    sheet->SetColsDecimalPlaces(2, 3, 4);
    EXPECT_EQ(Take(), (Calls{"cols 2+3 p3=4"}));
    sheet->SetRowsUnderline(5, 1, true);
    EXPECT_EQ(Take(), (Calls{"rows 5+1 p29=1"}));
    // The flag travels as a position number: false becomes 1, the symbol after the amount.
    sheet->SetCellPrefixCurrency(0, 0, false);
    EXPECT_EQ(Take(), (Calls{"cell 0,0 p9=1"}));
    // A failed check forwards nothing either.
    sheet->SetCellBold(Worksheet::kMaxCols, 0, true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WorksheetFormatWriteBackTest, ModelOnlyWritesAndProtectionStayInTheModel) {
    // The trailing true keeps a write in the model. The getters below prove that the model took
    // the values, so the empty list does not come from dropped writes.
    sheet->DoSetCellBold(1, 1, true, true);
    sheet->DoSetColsWrap(0, 2, true, true);
    sheet->DoSetRowsFontSize(3, 1, 20, true);
    sheet->SetRangeLocked(0, 0, 3, 3, true);
    sheet->SetColsLocked(0, 1, true);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(sheet->GetCellBold(1, 1));
    EXPECT_EQ(sheet->GetCellFontSize(9, 3), 20);
    // The range form has no model-only flag: it always forwards.
    sheet->DoSetRangeBold(3, 1, 1, 4, true);
    EXPECT_EQ(Take(), (Calls{"range 3,1-1,4 p27=1"}));
}

TEST_F(WorksheetFormatWriteBackTest, FontInformationForwardsFourWritesInOrder) {
    // Name, size, family and character set go out as four separate writes, codes 23 to 26.
    sheet->SetCellFontInfo(2, 2, String::literal(u"Mono"), 9, 3, 204);
    EXPECT_EQ(Take(), (Calls{"cell 2,2 p23=Mono", "cell 2,2 p24=9", "cell 2,2 p25=3", "cell 2,2 p26=204"}));
    sheet->SetRowsFontInfo(1, 2, String::literal(u"Sans"), 10, 1, 0);
    EXPECT_EQ(Take(), (Calls{"rows 1+2 p23=Sans", "rows 1+2 p24=10", "rows 1+2 p25=1", "rows 1+2 p26=0"}));
}

TEST_F(WorksheetFormatWriteBackTest, BordersForwardTheirWritesAfterTheModelsInTheSameOrder) {
    sheet->SetCellBottomBorderStyle(2, 4, 1);
    EXPECT_EQ(Take(), (Calls{"cell 2,4 p18=1", "cell 2,5 p17=1"}));
    // Border ranges take counts: 2 columns and 3 rows from 0,3 are columns 0-1, rows 3-5. The tops
    // go first, then the bottom of row 2 above the range, then the bottoms of rows 3-4 for the
    // inner lines.
    sheet->SetRangeTopBorderStyle(0, 3, 2, 3, 6);
    EXPECT_EQ(Take(), (Calls{"range 0,3-1,5 p17=6", "range 0,2-1,2 p18=6", "range 0,3-1,4 p18=6"}));
    sheet->SetColsLeftBorderStyle(3, 2, 2);
    EXPECT_EQ(Take(), (Calls{"cols 3+2 p19=2", "cols 2+1 p20=2", "cols 3+1 p20=2"}));
    // Colours of whole columns and rows reach the file like every other member.
    sheet->SetRowsTopBorderColor(0, 1, 0x11223344u);
    EXPECT_EQ(Take(), (Calls{"rows 0+1 p13=287454020"}));
    sheet->SetRowsTextColor(4, 1, 0x000000FFu);
    EXPECT_EQ(Take(), (Calls{"rows 4+1 p12=255"}));
    sheet->DoSetCellRightBorderStyle(0, 0, 1, true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WorksheetFormatWriteBackTest, MergesForwardUnlessAReaderSkipsIt) {
    // The last two arguments count the cells beyond the first one, so this merge covers columns
    // 2-3 and rows 3-5.
    sheet->MergeCells(2, 3, 1, 2);
    EXPECT_EQ(Take(), (Calls{"merge 2,3 1x2"}));
    sheet->DoMergeCells(6, 6, 1, 0, true);
    EXPECT_TRUE(Take().empty());
    sheet->UnMergeCell(2, 3);
    EXPECT_EQ(Take(), (Calls{"unmerge 2,3"}));
}

}  // namespace
