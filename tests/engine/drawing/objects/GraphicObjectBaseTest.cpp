// The drawn-shape part of a graphic object: holders made on request, its object stream, and its
// cached outline under flips and copies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/MemoryChecking.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

// Every byte comparison here goes through this helper, so the length a shape announces is checked
// against what it really writes each time. The checks are EXPECT ones: after a failed write the
// bytes so far still come back and the caller goes on.
std::vector<uint8_t> writtenGraphicBytes(const TessaryObjectBase* shape) {
    MemoryOutputStream out;
    EXPECT_TRUE(shape->Write(&out, nullptr));
    auto bytes = tsr::testing::WrittenBytes(out);
    EXPECT_EQ(shape->GetLength(), bytes.size());
    return bytes;
}

TEST(GraphicObjectBaseTest, EmptyHoldersAddOnlyTheirPresenceBytes) {
    auto shape = make<QuilletEllipse>(nullptr);
    // Both start at -1 so that the zeros below can come only from GetSize, which must write them
    // even while the shape has no corners.
    double width = -1, height = -1;
    shape->GetSize(&width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(nullptr, shape->m_pEnd);  // asking for the size makes no corner
    EXPECT_EQ(0, shape->GetShapeType());
    EXPECT_EQ(27u, shape->GetLength());
    shape->GetPosition();
    shape->GetEnd();
    // The two corners add 32 bytes, 16 for each, on top of the 27 of the bare shape. The line
    // style then adds 23 more, which makes 82.
    EXPECT_EQ(59u, shape->GetLength());
    shape->GetLineStyle();
    EXPECT_EQ(82u, shape->GetLength());
    EXPECT_EQ(nullptr, shape->m_pRareHolders);  // nor any of the seldom used holders
    shape->GetShadowStyle();
    shape->GetEdgeStyle();
    shape->GetReflectionStyle();
    shape->Get3DFormatStyle();
    shape->Get3DRotationStyle();
    shape->GetAdjustPictureStyle();
    shape->GetArtisticFiltersStyle();
    shape->GetCropInfo();
    shape->GetTextBoxInfo();
    shape->GetAltTextInfo();
    // The ten holders just made are still empty, and the length has not moved from 82. Asking for
    // a holder to look at it must not change the size of the stream.
    EXPECT_EQ(82u, shape->GetLength());
    EXPECT_EQ(82u, writtenGraphicBytes(shape.get()).size());
    // The first call makes the holder and the second must hand back the same one. A new holder per
    // call would lose whatever a caller had set on the first.
    EXPECT_EQ(shape->GetFillStyle(), shape->GetFillStyle());
    EXPECT_EQ(shape.get(), shape->GetCropInfo()->m_pParent);
}

// The corners live inside the shape: a reference taken on one and dropped must leave it in place,
// and a second read of the stream replaces it.
TEST(GraphicObjectBaseTest, ACornerOutlivesAReferenceTakenOnIt) {
    auto shape = make<QuilletRectangle>(nullptr);
    shape->SetExtent_(1, 2, 5, 7);
    QuilletPosition* start = shape->GetPosition();
    QuilletPosition* end = shape->GetEnd();
    { Ref<QuilletPosition> held(start); }
    { Ref<QuilletPosition> held(end); }
    // The same addresses are expected, not just equal values: a corner that was freed and made
    // again on request would pass a check of the coordinates but leave the callers' pointers
    // dangling.
    EXPECT_EQ(start, shape->GetPosition());
    EXPECT_EQ(end, shape->GetEnd());
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<double>{1, 2, 5, 7}), (std::vector<double>{left, top, right, bottom}));

    auto other = make<QuilletRectangle>(nullptr);
    other->SetExtent_(10, 20, 30, 40);
    const std::vector<uint8_t> bytes = writtenGraphicBytes(other.get());
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // This shape already has both corners, so Read must put the streamed ones in their place. All
    // four numbers differ from the old ones, so an edge left over from before would show below.
    ASSERT_TRUE(shape->Read(&in, nullptr));
    shape->GetExtent(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<double>{10, 20, 30, 40}), (std::vector<double>{left, top, right, bottom}));
}

