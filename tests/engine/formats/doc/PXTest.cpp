/*
 * Checks how PX and UPX measure, write, compare and copy their lists of modifiers, and how a UPX
 * is read back from bytes. PxWithTag adds a field, so the tests can show Copy and Match reaching
 * the overridden CopyExtra and MatchProperties. The UPX rows end with bytes of a following style,
 * which makes a read past the right end visible. Writing recomputes the byte count from the
 * modifiers held, so a row may come back with another count than it was read with.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/doc/PX.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// The page kinds come later; this one adds a field of its own to show CopyExtra and
// MatchProperties being dispatched.
class PxWithTag : public PX {
public:
    PxWithTag(uint32_t fcMin, uint32_t fcMax) : PX(fcMin, fcMax) {}
    Ref<PX> copy() const override {
        Ref<PxWithTag> px = make<PxWithTag>(m_fcMin, m_fcMax);
        // Copy appends the modifiers to the new object and calls CopyExtra, so the tag is not set
        // here.
        Copy(px.get());
        return px;
    }
    // The cast is unchecked: target has to be a PxWithTag, as it is when copy() made it.
    void CopyExtra(PX* target) const override { static_cast<PxWithTag*>(target)->m_tag = m_tag; }
    bool MatchProperties(const PX* other) const override {
        return PX::MatchProperties(other) && m_tag == static_cast<const PxWithTag*>(other)->m_tag;
    }
    int m_tag = 0;
};

Ref<PxWithTag> pxWith(std::initializer_list<Ref<SPRM>> sprms, uint32_t fcMax = 20) {
    Ref<PxWithTag> px = make<PxWithTag>(10, fcMax);
    // The list shares the SPRM objects passed in, so one modifier can sit in several lists at
    // once.
    for (const Ref<SPRM>& sprm : sprms) px->m_pSPRMs->addObject(sprm);
    return px;
}

TEST(PX, MeasuresWritesAndFindsItsModifiers) {
    Ref<SPRM> first = SPRM::initWithByte(0x0835, 1);
    Ref<SPRM> second = SPRM::initWithByte(0x0835, 0);
    Ref<PxWithTag> px = pxWith({first, SPRM::initWithDWord(0x6870, 0xFF), second});
    // With the same opcode stored twice, the first entry wins.
    EXPECT_EQ(px->FindSPRM(0x0835), first.get());
    EXPECT_EQ(px->FindSPRM(0x0836), nullptr);
    // An opcode takes 2 bytes, so a byte operand makes 3 and a double word makes 6.
    EXPECT_EQ(px->GetSPRMsLength(), 3u + 6u + 3u);
    EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return px->WriteSPRMs(s); }),
              tsr::testing::HexBytes("35 08 01 70 68 FF 00 00 00 35 08 00"));
    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(px->WriteSPRMs(&failing));
    px->m_cbFKPWordOffset = 5;
    px->Empty();
    EXPECT_EQ(px->GetSPRMsLength(), 0u);
    EXPECT_EQ(px->m_fcMax, 20u);
    EXPECT_EQ(px->m_cbFKPWordOffset, 5);
    EXPECT_TRUE(px->WriteSPRMs(&failing)) << "nothing to write";
}

TEST(PX, MatchComparesRangesThenOrderedListsAndSubclassFields) {
    Ref<SPRM> a = SPRM::initWithByte(0x0835, 1), b = SPRM::initWithWord(0x4A43, 24);
    struct MatchCase {
        const char* name;
        Ref<PxWithTag> other;
        bool match, matchProperties;
    };
    Ref<PxWithTag> base = pxWith({a, b});
    Ref<PxWithTag> otherTag = pxWith({a, b});
    otherTag->m_tag = 1;
    // Copied modifiers show that entries are compared by content and not by identity.
    Ref<PxWithTag> otherOffset = pxWith({a->copy(), b->copy()});
    otherOffset->m_cbFKPWordOffset = 9;
    // A different end makes Match fail while MatchProperties still passes, and a different tag
    // makes both fail. Match therefore needs the range as well as the overridden MatchProperties.
    const MatchCase cases[] = {
        {"equal copies, another word offset", otherOffset, true, true},
        {"another order", pxWith({b, a}), false, false},
        {"shorter list", pxWith({a}), false, false},
        {"another end", pxWith({a, b}, 21), false, true},
        {"another subclass field", otherTag, false, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base->Match(c.other.get()), c.match);
        EXPECT_EQ(base->MatchProperties(c.other.get()), c.matchProperties);
    }
    EXPECT_TRUE(pxWith({})->MatchProperties(pxWith({}).get()));
}

TEST(PX, CopyAppendsIndependentModifiersAndTheSubclassFields) {
    Ref<PxWithTag> source = pxWith({SPRM::initWithBytes(0xEA03, 1, 2, 3)});
    source->m_tag = 7;
    source->m_cbFKPWordOffset = 5;
    Ref<PX> copy = source->copy();
    EXPECT_TRUE(copy->Match(source.get()));
    // The word offset is not carried over: the source has 5, the copy starts at 0.
    EXPECT_EQ(copy->m_cbFKPWordOffset, 0);
    static_cast<SPRM*>(copy->m_pSPRMs->objectAtIndex(0))->m_baParam[0] = 9;
    EXPECT_FALSE(copy->Match(source.get()));

    Ref<PxWithTag> target = pxWith({SPRM::initWithByte(0x0836, 1)});
    // Copy adds to what the target already holds: its own 0x0836 stays at index 0 and the source's
    // modifier follows.
    source->Copy(target.get());
    ASSERT_EQ(target->m_pSPRMs->count(), 2u);
    EXPECT_EQ(static_cast<SPRM*>(target->m_pSPRMs->objectAtIndex(0))->m_usOpCode, 0x0836);
    EXPECT_EQ(target->m_tag, 7);
}

struct UpxCase {
    const char* name;
    // 1 is paragraph, 3 is table, and other values read as character. Only 1 has a style index
    // after the count.
    int kind;
    const char* bytes;  // the UPX, then bytes of the next style
    uint32_t consumed;
    uint16_t istd;
    std::vector<uint16_t> opCodes;
    const char* written;
};

TEST(UPX, ReadsUntilItsByteCountAndWritesItsOwnCount) {
    const UpxCase cases[] = {
        {"paragraph, no modifiers", 1, "02 00 0F 00 | EE EE", 4, 15, {}, "02 00 0F 00"},
        {"character, no modifiers", 2, "00 00 | EE EE", 2, 0, {}, "00 00"},
        {"table, one modifier", 3, "03 00 3E 2A 01 | EE EE", 5, 0, {0x2A3E}, "03 00 3E 2A 01"},
        {"paragraph, one modifier", 1, "05 00 0F 00 3E 2A 01 | EE", 7, 15, {0x2A3E}, "05 00 0F 00 3E 2A 01"},
        {"any other kind reads as character", 9, "03 00 3E 2A 01 | EE", 5, 0, {0x2A3E}, "03 00 3E 2A 01"},
        // A count of 4 ends inside the second modifier: it is kept whole and reading stops.
        {"overrun stops at the count",
         2,
         "04 00 3E 2A 01 4F 4A 01 00 | 3E 2A 01",
         9,
         0,
         {0x2A3E, 0x4A4F},
         "07 00 3E 2A 01 4F 4A 01 00"},
        {"paragraph count below 2", 1, "01 00 0F 00 | 3E 2A 01", 4, 15, {}, "02 00 0F 00"},
    };
    for (const UpxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = tsr::testing::HexBytes(c.bytes);
        MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
        Ref<UPX> upx = make<UPX>();
        // Reading goes on while fewer bytes than the count are used. With a count of 4 the first
        // modifier ends at 3, so a second is read and ends at 7; with the two count bytes that
        // makes 9 consumed.
        EXPECT_TRUE(upx->Read(&stream, c.kind));
        EXPECT_EQ(stream.GetOffset(), c.consumed);
        EXPECT_EQ(upx->m_usParaISTD, c.istd);
        std::vector<uint16_t> opCodes;
        for (const Ref<Object>& sprm : upx->m_sprms->objects())
            opCodes.push_back(static_cast<SPRM*>(sprm.get())->m_usOpCode);
        EXPECT_EQ(opCodes, c.opCodes);
        const std::vector<uint8_t> written = tsr::testing::HexBytes(c.written);
        EXPECT_EQ(upx->GetSize(c.kind), written.size());
        EXPECT_EQ(tsr::testing::BytesWrittenBy([&](BaseBinaryOutputStream* s) { return upx->Write(s, c.kind); }),
                  written);
    }
}

TEST(UPX, RefusedModifierFailsTheReadAndFailedWritesStop) {
    // The count of 6 covers opcode 0xC615 and an operand that is refused, and the read then fails
    // as a whole.
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes("06 00 15 C6 01 05 00 00");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_FALSE(make<UPX>()->Read(&stream, 2));

    Ref<UPX> upx = make<UPX>();
    upx->m_usParaISTD = 15;
    upx->m_sprms->addObject(SPRM::initWithByte(0x2A3E, 1));
    tsr::testing::FailingOutputStream failing;
    EXPECT_FALSE(upx->Write(&failing, 1));
    Ref<UPX> other = make<UPX>();
    // Equal modifiers are not enough for a match: style index 16 against 15 has to fail.
    other->m_usParaISTD = 16;
    other->m_sprms->addObject(SPRM::initWithByte(0x2A3E, 1));
    EXPECT_FALSE(upx->Match(other.get()));
    other->m_usParaISTD = 15;
    EXPECT_TRUE(upx->Match(other.get()));
}

}  // namespace
}  // namespace tsr
