// The file information block: its pair objects, the FIB written for each version (sizes,
// offsets, padding), the pair count deciding what is read, the counts that steer or fail the
// reader, and the raw block of uninterpreted tables.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_FIB.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/FIBPairSlots.h"
#include "engine/formats/doc/GenericUnknown.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/String.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using Bytes = std::vector<uint8_t>;
using FibPair = std::pair<uint32_t, uint32_t>;

// Calls visit(fc, lcb) on every pair of the FIB in file order, fcAfd/lcbAfd last: 164 of them.
template <typename Visit>
void forEachFibPairField(FIB* fib, Visit visit) {
    // Hands both halves of a pair object to the visitor by reference, so the same walk serves for
    // reading values and for overwriting them.
    auto object = [&](FC_LCB* pair) { visit(pair->m_fc, pair->m_lcb); };
    // The slot table fixes the order. Each slot holds pointers to members, and only those that are
    // set are visited: a slot may stand for a plain fc/lcb couple, one pair object or a
    // page-description object.
    ForEachFIBPairSlot([&](const FIBPairSlot& slot) {
        if (slot.fc) visit(fib->*slot.fc, fib->*slot.lcb);
        if (slot.pair) object((fib->*slot.pair).get());
        // An older page-description object counts as two pairs and the newer kind below as three,
        // so one such slot moves the index of every later pair by two or three.
        if (slot.pgdOld) {
            object((fib->*slot.pgdOld)->m_pPgd.get());
            object((fib->*slot.pgdOld)->m_pBkd.get());
        }
        if (slot.pgd) {
            object((fib->*slot.pgd)->m_pPgd.get());
            object((fib->*slot.pgd)->m_pBkd.get());
            object((fib->*slot.pgd)->m_pData.get());
        }
    });
    // This couple is visited after the slot walk and takes index 163. The count of 164 is 0xA4,
    // the cbRgFcLcb that the 2003 form carries.
    visit(fib->fcAfd, fib->lcbAfd);
}

std::vector<FibPair> fibPairsInFileOrder(const FIB* fib) {
    std::vector<FibPair> pairs;
    // The cast only lets the shared walk accept a const FIB. This visitor copies the values and
    // changes nothing.
    forEachFibPairField(const_cast<FIB*>(fib), [&](uint32_t& fc, uint32_t& lcb) { pairs.emplace_back(fc, lcb); });
    return pairs;
}

// Gives pair i the values (i + 1, 1000 + i), so that any pair out of place shows.
void numberFibPairs(FIB* fib) {
    uint32_t i = 0;
    forEachFibPairField(fib, [&](uint32_t& fc, uint32_t& lcb) {
        fc = i + 1;
        // The increment comes last, after both values have used the same i. The first pair becomes
        // (1, 1000) and the last (164, 1163), so no pair is (0, 0) and an unread pair can be told
        // from a read one.
        lcb = 1000 + i++;
    });
}

Bytes writeFibBytes(DOCDocument* document) {
    // Writing also changes the document: WriteFIB leaves the offset of cbMac in m_ulCBMacPosition,
    // which the tests below check.
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return DocHelper::WriteFIB(document, s); });
}

bool readFibBytes(const Bytes& bytes, DOCDocument* document) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // A false result does not mean an untouched document, since fields read before the failure
    // keep their new values.
    return DocHelper::ReadFIB(&stream, nullptr, nullptr, document, nullptr, nullptr);
}

// What the model-to-file conversion sets up for a document that had no DOC file.
void setUpNewDocumentFib(FIB* fib, uint32_t textLength) {
    // Reset has to come first because it puts defaults back over most fields. It leaves nProduct
    // and cswNew as they were, so both are set explicitly below.
    fib->Reset();
    fib->nProduct = 0x6071;
    fib->Lid = 0x409;
    fib->fExtChar = true;
    fib->fWhichTblStm = true;
    fib->cQuickSaves = 15;
    fib->nFibBack = 0xBF;
    fib->flags2 = 0x10;
    fib->ccpText = textLength;
    // A cswNew of 2 stands for the two words that follow it, nFibNew and cQuickSavesNew. Together
    // with nFibNew 0x10C it makes the writer emit all 164 pairs, while nFib in FibBase stays 0xC1.
    fib->cswNew = 2;
    fib->nFibNew_ = 0x10C;
}

// The head of a FIB up to and including cbRgFcLcb: FibBase (nFib 0xC1), csw 14, cslw 22.
Bytes fibHeadBytes(uint16_t cbRgFcLcb) {
    // The parts add up to 154 bytes: 32 of FibBase, 2 + 28 for csw and its words, 2 + 88 for cslw
    // and its longs, and 2 for the pair count. Hence csw stands at 32, cslw at 62, cbRgFcLcb at
    // 152 and the first pair at 154.
    Bytes bytes;
    tsr::testing::AppendLE16(bytes, 0xA5EC);
    tsr::testing::AppendLE16(bytes, 0xC1);
    // The rest of FibBase is zero, so every flag is clear. In particular fEncrypted is off, which
    // would otherwise end the read after these 32 bytes.
    bytes.resize(32, 0);
    tsr::testing::AppendLE16(bytes, 14);
    // Each word holds 0x100 plus its index, so a test can name the word a field came from: lidFE
    // is the fourteenth and reads 0x10D.
    for (int i = 0; i < 14; ++i) tsr::testing::AppendLE16(bytes, 0x100 + i);
    tsr::testing::AppendLE16(bytes, 22);
    // The longs are numbered in the same way: cbMac is the first, 0x20000, and fcIslandLim the
    // last, 0x20000 + 21 = 0x20015.
    for (int i = 0; i < 22; ++i) tsr::testing::AppendLE32(bytes, 0x20000 + i);
    tsr::testing::AppendLE16(bytes, cbRgFcLcb);
    return bytes;
}

