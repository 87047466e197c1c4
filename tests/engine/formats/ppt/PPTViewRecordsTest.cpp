// The view settings the document information list keeps, built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/ppt/records/PPTViewRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The cast keeps the bit pattern, so a negative word goes in as two's complement: -5 becomes FB FF
// FF FF.
std::vector<uint8_t> viewWords(std::initializer_list<int32_t> words) {
    std::vector<uint8_t> bytes;
    for (int32_t word : words) AppendLE32(bytes, uint32_t(word));
    return bytes;
}

// A zoom atom's 52 bytes: the scale x and y ratios, 24 bytes no field holds, the origin, the two
// byte fields and two bytes more; filler goes where no field is.
std::vector<uint8_t> zoomAtomBody(int32_t scale, int32_t originX, uint8_t varScale, uint8_t draft, uint8_t filler) {
    // The four ratio words fill offsets 0 to 15, the gap 16 to 39 and the origin 40 to 47;
    // varScale lands at 48 and draft at 49. The origin's y is the negated x, so an originX of 10
    // gives (10, -10), and a reader that swapped the two or lost the sign would be noticed.
    return ConcatBytes({viewWords({scale, 100, scale, 100}),
                        std::vector<uint8_t>(24, filler),
                        viewWords({originX, -originX}),
                        {varScale, draft, filler, filler}});
}

// Gives a whole record, header included, so that guides can be joined directly into a view's body.
// The type word comes before the position.
std::vector<uint8_t> guideBytes(uint32_t type, int32_t pos) {
    return PPTRecordBytes(0, 7, 0x03FB, viewWords({int32_t(type), pos}));
}

}  // namespace

// Each view is read through the instance wrapper, which picks the slide or notes container by the
// record's instance number, and is then written back and compared byte for byte.
TEST(PPTViewRecords, SlideAndNotesViewsTakeTheirZoomAndGuidesInOrder) {
    // The second byte is the snap-to-grid flag checked below. The first must be 0 here, because it
    // is written as zero whatever was read and the round trip has to be exact; the zoom's filler
    // is 0 for the same reason.
    const std::vector<uint8_t> atom = PPTRecordBytes(0, 0, 0x03FE, {0, 1, 0});
    const std::vector<uint8_t> zoom = PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(66, 10, 1, 0, 0));
    const std::vector<uint8_t> guides = ConcatBytes({guideBytes(0, 2880), guideBytes(1, -5), guideBytes(0, 12)});
    struct Case {
        const char* what;
        uint16_t instance;
        std::vector<uint8_t> body;
        bool notes;
        bool zoomed;
        std::vector<int32_t> positions;
        // How many records the view holds in its list of unknown ones, where a null list counts as
        // 0.
        size_t kept;
    };
    const Case cases[] = {
        {"a slide view with a zoom and three guides",
         0,
         ConcatBytes({atom, zoom, guides}),
         false,
         true,
         {2880, -5, 12},
         0},
        {"a slide view without zoom reads the guides directly",
         0,
         ConcatBytes({atom, guides}),
         false,
         false,
         {2880, -5, 12},
         0},
        {"instance 2 is a notes view", 2, ConcatBytes({atom, zoom}), true, true, {}, 0},
        // What follows the guides stays inside the view and is written back after them.
        {"a zoom after the guides stays inside", 0, ConcatBytes({atom, guideBytes(3, 4), zoom}), false, false, {4}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, c.instance, 0x03FA, c.body);
        auto instance = make<SlideViewInfoInstance>();
        ASSERT_TRUE(ReadPPTRecordFrom(instance.get(), bytes));
        // One of the two casts must succeed and the other give null. The two assertions establish
        // this before the view and its guide list are reached through whichever pointer is set.
        auto* slide = dynamic_cast<SlideViewInfoContainer*>(instance->m_pContainedItem_.get());
        auto* notes = dynamic_cast<NotesViewInfoContainer*>(instance->m_pContainedItem_.get());
        ASSERT_EQ(notes != nullptr, c.notes);
        ASSERT_EQ(slide != nullptr, !c.notes);
        PPTRecordBase* view = slide ? static_cast<PPTRecordBase*>(slide) : notes;
        const auto& guideList = slide ? slide->rgGuideAtom : notes->rgGuideAtom;
        EXPECT_EQ((slide ? slide->zoomViewInfoAtom : notes->zoomViewInfoAtom) != nullptr, c.zoomed);
        EXPECT_EQ((slide ? slide->slideViewInfoAtom : notes->slideViewInfoAtom)->fSnapToGrid, 1);
        std::vector<int32_t> positions;
        for (const auto& guide : guideList) positions.push_back(guide->pos);
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(view->m_pUnknownPPTRecords ? view->m_pUnknownPPTRecords->size() : 0, c.kept);
        // The comparison covers the kept records as well, and the reported length has to include
        // the container's own header.
        EXPECT_EQ(PPTWrittenBytes(instance.get()), bytes);
        EXPECT_EQ(instance->GetLength(), bytes.size());
    }
}

