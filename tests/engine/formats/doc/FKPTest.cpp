// Formatted disk pages of both kinds: the space count and the layout Write gives, reading pages
// built byte by byte (hostile ones included), the per-run extra bytes through AddPX, DeletePXAtIndex
// and Split, page equality, and the run lists of the bin tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Runs.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Exercises formatted disk pages, which are 512 bytes with the FCs first, one entry per run after
// them, bodies stacked down from the end and the run count in byte 511. Small helpers build runs
// and put them in a page with AddPX. Write then turns the page into bytes, Read rebuilds a page
// from bytes, and Match compares the two. Where bad input matters, the bytes are laid out by hand
// instead. Paragraph pages also carry a 12-byte slot per run, filled with one repeated value so
// that a slot can be followed through edits. The last tests work on run lists gathered from
// several pages through DocHelper.
constexpr uint16_t kFkpTestBold = 0x0835;  // one operand byte: 3 bytes with its opcode
constexpr uint16_t kFkpTestFontSize = 0x4A43;  // two operand bytes: 4
constexpr uint16_t kFkpTestJustify = 0x2403;  // one operand byte: 3

Ref<CHPX> fkpTestChpx(uint32_t fcMin, uint32_t fcMax, std::vector<Ref<SPRM>> sprms = {}) {
    Ref<CHPX> run = make<CHPX>(fcMin, fcMax);
    for (Ref<SPRM>& sprm : sprms) run->m_pSPRMs->addObject(std::move(sprm));
    return run;
}

// The style index is part of a paragraph run's stored body, so two runs with equal modifiers but
// different istd values do not share one. Tests choose istd to decide which runs are equal.
Ref<PAPX> fkpTestPapx(uint32_t fcMin, uint32_t fcMax, uint16_t istd, std::vector<Ref<SPRM>> sprms = {}) {
    Ref<PAPX> run = make<PAPX>(fcMin, fcMax);
    run->m_usISTD = istd;
    for (Ref<SPRM>& sprm : sprms) run->m_pSPRMs->addObject(std::move(sprm));
    return run;
}

// The cast is unchecked and the pointer is borrowed from the page's list. Use it while the page is
// alive and the index is below the run count.
PX* fkpTestRun(FKP* page, uint32_t index) { return static_cast<PX*>(page->m_pPXs->objectAtIndex(index)); }

// The result of page->Write goes back to BytesWrittenBy, so this suits pages that are expected to
// fit. Tests of a failing Write use a stream of their own.
std::vector<uint8_t> fkpTestWrite(FKP* page) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return page->Write(s); });
}

template <class Page>
Ref<Page> fkpTestRead(const std::vector<uint8_t>& bytes, bool* ok, uint32_t fcMin = 0, uint32_t fcMax = 0) {
    // The stream reads from the caller's vector, which has to outlive the Read call. The page is
    // returned even when Read fails, so a test can check both ok and how many runs were kept.
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // The bounds come from the bin table, not from the page.
    Ref<Page> page = make<Page>(fcMin, fcMax);
    *ok = page->Read(&stream, nullptr);
    return page;
}

// A page of crun runs with these FCs and word offsets (no extra bytes), bodies placed by the test.
// Entries that would reach the count byte are left out: only the count claims them.
std::vector<uint8_t> fkpTestCharacterPage(const std::vector<uint32_t>& fcs, const std::vector<uint8_t>& offsets) {
    // For n runs a caller passes n + 1 FCs, since each run ends where the next begins. With 3 FCs
    // and 2 offsets, the FCs fill bytes 0 to 11, the offsets bytes 12 and 13, and byte 511 holds
    // 2. Offsets count 2-byte words, so 253 means byte 506.
    std::vector<uint8_t> page(512, 0);
    for (size_t i = 0; i < fcs.size() && 4 * i + 4 <= 511; ++i) tsr::testing::PutLE32At(page, 4 * i, fcs[i]);
    for (size_t i = 0; i < offsets.size() && 4 * fcs.size() + i < 511; ++i) page[4 * fcs.size() + i] = offsets[i];
    page[511] = uint8_t(offsets.size());
    return page;
}

// One fill value per run, in run order: two values make a 24-byte block. The block is not freed
// here because SetExtraData keeps this very pointer, which makes it the page's. It must come from
// SafeMalloc, not from new or a local array.
void fkpTestFillSlots(FKP* page, std::initializer_list<uint8_t> fills) {
    const uint32_t length = uint32_t(fills.size()) * 12;
    uint8_t* block = static_cast<uint8_t*>(SafeMalloc(length));
    uint32_t at = 0;
    for (uint8_t fill : fills) std::memset(block + 12 * at++, fill, 12);
    page->SetExtraData(block, length);
}

