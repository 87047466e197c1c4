/*
 * Checks how tab stops become operand bytes: the two code mappings are tested alone, then whole
 * operands built from a MutableArray of stops are compared. The stops appear in the operand in the
 * order they were added.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/formats/doc/DocHelper1.h"
#include "engine/richtext/model/TabStop1.h"

namespace tsr {
namespace {

Ref<TabStop1> tabStopForOperand(double inches, int32_t type, int32_t leader) {
    auto stop = make<TabStop1>(false);
    stop->SetPosition_(inches);
    stop->SetType_(type);
    stop->SetLeaderType_(leader);
    return stop;
}

TEST(DocHelper1, TabCodesKeepWhatBothSidesShareAndMapTheRestToZero) {
    const std::vector<std::pair<int32_t, uint8_t>> types{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}};
    for (auto [type, jc] : types) EXPECT_EQ(DocHelper1::TypeToTabJC(type), jc) << type;
    const std::vector<std::pair<int32_t, uint8_t>> leaders{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-3, 0}};
    for (auto [leader, tlc] : leaders) EXPECT_EQ(DocHelper1::LeaderTypeToTabLC(leader), tlc) << leader;
}

TEST(DocHelper1, TheTabOperandAddsEveryStopWithItsPositionJustificationAndLeader) {
    auto stops = MutableArray::create();
    stops->addObject(tabStopForOperand(0.5, TabStop1::kCenter, TabStop1::kDotLeader));
    stops->addObject(tabStopForOperand(-0.5, TabStop1::kDecimal, TabStop1::kUnderscoreLeader));
    // At 1440 twips an inch this is 43200, so it is held at 32767 instead of wrapping negative.
    stops->addObject(tabStopForOperand(30.0, 9, 7));  // past 16 bits, and codes the file does not have
    Ref<Data> operand = DocHelper1::CreateTabsPapxOperand(stops.get());
    // The count leaves out its own byte: 1 + 1 + 3 × 2 + 3 = 11 in a 12-byte operand. Positions
    // come first, low byte first, then one byte per stop with the leader shifted left by 3 above
    // the justification.
    const std::vector<uint8_t> expected{
        11,          0,           3,  // byte count, no deleted tabs, three added
        0xD0,        0x02,        0x30, 0xFD, 0xFF, 0x7F,  // 720, -720, 32767 twips
        0x01 | 0x08, 0x03 | 0x18, 0x00,  // centre with dots, decimal with underscore, left without
    };
    EXPECT_EQ(operand->vector(), expected);

    EXPECT_EQ(DocHelper1::CreateTabsPapxOperand(nullptr)->vector(), (std::vector<uint8_t>{2, 0, 0}));
}

TEST(DocHelper1, TheTabOperandHoldsAtMostSixtyFourStops) {
    auto stops = MutableArray::create();
    for (int i = 0; i < 70; ++i) stops->addObject(tabStopForOperand(i / 10.0, TabStop1::kLeft, TabStop1::kNoLeader));
    Ref<Data> operand = DocHelper1::CreateTabsPapxOperand(stops.get());
    // Each stop costs three bytes, two of position and one of codes, so 64 stops give a count of
    // 194, which still fits its single byte.
    ASSERT_EQ(operand->length(), 3u + 64 * 3);
    EXPECT_EQ(operand->bytes()[0], 2 + 64 * 3);
    EXPECT_EQ(operand->bytes()[2], 64);
}

}  // namespace
}  // namespace tsr
