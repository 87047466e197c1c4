/*
 * Checks the framing of workbook records and the base class that record types derive from, on
 * small byte arrays written out by hand. Raw records go through XLSDocument and XLSDocHelper,
 * which read, write, peek at and skip four-byte headers and their bodies. A two-word record class
 * then runs the base class's stream forms, which wrap a subclass's buffer methods, and its
 * cloning. The last test covers the conversions between file codes and the engine's own border,
 * underline and alignment codes. A body cut short by its stream raises an exception, while one too
 * short for its fields makes the read return false.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/formats/xls/XLSRecord.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Exception.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using tsr::testing::WrittenBytes;

TEST(XLSRecordStream, ReadRecordReturnsEachPhysicalRecordIncludingContinue) {
    const uint8_t bytes[] = {0x09, 0x08, 0x02, 0x00, 0xAA, 0xBB,  // BOF, 2 bytes
                             0x3C, 0x00, 0x01, 0x00, 0xCC,  // CONTINUE, 1 byte
                             0x0A, 0x00, 0x00, 0x00};  // EOF, empty
    MemoryInputStream stream(bytes, sizeof bytes);
    struct Expected {
        uint16_t number;
        std::vector<uint8_t> body;
    };
    const Expected expected[] = {{0x0809, {0xAA, 0xBB}}, {0x003C, {0xCC}}, {0x000A, {}}};
    for (const Expected& e : expected) {
        // The outputs start with values that no record here produces, so a ReadRecord that left
        // one of them unset would be noticed. For the empty EOF record the body pointer must be
        // overwritten with null.
        uint16_t number = 0, length = 0xFFFF;
        uint8_t* body = reinterpret_cast<uint8_t*>(1);
        ASSERT_TRUE(XLSDocument::ReadRecord(&stream, &number, &body, &length));
        EXPECT_EQ(number, e.number);
        ASSERT_EQ(length, e.body.size());
        if (e.body.empty()) {
            EXPECT_EQ(body, nullptr);
        } else {
            EXPECT_EQ(std::vector<uint8_t>(body, body + length), e.body);
        }
        // The caller owns the body and releases it with free, which accepts the null of an empty
        // record.
        std::free(body);
    }
}

TEST(XLSRecordStream, TruncatedRecordsRaiseReadErrorWithoutAllocatingTheDeclaredLength) {
    // Header cut short; body declaring 65535 bytes with 2 present; body shorter by one byte.
    const std::vector<std::vector<uint8_t>> cases = {
        {0x09, 0x08, 0x02},
        {0x09, 0x08, 0xFF, 0xFF, 0x01, 0x02},
        {0x09, 0x08, 0x03, 0x00, 0x01, 0x02},
    };
    // In the second case the header asks for 65535 bytes and two are there. In all three the
    // outputs must stay null and 0, so a caller that catches the exception has nothing to free.
    for (const auto& bytes : cases) {
        MemoryInputStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        uint16_t number = 0, length = 0;
        uint8_t* body = nullptr;
        try {
            XLSDocument::ReadRecord(&stream, &number, &body, &length);
            ADD_FAILURE() << "no Read Error for a record of " << bytes.size() << " bytes";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), "Read Error");
        }
        EXPECT_EQ(body, nullptr);
        EXPECT_EQ(length, 0);
    }
}

TEST(XLSRecordStream, WriteRecordRoundTrips) {
    MemoryOutputStream out;
    const uint8_t body[] = {1, 2, 3};
    ASSERT_TRUE(XLSDocument::WriteRecord(&out, 0x0042, body, 3));
    // A null body is accepted together with a length of 0 and gives a bare header.
    ASSERT_TRUE(XLSDocument::WriteRecord(&out, 0x000A, nullptr, 0));
    EXPECT_EQ(WrittenBytes(out), (std::vector<uint8_t>{0x42, 0x00, 0x03, 0x00, 1, 2, 3, 0x0A, 0x00, 0x00, 0x00}));
}

TEST(XLSRecordStream, HeaderReadEndsQuietlyAtEndOfStreamAndSkipRecordsStopsAtOtherNumbers) {
    const uint8_t bytes[] = {0x3C, 0x00, 0x01, 0x00, 0x11, 0x3C, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00};
    MemoryInputStream stream(bytes, sizeof bytes);
    // Peeking must put the stream back where it was, since SkipRecords starts from the same
    // header.
    EXPECT_EQ(XLSDocHelper::PeekRecordNumber(&stream), 0x003C);
    EXPECT_EQ(stream.GetOffset(), 0u);
    // Skips 4 + 1 and 4 + 0 bytes, which is offset 9, and leaves the 0x000A header to be read
    // next.
    EXPECT_TRUE(XLSDocHelper::SkipRecords(&stream, 0x003C));
    EXPECT_EQ(stream.GetOffset(), 9u);
    uint16_t number = 0, length = 0;
    EXPECT_TRUE(XLSDocHelper::ReadRecordHeader(&stream, &number, &length));
    EXPECT_EQ(number, 0x000A);
    // A stream that ends exactly between two records gives false, so a loop over records can stop
    // here without catching anything.
    EXPECT_FALSE(XLSDocHelper::ReadRecordHeader(&stream, &number, &length));
}

// A buffer-style record of two words, to exercise the base class's stream work.
class TwoWords : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override {
        // ReadWord moves position on, so the order of the calls is the order of the fields in the
        // file. The && stops at the first failure: with three bytes a is filled, b is not, and the
        // read returns false.
        return XLSBody::ReadWord(data, length, position, &a) && XLSBody::ReadWord(data, length, position, &b);
    }
    // Must equal what WriteToData puts out, as this is the length in the header: the 04 00
    // expected below.
    uint32_t GetDataLength() const override { return 4; }
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override {
        return XLSBody::WriteWord(buffer, length, position, a) && XLSBody::WriteWord(buffer, length, position, b);
    }
    Ref<XLSRecord> CreateObject() const override { return make<TwoWords>(); }
    // The cast is unchecked, so other has to be a TwoWords.
    void Copy(const XLSRecord* other) override {
        const auto* o = static_cast<const TwoWords*>(other);
        a = o->a;
        b = o->b;
    }
    uint16_t a = 0, b = 0;
};

TEST(XLSRecordBase, BufferStyleRecordsReadAndWriteThroughTheStreamForms) {
    XLSRecordReadWriteHelper helper;
    EXPECT_EQ(helper.GetBiffVersion(), 0x0600);
    TwoWords record;
    record.a = 0x1234;
    record.b = 0xABCD;
    MemoryOutputStream out;
    ASSERT_TRUE(record.WriteToStreamWithHeader(0x0099, &helper, &out));
    const std::vector<uint8_t> bytes = WrittenBytes(out);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x99, 0x00, 0x04, 0x00, 0x34, 0x12, 0xCD, 0xAB}));

    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    TwoWords back;
    ASSERT_TRUE(back.ReadFromStreamWithHeader(&helper, &in));
    EXPECT_EQ(back.a, 0x1234);
    EXPECT_EQ(back.b, 0xABCD);

    // TwoWords defines no Clone of its own; the inherited one builds on its CreateObject and Copy.
    // A plain XLSRecord has no such object to offer and gives null.
    Ref<XLSRecord> clone = back.Clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(static_cast<TwoWords*>(clone.get())->b, 0xABCD);
    XLSRecord plain;
    EXPECT_FALSE(plain.Clone());
}

TEST(XLSRecordBase, BodyShorterThanTheFieldsFailsAndLongerThanTheStreamRaises) {
    XLSRecordReadWriteHelper helper;
    const uint8_t shortBody[] = {0x01, 0x00, 0x02};
    MemoryInputStream in(shortBody, sizeof shortBody);
    TwoWords record;
    EXPECT_FALSE(record.ReadFromStream(&helper, &in, 3));

    MemoryInputStream small(shortBody, sizeof shortBody);
    // The length claims almost 4 GB over a stream of three bytes. This must raise, whereas the
    // three-byte body above fits its stream and merely fails to fill the second word.
    EXPECT_THROW(record.ReadFromStream(&helper, &small, 0xFFFFFFF0u), Exception);
}

TEST(XLSRecordBase, EmptyRecordWritesHeaderOnly) {
    XLSRecordReadWriteHelper helper;
    XLSRecord empty;
    MemoryOutputStream body;
    EXPECT_TRUE(empty.WriteToStream(&helper, &body));
    EXPECT_TRUE(WrittenBytes(body).empty());
    MemoryOutputStream framed;
    EXPECT_TRUE(empty.WriteToStreamWithHeader(0x000A, &helper, &framed));
    EXPECT_EQ(WrittenBytes(framed), (std::vector<uint8_t>{0x0A, 0x00, 0x00, 0x00}));
}

TEST(XLSHelperCodes, TablesAndDefaults) {
    // Indexed by file style, giving the engine's type. Each value from 0 to 13 occurs once, so the
    // mapping can be turned round: style 2 gives type 11, and type 11 gives style 2.
    const int32_t styleToType[14] = {0, 1, 11, 3, 2, 12, 13, 4, 10, 6, 9, 5, 7, 8};
    for (int32_t style = 0; style < 14; ++style) {
        EXPECT_EQ(XLSHelper::BorderTypeFromBorderStyle(style), styleToType[style]) << style;
        EXPECT_EQ(XLSHelper::BorderStyleFromBorderType(styleToType[style]), style) << style;
    }
    // Codes outside the table, negative ones included, fall back to 0 in both directions.
    EXPECT_EQ(XLSHelper::BorderTypeFromBorderStyle(14), 0);
    EXPECT_EQ(XLSHelper::BorderTypeFromBorderStyle(-1), 0);
    EXPECT_EQ(XLSHelper::BorderStyleFromBorderType(14), 0);

    EXPECT_EQ(XLSHelper::XLSUnderlineToUnderlineType(0x21), 3);
    EXPECT_EQ(XLSHelper::XLSUnderlineToUnderlineType(0x03), 0);
    EXPECT_EQ(XLSHelper::UnderlineTypeToXLSUnderline(4), 0x22);
    EXPECT_EQ(XLSHelper::UnderlineTypeToXLSUnderline(5), 0x00);
    EXPECT_EQ(XLSHelper::XLSVAlignToVAlignType(5), 2);
    // An unknown vertical alignment is written as 2, not 0, unlike the other fallbacks here.
    EXPECT_EQ(XLSHelper::VAlignTypeToXLSVAlign(-1), 2u);
    EXPECT_EQ(XLSHelper::XLSHAlignToHAlignType(7), 7);
    EXPECT_EQ(XLSHelper::XLSHAlignToHAlignType(8), 0);
    EXPECT_EQ(XLSHelper::HAlignTypeToXLSHAlign(3), 3u);
}

}  // namespace
}  // namespace tsr