// The first byte of each 12-byte slot, which the tests fill uniformly.
std::vector<uint8_t> fkpTestSlotFills(const uint8_t* block, uint32_t length) {
    std::vector<uint8_t> fills;
    for (uint32_t at = 0; at + 12 <= length; at += 12) {
        // EXPECT is needed here, as gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one. A slot with mixed bytes would mean that data was
        // moved by something other than a multiple of 12.
        for (uint32_t k = 1; k < 12; ++k) EXPECT_EQ(block[at + k], block[at]) << "slot at " << at;
        fills.push_back(block[at]);
    }
    return fills;
}

std::vector<std::pair<uint32_t, uint32_t>> fkpTestRanges(const Array* runs) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (const Ref<Object>& run : runs->objects())
        ranges.emplace_back(static_cast<PX*>(run.get())->m_fcMin, static_cast<PX*>(run.get())->m_fcMax);
    return ranges;
}

TEST(FKPSpace, EmptyRunsFillACharacterPageAt101AndAParagraphPageAt29) {
    struct Case {
        bool paragraph;
        uint32_t runs;
        uint32_t space;
    };
    // A character page stores no body for a run without modifiers; a paragraph page stores every
    // run, the 29 or 30 equal empty runs sharing one 4-byte body.
    const Case cases[] = {{false, 101, 511}, {false, 102, 515}, {true, 29, 504}, {true, 30, 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.runs) + (c.paragraph ? " paragraph runs" : " character runs"));
        // Both this page and the one read back below are made with bounds 0 and 0. Match compares
        // the bounds, so different ones would fail the test even with equal runs.
        Ref<FKP> page = c.paragraph ? Ref<FKP>(make<PAPX_FKP>(0, 0)) : Ref<FKP>(make<CHPX_FKP>(0, 0));
        for (uint32_t i = 0; i < c.runs; ++i) {
            Ref<PX> run = c.paragraph ? Ref<PX>(fkpTestPapx(i, i + 1, 0)) : Ref<PX>(fkpTestChpx(i, i + 1));
            // The index equals the current run count, so the run is appended.
            page->AddPX(run.get(), i);
        }
        EXPECT_EQ(page->GetRequiredSpace(), c.space);
        MemoryOutputStream out;
        const bool fits = c.space <= 512;
        EXPECT_EQ(page->Write(&out), fits);
        if (!fits) {
            EXPECT_EQ(out.GetPosition(), 0u) << "a page that does not fit is refused before any byte";
            continue;
        }
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(out);
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(bytes[511], c.runs);
        bool ok = false;
        Ref<FKP> again =
            c.paragraph ? Ref<FKP>(fkpTestRead<PAPX_FKP>(bytes, &ok)) : Ref<FKP>(fkpTestRead<CHPX_FKP>(bytes, &ok));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(again->Match(page.get()));
    }
}

TEST(FKPSpace, EqualRunsShareOneBodyCountedOnce) {
    Ref<CHPX_FKP> page = make<CHPX_FKP>(0x800, 0x830);
    // The temporary Ref dies at the end of the statement, so the page has to keep its own
    // reference to the run.
    page->AddPX(fkpTestChpx(0x800, 0x810, {SPRM::initWithByte(kFkpTestBold, 1)}).get(), 0);
    page->AddPX(fkpTestChpx(0x810, 0x820).get(), 1);
    page->AddPX(fkpTestChpx(0x820, 0x830, {SPRM::initWithByte(kFkpTestBold, 1)}).get(), 2);
    // Entries 4 + 3 × 5 = 19, rounded to 20; one 4-byte body at 506 with its gap byte; the count.
    EXPECT_EQ(page->GetRequiredSpace(), 20u + 5 + 1);
    const std::vector<uint8_t> bytes = fkpTestWrite(page.get());
    ASSERT_EQ(bytes.size(), 512u);
    // Three runs need four FCs, so the offsets start at byte 16. Runs 0 and 2 both hold 253, which
    // is 506 / 2, and the run without modifiers holds 0, meaning no body.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 19), (std::vector<uint8_t>{253, 0, 253}));
    // In order: body length 3, the opcode low byte first, the operand, the gap byte, and the run
    // count, which happens to be 3 as well.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 506, bytes.end()), (std::vector<uint8_t>{3, 0x35, 0x08, 1, 0, 3}));
    // Write also records the offset in the run object itself, so a written page differs from a
    // fresh one in this field.
    EXPECT_EQ(fkpTestRun(page.get(), 2)->m_cbFKPWordOffset, 253);
}

