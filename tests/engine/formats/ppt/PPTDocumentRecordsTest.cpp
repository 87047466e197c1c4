// The document container with its document atom, drawing group and end atom, and the document
// information list with the VBA information and the print options, built byte by byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/ppt/records/PPTDocInfoRecords.h"
#include "engine/formats/ppt/records/PPTDocTagRecords.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTHeadersFootersRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/formats/ppt/records/PPTViewRecords.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTReadErrorReason;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTWrittenBytes;
using tsr::testing::ReadPPTRecordFrom;

namespace {

// The body is 40 bytes. The eight words are slide size, notes size, the zoom as 1 over 2, and the
// notes and handout master references 3 and 0. Two 16-bit fields and four flag bytes follow. The
// flags argument fills the first and third flag byte, so a test can use a value other than 0 or 1.
std::vector<uint8_t> documentAtomBytes(uint8_t flags) {
    std::vector<uint8_t> body;
    for (uint32_t word : {5760u, 4320u, 4320u, 5760u, 1u, 2u, 3u, 0u}) AppendLE32(body, word);
    AppendLE16(body, 1);
    AppendLE16(body, 6);
    body.insert(body.end(), {flags, 0, flags, 1});
    return PPTRecordBytes(1, 0, 0x03E9, body);
}

// The records every document holds before its optional lists: the text information (kept as its
// bytes), an empty drawing group and an empty master list.
std::vector<uint8_t> documentRequiredBytes() {
    // The text information's two atoms it cannot do without: no special information, no levels.
    const std::vector<uint8_t> textInfo =
        ConcatBytes({PPTRecordBytes(0, 0, 0x0FA9, {0, 0, 0, 0}), PPTRecordBytes(0, 0, 0x0FA3, {0, 0})});
    // These three come straight after the document atom, in this order. The master list has the
    // same record type, 0x0FF0, as the slide list and is told apart by its instance, 1 against 0.
    return ConcatBytes({PPTRecordBytes(0xF, 0, 0x03F2, textInfo),
                        PPTRecordBytes(0xF, 0, 0x040B, PPTRecordBytes(0xF, 0, 0xF000, {})),
                        PPTRecordBytes(0xF, 1, 0x0FF0, {})});
}

std::vector<uint8_t> endDocumentBytes() { return PPTRecordBytes(0, 0, 0x03EA, {}); }

// Instance 3 marks the slides' headers and footers and instance 4 those of the notes. The type is
// the same for both, so the instance decides which member takes the record.
std::vector<uint8_t> hfBytes(uint16_t instance) {
    return PPTRecordBytes(0xF, instance, 0x0FD9, PPTRecordBytes(0, 0, 0x0FDA, {0, 0, 0x08, 0}));
}

std::vector<uint8_t> printOptionsBytes(std::vector<uint8_t> body) { return PPTRecordBytes(1, 0, 0x1770, body); }

// The text becomes the body as it is, without a terminating null. The same record type serves both
// table-style members, and the side of the end atom it stands on decides between them.
std::vector<uint8_t> tableStylesBytes(const std::string& text) {
    return PPTRecordBytes(0, 0, 0x0428, std::vector<uint8_t>(text.begin(), text.end()));
}

// The words are the persist id, the macro flag as 1, and a 2. The bytes of after lie inside the
// container, behind its atom, and count in its length.
std::vector<uint8_t> vbaInfoBytes(uint32_t persistId, const std::vector<uint8_t>& after = {}) {
    std::vector<uint8_t> atom;
    for (uint32_t word : {persistId, 1u, 2u}) AppendLE32(atom, word);
    return PPTRecordBytes(0xF, 1, 0x03FF, ConcatBytes({PPTRecordBytes(2, 0, 0x0400, atom), after}));
}

// Which optional children a container took, and the types of the run before its end atom.
std::string documentChildrenTaken(const DocumentContainer* document) {
    // Names come in the order of the table below, not in the order the records stood in the bytes,
    // so the expected strings follow the table too. Leftover records are added last.
    std::vector<std::string> parts;
    const std::pair<const char*, const PPTRecordBase*> children[] = {
        {"docInfo", document->docInfoList.get()},
        {"slideHF", document->slideHF.get()},
        {"notesHF", document->notesHF.get()},
        {"slides", document->slideList.get()},
        {"named", document->namedShows.get()},
        {"print", document->printOptionsAtom.get()},
        {"styles1", document->rtCustomTableStylesAtom1.get()},
        {"styles2", document->rtCustomTableStylesAtom2.get()},
    };
    for (const auto& [name, child] : children)
        if (child) parts.push_back(name);
    // Records kept from before the end atom are listed by type in four hex digits, so a
    // named-shows container out of its place appears as "run:0410". With its null that takes 9 of
    // the 16 bytes.
    for (const Ref<PPTBlobRecordBase>& kept : document->m_pUnknownDocumentRecords) {
        char type[16];
        std::snprintf(type, sizeof type, "run:%04X", unsigned(kept->rh_.recType));
        parts.push_back(type);
    }
    // Records behind the end atom are held in a separate list and given by number alone.
    if (document->m_pUnknownPPTRecords)
        parts.push_back("after:" + std::to_string(document->m_pUnknownPPTRecords->size()));
    std::string taken;
    for (const std::string& part : parts) taken += (taken.empty() ? "" : " ") + part;
    return taken;
}

}  // namespace

