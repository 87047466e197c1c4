// How a drawing object finds the document it belongs to: its root owner, the write-back interface
// of that document, which owners are marked changed, and when it counts as a placeholder.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Texts = std::vector<std::string>;

TEST(DrawingObjectOwnersTest, AShapeInAGroupOnASlideFindsTheSlideAndItsSlideShow) {
    tsr::testing::RecordingSlideShow show;
    auto group = make<TessaryObjectGroup>(show.slide.get(), false);
    QuilletRectangle* shape = group->NewRectangle(0, 0, 4, 2);
    EXPECT_EQ(show.slide.get(), shape->GetRootParent());
    EXPECT_EQ(show.info.get(), shape->GetProtocolInfo());

    shape->SetFlipX(true);
    EXPECT_EQ((Texts{"SetShapeFlipX(true)"}), show.info->Texts());
    EXPECT_TRUE(show.document->IsDirty());
}

TEST(DrawingObjectOwnersTest, AShapeOnAMasterWritesBackButMarksNothing) {
    tsr::testing::RecordingSlideShow show;
    auto shape = make<QuilletRectangle>(show.master.get());
    shape->SetExtent_(0, 0, 4, 2);
    shape->SetRotation(0.5);
    EXPECT_EQ("SetShapeRotation(0.5)", show.info->Texts().at(0));
    EXPECT_EQ(0.5, shape->GetRotation());
    EXPECT_FALSE(show.document->IsDirty());
}

TEST(DrawingObjectOwnersTest, OwnersWithoutAWriteBackObjectReceiveNothing) {
    // A presentation read from an XML package keeps no write-back object; an owner outside the
    // drawing model and the slides (here a plain object) is neither asked nor marked.
    auto document = make<PresentationDocument>();
    auto slide = make<Slide>(document.get());
    auto onSlide = make<QuilletEllipse>(slide.get());
    auto stranger = make<Object>();
    auto elsewhere = make<QuilletEllipse>(stranger.get());
    auto alone = make<QuilletEllipse>(nullptr);
    for (QuilletEllipse* shape : {onSlide.get(), elsewhere.get(), alone.get()}) {
        EXPECT_EQ(nullptr, shape->GetProtocolInfo());
        shape->SetPosition(1, 1);
        EXPECT_EQ(1, shape->GetPosition()->GetX());
    }
    EXPECT_EQ(stranger.get(), elsewhere->GetRootParent());
    EXPECT_EQ(nullptr, alone->GetRootParent());
    EXPECT_TRUE(document->IsDirty());
}

TEST(DrawingObjectOwnersTest, OnlyAPlaceholderRecordWithAPositionOnAMasterIsAPlaceholder) {
    tsr::testing::RecordingSlideShow show;
    struct Case {
        bool onMaster;
        int32_t position;  // -2: no placeholder record as the source
        bool placeholder;
    };
    const Case cases[] = {{true, 0, true}, {true, 3, true}, {true, -1, false}, {false, 0, false}, {true, -2, false}};
    for (const Case& c : cases) {
        auto group =
            make<TessaryObjectGroup>(c.onMaster ? static_cast<Object*>(show.master.get()) : show.slide.get(), false);
        auto shape = make<QuilletRectangle>(group.get());
        auto atom = make<PlaceholderAtom>();
        atom->position = c.position;
        auto other = make<Object>();
        shape->m_pCookie = c.position == -2 ? other.get() : static_cast<Object*>(atom.get());
        EXPECT_EQ(c.placeholder, shape->IsPlaceholder()) << c.onMaster << " " << c.position;
    }
}

// The base without a size of its own: what every drawing object has.
class BareDrawingObject : public TessaryObjectBase {
public:
    using TessaryObjectBase::TessaryObjectBase;
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<BareDrawingObject>(m_pParent); }
};

