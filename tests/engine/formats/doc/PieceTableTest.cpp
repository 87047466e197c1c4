// The piece table: the stored form of a piece's offset, the piece descriptors, the modifier
// groups before the descriptor table, and the tables LibreOffice writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeDocFiles.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

PCD* pieceAt(const CLX* clx, uint32_t index) {
    return static_cast<PCD*>(clx->m_pPCDT->m_pPlcPcd->m_pElements->objectAtIndex(index));
}

// The list stays owned by the group inside the CLX, so the pointer is good only as long as that
// group lives.
const Array* groupAt(const CLX* clx, uint32_t index) {
    return static_cast<Prc*>(clx->m_pPRCs->objectAtIndex(index))->data->GrpPrl.get();
}

// Whether the bytes read as a piece table that ends at their end.
bool readsAsWholeClx(const std::vector<uint8_t>& bytes, CLX& clx) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    return clx.Read(&stream) && stream.GetOffset() == bytes.size();
}

// Bit 30 of the stored value is the compressed flag and the low 30 bits are the offset, doubled
// when the flag is set. So 0x40001000 gives 0x1000 / 2 = 0x800. The low bits are kept as stored,
// which lets the odd 0x801 come back unrounded in writtenBack although GetFC gives 0x400.
struct FcCompressedCase {
    uint32_t stored;
    uint32_t fc;
    bool compressed;
    uint32_t writtenBack;
};

TEST(FcCompressed, StoredValueGivesOffsetAndFlag) {
    // clang-format off
    const FcCompressedCase cases[] = {
        {0x40001000, 0x800, true,  0x40001000},
        {0x00000800, 0x800, false, 0x00000800},
        {0x80000800, 0x800, false, 0x00000800},  // bit 31 is not kept
        {0xC0000801, 0x400, true,  0x40000801},  // an odd stored value halves down
    };
    // clang-format on
    for (const FcCompressedCase& c : cases) {
        SCOPED_TRACE(c.stored);
        FcCompressed fc;
        fc.SetValue(c.stored);
        EXPECT_EQ(fc.GetFC(), c.fc);
        EXPECT_EQ(fc.m_bCompressed, c.compressed);
        EXPECT_EQ(fc.GetValue(), c.writtenBack);
    }
}

TEST(FcCompressed, SetFCDoublesForACompressedPieceAndRefusesWhatDoesNotFit) {
    FcCompressed fc;
    // The flag set by SetValue decides whether SetFC doubles, so it has to be in place first:
    // 0x900 is then stored as 0x1200.
    fc.SetValue(0x40001000);
    ASSERT_TRUE(fc.SetFC(0x900));
    EXPECT_EQ(fc.m_uiFc, 0x1200u);
    EXPECT_EQ(fc.GetValue(), 0x40001200u);
    EXPECT_EQ(fc.GetFC(), 0x900u);

    // The stored offset has 30 bits, at most 0x3FFFFFFF. Doubling 0x20000000 gives 0x40000000,
    // which would run into the flag bit.
    EXPECT_FALSE(fc.SetFC(0x20000000)) << "doubled, it needs 31 bits";
    EXPECT_EQ(fc.GetValue(), 0x40001200u) << "unchanged";
    fc.m_bCompressed = false;
    EXPECT_TRUE(fc.SetFC(0x20000000));
    EXPECT_FALSE(fc.SetFC(0x40000000));
    EXPECT_EQ(fc.GetValue(), 0x20000000u);
}

TEST(PCD, KeepsOnlyTheFlagOfItsFirstWordAndThePrmRaw) {
    // The first word is 0x0007, of which only bit 0 is kept, so it is written as 01 00. The stored
    // offset 0x80000800 loses bit 31 in the same way, while the last two bytes come back as they
    // were read.
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes("07 00 00 08 00 80 34 12");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    PCD pcd;
    ASSERT_TRUE(pcd.Read(&stream));
    EXPECT_TRUE(pcd.m_bNoParaLast);
    EXPECT_EQ(pcd.m_pFCCompressed->GetFC(), 0x800u);
    EXPECT_FALSE(pcd.m_pFCCompressed->m_bCompressed);
    EXPECT_EQ(pcd.m_wPRM, 0x1234);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return pcd.Write(s); }),
              tsr::testing::HexBytes("01 00 00 08 00 00 34 12"));
    tsr::testing::RefusingOneWriteStream refused(2);
    EXPECT_FALSE(pcd.Write(&refused));
}

