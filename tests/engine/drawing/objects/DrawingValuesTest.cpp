// Positions, rectangles, path points and arrowheads: the small value objects of the drawing model
// and their records in the object stream.
#include <gtest/gtest.h>

#include "engine/drawing/objects/QuilletPosition.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/Hex.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

constexpr double kPi = 3.14159265358979;

TEST(QuilletPositionTest, StoresBothValuesAndRoundTripsItsRecord) {
    auto position = make<QuilletPosition>();
    position->SetPosition(1.5, -2);
    EXPECT_EQ(1.5, position->GetX());
    EXPECT_EQ(-2, position->GetY());

    const auto bytes = tsr::testing::BytesWrittenBy([&](auto* s) { return position->Write(s, nullptr); });
    EXPECT_EQ("00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 C0", tsr::testing::SpacedHex(bytes));
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<QuilletPosition>();
    EXPECT_TRUE(back->Read(&in, nullptr));
    EXPECT_EQ(1.5, back->GetX());
    EXPECT_EQ(-2, back->GetY());
}

TEST(QuilletPositionTest, AShortRecordKeepsTheXAlreadyRead) {
    const auto bytes = tsr::testing::HexBytes("00 00 00 00 00 00 F8 3F 00 00");
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto position = make<QuilletPosition>();
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { position->Read(&in, nullptr); }));
    EXPECT_EQ(1.5, position->GetX());
    EXPECT_EQ(0, position->GetY());
}

TEST(TessaryRectTest, AbsentMembersReadAsZeroAndAReadRecordMakesThem) {
    auto rect = make<TessaryRect>();
    rect->SetOrigin_(2, 3);
    EXPECT_EQ(2, rect->GetX());
    EXPECT_EQ(0, rect->GetWidth());
    EXPECT_EQ(0, rect->GetHeight());

    auto empty = make<TessaryRect>();
    const auto bytes = tsr::testing::BytesWrittenBy([&](auto* s) { return empty->Write(s, nullptr); });
    EXPECT_EQ(std::vector<uint8_t>(32, 0), bytes);
    MemoryInputStream in(bytes.data(), 32);
    EXPECT_TRUE(empty->Read(&in, nullptr));
    ASSERT_TRUE(empty->m_pOrigin);
    ASSERT_TRUE(empty->m_pExtent);
    EXPECT_EQ(0, empty->m_pExtent->GetX());
}

TEST(TessaryRectTest, ACopyLacksWhatTheOriginalLacksAndAShortReadChangesNothing) {
    auto rect = make<TessaryRect>();
    rect->SetOrigin_(2, 3);
    auto copy = rect->copy();
    ASSERT_TRUE(copy->m_pOrigin);
    EXPECT_NE(rect->m_pOrigin.get(), copy->m_pOrigin.get());
    EXPECT_EQ(3, copy->GetY());
    EXPECT_FALSE(copy->m_pExtent);

    const std::vector<uint8_t> shortRecord(24, 0);
    MemoryInputStream in(shortRecord.data(), 24);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] { rect->Read(&in, nullptr); }));
    EXPECT_EQ(2, rect->GetX());
    EXPECT_FALSE(rect->m_pExtent);

    tsr::testing::FailingOutputStream refusing;
    EXPECT_FALSE(rect->Write(&refusing, nullptr));
}

TEST(TessaryPathPointTest, FlipMirrorsCoordinatesInTheUnitBox) {
    struct Case {
        int32_t type;
        bool flipX, flipY;
        double x1, y1, x2, y2, x3, y3;  // after the flip, from (0.25, 0) (0.5, 0.1) (1, 0.75)
    };
    const Case cases[] = {
        {TessaryPathPoint::kLine, true, true, 0.75, 1, 0.5, 0.1, 1, 0.75},
        {TessaryPathPoint::kLine, false, false, 0.25, 0, 0.5, 0.1, 1, 0.75},
        {TessaryPathPoint::kMove, true, false, 0.75, 0, 0.5, 0.1, 1, 0.75},
        {TessaryPathPoint::kQuadratic, false, true, 0.25, 1, 0.5, 0.9, 1, 0.75},
        {TessaryPathPoint::kCubic, true, false, 0.75, 0, 0.5, 0.1, 0, 0.75},
        {TessaryPathPoint::kClose, true, true, 0.25, 0, 0.5, 0.1, 1, 0.75},
        {9, true, true, 0.25, 0, 0.5, 0.1, 1, 0.75},
    };
    for (const Case& c : cases) {
        auto point = TessaryPathPoint::initWithPoints(c.type, 0.25, 0, 0.5, 0.1, 1, 0.75);
        point->Flip(c.flipX, c.flipY);
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " flips " << c.flipX << c.flipY);
        EXPECT_DOUBLE_EQ(c.x1, point->m_x1_);
        EXPECT_DOUBLE_EQ(c.y1, point->m_y1_);
        EXPECT_DOUBLE_EQ(c.x2, point->m_x2_);
        EXPECT_DOUBLE_EQ(c.y2, point->m_y2_);
        EXPECT_DOUBLE_EQ(c.x3, point->m_x3_);
        EXPECT_DOUBLE_EQ(c.y3, point->m_y3_);
    }
}

