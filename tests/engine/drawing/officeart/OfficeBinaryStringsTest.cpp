// The workbook format's counted strings, the UTF-16 name writer, the shape-type tables and the
// motion-path text parser.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/drawing/officeart/OfficeBinaryReaderWriter.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;
namespace OBH = OfficeBinaryHelper;
namespace OBRW = OfficeBinaryReaderWriter;

TEST(OfficeBinaryStrings, UnicodeStringToData) {
    uint8_t buffer[20];
    std::memset(buffer, 0xAA, sizeof buffer);
    EXPECT_EQ(OBH::UnicodeStringToData(String::literal(u"Oval 3").get(), buffer, 0, true), 14u);
    const std::vector<uint8_t> expected = {'O', 0, 'v', 0, 'a', 0, 'l', 0, ' ', 0, '3', 0, 0, 0, 0xAA};
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 15), expected);
    EXPECT_EQ(OBH::UnicodeStringToData(String::literal(u"\u20AC").get(), buffer, 3, false), 5u);
    EXPECT_EQ(buffer[3], 0xAC);
    EXPECT_EQ(buffer[4], 0x20);
}

TEST(OfficeBinaryStrings, ByteLengths) {
    const Ref<String> narrow = String::literal(u"abcde");
    const Ref<String> wide = String::literal(u"abcd\u0100");
    const Ref<String> latin = String::literal(u"abcd\u00FF");
    struct Case {
        const char* what;
        uint32_t actual, expected;
    };
    const Case cases[] = {
        {"short with flags", OBH::GetShortUnicodeStringByteLength(true, narrow.get(), false), 7},
        {"short with flags, U+0100", OBH::GetShortUnicodeStringByteLength(true, wide.get(), false), 12},
        {"short with flags, U+00FF", OBH::GetShortUnicodeStringByteLength(true, latin.get(), false), 7},
        {"short without flags", OBH::GetShortUnicodeStringByteLength(false, narrow.get(), false), 6},
        {"short forced", OBH::GetShortUnicodeStringByteLength(true, narrow.get(), true), 12},
        {"long with flags", OBH::GetLongUnicodeStringByteLength(true, narrow.get(), false), 8},
        {"long without flags", OBH::GetLongUnicodeStringByteLength(false, wide.get(), false), 12},
        {"plain", OBH::GetUnicodeStringByteLength(wide.get(), false), 10},
        {"none", OBH::GetShortUnicodeStringByteLength(true, nullptr, false), 2},
        {"short of 300",
         OBH::GetShortUnicodeStringByteLength(true, String::create(std::u16string(300, u'x')).get(), false), 257},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(OfficeBinaryStrings, WrittenAndReadBack) {
    struct Case {
        const char* what;
        bool isLong, withFlags, force;
        std::u16string text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"short, flags, 8-bit", false, true, false, u"ab", {2, 0, 'a', 'b'}},
        {"short, flags, forced", false, true, true, u"ab", {2, 1, 'a', 0, 'b', 0}},
        {"short, flags, U+20AC", false, true, false, u"a\u20AC", {2, 1, 'a', 0, 0xAC, 0x20}},
        {"short, no flags", false, false, false, u"ab", {2, 'a', 'b'}},
        {"long, flags", true, true, false, u"ab", {2, 0, 0, 'a', 'b'}},
        {"long, no flags, empty", true, false, false, u"", {0, 0}},
        // Characters up to U+00FF are one byte each and come back as the same character.
        {"short, flags, U+00E9", false, true, false, u"\u00E9", {1, 0, 0xE9}},
    };
    for (const auto& c : cases) {
        const Ref<String> text = String::create(c.text);
        const std::vector<uint8_t> written = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* stream) {
            return c.isLong ? OBH::WriteLongUnicodeString(c.withFlags, text.get(), c.force, stream)
                            : OBH::WriteShortUnicodeString(c.withFlags, text.get(), c.force, stream);
        });
        EXPECT_EQ(written, c.bytes) << c.what;
        const uint32_t expectedLength = c.isLong
                                            ? OBH::GetLongUnicodeStringByteLength(c.withFlags, text.get(), c.force)
                                            : OBH::GetShortUnicodeStringByteLength(c.withFlags, text.get(), c.force);
        EXPECT_EQ(written.size(), expectedLength) << c.what;
        MemoryInputStream stream(c.bytes.data(), uint32_t(c.bytes.size()));
        const Ref<String> read = c.isLong ? OBH::ReadLongUnicodeString(c.withFlags, &stream)
                                          : OBH::ReadShortUnicodeString(c.withFlags, &stream);
        EXPECT_EQ(read->u16(), c.text) << c.what;
        EXPECT_EQ(stream.GetOffset(), c.bytes.size()) << c.what;
    }
}