// Two groups (3 modifier bytes, then none) and a table of two pieces: 8-bit at 0x800, 16-bit at
// 0x1000.
const char* const kClxWithTwoGroups =
    "01 03 00 61 24 01 "
    "01 00 00 "
    "02 1C 00 00 00 00 00 00 00 0A 00 00 00 0F 00 00 00 "
    "00 00 00 10 00 40 00 00 "
    "01 00 00 10 00 00 05 00";

TEST(CLX, GroupsThenPiecesReadInOrderAndWriteBackByteForByte) {
    // A leading 1 opens a modifier group with a 16-bit count, and a leading 2 opens the descriptor
    // table with a 32-bit count. That count is 0x1C = 28: three positions of 4 bytes and two
    // descriptors of 8. The positions 0, 10 and 15 give the first piece 10 characters and the
    // second 5.
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes(kClxWithTwoGroups);
    CLX clx;
    ASSERT_TRUE(readsAsWholeClx(bytes, clx));
    ASSERT_EQ(clx.m_pPRCs->count(), 2u);
    ASSERT_EQ(groupAt(&clx, 0)->count(), 1u);
    EXPECT_EQ(static_cast<const SPRM*>(groupAt(&clx, 0)->objectAtIndex(0))->m_cbParam, 1);
    // A group with count 0 still makes an entry. A Prm names a group by its index, so dropping an
    // empty one would shift the groups after it.
    EXPECT_EQ(groupAt(&clx, 1)->count(), 0u);
    PLC_PCD* pieces = clx.m_pPCDT->m_pPlcPcd.get();
    ASSERT_EQ(pieces->GetElementCount(), 2u);
    EXPECT_EQ(pieces->m_pCPs[1], 10u);
    EXPECT_EQ(pieces->m_pCPs[2], 15u);
    EXPECT_EQ(pieceAt(&clx, 0)->m_pFCCompressed->GetFC(), 0x800u);
    EXPECT_TRUE(pieceAt(&clx, 0)->m_pFCCompressed->m_bCompressed);
    EXPECT_TRUE(pieceAt(&clx, 1)->m_bNoParaLast);
    EXPECT_EQ(pieceAt(&clx, 1)->m_pFCCompressed->GetFC(), 0x1000u);
    EXPECT_EQ(pieceAt(&clx, 1)->m_wPRM, 5);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return clx.Write(s); }), bytes);
}

TEST(CLX, ANewOneAndOneWithoutGroups) {
    // A new CLX already has its group list and descriptor table, so both can be used before any
    // Read.
    CLX fresh;
    EXPECT_EQ(fresh.m_pPRCs->count(), 0u);
    EXPECT_EQ(fresh.m_pPCDT->m_pPlcPcd->GetElementCount(), 0u);

    const std::vector<uint8_t> bytes = tsr::testing::HexBytes(
        "02 10 00 00 00 00 00 00 00 03 00 00 00 "
        "00 00 00 08 00 00 00 00");
    CLX clx;
    ASSERT_TRUE(readsAsWholeClx(bytes, clx));
    EXPECT_EQ(clx.m_pPRCs->count(), 0u);
    EXPECT_EQ(clx.m_pPCDT->m_pPlcPcd->GetElementCount(), 1u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return clx.Write(s); }), bytes);
}

TEST(CLX, RefusedTables) {
    // A table count of 0x20 asks for 32 bytes where 16 follow, and a count of 0 has no room for
    // the one position of an empty table; both make Read return false. A group count of 6 with 3
    // bytes left runs out of stream instead.
    struct RefusedCase {
        const char* name;
        const char* bytes;
        // Tells two ways of failing apart: Read returns false for content it rejects, while
        // running out of bytes raises a read error.
        bool raisesReadError;
    };
    // clang-format off
    const RefusedCase cases[] = {
        {"a first byte other than 1 or 2", "03 10 00 00 00 00 00 00 00 03 00 00 00 00 00 00 08 00 00 00 00", false},
        {"a byte count past the stream",   "02 20 00 00 00 00 00 00 00 03 00 00 00 00 00 00 08 00 00 00 00", false},
        {"a byte count below one position", "02 00 00 00 00", false},
        {"a refused modifier in a group",  "01 04 00 08 D6 00 00 02 04 00 00 00 00 00 00 00", false},
        {"nothing after the groups",       "01 00 00", true},
        {"a group cut short",              "01 06 00 61 24 01", true},
    };
    // clang-format on
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(c.bytes);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        CLX clx;
        if (c.raisesReadError) EXPECT_TRUE(tsr::testing::RaisesReadError([&] { clx.Read(&stream); }));
        else EXPECT_FALSE(clx.Read(&stream));
    }
}

