/*
 * Covers property sets from the single typed value up to the summary information stream, mostly by
 * comparing exact bytes and offsets. A typed value is a type word and its data; a set is a size, a
 * count, a table of ids with offsets, and the values; a stream puts a header with format ids and
 * set offsets in front. The tests write each level, check its layout and read it back, and then
 * feed in damaged input, where some errors return false and others raise an Exception. The last
 * test has olefile read a stream written here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/PropertySetStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

Ref<String> u16String(const std::u16string& text) { return String::create(text); }

using tsr::testing::BytesWrittenBy;
using tsr::testing::HavePythonModule;
using tsr::testing::LE32At;
using tsr::testing::PythonProgram;
using tsr::testing::RunShell;
using tsr::testing::TemporaryFolder;
using tsr::testing::ToolRun;

// The bytes of a buffer the callee made (with its length through the pointer), freed here.
Bytes bytesOfOwnedBuffer(const std::function<uint8_t*(uint32_t*)>& make) {
    // The bytes are copied before the buffer is released, so the callee must have allocated it
    // with malloc and must set the length.
    uint32_t length = 0;
    uint8_t* buffer = make(&length);
    Bytes b(buffer, buffer + length);
    std::free(buffer);
    return b;
}

// The text is converted to code page bytes when it is set, and the value then holds those bytes,
// not the String.
Ref<TypedPropertyValue> StringValue(const std::u16string& text) {
    auto v = make<TypedPropertyValue>(VT::LPSTR);
    v->sz = make<CodePageString>();
    v->sz->SetString(u16String(text).get());
    return v;
}

}  // namespace

// ---- typed values ------------------------------------------------------------------------------

TEST(TypedPropertyValue, WrittenBytesAndLengths) {
    auto i2 = make<TypedPropertyValue>(VT::I2);
    i2->nValue = -2;
    auto vector = make<TypedPropertyValue>(VT::VECTOR | VT::I2);
    vector->vh = make<VectorHeader>();
    // The count is a field of its own and must be set to agree with the number of objects in the
    // array.
    vector->vh->Length = 2;
    vector->aVectorObjects = MutableArray::create({make<TypedPropertyValue>(VT::I2), make<TypedPropertyValue>(VT::I2)});
    auto variants = make<TypedPropertyValue>(VT::VECTOR | VT::VARIANT);
    variants->vh = make<VectorHeader>();
    variants->vh->Length = 2;
    auto i4 = make<TypedPropertyValue>(VT::I4);
    i4->lValue = 7;
    variants->aVectorObjects = MutableArray::create({i4, StringValue(u"ab")});
    auto time = make<TypedPropertyValue>(VT::FILETIME);
    time->ft = make<FILE_TIME_>(0x11223344, 0x55667788);
    auto clip5 = make<TypedPropertyValue>(VT::CF);
    clip5->cd = make<ClipboardData>();
    // The size counts the 4-byte format number together with the data, so 5 leaves one byte of
    // data.
    clip5->cd->Size_ = 5;
    clip5->cd->Format_ = 3;
    clip5->cd->Data = static_cast<uint8_t*>(std::malloc(1));
    clip5->cd->Data[0] = 0xAB;

    // With padding, a value is filled up to a multiple of 4: "abcd" with its zero takes 5 bytes
    // and gets 3 more. Elements of the I2 vector have no type word and take 4 bytes each. Elements
    // of the variant vector do have one, and the string in it is not padded, even though the flag
    // is set: the record ends after 27 bytes.
    struct Case {
        const char* what;
        Ref<TypedPropertyValue> value;
        bool padding;
        Bytes bytes;
    } cases[] = {
        {"I2 -2", i2, true, {0x02, 0, 0, 0, 0xFE, 0xFF, 0, 0}},
        {"abc padded", StringValue(u"abc"), true, {0x1E, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0}},
        {"abcd padded", StringValue(u"abcd"), true, {0x1E, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0}},
        {"abcd unpadded", StringValue(u"abcd"), false, {0x1E, 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 'c', 'd', 0}},
        {"empty string", StringValue(u""), true, {0x1E, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"vector of I2", vector, true, {0x02, 0x10, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"vector of variants", variants, true, {0x0C, 0x10, 0,    0, 2, 0, 0, 0, 0x03, 0, 0,   0,   7, 0,
                                                0,    0,    0x1E, 0, 0, 0, 3, 0, 0,    0, 'a', 'b', 0}},
        {"filetime", time, true, {0x40, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}},
        {"clipboard size 5", clip5, true, {0x47, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 0xAB, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return c.value->Write(out, c.padding); });
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(c.value->GetLength(c.padding), bytes.size());
        // Read back with the same flag: the same bytes again.
        MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
        auto back = make<TypedPropertyValue>();
        // The flag must be the one used for writing. A padded read of the unpadded "abcd" would
        // look for three bytes that are not there.
        ASSERT_TRUE(back->Read(&in, c.padding));
        EXPECT_EQ(in.GetBytesRemaining(), 0u);
        EXPECT_EQ(BytesWrittenBy([&](BaseBinaryOutputStream* out) { return back->Write(out, c.padding); }), bytes);
    }
    // The value without its type word: 4 bytes of count and two elements of 4.
    EXPECT_EQ(vector->GetValueLength(true), 12u);
    // A new table entry starts with the id 0xFFFFFFFF and offset 0.
    EXPECT_EQ(BytesWrittenBy([](BaseBinaryOutputStream* out) { return PropertyIdentifierAndOffset().Write(out); }),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    ClipboardData clip4;
    clip4.Size_ = 4;
    EXPECT_EQ(clip4.GetLength(), 8u);
    // 4 bytes of size, 4 of format, 1 of data and 3 of filling.
    EXPECT_EQ(clip5->cd->GetLength(), 12u);
}

TEST(TypedPropertyValue, ReadingRefusesWhatItCannotHold) {
    struct Case {
        const char* what;
        Bytes bytes;
        // Ok includes types that are accepted without keeping their value. False is for content
        // that is refused, such as an unknown type, padding that is not zero, or a vector count
        // that the data cannot hold. Raises is for input that ends too early and for sizes of
        // strings and clipboard data that cannot be right.
        enum { Ok, False, Raises } result;
    } cases[] = {
        {"R8 kept without value", {0x05, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, Case::Ok},
        {"LPWSTR kept without value", {0x1F, 0, 0, 0, 2, 0, 0, 0, 'h', 0, 0, 0}, Case::Ok},
        {"top-level variant", {0x0C, 0, 0, 0, 3, 0, 0, 0}, Case::False},
        {"type 9", {0x09, 0, 0, 0, 0, 0, 0, 0}, Case::False},
        {"padding after the type", {0x03, 0, 1, 0, 5, 0, 0, 0}, Case::False},
        {"I2 with a second half", {0x02, 0, 0, 0, 5, 0, 1, 0}, Case::False},
        {"vector count beyond the data", {0x03, 0x10, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, Case::False},
        {"vector element that fails", {0x0C, 0x10, 0, 0, 2, 0, 0, 0, 0x09, 0, 0, 0, 0, 0, 0, 0}, Case::False},
        {"string size beyond the data", {0x1E, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 'a', 0}, Case::Raises},
        {"clipboard size below 4", {0x47, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}, Case::Raises},
        {"clipboard size beyond the data", {0x47, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, Case::Raises},
        {"cut inside an I4", {0x03, 0, 0, 0, 5, 0}, Case::Raises},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryInputStream in(c.bytes.data(), uint32_t(c.bytes.size()));
        auto value = make<TypedPropertyValue>();
        if (c.result == Case::Raises) {
            EXPECT_THROW(value->Read(&in, true), Exception);
        } else {
            EXPECT_EQ(value->Read(&in, true), c.result == Case::Ok);
        }
    }
    // A failing vector element ends the vector: the rest are not made.
    const Bytes bytes = {0x0C, 0x10, 0, 0, 3, 0, 0, 0, 0x03, 0, 0, 0, 1, 0, 0, 0, 0x09, 0, 0, 0, 0, 0, 0, 0};
    MemoryInputStream in(bytes.data(), uint32_t(bytes.size()));
    auto value = make<TypedPropertyValue>();
    EXPECT_FALSE(value->Read(&in, true));
    // The count says 3: the first element, an I4, is kept, and the second has the refused type 9,
    // so the array ends with one object.
    EXPECT_EQ(value->aVectorObjects->count(), 1u);

    // Variants nested in vectors cannot run the stack out.
    Bytes nested;
    // Each group of 8 bytes is a variant vector with one element, and that element is the next
    // group. The 160000 bytes thus ask for 20000 levels of nesting.
    for (int i = 0; i < 20000; ++i) nested.insert(nested.end(), {0x0C, 0x10, 0, 0, 1, 0, 0, 0});
    MemoryInputStream deep(nested.data(), uint32_t(nested.size()));
    EXPECT_FALSE(make<TypedPropertyValue>()->Read(&deep, true));
}

TEST(CodePageString, TextInTheSetsCodePage) {
    // The text read back differs from the text set only where the code page has no such character:
    // U+4E2D is not in 1252 and is stored as a question mark for good.
    struct Case {
        std::u16string text;
        uint16_t codePage;
        Bytes bytes;  // without the terminating zero
        std::u16string back;
    } cases[] = {
        {u"abc", 1252, {'a', 'b', 'c'}, u"abc"},
        {u"caf\u00E9 \u20AC", 1252, {'c', 'a', 'f', 0xE9, ' ', 0x80}, u"caf\u00E9 \u20AC"},
        {u"a\u4E2Db", 1252, {'a', '?', 'b'}, u"a?b"},
        {u"\u0416\u0438", 1251, {0xC6, 0xE8}, u"\u0416\u0438"},
        {u"", 1252, {}, u""},
    };
    for (const auto& c : cases) {
        CodePageString s;
        s.SetString(u16String(c.text).get(), c.codePage);
        // The size includes the terminating zero, so even the empty text has size 1. The check
        // comes first because the lines below read that many bytes.
        ASSERT_EQ(s.Size_, c.bytes.size() + 1);
        EXPECT_EQ(Bytes(s.Characters, s.Characters + c.bytes.size()), c.bytes);
        EXPECT_EQ(s.Characters[c.bytes.size()], 0);
        Ref<String> back = s.GetString(c.codePage);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->u16(), c.back);
    }
    // Without a terminating zero the bytes are all text; a size of 0 is the empty string.
    const Bytes raw = {3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The size 3 covers just "abc". The eighth byte is padding up to a multiple of 4 and not a
    // terminator.
    MemoryInputStream in(raw.data(), 8);
    CodePageString unterminated;
    ASSERT_TRUE(unterminated.Read(&in, true));
    EXPECT_EQ(unterminated.GetString()->u16(), u"abc");
    EXPECT_EQ(CodePageString().GetString()->u16(), u"");
}

// ---- property sets and summary information -----------------------------------------------------

TEST(SummaryInformation, WrittenLayout) {
    SummaryInformation only;
    Bytes b = bytesOfOwnedBuffer([&](uint32_t* n) { return only.Write(n); });
    // 48 bytes of stream header and a set of 24. Even without any field filled in, the set has one
    // property, the code page.
    ASSERT_EQ(b.size(), 72u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0xFE, 0xFF, 0, 0}));
    // The fields checked here and below are, by offset: 24 the number of sets, 28 the start of the
    // format id, and 44 the offset of the first set, which follows directly at 48.
    EXPECT_EQ(LE32At(b, 4), 0x00020006u);
    EXPECT_EQ(LE32At(b, 24), 1u);
    EXPECT_EQ(LE32At(b, 28), 0xF29F85E0u);
    EXPECT_EQ(LE32At(b, 44), 48u);
    EXPECT_EQ(Bytes(b.begin() + 48, b.end()),
              (Bytes{24, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 0xE4, 0x04, 0, 0}));

    SummaryInformation titled;
    titled.m_psTitle = u16String(u"abc");
    b = bytesOfOwnedBuffer([&](uint32_t* n) { return titled.Write(n); });
    // The set grows from 24 to 44 bytes: 8 for the second table entry and 12 for the string value,
    // made of type, size and "abc" with its zero.
    ASSERT_EQ(b.size(), 92u);
    EXPECT_EQ(LE32At(b, 48), 44u);
    EXPECT_EQ(LE32At(b, 52), 2u);
    EXPECT_EQ(LE32At(b, 56), 1u);
    // Offsets count from the start of the set. Behind its 8-byte head and two table entries of 8
    // bytes the code page value starts at 24; that value takes 8 bytes, so the title starts at 32.
    EXPECT_EQ(LE32At(b, 60), 24u);
    EXPECT_EQ(LE32At(b, 64), 2u);
    EXPECT_EQ(LE32At(b, 68), 32u);

    // Table order: code page, strings (18 after 9), times, counts whose flag is set, security.
    SummaryInformation full;
    full.m_psAuthor = u16String(u"Ann");
    full.m_psAppName = u16String(u"App");
    full.m_ftCreateDateTime = make<FILE_TIME_>(1, 2);
    full.m_ulPageCount = 9;  // flag clear: not written
    full.m_bWordCountExists = true;  // written although 0
    full.m_bDocSecurityExists = true;
    b = bytesOfOwnedBuffer([&](uint32_t* n) { return full.Write(n); });
    std::vector<uint32_t> ids;
    // The table starts at 56 with 8 bytes per entry, the id first and the offset after it.
    for (uint32_t i = 0; i < LE32At(b, 52); ++i) ids.push_back(LE32At(b, 56 + 8 * i));
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 4, 18, 12, 15, 19}));
    EXPECT_EQ(LE32At(b, 48) + 48, b.size());


    const Bytes doc = bytesOfOwnedBuffer([&](uint32_t* n) { return DocumentSummaryInformation().Write(n); });
    // Unlike the summary information, an empty document summary writes no code page: its set is
    // just the size 8 and the count 0.
    ASSERT_EQ(doc.size(), 56u);
    EXPECT_EQ(LE32At(doc, 28), 0xD5CDD502u);
    EXPECT_EQ(LE32At(doc, 48), 8u);
    EXPECT_EQ(LE32At(doc, 52), 0u);
}

TEST(SummaryInformation, ReadBack) {
    SummaryInformation info;
    info.m_psTitle = u16String(u"R\u00E9sum\u00E9");
    // An empty string is a property that is present. It must come back as an empty String, while
    // the author, never set, must come back as null.
    info.m_psLastAuthor = u16String(u"");
    info.m_ftLastSaveDateTime = make<FILE_TIME_>(0xDEADBEEF, 0x01D00000);
    info.m_bCharCountExists = true;
    info.m_ulCharCount = 1234;
    info.m_pThumbnail = make<ClipboardData>();
    // Size 4 covers the format number alone, so the thumbnail has no data bytes.
    info.m_pThumbnail->Size_ = 4;
    info.m_pThumbnail->Format_ = 0xFFFFFFFF;
    const Bytes b = bytesOfOwnedBuffer([&](uint32_t* n) { return info.Write(n); });

    SummaryInformation back;
    // A value left over from before, which reading must set back to 0 because the stream has no
    // page count.
    back.m_ulPageCount = 99;
    ASSERT_TRUE(back.Read(b.data(), uint32_t(b.size())));
    EXPECT_EQ(back.m_nCodePage, 1252);
    ASSERT_TRUE(back.m_psTitle);
    EXPECT_EQ(back.m_psTitle->u16(), u"R\u00E9sum\u00E9");
    ASSERT_TRUE(back.m_psLastAuthor);
    EXPECT_EQ(back.m_psLastAuthor->u16(), u"");
    EXPECT_FALSE(back.m_psAuthor);
    ASSERT_TRUE(back.m_ftLastSaveDateTime);
    EXPECT_EQ(back.m_ftLastSaveDateTime->dwLowDateTime, 0xDEADBEEFu);
    EXPECT_TRUE(back.m_bCharCountExists);
    EXPECT_EQ(back.m_ulCharCount, 1234u);
    EXPECT_FALSE(back.m_bPageCountExists);
    EXPECT_EQ(back.m_ulPageCount, 0u);
    ASSERT_TRUE(back.m_pThumbnail);
    EXPECT_EQ(back.m_pThumbnail->Format_, 0xFFFFFFFFu);

    // Another byte order: nothing is taken, the code page included.
    Bytes other = b;
    // Swaps the two byte order bytes, which are 0xFE, 0xFF in the streams read here.
    other[0] = 0xFF;
    other[1] = 0xFE;
    SummaryInformation none;
    none.Read(other.data(), uint32_t(other.size()));
    EXPECT_EQ(none.m_nCodePage, 0);
    EXPECT_FALSE(none.m_psTitle);

    // A stream cut short raises the read error to the caller.
    SummaryInformation cut;
    // The set's table starts at 56, so 60 bytes end after the id of the first entry and before its
    // offset.
    EXPECT_THROW(cut.Read(b.data(), 60), Exception);
}

TEST(PropertySet, EditingKeepsTableAndValuesTogether) {
    PropertySet set;
    set.SetShortProperty(1, 1252);
    set.SetStringProperty(2, u16String(u"first").get());
    set.SetLongProperty(14, 3);
    set.SetStringProperty(2, u16String(u"second").get());  // keeps its place
    // The second call replaced the value in its place: id 2 is still at index 1, between ids 1 and
    // 14, and was not added again at the end.
    EXPECT_EQ(static_cast<PropertyIdentifierAndOffset*>(set.propertyIdentifierAndOffsets->objectAtIndex(1))
                  ->PropertyIdentifier_,
              2u);
    EXPECT_EQ(set.GetStringProperty(2)->u16(), u"second");
    // Setting null removes the property, and it must go from the table and from the values
    // together, since the two lists belong to each other by position.
    set.SetStringProperty(2, nullptr);
    EXPECT_EQ(set.NumProperties, 2u);
    EXPECT_EQ(set.properties->count(), 2u);
    EXPECT_FALSE(set.GetStringProperty(2));
    bool exists = false;
    EXPECT_EQ(set.GetLongProperty(1, &exists), 0);  // present, but not an I4
    EXPECT_TRUE(exists);

    // Written and read back; the length measured equals the bytes written.
    const Bytes b = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return set.Write(out); });
    EXPECT_EQ(set.GetLength(), b.size());
    // Checked after writing: Size_ must then hold the real length, which the two-set stream below
    // uses to work out an offset.
    EXPECT_EQ(set.Size_, b.size());
    MemoryInputStream in(b.data(), uint32_t(b.size()));
    PropertySet back;
    ASSERT_TRUE(back.Read(&in));
    EXPECT_EQ(back.GetLongProperty(14, nullptr), 3);

    // A set that declares another code page decodes its strings with it.
    PropertySet cyrillic;
    // The code page has to come before the string, because the string is converted as it is set.
    // U+0416 becomes 0xC6 in 1251, a byte that means another letter in 1252.
    cyrillic.SetShortProperty(1, 1251);
    cyrillic.SetStringProperty(2, u16String(u"\u0416").get());
    EXPECT_EQ(cyrillic.GetProperty(2)->sz->Characters[0], 0xC6);
    EXPECT_EQ(cyrillic.GetStringProperty(2)->u16(), u"\u0416");
}

TEST(PropertySetStream, SetCountsAndDamage) {
    SummaryInformation info;
    info.m_psTitle = u16String(u"T");
    const Bytes b = bytesOfOwnedBuffer([&](uint32_t* n) { return info.Write(n); });
    // The stream holds one set, and offset 24 claims none or three. The first set must be read in
    // both cases.
    for (uint32_t count : {0u, 3u}) {
        Bytes copy = b;
        copy[24] = uint8_t(count);
        SummaryInformation back;
        back.Read(copy.data(), uint32_t(copy.size()));
        ASSERT_TRUE(back.m_psTitle) << count;
        EXPECT_EQ(back.m_psTitle->u16(), u"T");
    }
    // A property count beyond the data fails before any entry is made.
    Bytes huge = b;
    // The property count follows the set's size at 48. Filling its three low bytes turns 2 into
    // 0x00FFFFFF, over 16 million entries, so making them before checking would take a great deal
    // of memory.
    huge[52] = 0xFF;
    huge[53] = 0xFF;
    huge[54] = 0xFF;
    MemoryInputStream in(huge.data(), uint32_t(huge.size()));
    PropertySetStream stream;
    EXPECT_THROW(stream.Read(&in), Exception);
    EXPECT_EQ(stream.PropertySet0->propertyIdentifierAndOffsets->count(), 0u);

    // Two sets: the second follows the first and both offsets are patched.
    PropertySetStream two;
    // The count alone does not make the second set; its format id and the set object have to be
    // supplied as well.
    two.NumPropertySets = 2;
    two.FMTID1 = make<UID_CLASS>();
    two.PropertySet1 = make<PropertySet>();
    two.PropertySet0->SetLongProperty(5, 1);
    two.PropertySet1->SetLongProperty(6, 2);
    const Bytes w = BytesWrittenBy([&](BaseBinaryOutputStream* out) { return two.Write(out); });
    EXPECT_EQ(two.GetLength(), w.size());
    // Two sets need a header of 28 + 2 * (16 + 4) = 68 bytes, a format id and an offset for each.
    // The offsets themselves stand at 44 and 64.
    EXPECT_EQ(LE32At(w, 44), 68u);
    EXPECT_EQ(LE32At(w, 64), 68u + two.PropertySet0->Size_);
    MemoryInputStream again(w.data(), uint32_t(w.size()));
    PropertySetStream read;
    ASSERT_TRUE(read.Read(&again));
    ASSERT_TRUE(read.PropertySet1);
    EXPECT_EQ(read.PropertySet1->GetLongProperty(6, nullptr), 2);
}

// The summary information we write, in a compound file, read by an independent reader.
TEST(SummaryInformation, OlefileReadsOurStream) {
    if (!HavePythonModule("olefile")) GTEST_SKIP() << "python3 with olefile not available";
    SummaryInformation info;
    info.m_psTitle = u16String(u"Caf\u00E9 \u20AC");
    info.m_psAuthor = u16String(u"Ann");
    info.m_psAppName = u16String(u"Tessary");
    info.m_ftCreateDateTime = make<FILE_TIME_>(0x256D4000, 0x01BF53EB);  // 2000-01-01 00:00 UTC
    // Without the flag the count would not be written, whatever its value.
    info.m_bPageCountExists = true;
    info.m_ulPageCount = 12;
    uint32_t length = 0;
    uint8_t* bytes = info.Write(&length);
    TemporaryFolder dir;
    const std::string path = dir.native("summary.cfb");
    const bool written = CompoundFileHelper::WriteDataToCompoundFile(
        String::fromUTF8(path).get(), 16, bytes, length,
        String::create(std::u16string(u"\x05SummaryInformation")).get(), nullptr);
    // Released before the check of written, because a failing ASSERT returns at once and would
    // leave the buffer allocated.
    std::free(bytes);
    ASSERT_TRUE(written);
    dir.write("meta.py",
              "import sys, olefile\n"
              "m = olefile.OleFileIO(sys.argv[1]).get_metadata()\n"
              "print('%s|%s|%s|%d|%d|%s' % (m.title.decode('cp1252'), m.author.decode('cp1252'),\n"
              "      m.creating_application.decode('cp1252'), m.codepage, m.num_pages, m.create_time))\n");
    // The encoding is fixed so that the output does not depend on the locale: the accented e must
    // arrive as the UTF-8 bytes C3 A9 and the euro sign as E2 82 AC.
    const ToolRun run =
        RunShell("PYTHONIOENCODING=utf-8 " + PythonProgram() + " " + dir.native("meta.py") + " " + path);
    EXPECT_EQ(run.output, "Caf\xC3\xA9 \xE2\x82\xAC|Ann|Tessary|1252|12|2000-01-01 00:00:00\n");
}