TEST(PPTDocumentRecords, TheContainerTakesEachChildAtItsPlaceAndKeepsTheRestWhereItStood) {
    const std::vector<uint8_t> named = PPTRecordBytes(0xF, 0, 0x0410, {});
    const std::vector<uint8_t> print = printOptionsBytes({1, 0, 0, 1, 0});
    const std::vector<uint8_t> docInfo = PPTRecordBytes(0xF, 0, 0x07D0, {});
    const std::vector<uint8_t> unknown = PPTRecordBytes(0, 0, 0x7777, {9});
    // Instance 0 makes this the slide list. With instance 1 it would be a master list.
    const std::vector<uint8_t> slides = PPTRecordBytes(0xF, 0, 0x0FF0, {});
    struct Case {
        const char* what;
        std::vector<uint8_t> middle;  // between the master list and the end atom
        std::vector<uint8_t> after;  // after the end atom
        std::string taken;
    };
    // Children have fixed places, and the named shows come before the print options. For print
    // then named, the place is gone when the named shows arrive, so they go to the run: "print
    // run:0410". For named then print both would be taken.
    const Case cases[] = {
        {"the end atom right after the master list", {}, {}, ""},
        {"every child at its place", ConcatBytes({docInfo, hfBytes(3), hfBytes(4), print, tableStylesBytes("a")}),
         tableStylesBytes("b"), "docInfo slideHF notesHF print styles1 styles2"},
        {"named shows after the print options", ConcatBytes({print, named}), {}, "print run:0410"},
        {"notes headers and footers before the slides'", ConcatBytes({hfBytes(4), hfBytes(3)}), {}, "notesHF run:0FD9"},
        // A record out of its place costs only itself: the children after it are still taken.
        {"the slide list after headers and footers out of order",
         ConcatBytes({hfBytes(4), hfBytes(3), slides, named, print}),
         {},
         "notesHF slides named print run:0FD9"},
        {"a record of no child's type before the slide list",
         ConcatBytes({unknown, slides, unknown}),
         {},
         "slides run:7777 run:7777"},
        {"a table-style atom on each side of the end atom", tableStylesBytes("<a/>"), tableStylesBytes("<b/>"),
         "styles1 styles2"},
        {"records of unknown types before and after the end atom", ConcatBytes({unknown, print}),
         ConcatBytes({unknown, unknown}), "print run:7777 after:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // middle stands before the end atom and after behind it. The required records come first
        // each time, so the cases differ in the optional part alone.
        const std::vector<uint8_t> bytes = PPTRecordBytes(
            0xF, 0, 0x03E8,
            ConcatBytes({documentAtomBytes(0), documentRequiredBytes(), c.middle, endDocumentBytes(), c.after}));
        auto document = make<DocumentContainer>();
        ASSERT_TRUE(ReadPPTRecordFrom(document.get(), bytes));
        EXPECT_EQ(documentChildrenTaken(document.get()), c.taken);
        // Leftover records sit in a list of their own, yet they must be written between the same
        // neighbours as before. The case with an unknown record on both sides of the slide list
        // would fail if they were gathered at one end.
        EXPECT_EQ(PPTWrittenBytes(document.get()), bytes);
        EXPECT_EQ(document->GetLength(), bytes.size());
        EXPECT_EQ(document->documentTextInfo->textSIDefaultsAtom->rh_.recType, 0x0FA9);
        EXPECT_EQ(document->documentTextInfo->textMasterStyleAtom->rh_.recType, 0x0FA3);
    }
}

TEST(PPTDocumentRecords, AContainerWithoutItsEndAtomFailsAtItsEnd) {
    // The record after the container has the end atom's type: it is no child of the container.
    const std::vector<uint8_t> document =
        PPTRecordBytes(0xF, 0, 0x03E8, ConcatBytes({documentAtomBytes(0), documentRequiredBytes()}));
    // The stray end atom directly behind the container is bait: a reader that ignores the
    // container's length would take it and succeed.
    const std::vector<uint8_t> bytes = ConcatBytes({document, endDocumentBytes()});
    auto container = make<DocumentContainer>();
    uint32_t end = 0;
    bool read = true;
    const std::string reason = PPTReadErrorReason([&] { read = ReadPPTRecordFrom(container.get(), bytes, &end); });
    // A failed read may show in two ways, by a false result or by an error with a reason, and
    // either one is accepted here.
    EXPECT_TRUE(!read || !reason.empty());
    // Reading must not go beyond the container, even though the stream has 8 more bytes.
    EXPECT_LE(end, document.size());

    // A required child missing is read at its place: here the master list's place is empty.
    const std::vector<uint8_t> short_ = PPTRecordBytes(0xF, 0, 0x03E8, documentAtomBytes(0));
    // Unlike the optional lists, the text information, drawing group and master list cannot be
    // skipped, so a container that ends after the document atom fails.
    EXPECT_FALSE(ReadPPTRecordFrom(make<DocumentContainer>().get(), short_));
}

TEST(PPTDocumentRecords, TheDocumentAtomKeepsItsFieldsAndFlagBytesAsRead) {
    auto atom = make<DocumentAtom>();
    // The value 2 is neither 0 nor 1, so it shows that the flag bytes are kept as numbers. Turning
    // them into booleans would write 1 and break the round trip.
    const std::vector<uint8_t> bytes = documentAtomBytes(2);
    ASSERT_TRUE(ReadPPTRecordFrom(atom.get(), bytes));
    EXPECT_EQ(atom->slideSize.x, 5760);
    EXPECT_EQ(atom->notesSize.y, 5760);
    EXPECT_EQ(atom->serverZoom.numer, 1);
    EXPECT_EQ(atom->serverZoom.denom, 2);
    EXPECT_EQ(atom->notesMasterPersistIdRef, 3u);
    EXPECT_EQ(atom->handoutMasterPersistIdRef, 0u);
    EXPECT_EQ(atom->firstSlideNumber, 1u);
    EXPECT_EQ(atom->slideSizeType, 6);
    EXPECT_EQ(atom->fSaveWithFonts, 2);
    EXPECT_EQ(atom->fRightToLeft, 2);
    EXPECT_EQ(atom->fShowComments, 1);
    EXPECT_EQ(PPTWrittenBytes(atom.get()), bytes);
}

TEST(PPTDocumentRecords, TheDrawingGroupReadsItsOfficeArtRecordWhole) {
    // A drawing group block: the next shape id, 2 id clusters, 3 shapes, 1 drawing, then the
    // clusters.
    std::vector<uint8_t> block;
    // The count word says 2 although a single cluster pair, 1 and 3, follows. The reader accepts
    // this, so the word must not be taken for the plain number of pairs.
    for (uint32_t word : {2050u, 2u, 3u, 1u, 1u, 3u}) AppendLE32(block, word);
    const std::vector<uint8_t> dgg = PPTRecordBytes(0xF, 0, 0xF000, PPTRecordBytes(0, 0, 0xF006, block));
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x040B, dgg);
    auto group = make<DrawingGroupContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(group.get(), bytes));
    ASSERT_NE(group->OfficeArtDgg->drawingGroup, nullptr);
    EXPECT_EQ(PPTWrittenBytes(group.get()), bytes);
    EXPECT_EQ(group->GetLength(), bytes.size());
    // A second, independent read of the same bytes gives Match an equal but distinct object to
    // compare with.
    auto again = make<DrawingGroupContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(again.get(), bytes));
    EXPECT_TRUE(group->Match(again.get()));

    // The OfficeArt record may not run past the container's body.
    std::vector<uint8_t> overrun = bytes;
    // Byte 4 is the low byte of the container's length. The drawing group record is 8 + 8 + 24 =
    // 40 bytes, so the container now claims 36, four fewer than the record inside needs.
    overrun[4] = uint8_t(dgg.size() - 4);
    overrun.resize(8 + dgg.size() - 4);
    // The four bytes bring the data back to 48, so the stream itself does not run short. What has
    // to stop the read is the container's own limit.
    overrun.insert(overrun.end(), {0, 0, 0, 0});
    EXPECT_FALSE(PPTReadErrorReason([&] { ReadPPTRecordFrom(make<DrawingGroupContainer>().get(), overrun); }).empty());
}

