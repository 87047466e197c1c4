// Mathematics with the spreadsheet's error rules, value kinds, defaults, display types of dates
// and sheet names as formulas write them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

namespace WH = WorkbookHelper;

// Each result is a multiple of s, and with x and s of one sign Ceiling picks the one farther from
// zero. For -2.5 by -1 that gives -3 and Floor gives -2. For 7 by 2.5 the quotient is 2.8, so the
// multiples on either side are 7.5 and 5.
TEST(WorkbookHelperMathTest, CeilingAndFloorRoundAwayFromAndTowardZero) {
    struct Case {
        double x, s, ceiling, floor;
    } cases[] = {
        {-2.5, -1, -3, -2}, {-1.5, -1, -2, -1}, {-1, -1, -1, -1}, {-0.5, -1, -1, 0}, {0, 1, 0, 0},
        {0.5, 1, 1, 0},     {1, 1, 1, 1},       {1.5, 1, 2, 1},   {2.5, 1, 3, 2},    {7, 2.5, 7.5, 5},
    };
    // Both calls share one error object, so the check after them covers Ceiling and Floor
    // together.
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_DOUBLE_EQ(WH::Ceiling(c.x, c.s, &error), c.ceiling) << c.x << " " << c.s;
        EXPECT_DOUBLE_EQ(WH::Floor(c.x, c.s, &error), c.floor) << c.x << " " << c.s;
        EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorNone);
    }
    // The order matters here: Ceiling must leave the error unset before the same object goes on to
    // Floor, which reports a division by zero for the same arguments.
    WorksheetError error;
    EXPECT_EQ(WH::Ceiling(5, 0, &error), 0);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorNone) << "a zero significance is no error for CEILING";
    EXPECT_EQ(WH::Floor(5, 0, &error), 0);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorDivZero);
    // Opposite signs are refused, and zero with a negative significance counts as such a pair,
    // although zero with a positive one is valid in the table above.
    for (auto [x, s] : {std::pair{2.0, -1.0}, std::pair{-2.0, 1.0}, std::pair{0.0, -1.0}}) {
        WorksheetError mixed;
        WH::Ceiling(x, s, &mixed);
        EXPECT_EQ(mixed.GetErrorType(), WorksheetError::ErrorNum) << x << " " << s;
    }
    WorksheetError floorMixed;
    EXPECT_EQ(WH::Floor(2, -1, &floorMixed), 0);
    EXPECT_EQ(floorMixed.GetErrorType(), WorksheetError::ErrorNum);
}

// Valid arguments come first, up to the edges of the domains: 170! is about 7.26e306 and still
// fits a double, while 171! would pass the largest one, about 1.8e308.
TEST(WorkbookHelperMathTest, DomainErrorsNeverShowAsNumbers) {
    WorksheetError ok;
    EXPECT_EQ(WH::Factorial(0, &ok), 1);
    EXPECT_EQ(WH::Factorial(5, &ok), 120);
    EXPECT_TRUE(std::isfinite(WH::Factorial(170, &ok)));
    EXPECT_NEAR(WH::BaseLog(8, 2, &ok), 3, 1e-12);
    EXPECT_NEAR(WH::Log10(1000, &ok), 3, 1e-12);
    EXPECT_NEAR(WH::ATanh(0.5, &ok), 0.5493061443340549, 1e-12);
    EXPECT_NEAR(WH::ACosh(1, &ok), 0, 1e-12);
    EXPECT_EQ(ok.GetErrorType(), WorksheetError::ErrorNone);

    // The lambdas capture nothing, so they convert to plain function pointers. Base 1 has its own
    // error because its logarithm, the divisor, is 0.
    struct Case {
        const char* what;
        double (*call)(WorksheetError*);
        int32_t error;
    } cases[] = {
        {"171!", [](WorksheetError* e) { return WH::Factorial(171, e); }, WorksheetError::ErrorNum},
        {"-1!", [](WorksheetError* e) { return WH::Factorial(-1, e); }, WorksheetError::ErrorNum},
        {"log base 1", [](WorksheetError* e) { return WH::BaseLog(5, 1, e); }, WorksheetError::ErrorDivZero},
        {"log of 0", [](WorksheetError* e) { return WH::BaseLog(0, 10, e); }, WorksheetError::ErrorNum},
        {"ln -1", [](WorksheetError* e) { return WH::NaturalLog(-1, e); }, WorksheetError::ErrorNum},
        {"log10 0", [](WorksheetError* e) { return WH::Log10(0, e); }, WorksheetError::ErrorNum},
        {"acosh 0.5", [](WorksheetError* e) { return WH::ACosh(0.5, e); }, WorksheetError::ErrorNum},
        {"atanh 1", [](WorksheetError* e) { return WH::ATanh(1, e); }, WorksheetError::ErrorNum},
        {"atanh -1", [](WorksheetError* e) { return WH::ATanh(-1, e); }, WorksheetError::ErrorNum},
    };
    // A failed call must return 0 along with its error, so that no infinity or NaN reaches a
    // caller.
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_EQ(c.call(&error), 0) << c.what;
        EXPECT_EQ(error.GetErrorType(), c.error) << c.what;
    }
}

