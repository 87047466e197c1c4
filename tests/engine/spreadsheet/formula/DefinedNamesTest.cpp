// Formulas that use defined names: each use evaluates through the name's own definition (a
// constant, a formula, a range, OFFSET, a relative reference moved to the using cell, a sheet's
// own name), shows and edits with the name as written, follows what the definition refers to, and
// a name that reaches the cell using it is a cycle.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

class DefinedNamesTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        sheet = book->CreateEmptyWorksheet(u"Data"_s);
        other = book->CreateEmptyWorksheet(u"Other"_s);
        ASSERT_TRUE(sheet && other);
        // Column A holds 10, 20, 30; B1 "x"; Other!A1 100.
        Type(sheet, 0, 0, u"10");
        Type(sheet, 0, 1, u"20");
        Type(sheet, 0, 2, u"30");
        Type(sheet, 1, 0, u"x");
        Type(other, 0, 0, u"100");
        Type(sheet, 1, 11, u"y");
        // clang-format off
        const struct { const char16_t* name; const char16_t* definition; Worksheet* scope; } names[] = {
            {u"Rate", u"0.07", nullptr},
            {u"Twice", u"Data!$A$1*2", nullptr},
            {u"Sales", u"Data!$A$1:$A$3", nullptr},
            {u"Firsts", u"OFFSET(Data!$A$1,0,0,2,1)", nullptr},
            {u"Label", u"\"total\"", nullptr},
            {u"Above", u"Data!A1048576", nullptr},   // relative: the cell above the using one
            {u"Right", u"Data!B1", nullptr},         // relative: the cell right of it
            {u"Left", u"Data!XFD1", nullptr},        // relative, around the edge: left of it
            {u"Own", u"Other!$A$1", other},          // Other's own name
            {u"Rate", u"0.5", other},                // Other's own Rate hides the workbook's there
            {u"Loop", u"Data!$E$9+1", nullptr},      // E9 uses it: a cycle
            {u"Chain", u"Twice+Rate", nullptr},      // a name of names
        };
        // clang-format on
        for (const auto& n : names)
            ASSERT_TRUE(book->AddNamedValueFromText(String::literal(n.name).get(), String::literal(n.definition).get(),
                                                    n.scope))
                << tsr::testing::U8(n.name);
    }
    static void Type(Worksheet* on, uint32_t column, uint32_t row, const char16_t* text) {
        tsr::testing::TypeIntoCell(on, column, row, text);
    }
    static std::string Shown(Worksheet* on, uint32_t column, uint32_t row) {
        Ref<String> text = on->GetCellValue(column, row);
        return text ? text->toUTF8() : "(null)";
    }
    static std::string Edit(Worksheet* on, uint32_t column, uint32_t row) {
        Ref<Cell> cell = on->GetCell(column, row);
        Ref<String> text = cell ? cell->GetEditString(true) : nullptr;
        return text ? text->toUTF8() : "(null)";
    }

    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = nullptr;
    Worksheet* other = nullptr;
};

TEST_F(DefinedNamesTest, EachUseEvaluatesThroughItsNameAndShowsTheName) {
    struct Use {
        bool onOther;
        uint32_t column, row;
        const char16_t* formula;
        const char* shown;
    } uses[] = {
        {false, 3, 0, u"=Rate*100", "7"},       {false, 3, 1, u"=Twice+1", "21"},
        {false, 3, 2, u"=SUM(Sales)", "60"},    {false, 3, 3, u"=ROWS(Sales)+COUNT(Sales)", "6"},
        {false, 3, 4, u"=SUM(Firsts)", "30"},   {false, 3, 5, u"=Label&\"!\"", "total!"},
        {false, 0, 3, u"=Above*2", "60"},  // A4: A3 doubled
        {false, 0, 11, u"=Right&\"!\"", "y!"},  // A12: B12
        {false, 2, 11, u"=Left", "y"},  // C12: B12
        {false, 3, 6, u"=Right+1", "1"},  // D7: E7, empty
        {false, 2, 1, u"=ABS(Sales)", "20"},  // C2: the range's cell in row 2
        {false, 3, 7, u"=rate*10", "0.7"},  // any letter case
        {false, 3, 8, u"=Missing+1", "#NAME?"}, {false, 3, 9, u"=Other!Own/4", "25"},
        {false, 3, 10, u"=Chain", "20.07"},     {false, 4, 8, u"=Loop", "#CIRC!"},
        {true, 1, 0, u"=Rate*10", "5"},         {true, 1, 1, u"=Own+1", "101"},
        {true, 1, 2, u"=Data!Own", "#NAME?"},
    };
    for (const Use& u : uses) {
        Worksheet* on = u.onOther ? other : sheet;
        Type(on, u.column, u.row, u.formula);
        const std::string formula = tsr::testing::U8(u.formula);
        EXPECT_EQ(Shown(on, u.column, u.row), u.shown) << formula;
        EXPECT_EQ(Edit(on, u.column, u.row), formula) << formula;
    }
}

// A store in a cell a definition refers to reaches every formula that uses the name, through
// ranges, OFFSET, names of names and relative names.
TEST_F(DefinedNamesTest, AnswersFollowWhatTheDefinitionsReferTo) {
    struct Use {
        Worksheet* on;
        uint32_t column, row;
        const char16_t* formula;
        const char* before;
        const char* after;  // once A1 is 1, A3 5 and Other!A1 7
    } uses[] = {
        {sheet, 3, 1, u"=Twice+1", "21", "3"},      {sheet, 3, 2, u"=SUM(Sales)", "60", "26"},
        {sheet, 3, 4, u"=SUM(Firsts)", "30", "21"}, {sheet, 3, 10, u"=Chain", "20.07", "2.07"},
        {sheet, 0, 3, u"=Above*2", "60", "10"},     {other, 1, 1, u"=Own+1", "101", "8"},
    };
    for (const Use& u : uses) Type(u.on, u.column, u.row, u.formula);
    for (const Use& u : uses) EXPECT_EQ(Shown(u.on, u.column, u.row), u.before) << tsr::testing::U8(u.formula);
    Type(sheet, 0, 0, u"1");
    Type(sheet, 0, 2, u"5");
    Type(other, 0, 0, u"7");
    for (const Use& u : uses) EXPECT_EQ(Shown(u.on, u.column, u.row), u.after) << tsr::testing::U8(u.formula);
}

}  // namespace
}  // namespace tsr