TEST(PPTDocInfoRecords, TheListChoosesEachChildByTypeAndFailsOnAnyOther) {
    // The slide view, the empty tag list and the default normal view have different record types,
    // which is what the list chooses by. Their order in the bytes is the order in rgChildRec.
    const std::vector<uint8_t> slideView = PPTRecordBytes(0xF, 0, 0x03FA, PPTRecordBytes(0, 0, 0x03FE, {0, 0, 1}));
    const std::vector<uint8_t> tags = PPTRecordBytes(0xF, 0, 0x1388, {});
    const std::vector<uint8_t> normal = PPTWrittenBytes(make<NormalViewSetInfoContainer>().get());
    auto list = make<DocInfoListContainer>();
    const std::vector<uint8_t> bytes =
        PPTRecordBytes(0xF, 0, 0x07D0, ConcatBytes({slideView, vbaInfoBytes(0), tags, normal}));
    ASSERT_TRUE(ReadPPTRecordFrom(list.get(), bytes));
    ASSERT_EQ(list->rgChildRec.size(), 4u);
    EXPECT_NE(dynamic_cast<SlideViewInfoInstance*>(list->rgChildRec[0]->m_pContainedItem_.get()), nullptr);
    auto* vba = dynamic_cast<VBAInfoContainer*>(list->rgChildRec[1]->m_pContainedItem_.get());
    ASSERT_NE(vba, nullptr);
    // A persist id of 0 together with a macro flag of 1 is read as it stands; the two fields are
    // not checked against each other.
    EXPECT_EQ(vba->vbaInfoAtom->persistIdRef, 0u);
    EXPECT_EQ(vba->vbaInfoAtom->fHasMacros, 1u);
    EXPECT_NE(dynamic_cast<DocProgTagsContainer*>(list->rgChildRec[2]->m_pContainedItem_.get()), nullptr);
    EXPECT_NE(dynamic_cast<NormalViewSetInfoContainer*>(list->rgChildRec[3]->m_pContainedItem_.get()), nullptr);
    EXPECT_EQ(PPTWrittenBytes(list.get()), bytes);
    EXPECT_EQ(list->GetLength(), bytes.size());

    // A child of another type fails the list, and the document that holds it.
    const std::vector<uint8_t> other = PPTRecordBytes(0xF, 0, 0x07D0, ConcatBytes({slideView, hfBytes(3)}));
    // The document container sets a misplaced record aside and goes on, but this list has no such
    // store, so a headers and footers record among its children makes the read return false.
    EXPECT_FALSE(ReadPPTRecordFrom(make<DocInfoListContainer>().get(), other));
    const std::vector<uint8_t> document = PPTRecordBytes(
        0xF, 0, 0x03E8, ConcatBytes({documentAtomBytes(0), documentRequiredBytes(), other, endDocumentBytes()}));
    // The failure is passed up: the document does not fall back to keeping the bad list as an
    // unknown record, even though everything else in it is in order.
    EXPECT_FALSE(ReadPPTRecordFrom(make<DocumentContainer>().get(), document));
}

