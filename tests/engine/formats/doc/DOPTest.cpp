/*
 * Feeds byte buffers to DOP, writes the result back and compares bytes, fields and Match results.
 * The length given to Read is kept in m_ulDOPLength and decides which version of the record is
 * read and later written, so a DOP built by hand and one that was read go through the same choice.
 * The fields themselves sit in m_pDOP, a DOP2007 that also serves the shorter versions, whose
 * missing fields keep their defaults. Since a write clears reserved bits, round trips are mostly
 * compared with the first written bytes and not with the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOP.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/GeneratorCheck.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// A record of length bytes counting up, so that every slot holds something different.
std::vector<uint8_t> dopCountingBytes(uint32_t length) {
    // The factor 7 is odd, so a value comes back only after 256 bytes and neighbouring bytes
    // differ: 1, 8, 15 and so on, with i = 37 giving 260, cut to 4.
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}

// Passes the buffer's size as the stored length, so the size of the vector alone picks the
// version. For input that should fail the tests call Read themselves.
Ref<DOP> readDop(const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<DOP> dop = make<DOP>();
    EXPECT_TRUE(dop->Read(&stream, uint32_t(bytes.size())));
    return dop;
}

std::vector<uint8_t> writeDop(const DOP& dop) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return dop.Write(s); });
}

TEST(DOP, TheStoredLengthPicksTheVersionReadAndWritten) {
    // reads is the expected result of both Read and Write, and written is the size that comes out,
    // which can be smaller than length.
    struct LengthCase {
        uint32_t length;
        bool reads;
        uint32_t written;
        bool readsRsidRoot;  // offset 590, a Dop2002 field
        bool readsDxaPageLock;  // offset 600, a Dop2003 field
    };
    // The versions end at 500, 544, 594, 616 and 674 bytes, and a length in between falls back to
    // the version below: 600 is read as 594 and its last 6 bytes are not written again. Past 674
    // the rest is kept as extra data, so 700 comes back as 700. A length of 499 is below the
    // smallest version and writes nothing.
    const LengthCase cases[] = {
        {499, false, 0, false, false}, {500, true, 500, false, false}, {544, true, 544, false, false},
        {594, true, 594, true, false}, {600, true, 594, true, false},  {616, true, 616, true, true},
        {674, true, 674, true, true},  {700, true, 700, true, true},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes = dopCountingBytes(c.length);
        // A marker is placed where its 4 bytes fit into the record: 590 + 4 = 594 and 600 + 4 =
        // 604. The 600-byte case gets the first marker and not the second.
        if (c.length >= 594) tsr::testing::PutLE32At(bytes, 590, 0x12345678);
        if (c.length >= 604) tsr::testing::PutLE32At(bytes, 600, 0x0BADF00D);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<DOP> dop = make<DOP>();
        EXPECT_EQ(dop->Read(&stream, c.length), c.reads);
        // The length is kept as it was given, even when the read fails or a shorter version is
        // picked.
        EXPECT_EQ(dop->m_ulDOPLength, c.length);
        EXPECT_EQ(dop->m_pDOP->rsidRoot, c.readsRsidRoot ? 0x12345678u : 0u);
        EXPECT_EQ(dop->m_pDOP->dxaPageLock, c.readsDxaPageLock ? 0x0BADF00Du : 0u);
        MemoryOutputStream out;
        EXPECT_EQ(dop->Write(&out), c.reads);
        const std::vector<uint8_t> written = tsr::testing::WrittenBytes(out);
        ASSERT_EQ(written.size(), c.written);
        if (!c.reads) continue;
        // What was written reads back to the same properties at the same version.
        Ref<DOP> again = readDop(written);
        EXPECT_TRUE(again->Match(*dop));
        // Match leaves out several counts, ids and the extra bytes, so the byte comparison is the
        // stricter of the two checks.
        EXPECT_EQ(writeDop(*again), written);
        if (c.length > 674) {
            // For 700 bytes this is 26. The extra bytes must come back unchanged, unlike the fixed
            // part, whose reserved bits are cleared.
            EXPECT_EQ(dop->m_pDOP->m_ulExtraDataLength, c.length - 674);
            EXPECT_EQ(std::vector<uint8_t>(written.begin() + 674, written.end()),
                      std::vector<uint8_t>(bytes.begin() + 674, bytes.end()));
        }
    }
}

TEST(DOP, ANewRecordIsWrittenAsADop2007WithDefaults) {
    const std::vector<uint8_t> written = writeDop(*make<DOP>());
    ASSERT_EQ(written.size(), 674u);
    // iDocProtCur 3 in bits 4-6 of the word at 598; DopMth's reserved words are 120, 120, 0, 0.
    EXPECT_EQ(tsr::testing::LE16At(written, 598), 0x0030);
    EXPECT_EQ(tsr::testing::LE32At(written, 654), 120u);
    EXPECT_EQ(tsr::testing::LE32At(written, 658), 120u);
    EXPECT_EQ(tsr::testing::LE32At(written, 662), 0u);
    EXPECT_EQ(tsr::testing::LE32At(written, 666), 0u);
    // Clears the places with known defaults and requires zero everywhere else, so a new default
    // value in any other field fails here. The word at 598 needs just its low byte cleared, as
    // 0x0030 has nothing in the high one.
    std::vector<uint8_t> rest = written;
    rest[598] = 0;
    for (uint32_t at = 654; at < 662; ++at) rest[at] = 0;
    EXPECT_EQ(rest, std::vector<uint8_t>(674, 0));
}

TEST(DOP, ReservedBitsAndFieldsAreWrittenAsZero) {
    // With each input bit set, a zero in the output is a bit the writer drops.
    const std::vector<uint8_t> ones(674, 0xFF);
    const std::vector<uint8_t> written = writeDop(*readDop(ones));
    ASSERT_EQ(written.size(), 674u);
    struct SlotCase {
        uint32_t offset;
        uint32_t size;
        uint32_t expected;
    };
    // An expected value is all ones less the reserved bits. The first word keeps bits 0, 2, 5 and
    // 6, which is 0x0065; the one at 4 loses bits 0-5, 16, 23 and 24, which gives 0xFE7EFFC0. The
    // words of DopMth come out as 120 and 0 although ones were read, so they are written as
    // constants and not carried over.
    const SlotCase slots[] = {
        {0, 2, 0x0065},  // fFacingPages, fPMHMainDoc, fpc
        {2, 2, 0xFFFF},  // rncFtn and nFtn fill the word
        {4, 4, 0xFE7EFFC0},  // bits 0-5, 16, 23 and 24 reserved
        {8, 2, 0xFDFF},  // Copts60 without bit 9
        {18, 2, 0},  // reserved word
        {54, 2, 0xBC03},  // bits 2-9 and 14 reserved
        {82, 2, 0xBFFF},  // bit 14 reserved
        {84, 2, 0xFDFF},  // the Copts80 block's own Copts60 word
        {438, 4, 0xFFFFFFFF},  // KeyVirusSession30 and its two flags
        {442, 4, 0},  // reserved run
        {612, 2, 0x00FF},  // grfitbid, then the reserved byte
        {654, 4, 120},  // DopMth's reserved words
        {662, 4, 0},
    };
    for (const SlotCase& slot : slots) {
        SCOPED_TRACE(slot.offset);
        const uint32_t value =
            slot.size == 2 ? tsr::testing::LE16At(written, slot.offset) : tsr::testing::LE32At(written, slot.offset);
        EXPECT_EQ(value, slot.expected);
    }
    // Whatever the named bits were, writing again changes nothing.
    EXPECT_EQ(writeDop(*readDop(written)), written);
}

TEST(DOP, FieldsOfOneSlotKeepTheirWidths) {
    Ref<DOP> dop = make<DOP>();
    // The length has to name a version for the write; 674 selects the full Dop2007, which has the
    // slots of all the fields set below.
    dop->m_ulDOPLength = 674;
    // A reference into dop, so the later change to nFtn goes into the next write as well.
    DOP2007& body = *dop->m_pDOP;
    // nFtn has 14 bits and shares its word with the 2 bits of rncFtn. Both are given values that
    // would damage the other if a width or shift were wrong.
    body.nFtn = 0x3FFF;
    body.rncFtn = 2;
    body.pAsumyi->iViewBy = 2;
    body.KeyVirusSession30 = 0xFFFFFFFF;  // its top two bits fall off the word
    Ref<DOP> again = readDop(writeDop(*dop));
    EXPECT_EQ(again->m_pDOP->nFtn, 0x3FFF);
    EXPECT_EQ(again->m_pDOP->rncFtn, 2);
    EXPECT_EQ(again->m_pDOP->pAsumyi->iViewBy, 2);
    EXPECT_EQ(again->m_pDOP->KeyVirusSession30, 0x3FFFFFFFu);
    // 0x4000 is bit 14, one past the field, so it is cut off and 0 comes back.
    body.nFtn = 0x4000;
    EXPECT_EQ(readDop(writeDop(*dop))->m_pDOP->nFtn, 0);
}

TEST(DOP, TheTwoCopts60WordsAreKeptApart) {
    // 500 zero bytes are the smallest version. The reserved bits are zero already, so the output
    // can be compared with the input itself.
    std::vector<uint8_t> bytes(500, 0);
    tsr::testing::PutLE32At(bytes, 8, 0x0001);  // fNoTabForInd at offset 8 only
    bytes[84] = 0x02;  // fNoSpaceRaiseLower in the Copts80 block only
    // The count of punctuation characters is 0 here, yet the whole array has to be read and
    // written, or the last comparison loses the 'x'.
    tsr::testing::PutLE32At(bytes, 90 + 6, 'x');  // a punctuation character past the count
    Ref<DOP> dop = readDop(bytes);
    EXPECT_TRUE(dop->m_pDOP->pCopts60->fNoTabForInd);
    EXPECT_FALSE(dop->m_pDOP->pCopts80->fNoTabForInd);
    EXPECT_TRUE(dop->m_pDOP->pCopts80->fNoSpaceRaiseLower);
    EXPECT_EQ(dop->m_pDOP->pDoptypography->rgxchFPunct[0], 'x');
    EXPECT_EQ(writeDop(*dop), bytes);
}

TEST(DOP, MatchLeavesOutTheCountsAndIds) {
    // change makes a single edit to a new record, and matches says whether Match should still call
    // it equal to an untouched one.
    struct MatchCase {
        const char* name;
        void (*change)(DOP2007&);
        bool matches;
    };
    // The rows with true are the fields Match ignores. iDocProtCur is set to 1 because its default
    // is 3, and an edit that gave the default would prove nothing.
    const MatchCase cases[] = {
        {"cWords", [](DOP2007& d) { d.cWords = 5; }, true},
        {"dttmRevised", [](DOP2007& d) { d.dttmRevised = 5; }, true},
        {"rsidRoot", [](DOP2007& d) { d.rsidRoot = 5; }, true},
        {"cChWS", [](DOP2007& d) { d.cChWS = 5; }, true},
        {"punctuation", [](DOP2007& d) { d.pDoptypography->rgxchFPunct[3] = 'y'; }, true},
        {"extra bytes", [](DOP2007& d) { d.m_ulExtraDataLength = 1, d.m_pExtraData = {1}; }, true},
        {"cPg", [](DOP2007& d) { d.cPg = 5; }, false},
        {"dttmLastPrint", [](DOP2007& d) { d.dttmLastPrint = 5; }, false},
        {"iDocProtCur", [](DOP2007& d) { d.iDocProtCur = 1; }, false},
        {"Copts flag", [](DOP2007& d) { d.pCopts->fWord11KerningPairs = true; }, false},
        {"Copts80 of Copts", [](DOP2007& d) { d.pCopts->fPrintMet = true; }, false},
        {"DopMth", [](DOP2007& d) { d.pDopMth->ftcMath = 2; }, false},
        {"Dogrid", [](DOP2007& d) { d.pDogrid->fFollowMargins = true; }, false},
    };
    for (const MatchCase& c : cases) {
        Ref<DOP> changed = make<DOP>();
        c.change(*changed->m_pDOP);
        EXPECT_EQ(changed->Match(*make<DOP>()), c.matches) << c.name;
    }
}

TEST(DOP, AShortRecordRaisesAndAnExtraBeyondTheStreamFails) {
    // The stored length asks for the 544-byte version but the stream ends at 520, inside the fixed
    // part, and this raises.
    const std::vector<uint8_t> bytes(520, 0);
    MemoryInputStream shortStream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { make<DOP>()->Read(&shortStream, 544); }));
    // A stored length of 4 GB past the fixed part must not size a buffer.
    const std::vector<uint8_t> whole(700, 0);
    // The fixed 674 bytes are there, and 26 more remain where the length asks for over four
    // billion. This is reported by returning false, not by raising, and the extra buffer must stay
    // empty.
    MemoryInputStream stream(whole.data(), uint32_t(whole.size()));
    Ref<DOP> dop = make<DOP>();
    EXPECT_FALSE(dop->Read(&stream, 0xFFFFFFF0u));
    EXPECT_TRUE(dop->m_pDOP->m_pExtraData.empty());
}

// Passes when the generator script ends with status 0 for the DOP classes, and is skipped where
// Python 3 is not installed.
TEST(DOP, GeneratedClassesMatchTheirTable) {
    if (!tsr::testing::HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const tsr::testing::GeneratorRun run =
        tsr::testing::RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/scripts/generate/dop_records.py");
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace tsr
