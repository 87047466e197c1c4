// The routing slip, the envelope data and the smart tag store, built byte by byte: each ends at its
// body's end whatever its own counts and lengths say, and writes back what it read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/FixedPoint_.h"
#include "engine/formats/ppt/records/PPTMailRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::operator+;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Builds one string of the slip: a 2-byte type, a 2-byte length, the characters and a closing
// zero. The length leaves the zero out, so "Ann" says 3 and takes 8 bytes.
std::vector<uint8_t> routingStringBytes(uint16_t type, const std::string& text) {
    std::vector<uint8_t> bytes;
    AppendLE16(bytes, type);
    AppendLE16(bytes, uint16_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A routing slip with two recipients, its length field lengthDelta off its full size, and extra
// bytes after its strings.
std::vector<uint8_t> routingSlipBytes(int lengthDelta, const std::vector<uint8_t>& extra = {}) {
    // The types mark the roles: 0 and then one 1 for each recipient, 2, and 3 for the message. The
    // five strings take 8, 8, 7, 10 and 16 bytes, 49 in all.
    const std::vector<uint8_t> strings =
        ConcatBytes({routingStringBytes(0, "Ann"), routingStringBytes(1, "Bob"), routingStringBytes(1, "Cy"),
                     routingStringBytes(2, "Draft"), routingStringBytes(3, "Please read")});
    std::vector<uint8_t> fields;
    // The full size counts the record header (8), the six words (24), the strings and the extra
    // bytes: 81 with no extra, 83 with two.
    AppendLE32(fields, uint32_t(8 + 24 + strings.size() + extra.size() + lengthDelta));
    AppendLE32(fields, 0xDDDDDDDD);  // unused
    // The recipient count, which must agree with the number of type 1 strings above.
    AppendLE32(fields, 2);
    AppendLE32(fields, 1);
    // The low byte 0xE5 has bits 0, 2 and 5 set and bits 1, 3 and 4 clear; every bit from 6 up is
    // set, to show that those are dropped on writing.
    AppendLE32(fields, 0xFFFFFFE5);
    AppendLE32(fields, 0xEEEEEEEE);  // unused
    return PPTRecordBytes(1, 0, 0x0406, ConcatBytes({fields, strings, extra}));
}

// Builds a property bag: its id, its property count, a zero word, then the indexes. Each property
// is a pair of indexes, so the list must have an even number of them. A bag takes 6 bytes and 8
// more for each property.
std::vector<uint8_t> bagBytes(uint16_t id, std::initializer_list<uint32_t> indexes) {
    std::vector<uint8_t> bytes;
    AppendLE16(bytes, id);
    AppendLE16(bytes, uint16_t(indexes.size() / 2));
    AppendLE16(bytes, 0);
    for (uint32_t index : indexes) AppendLE32(bytes, index);
    return bytes;
}

// A property bag store of one factoid type and one string.
std::vector<uint8_t> bagStoreBytes() {
    // The store takes 32 bytes, the last four of them the two UTF-16 characters of "hi".
    std::vector<uint8_t> bytes;
    AppendLE32(bytes, 1);
    AppendLE32(bytes, 4);
    AppendLE32(bytes, 0x00070001);
    AppendLE16(bytes, 12);
    AppendLE16(bytes, 0x0101);
    AppendLE32(bytes, 1);
    AppendLE32(bytes, 1);
    AppendLE32(bytes, 4);
    bytes.insert(bytes.end(), {'h', 0, 'i', 0});
    return bytes;
}

}  // namespace

TEST(PPTMailRecords, RoutingSlipEndsAtItsBodyWhateverItsLengthSays) {
    // With two extra bytes the record is 83 bytes long, so its length field says 83, 76 and 123 in
    // turn. The reader must end at 83 each time, as the record header says.
    for (int delta : {0, -7, 40}) {
        SCOPED_TRACE(delta);
        const std::vector<uint8_t> bytes = routingSlipBytes(delta, {0x11, 0x22});
        auto slip = make<DocRoutingSlipAtom>();
        uint32_t end = 0;
        // The byte 0x99 lies just behind the record and must stay unread.
        ASSERT_TRUE(ReadPPTRecordFrom(slip.get(), bytes + std::vector<uint8_t>{0x99}, &end));
        EXPECT_EQ(end, bytes.size());
        // The field is kept as read, even when it is wrong, and is not computed anew.
        EXPECT_EQ(slip->length, bytes.size() + delta);
        EXPECT_EQ(slip->recipientCount, 2u);
        EXPECT_EQ(slip->currentRecipient, 1u);
        ASSERT_EQ(slip->rgRecipientRoutingSlipStrings.size(), 2u);
        // The second recipient is "Cy"; the type 0 string "Ann" is not among the recipients.
        EXPECT_EQ(slip->rgRecipientRoutingSlipStrings[1]->stringLength, 2);
        // Reading the bytes as a C string works because the closing zero is stored with the
        // characters.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(slip->messageString->string.m_pBytes)), "Please read");
        EXPECT_TRUE(slip->fOneAfterAnother && slip->fTrackStatus && slip->fCycleCompleted);
        EXPECT_FALSE(slip->fReturnWhenDone || slip->reserved1);
        // The unused words and the flags above bit 5 are written as 0; the rest as read.
        std::vector<uint8_t> expected = bytes;
        // Offsets count from the record header's start: the unused words lie at 12 and 28, the
        // flags at 24.
        for (size_t at : {12, 13, 14, 15, 28, 29, 30, 31}) expected[at] = 0;
        // 0x25 is bits 0, 2 and 5, what is left of 0xE5 once bits 6 and 7 are dropped.
        expected[24] = 0x25, expected[25] = expected[26] = expected[27] = 0;
        EXPECT_EQ(PPTWrittenBytes(slip.get()), expected);
        EXPECT_EQ(slip->GetLength(), bytes.size());
    }
}

TEST(PPTMailRecords, RoutingSlipStringsStayInsideTheBody) {
    // A recipient count the body cannot hold.
    std::vector<uint8_t> bytes = routingSlipBytes(0);
    // The count is the third word of the body, hence 8 for the header and 8 for the two words
    // before it.
    tsr::testing::PutLE32At(bytes, 8 + 8, 0x10000000);
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(make<DocRoutingSlipAtom>().get(), bytes); }), "");
    // A message whose length runs past the body.
    bytes = routingSlipBytes(0);
    // The message ends the record with 11 characters and a zero, 12 bytes. Its 2-byte length
    // stands just before them.
    tsr::testing::PutLE16At(bytes, bytes.size() - 12 - 2, 200);
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(make<DocRoutingSlipAtom>().get(), bytes + bytes); }), "");
}

