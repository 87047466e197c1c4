// The object stream end to end: a group holding an object of every shape-type code is written and
// read back member by member equal, and its stream is the seed of the object-stream fuzz target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "tests/support/Files.h"
#include "tests/support/drawing/ObjectStream.h"

namespace tsr {
namespace {

// Members in code order 1 to 27: text, a nested group, the three kinds of line with arrowheads,
// the simple shapes, a picture with PNG bytes, the polygons and the complex shapes ("can" for 15,
// the name its code has no preset for).
Ref<TessaryObjectGroup> groupOfEveryCode() {
    auto group = make<TessaryObjectGroup>(nullptr, true);
    group->SetPosition_(0.5, 0.25);
    auto text = make<QuilletRectangle>(nullptr)->GetEmbeddedText(true);
    text->m_pParent = group.get();
    text->SetLeftInset_(0.3);
    group->GetSubObjects().push_back(text);
    TessaryObjectGroup* nested = group->NewGroup();
    nested->NewRectangle(1, 1, 2, 2)->SetRotation_(0.5);
    nested->NewLine(0, 0, 1, 3)->SetStartArrowheadStyle_(4);
    for (int32_t kind : {0, 2, 1}) {
        TessaryLine* line = group->NewLine(3, 3, 1, 1);
        line->SetConnectorType_(kind);
        line->SetConnectionPoint_(0.4);
        line->SetStartArrowheadStyle_(1);
        line->SetEndArrowheadStyle_(5);
        line->SetEndArrowWidth_(0.35);
    }
    group->NewEllipse(0, 0, 2, 1);
    group->NewIsoscelesTriangle(0, 0, 2, 1);
    group->NewRectangle(0, 0, 3, 1)->SetCornerRadiusRatio_(true, 0.2);
    auto parallelogram = make<QuilletParallelogram>(group.get());
    parallelogram->SetExtent_(0, 0, 4, 2);
    parallelogram->SetSlantedRight_(true);
    group->GetSubObjects().push_back(parallelogram);
    TessaryImage* picture = group->NewImage(1, 1, 2, 2);
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'};
    picture->SetData(png, 0, sizeof png);
    picture->m_cropRightPercentage = 0.125;
    for (uint32_t sides : {4u, 5u, 6u, 8u}) group->NewPolygon(0, 0, 2, 2, sides);
    group->NewComplexShape_(0, 0, 2, 2, String::literal(u"can").get());
    for (int32_t code = 16; code <= 27; ++code)
        group->NewComplexShape_(0, 0, 2, 1, OpenXMLReaderWriter::PrstFromShapeType(code).get());
    return group;
}

TEST(ObjectStreamEndToEndTest, AGroupOfEveryCodeComesBackMemberByMember) {
    Ref<TessaryObjectGroup> group = groupOfEveryCode();
    ASSERT_EQ(27u, group->GetSubObjectCount());
    const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(group.get());

    bool ok = false;
    auto back = tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(bytes, &ok, false);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back->m_bControlGroup);
    ASSERT_EQ(27u, back->GetSubObjectCount());
    for (uint32_t i = 0; i < 27; ++i) {
        const TessaryObjectBase* written = group->GetObjectAtIndex(i);
        const TessaryObjectBase* read = back->GetObjectAtIndex(i);
        ASSERT_TRUE(read) << i;
        EXPECT_EQ(back.get(), read->m_pParent) << i;
        EXPECT_EQ(int32_t(i + 1), TessaryObjectBase::GetShapeTypeFromObject_(written)) << i;
        // Code 15 stands for every preset without a code of its own; its name follows the stream.
        EXPECT_EQ(int32_t(i + 1), TessaryObjectBase::GetShapeTypeFromObject_(read)) << i;
        EXPECT_EQ(tsr::testing::ObjectStreamBytes(written), tsr::testing::ObjectStreamBytes(read)) << i;
    }
    auto* picture = cast<TessaryImage>(back->GetObjectAtIndex(9));
    ASSERT_TRUE(picture);
    EXPECT_EQ(2, picture->GetImage()->m_type);
    auto* bent = cast<TessaryLine>(back->GetObjectAtIndex(3));
    ASSERT_TRUE(bent);
    EXPECT_EQ(5, bent->GetEndArrowheadStyle());
    EXPECT_EQ(0.35, bent->GetEndArrowWidth());
}

// The object-stream fuzz target's seed is this group's stream. With TSR_WRITE_FUZZ_SEEDS set the
// test writes it; otherwise it checks the stored one is still what the group writes.
TEST(ObjectStreamEndToEndTest, TheFuzzSeedIsTheStreamOfThatGroup) {
    const std::string path = tsr::testing::FixturePath("../../fuzz/seeds/drawing_object_stream/every_code.bin");
    const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(groupOfEveryCode().get());
    if (std::getenv("TSR_WRITE_FUZZ_SEEDS")) tsr::testing::WriteFileBytes(path, bytes);
    EXPECT_EQ(tsr::testing::ReadFileBytes(path), bytes);
}

}  // namespace
}  // namespace tsr
