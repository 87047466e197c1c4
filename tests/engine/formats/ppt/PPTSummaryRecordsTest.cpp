// The summary's bookmarks, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTSummaryRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The container and the atom inside it share the type 0x0FD0 and differ in the version, 0xF
// against 0. The name goes in exactly as given, so the caller must supply all 64 bytes for a
// well-formed atom.
std::vector<uint8_t> bookmarkBytes(uint32_t id, const std::vector<uint8_t>& name, const std::u16string& value) {
    std::vector<uint8_t> body;
    AppendLE32(body, id);
    body.insert(body.end(), name.begin(), name.end());
    return PPTRecordBytes(0xF, 0, 0x0FD0,
                          ConcatBytes({PPTRecordBytes(0, 0, 0x0FD0, body), PPTStringAtomBytes(1, value)}));
}

// The seed is fixed at 4, above the ids 3 and 1 used below, and its atom comes before the
// bookmarks.
std::vector<uint8_t> summaryBytes(const std::vector<uint8_t>& bookmarks) {
    std::vector<uint8_t> seed;
    AppendLE32(seed, 4);
    return PPTRecordBytes(0xF, 0, 0x0402,
                          PPTRecordBytes(0xF, 0, 0x07E3, ConcatBytes({PPTRecordBytes(0, 2, 0x07E9, seed), bookmarks})));
}

}  // namespace

TEST(PPTSummaryRecords, BookmarksComeBackInFileOrderWithTheirNamesAsStored) {
    // A name that fills its field and has no zero at all, so a reader that looks for a terminator
    // would run past it.
    std::vector<uint8_t> unterminated(64);
    for (size_t i = 0; i < unterminated.size(); ++i) unterminated[i] = uint8_t('A' + i % 26);
    std::vector<uint8_t> afterTerminator(64, 0);
    afterTerminator[0] = 'x';
    // This byte lies well after the terminator at index 1. It must survive the round trip, which a
    // name cut at its first zero would not allow.
    afterTerminator[40] = 0x7F;
    struct Case {
        const char* what;
        std::vector<uint8_t> bookmarks;
        std::vector<uint32_t> ids;
    };
    // The ids run 3, 1 so that sorting them on reading would show.
    const Case cases[] = {
        {"the seed alone", {}, {}},
        {"two bookmarks",
         ConcatBytes({bookmarkBytes(3, unterminated, u"v1"), bookmarkBytes(1, afterTerminator, u"")}),
         {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = summaryBytes(c.bookmarks);
        auto summary = make<SummaryContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(summary.get(), bytes));
        const BookmarkCollectionContainer* collection = summary->bookmarkCollection.get();
        EXPECT_EQ(collection->bookmarkSeedAtom->bookmarkIdSeed, 4u);
        std::vector<uint32_t> ids;
        for (const auto& entity : collection->rgBookmarkEntity) ids.push_back(entity->bookmarkEntityAtom->bookmarkId);
        EXPECT_EQ(ids, c.ids);
        // The seed-only case has no first entity to look at. The second bookmark's name is covered
        // by the comparison of the whole output.
        if (!ids.empty()) {
            EXPECT_EQ(collection->rgBookmarkEntity[0]->bookmarkEntityAtom->bookmarkName, unterminated);
        }
        EXPECT_EQ(PPTWrittenBytes(summary.get()), bytes);
    }
}

// A new container must be writable at once, with its required children already in place.
TEST(PPTSummaryRecords, NewSummaryHoldsASeedOfZeroAndNoBookmarks) {
    std::vector<uint8_t> seed(4, 0);
    EXPECT_EQ(PPTWrittenBytes(make<SummaryContainer>().get()),
              PPTRecordBytes(0xF, 0, 0x0402, PPTRecordBytes(0xF, 0, 0x07E3, PPTRecordBytes(0, 2, 0x07E9, seed))));
    EXPECT_EQ(make<BookmarkEntityAtom>()->bookmarkName, std::vector<uint8_t>(64, 0));
}

TEST(PPTSummaryRecords, ABookmarkNameCutShortFailsInsideItsRecord) {
    // The container's header takes bytes 0 to 7, so the atom's length field is at bytes 12 to 15.
    // It holds 68, 4 for the id and 64 for the name, and its upper bytes are zero, so changing
    // byte 12 alone sets the whole length. With 20, only 16 bytes remain for the name.
    std::vector<uint8_t> entity = bookmarkBytes(1, std::vector<uint8_t>(64, 'n'), u"v");
    // The entity atom claims 20 bytes: its name runs past them.
    entity[12] = 20;
    auto summary = make<SummaryContainer>();
    // If the read raises, the assignment below never happens and this stays true; the reason then
    // has to show the failure.
    bool read = true;
    const std::string reason =
        PPTReadErrorReason([&] { read = ReadPPTRecordFrom(summary.get(), summaryBytes(entity)); });
    // Either way of failing is accepted, a false result or a raised error.
    EXPECT_TRUE(!read || !reason.empty());
}
