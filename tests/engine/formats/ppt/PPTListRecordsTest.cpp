// The master, slide and notes lists with their persist atoms, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/PPTReadWriteHelper.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Builds one whole 28-byte persist atom: an 8-byte record header and a body of five little-endian
// words. The third word is the text count in a slide's atom and a reserved word in a master's or a
// notes page's, so one helper serves all three lists.
std::vector<uint8_t> persistAtomBytes(uint32_t persistIdRef, uint32_t flags, uint32_t third, uint32_t id,
                                      uint32_t last = 0) {
    std::vector<uint8_t> body;
    for (uint32_t word : {persistIdRef, flags, third, id, last}) AppendLE32(body, word);
    return PPTRecordBytes(0, 0, 0x03F3, body);
}

}  // namespace

// The list holds its persist atoms and their text records flat in one array, so a child's place is
// found by counting. Each slide here takes seven places: its persist atom, then twice a header, a
// text and a style.
TEST(PPTListRecords, SlideListReadsPersistAtomsWithTheirTextAndWritesThemBack) {
    const std::vector<uint8_t> header = PPTRecordBytes(0, 0, 0x0F9F, {0, 0, 0, 0});
    const std::vector<uint8_t> chars = PPTRecordBytes(0, 0, 0x0FA0, {'T', 0, 'i', 0});
    const std::vector<uint8_t> bytes = PPTRecordBytes(0, 0, 0x0FA8, {'B', 'o', 'd', 'y'});
    // The style's run count of 5 is one more than the four characters of "Body".
    const std::vector<uint8_t> style = PPTRecordBytes(0, 0, 0x0FA1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<uint8_t> body =
        ConcatBytes({persistAtomBytes(4, 4, 2, 0x100), header, chars, style, header, bytes, style,
                     persistAtomBytes(5, 0, 2, 0x101), header, chars, style, header, chars, style});
    const std::vector<uint8_t> list = PPTRecordBytes(0xF, 0, 0x0FF0, body);
    auto slides = make<SlideListWithTextContainer>();
    auto helper = make<PPTReadWriteHelper>();
    ASSERT_TRUE(ReadPPTRecordFrom(slides.get(), list, nullptr, helper.get()));
    // Two slides of seven records each make 14 children: the persist atoms are at 0 and 7, the
    // only bytes atom at 5, the last header at 11 and the last characters at 12.
    ASSERT_EQ(slides->rgChildRec.size(), 14u);
    auto* first = dynamic_cast<SlidePersistAtom*>(slides->rgChildRec[0]->m_pContainedItem_.get());
    ASSERT_NE(first, nullptr);
    // Flags of 4 set bit 2 alone, which is the bit read as fNonOutlineData.
    EXPECT_EQ(first->persistIdRef, 4u);
    EXPECT_TRUE(first->fNonOutlineData);
    EXPECT_EQ(first->cTexts, 2);
    EXPECT_NE(dynamic_cast<TextBytesAtom*>(slides->rgChildRec[5]->m_pContainedItem_.get()), nullptr);
    // The last text read was characters after a header: those two are current, no bytes atom.
    EXPECT_EQ(helper->m_pCurrentTextHeaderAtom, slides->rgChildRec[11]->m_pContainedItem_.get());
    EXPECT_EQ(helper->m_pCurrentTextCharsAtom, slides->rgChildRec[12]->m_pContainedItem_.get());
    // The bytes atom at place 5 was current for a while. The headers and characters read after it
    // must clear it, or a later record would be tied to the first slide's text.
    EXPECT_EQ(helper->m_pCurrentTextBytesAtom, nullptr);
    // One past the higher of the two ids read, 0x101.
    EXPECT_EQ(helper->m_nextSlideId, 0x102u);
    EXPECT_EQ(PPTWrittenBytes(slides.get()), list);
    EXPECT_EQ(slides->GetLength(), list.size());

    auto again = make<SlideListWithTextContainer>();
    // Read without a helper this time: the list must not need one to read its children.
    ASSERT_TRUE(ReadPPTRecordFrom(again.get(), list));
    EXPECT_TRUE(again->Match(slides.get()));
    // With one child fewer, 13 against 14, the lists must differ although every remaining child
    // matches its counterpart.
    again->rgChildRec.pop_back();
    EXPECT_FALSE(again->Match(slides.get()));
}

TEST(PPTListRecords, ASlideListEntryOfAnotherTypeFailsTheList) {
    // 0x0FA6 is the text ruler, a record known in a shape's text box but not accepted as a child
    // here.
    for (uint16_t type : {0x0FA6, 0x0FA2}) {
        SCOPED_TRACE(type);
        // The leading persist atom is a good one, so the failure can only come from the second
        // record.
        const std::vector<uint8_t> list = PPTRecordBytes(
            0xF, 0, 0x0FF0, ConcatBytes({persistAtomBytes(4, 0, 0, 0x100), PPTRecordBytes(0, 0, type, {1, 2})}));
        auto slides = make<SlideListWithTextContainer>();
        EXPECT_FALSE(ReadPPTRecordFrom(slides.get(), list));
    }
}

TEST(PPTListRecords, ReadingKeepsTheNextIdsPastEveryIdRead) {
    auto helper = make<PPTReadWriteHelper>();
    // The higher id comes first, so a reader that kept one past the last id would end at 0x106 and
    // not at 0x121.
    const std::vector<uint8_t> list = PPTRecordBytes(
        0xF, 0, 0x0FF0, ConcatBytes({persistAtomBytes(4, 0, 0, 0x120), persistAtomBytes(5, 0, 0, 0x105)}));
    auto slides = make<SlideListWithTextContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(slides.get(), list, nullptr, helper.get()));
    EXPECT_EQ(helper->m_nextSlideId, 0x121u);
    // A slide list leaves the notes counter at its starting value; the two kinds of id are counted
    // apart.
    EXPECT_EQ(helper->m_nextNotesId, 0x100u);

    // The same helper goes on to the notes list, again with the higher id first: 0x130 gives
    // 0x131, and the slide counter stays as the first list left it.
    const std::vector<uint8_t> notesList = PPTRecordBytes(
        0xF, 2, 0x0FF0, ConcatBytes({persistAtomBytes(6, 0, 0, 0x130), persistAtomBytes(7, 0, 0, 0x101)}));
    auto notes = make<NotesListWithTextContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(notes.get(), notesList, nullptr, helper.get()));
    ASSERT_EQ(notes->rgNotesPersistAtom.size(), 2u);
    EXPECT_EQ(notes->rgNotesPersistAtom[1]->notesId, 0x101u);
    EXPECT_EQ(helper->m_nextNotesId, 0x131u);
    EXPECT_EQ(helper->m_nextSlideId, 0x121u);
}

