// Exact lookups answered from the index of their key line give the walk's answers: numbers against
// dates, texts that look like numbers, logicals, duplicates (the first wins), zero and minus zero,
// formulas in the key line before and after the match, and tables that start part way down; and an
// edit of the key line is seen by the next lookup.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/ExactLookupIndex.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class ExactLookupIndexTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        sheet = book->CreateEmptyWorksheet(u"Sheet1"_s);
        // Column A holds the keys, column B what a lookup returns; row 1 holds the keys across.
        const char* keys[] = {"7",  "=1+1", "5",     "'5", "TRUE", "",  "#N/A", "5",
                              "-0", "item", "FALSE", "2",  "=A1",  "7", "0",    "9"};
        for (uint32_t row = 0; row < std::size(keys); ++row) {
            Set(0, row, keys[row]);
            Set(1, row, "r" + std::to_string(row + 1));
            Set(row + 3, 0, keys[row]);
            Set(row + 3, 1, "c" + std::to_string(row + 1));
        }
    }
    void Set(uint32_t column, uint32_t row, const std::string& text) {
        WorksheetError error;
        sheet->SetCellValue(column, row, String::fromUTF8(text).get(), &error);
    }
    std::u16string Shown(uint32_t column, uint32_t row) {
        Ref<String> value = sheet->GetCellValue(column, row);
        return value ? value->u16() : u"(null)";
    }
    // The formula's result from the index and from the walk.
    std::pair<std::u16string, std::u16string> Both(const std::string& formula) {
        Set(25, 30, formula);
        const std::u16string indexed = Shown(25, 30);
        ExactLookupIndex::SetUsed(false);
        book->ClearCache();
        const std::u16string walked = Shown(25, 30);
        ExactLookupIndex::SetUsed(true);
        book->ClearCache();
        return {indexed, walked};
    }

    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet;
};

TEST_F(ExactLookupIndexTest, AnswersAsTheWalkDoes) {
    struct Case {
        const char* formula;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"=VLOOKUP(7,A1:B16,2,FALSE)", u"r1"},
        {"=VLOOKUP(7,A2:B16,2,FALSE)", u"r13"},  // a table part way down finds the formula's 7
        {"=VLOOKUP(5,A1:B16,2,FALSE)", u"r3"},  // the text "5" above it is no number
        {"=VLOOKUP(2,A1:B16,2,FALSE)", u"r2"},  // a formula before the match is evaluated
        {"=VLOOKUP(0,A1:B16,2,FALSE)", u"r9"},  // minus zero is zero
        {"=VLOOKUP(-0,A1:B16,2,FALSE)", u"r9"},
        {"=VLOOKUP(TRUE,A1:B16,2,FALSE)", u"r5"},
        {"=VLOOKUP(FALSE,A1:B16,2,FALSE)", u"r11"},
        {"=VLOOKUP(1,A1:B16,2,FALSE)", u"#N/A"},  // TRUE is no number
        {"=VLOOKUP(9,A1:B16,2,FALSE)", u"r16"},
        {"=VLOOKUP(9,A1:B15,2,FALSE)", u"#N/A"},  // past the table's end
        {"=VLOOKUP(9,A1:B900,2,FALSE)", u"r16"},
        {"=VLOOKUP(8,A1:B16,2,FALSE)", u"#N/A"},
        {"=VLOOKUP(\"5\",A1:B16,2,FALSE)", nullptr},
        {"=VLOOKUP(7,A1:B16,2,TRUE)", nullptr},
        {"=HLOOKUP(5,D1:S2,2,FALSE)", u"c3"},
        {"=HLOOKUP(TRUE,D1:S2,2,0)", u"c5"},
        {"=HLOOKUP(7,E1:S2,2,FALSE)", u"c13"},
        {"=HLOOKUP(7,Q1:S2,2,FALSE)", u"c14"},  // past the formula, the later duplicate
        {"=HLOOKUP(2,D1:S2,2,FALSE)", u"c2"},
    };
    for (const Case& c : cases) {
        const auto [indexed, walked] = Both(c.formula);
        EXPECT_EQ(indexed, walked) << c.formula;
        if (c.shown) {
            EXPECT_EQ(indexed, c.shown) << c.formula;
        }
    }
}

TEST_F(ExactLookupIndexTest, AnEditOfTheKeyLineIsSeenByTheNextLookup) {
    Set(3, 20, "=VLOOKUP(9,A1:B40,2,FALSE)");
    Set(4, 20, "=HLOOKUP(9,D1:Z2,2,FALSE)");
    EXPECT_EQ(Shown(3, 20), u"r16");
    EXPECT_EQ(Shown(4, 20), u"c16");
    Set(0, 2, "9");  // a new earlier match
    Set(5, 0, "9");
    EXPECT_EQ(Shown(3, 20), u"r3");
    EXPECT_EQ(Shown(4, 20), u"c3");
    sheet->EmptyCell(0, 2, 0);
    sheet->EmptyCell(5, 0, 0);
    EXPECT_EQ(Shown(3, 20), u"r16");
    EXPECT_EQ(Shown(4, 20), u"c16");
    Set(0, 30, "9");  // a match further down, past the rows stored before
    Set(1, 30, "r31");
    Set(0, 15, "x");
    EXPECT_EQ(Shown(3, 20), u"r31");
    sheet->InsertRows(0, 1);  // everything moves down a row
    EXPECT_EQ(Shown(3, 21), u"r31");
    Set(0, 1, "9");
    EXPECT_EQ(Shown(3, 21), u"r1");
}

}  // namespace
}  // namespace tsr