// Kinds 5 and 6 are each accepted by one of the last two kind tests and refused by the other, so
// mixing them up fails here.
TEST(WorkbookHelperKindsTest, ValueKindTestsAndDefaults) {
    EXPECT_TRUE(WH::IsNumeric(2));
    EXPECT_FALSE(WH::IsNumeric(5));
    EXPECT_TRUE(WH::IsNumericOrEmpty(0));
    EXPECT_FALSE(WH::IsNumericOrEmpty(1));
    EXPECT_TRUE(WH::IsNumericDateOrEmpty(5));
    EXPECT_FALSE(WH::IsNumericDateOrEmpty(6));
    EXPECT_TRUE(WH::IsNumericLogicalOrEmpty(6));
    EXPECT_FALSE(WH::IsNumericLogicalOrEmpty(5));
    // The bounds are inclusive: 4 equals the last bound and is inside, 5 is one past it.
    EXPECT_TRUE(WH::PointInRange(3, 4, 3, 3, 0, 4));
    EXPECT_FALSE(WH::PointInRange(3, 5, 3, 3, 0, 4));

    // The default currency code is shared state that outlasts this test, so it is saved here and
    // put back at the end. The checks between are EXPECT, which carry on after a failure, so the
    // restore still runs.
    const uint32_t saved = WH::get_uiDefaultCurrencyCode();
    WH::SetDefaultCurrencySymbol(u'\u20AC');
    EXPECT_EQ(WH::get_uiDefaultCurrencyCode(), 1000u);
    // A symbol with no known currency sets the code to 0 instead of leaving the previous 1000.
    WH::SetDefaultCurrencySymbol(u'#');
    EXPECT_EQ(WH::get_uiDefaultCurrencyCode(), 0u);
    WH::set_uiDefaultCurrencyCode(saved);
}

// A date at midnight gives 4, a time on 31 December 1899 gives 5, and a later date with a time
// gives 6.
TEST(WorkbookHelperKindsTest, DateTimeDisplayTypes) {
    EXPECT_EQ(WH::GetDateTimeDisplayType(RirizoReruzu::CreateDate(2012, 3, 4, 0, 0, 0, false)), 4);
    EXPECT_EQ(WH::GetDateTimeDisplayType(RirizoReruzu::CreateDate(1899, 12, 31, 10, 30, 0, false)), 5);
    EXPECT_EQ(WH::GetDateTimeDisplayType(RirizoReruzu::CreateDate(2012, 3, 4, 10, 30, 0, false)), 6);
}

// A leading underscore or digit forces quotes, though both are fine further in. An apostrophe
// inside is doubled, a letter beyond ASCII needs nothing, and an empty name stays empty without
// quotes.
TEST(WorkbookHelperKindsTest, SheetNamesQuotedWhereFormulasNeedIt) {
    struct Case {
        const char16_t* name;
        const char16_t* encoded;
    } cases[] = {
        {u"Sheet1", u"Sheet1"},
        {u".Sheet", u".Sheet"},
        {u"Sheet_1.a", u"Sheet_1.a"},
        {u"_Sheet", u"'_Sheet'"},
        {u"Bob's data", u"'Bob''s data'"},
        {u"1st", u"'1st'"},
        {u"\u00C4pfel", u"\u00C4pfel"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        Ref<String> name = String::literal(c.name);
        // The address is taken before the move hands the reference over, and is only compared,
        // never read through.
        String* original = name.get();
        Ref<String> encoded = WH::EncodeSheetNameTakingOwnership(std::move(name));
        EXPECT_EQ(encoded->u16(), c.encoded) << tsr::testing::U8(c.name);
        // Building a string makes this compare the text; two bare pointers would compare
        // addresses.
        if (std::u16string(c.name) == c.encoded) {
            EXPECT_EQ(encoded.get(), original) << "unchanged names are kept";
        }
    }
}

}  // namespace
}  // namespace tsr