void appendNumberedPairs(Bytes& bytes, uint32_t count) {
    // Uses the numbering of numberFibPairs, so pairs read from these bytes can be compared by
    // index alone.
    for (uint32_t i = 0; i < count; ++i) {
        tsr::testing::AppendLE32(bytes, i + 1);
        tsr::testing::AppendLE32(bytes, 1000 + i);
    }
}

TEST(FIBPairObjects, MatchComparesLengthsOnly) {
    auto pair = [](uint32_t fc, uint32_t lcb) {
        Ref<FC_LCB> p = make<FC_LCB>();
        p->m_fc = fc;
        p->m_lcb = lcb;
        return p;
    };
    // The offsets differ and the lengths agree, which counts as a match. The next line turns this
    // round: equal offsets do not help when the lengths are 20 and 21.
    EXPECT_TRUE(pair(10, 20)->Match(pair(30, 20).get()));
    EXPECT_FALSE(pair(10, 20)->Match(pair(10, 21).get()));

    Ref<FCPGDOLD> oldA = make<FCPGDOLD>(), oldB = make<FCPGDOLD>();
    // An offset changed inside a nested pair must not matter either. The length set next is in the
    // second pair, which shows that the comparison goes past m_pPgd.
    oldA->m_pPgd->m_fc = 7;
    EXPECT_TRUE(oldA->Match(oldB.get()));
    oldA->m_pBkd->m_lcb = 1;
    EXPECT_FALSE(oldA->Match(oldB.get()));

    Ref<FCPGD> a = make<FCPGD>(), b = make<FCPGD>();
    a->m_pBkd->m_fc = 9;
    EXPECT_TRUE(a->Match(b.get()));
    // The newer object has a third pair, m_pData, and a difference there alone has to break the
    // match.
    a->m_pData->m_lcb = 1;
    EXPECT_FALSE(a->Match(b.get()));
}

TEST(FIBReset, RestoresDefaultsAndKeepsFibBaseAndPageDescriptions) {
    Ref<FIB> fib = make<FIB>();
    fib->m_nFibVer = 0x101;
    fib->nProduct = 0x2000;
    fib->lidFE = 7;
    fib->cbMac = 99;
    fib->pnFbpPapFirst = 3;
    fib->fcDop = 5;
    fib->m_plcffndRef->m_lcb = 8;
    // Only the address is remembered, to see whether Reset puts a new pair object in place. It is
    // compared later and never followed.
    FC_LCB* oldFootnoteRef = fib->m_plcffndRef.get();
    FCPGD* mother = fib->m_pFcpgdMother.get();
    mother->m_pPgd->m_lcb = 4;
    fib->cswNew = 2;
    // The fields above were given values other than their defaults, so each check below shows
    // whether Reset restored that field or left it alone.
    fib->Reset();
    EXPECT_EQ(fib->m_nFibVer, 0xC1);
    EXPECT_EQ(fib->nProduct, 0x2000);
    EXPECT_EQ(fib->lidFE, 0x409);
    EXPECT_EQ(fib->cbMac, 0);
    EXPECT_EQ(fib->pnFbpPapFirst, 0xFFFFF);
    EXPECT_EQ(fib->fcDop, 0u);
    // Reset replaces plain pair objects rather than clearing them, so a raw pointer to one must
    // not be used after a Reset.
    EXPECT_NE(fib->m_plcffndRef.get(), oldFootnoteRef);
    EXPECT_EQ(fib->m_plcffndRef->m_lcb, 0u);
    // Page-description objects are treated differently: the same object stays, with its contents.
    // A caller that wants them empty has to clear them itself.
    EXPECT_EQ(fib->m_pFcpgdMother.get(), mother);
    EXPECT_EQ(mother->m_pPgd->m_lcb, 4u);
    // cswNew survives as well, so a FIB that once had the newer tail keeps it after Reset until
    // someone changes the field.
    EXPECT_EQ(fib->cswNew, 2);
}

TEST(WriteFIB, DefaultFibIs900BytesPaddedTo1024) {
    Ref<DOCDocument> document = make<DOCDocument>();
    // An untouched FIB has cswNew 0 and gets 0x5D = 93 pairs: 154 + 93 * 8 = 898 for the offset of
    // cswNew, plus its own two bytes makes 900.
    const Bytes bytes = writeFibBytes(document.get());
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 0), 0xA5EC);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 2), 0xC1);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 32), 14);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 34), 0x6A62);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 60), 0x409);  // lidFE
    EXPECT_EQ(tsr::testing::LE16At(bytes, 62), 22);
    EXPECT_EQ(tsr::testing::LE32At(bytes, 68), 0x13A13u);  // lProductCreated
    EXPECT_EQ(tsr::testing::LE32At(bytes, 108), 0xFFFFFu);  // pnFbpChpFirst
    EXPECT_EQ(tsr::testing::LE16At(bytes, 152), 0x5D);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 898), 0);  // cswNew
    // The padding must be zeros: 1024 - 900 = 124 bytes.
    EXPECT_EQ(Bytes(bytes.begin() + 900, bytes.end()), Bytes(124, 0));
    // cbMac is the first long, right after cslw: 32 + 2 + 28 + 2 = 64. The position depends only
    // on the fixed head, so it is the same for every version written.
    EXPECT_EQ(document->m_pFIB->m_ulCBMacPosition, 64u);
}