// A reference kept past the shape would point into the shape's freed block: the checked builds
// stop where the shape lets its corner go.
TEST(GraphicObjectBaseTest, ACornerKeptPastItsShapeStopsACheckedBuild) {
#ifdef TSR_MEMORY_CHECKED
    // The statement runs in a child process, which must stop with this text. The nesting matters:
    // `kept` is declared outside the inner block, so the shape is destroyed first, while the
    // reference on its corner is still held.
    EXPECT_DEATH(
        {
            Ref<QuilletPosition> kept;
            {
                auto shape = make<QuilletRectangle>(nullptr);
                shape->SetExtent_(1, 2, 5, 7);
                kept = Ref<QuilletPosition>(shape->GetPosition());
            }
        },
        "still referenced");
#else
    GTEST_SKIP() << "only the memory-checked builds look for a reference kept past its owner";
#endif
}

TEST(GraphicObjectBaseTest, AStreamedShapeComesBackWithItsMembersOwnedByTheNewShape) {
    auto shape = make<QuilletEllipse>(nullptr);
    shape->SetExtent_(1, 2, 5, 7);
    shape->SetFillColor_(0x336699FF);
    shape->SetLineStyles_(0xAA0000FF, 4, 3);
    // These two holders are left empty on purpose. Their presence alone has to survive the stream,
    // while the edge style, which was not asked for, has to come back null.
    shape->GetShadowStyle();
    shape->GetAltTextInfo();
    // A negative type shows that the sign survives the stream.
    shape->SetShapeType_(-3);
    const auto bytes = writtenGraphicBytes(shape.get());

    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<QuilletEllipse>(nullptr);
    ASSERT_TRUE(back->Read(&in, nullptr));
    EXPECT_EQ(5, back->GetEnd()->GetX());
    EXPECT_EQ(7, back->GetEnd()->GetY());
    EXPECT_EQ(1, back->GetFillStyle()->GetFillType());
    EXPECT_EQ(0x336699FFu, back->GetFillStyle()->GetColor_());
    EXPECT_EQ(4, back->GetLineStyle()->GetThickness());
    EXPECT_EQ(3, back->GetLineStyle()->GetStyle());
    EXPECT_EQ(-3, back->GetShapeType());
    // The owner pointers must name the shape that was read into. Were one taken over from the
    // written shape, it would dangle once that shape is gone.
    EXPECT_EQ(back.get(), back->GetLineStyle()->m_pShape);
    ASSERT_NE(nullptr, back->m_pRareHolders);
    ASSERT_NE(nullptr, back->m_pRareHolders->m_pShadowStyle);
    ASSERT_NE(nullptr, back->m_pRareHolders->m_pAltTextInfo);
    EXPECT_EQ(back.get(), back->m_pRareHolders->m_pShadowStyle->m_pParent);
    EXPECT_EQ(nullptr, back->m_pRareHolders->m_pEdgeStyle);
    // Writing the copy again covers the members that are not compared one by one above: anything
    // Read dropped or altered would change the bytes.
    EXPECT_EQ(bytes, writtenGraphicBytes(back.get()));
}

TEST(GraphicObjectBaseTest, AStreamThatCarriesTextCannotBeReadBack) {
    auto shape = make<QuilletEllipse>(nullptr);
    // With no holders made the stream is 27 bytes long, so the role takes offsets 25 and 26 and
    // the presence byte is at offset 24, which is size minus 3.
    auto bytes = writtenGraphicBytes(shape.get());
    // The text object's presence byte stands before the 2-byte role.
    bytes[bytes.size() - 3] = 1;
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<QuilletEllipse>(nullptr);
    EXPECT_FALSE(back->Read(&in, nullptr));
}

