/*
 * Tests the conversion of text to and from XML escapes and UTF-8, and the checks that decide
 * whether such a conversion is needed. XMLEncode is compared with literal results and also run
 * backwards through a small local decoder, while NeedsXMLEncoding must agree with whether the
 * encoder changed the text. The UTF-8 checks run on memory, streams and files, with the stream
 * check serving as the reference for the in-memory one. Malformed input and input that stops too
 * early are told apart: the first answers false or null, the second raises a read error in the
 * UTF8Helper checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/foundation/UTF8Helper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Utf.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

// Undoes the escapes XMLEncode produces: the five entities and decimal references.
std::u16string XMLDecode(std::u16string_view s) {
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out.push_back(s[i]);
            continue;
        }
        // Relies on each ampersand opening an escape that a semicolon closes. Encoder output meets
        // this because a literal ampersand is itself escaped; arbitrary text need not.
        const size_t semi = s.find(u';', i);
        const std::u16string_view entity = s.substr(i + 1, semi - i - 1);
        if (entity == u"lt") out.push_back(u'<');
        else if (entity == u"gt") out.push_back(u'>');
        else if (entity == u"amp") out.push_back(u'&');
        else if (entity == u"quot") out.push_back(u'"');
        else {
            uint32_t cp = 0;
            // Skips the # and builds the number digit by digit, so #233 goes 2, 23, 233.
            for (char16_t d : entity.substr(1)) cp = cp * 10 + (d - u'0');
            if (cp >= 0x10000) {
                // Splits a code point above 0xFFFF into a surrogate pair. For 128512, which is
                // 0x1F600, the remainder is 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 +
                // 0x200 = 0xDE00.
                out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(cp));
            }
        }
        // Moves to the semicolon; the loop's own increment then steps past it.
        i = semi;
    }
    return out;
}

}  // namespace

// The keep flag decides about non-ASCII characters alone: markup is escaped either way, and the
// apostrophe is left as it is. Encoding is not idempotent, since the ampersand of an existing
// escape is escaped again, so text must be encoded exactly once.
TEST(XMLEncode, EscapesTheFourMarkupCharacters) {
    const struct {
        std::u16string in;
        bool keep;
        std::u16string out;
    } cases[] = {
        {u"a<b>c&d\"e'f", true, u"a&lt;b&gt;c&amp;d&quot;e'f"},
        {u"a<b>c&d\"e'f", false, u"a&lt;b&gt;c&amp;d&quot;e'f"},
        {u"caf\u00E9", false, u"caf&#233;"},
        {u"caf\u00E9", true, u"caf\u00E9"},
        {u"\u20AC<", false, u"&#8364;&lt;"},
        // A character beyond the BMP: one reference to its code point.
        {u"x\U0001F600y", false, u"x&#128512;y"},
        {u"x\U0001F600y", true, u"x\U0001F600y"},
        // A lone surrogate cannot be referenced: U+FFFD stands in.
        {std::u16string{u'a', 0xD800, u'b'}, false, u"a&#65533;b"},
        {std::u16string{0xDC00}, false, u"&#65533;"},
        {u"&amp;", true, u"&amp;amp;"},
    };
    for (const auto& c : cases) {
        auto in = String::create(c.in);
        auto out = RR::XMLEncode(in, c.keep);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->u16(), c.out) << utf::encodeUTF8(c.in);
        EXPECT_TRUE(out->isMutable());
        // The predicate must match what the encoder does, because a caller may use it to skip the
        // encoding.
        EXPECT_EQ(RR::NeedsXMLEncoding(in, c.keep), c.out != c.in);
    }
    // Empty and null text both give null, not an empty string, so a result must be checked before
    // use.
    EXPECT_FALSE(RR::XMLEncode(u""_s, true));
    EXPECT_FALSE(RR::XMLEncode(nullptr, false));
}

TEST(XMLEncode, RoundTripsEveryWellFormedText) {
    std::u16string text;
    // Lone surrogates are left out because they are replaced by U+FFFD and cannot be recovered.
    // U+FFFD itself is an ordinary character and survives.
    for (char32_t cp : {U'a', U'<', U'&', U'"', U'>', U'\'', U'\u00E9', U'\u4E2D', U'\U00010348', U'\uFFFD', U'\t'}) {
        if (cp >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(cp));
        }
    }
    for (bool keep : {true, false}) {
        auto encoded = RR::XMLEncode(String::create(text), keep);
        ASSERT_TRUE(encoded);
        if (!keep) {
            // With keep false, everything outside ASCII has become a decimal reference, so the
            // result needs no further encoding as UTF-8.
            EXPECT_FALSE(RR::NeedsUTF8Encoding(encoded));
        }
        EXPECT_EQ(XMLDecode(encoded->view()), text);
    }
}

TEST(XMLEncode, NeedsXMLEncodingDecidesOnTheFlag) {
    EXPECT_FALSE(RR::NeedsXMLEncoding(u"plain"_s, true));
    EXPECT_FALSE(RR::NeedsXMLEncoding(u"plain"_s, false));
    EXPECT_TRUE(RR::NeedsXMLEncoding(u"caf\u00E9"_s, false));
    EXPECT_FALSE(RR::NeedsXMLEncoding(u"caf\u00E9"_s, true));
    EXPECT_FALSE(RR::NeedsXMLEncoding(nullptr, false));
    EXPECT_FALSE(RR::NeedsXMLEncoding(u""_s, false));
}

TEST(XMLEncode, TakingOwnershipHandsBackTheArgumentWhenNothingChanges) {
    Ref<String> plain = u"plain"_s;
    // The raw pointer is taken before the move, as plain no longer holds the string afterwards.
    // Comparing pointers shows that no copy was made.
    String* original = plain.get();
    EXPECT_EQ(RR::XMLEncodeTakingOwnership(std::move(plain), true).get(), original);
    auto marked = RR::XMLEncodeTakingOwnership(u"a&b"_s, true);
    EXPECT_EQ(marked->u16(), u"a&amp;b");

    auto borrowed = u"x"_s;
    // The argument is passed without a move, so borrowed stays valid; unchanged text again comes
    // back as the same object.
    EXPECT_EQ(RR::XMLEncodeWithAutoRelease(borrowed, true).get(), borrowed.get());
    EXPECT_EQ(RR::XMLEncodeWithAutoRelease(u"<"_s, true)->u16(), u"&lt;");
    EXPECT_FALSE(RR::XMLEncodeWithAutoRelease(nullptr, true));
}

TEST(UTF8Text, NeedsUTF8Encoding) {
    // 0x7F is the last code unit that is a single byte in UTF-8; 0x80, in the next check, is the
    // first that is not.
    EXPECT_FALSE(RR::NeedsUTF8Encoding(u"ascii~\x7F"_s));
    EXPECT_TRUE(RR::NeedsUTF8Encoding(u"\u0080"_s));
    EXPECT_FALSE(RR::NeedsUTF8Encoding(nullptr));
    const char16_t units[] = u"ab\u00E9cd";
    // The numbers are a start and a count. Units 3 and 4 are c and d, past the accented letter at
    // index 2; units 1 and 2 include it.
    EXPECT_FALSE(RR::NeedsUTF8Encoding(units, 3, 2));
    EXPECT_TRUE(RR::NeedsUTF8Encoding(units, 1, 2));
}

// Each code unit of the input carries one byte of UTF-8 in its low half, so 0x1C3 and 0x2A9 count
// as C3 A9. Invalid input gives null for the whole text, not the part before the error. Bytes
// after a zero are not examined, which is why the 0xFF there does no harm.
TEST(UTF8Text, UTF8DecodeReadsOneByteACodeUnit) {
    const struct {
        std::u16string in;
        bool valid;
        std::u16string out;
    } cases[] = {
        {{0xC3, 0xA9}, true, u"\u00E9"},
        {{0xC3}, false, u""},
        {{u'a', 0xE2, 0x82, 0xAC}, true, u"a\u20AC"},
        {{u'a', 0, 0xFF}, true, u"a"},  // a zero ends the text
        {{0x1C3, 0x2A9}, true, u"\u00E9"},  // only the low byte counts
        {{0xC0, 0x80}, false, u""},  // overlong
        {{}, true, u""},
    };
    for (const auto& c : cases) {
        auto out = RR::UTF8Decode(String::create(c.in));
        ASSERT_EQ(static_cast<bool>(out), c.valid) << c.in.size();
        if (out) {
            EXPECT_EQ(out->u16(), c.out);
        }
    }
    const uint8_t data[] = {'x', 0xC3, 0xA9, 0, 'y'};
    // With an explicit length a zero is ordinary data, unlike in UTF8Decode, so all four
    // characters come back.
    EXPECT_EQ(RR::UTF8DecodeData(data, 5)->u16(), std::u16string(u"x\u00E9\0y", 4));
    // Just the lead byte C3 without its continuation, so the result is null. Null data of length
    // 0, by contrast, is a valid empty string.
    EXPECT_FALSE(RR::UTF8DecodeData(data + 1, 1));
    EXPECT_EQ(RR::UTF8DecodeData(nullptr, 0)->u16(), u"");
}

// Digits are read until the first character that is not hexadecimal: 1A2G gives 0x1A2, which is
// 418, and 0x10 stops at the x with 0. Longer numbers keep their low 32 bits, so the leading 1 of
// 123456789 is lost.
TEST(UTF8Text, HexValue) {
    const struct {
        const char16_t* text;
        uint32_t value;
    } cases[] = {
        {u"FF00FF", 16711935u}, {u"1A2G", 418u}, {u"#FF", 0u},  {u"123456789", 0x23456789u},
        {u"ff", 255u},          {u"", 0u},       {u"0x10", 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(RR::HexValue(String::literal(c.text)), c.value) << c.value;
    EXPECT_EQ(RR::HexValue(nullptr), 0u);
}

// The two answers are separate: a zero byte makes the data not UTF-8 yet leaves the ASCII flag
// true. Only lead and continuation bytes are checked, so passing does not prove that the text can
// be decoded.
TEST(UTF8Helper, IsUTF8ChecksTheShapeOfTheSequences) {
    const struct {
        std::vector<uint8_t> bytes;
        bool utf8, ascii;
    } cases[] = {
        {{}, true, true},
        {{0x41, 0x42}, true, true},
        {{0xC3, 0xA9}, true, false},
        {{0x41, 0x00, 0x42}, false, true},
        {{0x80}, false, false},
        {{0xFE}, false, false},
        {{0xFF, 0x41}, false, false},
        {{0xC3, 0x41}, false, false},
        {{0xF0, 0x9F, 0x98, 0x80, 0x21}, true, false},
        {{0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}, true, false},  // the old 6-byte form passes
    };
    for (const auto& c : cases) {
        // Starts opposite to the expected flag, so a call that does not store it fails.
        bool ascii = !c.ascii;
        EXPECT_EQ(UTF8Helper::IsUTF8(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &ascii), c.utf8)
            << c.bytes.size();
        EXPECT_EQ(ascii, c.ascii);
    }
    // Both bytes of a bad sequence are read.
    const uint8_t bad[] = {0xC3, 0x41, 0x42};
    auto stream = make<MemoryInputStream>(bad, 3);
    EXPECT_FALSE(UTF8Helper::IsUTF8Stream(stream, nullptr));
    EXPECT_EQ(stream->GetOffset(), 2u);
}

TEST(UTF8Helper, IsUTF8AnswersAsTheStreamCheckAfterRunsOfASCII) {
    // Bytes in memory are passed eight at a time while they are ASCII: whatever ends a run of any
    // length, and a run that ends the data, is still seen as the stream check sees it.
    const std::vector<std::vector<uint8_t>> tails = {
        {},
        {0x00},
        {0x80},
        {0xC3, 0xA9, 0x41},
        {0xC3, 0x41},
        {0xE2, 0x82},
        {0x7F, 0x00},
        {0xF0, 0x9F, 0x98, 0x80},
        {0x41, 0x42, 0x43, 0x00},
    };
    // Folds result, flag and exception into one comparable value. Raised is needed because the
    // tail E2 82 ends inside a sequence. When the answer is NotUTF8, the ASCII flag is not
    // compared.
    enum class Answer { NotUTF8, UTF8, UTF8ASCII, Raised };
    auto answerOf = [](auto check) {
        bool ascii = false;
        try {
            const bool utf8 = check(&ascii);
            return !utf8 ? Answer::NotUTF8 : ascii ? Answer::UTF8ASCII : Answer::UTF8;
        } catch (const Exception&) {
            return Answer::Raised;
        }
    };
    // Lengths 0 to 17 cover two full blocks of eight plus one byte, so each tail starts at every
    // position within a block as well as right after one.
    for (size_t run = 0; run <= 17; ++run) {
        for (size_t t = 0; t < tails.size(); ++t) {
            std::vector<uint8_t> bytes(run, 0x61);
            bytes.insert(bytes.end(), tails[t].begin(), tails[t].end());
            const auto size = static_cast<uint32_t>(bytes.size());
            const Answer expected = answerOf([&](bool* ascii) {
                auto stream = make<MemoryInputStream>(bytes.data(), size);
                return UTF8Helper::IsUTF8Stream(stream, ascii);
            });
            const Answer inMemory =
                answerOf([&](bool* ascii) { return UTF8Helper::IsUTF8(bytes.data(), size, ascii); });
            EXPECT_EQ(inMemory, expected) << "a run of " << run << ", tail " << t;
        }
    }
}

TEST(UTF8Helper, ACutSequenceRaisesReadError) {
    // E2 announces three bytes and only two are there. A sequence cut by the end of the data
    // raises instead of answering false.
    const uint8_t cut[] = {0x41, 0xE2, 0x82};
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { UTF8Helper::IsUTF8(cut, 3, nullptr); }));
}

TEST(UTF8Helper, IsUTF8FileReadsThroughAFileStream) {
    tsr::testing::TemporaryFolder folder;
    folder.write("utf8.txt", std::string("caf\xC3\xA9\n"));
    // E9 would open a three-byte sequence, but a space follows it. Enough bytes come after it for
    // the check to answer false rather than raise for a cut sequence.
    folder.write("latin1.txt", std::string("caf\xE9 au lait\n"));
    bool ascii = true;
    EXPECT_TRUE(UTF8Helper::IsUTF8File(folder.engine("utf8.txt"), &ascii));
    EXPECT_FALSE(ascii);
    EXPECT_FALSE(UTF8Helper::IsUTF8File(folder.engine("latin1.txt"), &ascii));
    // A file that cannot be opened is reported as a read error, so false always means that the
    // content was looked at.
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { UTF8Helper::IsUTF8File(folder.engine("missing.txt"), nullptr); }));
}
