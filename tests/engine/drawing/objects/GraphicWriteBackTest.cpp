// What the plain setters of a drawn shape tell the document's write-back interface, with which
// values, and in which order relative to storing and marking the owner changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Texts = std::vector<std::string>;

// A rectangle owned by a recording group, so its setters' calls and change marks land in one log.
struct RecordedRectangle {
    Ref<tsr::testing::RecordingDrawingOwner> owner = make<tsr::testing::RecordingDrawingOwner>();
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(owner.get());
};

TEST(GraphicWriteBackTest, RotationIsReportedUnnormalisedBeforeItIsStored) {
    RecordedRectangle fixture;
    fixture.shape->SetRotation(7.0);
    EXPECT_EQ((Texts{"SetShapeRotation(7)", "dirty"}), fixture.owner->Texts());
    EXPECT_EQ(fixture.shape.get(), fixture.owner->Info()->m_calls[0].shape);
    EXPECT_NEAR(0.71681469282042, fixture.shape->GetRotation(), 1e-12);
}

}  // namespace
}  // namespace tsr
