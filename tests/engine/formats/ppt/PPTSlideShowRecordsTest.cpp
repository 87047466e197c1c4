// A slide's transition and hidden state, the document's show settings and its named shows, built
// byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTStringAtomBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// Builds one slide info record: 4 + 4 + 1 + 1 + 2 + 1 + 3 = 16 body bytes, which with the 8-byte
// header gives the 24 bytes that GetLength must report. Flags and filler are parameters so the
// same helper yields both the input and the expected output.
std::vector<uint8_t> slideShowInfoBytes(uint16_t flags, uint8_t unused) {
    std::vector<uint8_t> body;
    AppendLE32(body, 3000);
    AppendLE32(body, 7);
    body.push_back(1);  // direction
    body.push_back(13);  // effect
    AppendLE16(body, flags);
    body.push_back(2);  // speed
    // Three filler bytes close the body. The reader is given other values here, while the expected
    // output passes 0.
    body.insert(body.end(), 3, unused);
    return PPTRecordBytes(0, 0, 0x03F9, body);
}

// Four bytes for each id, in the order given. An empty list still yields a record, a bare header
// with length 0, which is not the same as leaving the record out.
std::vector<uint8_t> slideIdsBytes(const std::vector<uint32_t>& ids) {
    std::vector<uint8_t> body;
    for (uint32_t id : ids) AppendLE32(body, id);
    return PPTRecordBytes(0, 0, 0x0412, body);
}

}  // namespace

TEST(PPTSlideShowRecords, SlideInfoKeepsItsNamedFlagsAndWritesOtherBitsAndUnusedBytesAsZero) {
    // One input pattern with the two flags read from it and the flag word that must come back out.
    // Bit 0x0001 is the manual advance and bit 0x0004 the hidden state.
    struct Case {
        uint16_t flags;
        uint8_t unused;
        bool hidden;
        bool manual;
        uint16_t written;
    };
    // The last row sets all sixteen bits. Only bits 0, 2, 4, 6, 8, 10 and 12 survive, so 0xFFFF is
    // written as 0x1555. The middle row, 0x1401, holds nothing but surviving bits and returns
    // unchanged, while its 0xEE filler is dropped.
    const Case cases[] = {
        {0x0004, 0, true, false, 0x0004},
        {0x1401, 0xEE, false, true, 0x1401},
        {0xFFFF, 0xFF, true, true, 0x1555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        auto atom = make<SlideShowSlideInfoAtom>();
        ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), slideShowInfoBytes(c.flags, c.unused)));
        EXPECT_EQ(atom->slideTime, 3000);
        EXPECT_EQ(atom->effectType, 13);
        EXPECT_EQ(atom->speed, 2);
        EXPECT_EQ(atom->fHidden, c.hidden);
        EXPECT_EQ(atom->fManualAdvance, c.manual);
        // The expected bytes come from the masked flags and zero filler, so this is not a plain
        // round trip: the written record may differ from the one read.
        EXPECT_EQ(PPTWrittenBytes(atom.get()), slideShowInfoBytes(c.written, 0));
        EXPECT_EQ(atom->GetLength(), 24u);
    }
}

TEST(PPTSlideShowRecords, HidingAndShowingASlideChangesOnlyItsHiddenBit) {
    auto atom = make<SlideShowSlideInfoAtom>();
    atom->fHidden = true;
    std::vector<uint8_t> hidden(16, 0);
    // The flag word starts at body offset 10, after two 4-byte fields and two single bytes. It is
    // little-endian, so 0x0004 puts its 0x04 in the first of the two bytes.
    hidden[10] = 0x04;
    EXPECT_EQ(PPTWrittenBytes(atom.get()), PPTRecordBytes(0, 0, 0x03F9, hidden));
    atom->fHidden = false;
    // Clearing the flag on the same atom must give an all-zero body again, so the earlier write
    // may leave nothing behind.
    EXPECT_EQ(PPTWrittenBytes(atom.get()), PPTRecordBytes(0, 0, 0x03F9, std::vector<uint8_t>(16, 0)));
}

