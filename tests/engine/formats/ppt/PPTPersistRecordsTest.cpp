/*
 * Reads the records that lead to a slide show's current edit from bytes built by hand, checks
 * their fields and compares what is written back byte for byte. Those are the Current User record,
 * the user edit, the persist directory and the encryption session. Each record has an 8-byte
 * header before its body, which is where the 8 in the offsets and sizes comes from. Bodies that
 * are too short or do not divide into entries must fail to read, while some extra bytes are kept
 * and written again. The last test covers the id counters of the context used for reading and
 * writing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/EncryptionInfo.h"
#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/formats/ppt/records/PPTPersistRecords.h"
#include "tests/support/Files.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::ConcatBytes;
using tsr::testing::LE32Bytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The body of a Current User record up to its ANSI name: size, token, offset, name length,
// version, major and minor version, the unused word.
std::vector<uint8_t> currentUserHead(uint32_t size, uint16_t nameLength) {
    // The head is 20 bytes long, the value its size field should have. The name length is passed
    // apart from any name, so a test can claim more characters than it supplies, and the unused
    // word is not zero, so that its being written as 0 can be seen.
    std::vector<uint8_t> bytes = LE32Bytes({size, 0xE391C05F, 0x1234});
    tsr::testing::AppendLE16(bytes, nameLength);
    tsr::testing::AppendLE16(bytes, 0x03F4);
    return ConcatBytes({bytes, {3, 0, 0xAA, 0xBB}});
}

}  // namespace

TEST(PPTPersistRecords, CurrentUserNamesShareTheirCount) {
    const std::vector<uint8_t> ansi = {'a', 'n', 'n'};
    const std::vector<uint8_t> unicode = {'a', 0, 'n', 0, 'n', 0};
    const std::vector<uint8_t> relVersion = LE32Bytes({8});
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        bool unicodeName;
        std::vector<uint8_t> written;  // the body written back
    };
    // One count of 3 serves both names: 3 bytes of ANSI and 6 of UTF-16. With both, the body is 20
    // + 3 + 4 + 6 = 33 bytes. With only 2 of those 6 bytes present there is no Unicode name, but
    // the 2 bytes are written back. A size of 24 is accepted and written as 20.
    const Case cases[] = {
        {"both names", ConcatBytes({currentUserHead(20, 3), ansi, relVersion, unicode}), true,
         ConcatBytes({currentUserHead(20, 3), ansi, relVersion, unicode})},
        {"the body ends after relVersion", ConcatBytes({currentUserHead(20, 3), ansi, relVersion}), false,
         ConcatBytes({currentUserHead(20, 3), ansi, relVersion})},
        {"a size other than 20", ConcatBytes({currentUserHead(24, 3), ansi, relVersion}), false,
         ConcatBytes({currentUserHead(20, 3), ansi, relVersion})},
        {"a Unicode name cut short is kept as bytes", ConcatBytes({currentUserHead(20, 3), ansi, relVersion, {'a', 0}}),
         false, ConcatBytes({currentUserHead(20, 3), ansi, relVersion, {'a', 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto atom = make<CurrentUserAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), PPTRecordBytes(0, 0, 0x0FF6, c.body)));
        EXPECT_EQ(atom->offsetToCurrentEdit, 0x1234u);
        EXPECT_EQ(atom->docFileVersion, 0x03F4);
        EXPECT_EQ(atom->majorVersion, 3);
        EXPECT_EQ(atom->relVersion, 8u);
        EXPECT_EQ(atom->ansiUserName.m_ulChars, 3u);
        EXPECT_EQ(atom->unicodeUserName != nullptr, c.unicodeName);
        // The unused word is written as 0.
        std::vector<uint8_t> written = PPTRecordBytes(0, 0, 0x0FF6, c.written);
        // The unused word is the last 2 bytes of the 20-byte head, at 18 and 19 of the body, after
        // the header's 8.
        written[8 + 18] = written[8 + 19] = 0;
        EXPECT_EQ(PPTWrittenBytes(atom.get()), written);
        EXPECT_EQ(atom->GetLength(), written.size());
    }

    // A name longer than the body.
    const std::string reason = PPTReadErrorReason([&] {
        ReadPPTRecordFrom(make<CurrentUserAtom>().get(),
                          ConcatBytes({PPTRecordBytes(0, 0, 0x0FF6, ConcatBytes({currentUserHead(20, 40), ansi})),
                                       std::vector<uint8_t>(64, 0)}));
    });
    EXPECT_NE(reason.find("0x0FF6"), std::string::npos) << reason;

    // A new context holds a new Current User record with the token of an unencrypted document.
    auto context = make<PPTReadWriteHelper>();
    EXPECT_EQ(context->m_pCurrentUserAtom->headerToken, 0xE391C05Fu);
    // The body of a record with empty names is the 20-byte head and the 4 bytes of relVersion.
    EXPECT_EQ(PPTWrittenBytes(context->m_pCurrentUserAtom.get()).size(), 8u + 24u);
}

TEST(PPTPersistRecords, UserEditsOfTwentyEightAndThirtyTwoBytes) {
    // The fields take 4 + 4 + 16 + 2 + 2 = 28 bytes. The view is at offset 24 and the unused word
    // at 26, the offsets used below.
    const std::vector<uint8_t> fields =
        ConcatBytes({LE32Bytes({0x100}), {3, 0, 0, 3}, LE32Bytes({0x10, 0x20, 1, 9}), {0x34, 0x12, 0xCD, 0xAB}});
    auto edit = make<UserEditAtom>();
    EXPECT_EQ(edit->lastView, 1);
    const std::vector<uint8_t> plain = PPTRecordBytes(0, 0, 0x0FF5, fields);
    ASSERT_TRUE(ReadPPTRecordFrom(edit.get(), plain));
    EXPECT_FALSE(edit->bEncrypted);
    EXPECT_EQ(edit->offsetPersistDirectory, 0x20u);
    EXPECT_EQ(edit->persistIdSeed, 9u);
    EXPECT_EQ(edit->lastView, 0x1234);
    std::vector<uint8_t> expected = plain;
    expected[8 + 26] = expected[8 + 27] = 0;  // the unused word
    EXPECT_EQ(PPTWrittenBytes(edit.get()), expected);

    // Four more bytes make a body of 32, and that length alone tells the reader that the reference
    // to the encryption session is there.
    const std::vector<uint8_t> encrypted = PPTRecordBytes(0, 0, 0x0FF5, ConcatBytes({fields, LE32Bytes({7})}));
    ASSERT_TRUE(ReadPPTRecordFrom(edit.get(), encrypted));
    EXPECT_TRUE(edit->bEncrypted);
    EXPECT_EQ(edit->encryptSessionPersistIdRef, 7u);
    expected = encrypted;
    expected[8 + 26] = expected[8 + 27] = 0;
    EXPECT_EQ(PPTWrittenBytes(edit.get()), expected);
    EXPECT_EQ(edit->GetLength(), 40u);

    // lastView is written in 16 bits.
    edit->lastView = 0x12345;
    EXPECT_EQ(tsr::testing::LE16At(PPTWrittenBytes(edit.get()), 8 + 24), 0x2345);

    // Two bytes more than the fields are no optional field: they are kept as they stand.
    const std::vector<uint8_t> longer = PPTRecordBytes(0, 0, 0x0FF5, ConcatBytes({fields, {5, 6}}));
    // The same object was last read as encrypted, so this also shows that a new reading clears the
    // flag.
    ASSERT_TRUE(ReadPPTRecordFrom(edit.get(), longer));
    EXPECT_FALSE(edit->bEncrypted);
    expected = longer;
    expected[8 + 26] = expected[8 + 27] = 0;
    EXPECT_EQ(PPTWrittenBytes(edit.get()), expected);
}

TEST(PPTPersistRecords, PersistDirectoriesGiveRunsOfPersistIds) {
    // Persist id 5 with three offsets (ids 5, 6, 7), then id 0xFFFFF with one.
    const std::vector<uint8_t> body = LE32Bytes({5 | 3u << 20, 0x100, 0x200, 0x300, 0xFFFFF | 1u << 20, 0x400});
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, 0x1772, body);
    auto directory = make<PersistDirectoryAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(directory.get(), bytes));
    ASSERT_EQ(directory->rgPersistDirEntry.size(), 2u);
    const PersistDirectoryEntry& first = *directory->rgPersistDirEntry[0];
    EXPECT_EQ(first.persistId, 5u);
    ASSERT_EQ(first.rgPersistOffset.size(), 3u);
    EXPECT_EQ(first.rgPersistOffset[2]->offset, 0x300u);
    EXPECT_EQ(directory->rgPersistDirEntry[1]->persistId, 0xFFFFFu);
    EXPECT_EQ(PPTWrittenBytes(directory.get()), bytes);
    EXPECT_EQ(directory->GetLength(), bytes.size());

    auto empty = make<PersistDirectoryAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(empty.get(), PPTRecordBytes(0, 0, 0x1772, {})));
    EXPECT_TRUE(empty->rgPersistDirEntry.empty());
    EXPECT_EQ(PPTWrittenBytes(empty.get()).size(), 8u);

    // Entries that do not fill the body: the last runs past it, or a stray byte is left.
    for (const std::vector<uint8_t>& broken : {LE32Bytes({1 | 2u << 20, 0x100}), ConcatBytes({LE32Bytes({1}), {0}})}) {
        auto read = make<PersistDirectoryAtom>();
        EXPECT_FALSE(ReadPPTRecordFrom(read.get(), PPTRecordBytes(0, 0, 0x1772, broken)));
    }

    // An entry of more offsets than its count can say is refused, not written with a count that wrapped.
    auto full = make<PersistDirectoryEntry>();
    // The loop runs up to and including the limit and so adds one offset too many. Removing one
    // below leaves exactly the limit, which must be written: 4 bytes for the entry's first word
    // and 4 for each offset.
    for (uint32_t i = 0; i <= PersistDirectoryEntry::kMaxOffsets; ++i)
        full->rgPersistOffset.push_back(make<PersistOffsetEntry>());
    directory->rgPersistDirEntry = {full};
    MemoryOutputStream out;
    EXPECT_FALSE(directory->WriteToStream(&out, nullptr));
    full->rgPersistOffset.pop_back();
    EXPECT_EQ(PPTWrittenBytes(directory.get()).size(), 8u + 4u + 4u * PersistDirectoryEntry::kMaxOffsets);
}

TEST(PPTPersistRecords, EncryptionSessionHoldsItsHeader) {
    const std::vector<uint8_t> header =
        tsr::testing::ReadFileBytes(tsr::testing::FixturePath("containers/encryption/rc4-cryptoapi-128.header"));
    ASSERT_FALSE(header.empty());
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x2F14, header);
    auto session = make<CryptSession10Container>();
    ASSERT_TRUE(ReadPPTRecordFrom(session.get(), bytes));
    EXPECT_EQ(session->data->EncryptionHeader_->KeySize, 128u);
    EXPECT_EQ(PPTWrittenBytes(session.get()), bytes);
    EXPECT_EQ(session->GetLength(), bytes.size());

    // The header cannot read past the record's body, even where the stream goes on.
    std::vector<uint8_t> cut =
        PPTRecordBytes(0xF, 0, 0x2F14, std::vector<uint8_t>(header.begin(), header.begin() + 40));
    cut.insert(cut.end(), header.begin() + 40, header.end());
    EXPECT_FALSE(PPTReadErrorReason([&] { ReadPPTRecordFrom(make<CryptSession10Container>().get(), cut); }).empty());
}

TEST(PPTPersistRecords, IdCountersStayAboveEveryIdRead) {
    PPTReadWriteHelper context;
    EXPECT_EQ(context.GetNextSlideId(), 0x100u);
    // An id that was read moves the counter to one above it, 0x121, and the lower id after it must
    // not move it back, or a new slide could get an id already in use. The member is compared
    // directly because GetNextSlideId would advance it.
    context.UpdateNextSlideId(0x120);
    EXPECT_EQ(context.m_nextSlideId, 0x121u);
    context.UpdateNextSlideId(0x105);
    EXPECT_EQ(context.m_nextSlideId, 0x121u);
    context.UpdateNextNotesId(0x300);
    EXPECT_EQ(context.GetNextNotesId(), 0x301u);
    EXPECT_EQ(context.GetNextNotesId(), 0x302u);
    EXPECT_EQ(context.GetNextPlaceholderPosition(), 0);
    EXPECT_EQ(context.GetNextPlaceholderPosition(), 1);
}