// A modifier that overruns its group's count is kept whole and the group ends there, so the next
// byte is read as the next structure's first.
TEST(PrcData, AModifierOverrunningTheCountEndsTheGroup) {
    // The count of 2 is used up by the opcode 0x840F alone, but the operand 68 01 still belongs to
    // the modifier, so the group is written with its real length of 4.
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes(
        "01 02 00 0F 84 68 01 "
        "02 04 00 00 00 00 00 00 00 ");
    CLX clx;
    ASSERT_TRUE(readsAsWholeClx(bytes, clx));
    ASSERT_EQ(groupAt(&clx, 0)->count(), 1u);
    EXPECT_EQ(static_cast<const SPRM*>(groupAt(&clx, 0)->objectAtIndex(0))->m_wParam, 0x0168);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return clx.Write(s); }),
              tsr::testing::HexBytes("01 04 00 0F 84 68 01 02 04 00 00 00 00 00 00 00"))
        << "the count is recomputed; the empty descriptor table keeps its one position";
}

TEST(PrcData, WriteListStopsAtTheFirstFailureAndRefusesCountsPast16Bits) {
    Ref<MutableArray> sprms = MutableArray::create();
    sprms->addObject(SPRM::initWithByte(0x2461, 1));
    sprms->addObject(SPRM::initWithWord(0x840F, 0x168));
    EXPECT_EQ(PrcData::GetDataLength(sprms.get()), 7u);
    for (uint32_t refuseAt : {0u, 2u, 5u}) {
        tsr::testing::RefusingOneWriteStream stream(refuseAt);
        EXPECT_FALSE(PrcData::WriteList(sprms.get(), &stream)) << refuseAt;
    }
    // Opcode, length byte and operand come to 0xFFFF by themselves, so the 7 bytes already listed
    // push the total to 65542. In 16 bits that would wrap to 6, and the refusal has to come before
    // the count is written.
    const std::vector<uint8_t> operand(0xFFFF - 3, 0);
    sprms->addObject(SPRM::initWithData(0xC60D, operand.data(), uint16_t(operand.size())));
    MemoryOutputStream stream;
    EXPECT_FALSE(PrcData::WriteList(sprms.get(), &stream));
    EXPECT_TRUE(tsr::testing::WrittenBytes(stream).empty());
}

// A piece's Prm as the modifiers it applies: one modifier held in the Prm itself (bit 0 clear), or
// the group its index names (bit 0 set), taken from kClxWithTwoGroups.
TEST(PCD, PrmGivesTheModifiersItApplies) {
    CLX clx;
    ASSERT_TRUE(readsAsWholeClx(tsr::testing::HexBytes(kClxWithTwoGroups), clx));
    // With bit 0 clear, bits 1 to 7 are the index and the high byte is the operand: 0x01AA gives
    // 0xAA >> 1 = 0x55 and operand 1. With bit 0 set, the remaining bits are the group index, so
    // 0x0003 is group 1 and 0x0005 is group 2, one past the last.
    struct PrmCase {
        const char* name;
        uint16_t prm;
        std::vector<std::pair<uint16_t, uint8_t>> modifiers;  // opcode, one-byte operand
    };
    const PrmCase cases[] = {
        {"bold on (index 0x55)", 0x01AA, {{0x0835, 1}}},
        {"italic off (index 0x56)", 0x00AC, {{0x0836, 0}}},
        {"centred (index 0x05)", 0x010A, {{0x2403, 1}}},
        {"red (index 0x62)", 0x06C4, {{0x2A42, 6}}},
        {"deleted (index 0x41)", 0x0182, {{0x0800, 1}}},
        {"index 0 with operand 0 is none", 0x0000, {}},
        {"index 0 with an operand", 0x0200, {{0x2879, 2}}},
        {"an index that names no modifier", 0x0102, {}},
        {"the first group", 0x0001, {{0x2461, 1}}},
        {"the empty second group", 0x0003, {}},
        {"a group past the groups", 0x0005, {}},
    };
    for (const PrmCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint16_t, uint8_t>> got;
        for (const Ref<SPRM>& sprm : GetPieceModifiers(&clx, c.prm))
            got.emplace_back(sprm->m_usOpCode, sprm->m_cbParam);
        EXPECT_EQ(got, c.modifiers);
    }
}

