/*
 * Checks Base64 encoding and decoding against known vectors, by round trips, and at the edges:
 * empty input, line breaks, missing padding and foreign characters. The helpers below turn the raw
 * buffers and engine strings of Base64Helper into standard containers, so that a test can compare
 * whole values. The encoder can break its output into lines of 76 characters, but the decoder does
 * not skip those breaks, so the round trips use text without them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/Base64Helper.h"
#include "platform/foundation/String.h"

using namespace tsr;

namespace {

// The length starts as junk, so a decoder that left it unset would not pass for one that found no
// bytes. The buffer belongs to the caller, who releases it with std::free, and it must be non-null
// even when nothing was decoded.
std::vector<uint8_t> Decode(const String* text) {
    uint32_t length = 0xdeadbeef;
    uint8_t* buffer = Base64Helper::DecodeBase64(text, &length);
    EXPECT_NE(buffer, nullptr);
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> Decode(const std::u16string& text) { return Decode(String::create(text).get()); }

std::string Encode(const std::vector<uint8_t>& bytes, bool lineBreaks = false) {
    Ref<String> text = Base64Helper::newBase64EncodeData(bytes.data(), static_cast<uint32_t>(bytes.size()), lineBreaks);
    return text->toUTF8();
}

std::vector<uint8_t> bytesOfText(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(Base64Helper, EncodesAndDecodesTheStandardVectors) {
    struct Case {
        // A std::string carries its own length, so a plain text may hold a zero byte; the one-byte
        // zero case needs the explicit count, because a plain literal would end there.
        std::string plain, encoded;
    };
    const Case cases[] = {
        {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},       {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},       {std::string("\x00", 1), "AA=="},
        {"\xAB\xCD", "q80="},  {"\xAB\xCD\x01\xFF\x80\x53\x35\xA3\x76\x24", "q80B/4BTNaN2JA=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(bytesOfText(c.plain)), c.encoded);
        EXPECT_EQ(Base64Helper::newEncodeBase64_(reinterpret_cast<const uint8_t*>(c.plain.data()),
                                                 static_cast<uint32_t>(c.plain.size()))
                      ->toUTF8(),
                  c.encoded);
        EXPECT_EQ(Decode(String::fromUTF8(c.encoded).get()), bytesOfText(c.plain)) << c.encoded;
    }
}

TEST(Base64Helper, AlphabetLookupsAreInverse) {
    for (uint32_t v = 0; v < 64; ++v) {
        char c = Base64Helper::LookupInverseBase64(v);
        EXPECT_EQ(Base64Helper::LookupBase64Bits(static_cast<char16_t>(c)), v) << c;
    }
    // These give 0, the same answer as the letter A, so a result of 0 does not tell a caller that
    // the character was invalid. The last two lie beyond ASCII, where a lookup by index has to
    // check its range first.
    for (char16_t c : {u'=', u' ', u'\r', u'\n', u'-', u'_', u'\0', u'\u00e9', u'\uff21'}) {
        EXPECT_EQ(Base64Helper::LookupBase64Bits(c), 0) << static_cast<int>(c);
    }
}

// No bytes still encode to one "=", with a null pointer or a real one, and no line break follows
// it even when breaks are asked for.
TEST(Base64Helper, EmptyInputEncodesAsOnePaddingCharacter) {
    EXPECT_EQ(Base64Helper::newBase64EncodeData(nullptr, 0, false)->toUTF8(), "=");
    const uint8_t byte = 7;
    EXPECT_EQ(Base64Helper::newBase64EncodeData(&byte, 0, true)->toUTF8(), "=");
    EXPECT_EQ(Decode(u"="), std::vector<uint8_t>{});
}

TEST(Base64Helper, LineBreaksFollowEveryFullLine) {
    // 171 bytes are three times 57, and 57 bytes make 19 groups of four characters, which is one
    // line of 76.
    std::vector<uint8_t> bytes(171);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    const std::string flat = Encode(bytes);

    auto encode = [&](size_t n) { return Encode(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), true); };
    // 57 bytes make exactly one line, which still gets its break.
    EXPECT_EQ(encode(57), flat.substr(0, 76) + "\r\n");
    // 57 is a multiple of 3, so the 58th byte starts a new group and can be encoded on its own to
    // get the expected second line.
    EXPECT_EQ(encode(58), flat.substr(0, 76) + "\r\n" + Encode({bytes.begin() + 57, bytes.begin() + 58}));
    EXPECT_EQ(encode(54), Encode({bytes.begin(), bytes.begin() + 54}));  // 72 characters: no break
    // A padded last group that reaches 76 characters ends the line as well.
    EXPECT_EQ(encode(56), Encode({bytes.begin(), bytes.begin() + 56}) + "\r\n");
    EXPECT_EQ(encode(171), flat.substr(0, 76) + "\r\n" + flat.substr(76, 76) + "\r\n" + flat.substr(152, 76) + "\r\n");
    EXPECT_EQ(flat.size(), 228u);

    std::vector<uint8_t> output(2 * 171 + 3, 0xEE);
    // Three lines of 76 characters with two more for each break make 3 * 78 = 234. The 0xEE fill
    // shows whether anything was written beyond that.
    EXPECT_EQ(Base64Helper::EncodeBlockIntoBase64(bytes.data(), output.data(), 171, true), 234u);
    EXPECT_EQ(output[234], 0xEE);  // no terminator written
}

TEST(Base64Helper, RoundTripsEveryLengthWithoutLineBreaks) {
    std::mt19937 random(42);
    // Starts at 1 because empty input does not follow the size formula: it gives one character,
    // not zero. For 4 bytes the formula gives (4 + 2) / 3 * 4 = 8.
    for (size_t n = 1; n <= 200; ++n) {
        std::vector<uint8_t> bytes(n);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        const std::string text = Encode(bytes);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(Decode(String::fromUTF8(text).get()), bytes) << n;
    }
}

// The decoder reads foreign characters as zero bits and stops at the first padding character.
TEST(Base64Helper, DecoderIsLenientInTheDocumentedWays) {
    struct Case {
        std::u16string text;
        std::vector<uint8_t> bytes;
    };
    // Each character adds six bits, and bits that do not fill a byte at the end are dropped. "Y Q"
    // holds the values 24, 0 and 16, or 011000 000000 010000, which makes 0x60 and 0x04 with two
    // bits left over.
    const Case cases[] = {
        {u"YQ==", {'a'}},
        {u"YQ", {'a'}},  // padding is optional
        {u"YWI", {'a', 'b'}},
        {u"Y", {}},  // a lone value makes no byte
        {u"", {}},
        {u"YQ==YWJj", {'a'}},  // stops at the first "="
        {u"YW=Jj", {'a'}},
        {u"YW\r\nJj", {0x61, 0x60, 0x00, 0x26}},  // CR and LF each count as the value 0
        {u"Y Q", {0x60, 0x04}},
        {u"Y\u00e9Q", {0x60, 0x04}},  // non-ASCII reads as 0 too
        {u"////", {0xff, 0xff, 0xff}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.text), c.bytes) << std::string(c.text.begin(), c.text.end());
    }
    // Text encoded with line breaks therefore does not decode to the bytes it came from.
    EXPECT_NE(Decode(u"YW\r\nJj"), Decode(u"YWJj"));
}

// Null text behaves as empty text, with a real buffer and a length of 0. The out length may be
// left out, but then the caller has to know the size, here 3 bytes from 4 characters.
TEST(Base64Helper, NullTextAndMissingOutLength) {
    EXPECT_EQ(Decode(static_cast<const String*>(nullptr)), std::vector<uint8_t>{});
    uint8_t* buffer = Base64Helper::DecodeBase64(String::create(std::u16string(u"YWJj")).get(), nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "abc");
    std::free(buffer);
}
