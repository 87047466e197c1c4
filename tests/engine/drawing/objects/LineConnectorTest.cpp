// Lines and connectors: which way a connector bends first, the clamped connection point and its
// handle, the outlines of the three kinds, copying with both arrowheads, switching ends and the
// line bits of SetupFromShape.
#include <gtest/gtest.h>

#include <utility>

#include "engine/drawing/objects/TessaryLine.h"
#include "tests/support/drawing/OutlineText.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

// Builds small lines and connectors, then compares what they store, draw and copy with exact
// values. The helper puts each box at (1, 2) instead of the origin, so a position that lost the
// box's offset would show. Kinds are the codes 0 for a straight line, 1 for a curved and 2 for a
// bent connector. Most lines here have no owner; the copy that reports its values is given a
// recording one.
Ref<TessaryLine> connectorOnBox(double width, double height, int32_t kind, double point) {
    auto line = make<TessaryLine>(nullptr);
    line->SetExtent_(1, 2, 1 + width, 2 + height);
    line->SetConnectorType_(kind);
    line->SetConnectionPoint_(point);
    return line;
}

TEST(LineConnectorTest, VerticalFirstComparesToTwoDecimals) {
    struct Case {
        double width, height;
        bool verticalFirst;
    };
    // The answer is true when the height is the larger after rounding. 3 against 3.004 counts as
    // equal and gives false, while 2.99 against 3 still differs at two decimals and gives true.
    const Case cases[] = {{3, 3.004, false}, {1.25, 1.5, true}, {4, 2, false}, {2.99, 3, true}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.verticalFirst, TessaryLine::GetVerticalFirst(c.width, c.height)) << c.width << " " << c.height;
}

TEST(LineConnectorTest, TheConnectionPointIsClampedAndPlacesItsHandle) {
    const std::pair<double, double> clamped[] = {{1.5, 1}, {-0.2, 0}, {0.75, 0.75}};
    for (const auto& [given, stored] : clamped) {
        auto line = make<TessaryLine>(nullptr);
        line->SetConnectionPoint_(given);
        EXPECT_EQ(stored, line->GetConnectionPoint()) << given;
    }

    struct Case {
        double width, height;
        double x, y;  // from the box's top-left corner (1, 2)
    };
    // The connection point runs along the longer side and the handle sits halfway across the
    // other. At 4 by 2 that is 0.75 * 4 = 3 across and 1 down; at 2 by 4 it is 1 across and 0.75 *
    // 4 = 3 down.
    const Case cases[] = {{4, 2, 3, 1}, {2, 4, 1, 3}};
    for (const Case& c : cases) {
        auto line = connectorOnBox(c.width, c.height, 2, 0.75);
        const auto& handles = line->GetHandles();
        // The connection handle comes last, at index 2, so the count must hold before it is read.
        ASSERT_EQ(3u, handles.size());
        double x = 0, y = 0;
        handles[2]->GetPosition(&x, &y);
        EXPECT_EQ(1 + c.x, x) << c.width;
        EXPECT_EQ(2 + c.y, y) << c.width;
    }
    // A straight line keeps the point it was given but offers no handle for it.
    EXPECT_EQ(2u, connectorOnBox(4, 2, 0, 0.75)->GetHandles().size());
}