TEST(PPTListRecords, PersistAtomsWriteOnlyTheirNamedFlagsAndZeroReservedWords) {
    // Every bit of the flags and of the reserved words is set, so whatever is missing from the
    // written bytes was dropped by the atom itself.
    const std::vector<uint8_t> read = persistAtomBytes(9, 0xFFFFFFFF, 0xFFFFFFFF, 0x80000000, 0xFFFFFFFF);
    struct Case {
        Ref<PPTRecordBase> atom;
        std::vector<uint8_t> written;
    };
    // Of all 32 flag bits, the master and notes atoms write back bit 2 (4), and the slide atom
    // bits 1 and 2 (6).
    const Case cases[] = {
        {make<MasterPersistAtom>(), persistAtomBytes(9, 4, 0, 0x80000000)},
        // cTexts is a field of its own, kept as read.
        {make<SlidePersistAtom>(), persistAtomBytes(9, 6, 0xFFFFFFFF, 0x80000000)},
        {make<NotesPersistAtom>(), persistAtomBytes(9, 4, 0, 0x80000000)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadPPTRecordFrom(c.atom.get(), read));
        EXPECT_EQ(PPTWrittenBytes(c.atom.get()), c.written);
    }
}

TEST(PPTListRecords, MasterAndNotesListsStayInsideTheirBodies) {
    const std::vector<uint8_t> atom = persistAtomBytes(2, 0, 0, 0x80000000);
    // A list with no children is valid: it reads as empty and writes its bare 8-byte header back.
    const std::vector<uint8_t> emptyNotes = PPTRecordBytes(0xF, 2, 0x0FF0, {});
    auto notes = make<NotesListWithTextContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(notes.get(), emptyNotes));
    EXPECT_TRUE(notes->rgNotesPersistAtom.empty());
    EXPECT_EQ(PPTWrittenBytes(notes.get()), emptyNotes);

    // The list's length cuts its second atom short: the atom is not read from the record after it.
    std::vector<uint8_t> cut = PPTRecordBytes(0xF, 1, 0x0FF0, ConcatBytes({atom, atom}));
    // Byte 4 is the low byte of the header's length. Two atoms make 56, so it becomes 48 with no
    // borrow, and the second atom has 20 of its 28 bytes inside the list.
    cut[4] = uint8_t(cut[4] - 8);
    const std::vector<uint8_t> followed = ConcatBytes({cut, atom});
    auto masters = make<MasterListWithTextContainer>();
    // The refusal may come as a false result or as a reported reason. Starting from true means
    // that a read which ends before it assigns anything passes only if a reason was given.
    bool read = true;
    const std::string reason = PPTReadErrorReason([&] { read = ReadPPTRecordFrom(masters.get(), followed); });
    EXPECT_TRUE(!read || !reason.empty());

    // Four bytes after a whole atom are too few for another.
    for (uint16_t instance : {1, 2}) {
        SCOPED_TRACE(instance);
        // The body is 32 bytes: one atom of 28, and 4 bytes that cannot hold even a record header
        // of 8.
        const std::vector<uint8_t> ragged =
            PPTRecordBytes(0xF, instance, 0x0FF0, ConcatBytes({atom, std::vector<uint8_t>{1, 2, 3, 4}}));
        // Both branches are converted to the base reference because a conditional expression needs
        // one common type.
        Ref<PPTRecordBase> list = instance == 1 ? Ref<PPTRecordBase>(make<MasterListWithTextContainer>())
                                                : Ref<PPTRecordBase>(make<NotesListWithTextContainer>());
        EXPECT_FALSE(ReadPPTRecordFrom(list.get(), ragged));
    }

    const std::vector<uint8_t> whole = PPTRecordBytes(0xF, 1, 0x0FF0, ConcatBytes({atom, atom}));
    auto two = make<MasterListWithTextContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(two.get(), whole));
    ASSERT_EQ(two->rgMasterPersistAtom.size(), 2u);
    EXPECT_EQ(two->rgMasterPersistAtom[0]->masterId, 0x80000000u);
    EXPECT_EQ(PPTWrittenBytes(two.get()), whole);
}