TEST(PPTSlideShowRecords, DocumentInfoKeepsItsNamedShowBytesAsRead) {
    std::vector<uint8_t> body = {1, 2, 3, 0xFE};  // the pen colour
    AppendLE32(body, 500);
    AppendLE16(body, 2);
    // Stored as 0xFFFF and expected back as -1, so the field has to be read as a signed 16-bit
    // number.
    AppendLE16(body, 0xFFFF);
    // Fills the 64 name bytes with 0xC0 up to 0xFF, each different, so a shifted or shortened copy
    // would show. Byte 63 is 0xC0 + 63 = 0xFF, which is checked below.
    for (int i = 0; i < 64; ++i) body.push_back(uint8_t(0xC0 + i));
    // The copy is taken before the last four bytes are added, because only those differ between
    // input and output: flags 0xFFFF come back as 0x01FF, and the closing 0xABCD as 0.
    std::vector<uint8_t> written = body;
    AppendLE16(body, 0xFFFF);
    AppendLE16(body, 0xABCD);
    AppendLE16(written, 0x01FF);
    AppendLE16(written, 0);
    auto atom = make<SlideShowDocInfoAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), PPTRecordBytes(1, 0, 0x0401, body)));
    EXPECT_EQ(atom->startSlide, 2);
    EXPECT_EQ(atom->endSlide, -1);
    EXPECT_TRUE(atom->fHideScrollBar);
    EXPECT_EQ(atom->namedShow[63], 0xFF);
    EXPECT_EQ(PPTWrittenBytes(atom.get()), PPTRecordBytes(1, 0, 0x0401, written));
    EXPECT_EQ(atom->GetLength(), 88u);
    // A new atom that has read nothing has the same size, 8 header bytes + 80 body bytes = 88, so
    // the length does not depend on the contents of the name.
    EXPECT_EQ(make<SlideShowDocInfoAtom>()->GetLength(), 88u);

    auto shortAtom = make<SlideShowDocInfoAtom>();
    // Cuts the body inside the name: 12 bytes come before it, so 28 of its 64 remain. Reading must
    // then report an error with a reason and not accept a partial name.
    body.resize(40);
    EXPECT_NE(PPTReadErrorReason([&] { ReadPPTRecordFrom(shortAtom.get(), PPTRecordBytes(1, 0, 0x0401, body)); }), "");
}

TEST(PPTSlideShowRecords, NamedShowsHoldANameAndTheirSlideIds) {
    const std::vector<uint8_t> name = PPTStringAtomBytes(0, u"Short");
    // Keeps "no slides atom" and "an atom without ids" apart. Both have an empty id list, and
    // hasSlides tells them from each other.
    struct Case {
        const char* what;
        std::vector<uint8_t> show;
        bool hasSlides;
        std::vector<uint32_t> ids;
    };
    // The ids 0x102, 0x100, 0x101 are out of numeric order on purpose: a list that was sorted on
    // reading or writing would fail.
    const Case cases[] = {
        {"no slides atom", name, false, {}},
        {"an empty slides atom", ConcatBytes({name, slideIdsBytes({})}), true, {}},
        {"three slides", ConcatBytes({name, slideIdsBytes({0x102, 0x100, 0x101})}), true, {0x102, 0x100, 0x101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes =
            PPTRecordBytes(0xF, 0, 0x0410,
                           ConcatBytes({PPTRecordBytes(0xF, 0, 0x0411, c.show), PPTRecordBytes(0xF, 0, 0x0411, name)}));
        auto shows = make<NamedShowsContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(shows.get(), bytes));
        ASSERT_EQ(shows->rgNamedShow.size(), 2u);
        const NamedShowContainer* first = shows->rgNamedShow[0].get();
        EXPECT_EQ(first->namedShowSlidesAtom != nullptr, c.hasSlides);
        // The check above does not stop the test when it fails, so this guard keeps a missing atom
        // from being dereferenced.
        if (first->namedShowSlidesAtom) {
            EXPECT_EQ(first->namedShowSlidesAtom->rgSlideIdRef, c.ids);
        }
        // The second show has a name alone in every case. Slides found here would mean that the
        // first show's atom had been attached to the wrong show.
        EXPECT_EQ(shows->rgNamedShow[1]->namedShowSlidesAtom, nullptr);
        EXPECT_EQ(PPTWrittenBytes(shows.get()), bytes);
        EXPECT_EQ(shows->GetLength(), bytes.size());
    }
}

TEST(PPTSlideShowRecords, SlideIdsStayInsideTheirAtom) {
    // Two ids and two bytes more: the bytes are no id and are kept after them; the record that
    // follows is never read as an id.
    std::vector<uint8_t> atomBytes = slideIdsBytes({0x100, 0x101});
    atomBytes.push_back(9);
    atomBytes.push_back(9);
    // Byte 4 is the low byte of the record length in the header. It goes from 8 to 10 so that the
    // two added bytes belong to this atom and not to the next record.
    atomBytes[4] = 10;
    const std::vector<uint8_t> followed = ConcatBytes({atomBytes, slideIdsBytes({0x200})});
    auto atom = make<NamedShowSlidesAtom>();
    uint32_t end = 0;
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), followed, &end));
    // Reading must stop after 8 + 10 = 18 bytes. Going on in steps of four would join the two
    // spare bytes to the header of the following record.
    EXPECT_EQ(end, atomBytes.size());
    EXPECT_EQ(atom->rgSlideIdRef, (std::vector<uint32_t>{0x100, 0x101}));
    EXPECT_EQ(PPTWrittenBytes(atom.get()), atomBytes);
}