TEST(FKPLayout, FirstBodyEndsAtTheCountByteOrOneBeforeItAndLaterBodiesStackBelow) {
    struct Case {
        const char* name;
        std::vector<Ref<SPRM>> first;
        uint32_t firstStart;
        std::vector<uint8_t> tail;  // bytes 506 to 511
    };
    // A 5-byte body (odd) starts at 511 − 5; a 4-byte one (even) at 510 − 4, leaving a zero gap.
    std::vector<Case> cases;
    cases.push_back({"odd", {SPRM::initWithWord(kFkpTestFontSize, 0x20)}, 506, {4, 0x43, 0x4A, 0x20, 0, 3}});
    cases.push_back({"even", {SPRM::initWithByte(kFkpTestBold, 1)}, 506, {3, 0x35, 0x08, 1, 0, 3}});
    // The reference is not const because the modifiers are moved out of the case further down.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run before the first body has no modifiers: the first body is still placed first.
        Ref<CHPX_FKP> page = make<CHPX_FKP>(0x800, 0x820);
        page->AddPX(fkpTestChpx(0x800, 0x808).get(), 0);
        // The length has to be taken before the next statement moves the modifiers away. The extra
        // 1 is the body's leading length byte.
        const uint32_t firstLength = 1 + static_cast<SPRM*>(c.first[0].get())->GetLength();
        page->AddPX(fkpTestChpx(0x808, 0x810, std::move(c.first)).get(), 1);
        // A second, 5-byte body starts 5 below, rounded down to even.
        page->AddPX(fkpTestChpx(0x810, 0x820, {SPRM::initWithWord(kFkpTestFontSize, 0x30)}).get(), 2);
        // Both cases give 506 − 5 = 501, rounded down to 500. The body covers 500 to 504 and byte
        // 505 stays as a gap, because a word offset can only name an even start.
        const uint32_t secondStart = (c.firstStart - 5) & ~1u;
        const std::vector<uint8_t> bytes = fkpTestWrite(page.get());
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(bytes[16], 0);
        EXPECT_EQ(bytes[17] * 2u, c.firstStart);
        EXPECT_EQ(bytes[18] * 2u, secondStart);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 506, bytes.end()), c.tail);
        // The count: entries up to 20, the first body with its gap, the second with its gap, the count.
        EXPECT_EQ(page->GetRequiredSpace(), 20 + (firstLength + (firstLength % 2 ? 0 : 1)) + 6 + 1);
        // The same figure from the layout: everything from the lowest body to the page end, plus
        // the entries. With the second body at 500 that is 12 + 20 = 32, so the space count and
        // the placement in Write have to change together.
        EXPECT_EQ(page->GetRequiredSpace(), 512 - secondStart + 20);
        bool ok = false;
        Ref<CHPX_FKP> again = fkpTestRead<CHPX_FKP>(bytes, &ok, 0x800, 0x820);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(again->Match(page.get()));
    }
}

