/*
 * Pins down how the helpers turn attribute text into booleans, numbers, percentages, angles,
 * colours and dates and back, and how they find and read attributes on parsed tags. Most tests
 * walk a table of inputs and expected results. The attribute tests parse a small document, take a
 * tag from it and compare the quick readings, which work on the parsed text in place, with the
 * results of the general ones. Lengths, digit counts and near-miss characters are chosen to fall
 * on both sides of the word sizes those quick readings use. The date tests also depend on a
 * process-wide time zone, which their fixture sets and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "platform/foundation/Calendar.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

namespace OX = OpenXMLHelper;

// Null stays a null reference instead of becoming an empty string, so a table can hold both cases;
// several helpers answer them differently.
Ref<String> OoxmlText(const char16_t* text) { return text ? String::literal(text) : nullptr; }

// Only null, "0" and the words no, false, f and off, in any case, are false. The whole text has to
// match without trimming, which is why " 0" and "offx" come out true.
TEST(OpenXMLHelperValues, BooleansFromText) {
    struct Case {
        const char16_t* text;
        bool expected;
    };
    // "0" is compared exactly, so "00" and the empty text are true.
    const Case cases[] = {
        {nullptr, false}, {u"0", false}, {u"no", false},  {u"NO", false},  {u"false", false}, {u"FALSE", false},
        {u"f", false},    {u"F", false}, {u"Off", false}, {u"1", true},    {u"true", true},   {u"00", true},
        {u"", true},      {u" 0", true}, {u"yes", true},  {u"offx", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OX::BoolFromString(OoxmlText(c.text).get()), c.expected) << tsr::testing::U8(c.text);
    }
    EXPECT_EQ(tsr::testing::Text(OX::StringFromBool(true).get()), u"1");
    EXPECT_EQ(tsr::testing::Text(OX::StringFromBool(false).get()), u"0");
}

// Leading blanks are skipped and reading stops at the first unit that doesn't fit; text without a
// number is 0. The integer reading stops at the point, so "-2.5e2" is -2 as an integer but -250 as
// a real. Integers out of range are clamped to the int32_t limits here, whereas
// readIntegerAttribute reports them as a failure.
TEST(OpenXMLHelperValues, IntegersAndRealsFromText) {
    struct Case {
        const char16_t* text;
        int32_t number;
        double real;
    };
    const Case cases[] = {
        {nullptr, 0, 0.0},
        {u"", 0, 0.0},
        {u"42", 42, 42.0},
        {u"  -17px", -17, -17.0},
        {u"+8", 8, 8.0},
        {u"1.75", 1, 1.75},
        {u"-2.5e2", -2, -250.0},
        {u"abc", 0, 0.0},
        {u"99999999999", INT32_MAX, 99999999999.0},
        {u"-99999999999", INT32_MIN, -99999999999.0},
    };
    for (const Case& c : cases) {
        const Ref<String> text = OoxmlText(c.text);
        EXPECT_EQ(OX::NumberFromString(text.get()), c.number) << tsr::testing::U8(c.text);
        EXPECT_DOUBLE_EQ(OX::RealFromString(text.get()), c.real) << tsr::testing::U8(c.text);
    }
    // Written as a subtraction because 2147483648 doesn't fit a 32-bit int, so the plain literal
    // with a minus sign would have a wider type.
    EXPECT_EQ(tsr::testing::Text(OX::StringFromNumber(-2147483647 - 1).get()), u"-2147483648");
    EXPECT_EQ(tsr::testing::Text(OX::StringFromNumber(305).get()), u"305");
}

// A percentage with a % sign is divided by 100, one without by 100000, so "50%" and "50000" both
// give 0.5. Angles are counted in 60000ths of a degree and ignore the sign: "5400000" is 90
// degrees, while "50%" is just 50 / 60000.
TEST(OpenXMLHelperValues, PercentagesAndAnglesFromText) {
    struct Case {
        const char16_t* text;
        double percentage;
        double angle;
    };
    const Case cases[] = {
        {nullptr, 0.0, 0.0},
        {u"", 0.0, 0.0},
        {u"100%", 1.0, 100.0 / 60000},
        {u"50%", 0.5, 50.0 / 60000},
        {u"100000", 1.0, 100000.0 / 60000},
        {u"50000", 0.5, 50000.0 / 60000},
        {u"-25000", -0.25, -25000.0 / 60000},
        {u"-5400000", -54.0, -90.0},
        {u"5400000", 54.0, 90.0},
        // Plain integers are read directly, the rest by the general reader: both must agree.
        {u"0050000", 0.5, 50000.0 / 60000},
        {u"21600000", 216.0, 360.0},
        {u"1.5e5", 1.5, 2.5},
        {u"-0", 0.0, 0.0},
        {u"123456789012345678", 1234567890123.45678, 123456789012345678.0 / 60000},
        {u"5400000x", 54.0, 90.0},
    };
    for (const Case& c : cases) {
        const Ref<String> text = OoxmlText(c.text);
        EXPECT_DOUBLE_EQ(OX::PercentageFromString(text.get()), c.percentage) << tsr::testing::U8(c.text);
        EXPECT_DOUBLE_EQ(OX::AngleFromString(text.get()), c.angle) << tsr::testing::U8(c.text);
    }
}

// Fractions are cut off, not rounded: 0.333333 * 60000 = 19999.98 is written as 19999. Values too
// large for 32 unsigned bits stop at 4294967295, and NaN becomes 0. Since the readers do accept a
// minus sign, only values from 0 up can survive a round trip.
TEST(OpenXMLHelperValues, PercentagesAndAnglesToTextAreUnsignedWholeCounts) {
    struct Case {
        double value;
        const char16_t* percentage;
        const char16_t* angle;
    };
    // Negative values are written as 0: the stored form is unsigned.
    const Case cases[] = {
        {0.5, u"50000", u"30000"},
        {0.333333, u"33333", u"19999"},
        {-0.25, u"0", u"0"},
        {45.5, u"4550000", u"2730000"},
        {90.0, u"9000000", u"5400000"},
        {-90.0, u"0", u"0"},
        {1e12, u"4294967295", u"4294967295"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tsr::testing::Text(OX::StringFromPercentage(c.value).get()), c.percentage) << c.value;
        EXPECT_EQ(tsr::testing::Text(OX::StringFromAngle(c.value).get()), c.angle) << c.value;
    }
    EXPECT_EQ(tsr::testing::Text(OX::StringFromAngle(std::nan("")).get()), u"0");
}

// Colours are held as 0xRRGGBBAA. Up to six hexadecimal digits are taken as one number and not as
// a shorthand, so "#FF" is 0x0000FF, an opaque blue, and "aaa" is 0x000AAA. One leading # is
// allowed; nine digits, a trailing blank or a second # give the caller's default. "auto" gives the
// default too, while "none" is a colour of its own, white with alpha 0.
TEST(OpenXMLHelperValues, ColoursFromText) {
    constexpr uint32_t kDefault = 0x12345678;
    struct Case {
        const char16_t* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {nullptr, kDefault},
        {u"", kDefault},
        {u"FF0000", 0xFF0000FF},
        {u"#FF0000", 0xFF0000FF},
        {u"ff8000", 0xFF8000FF},
        {u"#FF", 0x0000FFFF},
        // Eight digits are AARRGGBB; their alpha does not make the colour transparent.
        {u"FFFF0000", 0xFF0000FF},
        {u"00FF0000", 0xFF0000FF},
        {u"#80123456", 0x123456FF},
        {u"FFFFFFFF0", kDefault},
        {u"#", kDefault},
        {u"##FF0000", kDefault},
        {u"FF00GG", kDefault},
        {u"FF0000 ", kDefault},
        // Names are compared with case: "Red" is no name, and not hexadecimal either.
        {u"Red", kDefault},
        {u"red", 0xFF0000FF},
        {u"lightGray", 0xC4C4C4FF},
        {u"darkYellow", 0x808000FF},
        {u"auto", kDefault},
        {u"none", 0xFFFFFF00},
        {u"aaa", 0xAAAFF},
        {u"lightgray", kDefault},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OX::ColorFromColorString(OoxmlText(c.text).get(), kDefault), c.expected) << tsr::testing::U8(c.text);
    }
}

// A name wins over digits when names are allowed, and it is written without the # or alpha that
// were asked for. Failing that, the colour is written as upper-case digits with leading zeros, or
// the result is null if hexadecimal isn't allowed. Alpha 0 gives null whatever the flags. With
// alpha, the order turns from RRGGBBAA in memory to AARRGGBB in text, so 0xFF0000FF becomes
// "FFFF0000".
TEST(OpenXMLHelperValues, ColoursToText) {
    struct Case {
        uint32_t color;
        bool useNames, allowHex, withHash, withAlpha;
        const char16_t* expected;
    };
    const Case cases[] = {
        {0xC4C4C4FF, true, false, false, false, u"lightGray"},
        {0xC0C0C0FF, true, true, true, false, u"#C0C0C0"},
        {0xC0C0C0FF, true, false, false, false, nullptr},
        {0xFF0000FF, true, true, true, true, u"red"},
        {0xFF0000FF, false, true, false, true, u"FFFF0000"},
        {0xFF0000FF, false, true, true, true, u"#FFFF0000"},
        {0x00ab12FF, false, true, false, false, u"00AB12"},
        // Any alpha but 0 is written as FF.
        {0x12345680, false, true, false, true, u"FF123456"},
        {0xFF000000, true, true, true, true, nullptr},
        // "none" is read but never written.
        {0xFFFFFF00, true, true, false, true, nullptr},
        {0x808080FF, true, true, false, false, u"darkGray"},
    };
    for (const Case& c : cases) {
        // A null result is compared as the text "<null>", which keeps it apart from an empty
        // string.
        EXPECT_EQ(tsr::testing::Text(
                      OX::ColorStringFromColor(c.color, c.useNames, c.allowHex, c.withHash, c.withAlpha).get()),
                  c.expected ? std::u16string(c.expected) : std::u16string(u"<null>"))
            << std::hex << c.color;
    }
}

// Dates are read and written on a machine two hours ahead of UTC in April (Berlin in summer
// time), so a zone that was ignored or applied twice moves the fields.
class OpenXMLHelperDates : public ::testing::Test {
protected:
    // The dates below are in April, when Berlin is at +02:00; in winter the offset would be +01:00
    // and the expected fields would differ.
    void SetUp() override { calendar::SetLocalTimeZone("Europe/Berlin"); }
    // The zone is set by a free function and not on an object, so without this Berlin would stay
    // in force for whatever test runs next in the process.
    void TearDown() override { calendar::SetLocalTimeZone(nullptr); }

    // Takes the fields in UTC, as the last argument asks, so a result does not depend on the
    // fixture's zone. The numbers are not padded: five past nine reads "9:5:0".
    static std::u16string utcFields(const Date* date) {
        int32_t y, mo, d, h, mi, s;
        RirizoReruzu::GetDateTimeInfo(date, &y, &mo, &d, &h, &mi, &s, true);
        char text[64];
        snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", y, mo, d, h, mi, s);
        return String::fromUTF8(text)->u16();
    }
};

// An offset is subtracted to reach UTC: 09:08 at -05:30 is 14:38, and 23:30 at -0100 falls on the
// next day. Without a zone the text is Berlin time, so a bare date means local midnight, which is
// 22:00 UTC on the day before. The impossible offset +99:00 is dropped and the time taken as UTC;
// read as local time it would give 7:8:7.
TEST_F(OpenXMLHelperDates, ZonesAreHonouredAndTextWithoutOneIsLocal) {
    struct Case {
        const char16_t* text;
        const char16_t* utc;
    };
    const Case cases[] = {
        {u"2013-04-05T09:08:07Z", u"2013-4-5 9:8:7"},
        {u"2013-04-05T09:08:07z", u"2013-4-5 9:8:7"},
        {u"2013-04-05T09:08:07.25Z", u"2013-4-5 9:8:7"},
        {u"2013-04-05T09:08:07+02:00", u"2013-4-5 7:8:7"},
        {u"2013-04-05T09:08:07-05:30", u"2013-4-5 14:38:7"},
        {u"2013-04-05T23:30:00-0100", u"2013-4-6 0:30:0"},
        {u"2013-04-05T09:08:07", u"2013-4-5 7:8:7"},
        {u"2013-04-05", u"2013-4-4 22:0:0"},
        {u"2013-04-05Z", u"2013-4-5 0:0:0"},
        {u"2013-04-05T09", u"2013-4-5 7:0:0"},
        {u"2013-04-05T09:08:07+99:00", u"2013-4-5 9:8:7"},
    };
    for (const Case& c : cases) {
        const Ref<Date> date = OX::DateFromString(OoxmlText(c.text).get());
        // The check has to stop the test on a null date, because utcFields hands the pointer
        // straight on.
        ASSERT_TRUE(date) << tsr::testing::U8(c.text);
        EXPECT_EQ(tsr::testing::U8(utcFields(date.get())), tsr::testing::U8(c.utc)) << tsr::testing::U8(c.text);
    }
    EXPECT_FALSE(OX::DateFromString(nullptr));
}

TEST_F(OpenXMLHelperDates, WrittenInUTCAndReadBackToTheSameInstant) {
    const Ref<Date> local = OX::DateFromString(OoxmlText(u"2013-04-05T09:08:07").get());
    EXPECT_EQ(tsr::testing::Text(OX::StringFromDate(local.get()).get()), u"2013-04-05T07:08:07Z");

    // The instants are picked so that local fields would show at once: the last second of 1999 in
    // UTC is already 00:59:59 on 1 January 2000 in Berlin.
    for (const char16_t* text : {u"2013-04-05T09:08:07Z", u"1999-12-31T23:59:59Z", u"2024-02-29T00:00:00Z"}) {
        const Ref<Date> date = OX::DateFromString(OoxmlText(text).get());
        const Ref<String> written = OX::StringFromDate(date.get());
        EXPECT_EQ(tsr::testing::Text(written.get()), text);
        EXPECT_TRUE(OX::DateFromString(written.get())->isEqual(date.get())) << tsr::testing::U8(text);
    }
    // Null goes through as null in both directions; no current date is put in its place.
    EXPECT_FALSE(OX::StringFromDate(nullptr));
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
// parse the caller may therefore get a null document, so anything that goes on to use it needs its
// own check.
Ref<XMLDocument> OoxmlParse(const char16_t* xml) {
    Ref<XMLDocument> doc = XMLHelper::ParseXML(String::literal(xml).get(), false, false);
    EXPECT_TRUE(doc && doc->GetRootTag());
    return doc;
}

// The Ex getters fall back to a default only when the attribute is missing; one that is present
// but empty or not a number reads as 0, not as 7 or -1.5. GetAttributeBooleanEx has three answers,
// with -1 for a missing attribute, which GetAttributeBoolean folds into false. The references are
// decoded first: '&#49;' is the character 1.
TEST(OpenXMLHelperAttributes, TypedGettersWithDefaults) {
    const Ref<XMLDocument> doc =
        OoxmlParse(u"<a on='true' off='0' empty='' n='  12' neg='-3' r='2.5' amp='&#49;' text='x'/>");
    const XMLTag* tag = doc->GetRootTag();
    struct Case {
        const char16_t* name;
        int32_t boolEx;
        int32_t numberEx7;
        double realEx;
    };
    const Case cases[] = {
        {u"missing", -1, 7, -1.5}, {u"on", 1, 0, 0.0}, {u"off", 0, 0, 0.0}, {u"empty", 1, 0, 0.0}, {u"n", 1, 12, 12.0},
        {u"neg", 1, -3, -3.0},     {u"r", 1, 2, 2.5},  {u"amp", 1, 1, 1.0}, {u"text", 1, 0, 0.0},
    };
    for (const Case& c : cases) {
        const Ref<String> name = String::literal(c.name);
        EXPECT_EQ(OX::GetAttributeBooleanEx(tag, name.get()), c.boolEx) << tsr::testing::U8(c.name);
        EXPECT_EQ(OX::GetAttributeBoolean(tag, name.get()), c.boolEx == 1) << tsr::testing::U8(c.name);
        EXPECT_EQ(OX::GetAttributeNumberEx(tag, name.get(), 7), c.numberEx7) << tsr::testing::U8(c.name);
        EXPECT_DOUBLE_EQ(OX::GetAttributeRealEx(tag, name.get(), -1.5), c.realEx) << tsr::testing::U8(c.name);
    }
    EXPECT_EQ(OX::GetAttributeNumber(tag, String::literal(u"missing").get()), 0);
    EXPECT_EQ(OX::GetAttributeReal(tag, String::literal(u"missing").get()), 0.0);
}

// Setting an existing name changes its value where it stands, and new names go to the end in the
// order of the calls. That is why b comes first although it was set fourth. Reals always get two
// decimals: 2.5 becomes "2.50" and 1.006 becomes "1.01".
TEST(OpenXMLHelperAttributes, SettersReplaceOrAppend) {
    const Ref<XMLDocument> doc = OoxmlParse(u"<a b='x' c='y'/>");
    XMLTag* tag = doc->GetRootTag();
    OX::SetAttributeBoolean(tag, String::literal(u"c").get(), true);
    OX::SetAttributeNumber(tag, String::literal(u"n").get(), -42);
    OX::SetAttributeReal(tag, String::literal(u"r").get(), 1.006);
    OX::SetAttributeReal(tag, String::literal(u"b").get(), 2.5);
    OX::SetAttributeBoolean(tag, String::literal(u"f").get(), false);

    const char16_t* expected[][2] = {{u"b", u"2.50"}, {u"c", u"1"}, {u"n", u"-42"}, {u"r", u"1.01"}, {u"f", u"0"}};
    // The loop indexes the attribute array directly, so a wrong count has to end the test here.
    ASSERT_EQ(tag->GetAttributeCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        const XMLAttribute* attribute = tag->m_pAttributes[i];
        EXPECT_EQ(tsr::testing::U8(std::u16string(attribute->NameView())), tsr::testing::U8(expected[i][0]));
        EXPECT_EQ(tsr::testing::Text(attribute->GetUnquotedValue(true).get()), expected[i][1]);
    }
}

TEST(OpenXMLHelperAttributes, RealsAreWrittenWithAPointWhateverTheLocale) {
    const Ref<XMLDocument> doc = OoxmlParse(u"<a/>");
    XMLTag* tag = doc->GetRootTag();
    // -0.125 is exact in binary and lies halfway between two results, so this also fixes the
    // rounding: away from zero, to -0.13, where rounding to even would give -0.12. Reading it back
    // yields the rounded value, not the one that was set.
    OX::SetAttributeReal(tag, String::literal(u"r").get(), -0.125);
    const Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(u"r").get());
    EXPECT_EQ(tsr::testing::Text(value.get()), u"-0.13");
    EXPECT_DOUBLE_EQ(OX::GetAttributeReal(tag, String::literal(u"r").get()), -0.13);
}

// The element <a .../> of "<r><a .../></r>": a parsed element below the root, made the way a
// part's shapes are.
XMLTag* OoxmlParsedChild(const Ref<XMLDocument>& doc) {
    // Null stands for a missing document, a missing root, or a root without exactly one child. The
    // pointer is a raw one into the document, so callers keep the document in a local variable
    // while they use the tag.
    XMLTag* root = doc ? doc->GetRootTag() : nullptr;
    return root && root->GetSubTagCount() == 1 ? root->GetSubTag(0) : nullptr;
}

// Failure means only that the number doesn't fit int32_t: 2147483647 is read and 2147483648 is
// refused. Text without any digit still succeeds, with 0. The same value is asked for through each
// way of finding the attribute, and the answers must agree.
TEST(OpenXMLHelperAttributes, IntegersReadAsTheyLieOrByTheGeneralReading) {
    struct Case {
        const char16_t* value;  // as written, quotes and all
        bool read;
        // Some rows guard against sloppy digit tests. '/' and ':' are the characters just before
        // '0' and just after '9'. U+0130 has the low byte of '0', so looking at low bytes alone
        // would read 102 instead of 1. U+0661 is a digit in Unicode but doesn't count as one here.
        int32_t number;
    };
    // Eight digits and fewer are read in place; everything else (a sign, blanks, a reference,
    // ten digits, units next to the digits' range) must give what the general reading gives.
    const Case cases[] = {
        {u"\"7\"", true, 7},
        {u"\"0\"", true, 0},
        {u"\"42\"", true, 42},
        {u"\"305\"", true, 305},
        {u"\"9144\"", true, 9144},
        {u"\"12700\"", true, 12700},
        {u"\"914400\"", true, 914400},
        {u"\"5400000\"", true, 5400000},
        {u"\"21540000\"", true, 21540000},
        {u"\"123456789\"", true, 123456789},
        {u"\"000000001\"", true, 1},
        {u"\"999999999\"", true, 999999999},
        {u"\"1234567890\"", true, 1234567890},
        {u"\"2147483647\"", true, INT32_MAX},
        {u"\"2147483648\"", false, 0},
        {u"\"99999999999\"", false, 0},
        {u"\"-2147483648\"", true, INT32_MIN},
        {u"\"-2147483649\"", false, 0},
        {u"\"-42\"", true, -42},
        {u"\"+8\"", true, 8},
        {u"\" 12\"", true, 12},
        {u"\"12 \"", true, 12},
        {u"\"\t7\"", true, 7},
        {u"\"1/2\"", true, 1},
        {u"\"1:2\"", true, 1},
        {u"\"/1\"", true, 0},
        {u"\"12a4\"", true, 12},
        {u"\"1234567a\"", true, 1234567},
        {u"\"x5\"", true, 0},
        {u"\"1\u01302\"", true, 1},
        {u"\"\u0661\"", true, 0},
        // A unit that is '0' with its top bit set, alone and between digits.
        {u"\"\u8030\"", true, 0},
        {u"\"12\u803034\"", true, 12},
        {u"\"\"", true, 0},
        {u"'345'", true, 345},
        {u"'123456789'", true, 123456789},
        {u"\"1&#50;3\"", true, 123},
        {u"\"&#49;\"", true, 1},
    };
    const Ref<String> name = String::literal(u"v");
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.value));
        const Ref<XMLDocument> doc = OoxmlParse((u"<r><a v=" + std::u16string(c.value) + u"/></r>").c_str());
        const XMLTag* tag = OoxmlParsedChild(doc);
        ASSERT_TRUE(tag);
        // -77 is a value no row expects, so it shows whether a refused reading left the caller's
        // variable alone.
        int32_t number = -77;
        EXPECT_EQ(OX::readIntegerAttribute(tag, name.get(), &number), c.read);
        EXPECT_EQ(number, c.read ? c.number : -77);
        number = -77;
        EXPECT_EQ(OX::readIntegerAttributeOf(OX::drawingAttributeNamed(tag, name.get()), &number), c.read);
        EXPECT_EQ(number, c.read ? c.number : -77);
        // Without a place to put the number, the call still tells whether the value could be read.
        EXPECT_EQ(OX::readIntegerAttribute(tag, name.get(), nullptr), c.read);
        number = -77;
        EXPECT_EQ(OX::readIntegerAttributeOf(OX::drawingAttributeNamedText(tag, u"v"), &number), c.read);
        EXPECT_EQ(number, c.read ? c.number : -77);
    }
    // A tag that is null yields a null attribute, and that in turn reads as a failure, so the two
    // calls can be chained without a check between them.
    EXPECT_FALSE(OX::readIntegerAttributeOf(OX::drawingAttributeNamedText(nullptr, u"v"), nullptr));
}

// The digits are read in words that end at the closing quote and reach back before the value: a
// value at the very start of the part, or after a name ending in digits, reads as the text says.
TEST(OpenXMLHelperAttributes, IntegersNearTheStartOfThePartOrAfterDigits) {
    // In the first row only seven units stand before the closing quote, so reading eight units
    // back from it would begin ahead of the text. In the rows with digits in the name, a word
    // ending at the quote also takes in the digits before the equals sign: v99999="25" must give
    // 25 and nothing of the 9s.
    const struct {
        const char16_t* xml;  // the value is the root's first attribute's
        int32_t number;
    } cases[] = {
        {u"<a v=\"7\"/>", 7},
        {u"<a v=\"12\"/>", 12},
        {u"<a v=\"345\"/>", 345},
        {u"<a v=\"12345678\"/>", 12345678},
        {u"<a v9=\"1\"/>", 1},
        {u"<a v99999=\"25\"/>", 25},
        {u"<a w=\"8\" v99999999=\"4\"/>", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.xml));
        const Ref<XMLDocument> doc = OoxmlParse(c.xml);
        const XMLTag* root = doc ? doc->GetRootTag() : nullptr;
        ASSERT_TRUE(root && root->GetAttributeCount() != 0);
        // Takes the last attribute. In the row with two of them this is v99999999 with the value
        // 4, not w with 8.
        const XMLAttribute* attribute = root->m_pAttributes[root->GetAttributeCount() - 1];
        int32_t number = -77;
        EXPECT_TRUE(OX::readIntegerAttributeOf(attribute, &number));
        EXPECT_EQ(number, c.number);
    }
}

// An angle attribute of plain digits is read without its text; it must give what the text gives.
TEST(OpenXMLHelperAttributes, AnglesOfAttributesAsTheirTextReads) {
    // Plain digits are mixed with forms the direct reading can't settle alone: a sign, a blank, an
    // exponent, a trailing letter, a reference. "5&#52;" is the text 54, and "1.5e5" is 150000 /
    // 60000 = 2.5 degrees.
    const char16_t* const values[] = {
        u"\"0\"",   u"\"60000\"", u"\"5400000\"", u"\"21540000\"", u"\"99999999\"", u"\"123456789\"", u"\"-5400000\"",
        u"\"007\"", u"'5400000'", u"\"5&#52;\"",  u"\" 60000\"",   u"\"1.5e5\"",    u"\"\"",          u"\"5400000x\"",
    };
    for (const char16_t* value : values) {
        SCOPED_TRACE(tsr::testing::U8(value));
        const Ref<XMLDocument> doc = OoxmlParse((u"<r><a v=" + std::u16string(value) + u"/></r>").c_str());
        const XMLTag* tag = OoxmlParsedChild(doc);
        ASSERT_TRUE(tag);
        const XMLAttribute* attribute = tag->m_pAttributes[0];
        // Compares with EXPECT_EQ, not EXPECT_DOUBLE_EQ: both ways must arrive at the same double,
        // not merely a close one. The object that attributeTextOf returns lives until the end of
        // the full expression, so its text is still valid while angleFromText reads it.
        EXPECT_EQ(OX::angleAttributeOf(attribute), OX::angleFromText(OX::attributeTextOf(attribute).text));
    }
    EXPECT_EQ(OX::angleAttributeOf(nullptr), 0.0);
}

// A value is a slice of a buffer, given by offset and length with its quotes counted in: "345678"
// takes eight units. The steps below move v to other slices and check that the number comes from
// the slice as it is now, not from what the parser first found.
TEST(OpenXMLHelperAttributes, IntegersOfValuesTheProgramSetOrMoved) {
    const Ref<XMLDocument> doc = OoxmlParse(u"<r><a v=\"12\" w=\"345678\" s=\"-9\"/></r>");
    XMLTag* tag = OoxmlParsedChild(doc);
    ASSERT_TRUE(tag);
    XMLAttribute* v = tag->m_pAttributes[0];
    const XMLAttribute* w = tag->m_pAttributes[1];
    const Ref<String> vName = String::literal(u"v");
    int32_t number = 0;

    // A slice of the parse's text other than the attribute's own.
    ASSERT_TRUE(w->ValueBuffer());
    // Both attributes now refer to the same eight units, so v must read 345678 instead of its
    // former 12.
    v->SetValueEx(w->ValueBuffer(), w->m_uiValueOffset, w->m_uiValueLength);
    EXPECT_TRUE(OX::readIntegerAttribute(tag, vName.get(), &number));
    EXPECT_EQ(number, 345678);
    // Without its closing quote, and without both: the units left are still the number.
    v->SetValueEx(w->ValueBuffer(), w->m_uiValueOffset, w->m_uiValueLength - 1);
    EXPECT_TRUE(OX::readIntegerAttribute(tag, vName.get(), &number));
    EXPECT_EQ(number, 345678);
    // Starting one unit later skips the opening quote, and three units then cover 345. The digits
    // that follow in the buffer lie outside the slice and must not be read.
    v->SetValueEx(w->ValueBuffer(), w->m_uiValueOffset + 1, 3);
    EXPECT_TRUE(OX::readIntegerAttribute(tag, vName.get(), &number));
    EXPECT_EQ(number, 345);
    // The start of the text, "<r><", holds no digit.
    v->SetValueEx(w->ValueBuffer(), 0, 4);
    // Reset to -1 so that the 0 expected next can only come from the call itself.
    number = -1;
    EXPECT_TRUE(OX::readIntegerAttribute(tag, vName.get(), &number));
    EXPECT_EQ(number, 0);

    // A value the program set.
    tag->SetAttribute(vName.get(), String::literal(u"4096").get());
    EXPECT_TRUE(OX::readIntegerAttribute(tag, vName.get(), &number));
    EXPECT_EQ(number, 4096);
    tag->SetAttribute(String::literal(u"s").get(), String::literal(u"99999999999").get());
    EXPECT_FALSE(OX::readIntegerAttribute(tag, String::literal(u"s").get(), &number));
    // The refused value leaves the 4096 of the earlier reading in place.
    EXPECT_EQ(number, 4096);
}

TEST(OpenXMLHelperAttributes, TextsInPlaceUnquotedAndDecodedWhereTheyHoldAReference) {
    // Every length around the words the look for '&' reads, with a reference at every place.
    const std::u16string letters = u"abcdefghijklmnopqrstu";
    // Runs from the empty value up to 21 letters, so both the whole words and the units left over
    // after them are covered.
    for (size_t length = 0; length <= letters.size(); ++length) {
        const std::u16string plain = letters.substr(0, length);
        for (const char16_t* quote : {u"\"", u"'"}) {
            SCOPED_TRACE(tsr::testing::U8(plain) + " in " + tsr::testing::U8(quote));
            // The brackets are needed: without them the first + would have two character pointers
            // as operands, which doesn't compile. With them the quote is joined to a string first.
            const Ref<XMLDocument> doc = OoxmlParse((u"<r><a v=" + (quote + plain) + quote + u"/></r>").c_str());
            const XMLTag* tag = OoxmlParsedChild(doc);
            ASSERT_TRUE(tag);
            const OX::AttributeText text = OX::attributeText(tag, String::literal(u"v").get());
            EXPECT_TRUE(text.present);
            EXPECT_EQ(std::u16string(text.text), plain);
            EXPECT_FALSE(text.decoded);
            const XMLAttribute* attribute = OX::drawingAttributeNamedText(tag, u"v");
            ASSERT_TRUE(attribute);
            Ref<String> decoded;
            EXPECT_EQ(std::u16string(OX::attributeTextInPlace(attribute, &decoded)), plain);
            // A value without a reference is returned as a view into the parsed text, and no
            // string is made. This is what makes the reading cheap, so it is checked as well as
            // the text.
            EXPECT_FALSE(decoded);
        }
        // The bound is <= so that the reference is also tried after the last letter.
        for (size_t at = 0; at <= length; ++at) {
            std::u16string written = plain;
            written.insert(at, u"&amp;");
            std::u16string expected = plain;
            expected.insert(at, u"&");
            SCOPED_TRACE(tsr::testing::U8(written));
            const Ref<XMLDocument> doc = OoxmlParse((u"<r><a v=\"" + written + u"\"/></r>").c_str());
            const XMLTag* tag = OoxmlParsedChild(doc);
            ASSERT_TRUE(tag);
            // When something had to be decoded, this reference holds the new string and the
            // returned view points into it, so it has to live at least as long as the view is
            // used.
            Ref<String> decoded;
            EXPECT_EQ(std::u16string(OX::attributeTextInPlace(tag->m_pAttributes[0], &decoded)), expected);
            EXPECT_TRUE(decoded);
            const XMLAttribute* named = OX::drawingAttributeNamedText(tag, u"v");
            ASSERT_TRUE(named);
            Ref<String> namedDecoded;
            EXPECT_EQ(std::u16string(OX::attributeTextInPlace(named, &namedDecoded)), expected);
        }
    }
}

// Only the outer pair of quotes is removed; the other kind inside the value is ordinary text. An
// empty value has the same text as a missing attribute, and only the present flag tells the two
// apart.
TEST(OpenXMLHelperAttributes, TextsOfQuotesInsideValuesAndOfValuesTheProgramSet) {
    const Ref<XMLDocument> doc = OoxmlParse(u"<r><a d='say \"x\"' s=\"it's\" e=\"\" n=\"accent1\"/></r>");
    XMLTag* tag = OoxmlParsedChild(doc);
    ASSERT_TRUE(tag);
    const auto textOf = [tag](const char16_t* name) {
        // Copies the characters out before the temporary result is gone, since its text is only a
        // view.
        return std::u16string(OX::attributeText(tag, String::literal(name).get()).text);
    };
    EXPECT_EQ(textOf(u"d"), u"say \"x\"");
    EXPECT_EQ(textOf(u"s"), u"it's");
    EXPECT_EQ(textOf(u"e"), u"");
    EXPECT_FALSE(OX::attributeText(tag, String::literal(u"missing").get()).present);

    // A value set by the program comes back with its bare & as it was given, though no reference
    // starts there.
    tag->SetAttribute(String::literal(u"n").get(), String::literal(u"a&b").get());
    const OX::AttributeText set = OX::attributeText(tag, String::literal(u"n").get());
    EXPECT_EQ(std::u16string(set.text), u"a&b");
    // A slice of the parse's text without its closing quote.
    XMLAttribute* d = tag->m_pAttributes[0];
    // Five units are the opening quote and the four characters of "say ". The quote at the front
    // is taken off even though none closes the value.
    d->SetValueEx(d->ValueBuffer(), d->m_uiValueOffset, 5);
    EXPECT_EQ(textOf(u"d"), u"say ");
}

// Names match whole, with case and with their prefix: val finds 4 and not the 8 of b:val, and X
// finds nothing. Of two attributes with the same name the first wins, so x is 1 and not 10. The
// names vary in length and in the place where they differ, to catch a comparison that looks at
// only part of them.
TEST(OpenXMLHelperAttributes, AttributesFoundByTheirNameAsParsedOrAsTheProgramSetIt) {
    const Ref<XMLDocument> doc = OoxmlParse(
        u"<r><a x=\"1\" xx=\"2\" xxx=\"3\" val=\"4\" vbl=\"5\" xxxx=\"6\" xxxxx=\"7\" b:val=\"8\" "
        u"longAttributeName=\"9\" x=\"10\"/></r>");
    XMLTag* tag = OoxmlParsedChild(doc);
    ASSERT_TRUE(tag);
    // Both entry points, by a string and by text, find the same attribute.
    const auto valueOf = [tag](const char16_t* name) -> std::u16string {
        const XMLAttribute* attribute = OX::drawingAttributeNamed(tag, String::literal(name).get());
        // Compares the pointers, not the values, so the two lookups must land on the same
        // attribute object. A missing name has to be null in both.
        EXPECT_EQ(OX::drawingAttributeNamedText(tag, name), attribute) << tsr::testing::U8(name);
        return attribute ? std::u16string(attribute->UnquotedValueView()) : u"<none>";
    };
    struct Case {
        const char16_t* name;
        const char16_t* value;
    };
    const Case parsed[] = {
        {u"x", u"1"},        {u"xx", u"2"},          {u"xxx", u"3"},
        {u"val", u"4"},      {u"vbl", u"5"},         {u"xxxx", u"6"},
        {u"xxxxx", u"7"},    {u"b:val", u"8"},       {u"longAttributeName", u"9"},
        {u"vcl", u"<none>"}, {u"xxxxxx", u"<none>"}, {u"X", u"<none>"},
        {u"", u"<none>"},    {u"a:val", u"<none>"},  {u"longAttributeNamf", u"<none>"},
    };
    for (const Case& c : parsed) EXPECT_EQ(valueOf(c.name), c.value) << tsr::testing::U8(c.name);

    // A name the program set is found by that name whatever its length, and the attributes after
    // it are still found.
    tag->m_pAttributes[1]->SetName(String::literal(u"renamed"));
    // The empty name matched nothing after parsing, but once an attribute is really called that,
    // it has to be found, here with the value 3.
    tag->m_pAttributes[2]->SetName(String::literal(u""));
    const Case set[] = {
        {u"renamed", u"2"}, {u"xx", u"<none>"}, {u"", u"3"},  {u"xxx", u"<none>"},
        {u"val", u"4"},     {u"xxxxx", u"7"},   {u"x", u"1"},
    };
    for (const Case& c : set) EXPECT_EQ(valueOf(c.name), c.value) << tsr::testing::U8(c.name);
    EXPECT_FALSE(OX::drawingAttributeNamed(nullptr, String::literal(u"x").get()));
    EXPECT_FALSE(OX::drawingAttributeNamedText(nullptr, u"x"));
    EXPECT_FALSE(OX::drawingAttributeNamedText(tag, u"missing"));
}

// The equality has to cover the length as well as the units, and the units in full. Changing one
// unit at a time shows which part of a comparison was left out.
TEST(OpenXMLHelperNames, DrawingTextsCompareWholeAtEveryLength) {
    // Lengths on both sides of each word size the comparison reads in, differing at the first, a
    // middle and the last unit.
    const std::u16string text = u"a:solidFill:srgbClr";
    for (size_t length = 0; length <= text.size(); ++length) {
        const std::u16string_view a(text.data(), length);
        std::u16string same(a);
        EXPECT_TRUE(OX::drawingTextEquals(a, same)) << length;
        for (size_t at : {size_t{0}, length / 2, length - 1}) {
            // At length 0 the last entry, length - 1, has wrapped round to a huge index, so the
            // loop must end before anything is accessed.
            if (length == 0) break;
            std::u16string other(a);
            // Picks y where the text already has an x, so that the changed copy really differs.
            other[at] = other[at] == u'x' ? u'y' : u'x';
            EXPECT_FALSE(OX::drawingTextEquals(a, other)) << length << " at " << at;
            // A difference in the high byte of a unit only.
            other = same;
            // The low byte stays as it was: 'a' is 0x61 and becomes 0x161. A comparison that
            // narrows to bytes would call the two equal.
            other[at] = static_cast<char16_t>(other[at] | 0x100);
            EXPECT_FALSE(OX::drawingTextEquals(a, other)) << length << " at " << at;
        }
        if (length > 0) {
            EXPECT_FALSE(OX::drawingTextEquals(a, a.substr(0, length - 1))) << length;
        }
    }
}

// Names of every indexed length, the prefixes of one text, and names of one length that differ
// in a single unit each: in the first word, the last, a middle one, and where the last word
// overlaps the one before it.
constexpr std::u16string_view kIndexedPrefixes = u"abcdefghijklmnopqrstuvwxyz01234";
// Entry i is the first i + 1 units, so a name of a given length has the index length - 1. This is
// the number the test expects back.
constexpr std::u16string_view indexedPrefixAt(size_t i) { return kIndexedPrefixes.substr(0, i + 1); }
// Each later entry replaces one unit of the first with X, at positions 1, 8, 11, 16 and 18 of 19.
// As the lengths are equal, only the units can tell the entries apart.
constexpr std::u16string_view kIndexedAlike[] = {u"mc:AlternateContent", u"mX:AlternateContent",
                                                 u"mc:AlterXateContent", u"mc:AlternatXContent",
                                                 u"mc:AlternateContXnt", u"mc:AlternateContenX"};
constexpr std::u16string_view indexedAlikeAt(size_t i) { return kIndexedAlike[i]; }

TEST(OpenXMLHelperNames, IndexedNamesFoundWholeAtEveryLength) {
    // The index is a compile-time constant built from a function that yields the name at each
    // position, so that function has to be constexpr.
    static constexpr auto kPrefixes = OX::drawingNameIndexOf<kIndexedPrefixes.size()>(indexedPrefixAt);
    for (size_t length = 1; length <= kIndexedPrefixes.size(); ++length) {
        const std::u16string name(indexedPrefixAt(length - 1));
        EXPECT_EQ(OX::drawingIndexedName(kPrefixes, name), static_cast<int32_t>(length - 1));
        for (size_t at = 0; at < length; ++at) {
            std::u16string other = name;
            // A capital X doesn't occur in the prefixes, so the changed text is never one of the
            // indexed names, whichever place is hit.
            other[at] = u'X';
            EXPECT_EQ(OX::drawingIndexedName(kPrefixes, other), -1) << length << " at " << at;
            // A difference in the high byte of a unit only.
            other[at] = static_cast<char16_t>(name[at] | 0x100);
            EXPECT_EQ(OX::drawingIndexedName(kPrefixes, other), -1) << length << " at " << at;
        }
    }
    EXPECT_EQ(OX::drawingIndexedName(kPrefixes, u""), -1);
    // One unit longer than the longest name, which it begins with, so a lookup that ignores the
    // excess would return index 30.
    EXPECT_EQ(OX::drawingIndexedName(kPrefixes, u"abcdefghijklmnopqrstuvwxyz012345"), -1);

    static constexpr auto kAlike = OX::drawingNameIndexOf<std::size(kIndexedAlike)>(indexedAlikeAt);
    for (size_t i = 0; i < std::size(kIndexedAlike); ++i)
        EXPECT_EQ(OX::drawingIndexedName(kAlike, kIndexedAlike[i]), static_cast<int32_t>(i));
    // Differs from two entries only in its last unit, so a lookup that skips the final comparison
    // would return one of them.
    EXPECT_EQ(OX::drawingIndexedName(kAlike, u"mc:AlternateContenY"), -1);
}

// '&' is 0x0026. Of the near misses, 0x0126 and 0x8026 share its low byte and 0x2600 has its two
// bytes swapped, so a search by bytes would be fooled by them.
TEST(OpenXMLHelperValues, AmpersandFoundAtEveryPlaceAndNothingElseTakenForOne) {
    // Lengths on both sides of the four units a word holds, with the '&' at every place, and units
    // that differ from it in one bit or one byte, or borrow when one is taken from them.
    const char16_t nearMisses[] = {u'\u0027', u'\u0025', u'\u0126', u'\u2600', u'\u8026', u'\uffff', u'\u0000'};
    for (size_t length = 0; length <= 11; ++length) {
        for (const char16_t fill : nearMisses) {
            const std::u16string text(length, fill);
            EXPECT_FALSE(OX::drawingTextHasAmpersand(text)) << length << " of " << static_cast<int>(fill);
            // The other units stay near misses, so the real one has to be found among neighbours
            // that almost match, not among harmless letters.
            for (size_t at = 0; at < length; ++at) {
                std::u16string with = text;
                with[at] = u'&';
                EXPECT_TRUE(OX::drawingTextHasAmpersand(with)) << length << " at " << at;
            }
        }
    }
    // A view that ends before an '&' in its buffer does not see it.
    const std::u16string buffer = u"12345678&";
    // At length 8 the '&' is the very next unit after the view, where a reading in whole words
    // could easily run over.
    for (size_t length = 0; length < 9; ++length)
        EXPECT_FALSE(OX::drawingTextHasAmpersand(std::u16string_view(buffer.data(), length))) << length;
}

// The type comes from the text after the last dot, compared without case; "png" with no dot has no
// type. "jpg" and "jpeg" share type 1, and the part name is then written with jpeg in either case.
// "tiff" is known but "tif" is not.
TEST(OpenXMLHelperNames, ImageTypesAndTheirPartNames) {
    struct Case {
        const char16_t* filename;
        int32_t type;
        const char16_t* pattern;
    };
    const Case cases[] = {
        {u"a.jpeg", 1, u"media/img%d.jpeg"},
        {u"a.JPG", 1, u"media/img%d.jpeg"},
        {u"x/y.Png", 2, u"media/img%d.png"},
        {u"a.emf", 3, u"media/img%d.emf"},
        {u"a.wmf", 4, u"media/img%d.wmf"},
        {u"a.pict", 5, u"media/img%d.pict"},
        {u"a.dib", 6, u"media/img%d.dib"},
        {u"a.TIFF", 7, u"media/img%d.tiff"},
        {u"a.gif", 8, u"media/img%d.gif"},
        {u"a.tif", 0, nullptr},
        {u"a.bmp", 0, nullptr},
        {u"png", 0, nullptr},
        {u"a.png.txt", 0, nullptr},
        {nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        const int32_t type = OX::ImageTypeFromFilename(OoxmlText(c.filename).get());
        EXPECT_EQ(type, c.type) << tsr::testing::U8(c.filename);
        // Type 0, the answer for an unknown file, goes through the same call and must give null,
        // as must the numbers just outside the range, 9 and -1.
        EXPECT_EQ(tsr::testing::Text(OX::GetImageTypeMediaFormat(type).get()),
                  c.pattern ? std::u16string(c.pattern) : std::u16string(u"<null>"));
    }
    EXPECT_FALSE(OX::GetImageTypeMediaFormat(9));
    EXPECT_FALSE(OX::GetImageTypeMediaFormat(-1));
}

// The name after the last slash moves into a _rels folder beside it and gets .rels added. For "/"
// that name is empty, which leaves "/_rels/.rels", the place where the package keeps its own
// relationships.
TEST(OpenXMLHelperNames, RelationshipsPartAndQualifiedNames) {
    const char16_t* rels[][2] = {
        {u"theme1.xml", u"_rels/theme1.xml.rels"},
        {u"/word/document.xml", u"/word/_rels/document.xml.rels"},
        {u"xl/worksheets/sheet1.xml", u"xl/worksheets/_rels/sheet1.xml.rels"},
        {u"/", u"/_rels/.rels"},
    };
    for (const auto& r : rels) {
        EXPECT_EQ(tsr::testing::Text(OX::RelTargetFromTarget(String::literal(r[0]).get()).get()), r[1]);
    }
    // An empty prefix counts as no prefix, so the colon is left out just as it is for null.
    const char16_t* names[][3] = {{u"a", u"solidFill", u"a:solidFill"}, {u"", u"b", u"b"}, {nullptr, u"c", u"c"}};
    for (const auto& n : names) {
        EXPECT_EQ(tsr::testing::Text(OX::CreateXMLTagName(OoxmlText(n[0]).get(), String::literal(n[1]).get()).get()),
                  n[2]);
    }
}

// The second call must find the attributes already there and not add them again, hence a count of
// three and not six. Their order matters because XML fixes it for the declaration: version,
// encoding, standalone.
TEST(OpenXMLHelperNames, DeclarationHasItsThreeAttributesInOrderOnce) {
    XMLDocument doc;
    XMLTag* header = doc.GetHeaderTag();
    OX::SetupXMLHeaderTag(header);
    OX::SetupXMLHeaderTag(header);
    EXPECT_EQ(tsr::testing::U8(std::u16string(header->NameView())), "xml");
    const char16_t* expected[][2] = {{u"version", u"1.0"}, {u"encoding", u"UTF-8"}, {u"standalone", u"yes"}};
    ASSERT_EQ(header->GetAttributeCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tsr::testing::U8(std::u16string(header->m_pAttributes[i]->NameView())),
                  tsr::testing::U8(expected[i][0]));
        EXPECT_EQ(tsr::testing::Text(header->m_pAttributes[i]->GetUnquotedValue(true).get()), expected[i][1]);
    }
}

// The first two bytes from the current position, D0 CF, decide the answer; "xx" followed by just
// these two is accepted from offset 2. Fewer than two bytes left is simply a no.
TEST(OpenXMLHelperStreams, CompoundFileSignatureLeavesThePositionAlone) {
    struct Case {
        const char* name;
        // Held as a string with an explicit length, because one of the inputs contains a zero byte
        // that would end a plain literal early.
        std::string bytes;
        uint32_t start;
        bool expected;
    };
    const Case cases[] = {
        {"zip", std::string("PK\x03\x04", 4), 0, false},
        {"compound file", std::string("\xD0\xCF\x11\xE0", 4), 0, true},
        {"compound file after a prefix", std::string("xx\xD0\xCF", 4), 2, true},
        {"D0 then other", std::string("\xD0\x00", 2), 0, false},
        {"one byte D0", std::string("\xD0", 1), 0, false},
        {"CF D0", std::string("\xCF\xD0", 2), 0, false},
        {"empty", std::string(), 0, false},
        {"at the end", std::string("\xD0\xCF", 2), 2, false},
    };
    for (const Case& c : cases) {
        MemoryInputStream stream(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        stream.SetOffset(c.start);
        EXPECT_EQ(OX::IsStreamPasswordProtected(&stream, nullptr), c.expected) << c.name;
        // The position must be back where it was, at c.start and not at 0, so that the caller can
        // go on to read the same stream from there.
        EXPECT_EQ(stream.GetOffset(), c.start) << c.name;
    }
    EXPECT_FALSE(OX::IsStreamPasswordProtected(nullptr, nullptr));
}

}  // namespace
}  // namespace tsr
