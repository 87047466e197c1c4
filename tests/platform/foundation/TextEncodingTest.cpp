/*
 * Checks the conversion between UTF-16 text and encoded bytes, and the mapping between encodings
 * and Windows code page numbers. Tables of rows go through decode and EncodeString, and an empty
 * optional means the whole input was refused. Strict encoding refuses what an encoding cannot
 * hold, while the lossy form puts a question mark in its place. The last test joins the two halves
 * by sending plain text through each encoding that a code page number leads to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/TextEncoding.h"
#include "tests/support/Hex.h"

using namespace tsr;

namespace {

// Takes ints because values above 0x7F would be a narrowing error in a list of signed chars.
// Appending one by one keeps zero bytes, at which a string built from a plain literal would end.
std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

using tsr::testing::SpacedHex;

// Passes the explicit size, so the zero bytes in UTF-16 and UTF-32 input count as data.
std::optional<std::u16string> decode(const std::string& bytes, StringEncoding encoding) {
    return DecodeBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), encoding);
}

// The bytes must be the exact form the encoder writes, not just one the decoder accepts, since
// each row is checked in both directions. That is why the host-order rows begin with a byte order
// mark.
struct RoundTrip {
    const char* name;
    StringEncoding encoding;
    std::u16string text;
    std::string bytes;
};

}  // namespace

TEST(TextEncoding, DecodesAndEncodesEachEncodingBothWays) {
    // U+1F600 less 0x10000 is 0xF600, which splits into the surrogates D83D and DE00, hence 3D D8
    // 00 DE in little-endian order. In ISO-2022-JP, 1B 24 42 switches to two-byte characters and
    // 1B 28 42 returns to ASCII at the end. Non-lossy ASCII writes U+00E9 as octal 351, U+20AC as
    // lowercase hex, and doubles a backslash. The empty row expects a present but empty result,
    // not a refusal.
    const std::vector<RoundTrip> cases = {
        {"ASCII", Encoding::ASCII, u"Hi!\n", "Hi!\n"},
        {"Latin 1", Encoding::ISOLatin1, u"\u00E9\u00FF\u0080", bytesOf({0xE9, 0xFF, 0x80})},
        {"Latin 2", Encoding::ISOLatin2, u"\u0141", bytesOf({0xA3})},
        {"1250", Encoding::WindowsCP1250, u"\u0141\u20AC", bytesOf({0xA3, 0x80})},
        {"1251", Encoding::WindowsCP1251, u"\u0416", bytesOf({0xC6})},
        {"1252", Encoding::WindowsCP1252, u"\u20AC\u2026a", bytesOf({0x80, 0x85, 0x61})},
        {"1253", Encoding::WindowsCP1253, u"\u03A9", bytesOf({0xD9})},
        {"1254", Encoding::WindowsCP1254, u"\u011F", bytesOf({0xF0})},
        {"Mac Roman", Encoding::MacOSRoman, u"\u00E9\u20AC", bytesOf({0x8E, 0xDB})},
        {"Symbol", Encoding::Symbol, u"\u03B1\u2200\u03C0 ", bytesOf({0x61, 0x22, 0x70, 0x20})},
        {"NEXTSTEP", Encoding::NEXTSTEP, u"a\u00E9\u00A0", bytesOf({0x61, 0xDD, 0x80})},
        {"Shift-JIS", Encoding::ShiftJIS, u"\u65E5\u672C\uFF71", bytesOf({0x93, 0xFA, 0x96, 0x7B, 0xB1})},
        {"EUC-JP", Encoding::JapaneseEUC, u"\u65E5\u672C", bytesOf({0xC6, 0xFC, 0xCB, 0xDC})},
        {"ISO-2022-JP", Encoding::ISO2022JP, u"a\u65E5\u672C",
         bytesOf({0x61, 0x1B, 0x24, 0x42, 0x46, 0x7C, 0x4B, 0x5C, 0x1B, 0x28, 0x42})},
        {"UTF-8", Encoding::UTF8, u"\u00E9\U0001F600", bytesOf({0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80})},
        {"UTF-16LE", Encoding::UTF16LittleEndian, u"a\U0001F600", bytesOf({0x61, 0, 0x3D, 0xD8, 0x00, 0xDE})},
        {"UTF-16BE", Encoding::UTF16BigEndian, u"a\U0001F600", bytesOf({0, 0x61, 0xD8, 0x3D, 0xDE, 0x00})},
        {"UTF-16LE lone surrogate kept", Encoding::UTF16LittleEndian, u"\xD800z", bytesOf({0x00, 0xD8, 0x7A, 0})},
        {"UTF-16 host with mark", Encoding::Unicode, u"a", bytesOf({0xFF, 0xFE, 0x61, 0})},
        {"UTF-32LE", Encoding::UTF32LittleEndian, u"\U0001F600", bytesOf({0x00, 0xF6, 0x01, 0x00})},
        {"UTF-32BE", Encoding::UTF32BigEndian, u"\U0001F600a", bytesOf({0, 0x01, 0xF6, 0x00, 0, 0, 0, 0x61})},
        {"UTF-32 host with mark", Encoding::UTF32, u"a", bytesOf({0xFF, 0xFE, 0, 0, 0x61, 0, 0, 0})},
        {"non-lossy ASCII", Encoding::NonLossyASCII, u"a\u00E9\u20AC\\", "a\\351\\u20ac\\\\"},
        {"437", Encoding::DOSLatinUS, u"\u00E9\u2592", bytesOf({0x82, 0xB1})},
        {"936", Encoding::DOSChineseSimplified, u"\u4E2D", bytesOf({0xD6, 0xD0})},
        {"949", Encoding::DOSKorean, u"\uD55C", bytesOf({0xC7, 0xD1})},
        {"950", Encoding::DOSChineseTraditional, u"\u4E2D", bytesOf({0xA4, 0xA4})},
        {"874", Encoding::DOSThai, u"\u0E01", bytesOf({0xA1})},
        {"1255", Encoding::WindowsHebrew, u"\u05D0", bytesOf({0xE0})},
        {"empty", Encoding::ShiftJIS, u"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decode(c.bytes, c.encoding);
        // Guards the dereference below; a failure here also ends the test, so later rows do not
        // run.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.text);
        const auto encoded = EncodeString(c.text, c.encoding);
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(SpacedHex(*encoded), SpacedHex(c.bytes));
    }
}

// One bad sequence refuses the whole input: 61 C3 does not yield the valid a before the cut.
TEST(TextEncoding, RejectsBytesTheEncodingDoesNotAllow) {
    struct Case {
        const char* name;
        StringEncoding encoding;
        std::string bytes;
    };
    // The malformed UTF-8 rows follow from their arithmetic: C0 AF would give 0x2F, which fits in
    // one byte, ED A0 80 gives the surrogate D800, and F4 90 80 80 gives 0x110000. Octal 400 is
    // 256, one more than a byte holds. The 0x100 row has two bytes, a whole UTF-16 unit, so its
    // length cannot be the reason for the refusal.
    const std::vector<Case> cases = {
        {"ASCII high byte", Encoding::ASCII, bytesOf({0x41, 0x80})},
        {"ASCII UTF-8 text", Encoding::ASCII, bytesOf({0xC3, 0xA9})},
        {"UTF-8 truncated", Encoding::UTF8, bytesOf({0x61, 0xC3})},
        {"UTF-8 encoded surrogate", Encoding::UTF8, bytesOf({0xED, 0xA0, 0x80})},
        {"UTF-8 overlong", Encoding::UTF8, bytesOf({0xC0, 0xAF})},
        {"UTF-8 above U+10FFFF", Encoding::UTF8, bytesOf({0xF4, 0x90, 0x80, 0x80})},
        {"Shift-JIS lead byte at end", Encoding::ShiftJIS, bytesOf({0x61, 0x93})},
        {"Shift-JIS bad trail byte", Encoding::ShiftJIS, bytesOf({0x81, 0x20})},
        {"EUC-JP lead byte at end", Encoding::JapaneseEUC, bytesOf({0xC6})},
        {"ISO-2022-JP half a character", Encoding::ISO2022JP, bytesOf({0x1B, 0x24, 0x42, 0x46})},
        {"ISO-2022-JP raw high byte", Encoding::ISO2022JP, bytesOf({0xC6, 0xFC})},
        {"936 lead byte at end", Encoding::DOSChineseSimplified, bytesOf({0xD6})},
        {"1253 undefined byte", Encoding::WindowsCP1253, bytesOf({0xD2})},
        {"Symbol undefined byte", Encoding::Symbol, bytesOf({0xA0})},
        {"NEXTSTEP undefined byte", Encoding::NEXTSTEP, bytesOf({0xFF})},
        {"UTF-16 odd length", Encoding::UTF16LittleEndian, bytesOf({0x61, 0, 0x62})},
        {"UTF-16 host odd length", Encoding::Unicode, bytesOf({0xFF, 0xFE, 0x61})},
        {"UTF-32 surrogate", Encoding::UTF32LittleEndian, bytesOf({0x00, 0xD8, 0, 0})},
        {"UTF-32 above U+10FFFF", Encoding::UTF32BigEndian, bytesOf({0, 0x11, 0, 0})},
        {"UTF-32 length", Encoding::UTF32LittleEndian, bytesOf({0x61, 0, 0})},
        {"non-lossy high byte", Encoding::NonLossyASCII, bytesOf({0xE9})},
        {"non-lossy bad escape", Encoding::NonLossyASCII, "a\\x"},
        {"non-lossy short hex", Encoding::NonLossyASCII, "\\u12"},
        {"non-lossy octal above 0377", Encoding::NonLossyASCII, "\\400"},
        {"unknown encoding", 999, "abc"},
        {"the UTF-16 code that is no encoding here", 0x100, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decode(c.bytes, c.encoding).has_value());
    }
    // A rejection leaves the cached converter fit for the next text.
    EXPECT_EQ(decode(bytesOf({0x93, 0xFA}), Encoding::ShiftJIS), std::u16string(u"\u65E5"));
    // Input may end while still in two-byte mode, with no return to ASCII. Only half a character
    // is an error: 46 7C is complete, while 46 alone is refused above.
    EXPECT_EQ(decode(bytesOf({0x1B, 0x24, 0x42, 0x46, 0x7C}), Encoding::ISO2022JP), std::u16string(u"\u65E5"));
}

TEST(TextEncoding, RefusesUnrepresentableCharactersUnlessLossy) {
    // The lossy field holds the bytes expected when substitution is allowed; the strict call must
    // refuse the same text.
    struct Case {
        const char* name;
        StringEncoding encoding;
        std::u16string text;
        std::string lossy;
    };
    // One question mark replaces one character, so a surrogate pair gives one, as does a lone
    // surrogate. The mark is written in the target's own form: 3F 00 00 00 in UTF-32LE, and ahead
    // of the two-byte switch in ISO-2022-JP. The literal with DC00 is split because b is a hex
    // digit and would otherwise extend the escape.
    const std::vector<Case> cases = {
        {"ASCII", Encoding::ASCII, u"a\u00E9", "a?"},
        {"Latin 1", Encoding::ISOLatin1, u"\u20AC1", "?1"},
        {"Latin 1 surrogate pair is one character", Encoding::ISOLatin1, u"\U0001F600", "?"},
        {"1252", Encoding::WindowsCP1252, u"\u65E5x", "?x"},
        {"Shift-JIS", Encoding::ShiftJIS, u"\u00E9", "?"},
        {"Mac Roman pair", Encoding::MacOSRoman, u"\U0001F600", "?"},
        {"Symbol", Encoding::Symbol, u"\u00E9", "?"},
        {"UTF-8 lone high surrogate", Encoding::UTF8, u"a\xD83D", "a?"},
        {"UTF-8 lone low surrogate", Encoding::UTF8, u"\xDE00z", "?z"},
        {"UTF-32 lone surrogate", Encoding::UTF32LittleEndian, u"\xDE00", bytesOf({0x3F, 0, 0, 0})},
        {"ASCII lone surrogate", Encoding::ASCII, u"\xD800", "?"},
        {"1252 lone high surrogate at the end", Encoding::WindowsCP1252, u"a\xD83D", "a?"},
        {"Shift-JIS lone low surrogate", Encoding::ShiftJIS,
         u"\xDC00"
         u"b",
         "?b"},
        {"ISO-2022-JP", Encoding::ISO2022JP, u"\u00E9\u65E5",
         bytesOf({0x3F, 0x1B, 0x24, 0x42, 0x46, 0x7C, 0x1B, 0x28, 0x42})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the third argument encoding is strict, and one unrepresentable character refuses
        // the text even if the rest would fit.
        EXPECT_FALSE(EncodeString(c.text, c.encoding).has_value());
        const auto lossy = EncodeString(c.text, c.encoding, true);
        ASSERT_TRUE(lossy.has_value());
        EXPECT_EQ(SpacedHex(*lossy), SpacedHex(c.lossy));
    }
    // Lossy mode excuses characters, not an unknown encoding.
    EXPECT_FALSE(EncodeString(u"a", 999, true).has_value());
}

TEST(TextEncoding, HostOrderFormsHonourAByteOrderMark) {
    // FE FF marks big-endian order, so 00 61 reads as U+0061 against the host's order. The mark
    // itself is left out of the text.
    EXPECT_EQ(decode(bytesOf({0xFE, 0xFF, 0, 0x61}), Encoding::Unicode), std::u16string(u"a"));
    EXPECT_EQ(decode(bytesOf({0xFF, 0xFE, 0x61, 0}), Encoding::Unicode), std::u16string(u"a"));
    EXPECT_EQ(decode(bytesOf({0x61, 0}), Encoding::Unicode), std::u16string(u"a"));  // host order: little-endian here
    // The four-byte mark works the same way for UTF-32; without one, as in the next check, host
    // order applies.
    EXPECT_EQ(decode(bytesOf({0, 0, 0xFE, 0xFF, 0, 0, 0, 0x61}), Encoding::UTF32), std::u16string(u"a"));
    EXPECT_EQ(decode(bytesOf({0x61, 0, 0, 0}), Encoding::UTF32), std::u16string(u"a"));
    // The explicit byte orders keep U+FEFF as a character.
    EXPECT_EQ(decode(bytesOf({0xFF, 0xFE, 0x61, 0}), Encoding::UTF16LittleEndian), std::u16string(u"\uFEFFa"));
}

TEST(TextEncoding, MapsWindowsCodePagesBothWays) {
    struct Case {
        uint32_t codePage;
        StringEncoding encoding;
    };
    // Rows belong here only if the mapping is one to one, because both directions are checked.
    // Numbers that share an encoding are tested after the loop.
    const std::vector<Case> cases = {
        {1252, Encoding::WindowsCP1252},
        {1250, Encoding::WindowsCP1250},
        {1251, Encoding::WindowsCP1251},
        {1253, Encoding::WindowsCP1253},
        {1254, Encoding::WindowsCP1254},
        {932, Encoding::ShiftJIS},
        {10000, Encoding::MacOSRoman},
        {65001, Encoding::UTF8},
        {1200, Encoding::UTF16LittleEndian},
        {1201, Encoding::UTF16BigEndian},
        {20127, Encoding::ASCII},
        {28591, Encoding::ISOLatin1},
        {50220, Encoding::ISO2022JP},
        {51932, Encoding::JapaneseEUC},
        {437, 0x80000400},
        {850, 0x80000410},
        {874, 0x8000041D},
        {936, 0x80000421},
        {949, 0x80000422},
        {950, 0x80000423},
        {1255, 0x80000505},
        {1258, 0x80000508},
        {10029, 0x8000001D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(EncodingForWindowsCodePage(c.codePage), c.encoding);
        EXPECT_EQ(WindowsCodePageForEncoding(c.encoding), c.codePage);
    }
    // Two numbers lead to JapaneseEUC, but the way back gives 51932, so 20932 does not survive a
    // round trip.
    EXPECT_EQ(EncodingForWindowsCodePage(20932), Encoding::JapaneseEUC);
    // The reverse also loses detail: Unicode gives 1200, yet 1200 gives UTF16LittleEndian.
    EXPECT_EQ(WindowsCodePageForEncoding(Encoding::Unicode), 1200u);
    // Zero means no mapping in either direction, so it must be tested for before the result is
    // used as an encoding or a code page.
    EXPECT_EQ(EncodingForWindowsCodePage(0), 0u);
    EXPECT_EQ(EncodingForWindowsCodePage(12345), 0u);
    EXPECT_EQ(WindowsCodePageForEncoding(Encoding::NonLossyASCII), 0u);
}

TEST(TextEncoding, EveryCodePageEncodingConvertsPlainText) {
    // Catches a code page whose encoding has no working converter behind it.
    const std::u16string text = u"Az09 .";
    // Starts at 1 because 0 is the no-mapping value, and runs past 65001, the highest number in
    // the table above.
    for (uint32_t codePage = 1; codePage < 70000; ++codePage) {
        const StringEncoding encoding = EncodingForWindowsCodePage(codePage);
        // Unmapped numbers are skipped, so this test does not notice a mapping that has gone
        // missing; the table above does that.
        if (encoding == 0) continue;
        SCOPED_TRACE(codePage);
        // Encoding is strict here, so a converter that cannot hold one of these characters fails
        // instead of writing a question mark.
        const auto encoded = EncodeString(text, encoding);
        ASSERT_TRUE(encoded.has_value());
        // Decoding with the same encoding must give back exactly the text, so a byte order mark
        // written by the encoder must not turn up as a character.
        EXPECT_EQ(DecodeBytes(reinterpret_cast<const uint8_t*>(encoded->data()), encoded->size(), encoding), text);
    }
}