TEST(FKPLayout, ParagraphPageWithoutBlockWritesZeroSlotsAndGetExtraDataKeepsThem) {
    Ref<PAPX_FKP> page = make<PAPX_FKP>(0x800, 0x820);
    page->AddPX(fkpTestPapx(0x800, 0x810, 1).get(), 0);
    page->AddPX(fkpTestPapx(0x810, 0x820, 2, {SPRM::initWithByte(kFkpTestJustify, 1)}).get(), 1);
    // AddPX has already created a zeroed block by now. Dropping it brings the page to the state
    // without a block that this test is about.
    page->SetExtraData(nullptr, 0);
    const std::vector<uint8_t> bytes = fkpTestWrite(page.get());
    ASSERT_EQ(bytes.size(), 512u);
    // FCs to 12; entries of 13 bytes: a word offset and 12 zeros.
    for (uint32_t run = 0; run < 2; ++run) {
        // A paragraph run has a body even without modifiers, so its offset is never 0, unlike that
        // of an empty character run.
        EXPECT_NE(bytes[12 + 13 * run], 0);
        for (uint32_t k = 1; k < 13; ++k) EXPECT_EQ(bytes[12 + 13 * run + k], 0);
    }
    // GetExtraData creates a missing block on a paragraph page, one zeroed slot per run, while
    // reading m_pExtraData__ directly would show null.
    uint8_t* block = page->GetExtraData();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(page->m_ulExtraDataLength, 24u);
    EXPECT_EQ(fkpTestSlotFills(block, 24), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(page->GetExtraData(), block) << "the created block is kept";

    // Character runs have no slots, so null is the normal answer here and callers have to expect
    // it.
    Ref<CHPX_FKP> characters = make<CHPX_FKP>(0, 0);
    characters->AddPX(fkpTestChpx(0, 1).get(), 0);
    EXPECT_EQ(characters->GetExtraData(), nullptr);
}

TEST(FKPLayout, WriteFailsOnARefusingStreamAndOnABarePage) {
    Ref<CHPX_FKP> page = make<CHPX_FKP>(0, 0);
    page->AddPX(fkpTestChpx(0, 4, {SPRM::initWithByte(kFkpTestBold, 1)}).get(), 0);
    tsr::testing::FailingOutputStream refusing;
    EXPECT_FALSE(page->Write(&refusing));

    // The base class can lay out entries but has no body format of its own, so it fails only once
    // a run needs a body.
    Ref<FKP> bare = make<FKP>(0, 0);
    bare->AddPX(fkpTestChpx(0, 4).get(), 0);
    MemoryOutputStream out;
    EXPECT_TRUE(bare->Write(&out)) << "a run without modifiers needs no body";
    bare->AddPX(fkpTestChpx(4, 8, {SPRM::initWithByte(kFkpTestBold, 1)}).get(), 1);
    MemoryOutputStream out2;
    EXPECT_FALSE(bare->Write(&out2));
    // This failure comes after the layout has started, so a full page has gone out even though
    // Write returns false. A page that is too large, by contrast, writes nothing. Callers cannot
    // take the stream position as a sign of success.
    EXPECT_EQ(out2.GetPosition(), 512u) << "the stream still ends at the page end";
}

TEST(FKPRead, PagesBuiltByHand) {
    struct Case {
        const char* name;
        std::vector<uint8_t> page;
        bool ok;
        uint32_t runs;
    };
    std::vector<Case> cases;
    {
        // One body at 506: cb 3 and a bold modifier, ending at 509.
        std::vector<uint8_t> page = fkpTestCharacterPage({0x800, 0x810, 0x820}, {0, 253});
        page[506] = 3, page[507] = 0x35, page[508] = 0x08, page[509] = 1;
        cases.push_back({"a body ending at 509", page, true, 2});
        // The same body two bytes on runs over the count byte.
        std::vector<uint8_t> late = fkpTestCharacterPage({0x800, 0x810, 0x820}, {0, 254});
        // Offset 254 is byte 508, so a length of 3 claims bytes 509 to 511, and 511 is the run
        // count. Read has to refuse the body on its end, not only on its start.
        late[508] = 3, late[509] = 0x35, late[510] = 0x08;
        // The run before it stays read.
        cases.push_back({"a body ending past 510", late, false, 1});
    }
    {
        std::vector<uint8_t> page = fkpTestCharacterPage({0x800, 0x810}, {0});
        // 200 runs would need 4 × 201 + 200 = 1004 bytes of entries, so the count has to be
        // checked against the page size before any entry is read.
        page[511] = 200;
        cases.push_back({"crun 200", page, false, 0});
    }
    {
        // 102 FCs and 101 offsets take 408 + 101 = 509 bytes, below the count byte. One more run
        // takes 412 + 102 = 514 and is refused as a whole, with no run kept.
        std::vector<uint32_t> fcs(102);
        for (uint32_t i = 0; i < 102; ++i) fcs[i] = 0x800 + i;
        cases.push_back(
            {"101 runs without bodies", fkpTestCharacterPage(fcs, std::vector<uint8_t>(101, 0)), true, 101});
        fcs.push_back(0x900);
        cases.push_back({"102 runs", fkpTestCharacterPage(fcs, std::vector<uint8_t>(102, 0)), false, 0});
    }
    // The first run has a good range, yet none is kept: the order of all FCs is checked before any
    // run is made, unlike a bad body, which keeps the runs before it.
    cases.push_back({"decreasing FCs", fkpTestCharacterPage({0x800, 0x820, 0x810}, {0, 0}), false, 0});
    // A count of 0 is a valid page, not an error.
    cases.push_back({"no runs", fkpTestCharacterPage({0x800}, {}), true, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        Ref<CHPX_FKP> page = fkpTestRead<CHPX_FKP>(c.page, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(page->m_pPXs->count(), c.runs);
    }

    // A paragraph page holds at most 29 runs: 30 entries reach the count byte.
    std::vector<uint8_t> paragraphs(512, 0);
    // 30 runs need 4 + 30 × 17 = 514 bytes of entries, while 29 need 497. The FCs are all zero,
    // and so not decreasing, which leaves the count as the cause.
    paragraphs[511] = 30;
    bool ok = true;
    EXPECT_EQ(fkpTestRead<PAPX_FKP>(paragraphs, &ok)->m_pPXs->count(), 0u);
    EXPECT_FALSE(ok);
}

TEST(FKPRead, WordOffsetIntoTheRunEntriesGivesARunWithoutModifiers) {
    // Entries end at 4 × 3 + 2 = 14: offsets 2 × 2 and 2 × 6 point into them.
    std::vector<uint8_t> page = fkpTestCharacterPage({0x800, 0x810, 0x820}, {2, 6});
    bool ok = false;
    Ref<CHPX_FKP> read = fkpTestRead<CHPX_FKP>(page, &ok);
    // Such an offset is not a read error: the run keeps its range and only loses its modifiers.
    ASSERT_TRUE(ok);
    ASSERT_EQ(read->m_pPXs->count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(fkpTestRun(read.get(), i)->m_pSPRMs->count(), 0u);
    EXPECT_EQ(fkpTestRanges(read->m_pPXs.get()),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x800, 0x810}, {0x810, 0x820}}));
}

TEST(FKPRead, BarePageFailsAtItsFirstRunAndAShortPageRaises) {
    bool ok = true;
    Ref<FKP> bare = fkpTestRead<FKP>(fkpTestCharacterPage({0x800, 0x810}, {0}), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bare->m_pPXs->count(), 0u);

    const std::vector<uint8_t> shortPage(511, 0);
    // A stream that ends early raises a read error instead of returning false, so callers of Read
    // have two kinds of failure to handle.
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { fkpTestRead<CHPX_FKP>(shortPage, &ok); }));
}

