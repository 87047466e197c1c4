/*
 * Exercises the helpers that read and edit a property list by opcode, then the small converters
 * for toggles, colours and debug text. The property tests share one pattern: build a PX, change it
 * through DocHelper, then look both through the getters and straight into m_pSPRMs. Looking at the
 * list itself shows whether a setter replaced an entry in place or appended one, which a getter
 * alone cannot tell.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/formats/doc/DocHelper_Names.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/PX.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

// Gives PX a constructor without arguments, so that make can create an empty list holder.
class PxForDocHelper : public PX {
public:
    PxForDocHelper() : PX(0, 0) {}
};

// The cast is unchecked, so index must be in range and the list must hold nothing but SPRM
// objects.
SPRM* sprmAt(const PX* px, uint32_t index) { return static_cast<SPRM*>(px->m_pSPRMs->objectAtIndex(index)); }

// A list that holds sprmCFBold twice, around a colour.
Ref<PxForDocHelper> pxWithBoldTwice() {
    Ref<PxForDocHelper> px = make<PxForDocHelper>();
    px->m_pSPRMs->addObject(SPRM::initWithByte(0x0835, 1));
    px->m_pSPRMs->addObject(SPRM::initWithDWord(0x6870, 0x00FF0000));
    px->m_pSPRMs->addObject(SPRM::initWithByte(0x0835, 0));
    return px;
}

TEST(DocHelper, SetGetAndDeleteActOnTheFirstModifierWithTheOpcode) {
    Ref<PxForDocHelper> px = pxWithBoldTwice();
    uint8_t byte = 0;
    EXPECT_TRUE(DocHelper::GetPropertyByte(px.get(), 0x0835, &byte));
    EXPECT_EQ(byte, 1);
    // A null list counts as "not found". The next call passes a null result pointer, which is fine
    // there because the opcode is absent and there is nothing to store.
    EXPECT_FALSE(DocHelper::GetPropertyByte(nullptr, 0x0835, &byte));
    EXPECT_FALSE(DocHelper::GetPropertyByte(px.get(), 0x0836, nullptr));

    // Only index 0 changes; the later duplicate at index 2 keeps its 0.
    DocHelper::SetPropertyByte(px.get(), 0x0835, 0x81);
    EXPECT_EQ(sprmAt(px.get(), 0)->m_cbParam, 0x81);
    EXPECT_EQ(sprmAt(px.get(), 2)->m_cbParam, 0);
    // No entry has this opcode yet, so the setter appends one: the count goes from 3 to 4 and the
    // new entry sits at index 3.
    DocHelper::SetPropertyWORD(px.get(), 0x4A43, 24);
    ASSERT_EQ(px->m_pSPRMs->count(), 4u);
    EXPECT_EQ(sprmAt(px.get(), 3)->m_usOpCode, 0x4A43);
    uint16_t word = 0;
    EXPECT_TRUE(DocHelper::GetPropertyWORD(px.get(), 0x4A43, &word));
    EXPECT_EQ(word, 24);
    // This opcode is already in the list, so the value is replaced and the count stays 4. The
    // count of 3 after the deletion below depends on that.
    DocHelper::SetPropertyDWORD(px.get(), 0x6870, 0x12345678);
    uint32_t dword = 0;
    EXPECT_TRUE(DocHelper::GetPropertyDWORD(px.get(), 0x6870, &dword));
    EXPECT_EQ(dword, 0x12345678u);

    DocHelper::DeleteProperty(px.get(), 0x0835);
    ASSERT_EQ(px->m_pSPRMs->count(), 3u);
    EXPECT_TRUE(DocHelper::GetPropertyByte(px.get(), 0x0835, &byte));
    EXPECT_EQ(byte, 0) << "the second bold modifier is now the first";
    // Deleting an absent opcode leaves the list as it was.
    DocHelper::DeleteProperty(px.get(), 0x0836);
    EXPECT_EQ(px->m_pSPRMs->count(), 3u);
}

TEST(DocHelper, OperandsOfOtherSizes) {
    Ref<PxForDocHelper> px = make<PxForDocHelper>();
    DocHelper::SetPropertyBytes(px.get(), 0xEA03, 1, 2, 3);
    // The second call overwrites the first operand, so one entry remains and its third byte is 6,
    // not 3.
    DocHelper::SetPropertyBytes(px.get(), 0xEA03, 4, 5, 6);
    ASSERT_EQ(px->m_pSPRMs->count(), 1u);
    EXPECT_EQ(sprmAt(px.get(), 0)->m_baParam[2], 6);
    const uint8_t shading[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    DocHelper::SetPropertyData(px.get(), 0xCA71, shading, 10);
    // Replacing a ten-byte operand with a shorter one must also shrink its size: starting one byte
    // in, the two bytes kept are 2 and 3.
    DocHelper::SetPropertyData(px.get(), 0xCA71, shading + 1, 2);
    ASSERT_EQ(px->m_pSPRMs->count(), 2u);
    uint8_t* data = nullptr;
    uint16_t size = 0;
    ASSERT_TRUE(DocHelper::GetPropertyData(px.get(), 0xCA71, &data, &size));
    // The getter hands over a malloc'ed buffer that the caller must free, hence FreeDeleter.
    std::unique_ptr<uint8_t, FreeDeleter> owned(data);
    EXPECT_EQ(size, 2);
    EXPECT_EQ(data[0], 2);
    EXPECT_EQ(data[1], 3);
    EXPECT_FALSE(DocHelper::GetPropertyData(px.get(), 0xCA72, &data, nullptr));
}

TEST(DocHelper, ToggleOperands) {
    // 0x80 takes the inherited value given as second argument and 0x81 inverts it. Other operands
    // ignore that argument: 1 is true, while 0 and 2 are false.
    EXPECT_TRUE(DocHelper::BoolFromSPRMBYTE(0x80, true));
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(0x80, false));
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(0x81, true));
    EXPECT_TRUE(DocHelper::BoolFromSPRMBYTE(0x81, false));
    EXPECT_TRUE(DocHelper::BoolFromSPRMBYTE(1, false));
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(0, true));
    EXPECT_FALSE(DocHelper::BoolFromSPRMBYTE(2, true));
}

TEST(DocHelper, IcoTableBothWays) {
    // Differs from every colour in the table, so a result equal to it can only come from the
    // automatic case.
    const uint32_t autoColor = 0x12345678;
    const struct {
        uint8_t ico;
        uint32_t color;
    } table[] = {{1, 0x000000FF}, {2, 0x0000FFFF},  {6, 0xFF0000FF},
                 {8, 0xFFFFFFFF}, {15, 0x808080FF}, {16, 0xC4C4C4FF}};
    for (const auto& entry : table) {
        SCOPED_TRACE(int(entry.ico));
        EXPECT_EQ(DocHelper::ColorFromIco(entry.ico, autoColor), entry.color);
        EXPECT_EQ(DocHelper::IcoFromColor(entry.color, autoColor), entry.ico);
    }
    // 0x21 & 0x1F is 1, the index of black.
    EXPECT_EQ(DocHelper::ColorFromIco(0x21, autoColor), 0x000000FFu) << "only the low five bits count";
    EXPECT_EQ(DocHelper::ColorFromIco(0, autoColor), autoColor);
    EXPECT_EQ(DocHelper::ColorFromIco(17, autoColor), autoColor);
    EXPECT_EQ(DocHelper::IcoFromColor(0xC0C0C0FF, autoColor), 0) << "no nearest colour";
    // The automatic colour is compared before the table is searched; otherwise black would give
    // index 1.
    EXPECT_EQ(DocHelper::IcoFromColor(0x000000FF, 0x000000FF), 0) << "black text is auto";
}

TEST(DocHelper, DebugNames) {
    EXPECT_EQ(DocHelper::GetSPRMName(0x0806)->toUTF8(), "sprmCFData");
    EXPECT_EQ(DocHelper::GetSPRMName(0xC615)->toUTF8(), "sprmPChgTabs");
    EXPECT_EQ(DocHelper::GetSPRMName(0xD67B)->toUTF8(), "sprmTCellPaddingStyleBad");
    // An opcode without a known name falls back to its number in hexadecimal.
    EXPECT_EQ(DocHelper::GetSPRMName(0x1234)->toUTF8(), "usOpCode: 0x1234");
    const uint8_t bytes[3] = {0xAB, 0x01, 0x02};
    // The operand's kind sets the width: eight digits for a double word, four for a word, two for
    // a byte. Data is listed byte by byte with a space after each, including the last, and a
    // modifier without an operand gives an empty string.
    EXPECT_EQ(DocHelper::GetSPRMDataString(SPRM::initWithDWord(0x6870, 0xFF).get())->toUTF8(), "0x000000ff");
    EXPECT_EQ(DocHelper::GetSPRMDataString(SPRM::initWithWord(0x4A43, 24).get())->toUTF8(), "0x0018");
    EXPECT_EQ(DocHelper::GetSPRMDataString(SPRM::initWithByte(0x0835, 1).get())->toUTF8(), "0x01");
    EXPECT_EQ(DocHelper::GetSPRMDataString(SPRM::initWithData(0xEA03, bytes, 3).get())->toUTF8(), "ab 01 02 ");
    EXPECT_EQ(DocHelper::GetSPRMDataString(make<SPRM>().get())->toUTF8(), "");
}

}  // namespace
}  // namespace tsr