// The first point of the first path, as (x1, y1).
std::vector<double> firstOutlinePoint(TessaryGraphicObjectBase* shape) {
    // The paths are asked for anew on each call, because a change of flip in between can replace
    // the cached outline and a point kept from before would be stale.
    const TessaryPathPoint* point = shape->GetPaths().at(0)->GetPathPoint(0);
    return {point->m_x1_, point->m_y1_};
}

TEST(GraphicOutlineTest, StoringTheSameFlipTwiceMirrorsTheOutlineOnce) {
    auto shape = make<QuilletTriangle>(nullptr);
    shape->SetExtent_(0, 0, 4, 2);
    // An off-centre apex makes the mirroring visible: 0.25 goes to 0.75, while an apex at 0.5
    // would land on itself. Outline points are fractions of the frame, so a flip in x turns x into
    // 1 - x and leaves y alone.
    shape->SetApexRatio_(0.25);
    const auto unflipped = firstOutlinePoint(shape.get());
    shape->SetFlipX_(true);
    const auto flipped = firstOutlinePoint(shape.get());
    EXPECT_EQ(1 - unflipped[0], flipped[0]);
    EXPECT_EQ(unflipped[1], flipped[1]);
    // Mirroring the cached points on every store, rather than on a change, would turn the outline
    // back here.
    shape->SetFlipX_(true);
    EXPECT_EQ(flipped, firstOutlinePoint(shape.get()));
    shape->SetFlipX_(false);
    EXPECT_EQ(unflipped, firstOutlinePoint(shape.get()));
}

TEST(GraphicOutlineTest, PathCopiesKeepPointsShadeAndFlagsAndAreIndependent) {
    auto path = make<TessaryPath>();
    path->MoveToPoint(0, 0.5);
    path->LineToPoint(1, 0.5);
    path->ArcTo(0.25, 0.5, 0, 3.14159265358979);
    path->QuadBezToPoint(0.1, 0.2, 0.3, 0.4);
    path->CubicBezToPoint(0.1, 0.2, 0.3, 0.4, 0.5, 0.6);
    path->Close();
    path->m_dShadeAdjust = -0.1;
    path->m_bBorders = false;

    auto shape = make<QuilletEllipse>(nullptr);
    shape->GetPaths();
    shape->m_pPaths = {path};
    auto target = make<QuilletEllipse>(nullptr);
    // The argument is the destination: the content of `shape` is copied into `target`.
    shape->setContent_(target.get());
    ASSERT_EQ(1u, target->GetPaths().size());
    const TessaryPath* copied = target->GetPaths()[0].get();
    EXPECT_NE(path.get(), copied);
    ASSERT_EQ(6u, copied->GetPathPointCount());
    // The types follow the calls above: move, line, arc, quadratic, cubic, close. The quadratic
    // curve is 4 and the cubic 3, so the numbers do not simply rise.
    const int32_t types[] = {0, 1, 2, 4, 3, 5};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(types[i], copied->GetPathPoint(i)->m_type) << i;
    // ArcTo takes the height radius first and the width radius second, hence 0.25 in m_hR_ and 0.5
    // in m_wR_.
    EXPECT_EQ(0.25, copied->GetPathPoint(2)->m_hR_);
    EXPECT_EQ(0.5, copied->GetPathPoint(2)->m_wR_);
    EXPECT_EQ(0.6, copied->GetPathPoint(4)->m_y3_);
    EXPECT_EQ(-0.1, copied->m_dShadeAdjust);
    EXPECT_FALSE(copied->m_bBorders);
    EXPECT_TRUE(copied->m_bFill);

    // Changing the source after the copy shows that the points themselves were copied and are not
    // shared between the two paths.
    path->GetPathPoint(0)->m_x1_ = 0.9;
    EXPECT_EQ(0, copied->GetPathPoint(0)->m_x1_);
}

}  // namespace
}  // namespace tsr
