// A graphic object's outline: the path object, when the cached outline is built, mirrored, kept
// and dropped, paths a reader draws itself, and the adjust points a shape hands to its preset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {
namespace {

// Draws a move, a line and an arc (or nothing), counts its builds, and answers its own adjust
// points.
class OutlineProbeShape : public TessaryGraphicObjectBase {
public:
    OutlineProbeShape() : TessaryGraphicObjectBase(nullptr) {}
    // Hands back a fresh probe that takes over none of this one's points, counts or flags.
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<OutlineProbeShape>(); }
    TessaryAdjusmentPointList GetAdjustmentPoints(const String* presetName) const override {
        // Each request is logged, with a word in place of a null name, so a test can tell whether
        // the shape was asked at all.
        m_askedFor.push_back(presetName ? std::u16string(presetName->u16()) : u"(none)");
        return m_points;
    }

    // When false, a build is still counted but creates no path.
    bool m_bDraws = true;
    int m_builds = 0;
    TessaryAdjusmentPointList m_points;
    // Mutable because GetAdjustmentPoints is const and still has to add to the log.
    mutable std::vector<std::u16string> m_askedFor;

protected:
    void DoSetupPaths() override {
        // Counted before the early return, so that a build which draws nothing shows up too.
        ++m_builds;
        if (!m_bDraws) return;
        // The new path already belongs to the shape's list; the pointer is just for filling it in.
        TessaryPath* path = CreatePath();
        path->MoveToPoint(0.25, 0);
        path->LineToPoint(1, 0.5);
        path->ArcTo(0.5, 0.25, 0, 1.5);
    }
};

// Every value of every point, in order, so that two outlines compare whole.
std::vector<double> outlineProbeValues(const TessaryPathList& paths) {
    // The values are compared exactly, so a mirrored outline has to come back bit for bit and not
    // merely close.
    std::vector<double> values;
    for (const auto& path : paths)
        for (const auto& p : path->m_pPoints)
            values.insert(values.end(), {double(p->m_type), p->m_x1_, p->m_y1_, p->m_wR_, p->m_hR_, p->m_stAng,
                                         p->m_swAng, double(p->m_bDir)});
    return values;
}

TEST(TessaryPathTest, ANewPathIsEmptyUnshadedStrokedAndFilledAndAppendsTypedPoints) {
    auto path = make<TessaryPath>();
    EXPECT_EQ(0u, path->GetPathPointCount());
    EXPECT_EQ(0, path->m_dShadeAdjust);
    EXPECT_TRUE(path->m_bBorders);
    EXPECT_TRUE(path->m_bFill);
    // An index at or past the point count answers null, on an empty path as well.
    EXPECT_EQ(nullptr, path->GetPathPoint(0));

    path->MoveToPoint(0, 0);
    path->LineToPoint(1, 1);
    path->ArcTo(0.2, 0.3, 1, 2);
    path->Close();
    ASSERT_EQ(4u, path->GetPathPointCount());
    const int32_t types[] = {0, 1, 2, 5};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(types[i], path->GetPathPoint(i)->m_type) << i;
    EXPECT_EQ(nullptr, path->GetPathPoint(4));
    // ArcTo takes the height radius first.
    const TessaryPathPoint* arc = path->GetPathPoint(2);
    EXPECT_EQ(0.2, arc->m_hR_);
    EXPECT_EQ(0.3, arc->m_wR_);
    EXPECT_EQ(1, arc->m_stAng);
    EXPECT_EQ(2, arc->m_swAng);
    EXPECT_FALSE(arc->m_bEqR);
    EXPECT_FALSE(arc->m_bDir);
}

