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

Ref<String> OoxmlText(const char16_t* text) { return text ? String::literal(text) : nullptr; }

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
    EXPECT_EQ(tsr::testing::Text(OX::StringFromNumber(-2147483647 - 1).get()), u"-2147483648");
    EXPECT_EQ(tsr::testing::Text(OX::StringFromNumber(305).get()), u"305");
}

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
    void SetUp() override { calendar::SetLocalTimeZone("Europe/Berlin"); }
    void TearDown() override { calendar::SetLocalTimeZone(nullptr); }

    static std::u16string utcFields(const Date* date) {
        int32_t y, mo, d, h, mi, s;
        RirizoReruzu::GetDateTimeInfo(date, &y, &mo, &d, &h, &mi, &s, true);
        char text[64];
        snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", y, mo, d, h, mi, s);
        return String::fromUTF8(text)->u16();
    }
};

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
        ASSERT_TRUE(date) << tsr::testing::U8(c.text);
        EXPECT_EQ(tsr::testing::U8(utcFields(date.get())), tsr::testing::U8(c.utc)) << tsr::testing::U8(c.text);
    }
    EXPECT_FALSE(OX::DateFromString(nullptr));
}

TEST_F(OpenXMLHelperDates, WrittenInUTCAndReadBackToTheSameInstant) {
    const Ref<Date> local = OX::DateFromString(OoxmlText(u"2013-04-05T09:08:07").get());
    EXPECT_EQ(tsr::testing::Text(OX::StringFromDate(local.get()).get()), u"2013-04-05T07:08:07Z");

    for (const char16_t* text : {u"2013-04-05T09:08:07Z", u"1999-12-31T23:59:59Z", u"2024-02-29T00:00:00Z"}) {
        const Ref<Date> date = OX::DateFromString(OoxmlText(text).get());
        const Ref<String> written = OX::StringFromDate(date.get());
        EXPECT_EQ(tsr::testing::Text(written.get()), text);
        EXPECT_TRUE(OX::DateFromString(written.get())->isEqual(date.get())) << tsr::testing::U8(text);
    }
    EXPECT_FALSE(OX::StringFromDate(nullptr));
}

Ref<XMLDocument> OoxmlParse(const char16_t* xml) {
    Ref<XMLDocument> doc = XMLHelper::ParseXML(String::literal(xml).get(), false, false);
    EXPECT_TRUE(doc && doc->GetRootTag());
    return doc;
}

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

TEST(OpenXMLHelperAttributes, SettersReplaceOrAppend) {
    const Ref<XMLDocument> doc = OoxmlParse(u"<a b='x' c='y'/>");
    XMLTag* tag = doc->GetRootTag();
    OX::SetAttributeBoolean(tag, String::literal(u"c").get(), true);
    OX::SetAttributeNumber(tag, String::literal(u"n").get(), -42);
    OX::SetAttributeReal(tag, String::literal(u"r").get(), 1.006);
    OX::SetAttributeReal(tag, String::literal(u"b").get(), 2.5);
    OX::SetAttributeBoolean(tag, String::literal(u"f").get(), false);

    const char16_t* expected[][2] = {{u"b", u"2.50"}, {u"c", u"1"}, {u"n", u"-42"}, {u"r", u"1.01"}, {u"f", u"0"}};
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
    OX::SetAttributeReal(tag, String::literal(u"r").get(), -0.125);
    const Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(u"r").get());
    EXPECT_EQ(tsr::testing::Text(value.get()), u"-0.13");
    EXPECT_DOUBLE_EQ(OX::GetAttributeReal(tag, String::literal(u"r").get()), -0.13);
}

TEST(OpenXMLHelperNames, DrawingTextsCompareWholeAtEveryLength) {
    // Lengths on both sides of each word size the comparison reads in, differing at the first, a
    // middle and the last unit.
    const std::u16string text = u"a:solidFill:srgbClr";
    for (size_t length = 0; length <= text.size(); ++length) {
        const std::u16string_view a(text.data(), length);
        std::u16string same(a);
        EXPECT_TRUE(OX::drawingTextEquals(a, same)) << length;
        for (size_t at : {size_t{0}, length / 2, length - 1}) {
            if (length == 0) break;
            std::u16string other(a);
            other[at] = other[at] == u'x' ? u'y' : u'x';
            EXPECT_FALSE(OX::drawingTextEquals(a, other)) << length << " at " << at;
            // A difference in the high byte of a unit only.
            other = same;
            other[at] = static_cast<char16_t>(other[at] | 0x100);
            EXPECT_FALSE(OX::drawingTextEquals(a, other)) << length << " at " << at;
        }
        if (length > 0) {
            EXPECT_FALSE(OX::drawingTextEquals(a, a.substr(0, length - 1))) << length;
        }
    }
}

TEST(OpenXMLHelperValues, AmpersandFoundAtEveryPlaceAndNothingElseTakenForOne) {
    // Lengths on both sides of the four units a word holds, with the '&' at every place, and units
    // that differ from it in one bit or one byte, or borrow when one is taken from them.
    const char16_t nearMisses[] = {u'\u0027', u'\u0025', u'\u0126', u'\u2600', u'\u8026', u'\uffff', u'\u0000'};
    for (size_t length = 0; length <= 11; ++length) {
        for (const char16_t fill : nearMisses) {
            const std::u16string text(length, fill);
            EXPECT_FALSE(OX::drawingTextHasAmpersand(text)) << length << " of " << static_cast<int>(fill);
            for (size_t at = 0; at < length; ++at) {
                std::u16string with = text;
                with[at] = u'&';
                EXPECT_TRUE(OX::drawingTextHasAmpersand(with)) << length << " at " << at;
            }
        }
    }
    // A view that ends before an '&' in its buffer does not see it.
    const std::u16string buffer = u"12345678&";
    for (size_t length = 0; length < 9; ++length)
        EXPECT_FALSE(OX::drawingTextHasAmpersand(std::u16string_view(buffer.data(), length))) << length;
}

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
        EXPECT_EQ(tsr::testing::Text(OX::GetImageTypeMediaFormat(type).get()),
                  c.pattern ? std::u16string(c.pattern) : std::u16string(u"<null>"));
    }
    EXPECT_FALSE(OX::GetImageTypeMediaFormat(9));
    EXPECT_FALSE(OX::GetImageTypeMediaFormat(-1));
}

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
    const char16_t* names[][3] = {{u"a", u"solidFill", u"a:solidFill"}, {u"", u"b", u"b"}, {nullptr, u"c", u"c"}};
    for (const auto& n : names) {
        EXPECT_EQ(tsr::testing::Text(OX::CreateXMLTagName(OoxmlText(n[0]).get(), String::literal(n[1]).get()).get()),
                  n[2]);
    }
}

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

TEST(OpenXMLHelperStreams, CompoundFileSignatureLeavesThePositionAlone) {
    struct Case {
        const char* name;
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
        EXPECT_EQ(stream.GetOffset(), c.start) << c.name;
    }
    EXPECT_FALSE(OX::IsStreamPasswordProtected(nullptr, nullptr));
}

}  // namespace
}  // namespace tsr