TEST(WriteFIB, NewDocumentFibIs1472BytesPaddedTo1536) {
    Ref<DOCDocument> document = make<DOCDocument>();
    FIB* fib = document->m_pFIB.get();
    setUpNewDocumentFib(fib, 1);
    fib->cbMac = 0x1234;
    // This is a field of its own beside cQuickSaves. It goes into the last word of the FIB, while
    // cQuickSaves occupies four bits of the flag word at offset 10.
    fib->cQuickSavesNew_ = 3;
    const Bytes bytes = writeFibBytes(document.get());
    ASSERT_EQ(bytes.size(), 1536u);
    EXPECT_EQ(fib->m_ulCBMacPosition, 64u);
    EXPECT_EQ(tsr::testing::LE32At(bytes, 64), 0x1234u);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 10), 0x12F0);  // cQuickSaves 15 (bits 4-7), fWhichTblStm, fExtChar
    EXPECT_EQ(tsr::testing::LE16At(bytes, 152), 0xA4);
    // All 164 pairs put cswNew at 154 + 164 * 8 = 1466. Three words follow from there, which ends
    // the FIB at 1472 and leaves 64 bytes up to the third sector boundary.
    EXPECT_EQ(tsr::testing::LE16At(bytes, 1466), 2);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 1468), 0x10C);
    EXPECT_EQ(tsr::testing::LE16At(bytes, 1470), 3);
    EXPECT_EQ(Bytes(bytes.begin() + 1472, bytes.end()), Bytes(64, 0));
}

// Every value survives a write and a read at each version the writer distinguishes.
TEST(WriteFIB, EachVersionReadsBackItsPairBlocks) {
    struct Case {
        uint16_t nFibNew;
        uint16_t cbRgFcLcb;
    };
    // Each row couples a version with the pair count it must produce: 93, 108, 136 and 164 pairs.
    for (const Case& c : {Case{0xC1, 0x5D}, Case{0xD9, 0x6C}, Case{0x101, 0x88}, Case{0x10C, 0xA4}}) {
        SCOPED_TRACE(c.nFibNew);
        Ref<DOCDocument> written = make<DOCDocument>();
        FIB* fib = written->m_pFIB.get();
        // All 164 pairs are numbered even for versions that write fewer, so a pair written or read
        // beyond the version's own blocks would show as a nonzero value.
        numberFibPairs(fib);
        fib->nProduct = 0x1111;
        // Negative values here and in lKey and pnLvcFirst_W6 check that the sign survives the trip
        // through unsigned bytes.
        fib->pnNext = -2;
        fib->fDot = fib->fComplex = fib->fFarEast = fib->fObfuscated = true;
        fib->cQuickSaves = 9;
        fib->lKey = -5;
        fib->Envr = 1;
        fib->flags2 = 0x30;
        fib->Chs = 3;
        fib->chsTables = 4;
        fib->pnLvcFirst_W6 = -3;
        fib->ccpHdrTxbx = 77;
        fib->fcIslandLim = 88;
        fib->dwHighDateTime = 0xABCDEF;
        // 0xC1 is the form without the newer tail, so cswNew keeps its default of 0 and the
        // version comes from FibBase.
        if (c.nFibNew != 0xC1) {
            fib->cswNew = 2;
            fib->nFibNew_ = c.nFibNew;
            fib->cQuickSavesNew_ = 5;
        }
        const Bytes bytes = writeFibBytes(written.get());
        EXPECT_EQ(tsr::testing::LE16At(bytes, 152), c.cbRgFcLcb);

        Ref<DOCDocument> read = make<DOCDocument>();
        ASSERT_TRUE(readFibBytes(bytes, read.get()));
        const FIB* back = read->m_pFIB.get();
        const std::vector<FibPair> all = fibPairsInFileOrder(fib);
        // Only the pairs belonging to this version are expected back. For 0xD9 that is the first
        // 108 of the 164 numbered ones.
        const std::vector<FibPair> expected(all.begin(), all.begin() + c.cbRgFcLcb);
        std::vector<FibPair> got = fibPairsInFileOrder(back);
        got.resize(c.cbRgFcLcb);
        EXPECT_EQ(got, expected);
        // The first pair after the version's last one must still be empty. At 0xA4 there is no
        // such pair, and the index would run past the vector.
        if (c.cbRgFcLcb < 0xA4) {
            EXPECT_EQ(fibPairsInFileOrder(back)[c.cbRgFcLcb], FibPair(0, 0));
        }
        EXPECT_EQ(back->nProduct, 0x1111);
        EXPECT_EQ(back->pnNext, -2);
        EXPECT_TRUE(back->fDot && back->fComplex && back->fFarEast && back->fObfuscated);
        // The flags share one word, so those left clear are checked too: a wrong mask could switch
        // on a neighbour of a flag that was set.
        EXPECT_FALSE(back->fGlsy || back->fHasPic || back->fWhichTblStm || back->fExtChar);
        EXPECT_EQ(back->cQuickSaves, 9);
        EXPECT_EQ(back->lKey, -5);
        EXPECT_EQ(back->Envr, 1);
        EXPECT_EQ(back->flags2, 0x30);
        EXPECT_EQ(back->Chs, 3);
        EXPECT_EQ(back->chsTables, 4);
        EXPECT_EQ(back->pnLvcFirst_W6, -3);
        EXPECT_EQ(back->ccpHdrTxbx, 77u);
        EXPECT_EQ(back->fcIslandLim, 88u);
        EXPECT_EQ(back->cswNew, fib->cswNew);
        // GetnFib has to give nFibNew_ where cswNew is 2 and the FibBase version where it is 0, so
        // callers need not look at cswNew themselves.
        EXPECT_EQ(back->GetnFib(), c.nFibNew);
        EXPECT_EQ(back->cQuickSavesNew_, fib->cQuickSavesNew_);
    }
}