TEST(GraphicOutlineTest, DoFlipPathsMirrorsPointsAndTurnsArcsByTheAxesGiven) {
    struct Case {
        bool flipX, flipY;
        double x, y, stAng, swAng;
        bool dir;
    };
    // A flip across turns x into 1 - x and the start angle into half a turn minus itself; a flip
    // down does the same with y and a full turn. Each one also negates the sweep and toggles the
    // direction flag.
    const Case cases[] = {
        {false, false, 0.25, 0, 0, 1.5, false},
        {true, false, 0.75, 0, kGeometryHalfTurn, -1.5, true},
        {false, true, 0.25, 1, kGeometryFullTurn, -1.5, true},
        // pi - 0, then 2 pi - pi: the two reversals of the sweep cancel.
        {true, true, 0.75, 1, kGeometryFullTurn - kGeometryHalfTurn, 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flip x " << c.flipX << ", flip y " << c.flipY);
        auto shape = make<OutlineProbeShape>();
        // Taken before the flip: the same path object is read afterwards, which shows that the
        // points are changed in place.
        const TessaryPath* path = shape->GetPaths().at(0).get();
        shape->DoFlipPaths(c.flipX, c.flipY);
        EXPECT_EQ(c.x, path->GetPathPoint(0)->m_x1_);
        EXPECT_EQ(c.y, path->GetPathPoint(0)->m_y1_);
        const TessaryPathPoint* arc = path->GetPathPoint(2);
        EXPECT_EQ(c.stAng, arc->m_stAng);
        EXPECT_EQ(c.swAng, arc->m_swAng);
        EXPECT_EQ(c.dir, arc->m_bDir);
        EXPECT_EQ(0.5, arc->m_hR_);
    }
}

TEST(GraphicOutlineTest, TheOutlineIsBuiltOnceUnderTheFlipsAndRebuiltOnlyAfterAReset) {
    auto plain = make<OutlineProbeShape>();
    const auto unflipped = outlineProbeValues(plain->GetPaths());

    auto shape = make<OutlineProbeShape>();
    // With no outline built yet, the flip is just stored and takes effect when the paths are first
    // asked for.
    shape->SetFlipX_(true);
    EXPECT_EQ(0, shape->m_builds);
    const auto flipped = outlineProbeValues(shape->GetPaths());
    EXPECT_EQ(0.75, shape->GetPaths()[0]->GetPathPoint(0)->m_x1_);
    EXPECT_NE(unflipped, flipped);
    shape->GetPaths();
    EXPECT_EQ(1, shape->m_builds);

    // A rebuild, asked for or after a reset, mirrors a fresh outline once, not the old one again.
    shape->SetupPaths();
    EXPECT_EQ(flipped, outlineProbeValues(shape->GetPaths()));
    shape->ResetPaths();
    EXPECT_TRUE(shape->m_pPaths.empty());
    EXPECT_EQ(flipped, outlineProbeValues(shape->GetPaths()));
    // One build for the first GetPaths, one for SetupPaths and one after the reset.
    EXPECT_EQ(3, shape->m_builds);

    // With an outline in the cache, changing the flip mirrors it where it stands: x goes from 0.75
    // back to 0.25 and the build count stays at 3.
    shape->SetFlipX_(false);
    EXPECT_EQ(unflipped, outlineProbeValues(shape->GetPaths()));
    EXPECT_EQ(3, shape->m_builds);
}

TEST(GraphicOutlineTest, PathsCreatedByAReaderAreKeptUntilAReset) {
    auto shape = make<OutlineProbeShape>();
    // Creating a path by hand counts as having an outline, so GetPaths returns these two and does
    // not call DoSetupPaths.
    TessaryPath* first = shape->CreatePath();
    first->MoveToPoint(0.5, 0.5);
    TessaryPath* second = shape->CreatePath();
    EXPECT_EQ(0u, second->GetPathPointCount());
    ASSERT_EQ(2u, shape->GetPaths().size());
    EXPECT_EQ(first, shape->GetPaths()[0].get());
    EXPECT_EQ(second, shape->GetPaths()[1].get());
    EXPECT_EQ(0, shape->m_builds);

    shape->ResetPaths();
    // The reset drops the hand-made paths, and the next request builds the shape's own. From here
    // on first and second must not be used, as the list that held their paths has let go of them.
    ASSERT_EQ(1u, shape->GetPaths().size());
    EXPECT_EQ(3u, shape->GetPaths()[0]->GetPathPointCount());
    EXPECT_EQ(1, shape->m_builds);
}

TEST(GraphicOutlineTest, AShapeThatDrawsNothingAnswersNoPathsAndCopiesNone) {
    auto shape = make<OutlineProbeShape>();
    shape->m_bDraws = false;
    shape->SetFlipY_(true);
    EXPECT_TRUE(shape->GetPaths().empty());
    EXPECT_TRUE(shape->copyPaths().empty());
    // The second request does not build again, so an empty list alone does not mean that the
    // outline is still to be built.
    EXPECT_EQ(1, shape->m_builds);
}

TEST(GraphicOutlineTest, PresetOutlinesTakeTheShapesAdjustPointsOrTheOneValueGiven) {
    auto shape = make<OutlineProbeShape>();
    shape->SetExtent_(0, 0, 4, 2);
    // The first argument is the point's value. The triangle preset uses it as the apex position,
    // which is why its first point is expected at x = 0.25.
    shape->m_points = {make<TessaryAdjusmentPoint>(0.25, 0, 0, 1, 0, 1)};

    const TessaryPathList own = shape->GetPrimitivePaths(String::literal(u"triangle").get());
    ASSERT_EQ(1u, own.size());
    EXPECT_EQ(0.25, own[0]->GetPathPoint(0)->m_x1_);
    EXPECT_EQ(std::vector<std::u16string>{u"triangle"}, shape->m_askedFor);

    // The one-value form builds its own point and does not ask the shape.
    const TessaryPathList given = shape->GetPrimitivePaths1(String::literal(u"triangle").get(), 0.75);
    ASSERT_EQ(1u, given.size());
    EXPECT_EQ(0.75, given[0]->GetPathPoint(0)->m_x1_);
    // The log still holds the single entry from the first call.
    EXPECT_EQ(1u, shape->m_askedFor.size());
    // Neither touches the cached outline.
    EXPECT_EQ(0, shape->m_builds);
}

TEST(GraphicOutlineTest, TheFrameRatioIsZeroForAFrameWithoutWidth) {
    struct Case {
        double x1, y1, x2, y2, ratio;
    };
    // The ratio is height over width, 2 / 4 = 0.5. A box with no width answers 0, where a plain
    // division would give infinity or, for 0 / 0, not a number.
    const Case cases[] = {{0, 0, 4, 2, 0.5}, {1, 1, 1, 3, 0}, {1, 1, 3, 1, 0}, {1, 1, 1, 1, 0}};
    for (const Case& c : cases) {
        auto shape = make<OutlineProbeShape>();
        shape->SetExtent_(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(c.ratio, shape->GetAspectRatio()) << c.x2 - c.x1 << " x " << c.y2 - c.y1;
    }
}

}  // namespace
}  // namespace tsr