TEST(LineConnectorTest, EachKindDrawsItsPresetOutline) {
    struct Case {
        int32_t kind;
        const char16_t* preset;
    };
    const Case cases[] = {{1, u"curvedConnector3"}, {2, u"bentConnector3"}, {0, u"line"}};
    for (const Case& c : cases) {
        // The line starts straight and its outline is built before the kind changes. If
        // SetConnectorType_ kept the cached paths, the comparison below would still see the
        // straight outline for kinds 1 and 2.
        auto line = connectorOnBox(4, 2, 0, 0.3);
        ASSERT_FALSE(line->GetPaths().empty());
        line->SetConnectorType_(c.kind);
        const TessaryPathList expected = c.kind == 0 ? line->GetPrimitivePaths(String::literal(c.preset).get())
                                                     : line->GetPrimitivePaths1(String::literal(c.preset).get(), 0.3);
        EXPECT_EQ(tsr::testing::outlineText(expected), tsr::testing::outlineText(line->GetPaths()))
            << static_cast<int>(c.kind);
    }
    // The straight line runs corner to corner; a bent connector steps at the connection point.
    EXPECT_EQ(
        0u,
        tsr::testing::outlineText(connectorOnBox(4, 2, 0, 0)->GetPaths()).find("M(0.0000,0.0000) L(1.0000,1.0000)"));
    // Outline coordinates are fractions of the box. At 4 by 2 the bend goes across first: to 0.3
    // of the width, down the full height, then on to the far corner. Finding the text at 0 checks
    // how the outline begins, not what follows.
    const std::string bent = tsr::testing::outlineText(connectorOnBox(4, 2, 2, 0.3)->GetPaths());
    EXPECT_EQ(0u, bent.find("M(0.0000,0.0000) L(0.3000,0.0000) L(0.3000,1.0000) L(1.0000,1.0000)")) << bent;
}

TEST(LineConnectorTest, CopiesCarryBothArrowheadsAndSwitchingEndsExchangesThem) {
    auto source = make<TessaryLine>(nullptr);
    source->SetStartArrowheadStyle_(1);
    source->SetStartArrowLength_(0.4);
    auto target = make<TessaryLine>(nullptr);
    source->setContent_(target.get());
    EXPECT_EQ(1, target->m_pStartArrowhead->GetStyle());
    // The source only had its start arrowhead set, yet after the copy both lines hold an end one,
    // the target's with the default style 0.
    ASSERT_TRUE(target->m_pEndArrowhead);
    EXPECT_EQ(0, target->m_pEndArrowhead->GetStyle());
    EXPECT_EQ(0.4, target->GetStartArrowLength());
    EXPECT_TRUE(source->m_pEndArrowhead);

    // The pointers are kept to show that switching exchanges the arrowhead objects themselves and
    // does not copy their values across.
    QuilletArrowhead* start = target->GetStartArrowhead();
    QuilletArrowhead* end = target->GetEndArrowhead();
    target->SwitchEnds();
    EXPECT_EQ(end, target->GetStartArrowhead());
    EXPECT_EQ(start, target->GetEndArrowhead());
    // The flag stays with its object: this arrowhead now serves the end and still has m_bLineStart
    // set.
    EXPECT_TRUE(start->m_bLineStart);

    // The writing copy reports every value, the arrowheads' through their own setters.
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto written = make<TessaryLine>(owner.get());
    source->setContent(written.get());
    EXPECT_EQ(1, written->GetStartArrowheadStyle());
    EXPECT_EQ(0.4, written->GetStartArrowLength());
}

TEST(LineConnectorTest, SetupFromShapeCopiesOnlyTheLineBitsOfTheMask) {
    auto source = connectorOnBox(4, 2, 1, 0.6);
    source->SetStartArrowheadStyle_(3);
    source->SetEndArrowWidth_(0.5);
    struct Case {
        uint32_t mask;
        int32_t kind, startStyle;
        double point, endWidth;
    };
    // A field whose bit is clear keeps the new line's default: kind 0, point 0, style 0, width
    // 0.2. So 0x80000 brings over the kind alone, 0x100000 with 0x2000 the point 0.6 and the start
    // style 3, and 0x20000 the end width 0.5.
    const Case cases[] = {
        {0x80000, 1, 0, 0, 0.2},
        {0x100000 | 0x2000, 0, 3, 0.6, 0.2},
        {0x20000, 0, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        auto line = make<TessaryLine>(nullptr);
        line->SetupFromShape(source.get(), c.mask);
        EXPECT_EQ(c.kind, line->GetConnectorType()) << c.mask;
        EXPECT_EQ(c.point, line->GetConnectionPoint()) << c.mask;
        EXPECT_EQ(c.startStyle, line->GetStartArrowheadStyle()) << c.mask;
        EXPECT_EQ(c.endWidth, line->GetEndArrowWidth()) << c.mask;
    }
}

}  // namespace
}  // namespace tsr
