/*
 * Checks how a group transform maps child coordinates into the space around it, and what survives
 * when a transform is copied. SetGroupSpaces gives a group its own box and its children's space,
 * and the tests read single values back through the TransformChild methods. Transforms are chained
 * by a parent pointer: a value passes the innermost group first, then the enclosing ones, until a
 * transform without a parent hands it on untouched. Parents are declared before the groups that
 * point at them, so they are destroyed later.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ooxml/OpenXMLGrpXfrm.h"

namespace tsr {
namespace {

void SetGroupSpaces(OpenXMLGrpXfrm& group, double x, double y, double cx, double cy, double chX, double chY,
                    double chCx, double chCy) {
    group.SetExtent(x, y, cx, cy);
    group.m_xChOffset = chX;
    group.m_yChOffset = chY;
    group.m_cxChExt = chCx;
    group.m_cyChExt = chCy;
}

// Having no parent is what switches the mapping off. If the eight values were applied, x would
// become 1 + (2.5 - 5) * 3 / 7.
TEST(OpenXMLGrpXfrm, OutermostTransformMapsNothing) {
    OpenXMLGrpXfrm drawing;
    SetGroupSpaces(drawing, 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_DOUBLE_EQ(drawing.TransformChildX(2.5), 2.5);
    EXPECT_DOUBLE_EQ(drawing.TransformChildY(2.5), 2.5);
    EXPECT_DOUBLE_EQ(drawing.TransformChildCx(2.5), 2.5);
    EXPECT_DOUBLE_EQ(drawing.TransformChildCy(2.5), 2.5);
}

TEST(OpenXMLGrpXfrm, ChildCoordinatesThroughEnclosingGroups) {
    struct Point {
        double x, y, cx, cy;
    };
    struct Case {
        const char* name;
        double innerChCx, innerChCy;  // child extent of the inner group
        Point child;
        Point outerOnly;  // mapped by the outer group alone
        Point both;  // mapped by the inner group inside the outer one
    };
    // Outer group: offset (1, 1), extent (4, 2), child offset (0, 0), child extent (8, 4).
    // Inner group, in the outer's child space: offset (2, 0), extent (4, 4), child offset (10, 10).
    const Case cases[] = {
        {"both levels scale", 2, 2, {11, 11, 2, 2}, {6.5, 6.5, 1, 1}, {3, 2, 2, 2}},
        {"inner child extent 0 passes values on", 0, 0, {11, 11, 2, 2}, {6.5, 6.5, 1, 1}, {6.5, 6.5, 1, 1}},
        {"negative child extent likewise", -2, -2, {11, 11, 2, 2}, {6.5, 6.5, 1, 1}, {6.5, 6.5, 1, 1}},
        {"one axis without child extent", 2, 0, {11, 11, 2, 2}, {6.5, 6.5, 1, 1}, {3, 6.5, 2, 1}},
        {"the edge example: point (2, 2), width 8", 2, 2, {2, 2, 8, 4}, {2, 2, 4, 2}, {-6, -7, 8, 4}},
    };
    OpenXMLGrpXfrm drawing;
    OpenXMLGrpXfrm outer(&drawing);
    SetGroupSpaces(outer, 1, 1, 4, 2, 0, 0, 8, 4);
    // First row, x = 11: the inner group gives 2 + (11 - 10) * 4 / 2 = 4, the outer one 1 + 4 * 4
    // / 8 = 3. Widths scale without the offsets: 2 * 4 / 2 = 4, then 4 * 4 / 8 = 2. An inner child
    // extent of 0 or less skips only the inner step on that axis: 1 + 11 * 4 / 8 = 6.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenXMLGrpXfrm inner(&outer);
        SetGroupSpaces(inner, 2, 0, 4, 4, 10, 10, c.innerChCx, c.innerChCy);
        EXPECT_DOUBLE_EQ(outer.TransformChildX(c.child.x), c.outerOnly.x);
        EXPECT_DOUBLE_EQ(outer.TransformChildY(c.child.y), c.outerOnly.y);
        EXPECT_DOUBLE_EQ(outer.TransformChildCx(c.child.cx), c.outerOnly.cx);
        EXPECT_DOUBLE_EQ(outer.TransformChildCy(c.child.cy), c.outerOnly.cy);
        EXPECT_DOUBLE_EQ(inner.TransformChildX(c.child.x), c.both.x);
        EXPECT_DOUBLE_EQ(inner.TransformChildY(c.child.y), c.both.y);
        EXPECT_DOUBLE_EQ(inner.TransformChildCx(c.child.cx), c.both.cx);
        EXPECT_DOUBLE_EQ(inner.TransformChildCy(c.child.cy), c.both.cy);
    }
}

// An ordering comparison with NaN is false, so a guard looking for extents <= 0 would let NaN into
// the division. The value must come back without even the offset added.
TEST(OpenXMLGrpXfrm, ChildExtentThatIsNotANumberMapsNothing) {
    OpenXMLGrpXfrm drawing;
    OpenXMLGrpXfrm group(&drawing);
    SetGroupSpaces(group, 1, 1, 4, 2, 0, 0, std::nan(""), 4);
    EXPECT_DOUBLE_EQ(group.TransformChildX(3), 3);
    EXPECT_DOUBLE_EQ(group.TransformChildCx(3), 3);
}

TEST(OpenXMLGrpXfrm, BoundsCopiesAndAlignedChildSpace) {
    OpenXMLGrpXfrm drawing;
    OpenXMLGrpXfrm group(&drawing);
    SetGroupSpaces(group, 1, 2, 3, 4, 5, 6, 7, 8);
    group.m_bFlipH = true;
    group.m_bFlipV = true;
    group.m_degRotation = 90;
    EXPECT_DOUBLE_EQ(group.GetLeft(), 1);
    EXPECT_DOUBLE_EQ(group.GetTop(), 2);
    EXPECT_DOUBLE_EQ(group.GetWidth(), 3);
    EXPECT_DOUBLE_EQ(group.GetHeight(), 4);
    EXPECT_DOUBLE_EQ(group.GetRight(), 4);
    EXPECT_DOUBLE_EQ(group.GetBottom(), 6);

    // The copy shares the parent and takes the eight box values, but starts without the flips and
    // the rotation.
    Ref<OpenXMLGrpXfrm> copied = group.copy();
    EXPECT_EQ(copied->m_pOpenXMLGrpXfrm, &drawing);
    const double expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
    const double got[] = {copied->m_xOffset,   copied->m_yOffset,   copied->m_cxExt,   copied->m_cyExt,
                          copied->m_xChOffset, copied->m_yChOffset, copied->m_cxChExt, copied->m_cyChExt};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
    EXPECT_FALSE(copied->m_bFlipH);
    EXPECT_FALSE(copied->m_bFlipV);
    EXPECT_DOUBLE_EQ(copied->m_degRotation, 0);

    // Copy into another transform keeps that transform's own parent.
    OpenXMLGrpXfrm elsewhere;
    group.Copy(&elsewhere);
    EXPECT_EQ(elsewhere.m_pOpenXMLGrpXfrm, nullptr);
    EXPECT_DOUBLE_EQ(elsewhere.m_cyChExt, 8);
    EXPECT_DOUBLE_EQ(elsewhere.m_xOffset, 1);

    // Aligned, the children's space is the group's own, moved by its offset.
    group.AlignChildExtent();
    EXPECT_DOUBLE_EQ(group.m_cxChExt, 3);
    EXPECT_DOUBLE_EQ(group.m_cyChExt, 4);
    // 1 + 0.5 = 1.5 holds only if aligning also reset the child offset from 5 to 0, besides making
    // the scale 1.
    EXPECT_DOUBLE_EQ(group.TransformChildX(0.5), 1.5);
    EXPECT_DOUBLE_EQ(group.TransformChildY(0.5), 2.5);
    EXPECT_DOUBLE_EQ(group.TransformChildCx(0.5), 0.5);
}

}  // namespace
}  // namespace tsr