// The pair count decides how many pairs are read and where cswNew stands.
TEST(ReadFIB, PairCountDecidesTheBlocksRead) {
    struct Case {
        uint16_t cbRgFcLcb;
        uint32_t pairsRead;  // stored before cswNew
        uint32_t extraBytes;
    };
    // Counts between two known forms show the rounding. 0x10 is still read as the smallest block
    // of 93, and 0x89 to 0xA3 as 163 pairs. Past 164 the rest is kept raw: 0xB7 is 183, and 183 -
    // 164 = 19 pairs of 8 bytes give 152.
    const Case cases[] = {
        {0x10, 93, 0},  {0x5D, 93, 0},  {0x6C, 108, 0}, {0x88, 136, 0},
        {0x89, 163, 0}, {0xA3, 163, 0}, {0xA4, 164, 0}, {0xB7, 164, 152},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cbRgFcLcb);
        Bytes bytes = fibHeadBytes(c.cbRgFcLcb);
        // The surplus is appended as further numbered pairs, 152 / 8 = 19 of them, so the raw
        // block has known contents.
        appendNumberedPairs(bytes, c.pairsRead + c.extraBytes / 8);
        // These three words come out right only if the reader stopped exactly after the pairs. The
        // fixed nFibNew of 0xD9 also shows that the count, not the version, steers the read.
        tsr::testing::AppendLE16(bytes, 2);
        tsr::testing::AppendLE16(bytes, 0xD9);
        tsr::testing::AppendLE16(bytes, 6);
        Ref<DOCDocument> document = make<DOCDocument>();
        ASSERT_TRUE(readFibBytes(bytes, document.get()));
        const FIB* fib = document->m_pFIB.get();
        const std::vector<FibPair> pairs = fibPairsInFileOrder(fib);
        for (uint32_t i = 0; i < pairs.size(); ++i) {
            // Pairs beyond those read keep the (0, 0) of a new document.
            EXPECT_EQ(pairs[i], i < c.pairsRead ? FibPair(i + 1, 1000 + i) : FibPair(0, 0)) << "pair " << i;
        }
        EXPECT_EQ(fib->m_ulExtraDataLength, c.extraBytes);
        if (c.extraBytes) {
            ASSERT_NE(fib->m_pExtraData, nullptr);
            // The raw block begins with the pair at index 164, whose fc was numbered 165. Any
            // other number would mean the block was cut at the wrong place.
            EXPECT_EQ(tsr::testing::LE32At(Bytes(fib->m_pExtraData, fib->m_pExtraData + 8), 0), 165u);
        }
        EXPECT_EQ(fib->cswNew, 2);
        EXPECT_EQ(fib->nFibNew_, 0xD9);
        EXPECT_EQ(fib->cQuickSavesNew_, 6);
        EXPECT_EQ(fib->cbMac, 0x20000);
        EXPECT_EQ(fib->fcIslandLim, 0x20015u);
    }
}

// A FIB of the 2007 form is held in the 2003 form: its theme languages are read and kept but not
// written again, and neither are the 2007 pairs.
TEST(ReadFIB, NewerFibIsHeldInThe2003Form) {
    Bytes bytes = fibHeadBytes(0xB7);
    appendNumberedPairs(bytes, 0xB7);
    // The words are cswNew 5, nFibNew 0x112, cQuickSavesNew 1 and the three theme languages, which
    // makes five words after the count.
    for (uint16_t word : {5, 0x112, 1, 0x409, 0x411, 0x401}) tsr::testing::AppendLE16(bytes, word);
    Ref<DOCDocument> document = make<DOCDocument>();
    ASSERT_TRUE(readFibBytes(bytes, document.get()));
    const FIB* fib = document->m_pFIB.get();
    // The reader lowers both numbers, 5 to 2 and 0x112 to 0x10C, so that they agree with what the
    // writer emits. Left as read, they would announce words that are not written.
    EXPECT_EQ(fib->cswNew, 2);
    EXPECT_EQ(fib->nFibNew_, 0x10C);
    EXPECT_EQ(fib->cQuickSavesNew_, 1);
    EXPECT_EQ(fib->lidThemeOther, 0x409);
    EXPECT_EQ(fib->lidThemeFE, 0x411);
    EXPECT_EQ(fib->lidThemeCS, 0x401);
    const Bytes written = writeFibBytes(document.get());
    // The size proves the 2007 pairs are dropped: 1472 bytes pad to 1536, whereas 183 pairs and
    // five words would need 154 + 1464 + 12 = 1630 and pad to 2048.
    EXPECT_EQ(written.size(), 1536u);
    EXPECT_EQ(tsr::testing::LE16At(written, 152), 0xA4);
    EXPECT_EQ(tsr::testing::LE16At(written, 1466), 2);
    EXPECT_EQ(tsr::testing::LE16At(written, 1468), 0x10C);
    EXPECT_EQ(tsr::testing::LE16At(written, 1470), 1);
    EXPECT_EQ(tsr::testing::LE16At(written, 1472), 0);  // padding where the theme languages stood
}

// csw says where cslw stands, whether it counts more words than are kept or fewer.
TEST(ReadFIB, CswSetsWhereTheLongsStart) {
    // With 18 words cslw stands at 34 + 36 = 70, with 10 at 34 + 20 = 54, instead of the usual 62.
    // A reader with a fixed offset would fail both.
    for (uint16_t csw : {uint16_t(0x12), uint16_t(10)}) {
        SCOPED_TRACE(csw);
        Bytes bytes;
        tsr::testing::AppendLE16(bytes, 0xA5EC);
        tsr::testing::AppendLE16(bytes, 0xC1);
        bytes.resize(32, 0);
        tsr::testing::AppendLE16(bytes, csw);
        for (int i = 0; i < csw; ++i) tsr::testing::AppendLE16(bytes, 0x100 + i);
        tsr::testing::AppendLE16(bytes, 22);
        for (int i = 0; i < 22; ++i) tsr::testing::AppendLE32(bytes, 0x20000 + i);
        tsr::testing::AppendLE16(bytes, 0x5D);
        appendNumberedPairs(bytes, 0x5D);
        tsr::testing::AppendLE16(bytes, 0);
        Ref<DOCDocument> document = make<DOCDocument>();
        ASSERT_TRUE(readFibBytes(bytes, document.get()));
        const FIB* fib = document->m_pFIB.get();
        EXPECT_EQ(fib->wMagicCreated, 0x100);
        // The eighth word is present in both cases, so this field is read even when the list is
        // short.
        EXPECT_EQ(fib->pnFbpPapFirst_W6, 0x107);
        // lidFE is the fourteenth word, which a list of ten does not hold, so it is checked only
        // for the longer one.
        if (csw > 14) {
            EXPECT_EQ(fib->lidFE, 0x10D);
        }
        // The first and last long and the last pair together show that everything after the words
        // was found at its shifted place.
        EXPECT_EQ(fib->cbMac, 0x20000);
        EXPECT_EQ(fib->fcIslandLim, 0x20015u);
        EXPECT_EQ(fibPairsInFileOrder(fib)[92], FibPair(93, 1092));
    }
}