TEST(FKPRead, ParagraphPageKeepsItsSlotsAndRunsAndWritesThemBack) {
    Ref<PAPX_FKP> page = make<PAPX_FKP>(0x800, 0x830);
    page->AddPX(fkpTestPapx(0x800, 0x810, 5, {SPRM::initWithByte(kFkpTestJustify, 1)}).get(), 0);
    page->AddPX(fkpTestPapx(0x810, 0x820, 0).get(), 1);
    page->AddPX(fkpTestPapx(0x820, 0x830, 5, {SPRM::initWithByte(kFkpTestJustify, 1)}).get(), 2);
    fkpTestFillSlots(page.get(), {0xA1, 0xB2, 0xC3});
    const std::vector<uint8_t> bytes = fkpTestWrite(page.get());
    // Four FCs put the first entry at byte 16. An entry is 13 bytes, so 26 further is the entry of
    // run 2 and 13 further that of run 1.
    EXPECT_EQ(bytes[16], bytes[16 + 26]) << "equal style and modifiers share a body";
    EXPECT_NE(bytes[16], bytes[16 + 13]) << "a different style index does not";
    bool ok = false;
    Ref<PAPX_FKP> read = fkpTestRead<PAPX_FKP>(bytes, &ok, 0x800, 0x830);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(read->Match(page.get()));
    EXPECT_EQ(static_cast<PAPX*>(fkpTestRun(read.get(), 2))->m_usISTD, 5);
    ASSERT_EQ(read->m_ulExtraDataLength, 36u);
    EXPECT_EQ(fkpTestSlotFills(read->m_pExtraData__, 36), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3}));
    // Writing the page that was read gives the same bytes, so body placement, sharing and slots
    // all survive a round trip.
    EXPECT_EQ(fkpTestWrite(read.get()), bytes);
}

TEST(FKPRead, RunsSharingABodyAreReadAsRunsOfTheirOwn) {
    // Three of four paragraph runs point at one body of two modifiers; a body is read once and the
    // later runs take a copy, which must still be a run of its own.
    Ref<PAPX_FKP> page = make<PAPX_FKP>(0x800, 0x840);
    // Runs 0, 2 and 3 are equal and share a body. Run 1 sits between them with its own style and
    // one modifier, so a reader that merely repeated the previous body would be caught.
    const uint32_t istds[] = {7, 2, 7, 7};
    for (uint32_t i = 0; i < 4; ++i) {
        std::vector<Ref<SPRM>> sprms = {SPRM::initWithByte(kFkpTestJustify, 1)};
        if (istds[i] == 7) sprms.push_back(SPRM::initWithWord(kFkpTestFontSize, 24));
        page->AddPX(fkpTestPapx(0x800 + 0x10 * i, 0x810 + 0x10 * i, istds[i], std::move(sprms)).get(), i);
    }
    const std::vector<uint8_t> bytes = fkpTestWrite(page.get());
    // Five FCs, then an offset and a 12-byte slot a run.
    ASSERT_EQ(bytes[20], bytes[20 + 26]);
    ASSERT_EQ(bytes[20], bytes[20 + 39]);
    ASSERT_NE(bytes[20], bytes[20 + 13]);
    bool ok = false;
    Ref<PAPX_FKP> read = fkpTestRead<PAPX_FKP>(bytes, &ok, 0x800, 0x840);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(read->Match(page.get())) << "every run with its own range, style and modifiers";
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<PAPX*>(fkpTestRun(read.get(), i))->m_usISTD, istds[i]);

    // Editing one run's modifier, or its list, leaves the runs that shared its body as they were read.
    fkpTestRun(read.get(), 2)->FindSPRM(kFkpTestFontSize)->m_wParam = 36;
    fkpTestRun(read.get(), 3)->m_pSPRMs->removeAllObjects();
    EXPECT_EQ(fkpTestRun(read.get(), 0)->FindSPRM(kFkpTestFontSize)->m_wParam, 24);
    EXPECT_EQ(fkpTestRun(read.get(), 2)->m_pSPRMs->count(), 2u);
    EXPECT_TRUE(fkpTestRun(read.get(), 0)->MatchProperties(fkpTestRun(page.get(), 0)));
}