TEST(DrawingObjectBaseTest, ThePositionIsMadeOnRequestAndStreamedBehindItsPresenceByte) {
    auto object = make<BareDrawingObject>(nullptr);
    EXPECT_EQ(11u, object->GetLength());
    EXPECT_EQ(0, object->GetPosition()->GetY());
    EXPECT_EQ(27u, object->GetLength());
    double width = -1;
    object->GetSize(&width, nullptr);
    EXPECT_EQ(-1, width);  // the base has no size and leaves the place alone

    object->SetPosition_(1.5, -2);
    object->SetRotation_(-1);
    object->SetFlipY_(true);
    MemoryOutputStream out;
    ASSERT_TRUE(object->Write(&out, nullptr));
    const auto bytes = tsr::testing::WrittenBytes(out);
    ASSERT_EQ(27u, bytes.size());
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<BareDrawingObject>(nullptr);
    EXPECT_TRUE(back->Read(&in, nullptr));
    EXPECT_EQ(1.5, back->GetPosition()->GetX());
    EXPECT_EQ(-2, back->GetPosition()->GetY());
    EXPECT_EQ(-1, back->GetRotation());
    EXPECT_FALSE(back->GetFlipX());
    EXPECT_TRUE(back->GetFlipY());
}

TEST(DrawingObjectBaseTest, AReversedExtentTurnsBothFlipsOnThroughTheWritingSetters) {
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto shape = make<QuilletRectangle>(owner.get());
    shape->SetExtent_(10, 5, 2, 1);
    EXPECT_EQ(2, shape->GetPosition()->GetX());
    EXPECT_EQ(1, shape->GetPosition()->GetY());
    EXPECT_EQ(10, shape->GetEnd()->GetX());
    EXPECT_EQ(5, shape->GetEnd()->GetY());
    EXPECT_EQ((Texts{"SetShapeFlipX(true)", "dirty", "SetShapeFlipY(true)", "dirty"}), owner->Texts());

    owner->Clear();
    shape->SetExtent_(2, 1, 10, 5);
    EXPECT_TRUE(shape->GetFlipX());
    EXPECT_TRUE(shape->GetFlipY());
    EXPECT_TRUE(owner->Texts().empty());
}

// Corners in order are stored as given; the rest take the smaller corner first, and a reversed
// axis its flip.
TEST(DrawingObjectBaseTest, AnExtentStoresTheSmallerCornerFirstOnEitherAxis) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x1, y1, x2, y2;
        double left, top, right, bottom;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {2, 1, 10, 5, 2, 1, 10, 5, false, false},    {10, 1, 2, 5, 2, 1, 10, 5, true, false},
        {2, 5, 10, 1, 2, 1, 10, 5, false, true},     {3, 1, 3, 5, 3, 1, 3, 5, false, false},
        {2, 4, 10, 4, 2, 4, 10, 4, false, false},    {2, 1, nan, 5, 2, 1, 2, 5, false, false},
        {nan, 1, 10, 5, 10, 1, 10, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        auto shape = make<QuilletRectangle>(nullptr);
        shape->SetExtent_(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(c.left, shape->GetPosition()->GetX());
        EXPECT_EQ(c.top, shape->GetPosition()->GetY());
        EXPECT_EQ(c.right, shape->GetEnd()->GetX());
        EXPECT_EQ(c.bottom, shape->GetEnd()->GetY());
        EXPECT_EQ(c.flipX, shape->GetFlipX());
        EXPECT_EQ(c.flipY, shape->GetFlipY());
    }
}

TEST(DrawingObjectBaseTest, FlipTransformMirrorsOnlyTheFlippedAxisWithinTheBox) {
    auto shape = make<QuilletRectangle>(nullptr);
    shape->SetExtent_(2, 1, 10, 5);
    double x = 3, y = 2;
    shape->FlipTransform(&x, &y);
    EXPECT_EQ(3, x);
    EXPECT_EQ(2, y);
    shape->SetFlipX_(true);
    shape->FlipTransform(&x, &y);
    EXPECT_EQ(9, x);
    EXPECT_EQ(2, y);
    shape->SetFlipY_(true);
    shape->FlipTransform(nullptr, &y);
    EXPECT_EQ(4, y);
}

}  // namespace
}  // namespace tsr
