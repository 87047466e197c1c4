/*
 * Pins down the texts and codes of worksheet errors, and the small helpers that work on error
 * codes, logical values, symbols and the evaluation stack. The error object holds one code at a
 * time: a setter replaces it, the predicates test it, and ResetError takes it back to no error.
 * Tables drive most checks, pairing a setter or getter with the text it must give. WorksheetError
 * and WorkbookHelper map numbers to texts separately and treat unknown numbers differently, so a
 * change to one does not carry over to the other.
 */
#include <gtest/gtest.h>

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

TEST(WorksheetError, SettersAndTexts) {
    // One row per setter. The method pointer lets the loop run the same checks on all of them, so
    // a new setter needs just another row.
    struct Case {
        void (WorksheetError::*setter)();
        int32_t code;
        const char16_t* text;
    };
    const Case cases[] = {
        {&WorksheetError::SetDivByZero, WorksheetError::ErrorDivZero, u"#DIV/0!"},
        {&WorksheetError::SetInvalidValue, WorksheetError::ErrorValue, u"#VALUE!"},
        {&WorksheetError::SetInvalidReference, WorksheetError::ErrorRef, u"#REF!"},
        {&WorksheetError::SetInvalidName, WorksheetError::ErrorName, u"#NAME?"},
        {&WorksheetError::SetInvalidNumber, WorksheetError::ErrorNum, u"#NUM!"},
        {&WorksheetError::SetNA, WorksheetError::ErrorNA, u"#N/A"},
        {&WorksheetError::SetCircularReference, WorksheetError::ErrorCircular, u"#CIRC!"},
        {&WorksheetError::SetInvalidArgs, WorksheetError::ErrorArg, u"#ARG!"},
        {&WorksheetError::SetInvalidDate, WorksheetError::ErrorDate, u"#DATE!"},
    };
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_FALSE(error.HasError());
        (error.*c.setter)();
        EXPECT_TRUE(error.HasError());
        EXPECT_EQ(error.GetErrorType(), c.code);
        EXPECT_EQ(Text(error.GetErrorValue()), c.text);
        // Comparing with the expected code tests both directions: for #REF! the reference
        // predicate must say true and the other three must say false.
        EXPECT_EQ(error.IsNAError(), c.code == WorksheetError::ErrorNA);
        EXPECT_EQ(error.IsDivByZeroError(), c.code == WorksheetError::ErrorDivZero);
        EXPECT_EQ(error.IsInvalidReferenceError(), c.code == WorksheetError::ErrorRef);
        EXPECT_EQ(error.IsCircularReferenceError(), c.code == WorksheetError::ErrorCircular);
        error.ResetError();
        EXPECT_FALSE(error.HasError());
    }
    // The codes without a text of their own, and numbers that are no code.
    const int32_t others[] = {
        WorksheetError::ErrorNone, WorksheetError::ErrorNull, WorksheetError::ErrorGettingData, 9, 99, -4};
    // An unknown number yields the general text rather than null, so callers of this function get
    // something to show for codes such as 99 or -4.
    for (int32_t other : others) EXPECT_EQ(Text(WorksheetError::GetErrorTypeString(other)), u"#ERROR!");
    EXPECT_EQ(Text(WorksheetError::GetInvalidReferenceString()), u"#REF!");
    EXPECT_EQ(Text(WorksheetError::GetInvalidArgsString()), u"#ARG!");
}

TEST(WorksheetError, LaterSetterReplacesAndTextsAreFreshObjects) {
    WorksheetError error;
    // Without an error set, the value is still the general error text, so HasError has to be asked
    // first.
    EXPECT_EQ(Text(error.GetErrorValue()), u"#ERROR!");
    error.SetNA();
    error.SetDivByZero();
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorDivZero);
    EXPECT_FALSE(error.IsNAError());

    struct Named {
        Ref<String> (*get)();
        const char16_t* text;
    };
    const Named named[] = {
        {&WorksheetError::GetGeneralErrorString, u"#ERROR!"},
        {&WorksheetError::GetDivByZeroString, u"#DIV/0!"},
        {&WorksheetError::GetInvalidValueString, u"#VALUE!"},
        {&WorksheetError::GetInvalidReferenceString, u"#REF!"},
        {&WorksheetError::GetInvalidFunctionString, u"#NAME?"},
        {&WorksheetError::GetInvalidNumberString, u"#NUM!"},
        {&WorksheetError::GetNAErrorString, u"#N/A"},
        {&WorksheetError::GetCircularReferenceString, u"#CIRC!"},
        {&WorksheetError::GetInvalidArgsString, u"#ARG!"},
        {&WorksheetError::GetInvalidDateString, u"#DATE!"},
    };
    for (const Named& n : named) {
        // Both results are held at the same time. If the first were released before the second
        // call, the second could reuse its address and the comparison below would prove nothing.
        Ref<String> first = n.get(), second = n.get();
        EXPECT_EQ(Text(first), n.text);
        EXPECT_NE(first.get(), second.get());
    }
    Ref<String> source = u"#X"_s;
    // Even a text passed in comes back as a new object with the same characters.
    Ref<String> copy = WorksheetError::GetErrorString(source);
    EXPECT_EQ(Text(copy), u"#X");
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(Text(WorksheetError::GetErrorString(nullptr)), u"");
    EXPECT_EQ(Text(WorksheetError::GetErrorTypeString(103)), u"#ERROR!");
}