// The pieces in the layout of clx_dump.py.
std::string describeClx(const std::string& file, const CLX& clx) {
    // The result is compared as text with the recorded output of the script, so a change to
    // spacing or number format here needs the same change there.
    std::ostringstream out;
    out << "file " << file << "\n";
    for (uint32_t i = 0; i < clx.m_pPRCs->count(); ++i) {
        MemoryOutputStream stream;
        EXPECT_TRUE(static_cast<Prc*>(clx.m_pPRCs->objectAtIndex(i))->data->Write(&stream));
        const std::vector<uint8_t> bytes = tsr::testing::WrittenBytes(stream);
        // Skips the two count bytes that Write puts first, leaving the modifiers.
        out << "prc " << tsr::testing::HexText(bytes.data() + 2, bytes.size() - 2) << "\n";
    }
    PLC_PCD* pieces = clx.m_pPCDT->m_pPlcPcd.get();
    out << "pieces " << pieces->GetElementCount() << "\n";
    for (uint32_t i = 0; i < pieces->GetElementCount(); ++i) {
        const PCD* pcd = pieceAt(&clx, i);
        char prm[8];
        snprintf(prm, sizeof prm, "%04x", pcd->m_wPRM);
        out << "piece " << pieces->m_pCPs[i] << " " << pieces->m_pCPs[i + 1] << " " << pcd->m_pFCCompressed->GetFC()
            << " " << (pcd->m_pFCCompressed->m_bCompressed ? 8 : 16) << " " << int(pcd->m_bNoParaLast) << " " << prm
            << "\n";
    }
    return out.str();
}

// Every story, and the final paragraph mark that follows the stories after the main one.
uint32_t fullTextLength(const FIB* fib) {
    const uint32_t others = fib->ccpFtn + fib->ccpHdd + fib->ccpAtn + fib->ccpEdn + fib->ccpTxbx + fib->ccpHdrTxbx;
    // With 100 characters of main text and 20 of footnotes the result is 121; with no other story
    // it is 100, as the extra mark is then absent.
    return fib->ccpText + others + (others ? 1 : 0);
}

// LibreOffice writes its text as one 16-bit piece at 0x800; each piece table reads to what the
// independent decoder listed and writes back byte for byte.
TEST(LibreOfficeDocPieceTable, ReadsAsTheDecoderListsAndWritesBack) {
    std::string described;
    for (const char* name : tsr::testing::kLibreOfficeDocFixtures) {
        SCOPED_TRACE(name);
        tsr::testing::LibreOfficeDocFile doc;
        tsr::testing::ReadLibreOfficeDocFib(name, doc);
        // A fatal assertion inside the helper ends only the helper, so the test has to stop here
        // itself before it uses a document that was not read.
        if (::testing::Test::HasFatalFailure()) return;
        const FIB* fib = doc.document->m_pFIB.get();
        const std::vector<uint8_t> original = tsr::testing::TableSlice(doc.table, fib->fcClx, fib->lcbClx);
        ASSERT_FALSE(original.empty());
        CLX clx;
        ASSERT_TRUE(readsAsWholeClx(original, clx));
        ASSERT_EQ(clx.m_pPCDT->m_pPlcPcd->GetElementCount(), 1u);
        EXPECT_EQ(pieceAt(&clx, 0)->m_pFCCompressed->GetFC(), 0x800u);
        EXPECT_FALSE(pieceAt(&clx, 0)->m_pFCCompressed->m_bCompressed);
        EXPECT_EQ(clx.m_pPCDT->m_pPlcPcd->m_pCPs[1], fullTextLength(fib));
        // LibreOffice sets bits of the descriptor's first word that are not kept (0x0050): they
        // come back as 0, everything else as it was.
        std::vector<uint8_t> expected = original;
        // The table holds one piece, so the last 8 bytes are its descriptor and the first word
        // starts there.
        const size_t firstWord = expected.size() - 8;
        expected[firstWord] &= 1;
        expected[firstWord + 1] = 0;
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return clx.Write(s); }), expected);
        described += describeClx(std::string(name) + ".doc", clx);
    }
    // Compared once after the loop, because the recorded text holds the fixtures together, in the
    // order of kLibreOfficeDocFixtures.
    EXPECT_EQ(described, tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/clx_dump.txt")));
}

TEST(LibreOfficeDocPieceTable, TheDecoderStillPrintsTheRecordedPieces) {
    // Takes the same fixtures in the same order as the test above, so that both results are
    // compared with one recorded text. No piece table is read by the engine here, so a failure
    // points to the script, the fixtures or the recording.
    std::string arguments = "'" + tsr::testing::FixturePath("doc/clx_dump.py") + "'";
    for (const char* name : tsr::testing::kLibreOfficeDocFixtures)
        arguments += " '" + tsr::testing::FixturePath("doc/" + std::string(name) + ".doc") + "'";
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(arguments);
    // Without the tool there is nothing to compare, so the test is skipped; a script that runs and
    // ends with an error still fails it.
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, tsr::testing::ReadFileText(tsr::testing::FixturePath("doc/clx_dump.txt")));
}

}  // namespace
}  // namespace tsr