TEST(TessaryPathPointTest, FlipTurnsArcsWithoutNormalisingTheirAngles) {
    struct Case {
        bool flipX, flipY;
        double stAng, swAng;
        bool dir;
    };
    const Case cases[] = {
        {true, false, kPi, -kPi, true},
        {false, true, 6.28318530717958, -kPi, true},
        {true, true, 6.28318530717958 - kPi, kPi, false},
        {false, false, 0, kPi, false},
    };
    for (const Case& c : cases) {
        auto arc = TessaryPathPoint::initWithArc(TessaryPathPoint::kArc, true, 0.5, 0.25, 0, kPi, true, false);
        arc->Flip(c.flipX, c.flipY);
        SCOPED_TRACE(::testing::Message() << "flips " << c.flipX << c.flipY);
        EXPECT_EQ(c.stAng, arc->m_stAng);
        EXPECT_EQ(c.swAng, arc->m_swAng);
        EXPECT_EQ(c.dir, arc->m_bDir);
        EXPECT_EQ(0.5, arc->m_wR_);
        EXPECT_EQ(0.25, arc->m_hR_);
        EXPECT_TRUE(arc->m_bEqR);
    }
}

TEST(QuilletArrowheadTest, ANewArrowheadWritesItsNineteenByteRecord) {
    auto line = make<TessaryLine>(nullptr);
    QuilletArrowhead* start = line->GetStartArrowhead();
    EXPECT_EQ(0, start->GetStyle());
    EXPECT_EQ(19u, start->GetLength());
    const auto bytes = tsr::testing::BytesWrittenBy([&](auto* s) { return start->Write(s, nullptr); });
    EXPECT_EQ("01 00 00 9A 99 99 99 99 99 C9 3F 9A 99 99 99 99 99 C9 3F", tsr::testing::SpacedHex(bytes));

    // The start flag comes from the record, not from the end the arrowhead was made for.
    auto record = tsr::testing::HexBytes("00 03 00 33 33 33 33 33 33 D3 3F 9A 99 99 99 99 99 B9 3F");
    MemoryInputStream in(record.data(), static_cast<uint32_t>(record.size()));
    EXPECT_TRUE(start->Read(&in, nullptr));
    EXPECT_FALSE(start->m_bLineStart);
    EXPECT_EQ(3, start->GetStyle());
    EXPECT_EQ(0.3, start->GetSideLength());
    EXPECT_EQ(0.1, start->GetWidth());
}

TEST(QuilletArrowheadTest, ACopyKeepsOnlyTheStyle) {
    auto line = make<TessaryLine>(nullptr);
    QuilletArrowhead* end = line->GetEndArrowhead();
    end->SetStyle_(2);
    end->SetSideLength_(0.3);
    end->SetWidth_(0.1);
    auto copy = end->copy();
    EXPECT_EQ(2, copy->GetStyle());
    EXPECT_EQ(0.2, copy->GetSideLength());
    EXPECT_EQ(0.2, copy->GetWidth());
    EXPECT_FALSE(copy->m_bLineStart);
}

TEST(QuilletArrowheadTest, SettersWriteThroughInOrderAndOnlyTheStyleMarksTheLine) {
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto line = make<TessaryLine>(owner.get());
    QuilletArrowhead* end = line->GetEndArrowhead();
    end->SetStyle(3);
    EXPECT_EQ((std::vector<std::string>{"SetLineEndArrow(3)", "dirty"}), owner->Texts());
    EXPECT_EQ(3, end->GetStyle());
    owner->Clear();
    end->SetSideLength(0.3);
    EXPECT_EQ((std::vector<std::string>{"SetLineEndArrowLength(0.3)"}), owner->Texts());
    EXPECT_EQ(0.3, end->GetSideLength());
    owner->Clear();
    line->SetStartArrowWidth(0.1);
    EXPECT_EQ((std::vector<std::string>{"SetLineStartArrowWidth(0.1)", "dirty"}), owner->Texts());
}

TEST(TessaryLineTest, ArrowheadsFollowTheLinePartOfTheStreamAndComeBack) {
    auto line = make<TessaryLine>(nullptr);
    line->SetExtent_(1, 1, 3, 2);
    line->SetConnectorType_(2);
    line->SetConnectionPoint_(0.25);
    line->SetEndArrowheadStyle_(5);
    MemoryOutputStream out;
    ASSERT_TRUE(line->Write(&out, nullptr));
    const auto bytes = tsr::testing::WrittenBytes(out);
    ASSERT_EQ(line->GetLength(), bytes.size());
    // No start arrowhead, then the end arrowhead's presence byte and record.
    EXPECT_EQ("00 01 00 05 00", tsr::testing::SpacedHex(std::vector<uint8_t>(bytes.end() - 21, bytes.end() - 16)));

    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<TessaryLine>(nullptr);
    EXPECT_TRUE(back->Read(&in, nullptr));
    EXPECT_EQ(2, back->GetConnectorType());
    EXPECT_EQ(0.25, back->GetConnectionPoint());
    EXPECT_FALSE(back->m_pStartArrowhead);
    ASSERT_TRUE(back->m_pEndArrowhead);
    EXPECT_EQ(5, back->GetEndArrowheadStyle());
    EXPECT_EQ(2, back->GetWidth());
    EXPECT_EQ(1, back->GetHeight());
}

}  // namespace
}  // namespace tsr
