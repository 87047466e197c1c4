/*
 * Checks the text that AddressText builds from a row, a column, a reference kind, a notation and
 * an optional sheet name, and the error it returns for numbers out of bounds. The Address helper
 * shows a nonzero return as "#VALUE!" and otherwise the text written to the out parameter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/LookupOperations.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

std::string Address(double row, double column, double kind, bool a1, const char16_t* sheet = nullptr) {
    std::u16string out;
    std::u16string sheetName = sheet ? sheet : u"";
    // A missing sheet is passed as a null pointer, not as a pointer to an empty name.
    const int32_t error = LookupOperations::AddressText(row, column, kind, a1, sheet ? &sheetName : nullptr, &out);
    return error ? "#VALUE!" : String::create(out)->toUTF8();
}

TEST(LookupOperationsTest, AddressTexts) {
    EXPECT_EQ(Address(2, 3, 1, true), "$C$2");
    // Kind 1 fixes both parts, 2 only the row, 3 only the column and 4 neither.
    EXPECT_EQ(Address(2, 3, 2, true), "C$2");
    EXPECT_EQ(Address(2, 3, 3, true), "$C2");
    EXPECT_EQ(Address(2, 3, 4, true), "C2");
    EXPECT_EQ(Address(2, 3, 1, false), "R2C3");
    EXPECT_EQ(Address(2, 3, 4, false), "R[2]C[3]");
    EXPECT_EQ(Address(2, 3, 2, false), "R2C[3]");
    EXPECT_EQ(Address(1, 26, 1, true), "$Z$1");
    EXPECT_EQ(Address(1, 27, 1, true), "$AA$1");
    // Fractions are cut, not rounded: 2.9 is row 2.
    EXPECT_EQ(Address(2.9, 1, 1, true), "$A$2");
    EXPECT_EQ(Address(1048576, 16384, 1, true), "$XFD$1048576");
    EXPECT_EQ(Address(1, 1, 1, true, u"Sheet2"), "Sheet2!$A$1");
    // A space, an apostrophe or a name made of digits calls for quotes, and an apostrophe inside
    // is doubled.
    EXPECT_EQ(Address(1, 1, 1, true, u"Sheet 2"), "'Sheet 2'!$A$1");
    EXPECT_EQ(Address(1, 1, 1, true, u"Bob's"), "'Bob''s'!$A$1");
    EXPECT_EQ(Address(1, 1, 1, true, u"2020"), "'2020'!$A$1");
    // Each case breaks one bound: a row or column of 0, a kind outside 1 to 4, one step past the
    // last row or column, a negative row.
    for (auto [row, column, kind] : {std::tuple{0.0, 1.0, 1.0},
                                     {1.0, 0.0, 1.0},
                                     {1.0, 1.0, 5.0},
                                     {1.0, 1.0, 0.0},
                                     {1048577.0, 1.0, 1.0},
                                     {1.0, 16385.0, 1.0},
                                     {-1.0, 1.0, 1.0}}) {
        EXPECT_EQ(Address(row, column, kind, true), "#VALUE!") << row << " " << column << " " << kind;
    }
}

}  // namespace
}  // namespace tsr