TEST(ReadFIB, CountsPastTheStreamAndShortStreamsFail) {
    // A complete FIB of 154 + 93 * 8 + 2 = 900 bytes, from which each case differs in one count or
    // in its length.
    const Bytes good = [] {
        Bytes bytes = fibHeadBytes(0x5D);
        appendNumberedPairs(bytes, 0x5D);
        tsr::testing::AppendLE16(bytes, 0);
        return bytes;
    }();
    struct Case {
        const char* name;
        size_t at;  // where a word is replaced; the FIB is cut to `size`
        uint16_t word;
        size_t size;
    };
    // The first three rows put an impossible count into a stream of full length. The last three
    // write 0xA5EC over the same value at offset 0, which changes nothing, so only the shorter
    // size makes them fail.
    const Case cases[] = {
        {"csw past the stream", 32, 0xFFFF, good.size()},
        {"cslw past the stream", 62, 0xFFFF, good.size()},
        {"cbRgFcLcb past the stream", 152, 0xFFFF, good.size()},
        {"inside FibBase", 0, 0xA5EC, 20},
        {"inside the pairs", 0, 0xA5EC, 500},
        {"before cswNew", 0, 0xA5EC, good.size() - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes(good.begin(), good.begin() + c.size);
        if (c.at + 2 <= bytes.size()) {
            // Low byte first, as the FIB stores its words.
            bytes[c.at] = uint8_t(c.word);
            bytes[c.at + 1] = uint8_t(c.word >> 8);
        }
        Ref<DOCDocument> document = make<DOCDocument>();
        // The default is 0xC1, the same as in the bytes, so it is zeroed to make sure that the
        // value checked below was really read.
        document->m_pFIB->m_nFibVer = 0;
        EXPECT_FALSE(readFibBytes(bytes, document.get()));
        if (c.size > 4) {
            EXPECT_EQ(document->m_pFIB->m_nFibVer, 0xC1) << "FibBase read so far stays";
        }
    }
    // The control: the same bytes unchanged are accepted, so each refusal above is due to its one
    // change.
    Ref<DOCDocument> document = make<DOCDocument>();
    EXPECT_TRUE(readFibBytes(good, document.get()));
}

TEST(ReadFIB, AProtectedFileStopsAfterFibBase) {
    Bytes bytes = fibHeadBytes(0x5D);
    appendNumberedPairs(bytes, 0x5D);
    tsr::testing::AppendLE16(bytes, 0);
    // The flag word stands at offset 10, low byte first, so bit 0 of byte 11 is bit 8 of the word.
    bytes[11] |= 0x01;  // fEncrypted
    Ref<DOCDocument> document = make<DOCDocument>();
    // The stream is complete and well formed. The flag alone makes the read return false, and
    // callers can tell this case by fEncrypted being set.
    EXPECT_FALSE(readFibBytes(bytes, document.get()));
    EXPECT_TRUE(document->m_pFIB->fEncrypted);
    // The stream holds 0x100 for this word, so the default still being there shows that the reader
    // did not go on to the words.
    EXPECT_EQ(document->m_pFIB->wMagicCreated, 0x6A62) << "nothing after FibBase is read";
}

// A failed write, in a plain pair or inside a page-description object, ends the FIB there; the
// stream is still padded to a whole sector.
TEST(WriteFIB, AFailedWriteStopsTheChainAndStillPads) {
    // The first pair of this object has index 63, so it stands at 154 + 504 = 658. The slot test
    // further down guards both indexes used here.
    const uint32_t motherOldOld = 154 + 8 * 63;  // the first page-description object of the 97 block
    const uint32_t motherNew = 154 + 8 * 154;  // the first of the 2003 block
    // The offsets hit different steps of the chain: the very first write, cbMac at 64, the fcDop
    // pair at index 31, the first and second pair of an older page-description object, and the
    // third pair of a newer one at 1386 + 16 = 1402.
    for (uint32_t refuseAt : {0u, 64u, 154u + 8 * 31, motherOldOld, motherOldOld + 8, motherNew + 16}) {
        SCOPED_TRACE(refuseAt);
        Ref<DOCDocument> document = make<DOCDocument>();
        // The 2003 form is needed for the later offsets to be reached at all. Numbering comes
        // after it because Reset would put the pairs back to their defaults.
        setUpNewDocumentFib(document->m_pFIB.get(), 1);
        numberFibPairs(document->m_pFIB.get());
        tsr::testing::RefusingOneWriteStream stream(refuseAt);
        EXPECT_FALSE(DocHelper::WriteFIB(document.get(), &stream));
        const Bytes bytes = tsr::testing::WrittenBytes(stream);
        // Rounds up to whole sectors: 402 gives 512 and 1402 gives 1536. A refusal at 0 leaves
        // nothing written, and an empty stream gets no padding.
        EXPECT_EQ(bytes.size(), (refuseAt + 511) / 512 * 512);
        // Only zeros may follow the refused place. As every pair has nonzero values, one written
        // after the failure would be noticed.
        EXPECT_EQ(Bytes(bytes.begin() + refuseAt, bytes.end()), Bytes(bytes.size() - refuseAt, 0));
    }
    tsr::testing::FailingOutputStream failing;
    Ref<DOCDocument> document = make<DOCDocument>();
    EXPECT_FALSE(DocHelper::WriteFIB(document.get(), &failing));
}

TEST(FIBPairSlots, PageDescriptionObjectsStandWhereTheWriterTestExpects) {
    Ref<FIB> fib = make<FIB>();
    numberFibPairs(fib.get());
    // Each lcb is 1000 plus its index, so these lines read the indexes 63, 154, 31 and 163 back
    // from the slot table. If the table changes, the offsets in the failed-write test have to
    // follow.
    EXPECT_EQ(fib->m_pFcpgdMotherOldOld->m_pPgd->m_lcb, 1000u + 63);
    EXPECT_EQ(fib->m_pFcpgdMother->m_pPgd->m_lcb, 1000u + 154);
    EXPECT_EQ(fib->lcbDop, 1000u + 31);
    EXPECT_EQ(fib->lcbAfd, 1000u + 163);
}

TEST(PadStream, ZerosUpToWholeSectors) {
    struct Case {
        uint32_t position, n, size;
    };
    // The second number is how many sectors of 512 bytes make one unit: 600 with 2 goes to 1024. A
    // position already on a boundary, 0 included, gets nothing added.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 512}, Case{512, 1, 512}, Case{513, 1, 1024}, Case{600, 2, 1024},
                          Case{1024, 2, 1024}}) {
        SCOPED_TRACE(c.position);
        MemoryOutputStream stream;
        // Pad is used here only to bring the stream to the starting position.
        ASSERT_TRUE(stream.Pad(c.position));
        EXPECT_TRUE(DocHelper::PadStream(&stream, c.n));
        EXPECT_EQ(tsr::testing::WrittenBytes(stream).size(), c.size);
    }
}