TEST(OfficeBinaryStrings, OverlongTextsAreCutToWhatTheCountHolds) {
    struct Case {
        bool isLong;
        size_t length, written;
    };
    for (auto c : {Case{false, 300, 255}, Case{true, 70000, 65535}}) {
        const Ref<String> text = String::create(std::u16string(c.length, u'x'));
        const std::vector<uint8_t> bytes = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* stream) {
            return c.isLong ? OBH::WriteLongUnicodeString(true, text.get(), false, stream)
                            : OBH::WriteShortUnicodeString(true, text.get(), false, stream);
        });
        const size_t head = c.isLong ? 3 : 2;
        ASSERT_EQ(bytes.size(), head + c.written) << c.length;
        const size_t count = c.isLong ? tsr::testing::LE16At(bytes, 0) : bytes[0];
        EXPECT_EQ(count, c.written) << c.length;
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        const Ref<String> read =
            c.isLong ? OBH::ReadLongUnicodeString(true, &stream) : OBH::ReadShortUnicodeString(true, &stream);
        EXPECT_EQ(read->length(), c.written);
    }
    // A surrogate pair is not split by the cut.
    std::u16string pairs(254, u'x');
    pairs += u"\U0001F600";
    const std::vector<uint8_t> bytes = tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* stream) {
        return OBH::WriteShortUnicodeString(true, String::create(pairs + u"y").get(), false, stream);
    });
    EXPECT_EQ(bytes[0], 254);
}

TEST(OfficeBinaryStrings, RichAndExtendedTrailersAreSkipped) {
    // 16-bit characters, extended data and rich text: the run count, the extended size, the
    // characters, then 2 runs of 4 bytes and 6 bytes of extended data.
    std::vector<uint8_t> bytes = {3, 0, 0x0D};
    tsr::testing::AppendLE16(bytes, 2);
    tsr::testing::AppendLE32(bytes, 6);
    for (char16_t c : std::u16string(u"abc")) tsr::testing::AppendLE16(bytes, c);
    for (int i = 0; i < 14; ++i) bytes.push_back(uint8_t(0xE0 + i));
    bytes.push_back(0x42);  // what follows the string
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(OBH::ReadLongUnicodeString(true, &stream)->u16(), u"abc");
    EXPECT_EQ(stream.GetOffset(), bytes.size() - 1);

    // A 16-bit block ends at its first zero character but is read whole.
    std::vector<uint8_t> zero = {3, 1, 'a', 0, 0, 0, 'c', 0, 0x42};
    MemoryInputStream zeroStream(zero.data(), uint32_t(zero.size()));
    EXPECT_EQ(OBH::ReadShortUnicodeString(true, &zeroStream)->u16(), u"a");
    EXPECT_EQ(zeroStream.GetOffset(), 8u);

    // Short streams: the count, the characters and the trailer each raise the read error.
    const std::vector<std::vector<uint8_t>> shortOnes = {
        {}, {5, 0, 'a', 'b'}, {2, 1, 'a', 0}, {1, 0x08, 1, 0, 'a', 0, 0}, {1, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}};
    for (const auto& data : shortOnes) {
        MemoryInputStream shortStream(data.data(), uint32_t(data.size()));
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { OBH::ReadShortUnicodeString(true, &shortStream); }))
            << data.size();
    }
}

TEST(OfficeBinaryReaderWriter, ShapeTypeTables) {
    const std::pair<int32_t, int32_t> fromCodes[] = {{3, 20},   {8, 202}, {10, 0}, {15, 0}, {16, 13},
                                                     {27, 183}, {2, 0},   {28, 0}, {-1, 0}};
    for (auto [code, msospt] : fromCodes) EXPECT_EQ(OBRW::MSOSPTFromShapeType(code), msospt) << code;
    const std::pair<int32_t, int32_t> toCodes[] = {{1, 8},    {3, 6},  {32, 3},   {75, 8}, {183, 27},
                                                   {202, 15}, {0, 15}, {300, 15}, {8, 15}};
    for (auto [msospt, code] : toCodes) EXPECT_EQ(OBRW::ShapeTypeFromMSOSPT(msospt), code) << msospt;
    // Every code with a shape type of its own comes back from it, save the rectangle (a text box
    // going out) and the two with none.
    for (int32_t code = 3; code <= 27; ++code) {
        if (code == 8 || code == 10 || code == 15) continue;
        EXPECT_EQ(OBRW::ShapeTypeFromMSOSPT(OBRW::MSOSPTFromShapeType(code)), code) << code;
    }

    const std::pair<int32_t, int32_t> toTsr[] = {
        {0, 1},    {1, 44},   {2, 46},   {23, 67},   {24, 44},  {32, 68},   {57, 93},  {58, 39},  {59, 95}, {135, 171},
        {136, 44}, {140, 91}, {175, 44}, {176, 172}, {187, 36}, {200, 196}, {201, 44}, {202, 45}, {203, 0}, {-1, 0}};
    for (auto [msospt, tsrType] : toTsr) EXPECT_EQ(OBRW::TsrShapeTypeFromMSOSPT(msospt), tsrType) << msospt;
    const std::pair<int32_t, int32_t> fromTsr[] = {{1, 0},     {2, 11},    {3, 12},  {43, 0},  {44, 1},
                                                   {45, 202},  {46, 2},    {67, 23}, {68, 32}, {171, 135},
                                                   {172, 176}, {196, 200}, {197, 0}, {0, 0}};
    for (auto [tsrType, msospt] : fromTsr) EXPECT_EQ(OBRW::MSOSPTFromTsrShapeType(tsrType), msospt) << tsrType;
}