TEST(WorkbookHelper, ErrorAndLogicalTexts) {
    // Unlike WorksheetError, this helper has texts of its own for #NULL! and #GETTING_DATA.
    const char16_t* texts[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                               u"#NAME?", u"#NUM!",   u"#N/A",    u"#GETTING_DATA"};
    // Codes start at 1 and the array at 0, so code 4 is checked against texts[3], "#REF!".
    for (int32_t code = 1; code <= 8; ++code) EXPECT_EQ(Text(WorkbookHelper::GetErrorValue(code)), texts[code - 1]);
    // Numbers outside 1 to 8 give null here, not a general text, so callers must check for it.
    EXPECT_EQ(WorkbookHelper::GetErrorValue(0), nullptr);
    EXPECT_EQ(WorkbookHelper::GetErrorValue(9), nullptr);
    EXPECT_EQ(Text(WorkbookHelper::GetLogicalValueText(true)), u"TRUE");
    EXPECT_EQ(Text(WorkbookHelper::GetLogicalValue(nullptr, false)), u"FALSE");
}

TEST(WorkbookHelper, SymbolRemovalTakesTheFirstOnly) {
    // The euro sign in front goes and the trailing dollar sign stays, because removal stops after
    // one symbol. "%12%" becomes "12%" in the same way.
    EXPECT_EQ(Text(WorkbookHelper::RemoveCurrencySymbol(String::literal(u"\u20AC5$"))), u"5$");
    EXPECT_EQ(Text(WorkbookHelper::RemoveCurrencySymbol(String::literal(u"5"))), u"5");
    EXPECT_EQ(Text(WorkbookHelper::RemovePercentageSymbol(String::literal(u"%12%"))), u"12%");
    EXPECT_EQ(WorkbookHelper::RemovePercentageSymbol(nullptr), nullptr);
}

TEST(WorkbookHelper, EvaluationStackRefusesACellAlreadyOnIt) {
    Ref<Worksheet> sheet = make<Worksheet>();
    Ref<Cell> a = Cell::cell(sheet);
    Ref<Cell> b = Cell::cell(sheet);
    Ref<MutableArray> stack = MutableArray::create();
    EXPECT_TRUE(WorkbookHelper::PushCell(stack, a));
    EXPECT_TRUE(WorkbookHelper::PushCell(stack, b));
    // The search covers the whole stack, not just its top: a lies beneath b and is still refused.
    // This is how a circular evaluation can be noticed.
    EXPECT_FALSE(WorkbookHelper::PushCell(stack, a));
    WorkbookHelper::PopCell(stack, b);
    // Popping b leaves a on the stack, so a is refused until its own PopCell. Each successful push
    // therefore needs a matching pop.
    EXPECT_FALSE(WorkbookHelper::PushCell(stack, a));
    WorkbookHelper::PopCell(stack, a);
    EXPECT_TRUE(WorkbookHelper::PushCell(stack, a));
}

// A null first argument is accepted and gives each getter's empty result: null, 0.0 or false.
TEST(WorkbookHelper, NullValuesCountAsEmpty) {
    EXPECT_EQ(WorkbookHelper::GetCellValue(nullptr, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(WorkbookHelper::GetCellNumberValue(nullptr, 0, 0, nullptr), 0.0);
    EXPECT_FALSE(WorkbookHelper::GetCellLogicalValue(nullptr, 0, 0, nullptr));
    EXPECT_EQ(WorkbookHelper::GetCellDateValue(nullptr, 0, 0, nullptr), nullptr);
}

TEST(CellBase, ParentWorksheetIsNotOwned) {
    Ref<Worksheet> sheet = make<Worksheet>();
    Ref<Cell> cell = Cell::cell(sheet);
    sheet->SetUse1904DateSystem(true);
    EXPECT_TRUE(cell->Use1904DateSystem());
    // This drops the last reference and destroys the sheet while the cell lives on. The cell must
    // then report no parent and fall back to false, although the sheet had the 1904 system
    // switched on.
    sheet.reset();
    EXPECT_EQ(cell->GetParentWorksheet(), nullptr);
    EXPECT_FALSE(cell->Use1904DateSystem());
}