// Here the round trip is deliberately not exact: each case gives the bytes read and the different
// bytes expected back.
TEST(PPTViewRecords, BytesNoFieldHoldsAreWrittenAsZero) {
    struct Case {
        const char* what;
        Ref<PPTRecordBase> record;
        std::vector<uint8_t> read;
        std::vector<uint8_t> written;
    };
    // Nonzero filler shows which bytes are dropped. In the last case a flags byte of 0xFF comes
    // back as 0x03, so just the two low bits survive. The second case is used again by its index
    // after the loop, so it has to stay in that place.
    const Case cases[] = {
        {"the slide view atom's first byte", make<SlideViewInfoAtom>(), PPTRecordBytes(0, 0, 0x03FE, {7, 1, 1}),
         PPTRecordBytes(0, 0, 0x03FE, {0, 1, 1})},
        {"a zoom atom's gap and last two bytes", make<ZoomViewInfoAtom>(),
         PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(50, 3, 1, 1, 0xAB)),
         PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(50, 3, 1, 1, 0))},
        {"a no-zoom atom's byte before the draft mode too", make<NoZoomViewInfoAtom>(),
         PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(50, 3, 1, 1, 0xAB)),
         PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(50, 3, 0, 1, 0))},
        {"the normal view's flags byte: two bits of eight", make<NormalViewSetInfoAtom>(),
         PPTRecordBytes(0, 0, 0x0415, ConcatBytes({viewWords({1, 4, 3, 4}), {2, 0, 1, 0xFF}})),
         PPTRecordBytes(0, 0, 0x0415, ConcatBytes({viewWords({1, 4, 3, 4}), {2, 0, 1, 0x03}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed assertion here ends the whole test, not just this case, so the cases after it
        // would not run.
        ASSERT_TRUE(ReadPPTRecordFrom(c.record.get(), c.read));
        EXPECT_EQ(PPTWrittenBytes(c.record.get()), c.written);
    }
    // Read again into a variable of the concrete type, since the table holds base references that
    // don't reach the fields. The scale is 50/100 and the origin (3, -3), on either side of a gap
    // filled with 0xAB, so a gap of the wrong size would spoil the origin.
    auto zoom = make<ZoomViewInfoAtom>();
    ASSERT_TRUE(ReadPPTRecordFrom(zoom.get(), cases[1].read));
    EXPECT_EQ(zoom->curScale.x.numer, 50);
    EXPECT_EQ(zoom->origin.y, -3);
    EXPECT_EQ(zoom->fUseVarScale, 1);

    // A new normal view set: both splits 0/0, both bars 1, no flag.
    EXPECT_EQ(PPTWrittenBytes(make<NormalViewSetInfoAtom>().get()),
              PPTRecordBytes(0, 0, 0x0415, ConcatBytes({viewWords({0, 0, 0, 0}), {1, 1, 0, 0}})));
}

TEST(PPTViewRecords, OtherViewContainersTakeTheirOptionalAtom) {
    // The varScale byte is 0 because a no-zoom atom writes it as zero; a 1 there could not come
    // back unchanged from such an atom.
    const std::vector<uint8_t> zoom = PPTRecordBytes(0, 0, 0x03FD, zoomAtomBody(75, 0, 0, 1, 0));
    struct Case {
        const char* what;
        Ref<PPTRecordBase> record;
        std::vector<uint8_t> bytes;
        // Whether the container's atom pointer is set after reading. A record that is not taken
        // must still be written back.
        bool taken;
    };
    // The notes text view's atom carries type 0x03FE instead of 0x03FD, and that type has to
    // survive the write.
    const Case cases[] = {
        {"a notes text view of recLen 0 has no atom", make<NotesTextViewInfoContainer>(),
         PPTRecordBytes(0xF, 1, 0x0413, {}), false},
        {"a notes text view takes its atom whatever its type", make<NotesTextViewInfoContainer>(),
         PPTRecordBytes(0xF, 1, 0x0413, PPTRecordBytes(0, 0, 0x03FE, zoomAtomBody(75, 0, 0, 1, 0))), true},
        {"an outline view with its atom", make<OutlineViewInfoContainer>(), PPTRecordBytes(0xF, 1, 0x0407, zoom), true},
        {"an outline view with another record keeps it inside", make<OutlineViewInfoContainer>(),
         PPTRecordBytes(0xF, 1, 0x0407, guideBytes(0, 1)), false},
        {"a sorter view with its atom", make<SorterViewInfoContainer>(), PPTRecordBytes(0xF, 1, 0x0408, zoom), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ReadPPTRecordFrom(c.record.get(), c.bytes));
        // A record of none of the three types below would count as not taken, so a new container
        // in the table needs its own branch here.
        bool taken = false;
        if (auto* notesText = dynamic_cast<NotesTextViewInfoContainer*>(c.record.get()))
            taken = notesText->zoomViewInfo != nullptr;
        else if (auto* outline = dynamic_cast<OutlineViewInfoContainer*>(c.record.get()))
            taken = outline->noZoomViewInfo != nullptr;
        else if (auto* sorter = dynamic_cast<SorterViewInfoContainer*>(c.record.get()))
            taken = sorter->viewInfo != nullptr;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(PPTWrittenBytes(c.record.get()), c.bytes);
        EXPECT_EQ(c.record->GetLength(), c.bytes.size());
    }
}
