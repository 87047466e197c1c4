/*
 * Reads small OLE records from hand-written bytes and writes them back, holding the measured
 * length against the bytes produced. Strings, clipboard formats, the CompObj stream, property bags
 * and fixed-point numbers each get such a round trip, most of them with the byte layout spelled
 * out in the test. Records whose length or count goes beyond the data must raise an Exception
 * rather than return a result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/containers/FixedPoint_.h"
#include "engine/containers/OLEStructures.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

using tsr::testing::AppendLE32;
using tsr::testing::BytesWrittenBy;

}  // namespace

// Each string record read from bytes, measured, and written back to the same bytes.
TEST(OLEStructures, StringsAndClipboardFormats) {
    // The ANSI length counts bytes with the terminating zero, 3 for "ab"; the Unicode length
    // counts 16-bit units, 2 for the four bytes of "hi". In the clipboard records 0xFFFFFFFE or
    // 0xFFFFFFFF in place of a length announces a 4-byte format number, and 0 means that nothing
    // follows. A length with the top bit set reads as an empty string and must still be written
    // back unchanged.
    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t length;
        // Makes an empty record of the type under test. Object is the base they share here, so the
        // loop has to find the real type again before it can read.
        std::function<Ref<Object>()> make;
    } cases[] = {
        {"ANSI string of length 0", {0, 0, 0, 0}, 4, [] { return make<LengthPrefixedAnsiString>(); }},
        {"ANSI string", {3, 0, 0, 0, 'a', 'b', 0}, 7, [] { return make<LengthPrefixedAnsiString>(); }},
        {"Unicode string", {2, 0, 0, 0, 'h', 0, 'i', 0}, 8, [] { return make<LengthPrefixedUnicodeString>(); }},
        {"Unicode string with a negative length",
         {0, 0, 0, 0x80},
         4,
         [] { return make<LengthPrefixedUnicodeString>(); }},
        {"standard format",
         {0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0},
         8,
         [] { return make<ClipboardFormatOrAnsiString>(); }},
        {"format name",
         {6, 0, 0, 0, 'F', 'o', 'r', 'm', 't', 0},
         10,
         [] { return make<ClipboardFormatOrAnsiString>(); }},
        {"no format", {0, 0, 0, 0}, 4, [] { return make<ClipboardFormatOrAnsiString>(); }},
        {"Unicode format name",
         {6, 0, 0, 0, 'F', 0, 'o', 0, 'r', 0, 'm', 0, 't', 0, 0, 0},
         16,
         [] { return make<ClipboardFormatOrUnicodeString>(); }},
        {"Unicode standard format",
         {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0},
         8,
         [] { return make<ClipboardFormatOrUnicodeString>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Object> record = c.make();
        MemoryInputStream in(c.bytes.data(), uint32_t(c.bytes.size()));
        Bytes back;
        // If no branch fits, back stays empty and the last comparison fails, so a new type in the
        // table cannot pass unnoticed.
        if (auto* s = dynamic_cast<LengthPrefixedAnsiString*>(record.get())) {
            ASSERT_TRUE(s->Read(&in));
            EXPECT_EQ(s->GetLength(), c.length);
            back = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return s->Write(out); });
        } else if (auto* s = dynamic_cast<LengthPrefixedUnicodeString*>(record.get())) {
            ASSERT_TRUE(s->Read(&in));
            EXPECT_EQ(s->GetLength(), c.length);
            back = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return s->Write(out); });
        } else if (auto* s = dynamic_cast<ClipboardFormatOrAnsiString*>(record.get())) {
            ASSERT_TRUE(s->Read(&in));
            EXPECT_EQ(s->GetLength(), c.length);
            back = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return s->Write(out); });
        } else if (auto* s = dynamic_cast<ClipboardFormatOrUnicodeString*>(record.get())) {
            ASSERT_TRUE(s->Read(&in));
            EXPECT_EQ(s->GetLength(), c.length);
            back = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return s->Write(out); });
        }
        // The record must take exactly its own bytes, since in a real stream the next field starts
        // right there.
        EXPECT_EQ(in.GetBytesRemaining(), 0u);
        EXPECT_EQ(back, c.bytes);
    }
}

TEST(OLEStructures, LengthsBeyondTheDataRaise) {
    // A length of 0x7FFFFFF0 with two bytes behind it. It is positive and none of the format
    // markers, so all four readers take it as the length of a text; doubled for 16-bit units it is
    // 0xFFFFFFE0.
    const Bytes huge = {0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    std::function<void(BaseBinaryInputStream*)> reads[] = {
        [](BaseBinaryInputStream* in) { LengthPrefixedAnsiString().Read(in); },
        [](BaseBinaryInputStream* in) { LengthPrefixedUnicodeString().Read(in); },
        [](BaseBinaryInputStream* in) { ClipboardFormatOrAnsiString().Read(in); },
        [](BaseBinaryInputStream* in) { ClipboardFormatOrUnicodeString().Read(in); },
    };
    for (const auto& read : reads) {
        MemoryInputStream in(huge.data(), uint32_t(huge.size()));
        EXPECT_THROW(read(&in), Exception);
    }
}

TEST(OLEStructures, CompObjStreamWithAndWithoutUnicodePart) {
    Bytes ansi;
    for (int i = 0; i < 4; ++i) ansi.push_back(0xAA);  // reserved bytes: written back as zeros
    // The version sits at offset 4, between 4 and 20 reserved bytes; together they make the
    // 28-byte header that the checks below cut at.
    AppendLE32(ansi, 0x00000001);
    for (int i = 0; i < 20; ++i) ansi.push_back(0xBB);
    AppendLE32(ansi, 5);
    ansi.insert(ansi.end(), {'W', 'o', 'r', 'd', 0});
    // A marker instead of a length: the next number, 3, is the clipboard format itself.
    AppendLE32(ansi, 0xFFFFFFFE);
    AppendLE32(ansi, 3);

    // The Unicode part is optional, and the ANSI part alone is already a complete stream.
    Bytes full = ansi;
    AppendLE32(full, 0);  // reserved ANSI string
    AppendLE32(full, 0x71B239F4);  // Unicode marker
    AppendLE32(full, 2);
    full.insert(full.end(), {'W', 0, 'd', 0});
    AppendLE32(full, 0);  // no format
    AppendLE32(full, 0);  // reserved Unicode string

    for (const Bytes* bytes : {&ansi, &full}) {
        MemoryInputStream in(bytes->data(), uint32_t(bytes->size()));
        CompObjStream stream;
        ASSERT_TRUE(stream.Read(&in));
        EXPECT_EQ(stream.Header_->Version_, 1u);
        // The marker object exists only if the Unicode part was read; its absence is how a shorter
        // stream is recognised.
        EXPECT_EQ(bool(stream.UnicodeMarker), bytes == &full);
        const Bytes back = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return stream.Write(out); });
        EXPECT_EQ(stream.GetLength(), back.size());
        ASSERT_EQ(back.size(), bytes->size());
        // The reserved bytes went in as 0xAA and 0xBB and come out as zeros, so the header is
        // compared in pieces. From offset 28 on, the bytes must be identical.
        EXPECT_EQ(Bytes(back.begin(), back.begin() + 4), Bytes(4, 0));
        EXPECT_EQ(Bytes(back.begin() + 8, back.begin() + 28), Bytes(20, 0));
        EXPECT_EQ(Bytes(back.begin() + 28, back.end()), Bytes(bytes->begin() + 28, bytes->end()));
    }
    // Measured with nothing read or set.
    DEVMODEA_ mode;
    EXPECT_EQ(mode.GetLength(), 100u);
    EXPECT_EQ(OLEStream().GetLength(), 0u);
}

TEST(FixedPoint, ConversionsTable) {
    // The integral part is rounded down and the fraction counts 65536ths upwards from it: -0.25 is
    // -1 + 49152 / 65536. Digits below that are cut, not rounded: 0.00001 is about 0.66 of a
    // 65536th and becomes 0. A number beyond 16 bits wraps, 40000 to 40000 - 65536 = -25536, while
    // NAN and 1e300 become 0.
    struct Case {
        double number;
        int16_t integral;
        uint16_t fractional;
        uint32_t word;
    } cases[] = {
        {45.5, 45, 32768, 0x002D8000},
        {-0.25, -1, 49152, 0xFFFFC000},
        {-90, -90, 0, 0xFFA60000},
        {0.00001, 0, 0, 0},
        {40000, -25536, 0, 0x9C400000},
        {NAN, 0, 0, 0},
        {1e300, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        FixedPoint_ f;
        f.SetNumber(c.number);
        EXPECT_EQ(f.Integral, c.integral);
        EXPECT_EQ(f.Fractional, c.fractional);
        EXPECT_EQ(f.ToDWORD(), c.word);
        FixedPoint_ back;
        back.FromDWORD(c.word);
        // Compared with the stored parts and not with the number put in, which wrapping or cutting
        // may have changed.
        EXPECT_EQ(back.GetNumber(), c.integral + c.fractional / 65536.0);
    }
    FixedPoint_ half;
    half.FromDWORD(0x00008000);
    EXPECT_EQ(half.GetNumber(), 0.5);
    const Bytes bytes = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return half.WriteToStream(out); });
    // The stream holds the integral half first and then the fraction, each little-endian. That
    // differs from the little-endian bytes of the DWORD 0x00008000, which would be 0, 0x80, 0, 0.
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0x80}));
}

TEST(PropertyBag, ReadWriteAndDamage) {
    PropertyBag bag;
    bag.id_ = 7;
    for (uint32_t i = 0; i < 2; ++i) {
        auto p = make<Property>();
        p->keyIndex = i;
        p->valueIndex = 10 + i;
        bag.properties->addObject(p);
    }
    const Bytes bytes = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return bag.WriteToStream(out); });
    EXPECT_EQ(bag.GetLength(), bytes.size());
    Bytes twice = bytes;
    // A bag that read too much or too little would leave the stream in the wrong place for the
    // second one.
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    MemoryInputStream in(twice.data(), uint32_t(twice.size()));
    for (int i = 0; i < 2; ++i) {  // bags are read one after another
        PropertyBag back;
        ASSERT_TRUE(back.ReadFromStream(&in));
        ASSERT_EQ(back.properties->count(), 2u);
        EXPECT_EQ(static_cast<Property*>(back.properties->objectAtIndex(1))->valueIndex, 11u);
    }
    Bytes damaged = bytes;
    // The 16-bit property count follows the 16-bit id, so 2 properties become 65535, far more than
    // the data holds.
    damaged[2] = 0xFF;
    damaged[3] = 0xFF;
    MemoryInputStream bad(damaged.data(), uint32_t(damaged.size()));
    EXPECT_THROW(PropertyBag().ReadFromStream(&bad), Exception);

    PropertyBagStore store;
    store.cbHdr = 12;
    store.sVer = 0x0100;
    Bytes entry;
    // The entry carries its own length in front, 3 and then three bytes, and goes into the table
    // as one 7-byte piece.
    AppendLE32(entry, 3);
    entry.insert(entry.end(), {'a', 'b', 'c'});
    store.stringTable->addObject(Data::create(entry.data(), entry.size()));
    const Bytes storeBytes = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return store.WriteToStream(out); });
    EXPECT_EQ(store.GetLength(), storeBytes.size());
    MemoryInputStream storeIn(storeBytes.data(), uint32_t(storeBytes.size()));
    PropertyBagStore back;
    ASSERT_TRUE(back.ReadFromStream(&storeIn));
    // The stores are compared through their written bytes, which covers the header fields and the
    // table at once.
    EXPECT_EQ(BytesWrittenBy([&](BaseBinaryOutputStream* out) { return back.WriteToStream(out); }), storeBytes);
}