TEST(GenericUnknown, KeepsAndWritesItsBytes) {
    const Bytes input = {1, 2, 3, 4, 5};
    MemoryInputStream stream(input.data(), uint32_t(input.size()));
    Ref<GenericUnknown> block = make<GenericUnknown>();
    // Three of the five bytes are taken, which leaves two behind for the refused read below.
    ASSERT_TRUE(block->Read(&stream, 3));
    EXPECT_EQ(block->GetLength(), 3u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return block->Write(s); }),
              Bytes({1, 2, 3}));
    // Past the bytes left: refused before anything is allocated, the block kept.
    EXPECT_FALSE(block->Read(&stream, 0xFFFFFFF0u));
    // The failed read leaves the earlier length in the block and the stream where it was, so the
    // caller can go on from offset 3.
    EXPECT_EQ(block->GetLength(), 3u);
    EXPECT_EQ(stream.GetOffset(), 3u);

    // Reading zero bytes succeeds and replaces the three bytes held before.
    ASSERT_TRUE(block->Read(&stream, 0));
    // An empty block still has a non-null pointer, so emptiness must be judged by GetLength.
    EXPECT_NE(block->m_pData, nullptr);
    EXPECT_EQ(block->GetLength(), 0u);
    EXPECT_TRUE(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return block->Write(s); }).empty());
}

// ---- The FIB of LibreOffice-made files against an independent decode (tests/fixtures/doc/NOTE)

const char* const kFibFixtures[] = {"lo_paragraphs.doc", "lo_table3.doc", "lo_table13.doc"};

// One file's lines of fib_dump.py: each name with its values, in order.
using FibDump = std::vector<std::pair<std::string, std::vector<int64_t>>>;

// Takes lines of a name followed by integers, grouped by the latest "file" line. A line such as
// "pair.3 10 20" becomes the name "pair.3" with the values 10 and 20, and the order of lines is
// kept.
std::map<std::string, FibDump> parseFibDumps(const std::string& text) {
    std::map<std::string, FibDump> dumps;
    std::istringstream lines(text);
    std::string line, file;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        // A blank line yields no name and is skipped.
        if (name.empty()) continue;
        if (name == "file") {
            fields >> file;
            continue;
        }
        std::vector<int64_t> values;
        // Reading stops at the first token that is not a decimal integer. A name without numbers
        // gets an empty list, which expectFibMatchesDump rejects.
        for (int64_t value = 0; fields >> value;) values.push_back(value);
        dumps[file].emplace_back(name, values);
    }
    return dumps;
}