// Runs 0x800-0x820 and 0x820-0x900 with slots filled 0xA1 and 0xB2.
Ref<PAPX_FKP> fkpTestTwoRunPage() {
    Ref<PAPX_FKP> page = make<PAPX_FKP>(0x800, 0x900);
    page->AddPX(fkpTestPapx(0x800, 0x820, 3, {SPRM::initWithByte(kFkpTestJustify, 1)}).get(), 0);
    page->AddPX(fkpTestPapx(0x820, 0x900, 4).get(), 1);
    fkpTestFillSlots(page.get(), {0xA1, 0xB2});
    return page;
}

TEST(FKPEdit, SplitDividesARunOrInsertsAnEmptyOneWithItsSlot) {
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        uint32_t fc;
        bool allowEmpty;
        Ranges ranges;  // empty when nothing changes
        uint32_t newIndex;
        std::vector<uint8_t> slots;
    };
    // A split inside a run always divides it. On a run boundary, it does nothing unless empty runs
    // are allowed, and then a zero-length run is inserted.
    const Case cases[] = {
        {0x810, false, {{0x800, 0x810}, {0x810, 0x820}, {0x820, 0x900}}, 1, {0xA1, 0xA1, 0xB2}},
        {0x810, true, {{0x800, 0x810}, {0x810, 0x820}, {0x820, 0x900}}, 1, {0xA1, 0xA1, 0xB2}},
        {0x820, false, {}, 0, {}},
        {0x820, true, {{0x800, 0x820}, {0x820, 0x820}, {0x820, 0x900}}, 1, {0xA1, 0xA1, 0xB2}},
        {0x900, false, {}, 0, {}},
        {0x900, true, {{0x800, 0x820}, {0x820, 0x900}, {0x900, 0x900}}, 2, {0xA1, 0xB2, 0xB2}},
        // Before the first run there is no slot to repeat: the new one is zeros.
        {0x800, true, {{0x800, 0x800}, {0x800, 0x820}, {0x820, 0x900}}, 0, {0x00, 0xA1, 0xB2}},
        {0x800, false, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fc) + (c.allowEmpty ? " allowing empty" : ""));
        Ref<PAPX_FKP> page = fkpTestTwoRunPage();
        PX* added = page->Split(c.fc, c.allowEmpty);
        if (c.ranges.empty()) {
            EXPECT_EQ(added, nullptr);
            EXPECT_TRUE(page->Match(fkpTestTwoRunPage().get()));
            EXPECT_EQ(fkpTestSlotFills(page->m_pExtraData__, page->m_ulExtraDataLength),
                      (std::vector<uint8_t>{0xA1, 0xB2}));
            continue;
        }
        EXPECT_EQ(fkpTestRanges(page->m_pPXs.get()), c.ranges);
        ASSERT_EQ(added, fkpTestRun(page.get(), c.newIndex));
        // The copy carries the properties of the run it came from.
        const uint32_t source = c.newIndex == 0 ? 1 : c.fc == 0x820 ? 2 : c.newIndex - 1;
        EXPECT_TRUE(added->MatchProperties(fkpTestRun(page.get(), source)));
        ASSERT_EQ(page->m_ulExtraDataLength, 36u);
        EXPECT_EQ(fkpTestSlotFills(page->m_pExtraData__, 36), c.slots);
    }
}

