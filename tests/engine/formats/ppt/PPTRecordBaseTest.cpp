#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/ppt/PPTRecordBase.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "tests/engine/formats/ppt/PPTFormSamples.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// A SampleFieldsAtom body with every count 0 and no optional part: 32 bytes.
std::vector<uint8_t> emptyFieldsBody() { return std::vector<uint8_t>(32, 0); }

}  // namespace

TEST(PPTRecordBase, WritingSetsRecLenFromTheBytesWritten) {
    // A blob read with a stale length field after it: the write states what it wrote.
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 3, 0x1234, {1, 2, 3, 4, 5});
    auto blob = make<PPTBlobRecordBase>(0, 0, 0);
    ASSERT_TRUE(ReadPPTRecordFrom(blob.get(), bytes));
    blob->rh_.recLen = 99;
    EXPECT_EQ(PPTWrittenBytes(blob.get()), bytes);
    EXPECT_EQ(blob->rh_.recLen, 5u);

    // A record made for writing states its length on its first write.
    auto atom = make<UserEditAtom>();
    atom->bEncrypted = true;
    const std::vector<uint8_t> written = PPTWrittenBytes(atom.get());
    ASSERT_EQ(written.size(), 40u);
    EXPECT_EQ(tsr::testing::LE32At(written, 4), 32u);
    EXPECT_EQ(atom->GetLength(), written.size());

    // A blob of no bytes is its header alone.
    auto empty = make<PPTBlobRecordBase>(0, 0, 0x0FA0);
    EXPECT_EQ(PPTWrittenBytes(empty.get()), PPTRecordBytes(0, 0, 0x0FA0, {}));
}

TEST(PPTRecordBase, AFailedWriteReportsItAndLeavesTheFirstHeader) {
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, 0x1234, {1, 2, 3});
    auto blob = make<PPTBlobRecordBase>(0, 0, 0);
    ASSERT_TRUE(ReadPPTRecordFrom(blob.get(), bytes));
    blob->rh_.recLen = 7;
    tsr::testing::RefusingOneWriteStream stream(8);  // the body's write
    EXPECT_FALSE(blob->WriteToStream(&stream, nullptr));
    EXPECT_EQ(tsr::testing::LE32At(tsr::testing::WrittenBytes(stream), 4), 7u);
}

TEST(PPTRecordBase, WhatAReadingLeavesInsideTheBodyIsKeptAndWrittenBackAfterIt) {
    const std::vector<uint8_t> unknownContainer = PPTRecordBytes(0xF, 0, 0x9000, PPTRecordBytes(0, 1, 0x9001, {1, 2}));
    const std::vector<uint8_t> unknownAtom = PPTRecordBytes(0, 0, 0x9002, {3});
    struct Case {
        const char* what;
        std::vector<uint8_t> rest;  // the body of a record that reads nothing of it
        size_t keptRecords;
        size_t keptBytes;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"two records, the first a container", ConcatBytes({unknownContainer, unknownAtom}), 2, 0},
        {"a record and three bytes that are none", ConcatBytes({unknownAtom, {7, 8, 9}}), 1, 3},
        {"fewer bytes than a header", {1, 2, 3, 4, 5}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x8000, c.rest);
        auto record = make<PPTRecordBase>(0, 0, 0);
        uint32_t end = 0;
        ASSERT_TRUE(ReadPPTRecordFrom(record.get(), bytes, &end));
        EXPECT_EQ(end, bytes.size());
        EXPECT_EQ(record->m_pUnknownPPTRecords ? record->m_pUnknownPPTRecords->size() : 0, c.keptRecords);
        EXPECT_EQ(record->m_pUnknownTrailingBytes ? record->m_pUnknownTrailingBytes->size() : 0, c.keptBytes);
        if (!c.keptRecords) {
            EXPECT_EQ(record->m_pUnknownPPTRecords, nullptr);
        }
        EXPECT_EQ(PPTWrittenBytes(record.get()), bytes);
        EXPECT_EQ(record->GetLength(), bytes.size());
    }

    // A header that claims more than is left is no record: the bytes from it on stay bytes.
    const std::vector<uint8_t> overlong =
        PPTRecordBytes(0xF, 0, 0x8000, ConcatBytes({unknownAtom, {1, 0, 2, 0, 50, 0, 0, 0, 9}}));
    auto record = make<PPTRecordBase>(0, 0, 0);
    ASSERT_TRUE(ReadPPTRecordFrom(record.get(), overlong));
    EXPECT_EQ(record->m_pUnknownPPTRecords->size(), 1u);
    EXPECT_EQ(record->m_pUnknownTrailingBytes->size(), 9u);
    EXPECT_EQ(PPTWrittenBytes(record.get()), overlong);
}

TEST(PPTRecordBase, AContainerKeepsEverythingAfterItsLastChildInOrder) {
    // After the required children, an unknown record and then a record of a type the container
    // takes earlier: both are kept, in order, and the optional child stays absent.
    const std::vector<uint8_t> title = PPTRecordBytes(0, 0, 0x7002, {'h', 0, 'i', 0});
    const std::vector<uint8_t> bytes = PPTRecordBytes(
        0xF, 0, 0x7010,
        ConcatBytes({PPTRecordBytes(0, 1, 0x7001, emptyFieldsBody()), PPTRecordBytes(0, 0, 0x7005, {'a', 0}),
                     PPTRecordBytes(0, 0, 0x9999, {1, 2, 3}), title}));
    auto container = make<SampleContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(container.get(), bytes));
    EXPECT_EQ(container->title, nullptr);
    ASSERT_NE(container->m_pUnknownPPTRecords, nullptr);
    ASSERT_EQ(container->m_pUnknownPPTRecords->size(), 2u);
    EXPECT_EQ((*container->m_pUnknownPPTRecords)[0]->rh_.recType, 0x9999);
    EXPECT_EQ((*container->m_pUnknownPPTRecords)[1]->rh_.recType, 0x7002);
    EXPECT_EQ(PPTWrittenBytes(container.get()), bytes);
    EXPECT_EQ(container->GetLength(), bytes.size());
}