// The value of each named line of the dump as the FIB holds it. Pairs, csw, cslw, cbRgFcLcb,
// wIdent and the two reserved longs are checked apart.
const std::map<std::string, std::function<int64_t(const FIB&)>>& fibDumpFields() {
    // Built once and returned by reference, so iterators from separate calls belong to the same
    // map. Values widen to int64_t, which holds signed and unsigned 32-bit fields alike. A few
    // names differ from the members, such as reserved3 for Chs.
    static const std::map<std::string, std::function<int64_t(const FIB&)>> fields = {
        {"nFib", [](const FIB& f) { return f.m_nFibVer; }},
        {"nProduct", [](const FIB& f) { return f.nProduct; }},
        {"lid", [](const FIB& f) { return f.Lid; }},
        {"pnNext", [](const FIB& f) { return f.pnNext; }},
        {"fDot", [](const FIB& f) { return f.fDot; }},
        {"fGlsy", [](const FIB& f) { return f.fGlsy; }},
        {"fComplex", [](const FIB& f) { return f.fComplex; }},
        {"fHasPic", [](const FIB& f) { return f.fHasPic; }},
        {"cQuickSaves", [](const FIB& f) { return f.cQuickSaves; }},
        {"fEncrypted", [](const FIB& f) { return f.fEncrypted; }},
        {"fWhichTblStm", [](const FIB& f) { return f.fWhichTblStm; }},
        {"fReadOnlyRecommended", [](const FIB& f) { return f.fReadOnlyRecommended; }},
        {"fWriteReservation", [](const FIB& f) { return f.fWriteReservation; }},
        {"fExtChar", [](const FIB& f) { return f.fExtChar; }},
        {"fLoadOverride", [](const FIB& f) { return f.fLoadOverride; }},
        {"fFarEast", [](const FIB& f) { return f.fFarEast; }},
        {"fObfuscated", [](const FIB& f) { return f.fObfuscated; }},
        {"nFibBack", [](const FIB& f) { return f.nFibBack; }},
        {"lKey", [](const FIB& f) { return f.lKey; }},
        {"envr", [](const FIB& f) { return f.Envr; }},
        {"flags2", [](const FIB& f) { return f.flags2; }},
        {"reserved3", [](const FIB& f) { return f.Chs; }},
        {"reserved4", [](const FIB& f) { return f.chsTables; }},
        {"wMagicCreated", [](const FIB& f) { return f.wMagicCreated; }},
        {"wMagicRevised", [](const FIB& f) { return f.wMagicRevised; }},
        {"wMagicCreatedPrivate", [](const FIB& f) { return f.wMagicCreatedPrivate; }},
        {"wMagicRevisedPrivate", [](const FIB& f) { return f.wMagicRevisedPrivate; }},
        {"pnFbpChpFirst_W6", [](const FIB& f) { return f.pnFbpChpFirst_W6; }},
        {"pnChpFirst_W6", [](const FIB& f) { return f.pnChpFirst_W6; }},
        {"cpnBteChp_W6", [](const FIB& f) { return f.cpnBteChp_W6; }},
        {"pnFbpPapFirst_W6", [](const FIB& f) { return f.pnFbpPapFirst_W6; }},
        {"pnPapFirst_W6", [](const FIB& f) { return f.pnPapFirst_W6; }},
        {"cpnBtePap_W6", [](const FIB& f) { return f.cpnBtePap_W6; }},
        {"pnFbpLvcFirst_W6", [](const FIB& f) { return f.pnFbpLvcFirst_W6; }},
        {"pnLvcFirst_W6", [](const FIB& f) { return f.pnLvcFirst_W6; }},
        {"cpnBteLvc_W6", [](const FIB& f) { return f.cpnBteLvc_W6; }},
        {"lidFE", [](const FIB& f) { return f.lidFE; }},
        {"cbMac", [](const FIB& f) { return f.cbMac; }},
        {"lProductCreated", [](const FIB& f) { return f.lProductCreated; }},
        {"lProductRevised", [](const FIB& f) { return f.lProductRevised; }},
        {"ccpText", [](const FIB& f) { return f.ccpText; }},
        {"ccpFtn", [](const FIB& f) { return f.ccpFtn; }},
        {"ccpHdd", [](const FIB& f) { return f.ccpHdd; }},
        {"ccpMcr", [](const FIB& f) { return f.ccpMcr; }},
        {"ccpAtn", [](const FIB& f) { return f.ccpAtn; }},
        {"ccpEdn", [](const FIB& f) { return f.ccpEdn; }},
        {"ccpTxbx", [](const FIB& f) { return f.ccpTxbx; }},
        {"ccpHdrTxbx", [](const FIB& f) { return f.ccpHdrTxbx; }},
        {"pnFbpChpFirst", [](const FIB& f) { return f.pnFbpChpFirst; }},
        {"pnChpFirst", [](const FIB& f) { return f.pnChpFirst; }},
        {"cpnBteChp", [](const FIB& f) { return f.cpnBteChp; }},
        {"pnFbpPapFirst", [](const FIB& f) { return f.pnFbpPapFirst; }},
        {"pnPapFirst", [](const FIB& f) { return f.pnPapFirst; }},
        {"cpnBtePap", [](const FIB& f) { return f.cpnBtePap; }},
        {"pnFbpLvcFirst", [](const FIB& f) { return f.pnFbpLvcFirst; }},
        {"pnLvcFirst", [](const FIB& f) { return f.pnLvcFirst; }},
        {"cpnBteLvc", [](const FIB& f) { return f.cpnBteLvc; }},
        {"fcIslandFirst", [](const FIB& f) { return f.fcIslandFirst; }},
        {"fcIslandLim", [](const FIB& f) { return f.fcIslandLim; }},
        {"cswNew", [](const FIB& f) { return f.cswNew; }},
        {"nFibNew", [](const FIB& f) { return f.nFibNew_; }},
        {"cQuickSavesNew", [](const FIB& f) { return f.cQuickSavesNew_; }},
    };
    return fields;
}