namespace {

// The path as letters: M, L, C, Z, each move, line and curve with its coordinates.
std::string describeMotionPath(const TessaryPath* path) {
    std::string out;
    for (const auto& point : path->m_pPoints) {
        char text[160];
        switch (point->m_type) {
            case TessaryPathPoint::kMove:
                std::snprintf(text, sizeof text, "M %g %g ", point->m_x1_, point->m_y1_);
                break;
            case TessaryPathPoint::kLine:
                std::snprintf(text, sizeof text, "L %g %g ", point->m_x1_, point->m_y1_);
                break;
            case TessaryPathPoint::kCubic:
                std::snprintf(text, sizeof text, "C %g %g %g %g %g %g ", point->m_x1_, point->m_y1_, point->m_x2_,
                              point->m_y2_, point->m_x3_, point->m_y3_);
                break;
            case TessaryPathPoint::kClose: std::snprintf(text, sizeof text, "Z "); break;
            default: std::snprintf(text, sizeof text, "? "); break;
        }
        out += text;
    }
    return out;
}

}  // namespace

TEST(OfficeBinaryReaderWriter, ReadAndCreatePath) {
    struct Case {
        const char16_t* text;
        const char* path;
    };
    const Case cases[] = {
        {u"M 0 0 L 0.25 0.25 E", "M 0 0 L 0.25 0.25 Z "},
        {u"M 0 0 L 1 1", "M 0 0 "},  // the last number is still being read when the text ends
        {u"m 0 0 c 1 1 2 2 3 3 z", "M 0 0 C 1 1 2 2 3 3 Z "},
        {u"L 1 1", ""},
        {u"", ""},
        {u"M0,0 L1e-1,-2.5E1 ", "M 0 0 L 0.1 -25 "},
        {u"M +1 .5 ", "M 1 0.5 "},
        {u"M 0 0 Z 1 2", "M 0 0 Z Z Z Z Z "},  // every character after a close closes again
        {u"M 1 1 2 2 3 3 4 4 5 5 L 6 6 ", "M 1 1 L 6 6 "},  // numbers with no command are dropped
        {u"M 0 0 x 1 1 L 2 2 ", "M 0 0 L 2 2 "},  // unknown letters are ignored
        {u"M 0 0 L 1 1 L 2 2 Q 3 3 ", "M 0 0 L 1 1 L 2 2 "},
        {u"M 0 0 L - . ", "M 0 0 L 0 0 "},  // what does not convert is 0
    };
    for (const auto& c : cases) {
        Ref<TessaryPath> path = OBRW::ReadAndCreatePath(String::create(std::u16string(c.text)).get());
        ASSERT_TRUE(path);
        EXPECT_EQ(describeMotionPath(path.get()), c.path) << String::create(std::u16string(c.text))->toUTF8();
    }
    EXPECT_EQ(OBRW::ReadAndCreatePath(nullptr)->GetPathPointCount(), 0u);

    // Many numbers with no command keep no more than a command takes.
    std::u16string many = u"M 0 0 ";
    for (int i = 0; i < 10000; ++i) many += u"7 ";
    many += u"L 1 2 ";
    EXPECT_EQ(describeMotionPath(OBRW::ReadAndCreatePath(String::create(many).get()).get()), "M 0 0 L 1 2 ");
}

TEST(OfficeBinaryReaderWriter, PathNumbersIgnoreTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A locale whose decimal separator is a comma, where one is installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    Ref<TessaryPath> path = OBRW::ReadAndCreatePath(String::literal(u"M 0.5 0.25 ").get());
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(describeMotionPath(path.get()), "M 0.5 0.25 ");
}