TEST(FKPEdit, AddAndDeleteMoveTheSlotsWithTheRuns) {
    Ref<PAPX_FKP> page = fkpTestTwoRunPage();
    // The index alone decides the place: this range overlaps the first run's, and AddPX takes it
    // as given. The slots behind the index move up by 12 bytes and the new one is zeros.
    page->AddPX(fkpTestPapx(0x810, 0x820, 7).get(), 1);
    EXPECT_EQ(page->m_ulExtraDataLength, 36u);
    EXPECT_EQ(fkpTestSlotFills(page->m_pExtraData__, 36), (std::vector<uint8_t>{0xA1, 0x00, 0xB2}));
    page->AddPX(fkpTestPapx(0x900, 0x910, 8).get(), 99);
    EXPECT_EQ(static_cast<PAPX*>(fkpTestRun(page.get(), 3))->m_usISTD, 8) << "past the end appends";
    EXPECT_EQ(fkpTestSlotFills(page->m_pExtraData__, 48), (std::vector<uint8_t>{0xA1, 0x00, 0xB2, 0x00}));

    // The slot has to go with its run. If 0xA1 stayed, each later run would be paired with the
    // slot of its neighbour.
    page->DeletePXAtIndex(0);
    EXPECT_EQ(page->m_pPXs->count(), 3u);
    EXPECT_EQ(page->m_ulExtraDataLength, 36u);
    EXPECT_EQ(fkpTestSlotFills(page->m_pExtraData__, 36), (std::vector<uint8_t>{0x00, 0xB2, 0x00}));
    // Three runs are left, so 3 is the first index out of range.
    page->DeletePXAtIndex(3);
    EXPECT_EQ(page->m_pPXs->count(), 3u) << "an index past the runs changes nothing";
    EXPECT_EQ(page->m_ulExtraDataLength, 36u);

    // Without a block the new slot is created with zeros for every run.
    Ref<PAPX_FKP> bare = make<PAPX_FKP>(0, 0);
    bare->AddPX(fkpTestPapx(0, 1, 0).get(), 0);
    bare->AddPX(fkpTestPapx(1, 2, 0).get(), 1);
    EXPECT_EQ(fkpTestSlotFills(bare->m_pExtraData__, bare->m_ulExtraDataLength), (std::vector<uint8_t>{0, 0}));

    Ref<CHPX_FKP> characters = make<CHPX_FKP>(0, 0);
    characters->AddPX(fkpTestChpx(0, 1).get(), 0);
    characters->DeletePXAtIndex(0);
    EXPECT_EQ(characters->m_pExtraData__, nullptr);
}

TEST(FKPEdit, MatchComparesRunsAndBoundsButNotTheExtraBytes) {
    Ref<PAPX_FKP> page = fkpTestTwoRunPage();
    Ref<PAPX_FKP> other = fkpTestTwoRunPage();
    fkpTestFillSlots(other.get(), {0x11, 0x22});
    // Slots and page position are storage details, so pages that differ in them still match.
    other->m_ulPageNumberPosition = 40;
    EXPECT_TRUE(page->Match(other.get()));
    other->m_fcMax = 0x901;
    EXPECT_FALSE(page->Match(other.get()));
    // Each difference is undone or followed by another that also breaks the match. Restoring the
    // bound here makes the style index the only cause of the next mismatch.
    other->m_fcMax = 0x900;
    static_cast<PAPX*>(fkpTestRun(other.get(), 1))->m_usISTD = 9;
    EXPECT_FALSE(page->Match(other.get()));
    other->DeletePXAtIndex(1);
    EXPECT_FALSE(page->Match(other.get()));
}

TEST(FKPEdit, SetExtraDataWithTheHeldBlockChangesNothing) {
    Ref<PAPX_FKP> page = fkpTestTwoRunPage();
    uint8_t* block = page->m_pExtraData__;
    // The length 5 is ignored along with the pointer. Releasing the old block before storing the
    // new one would leave the page holding freed memory in this case.
    page->SetExtraData(block, 5);
    EXPECT_EQ(page->m_pExtraData__, block);
    EXPECT_EQ(page->m_ulExtraDataLength, 24u);
}

