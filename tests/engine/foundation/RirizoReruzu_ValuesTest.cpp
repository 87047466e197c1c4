/*
 * Pins down the byte layouts and failure behaviour of the RR value, string, date and buffer
 * helpers. Writers run through BytesWrittenBy, which hands back the bytes they produced; those
 * bytes are compared with literal expectations and then fed to a MemoryInputStream for the
 * matching readers. Failures take two forms, a raised read error or a false result, and many tests
 * also check that the caller's variable, holder or offset is left as it was. The buffer tests work
 * directly on memory and cover start and count arguments, ownership and sums that overflow 32
 * bits. Rows within a table are independent, since each builds its own streams and holders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Buffers.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;
using tsr::testing::BytesWrittenBy;
using tsr::testing::RaisesReadError;
namespace RR = tsr::RirizoReruzu;

namespace {

using Bytes = std::vector<uint8_t>;

// One row of the round-trip table. The bytes that write produces must equal expected, and
// readsBack must then consume exactly those bytes. std::function gives the generic lambdas one
// common type, so calls with different value types fit in one vector.
struct WriteCase {
    const char* name;
    std::function<bool(BaseBinaryOutputStream*)> write;
    Bytes expected;
    // Reads the value back and says whether it is the one written.
    std::function<bool(BaseBinaryInputStream*)> readsBack;
};

// The values are chosen so that a wrong byte order or a lost sign shows up. For example -300 is
// 0xFED4 and gives D4 FE, 1.5f is 0x3FC00000 and gives 00 00 C0 3F, and -2.25 is
// 0xC002000000000000, whose two non-zero bytes come last.
std::vector<WriteCase> WriteCases() {
    return {
        {"int",
         [](auto* s) { return RR::WriteInt(s, -2); },
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](auto* s) { return RR::ReadIntX(s) == -2; }},
        {"ushort",
         [](auto* s) { return RR::WriteUShort(s, 0x1234); },
         {0x34, 0x12},
         [](auto* s) { return RR::ReadUShortX(s) == 0x1234; }},
        {"short",
         [](auto* s) { return RR::WriteShort(s, -300); },
         {0xD4, 0xFE},
         [](auto* s) { return RR::ReadShortX(s) == -300; }},
        {"word",
         [](auto* s) { return RR::WriteWord(s, 0xBEEF); },
         {0xEF, 0xBE},
         [](auto* s) { return RR::ReadWordX(s) == 0xBEEF; }},
        {"uint",
         [](auto* s) { return RR::WriteUInt(s, 0x89ABCDEF); },
         {0xEF, 0xCD, 0xAB, 0x89},
         [](auto* s) { return RR::ReadUIntX(s) == 0x89ABCDEF; }},
        {"long",
         [](auto* s) { return RR::WriteLong(s, std::numeric_limits<int32_t>::min()); },
         {0, 0, 0, 0x80},
         [](auto* s) { return RR::ReadLongX(s) == std::numeric_limits<int32_t>::min(); }},
        {"dword",
         [](auto* s) { return RR::WriteDWord(s, 1); },
         {1, 0, 0, 0},
         [](auto* s) { return RR::ReadDWordX(s) == 1; }},
        {"colour",
         [](auto* s) { return RR::WriteColor(s, 0xFF8000FF); },
         {0xFF, 0x00, 0x80, 0xFF},
         [](auto* s) { return RR::ReadColorX(s) == 0xFF8000FF; }},
        {"ulonglong",
         [](auto* s) { return RR::WriteULongLong(s, 0x0102030405060708ull); },
         {8, 7, 6, 5, 4, 3, 2, 1},
         [](auto* s) { return RR::ReadULongLongX(s) == 0x0102030405060708ull; }},
        {"float",
         [](auto* s) { return RR::WriteFloat(s, 1.5f); },
         {0, 0, 0xC0, 0x3F},
         [](auto* s) { return RR::ReadFloatX(s) == 1.5f; }},
        {"double",
         [](auto* s) { return RR::WriteDouble(s, -2.25); },
         {0, 0, 0, 0, 0, 0, 0x02, 0xC0},
         [](auto* s) { return RR::ReadDoubleX(s) == -2.25; }},
        {"bool", [](auto* s) { return RR::WriteBool(s, true); }, {1}, [](auto* s) { return RR::ReadBoolX(s); }},
        {"byte",
         [](auto* s) { return RR::WriteByte(s, 0xA5); },
         {0xA5},
         [](auto* s) { return RR::ReadByteX(s) == 0xA5; }},
        {"tchar",
         [](auto* s) { return RR::WriteChar(s, u'\u20AC'); },
         {0xAC, 0x20},
         [](auto* s) { return RR::ReadTCharX(s) == u'\u20AC'; }},
    };
}

}  // namespace

TEST(RirizoReruzuValues, ValuesAreWrittenLittleEndianAndReadBack) {
    for (const auto& c : WriteCases()) {
        SCOPED_TRACE(c.name);
        // The reader works on the bytes really written, not on the expected ones, so a layout
        // mismatch and a failing read are reported separately for the same row.
        const Bytes bytes = BytesWrittenBy(c.write);
        EXPECT_EQ(bytes, c.expected);
        auto in = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_TRUE(c.readsBack(in));
        // Catches a reader narrower than its writer. In the dword row, a one-byte read of 01 00 00
        // 00 would also give 1, but would leave three bytes behind.
        EXPECT_FALSE(in->HasBytesAvailable());
    }
}

// NaN compares unequal even to itself, so it cannot be a row checked with ==; isnan is needed.
TEST(RirizoReruzuValues, NaNSurvivesTheRoundTrip) {
    const Bytes bytes = BytesWrittenBy([](auto* s) { return RR::WriteDouble(s, std::nan("")); });
    auto in = make<MemoryInputStream>(bytes.data(), 8);
    EXPECT_TRUE(std::isnan(RR::ReadDoubleX(in)));
}

// Every read that runs out of data: the X forms and the always-raising plain
// reads raise, the plain reads given raise false answer false.
TEST(RirizoReruzuValues, ReadsAtTheEndOfTheDataRaiseReadError) {
    // Three bytes are one too few for a four-byte value, the smallest size read in the table
    // below.
    const uint8_t three[] = {1, 2, 3};
    const std::vector<std::pair<const char*, std::function<void(BaseBinaryInputStream*)>>> raising = {
        {"ReadIntX", [](auto* s) { RR::ReadIntX(s); }},
        {"ReadUIntX", [](auto* s) { RR::ReadUIntX(s); }},
        {"ReadDoubleX", [](auto* s) { RR::ReadDoubleX(s); }},
        {"ReadULongLongX", [](auto* s) { RR::ReadULongLongX(s); }},
        {"ReadFloatX", [](auto* s) { RR::ReadFloatX(s); }},
        {"ReadInt",
         [](auto* s) {
             int32_t v;
             RR::ReadInt(s, &v);
         }},
        {"ReadULong",
         [](auto* s) {
             uint32_t v;
             RR::ReadULong(s, &v);
         }},
        {"ReadUInt raise",
         [](auto* s) {
             uint32_t v;
             RR::ReadUInt(s, &v, true);
         }},
        {"ReadDWordArray",
         [](auto* s) {
             uint32_t v[2];
             RR::ReadDWordArray(s, v, 1, true);
         }},
    };
    // Each row gets a fresh stream, so a failed read cannot shift the position the next row starts
    // from.
    for (const auto& [name, read] : raising) {
        SCOPED_TRACE(name);
        auto stream = make<MemoryInputStream>(three, 3);
        // A structured binding cannot be captured directly by a lambda before C++20; the
        // init-capture gives it a name that can.
        EXPECT_TRUE(RaisesReadError([&, &read = read] { read(stream); }));
    }

    auto stream = make<MemoryInputStream>(three, 3);
    // A recognisable start value: if the failed read stored even part of the three bytes, the
    // comparison below would notice.
    uint32_t value = 0xCAFEF00D;
    EXPECT_FALSE(RR::ReadUInt(stream, &value, false));
    EXPECT_EQ(value, 0xCAFEF00Du);
    uint16_t word = 0x7777;
    // One byte is half a ushort. As with the uint above, the read answers false and the target
    // keeps its old value.
    auto one = make<MemoryInputStream>(three, 1);
    EXPECT_FALSE(RR::ReadUShort(one, &word, false));
    EXPECT_EQ(word, 0x7777);
    // Length 0 over a valid pointer, so even a one-byte read finds nothing. ReadBool takes no
    // raise argument here and raises, leaving flag at true.
    auto empty = make<MemoryInputStream>(three, 0);
    bool flag = true;
    EXPECT_TRUE(RaisesReadError([&] { RR::ReadBool(empty, &flag); }));
    EXPECT_TRUE(flag);
}

// Unlike a C++ conversion to bool, 2 and 0xFF read as false. The four reads share one stream, so
// their order follows the bytes in the array.
TEST(RirizoReruzuValues, OnlyTheByteOneReadsAsTrue) {
    const uint8_t bytes[] = {2, 1, 0, 0xFF};
    auto stream = make<MemoryInputStream>(bytes, 4);
    EXPECT_FALSE(RR::ReadBoolX(stream));
    EXPECT_TRUE(RR::ReadBoolX(stream));
    EXPECT_FALSE(RR::ReadBoolX(stream));
    EXPECT_FALSE(RR::ReadBoolX(stream));
}

TEST(RirizoReruzuValues, ArraysMoveWholeElements) {
    const uint16_t words[] = {0x0102, 0x0304, 0x0506};
    // The last two arguments are a start and a count in elements, not bytes: skipping one word and
    // taking two writes 0x0304 and 0x0506.
    const Bytes bytes = BytesWrittenBy([&](auto* s) { return RR::WriteWordArray(s, words, 1, 2); });
    EXPECT_EQ(bytes, (Bytes{0x04, 0x03, 0x06, 0x05}));
    auto in = make<MemoryInputStream>(bytes.data(), 4);
    // The same four bytes taken as a single element: 04 03 06 05 in little-endian order is
    // 0x05060304.
    uint32_t dword = 0;
    ASSERT_TRUE(RR::ReadDWordArray(in, &dword, 1, true));
    EXPECT_EQ(dword, 0x05060304u);

    const char16_t units[] = u"xyz";
    // Start 2 and count 1 select just the z. The literal's terminator is not written, as it lies
    // outside the count.
    EXPECT_EQ(BytesWrittenBy([&](auto* s) { return RR::WriteTCharArray(s, units, 2, 1); }), (Bytes{'z', 0}));
    // A count whose byte size does not fit 32 bits fails without touching the buffer.
    auto short_ = make<MemoryInputStream>(bytes.data(), 4);
    uint32_t sink = 0;
    // 0x40000001 elements of four bytes are 0x100000004 bytes, which wraps to 4 in 32 bits,
    // exactly what the stream holds. A wrapped size would therefore look readable. The answer is
    // false although the raise argument is true.
    EXPECT_FALSE(RR::ReadDWordArray(short_, &sink, 0x40000001u, true));
    EXPECT_EQ(short_->GetOffset(), 0u);
}

// The layout is a presence byte, a 32-bit count of code units, then the units in little-endian
// order. AB takes 1 + 4 + 4 = 9 bytes. A null string is the single byte 0, which keeps it apart
// from an empty one, stored as presence 1 and count 0.
TEST(RirizoReruzuValues, EngineStringLayout) {
    const struct {
        Ref<String> text;
        Bytes bytes;
        uint32_t length;
    } cases[] = {
        {nullptr, {0}, 1},
        {u""_s, {1, 0, 0, 0, 0}, 5},
        {u"AB"_s, {1, 2, 0, 0, 0, 0x41, 0, 0x42, 0}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(BytesWrittenBy([&](auto* s) { return RR::WriteString_(s, c.text); }), c.bytes);
        EXPECT_EQ(RR::GetStringLength(c.text), c.length);
        // The array has one spare byte on each side of the text. Writing starts at offset 1, and
        // the last byte must still be 0xEE afterwards, which shows that the write stopped in time.
        Bytes inArray(c.length + 2, 0xEE);
        uint32_t offset = 1;
        EXPECT_TRUE(RR::WriteStringToByteArray(inArray.data(), offset, c.text));
        // The offset is passed by reference and moves past what was written, so calls can be
        // chained. For AB it goes from 1 to 10.
        EXPECT_EQ(offset, c.length + 1);
        EXPECT_EQ(Bytes(inArray.begin() + 1, inArray.end() - 1), c.bytes);
        EXPECT_EQ(inArray.back(), 0xEE);
    }
}

// The optional count is in UTF-8 bytes, not characters: the single letter U+00E9 has count 2. No
// presence byte exists in this layout, so null and empty text cannot be told apart once written.
TEST(RirizoReruzuValues, ANSIStringIsUTF8) {
    const struct {
        Ref<String> text;
        bool withCount;
        Bytes bytes;
    } cases[] = {
        {u"\u00E9"_s, false, {0xC3, 0xA9}},
        {u"\u00E9"_s, true, {2, 0, 0, 0, 0xC3, 0xA9}},
        {nullptr, true, {0, 0, 0, 0}},
        {u""_s, false, {}},
        // A lone surrogate becomes U+FFFD rather than losing the whole text.
        {String::create(std::u16string{u'a', 0xD800, u'b'}), true, {5, 0, 0, 0, 'a', 0xEF, 0xBF, 0xBD, 'b'}},
        {String::create(std::u16string{u'a', 0xDC00}), false, {'a', 0xEF, 0xBF, 0xBD}},
        // The text ends at U+0000, as a C string does.
        {String::create(std::u16string{u'a', 0, u'b'}), true, {1, 0, 0, 0, 'a'}},
    };
    for (const auto& c : cases) {
        // Both writers must give identical bytes for each row, so a change to the encoding in one
        // has to be made in the other too.
        EXPECT_EQ(BytesWrittenBy([&](auto* s) { return RR::WriteANSIString(s, c.text, c.withCount); }), c.bytes);
        EXPECT_EQ(BytesWrittenBy([&](auto* s) { return RR::WriteANSIStringLiteral(s, c.text, c.withCount); }), c.bytes);
    }
    // With true as the second argument the result is null even for plain ASCII text, so callers
    // must be ready for null.
    EXPECT_EQ(RR::ConvertToAnsi(u"abc"_s, true), nullptr);
}

// The three flags choose character width, a leading count and a trailing terminator independently.
// The terminator has the width of a character, two bytes when wide and one when narrow, and is not
// part of the count: AB has count 2 with or without it. Null text is written as if it were empty.
// Narrow text is not UTF-8 here: U+20AC becomes a question mark.
TEST(RirizoReruzuValues, WriteStringExLayouts) {
    const struct {
        Ref<String> text;
        bool wide, withCount, withTerminator;
        Bytes bytes;
    } cases[] = {
        {u""_s, true, false, true, {0, 0}},
        {nullptr, false, false, true, {0}},
        {nullptr, true, true, false, {0, 0, 0, 0}},
        {u"AB"_s, true, true, true, {2, 0, 0, 0, 'A', 0, 'B', 0, 0, 0}},
        {u"AB"_s, true, false, false, {'A', 0, 'B', 0}},
        {String::create(std::u16string{u'A', 0x20AC}), false, false, true, {'A', '?', 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BytesWrittenBy(
                      [&](auto* s) { return RR::WriteStringEx(s, c.text, c.wide, c.withCount, c.withTerminator); }),
                  c.bytes);
}

TEST(RirizoReruzuValues, WritesToAStreamWithoutSpaceFail) {
    auto cannot = make<BaseBinaryOutputStream>();
    EXPECT_FALSE(RR::WriteInt(cannot, 1));
    EXPECT_FALSE(RR::WriteByte(cannot, 1));
    EXPECT_FALSE(RR::WriteString_(cannot, u"A"_s));
    EXPECT_FALSE(RR::WriteANSIString(cannot, u"A"_s, false));
    EXPECT_FALSE(RR::WriteStringEx(cannot, u"A"_s, true, true, false));
    // Null text still needs its count and terminator written, so this fails as well.
    EXPECT_FALSE(RR::WriteStringEx(cannot, nullptr, true, true, true));
    // Writing zero bytes succeeds even on this stream, and a null source is accepted because
    // nothing is read from it.
    EXPECT_TRUE(RR::WriteData(cannot, nullptr, 0, 0));
}

TEST(RirizoReruzuValues, StoredSizes) {
    auto date = make<Date>(0.0);
    EXPECT_EQ(RR::GetByteLength(), 1u);
    EXPECT_EQ(RR::GetBoolLength(), 1u);
    EXPECT_EQ(RR::GetIntLength(), 4u);
    EXPECT_EQ(RR::GetUIntLength(), 4u);
    EXPECT_EQ(RR::GetFloatLength(), 4u);
    EXPECT_EQ(RR::GetDoubleLength(), 8u);
    // Ten bytes, as in DateTimeLayout: presence, a four-byte year, then one byte each for month,
    // day, hour, minute and second. Seven matches the same layout without the time bytes, four the
    // presence byte with the time alone. A null date takes just the presence byte.
    EXPECT_EQ(RR::GetDateTimeLength(date), 10u);
    EXPECT_EQ(RR::GetDateTimeLength(nullptr), 1u);
    EXPECT_EQ(RR::GetDateLength(date), 7u);
    EXPECT_EQ(RR::GetDateLength(nullptr), 1u);
    EXPECT_EQ(RR::GetTimeLength(date), 4u);
    EXPECT_EQ(RR::GetTimeLength(nullptr), 1u);
}

TEST(RirizoReruzuBuffers, DataObjects) {
    // A null destination makes the call create the object. Start 1 and count 3 skip the x.
    Ref<MutableData> data = RR::AppendData(nullptr, "xabc", 1, 3, 64);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->vector(), (Bytes{'a', 'b', 'c'}));
    // An existing object is extended in place and returned, so other references to it see the
    // added byte.
    EXPECT_EQ(RR::AppendByte(data, 'd', 0).get(), data.get());
    EXPECT_EQ(RR::GetDataLength(data), 4u);
    EXPECT_EQ(RR::GetDataLength(nullptr), 0u);
    EXPECT_EQ(RR::FindByte(data, 'c', 0), 2);
    // The search begins at the given index. The data is now abcd with c at index 2, so a search
    // from 3 misses it; a start equal to the length, as in the next check, finds nothing rather
    // than failing.
    EXPECT_EQ(RR::FindByte(data, 'c', 3), -1);
    EXPECT_EQ(RR::FindByte(data, 'a', 4), -1);
    EXPECT_EQ(RR::FindByte(nullptr, 'a', 0), -1);
    // Start and count again: two bytes from index 1 go, which leaves a and d.
    RR::DeleteBytes(data, 1, 2);
    EXPECT_EQ(data->vector(), (Bytes{'a', 'd'}));
    // Only two bytes are left, and 1 + 5 reaches past them, so the call throws.
    // RemoveDataFromData, tested below, ignores such a range silently.
    EXPECT_THROW(RR::DeleteBytes(data, 1, 5), Exception);
    EXPECT_EQ(RR::DataWithBytes("hello", 1, 3)->vector(), (Bytes{'e', 'l', 'l'}));
    // Nothing appended to nothing still gives an object, of length 0, not null.
    EXPECT_EQ(RR::AppendData(nullptr, nullptr, 0, 0, 0)->length(), 0u);
}

TEST(RirizoReruzuBuffers, IsDataUnicodeLooksForAByteOrderMark) {
    const struct {
        Bytes bytes;
        bool result, bigEndian;
    } cases[] = {
        {{0xFE, 0xFF, 0x00, 0x41}, true, true},
        {{0xFF, 0xFE, 0x41, 0x00}, true, false},
        {{0xEF, 0xBB, 0xBF}, false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that forgets to store the flag
        // fails the row. The UTF-8 mark EF BB BF answers false and also sets the flag to false.
        bool big = !c.bigEndian;
        EXPECT_EQ(RR::IsDataUnicode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &big), c.result);
        EXPECT_EQ(big, c.bigEndian);
    }
    // One byte is too short for a two-byte mark, even if it is the first byte of one. In that case
    // the flag is not stored at all.
    bool untouched = true;
    const uint8_t one = 0xFF;
    EXPECT_FALSE(RR::IsDataUnicode(&one, 1, &untouched));
    EXPECT_TRUE(untouched);
}

TEST(RirizoReruzuBuffers, RemoveDataFromData) {
    // A range is removed only if it lies wholly inside the five bytes. Start 3 with count 2 ends
    // exactly at 5 and is removed, start 4 ends at 6 and is not. Start 0xFFFFFFFF plus 2 wraps to
    // 1 in 32 bits, so a plain check of the sum would let it through.
    const struct {
        uint32_t start, count;
        Bytes left;
    } cases[] = {
        {1, 2, {0, 3, 4}},       {3, 2, {0, 1, 2}},
        {4, 2, {0, 1, 2, 3, 4}},  // reaches past the end: nothing changes
        {0, 0, {0, 1, 2, 3, 4}}, {0xFFFFFFFFu, 2, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // The call edits both the buffer and the length in place, so each row needs new ones.
        uint8_t buffer[] = {0, 1, 2, 3, 4};
        uint32_t length = 5;
        RR::RemoveDataFromData(buffer, length, c.start, c.count);
        EXPECT_EQ(Bytes(buffer, buffer + length), c.left);
    }
}

TEST(RirizoReruzuBuffers, MemoryPrimitivesCountInTheirUnits) {
    uint32_t dst[4] = {};
    const uint32_t src[4] = {1, 2, 3, 4};
    // Arguments run destination, its offset, source, its offset, count, all in elements. Elements
    // 2 and 3 of src, the values 3 and 4, land in dst[1] and dst[2]; dst[3] shows that nothing
    // more was copied.
    RR::MemCpyULongs(dst, 1, src, 2, 2);
    EXPECT_EQ(dst[1], 3u);
    EXPECT_EQ(dst[2], 4u);
    EXPECT_EQ(dst[3], 0u);
    char16_t units[3] = {u'a', u'b', u'c'};
    const char16_t other[3] = {u'x', u'y', u'z'};
    RR::MemCpyTChars(units, 1, other, 0, 2);
    EXPECT_EQ(std::u16string(units, 3), u"axy");
    EXPECT_EQ(RR::MemCmpTChars(units, u"axy", 3), 0);
    EXPECT_LT(RR::MemCmp("ab", "ac", 2), 0);
    // With a count of 0 the pointers are not used, so null compares as equal.
    EXPECT_EQ(RR::MemCmp(nullptr, nullptr, 0), 0);
    RR::MemSetUShorts(units, 2);
    // The explicit length is needed: the expected text begins with zeros, and without it the
    // string would be built empty.
    EXPECT_EQ(std::u16string(units, 3), std::u16string(u"\0\0y", 3));
    uint8_t bytes[4] = {9, 9, 9, 9};
    // This one takes a start as well as a count, unlike the calls for ushorts and ulongs, which
    // begin at the first element. All of them fill with zero.
    RR::MemSetBytes(bytes, 1, 2);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{9, 0, 0, 9}));
    RR::MemSetULongs(dst, 2);
    EXPECT_EQ(dst[1], 0u);
    EXPECT_EQ(dst[2], 4u);
}

// The last argument says whether a presence byte comes before the count. A presence byte other
// than 1 is a successful read of a null string, so a true result alone does not mean that the
// holder has text.
TEST(RirizoReruzuValues, ReadStringReadsBothLayouts) {
    const struct {
        Bytes bytes;
        bool withPresence;
        bool result;
        const char16_t* text;  // null: the holder stays empty
    } cases[] = {
        {{2, 0, 0, 0, 0x41, 0, 0x42, 0}, false, true, u"AB"},
        {{1, 2, 0, 0, 0, 0x41, 0, 0x42, 0}, true, true, u"AB"},
        {{1, 1, 0, 0, 0, 0xAC, 0x20}, true, true, u"\u20AC"},
        {{0}, true, true, nullptr},
        {{2}, true, true, nullptr},  // only the byte 1 says present
        {{1, 0, 0, 0, 0}, true, true, u""},
        {{1, 0, 0}, true, false, nullptr},  // count cut short: false, not raised
        {{}, true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        auto stream = make<MemoryInputStream>(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        ObjectRef holder;
        // With no data at all, the read of the presence byte raises, whereas a count cut short
        // answers false. The row's result field is not used in this case.
        if (c.bytes.empty()) {
            EXPECT_THROW(RR::ReadString_(stream, &holder, c.withPresence), Exception);
            continue;
        }
        EXPECT_EQ(RR::ReadString_(stream, &holder, c.withPresence), c.result);
        if (c.text) {
            ASSERT_TRUE(holder.Str());
            EXPECT_EQ(holder.Str()->u16(), c.text);
        } else {
            EXPECT_FALSE(holder.Object());
        }
    }
    // An empty string is the shared one.
    const Bytes empty{0, 0, 0, 0};
    auto stream = make<MemoryInputStream>(empty.data(), 4);
    ObjectRef holder;
    ASSERT_TRUE(RR::ReadString_(stream, &holder, false));
    // Compares pointers, not text: an empty string that is read must be the very object
    // GetEmptyString returns, not a new one.
    EXPECT_EQ(holder.Object(), RR::GetEmptyString().get());
}

// Doubling a count to get bytes can overflow: 0x80000000 units wrap to 0 bytes in 32 bits, which
// would look satisfied by whatever is left. In the last row two units need four bytes and three
// remain. These cases raise, unlike a count that is itself cut short.
TEST(RirizoReruzuValues, ReadStringRefusesCountsBeyondTheData) {
    // Counts that would ask for gigabytes, or one byte more than is there.
    const Bytes cases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0},
        {0x00, 0x00, 0x00, 0x80, 0x41, 0},
        {0x02, 0x00, 0x00, 0x00, 0x41, 0, 0x42},
    };
    for (const auto& bytes : cases) {
        auto stream = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ObjectRef holder;
        EXPECT_TRUE(RaisesReadError([&] { RR::ReadString_(stream, &holder, false); }));
        EXPECT_FALSE(holder.Object());
    }
}

TEST(RirizoReruzuValues, StringsRoundTripThroughStreamsAndByteArrays) {
    // The last text has seven code units, as the emoji is a surrogate pair, so the count must be
    // of units and not of characters. Null must come back as null, not as an empty string.
    const Ref<String> texts[] = {nullptr, u""_s, u"x"_s, u"caf\u00E9 \U0001F600"_s};
    for (const auto& text : texts) {
        const Bytes bytes = BytesWrittenBy([&](auto* s) { return RR::WriteString_(s, text); });
        auto stream = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ObjectRef holder;
        ASSERT_TRUE(RR::ReadString_(stream, &holder, true));
        EXPECT_TRUE(ObjectsEqual(holder.Str(), text));
        EXPECT_EQ(stream->GetBytesRemaining(), 0u);

        // Room for exactly the text after three leading bytes, so GetStringLength, the writer and
        // the reader must agree on the size.
        Bytes array(RR::GetStringLength(text) + 3, 0);
        uint32_t offset = 3;
        RR::WriteStringToByteArray(array.data(), offset, text);
        uint32_t at = 3;
        ObjectRef fromArray;
        EXPECT_TRUE(RR::ReadStringFromByteArray(array.data(), at, &fromArray, static_cast<uint32_t>(array.size())));
        // The reader must stop where the writer stopped; otherwise a value stored after the string
        // would be read from the wrong place.
        EXPECT_EQ(at, offset);
        EXPECT_TRUE(ObjectsEqual(fromArray.Str(), text));
    }
}

// Here truncated data answers false instead of raising, and offset and holder stay untouched. The
// first row needs 1 + 4 + 4 = 9 bytes and has 8. In the second, 0x7FFFFFFF units are 0xFFFFFFFE
// bytes, and adding the five bytes before them wraps to 3, which would seem to fit.
TEST(RirizoReruzuValues, ByteArrayReadsStayInsideTheArray) {
    const struct {
        Bytes bytes;
        uint32_t offset;
    } cases[] = {
        {{1, 2, 0, 0, 0, 'A', 0, 'B'}, 0},  // one byte short of the second unit
        {{1, 0xFF, 0xFF, 0xFF, 0x7F}, 0},  // a count far beyond the array
        {{1, 2, 0}, 0},  // count cut short
        {{1}, 1},  // offset at the end
        {{0}, 5},  // offset past the end
    };
    for (const auto& c : cases) {
        uint32_t offset = c.offset;
        ObjectRef holder;
        EXPECT_FALSE(
            RR::ReadStringFromByteArray(c.bytes.data(), offset, &holder, static_cast<uint32_t>(c.bytes.size())));
        EXPECT_EQ(offset, c.offset);
        EXPECT_FALSE(holder.Object());
    }
}

TEST(RirizoReruzuBuffers, HeapBuffers) {
    uint32_t length = 3;
    // Allocated with malloc because the buffer is handed over to be grown and is released with
    // free at the end.
    auto* buffer = static_cast<uint8_t*>(std::malloc(3));
    std::memcpy(buffer, "abc", 3);
    EXPECT_EQ(RR::AppendDataToData(buffer, length, "xyz", 1, 0), buffer);
    EXPECT_EQ(length, 3u);
    // Growing may move the block, so the returned pointer has to replace the old one. The length
    // is updated through its reference, from 3 to 5.
    buffer = RR::AppendDataToData(buffer, length, "xyz", 1, 2);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{'a', 'b', 'c', 'y', 'z'}));

    uint32_t newLength = 0;
    // This variant leaves its input alone and returns a separate block that the caller must free;
    // the new length comes back through the last argument.
    uint8_t* copy = RR::AppendDataToData_(buffer, length, "!", 0, 1, &newLength);
    EXPECT_EQ(newLength, 6u);
    EXPECT_EQ(Bytes(copy, copy + 6), (Bytes{'a', 'b', 'c', 'y', 'z', '!'}));
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{'a', 'b', 'c', 'y', 'z'}));
    std::free(copy);
    // Even an empty result is a real block to be freed, so null never has to be read as empty. The
    // length pointer may be null.
    uint8_t* empty = RR::AppendDataToData_(nullptr, 0, nullptr, 0, 0, nullptr);
    EXPECT_NE(empty, nullptr);
    std::free(empty);
    // A total beyond 32 bits is refused before anything is allocated.
    EXPECT_THROW(RR::AppendDataToData_(buffer, length, buffer, 0, 0xFFFFFFFFu, nullptr), Exception);
    // The refused call, whose total of 5 + 0xFFFFFFFF would wrap to 4, does not take over buffer,
    // so it is still freed here.
    std::free(buffer);
}

TEST(RirizoReruzuValues, DateTimeLayout) {
    auto date = RR::CreateDate(2013, 3, 7, 14, 5, 9, false);
    const Bytes bytes = BytesWrittenBy([&](auto* s) { return RR::WriteDateTime(s, date); });
    // The year is a four-byte little-endian number, 2013 being 0x07DD; the other fields are one
    // byte each, with March stored as 3 and hour 14 as 0x0E.
    EXPECT_EQ(bytes, (Bytes{0x01, 0xDD, 0x07, 0x00, 0x00, 0x03, 0x07, 0x0E, 0x05, 0x09}));
    EXPECT_EQ(bytes.size(), RR::GetDateTimeLength(date));
    EXPECT_EQ(BytesWrittenBy([](auto* s) { return RR::WriteDateTime(s, nullptr); }), Bytes{0});

    auto stream = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ObjectRef holder;
    ASSERT_TRUE(RR::ReadDateTimeValue(stream, &holder));
    ASSERT_TRUE(holder.Date());
    EXPECT_TRUE(holder.Date()->isEqual(date));

    // Fractions of a second are not stored.
    auto fractional = date->dateByAddingTimeInterval(0.75);
    // The fraction is cut off, not rounded: 9.75 seconds is stored as 9, where rounding would give
    // 10.
    const Bytes again = BytesWrittenBy([&](auto* s) { return RR::WriteDateTime(s, fractional); });
    EXPECT_EQ(again, bytes);
}

TEST(RirizoReruzuValues, DateTimeReads) {
    const Bytes absent{0};
    auto stream = make<MemoryInputStream>(absent.data(), 1);
    ObjectRef holder;
    // An absent date is a successful read, so callers must look at the holder and not just at the
    // result.
    EXPECT_TRUE(RR::ReadDateTimeValue(stream, &holder));
    EXPECT_FALSE(holder.Object());

    // Cut short: the read raises like every value read at the end of the data.
    const Bytes cut{1, 0xDD, 0x07, 0, 0, 3};
    auto cutStream = make<MemoryInputStream>(cut.data(), static_cast<uint32_t>(cut.size()));
    // The data ends after the month, so the presence byte and year are read normally and the error
    // comes from the missing day.
    EXPECT_TRUE(RaisesReadError([&] { RR::ReadDateTimeValue(cutStream, &holder); }));

    // Field values no calendar has still give a date rather than a crash.
    const Bytes wild{1, 0xFF, 0xFF, 0xFF, 0x7F, 200, 0, 255, 255, 255};
    // Year 0x7FFFFFFF, month 200, day 0 and a time of 255:255:255. The test asks for some date
    // only, so callers cannot count on the fields being checked for range.
    auto wildStream = make<MemoryInputStream>(wild.data(), static_cast<uint32_t>(wild.size()));
    ObjectRef wildHolder;
    EXPECT_TRUE(RR::ReadDateTimeValue(wildStream, &wildHolder));
    EXPECT_TRUE(wildHolder.Date());
}