TEST(PPTMailRecords, RoutingStringOfFiveCharactersTakesTenBytes) {
    const std::vector<uint8_t> bytes = routingStringBytes(2, "Hello");
    // Type 2, length 2, five characters and the zero. A reader that trusted the length of 5 alone
    // would stop at 9 and take the zero for the start of the next string.
    ASSERT_EQ(bytes.size(), 10u);
    auto string = make<DocRoutingSlipString>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(string->ReadFromStream(&stream));
    EXPECT_EQ(stream.GetOffset(), 10u);
    EXPECT_EQ(string->GetLength(), 10u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return string->WriteToStream(out); }),
              bytes);
}

TEST(PPTMailRecords, EnvelopeDataKeepsItsBody) {
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0, 0, 0x1785, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xAB});
    auto envelope = make<EnvelopeData9Atom>();
    ASSERT_TRUE(ReadPPTRecordFrom(envelope.get(), bytes));
    // All 17 bytes of the body are kept, the odd last one included.
    EXPECT_EQ(envelope->envelopeBytes.size(), 17u);
    EXPECT_EQ(PPTWrittenBytes(envelope.get()), bytes);
}

TEST(PPTMailRecords, SmartTagStoreReadsItsBagsWhileTheyReadInsideItsBody) {
    std::vector<uint8_t> count;
    AppendLE32(count, 2);
    std::vector<uint8_t> cut = bagBytes(2, {0, 0, 1, 0});
    // The bag was 22 bytes long; 14 leave its 6-byte head and the first property.
    cut.resize(14);  // two properties said, one held
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool store;
        size_t bags;
        size_t keptBytes;
    };
    // The read succeeds in every row. With the count alone there is no store. In the last row the
    // first bag, with no properties, is read, and the 14 bytes of the cut one are kept as unknown
    // bytes, so the record still writes back whole.
    const Case cases[] = {
        {"cBags alone", count, false, 0, 0},
        {"a store and two bags", ConcatBytes({count, bagStoreBytes(), bagBytes(1, {0, 0}), bagBytes(2, {0, 0, 1, 0})}),
         true, 2, 0},
        {"a bag cut short", ConcatBytes({count, bagStoreBytes(), bagBytes(1, {}), cut}), true, 1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x36B3, c.body);
        auto store = make<SmartTagStore11Container>();
        ASSERT_TRUE(ReadPPTRecordFrom(store.get(), bytes));
        // The count stays 2 as read, even where fewer bags were found, or the written bytes would
        // differ.
        EXPECT_EQ(store->cBags, 2u);
        EXPECT_EQ(store->propBagStore != nullptr, c.store);
        ASSERT_EQ(store->rgPpropBag.size(), c.bags);
        // Only the row with two bags has an index 1 to look at.
        if (c.bags == 2) {
            EXPECT_EQ(store->rgPpropBag[1]->properties->count(), 2u);
        }
        EXPECT_EQ(store->GetUnknownRecordsLength(), c.keptBytes);
        EXPECT_EQ(PPTWrittenBytes(store.get()), bytes);
        EXPECT_EQ(store->GetLength(), bytes.size());
    }
}
