#include <gtest/gtest.h>

#include <string>

#include "engine/richtext/model/DocumentHelper.h"

namespace tsr {
namespace {

namespace DH = DocumentHelper;

struct ListNumberCase {
    int32_t format;
    uint32_t number;
    std::u16string text;
};

template <size_t N>
void expectListNumberTexts(const ListNumberCase (&cases)[N]) {
    for (const ListNumberCase& c : cases) {
        Ref<String> text = DH::GetNumberStringForListStyle(c.format, c.number);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->u16(), c.text) << "format " << c.format << ", number " << c.number;
        EXPECT_LE(text->length(), DH::kMaxListNumberTextLength);
    }
}

TEST(DocumentHelper, NumberTextsOfEachFormat) {
    // clang-format off
    const ListNumberCase cases[] = {
        {DH::kListNone, 5, u""},
        {DH::kListBullet, 5, u""},
        {DH::kListDecimal, 0, u"0"},
        {DH::kListDecimal, 4294967295u, u"4294967295"},
        {DH::kListDecimalEnclosedCircle, 1, u"\u2460"},
        {DH::kListDecimalEnclosedCircle, 20, u"\u2473"},
        {DH::kListDecimalEnclosedCircle, 21, u"21"},
        {DH::kListDecimalEnclosedCircleChinese, 16, u"\u246F"},  // 16 draws what 15 does
        {DH::kListDecimalEnclosedFullstop, 3, u"\u248A"},
        {DH::kListDecimalEnclosedParen, 20, u"\u2487"},
        {DH::kListDecimalFullWidth, 105, u"\uFF11\uFF10\uFF15"},
        {DH::kListDecimalFullWidth, 0, u""},
        {DH::kListDecimalHalfWidth, 105, u"105"},
        {DH::kListDecimalHalfWidth, 0, u""},
        {DH::kListUpperLetter, 1, u"A"},
        {DH::kListUpperLetter, 27, u"AA"},
        {DH::kListUpperLetter, 53, u"AAA"},
        {DH::kListLowerLetter, 26, u"z"},
        {DH::kListLowerLetter, 28, u"bb"},
        {DH::kListLowerLetter, 52, u"zz"},
        {DH::kListChicago, 1, u"*"},
        {DH::kListChicago, 4, u"\u00A7"},
        {DH::kListChicago, 5, u"**"},
        {DH::kListChicago, 8, u"\u00A7\u00A7"},
        {DH::kListLowerRoman, 4, u"iv"},
        {DH::kListLowerRoman, 9, u"ix"},
        {DH::kListLowerRoman, 14, u"xiv"},
        {DH::kListLowerRoman, 40, u"xl"},
        {DH::kListLowerRoman, 90, u"xc"},
        {DH::kListLowerRoman, 400, u"cd"},
        {DH::kListLowerRoman, 900, u"cm"},
        {DH::kListLowerRoman, 1994, u"mcmxciv"},
        {DH::kListUpperRoman, 3999, u"MMMCMXCIX"},
        {DH::kListUpperRoman, 4000, u"MMMM"},
        {DH::kListUpperRoman, 0, u""},
        {DH::kListDecimalZero, 0, u"0"},
        {DH::kListDecimalZero, 7, u"07"},
        {DH::kListDecimalZero, 10, u"10"},
        {DH::kListHex, 255, u"FF"},
        {DH::kListHex, 0, u"0"},
        {DH::kListNumberInDash, 7, u"-7-"},
        {DH::kListOrdinal, 1, u"1st"},
        {DH::kListOrdinal, 12, u"12th"},
        {DH::kListOrdinal, 22, u"22nd"},
        {DH::kListOrdinal, 113, u"113th"},
        {DH::kListOrdinal, 0, u"0"},
        // Codes without a rule of their own (aiueo, unknown ones) write decimal.
        {2, 12, u"12"},
        {-1, 12, u"12"},
        {1000, 12, u"12"},
    };
    // clang-format on
    expectListNumberTexts(cases);
}

// Letters and symbols stand for 1 upward, and they and the roman thousands repeat without end:
// numbers they cannot show, or only in more than 64 characters, are written in decimal.
TEST(DocumentHelper, NumbersTheRepeatingRulesCannotShowFallBackToDecimal) {
    const ListNumberCase cases[] = {
        {DH::kListUpperLetter, 0, u"0"},
        {DH::kListLowerLetter, 0, u"0"},
        {DH::kListChicago, 0, u"0"},
        {DH::kListUpperLetter, 64 * 26, std::u16string(64, u'Z')},  // the longest text still drawn
        {DH::kListUpperLetter, 64 * 26 + 1, u"1665"},
        {DH::kListChicago, 64 * 4, std::u16string(64, u'\u00A7')},
        {DH::kListChicago, 64 * 4 + 1, u"257"},
        {DH::kListLowerLetter, 4294967295u, u"4294967295"},
        {DH::kListChicago, 4294967295u, u"4294967295"},
        {DH::kListUpperRoman, 64000, std::u16string(64, u'M')},
        {DH::kListUpperRoman, 64001, u"64001"},
        {DH::kListUpperRoman, 60888, u"60888"},  // 60 thousands and 13 more digits
        {DH::kListLowerRoman, 4294967295u, u"4294967295"},
    };
    expectListNumberTexts(cases);
}

TEST(DocumentHelper, SectionBreakNamesGoBothWays) {
    const char16_t* names[] = {u"continuous", u"nextColumn", u"nextPage", u"evenPage", u"oddPage"};
    for (int32_t type = 0; type <= 4; ++type) {
        EXPECT_EQ(DH::SBTXMLFromSectionBreakType(type)->u16(), names[type]);
        EXPECT_EQ(DH::SectionBreakTypeFromSBTXML(String::create(std::u16string(names[type])).get()), type);
    }
    EXPECT_EQ(DH::SBTXMLFromSectionBreakType(5)->u16(), u"continuous");
    EXPECT_EQ(DH::SBTXMLFromSectionBreakType(-1)->u16(), u"continuous");
    EXPECT_EQ(DH::SectionBreakTypeFromSBTXML(String::create(std::u16string(u"NextColumn")).get()), 2);
    EXPECT_EQ(DH::SectionBreakTypeFromSBTXML(String::create(std::u16string(u"")).get()), 2);
}

}  // namespace
}  // namespace tsr
