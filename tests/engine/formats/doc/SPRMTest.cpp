/*
 * Feeds hex-written modifiers to SPRM and checks the fields, the bytes consumed, the stream offset
 * and the bytes written back. A modifier is a little-endian two-byte opcode followed by an
 * operand, which lands in one of three scalars or in a buffer depending on its size. Two outcomes
 * of a bad read are kept apart: Read returns 0 when the size fields contradict the content, and
 * raises a read error when the stream ends first. The later tests build modifiers in memory and
 * check that the factories, SetData, GetData, copy and Match follow the same choice of holder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/SafeMalloc.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

struct SprmReadResult {
    Ref<SPRM> sprm;
    // Read's return value: opcode, size field and operand together, or 0 when the modifier is
    // refused.
    uint16_t consumed;
    uint32_t offsetAfter;
};

// The result outlives the stream, and in some calls the byte vector too, so the SPRM has to own
// its operand bytes rather than point into the input.
SprmReadResult readOneSprm(const std::vector<uint8_t>& bytes) {
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<SPRM> sprm = make<SPRM>();
    const uint16_t consumed = sprm->Read(&stream);
    return {sprm, consumed, stream.GetOffset()};
}

std::vector<uint8_t> sprmBytes(const SPRM* sprm) {
    return tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return sprm->Write(out); });
}

struct SprmRoundTripCase {
    // Shown by SCOPED_TRACE, so that a failure names its row.
    const char* name;
    const char* bytes;  // one modifier, then a byte that belongs to the next
    uint16_t size;
    int holder;  // 1, 2, 4: the scalar of that width; 0: the buffer
    uint32_t value;  // the scalar, or the buffer's first byte
};

// One row per spra, and the variable sizes whose holder is a scalar or the buffer.
TEST(SPRM, ReadsEachOperandSizeIntoItsHolderAndWritesTheSameBytes) {
    // The top three bits of the opcode are the spra: 4F 4A is 0x4A4F, and 0x4A4F >> 13 is 2, a
    // two-byte operand. With spra 6 (0xCA71) the size comes from a byte after the opcode, so "71
    // CA 02 34 12" is five bytes long with an operand of size 2.
    const SprmRoundTripCase cases[] = {
        {"spra 0 toggle", "35 08 81 | EE", 1, 1, 0x81},
        {"spra 1 byte", "3E 2A 03 | EE", 1, 1, 3},
        {"spra 2 word", "4F 4A 12 34 | EE", 2, 2, 0x3412},
        {"spra 3 double word", "70 68 11 22 33 44 | EE", 4, 4, 0x44332211},
        {"spra 4 word", "13 A4 F0 00 | EE", 2, 2, 0xF0},
        {"spra 5 word", "5E 84 40 FE | EE", 2, 2, 0xFE40},
        {"spra 7 three bytes", "03 EA 01 02 03 | EE", 3, 0, 1},
        {"spra 6 size 0", "71 CA 00 | EE", 0, 0, 0},
        {"spra 6 size 1", "71 CA 01 7F | EE", 1, 1, 0x7F},
        {"spra 6 size 2", "71 CA 02 34 12 | EE", 2, 2, 0x1234},
        {"spra 6 size 4", "71 CA 04 01 02 03 04 | EE", 4, 4, 0x04030201},
        {"spra 6 size 7", "71 CA 07 09 08 07 06 05 04 03 | EE", 7, 0, 9},
    };
    for (const SprmRoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> all = tsr::testing::HexBytes(c.bytes);
        // Drops the trailing EE. A read that took one byte too many would show in both the count
        // and the offset.
        const std::vector<uint8_t> own(all.begin(), all.end() - 1);
        const SprmReadResult read = readOneSprm(all);
        EXPECT_EQ(read.consumed, own.size());
        EXPECT_EQ(read.offsetAfter, own.size());
        EXPECT_EQ(read.sprm->GetLength(), own.size());
        EXPECT_EQ(read.sprm->m_usParamSize, c.size);
        // The scalars that are not the holder must stay 0, so an operand stored twice or in the
        // wrong width fails here.
        EXPECT_EQ(read.sprm->m_cbParam, c.holder == 1 ? c.value : 0);
        EXPECT_EQ(read.sprm->m_wParam, c.holder == 2 ? c.value : 0);
        EXPECT_EQ(read.sprm->m_dwParam, c.holder == 4 ? c.value : 0);
        // Size 0 also has holder 0 but allocates no buffer, hence the extra test on the size.
        if (c.holder == 0 && c.size) {
            ASSERT_NE(read.sprm->m_baParam, nullptr);
            EXPECT_EQ(read.sprm->m_baParam[0], c.value);
        } else {
            EXPECT_EQ(read.sprm->m_baParam, nullptr);
        }
        EXPECT_EQ(sprmBytes(read.sprm.get()), own);
        EXPECT_TRUE(read.sprm->Match(read.sprm->copy().get()));
    }
}

// What one read gave: the fields and bytes consumed, or that it raised.
struct SprmRoadResult {
    // These defaults are also what a raised read leaves: the assignment to consumed is then never
    // reached, so it stays 0 and written stays empty.
    bool raised = false;
    uint16_t consumed = 0;
    // Recorded after a raise as well, so both ways of reading must stop at the same offset when
    // the input is cut short.
    uint32_t offsetAfter = 0;
    std::vector<uint8_t> written;
    uint16_t opCode = 0, size = 0;
    uint32_t scalars = 0;
    // Memberwise comparison; a field added to this struct joins the check without further code.
    bool operator==(const SprmRoadResult&) const = default;
};

// The modifier at offset 2 of a window that starts 3 bytes into its buffer, read either from the
// window's bytes (a MemoryInputStream as such) or through the stream's calls.
SprmRoadResult readSprmByRoad(const std::vector<uint8_t>& modifier, bool throughWindow) {
    // The window begins at the 35, so its offset 2 is the modifier's first byte. Ignoring the
    // window's start would give CC 35 as the opcode, and ignoring the stream's offset would give
    // 35 08.
    std::vector<uint8_t> buffer = {0xAA, 0xBB, 0xCC, 0x35, 0x08};
    buffer.insert(buffer.end(), modifier.begin(), modifier.end());
    MemoryInputStream stream(buffer.data(), 3, uint32_t(buffer.size() - 3));
    stream.SetOffset(2);
    SprmRoadResult result;
    Ref<SPRM> sprm = make<SPRM>();
    result.raised = tsr::testing::RaisesReadError([&] {
        // The pointer's static type picks the overload of Read. The cast to the base class is what
        // forces the second way, although the object is the same memory stream.
        result.consumed =
            throughWindow ? sprm->Read(&stream) : sprm->Read(static_cast<BaseBinaryInputStream*>(&stream));
    });
    result.offsetAfter = stream.GetOffset();
    if (result.consumed) result.written = sprmBytes(sprm.get());
    result.opCode = sprm->m_usOpCode;
    result.size = sprm->m_usParamSize;
    // Folds the three scalars into one number to compare. For 4F 4A 12 34 only m_wParam is set, to
    // 0x3412, which gives 0x341200. Operands held in the buffer do not show here; the written
    // bytes cover them.
    result.scalars = sprm->m_cbParam ^ (uint32_t(sprm->m_wParam) << 8) ^ sprm->m_dwParam;
    return result;
}

TEST(SPRM, TheWindowsBytesAndTheStreamsCallsReadAlike) {
    const char* modifiers[] = {
        "35 08 81",
        "4F 4A 12 34",
        "70 68 11 22 33 44",
        "03 EA 01 02 03",
        "71 CA 00",
        "71 CA 02 34 12",
        "71 CA 07 09 08 07 06 05 04 03",
        "15 C6 02 00 00",
        "15 C6 03 09 00 00",
        "08 D6 03 00 01 02",
        // Cut short by the window's end: both raise.
        "35",
        "4F 4A 12",
        "71 CA",
        "71 CA 07 01 02",
        "70 68 11 22 33",
    };
    for (const char* hex : modifiers) {
        SCOPED_TRACE(hex);
        const std::vector<uint8_t> modifier = tsr::testing::HexBytes(hex);
        const SprmRoadResult window = readSprmByRoad(modifier, true), stream = readSprmByRoad(modifier, false);
        EXPECT_TRUE(window == stream) << "raised " << window.raised << " / " << stream.raised << ", consumed "
                                      << window.consumed << " / " << stream.consumed;
        // Raised and refused reads have nothing to write back. "15 C6 03 09 00 00" is refused:
        // nine deleted tabs cannot fit in three bytes, so both ways return 0.
        if (!window.raised && window.consumed) {
            EXPECT_EQ(window.written, modifier);
            EXPECT_EQ(window.offsetAfter, 2 + modifier.size());
        }
    }
}

TEST(SPRM, ShortInputRaisesReadError) {
    // The last input has size byte 255, which sets no limit of its own. Its two deleted tabs need
    // eight bytes and two are left, so it is the end of the stream that stops the read.
    for (const char* bytes : {"35", "4F 4A 12", "71 CA", "71 CA 07 01 02", "15 C6 FF 02 00 00"}) {
        SCOPED_TRACE(bytes);
        EXPECT_TRUE(tsr::testing::RaisesReadError([&] { readOneSprm(tsr::testing::HexBytes(bytes)); }));
    }
}

struct TabChangeCase {
    const char* name;
    const char* bytes;
    uint16_t consumed;  // 0: refused
    uint16_t size;
    // Differs from the input when the size byte was 255 but the content is shorter: the size is
    // then written as counted.
    const char* written;
};

TEST(SPRM, TabChangeIsParsedWithinItsSizeByte) {
    // The content is a count byte, 4 bytes per deleted tab, a second count byte and 3 bytes per
    // added tab: 1 + 4 + 1 + 6 = 12, or 0x0C. A size byte below that sum is refused, as 0x0B is;
    // one above it keeps the surplus in the operand. Size byte 0 has no room even for the two
    // counts.
    const TabChangeCase cases[] = {
        // One deleted tab (position 0x0168, close distance 0x0014), two added (0x02D0 and 0x05A0
        // with descriptors 0x01 and 0x22): 12 bytes of content.
        {"size byte 255 is counted", "15 C6 FF 01 68 01 14 00 02 D0 02 A0 05 01 22 | EE", 15, 12,
         "15 C6 0C 01 68 01 14 00 02 D0 02 A0 05 01 22"},
        {"exact size byte", "15 C6 0C 01 68 01 14 00 02 D0 02 A0 05 01 22 | EE", 15, 12,
         "15 C6 0C 01 68 01 14 00 02 D0 02 A0 05 01 22"},
        {"no tabs at all", "15 C6 02 00 00 | EE", 5, 2, "15 C6 02 00 00"},
        {"bytes after the counted content are kept", "15 C6 04 00 00 AA BB | EE", 7, 4, "15 C6 04 00 00 AA BB"},
        {"a short size byte is refused", "15 C6 0B 01 68 01 14 00 02 D0 02 A0 05 01 22 | EE", 0, 0, ""},
        {"added count past the size byte", "15 C6 02 00 05 D0 02 A0 05 01 22 00 | EE", 0, 0, ""},
        {"deleted count past the size byte", "15 C6 03 09 00 00 | EE", 0, 0, ""},
        {"size byte 0", "15 C6 00 | 00 00", 0, 0, ""},
    };
    for (const TabChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SprmReadResult read = readOneSprm(tsr::testing::HexBytes(c.bytes));
        EXPECT_EQ(read.consumed, c.consumed);
        if (c.consumed == 0) continue;
        EXPECT_EQ(read.sprm->m_usParamSize, c.size);
        ASSERT_NE(read.sprm->m_baParam, nullptr);
        // Two opcode bytes and one size byte come before the operand.
        EXPECT_EQ(read.sprm->GetLength(), 3 + c.size);
        EXPECT_EQ(sprmBytes(read.sprm.get()), tsr::testing::HexBytes(c.written));
    }
}

TEST(SPRM, TabChangeWithContentPast255BytesIsWrittenWithSizeByte255AndCountedAgain) {
    // 60 deleted and 10 added tabs: 2 + 240 + 30 = 272 bytes, more than one size byte holds.
    std::vector<uint8_t> bytes = {0x15, 0xC6, 0xFF, 60};
    for (int i = 0; i < 60 * 4; ++i) bytes.push_back(uint8_t(i));
    bytes.push_back(10);
    for (int i = 0; i < 10 * 3; ++i) bytes.push_back(uint8_t(0x80 + i));
    const SprmReadResult read = readOneSprm(bytes);
    // 3 + 272 = 275 bytes. The size byte cannot say this, so the length must come from the two tab
    // counts.
    EXPECT_EQ(read.consumed, bytes.size());
    EXPECT_EQ(read.sprm->m_usParamSize, 272);
    EXPECT_EQ(sprmBytes(read.sprm.get()), bytes);
}

// The operand of size cb starts with cb's own high byte, followed by cb - 1 bytes of content. For
// cb 0x0122 (290) that is 289 content bytes, and the whole modifier takes 2 + 1 + 290 = 293.
TEST(SPRM, TableDefinitionSizeIsTwoBytesWithTheHighByteKeptInTheOperand) {
    // One size fits in a byte and the other does not, so a reader that used only the low byte
    // would fail on the second.
    for (uint16_t cb : {uint16_t(0x0051), uint16_t(0x0122)}) {
        for (uint16_t opCode : {sprmTDefTable, sprmTDefTable10}) {
            SCOPED_TRACE(::testing::Message() << std::hex << opCode << " cb " << cb);
            std::vector<uint8_t> bytes = {uint8_t(opCode), uint8_t(opCode >> 8), uint8_t(cb), uint8_t(cb >> 8)};
            for (int i = 0; i < cb - 1; ++i) bytes.push_back(uint8_t(i * 7));
            std::vector<uint8_t> withNext = bytes;
            withNext.insert(withNext.end(), {0x35, 0x08, 0x01});  // the modifier after it
            MemoryInputStream stream(withNext.data(), uint32_t(withNext.size()));
            Ref<SPRM> sprm = make<SPRM>();
            EXPECT_EQ(sprm->Read(&stream), bytes.size());
            EXPECT_EQ(sprm->m_usParamSize, cb);
            ASSERT_NE(sprm->m_baParam, nullptr);
            EXPECT_EQ(sprm->m_baParam[0], cb >> 8);
            EXPECT_EQ(sprm->GetLength(), bytes.size());
            EXPECT_EQ(sprmBytes(sprm.get()), bytes);
            Ref<SPRM> next = make<SPRM>();
            // Reading on from the same stream proves that the first read stopped exactly at its
            // end.
            EXPECT_EQ(next->Read(&stream), 3);
            EXPECT_EQ(next->m_usOpCode, 0x0835);
        }
    }
    EXPECT_EQ(readOneSprm(tsr::testing::HexBytes("08 D6 00 00 | EE")).consumed, 0) << "cb 0 counts not even itself";
    // cb 0x0122 promises 289 bytes after the size field and only two follow, so this raises
    // instead of returning 0.
    EXPECT_TRUE(tsr::testing::RaisesReadError([] { readOneSprm(tsr::testing::HexBytes("08 D6 22 01 00 00")); }));
}

TEST(SPRM, ConstructorsPutTheOperandInTheHolderItsSizeSelects) {
    const uint8_t data[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    Ref<SPRM> dword = SPRM::initWithDWord(0x6870, 0x11223344);
    EXPECT_EQ(sprmBytes(dword.get()), tsr::testing::HexBytes("70 68 44 33 22 11"));
    // The spra 7 opcode fixes three bytes, so no size byte is written and the length is 2 + 3.
    Ref<SPRM> bytes = SPRM::initWithBytes(0xEA03, 1, 2, 3);
    EXPECT_EQ(bytes->GetLength(), 5);
    EXPECT_EQ(sprmBytes(bytes.get()), tsr::testing::HexBytes("03 EA 01 02 03"));
    EXPECT_EQ(SPRM::initWithData(0xCA71, data, 2)->m_wParam, 0x2211);
    EXPECT_EQ(SPRM::initWithData(0xCA71, data, 4)->m_dwParam, 0x44332211u);
    EXPECT_EQ(SPRM::initWithData(0xCA71, data, 1)->m_cbParam, 0x11);
    // Five bytes fit no scalar, so they go to the buffer, and the spra 6 opcode puts the size byte
    // 05 before them.
    Ref<SPRM> five = SPRM::initWithData(0xCA71, data, 5);
    EXPECT_EQ(sprmBytes(five.get()), tsr::testing::HexBytes("71 CA 05 11 22 33 44 55"));
    EXPECT_EQ(SPRM::initWithByte(0x2A3E, 1)->GetLength(), 3);
    EXPECT_EQ(SPRM::initWithWord(0x4A4F, 1)->GetLength(), 4);
    EXPECT_TRUE(make<SPRM>()->Match(make<SPRM>().get()));
}

TEST(SPRM, GetDataSetDataMatchAndCopy) {
    const uint8_t data[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    Ref<SPRM> sprm = SPRM::initWithData(0xCA71, data, 5);
    Ref<SPRM> copy = sprm->copy();
    // Fatal, because the next steps write through the copy's pointer and would otherwise change
    // the source.
    ASSERT_NE(copy->m_baParam, sprm->m_baParam);
    EXPECT_TRUE(copy->Match(sprm.get()));
    copy->m_baParam[4] = 0;
    EXPECT_FALSE(copy->Match(sprm.get())) << "the copy shares no buffer with its source";
    EXPECT_EQ(sprm->m_baParam[4], 0x55);

    // GetData hands over a block that the caller has to release, hence the FreeDeleter.
    std::unique_ptr<uint8_t, FreeDeleter> operand(sprm->GetData());
    EXPECT_EQ(std::vector<uint8_t>(operand.get(), operand.get() + 5), std::vector<uint8_t>(data, data + 5));
    // Going from five bytes to two moves the operand from the buffer to m_wParam, and the buffer
    // pointer must become null.
    sprm->SetData(data, 2);
    EXPECT_EQ(sprm->m_baParam, nullptr);
    EXPECT_EQ(sprm->m_wParam, 0x2211);
    // A scalar operand also comes out as bytes in file order, so 0x2211 gives 11 22.
    std::unique_ptr<uint8_t, FreeDeleter> word(sprm->GetData());
    EXPECT_EQ(word.get()[0], 0x11);
    EXPECT_EQ(word.get()[1], 0x22);
    // These three differ from sprm in one respect each: the value, the opcode and the operand
    // size.
    EXPECT_FALSE(sprm->Match(SPRM::initWithData(0xCA71, data + 1, 2).get()));
    EXPECT_FALSE(sprm->Match(SPRM::initWithData(0xCA72, data, 2).get()));
    EXPECT_FALSE(sprm->Match(SPRM::initWithData(0xCA71, data, 4).get()));
}

TEST(SPRM, WriteStopsAtTheFirstFailure) {
    tsr::testing::FailingOutputStream failing;
    // Write reports the failure as false. This operand is a scalar and the next one is in the
    // buffer, so both kinds are tried.
    EXPECT_FALSE(SPRM::initWithByte(0x2A3E, 1)->Write(&failing));
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(SPRM::initWithData(0xCA71, data, 7)->Write(&failing));
}

}  // namespace
}  // namespace tsr