// Every line of the dump agrees with the FIB. The reserved longs are compared only where the
// FIB is what was decoded (our own writing): on reading they are not taken from the file.
void expectFibMatchesDump(const FIB* fib, const FibDump& dump, bool reservedKept) {
    // Guards against an empty or cut dump, for which the loop below would check next to nothing.
    // An ASSERT here leaves only this function, and the calling test goes on.
    ASSERT_GT(dump.size(), 60u);
    const std::vector<FibPair> pairs = fibPairsInFileOrder(fib);
    uint32_t pairLines = 0;
    for (const auto& [name, values] : dump) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(values.empty());
        // Matches the prefix only. The digits after it are the index in file order, the same order
        // that fibPairsInFileOrder gives.
        if (name.rfind("pair.", 0) == 0) {
            const size_t index = std::stoul(name.substr(5));
            ASSERT_LT(index, pairs.size());
            ASSERT_EQ(values.size(), 2u);
            EXPECT_EQ(pairs[index], FibPair(uint32_t(values[0]), uint32_t(values[1])));
            ++pairLines;
        } else if (name == "wIdent") {
            EXPECT_EQ(values[0], 0xA5EC);
        } else if (name == "csw") {
            EXPECT_EQ(values[0], 14);
        } else if (name == "cslw") {
            EXPECT_EQ(values[0], 22);
        } else if (name == "reserved5" || name == "reserved6") {
            if (reservedKept) {
                EXPECT_EQ(values[0], name == "reserved5" ? fib->m_ulReserved5 : fib->m_ulReserved6);
            }
        } else if (name != "cbRgFcLcb") {
            // A name the map does not know is a failure, so a new line in the dump cannot pass
            // unchecked. cbRgFcLcb is left out by the condition above, and the number of pair
            // lines is checked instead.
            auto field = fibDumpFields().find(name);
            ASSERT_NE(field, fibDumpFields().end());
            EXPECT_EQ(values[0], field->second(*fib));
        }
    }
    EXPECT_EQ(pairLines, 0x88u) << "LibreOffice writes the 2002 form, and so do we for its nFib";
}

Ref<DOCDocument> readFixtureFib(const std::string& name) {
    ErrorOb error;
    uint32_t length = 0;
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::createFromUTF8(tsr::testing::FixturePath("doc/" + name)).get(), u"\\WordDocument"_s.get(), &length,
        &error);
    // A stream that cannot be fetched and a FIB that cannot be read both end in null, so the tests
    // need one check for either.
    if (!data) return nullptr;
    MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
    Ref<DOCDocument> document = make<DOCDocument>();
    if (!DocHelper::ReadFIB(&stream, nullptr, nullptr, document.get(), nullptr, nullptr)) return nullptr;
    return document;
}

std::map<std::string, FibDump> recordedFibDumps() {
    return parseFibDumps(tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/fib_dump.txt")));
}

TEST(LibreOfficeFIB, ReadsToTheRecordedDecode) {
    const std::map<std::string, FibDump> dumps = recordedFibDumps();
    for (const char* name : kFibFixtures) {
        SCOPED_TRACE(name);
        Ref<DOCDocument> document = readFixtureFib(name);
        ASSERT_TRUE(document);
        // Checked before at(), which would throw for a file the recorded dump does not have.
        ASSERT_EQ(dumps.count(name), 1u);
        expectFibMatchesDump(document->m_pFIB.get(), dumps.at(name), false);
        const FIB* fib = document->m_pFIB.get();
        // What the report of LibreOffice's files says, and the pairs by name.
        EXPECT_EQ(fib->GetnFib(), 0x101);
        // With no words after the count, the 0x101 above must come from FibBase itself.
        EXPECT_EQ(fib->cswNew, 0);
        EXPECT_EQ(fib->lcbDop, 610u);
        EXPECT_NE(fib->lcbClx, 0u);
        EXPECT_NE(fib->lcbSttbfffn, 0u);
        EXPECT_NE(fib->lcbPlcfbteChpx, 0u);
        EXPECT_TRUE(fib->fWhichTblStm);
    }
}

TEST(LibreOfficeFIB, TheDecoderStillPrintsTheRecordedValues) {
    // The files are passed in the order of the recorded dump, as the whole output is compared as
    // one text. The quotes keep paths with spaces in one piece.
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        "'" + tsr::testing::FixturePath("doc/fib_dump.py") + "' '" +
        tsr::testing::FixturePath("doc/lo_paragraphs.doc") + "' '" + tsr::testing::FixturePath("doc/lo_table3.doc") +
        "' '" + tsr::testing::FixturePath("doc/lo_table13.doc") + "'");
    // A missing tool skips the test, while a tool that runs and fails is an error.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/fib_dump.txt")));
}

// Our rewrite of each FIB decodes, by the independent decoder, to what the original did: only
// the two reserved longs differ, which the formatting writer sets on a whole save.
TEST(LibreOfficeFIB, RewriteDecodesTheSame) {
    const std::map<std::string, FibDump> dumps = recordedFibDumps();
    // Declared outside the loop so that the folder outlives every decoder run.
    tsr::testing::TemporaryFolder folder;
    for (const char* name : kFibFixtures) {
        SCOPED_TRACE(name);
        Ref<DOCDocument> document = readFixtureFib(name);
        ASSERT_TRUE(document);
        const Bytes written = writeFibBytes(document.get());
        EXPECT_EQ(written.size(), 1536u) << "1242 bytes of the 2002 form, padded";
        // The file keeps the fixture's name because the decoder's output is looked up under that
        // name below.
        const std::string path = folder.path().string() + "/" + name;
        tsr::testing::WriteFileBytes(path, written);
        // The file holds bare FIB bytes and no compound file around them, hence the --raw switch.
        const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
            "'" + tsr::testing::FixturePath("doc/fib_dump.py") + "' --raw '" + path + "'");
        if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
        ASSERT_EQ(run.status, 0) << run.output;
        const FibDump rewritten = parseFibDumps(run.output).at(name);
        // Here the dump was made from what this FIB wrote, so the reserved longs must agree too.
        expectFibMatchesDump(document->m_pFIB.get(), rewritten, true);
        FibDump original = dumps.at(name);
        // The two dumps are compared line by line by index, so they must have the same length
        // before the loop starts.
        ASSERT_EQ(rewritten.size(), original.size());
        for (size_t i = 0; i < original.size(); ++i) {
            if (original[i].first == "reserved5" || original[i].first == "reserved6") continue;
            // Compares name and values together, so a line out of order fails as well as a changed
            // number.
            EXPECT_EQ(rewritten[i], original[i]) << original[i].first;
        }
    }
}

}  // namespace
}  // namespace tsr