TEST(PPTDocInfoRecords, AVBAInformationLongerThanItsAtomKeepsTheRestInside) {
    // The extra record has the type of the atom inside a slide view. It is not interpreted here,
    // because it lies inside the VBA container, whose length covers it.
    const std::vector<uint8_t> extra = PPTRecordBytes(0, 0, 0x03FE, {0, 1, 1});
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0x07D0, vbaInfoBytes(4, extra));
    auto list = make<DocInfoListContainer>();
    ASSERT_TRUE(ReadPPTRecordFrom(list.get(), bytes));
    // One child, not two: the list must go on after the container's full length, 8 + 20 + 11
    // bytes, and not right after the VBA atom, or the extra record would be taken for a child of
    // the list.
    ASSERT_EQ(list->rgChildRec.size(), 1u);
    auto* vba = dynamic_cast<VBAInfoContainer*>(list->rgChildRec[0]->m_pContainedItem_.get());
    ASSERT_NE(vba, nullptr);
    EXPECT_EQ(vba->vbaInfoAtom->persistIdRef, 4u);
    ASSERT_NE(vba->m_pUnknownPPTRecords, nullptr);
    EXPECT_EQ(vba->m_pUnknownPPTRecords->size(), 1u);
    EXPECT_EQ(PPTWrittenBytes(list.get()), bytes);
}

TEST(PPTDocInfoRecords, NewAndReadAtomsWriteTheirBytes) {
    // A new atom has the persist id 0, no macros and a third word of 2, under a header of version
    // 2. The defaults are compared as bytes, so a changed default in the class shows up here.
    std::vector<uint8_t> vba;
    for (uint32_t word : {0u, 0u, 2u}) AppendLE32(vba, word);
    EXPECT_EQ(PPTWrittenBytes(make<VBAInfoAtom>().get()), PPTRecordBytes(2, 0, 0x0400, vba));

    auto print = make<PrintOptionsAtom>();
    // Fields are one byte each. The first, second and last are checked by name, with distinct
    // values so that a swap is seen; the two zeros between them are covered by the comparison of
    // bytes.
    const std::vector<uint8_t> bytes = printOptionsBytes({3, 2, 0, 0, 1});
    ASSERT_TRUE(ReadPPTRecordFrom(print.get(), bytes));
    EXPECT_EQ(print->printWhat, 3);
    EXPECT_EQ(print->colorMode, 2);
    EXPECT_EQ(print->fFrameSlides, 1);
    EXPECT_EQ(PPTWrittenBytes(print.get()), bytes);
}