TEST(PPTRecordBase, ReadsStayInsideTheBodyThatHoldsThem) {
    const std::vector<uint8_t> fields = PPTRecordBytes(0, 1, 0x7001, emptyFieldsBody());
    const std::vector<uint8_t> last = PPTRecordBytes(0, 0, 0x7005, {'a', 0});

    // A child whose length runs past its container, though not past the stream.
    std::vector<uint8_t> bytes = ConcatBytes({PPTRecordBytes(0xF, 0, 0x7010, ConcatBytes({fields, last})), last});
    tsr::testing::PutLE32At(bytes, 8 + fields.size() + 4, 2 + 8 + 2);
    std::string reason = PPTReadErrorReason([&] { ReadPPTRecordFrom(make<SampleContainer>().get(), bytes); });
    EXPECT_NE(reason.find("0x7005"), std::string::npos) << reason;
    EXPECT_NE(reason.find("record that holds it"), std::string::npos) << reason;

    // A record longer than the data.
    std::vector<uint8_t> cut = PPTRecordBytes(0, 0, 0x1234, {1, 2, 3});
    tsr::testing::PutLE32At(cut, 4, 4);
    reason = PPTReadErrorReason([&] { ReadPPTRecordFrom(make<PPTBlobRecordBase>(0, 0, 0).get(), cut); });
    EXPECT_NE(reason.find("0x1234"), std::string::npos) << reason;

    // Fixed fields that a short body cannot hold.
    const std::vector<uint8_t> shortEdit = PPTRecordBytes(0, 0, 0x0FF5, std::vector<uint8_t>(10, 0));
    reason = PPTReadErrorReason([&] { ReadPPTRecordFrom(make<UserEditAtom>().get(), shortEdit); });
    EXPECT_NE(reason.find("0x0FF5"), std::string::npos) << reason;

    // A body that ends in fewer bytes than a header takes no child from beyond it, even at the
    // stream's end, and a missing required child fails the read without a raise.
    const std::vector<uint8_t> tail = PPTRecordBytes(0xF, 0, 0x7010, ConcatBytes({fields, {1, 2, 3, 4, 5, 6, 7}}));
    auto container = make<SampleContainer>();
    EXPECT_FALSE(ReadPPTRecordFrom(container.get(), tail));
}

TEST(PPTRecordBase, NestingIsCapped) {
    auto nested = [](int depth) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < depth; ++i) bytes = PPTRecordBytes(0xF, 0, 0x7013, bytes);
        return bytes;
    };
    auto shallow = make<SampleNestContainer>();
    EXPECT_TRUE(ReadPPTRecordFrom(shallow.get(), nested(PPTReadDepthGuard::kMaxDepth)));
    const std::string reason = PPTReadErrorReason(
        [&] { ReadPPTRecordFrom(make<SampleNestContainer>().get(), nested(PPTReadDepthGuard::kMaxDepth + 1)); });
    EXPECT_NE(reason.find("nest too deep"), std::string::npos) << reason;
}

TEST(PPTRecordBase, BlobsMatchByHeaderAndBytes) {
    auto read = [](const std::vector<uint8_t>& bytes) {
        auto blob = make<PPTBlobRecordBase>(0, 0, 0);
        EXPECT_TRUE(ReadPPTRecordFrom(blob.get(), bytes));
        return blob;
    };
    auto one = read(PPTRecordBytes(0, 1, 0x2222, {1, 2, 3}));
    EXPECT_TRUE(one->Match(read(PPTRecordBytes(0, 1, 0x2222, {1, 2, 3})).get()));
    EXPECT_FALSE(one->Match(read(PPTRecordBytes(0, 1, 0x2222, {1, 2, 4})).get()));
    EXPECT_FALSE(one->Match(read(PPTRecordBytes(0, 2, 0x2222, {1, 2, 3})).get()));
    EXPECT_FALSE(one->Match(read(PPTRecordBytes(0, 1, 0x2222, {1, 2})).get()));
    // Records of a class that compares headers alone match when their headers do.
    auto edit = make<UserEditAtom>();
    auto other = make<UserEditAtom>();
    other->persistIdSeed = 9;
    EXPECT_TRUE(edit->Match(other.get()));
}

TEST(PPTRecordBase, BlobDataAsText) {
    auto blob = make<PPTBlobRecordBase>(0, 0, 0);
    ASSERT_TRUE(ReadPPTRecordFrom(blob.get(), PPTRecordBytes(0, 0, 0x0FA8, {'A', 0x42, 0xE9, 0x01, 'Z'})));
    EXPECT_EQ(blob->GetDataAsString()->u16(), std::u16string(u"AB\u00E9\u0001Z"));
    EXPECT_EQ(blob->GetDataAsUnicodeString()->u16(), std::u16string(u"\u4241\u01E9"));
}