TEST(DocRunLists, GatherPutBackAndFindByFC) {
    Ref<DOCDocument> document = make<DOCDocument>();
    Ref<PlcBtePapx> table = make<PlcBtePapx>();
    Ref<PAPX_FKP> first = make<PAPX_FKP>(0x800, 0x830);
    for (uint32_t i = 0; i < 3; ++i) first->AddPX(fkpTestPapx(0x800 + 0x10 * i, 0x810 + 0x10 * i, i).get(), i);
    fkpTestFillSlots(first.get(), {1, 2, 3});
    Ref<PAPX_FKP> second = make<PAPX_FKP>(0x830, 0x850);
    for (uint32_t i = 0; i < 2; ++i) second->AddPX(fkpTestPapx(0x830 + 0x10 * i, 0x840 + 0x10 * i, 9).get(), i);
    // The second page has no block, so gathering has to fill in zeros for its two runs. Otherwise
    // the slots would no longer line up with the joined run list.
    second->SetExtraData(nullptr, 0);
    table->AddElement(first, 0);
    table->AddElement(second, 1);

    bool writeEmpty = false;
    uint32_t skip = 0, length = 0;
    uint8_t* block = nullptr;
    Ref<MutableArray> runs = DocHelper::GetFKPPXs(document.get(), table.get(), &writeEmpty, &skip, &block, &length);
    ASSERT_EQ(runs->count(), 5u);
    EXPECT_EQ(runs->objectAtIndex(3), second->m_pPXs->objectAtIndex(0)) << "runs are shared, not copied";
    EXPECT_TRUE(writeEmpty);
    EXPECT_EQ(skip, 12u);
    ASSERT_EQ(length, 60u);
    EXPECT_EQ(fkpTestSlotFills(block, length), (std::vector<uint8_t>{1, 2, 3, 0, 0}));

    EXPECT_EQ(DocHelper::GetPXOffsetByFC(runs.get(), 0x800), 0u);
    // A run's end is exclusive: 0x82F still belongs to run 2, which ends at 0x830, and 0x830
    // itself belongs to run 3.
    EXPECT_EQ(DocHelper::GetPXOffsetByFC(runs.get(), 0x82F), 2u);
    EXPECT_EQ(DocHelper::GetPXOffsetByFC(runs.get(), 0x830), 3u);
    // The result 0 is also the index of the first run, so a caller that may pass an FC past the
    // end has to tell the two apart itself.
    EXPECT_EQ(DocHelper::GetPXOffsetByFC(runs.get(), 0x850), 0u) << "past every run";

    // All runs go into one new page that replaces both old ones, with bounds from the first run's
    // start to the last run's end. The block must not be freed or reused by the caller afterwards.
    DocHelper::CreateFKPForPXs(table.get(), runs.get(), block, length, skip, writeEmpty);
    ASSERT_EQ(table->m_pElements->count(), 1u);
    EXPECT_EQ(table->m_uiElements, 1u);
    PAPX_FKP* page = dynamic_cast<PAPX_FKP*>(table->m_pElements->objectAtIndex(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_fcMin, 0x800u);
    EXPECT_EQ(page->m_fcMax, 0x850u);
    EXPECT_EQ(page->m_pPXs->count(), 5u);
    EXPECT_EQ(page->m_pExtraData__, block) << "the page takes the block over";
    EXPECT_EQ(fkpTestRanges(page->m_pPXs.get()), fkpTestRanges(runs.get()));

    Ref<PlcBteChpx> characters = make<PlcBteChpx>();
    Ref<CHPX_FKP> chars = make<CHPX_FKP>(0x800, 0x810);
    chars->AddPX(fkpTestChpx(0x800, 0x810).get(), 0);
    characters->AddElement(chars, 0);
    // A non-null marker that is never dereferenced. It shows that GetFKPPXs itself sets the block
    // to null for character runs, just as writeEmpty and skip still hold the paragraph values and
    // have to be reset.
    block = reinterpret_cast<uint8_t*>(1);
    Ref<MutableArray> characterRuns =
        DocHelper::GetFKPPXs(document.get(), characters.get(), &writeEmpty, &skip, &block, nullptr);
    EXPECT_EQ(characterRuns->count(), 1u);
    EXPECT_FALSE(writeEmpty);
    EXPECT_EQ(skip, 0u);
    EXPECT_EQ(block, nullptr);
}

TEST(DocRunLists, SplitWithoutABlockLengthOrWithCharacterRuns) {
    Ref<MutableArray> runs = MutableArray::create();
    runs->addObject(fkpTestChpx(0x800, 0x820, {SPRM::initWithByte(kFkpTestBold, 1)}));
    runs->addObject(fkpTestChpx(0x820, 0x900));
    uint8_t* block = nullptr;
    // A null length pointer is accepted here because character runs have no slots to count. The
    // new run is the second half, 0x810 to 0x820, with a copy of the bold modifier.
    PX* added = DocHelper::SplitPXs(runs.get(), &block, nullptr, 0, 0x810, false);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(block, nullptr) << "runs without extra bytes get no block";
    EXPECT_EQ(added->m_pSPRMs->count(), 1u);
    EXPECT_EQ(fkpTestRanges(runs.get()),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x800, 0x810}, {0x810, 0x820}, {0x820, 0x900}}));
    // Allowing empty runs does not help here: 0x7FF lies before the first run, whereas a split
    // exactly at a run's start would insert one. The list stays at three runs.
    EXPECT_EQ(DocHelper::SplitPXs(runs.get(), nullptr, nullptr, 0, 0x7FF, true), nullptr)
        << "an FC before every run divides nothing";
    EXPECT_EQ(runs->count(), 3u);
}

}  // namespace
}  // namespace tsr
