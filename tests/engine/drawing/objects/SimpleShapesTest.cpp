// The five simple shapes: their defaults, setters and what they write through, copies, the
// attribute copy between shapes, their stream parts, and the drawing object factory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "platform/foundation/TextServices.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Log = std::vector<std::string>;

TEST(SimpleShapesTest, NewShapesHoldTheirDefaults) {
    auto polygon = make<QuilletPolygon>(nullptr);
    EXPECT_EQ(5u, polygon->GetSides());
    EXPECT_EQ(0, polygon->GetEdgeSinkRatio());
    // Eight handles are the common set; the triangle below has a ninth.
    EXPECT_EQ(8u, polygon->GetHandles().size());

    auto rectangle = make<QuilletRectangle>(nullptr);
    EXPECT_FALSE(rectangle->GetHasCornerRadius());
    EXPECT_EQ(0, rectangle->GetCornerRadiusRatio());
    EXPECT_FALSE(rectangle->IsTextBox());
    EXPECT_EQ(8u, rectangle->GetHandles().size());

    auto triangle = make<QuilletTriangle>(nullptr);
    EXPECT_EQ(0, triangle->GetApexRatio());
    EXPECT_EQ(9u, triangle->GetHandles().size());

    auto parallelogram = make<QuilletParallelogram>(nullptr);
    EXPECT_TRUE(parallelogram->GetSlantedRight());
    // A new parallelogram has no slant, though its direction is already set to the right.
    EXPECT_EQ(0, parallelogram->GetSlantDistance());
}

// The limits apply when the ratio is stored, unlike the triangle's apex ratio, which is kept as
// given.
TEST(SimpleShapesTest, TheStoredCornerRatioIsHeldToHalf) {
    struct Case {
        bool rounded;
        double ratio, stored, reported;
    };
    // Above a half, the arcs at the two ends of the shorter side would overlap. 0.8 is stored as
    // 0.5, and -1 and NaN as 0. With rounding off, 0.3 is still stored but reported as 0.
    const Case cases[] = {
        {true, 0.8, 0.5, 0.5},
        {true, -1, 0, 0},
        {false, 0.3, 0.3, 0},
        {true, std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        auto rectangle = make<QuilletRectangle>(nullptr);
        rectangle->SetCornerRadiusRatio_(c.rounded, c.ratio);
        EXPECT_EQ(c.rounded, rectangle->GetHasCornerRadius()) << c.ratio;
        // Read from the field because the getter answers 0 for a rectangle without rounded corners
        // and would hide what was kept.
        EXPECT_EQ(c.stored, rectangle->m_dCornerRadiusRatio) << c.ratio;
        EXPECT_EQ(c.reported, rectangle->GetCornerRadiusRatio()) << c.ratio;
    }
}

TEST(SimpleShapesTest, CornerRadiusIsTheShorterSideTimesTheRatio) {
    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetExtent_(0, 0, 4, 2);
    // No rounding means no radius, whatever the size. Afterwards the shorter side, 2, is
    // multiplied by the ratio: 0.5 at 0.25, and 1 at the largest ratio.
    EXPECT_EQ(0, rectangle->GetCornerRadius());
    rectangle->SetCornerRadiusRatio_(true, 0.25);
    EXPECT_EQ(0.5, rectangle->GetCornerRadius());
    rectangle->SetCornerRadiusRatio_(true, 0.5);
    EXPECT_EQ(1, rectangle->GetCornerRadius());
}

TEST(SimpleShapesTest, ARectangleIsRoundedOrATextBoxAndTellsTheDocumentSo) {
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto rectangle = make<QuilletRectangle>(owner.get());
    // The setter with the trailing underscore changes the shape without telling the document, so
    // the log is still empty when SetTextBox is called.
    rectangle->SetCornerRadiusRatio_(true, 0.2);

    rectangle->SetTextBox(true);
    // Rounding is switched off before the text box is switched on, so the document is never told
    // that both hold. The mark of change comes last.
    EXPECT_EQ((Log{"SetRectangleRoundedCorners(false)", "SetRectangleTextBox(true)", "dirty"}), owner->Texts());
    EXPECT_TRUE(rectangle->IsTextBox());
    EXPECT_FALSE(rectangle->GetHasCornerRadius());
    // The ratio outlives the change to a text box; only the rounded flag is cleared.
    EXPECT_EQ(0.2, rectangle->m_dCornerRadiusRatio);

    owner->Clear();
    // The rectangle is not rounded already, so there is nothing to write through: 0.3 is ignored
    // and only the change mark is made.
    rectangle->SetCornerRadiusRatio(false, 0.3);
    EXPECT_EQ((Log{"dirty"}), owner->Texts());
    EXPECT_EQ(0.2, rectangle->m_dCornerRadiusRatio);

    owner->Clear();
    rectangle->SetCornerRadiusRatio(true, 0.7);
    // The document receives 0.7 as it was given, while the shape keeps 0.5. The text box is
    // switched off first, the reverse of the exchange above.
    EXPECT_EQ((Log{"SetRectangleTextBox(false)", "SetRectangleRoundedCorners(true)",
                   "SetRectangleCornerRadiusRatio(0.7)", "dirty"}),
              owner->Texts());
    EXPECT_FALSE(rectangle->IsTextBox());
    EXPECT_EQ(0.5, rectangle->GetCornerRadiusRatio());

    owner->Clear();
    // It is no longer a text box, so only the change mark is recorded.
    rectangle->SetTextBox(false);
    EXPECT_EQ((Log{"dirty"}), owner->Texts());
}

TEST(SimpleShapesTest, TheApexOffsetIsReadAsACoordinateAndSetAsADistance) {
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto triangle = make<QuilletTriangle>(owner.get());
    // The box runs from 2 to 6, so a ratio of 0.5 reads as 2 + 0.5 * 4 = 4. Setting 1 means a
    // distance from the left edge and stores 1 / 4 = 0.25. The getter's result must therefore not
    // be passed back to the setter.
    triangle->SetExtent_(2, 0, 6, 1);
    triangle->SetApexRatio_(0.5);
    EXPECT_EQ(4, triangle->GetApexOffset());
    triangle->SetApexOffset(1);
    EXPECT_EQ(0.25, triangle->GetApexRatio());
    EXPECT_EQ((Log{"SetTriangleApexRatio(0.25)", "dirty"}), owner->Texts());

    auto flat = make<QuilletTriangle>(nullptr);
    // A box without width has nothing to divide the distance by, so the ratio becomes 0 and the
    // earlier 0.5 is not kept.
    flat->SetExtent_(2, 0, 2, 1);
    flat->SetApexRatio_(0.5);
    flat->SetApexOffset(1);
    EXPECT_EQ(0, flat->GetApexRatio());
}

TEST(SimpleShapesTest, AParallelogramTurnsItsSlantWheneverItsBoxTurnsOver) {
    auto parallelogram = make<QuilletParallelogram>(nullptr);
    // The box lives in these variables and not in the shape, so each call starts from the edges
    // the last one left.
    double x1 = 0, y1 = 0, x2 = 4, y2 = 2;
    bool crossed = false;
    // The left edge is moved to 6, past the right edge at 4. The edges are put in order as 4 and
    // 6, the crossing is reported and the slant turns.
    parallelogram->SetLeftPosition(6, &x1, &y1, &x2, &y2, &crossed);
    EXPECT_TRUE(crossed);
    EXPECT_EQ(4, x1);
    EXPECT_EQ(6, x2);
    EXPECT_FALSE(parallelogram->GetSlantedRight());
    // Moving the right edge to 2, past the left at 4, crosses again and turns the slant back. A
    // later vertical crossing, with the bottom moved above the top, turns it in the same way.
    parallelogram->SetRightPosition(2, &x1, &y1, &x2, &y2, &crossed);
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(parallelogram->GetSlantedRight());
    parallelogram->SetBottomPosition(-1, &x1, &y1, &x2, &y2, &crossed);
    EXPECT_FALSE(parallelogram->GetSlantedRight());
    // The top moves up from its place without passing the bottom. The flag still holds true from
    // the call before, so it has to be written as false too.
    parallelogram->SetTopPosition(-3, &x1, &y1, &x2, &y2, &crossed);
    EXPECT_FALSE(crossed);
    EXPECT_FALSE(parallelogram->GetSlantedRight());
    // Without the out-flag nothing is known of a crossing, and the slant stays.
    parallelogram->SetLeftPosition(100, &x1, &y1, &x2, &y2, nullptr);
    EXPECT_FALSE(parallelogram->GetSlantedRight());
}

TEST(SimpleShapesTest, CopiesOfAPolygonKeepItsSidesAndOnlyAFullCopyItsRatio) {
    auto polygon = QuilletPolygon::initWithSides(nullptr, 8);
    polygon->SetEdgeSinkRatio_(0.3);
    polygon->m_bAllowChangeOfSides = true;
    // GetObjectCopy gives an object of the same class with the same number of sides but the
    // default ratio of 0. The full copy carries the ratio too, yet leaves m_bAllowChangeOfSides at
    // false.
    Ref<TessaryObjectBase> emptyCopy = polygon->GetObjectCopy();
    auto* empty = cast<QuilletPolygon>(emptyCopy.get());
    ASSERT_TRUE(empty);
    EXPECT_EQ(8u, empty->GetSides());
    EXPECT_EQ(0, empty->GetEdgeSinkRatio());
    Ref<TessaryObjectBase> full = polygon->copy();
    auto* copy = cast<QuilletPolygon>(full.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(0.3, copy->GetEdgeSinkRatio());
    EXPECT_FALSE(copy->m_bAllowChangeOfSides);
}

TEST(SimpleShapesTest, CopiesOfARectangleWriteThroughOnlyThroughCopy) {
    auto source = make<QuilletRectangle>(nullptr);
    source->SetExtent_(1, 1, 3, 2);
    source->SetCornerRadiusRatio_(true, 0.3);
    source->SetRotation_(0.5);

    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto target = make<QuilletRectangle>(owner.get());
    // setContent_ copies the attributes without a word to the target's owner; setContent copies
    // them through the setters that write to the document. The target has to have an owner for the
    // difference to show.
    source->setContent_(target);
    EXPECT_TRUE(owner->Texts().empty());
    EXPECT_EQ(0.3, target->GetCornerRadiusRatio());
    EXPECT_EQ(0.5, target->GetRotation());
    EXPECT_EQ(2, target->GetWidth());
    source->setContent(target);
    const auto written = owner->Texts();
    // Looks for this one entry and not for the whole list, so the order and number of the other
    // writes are left open.
    EXPECT_NE(written.end(), std::find(written.begin(), written.end(), "SetRectangleCornerRadiusRatio(0.3)"));

    // The copy belongs to nobody until it is added somewhere.
    Ref<TessaryObjectBase> internal = source->copyInternal();
    EXPECT_EQ(nullptr, internal->m_pParent);
}

TEST(SimpleShapesTest, SetupFromShapeCopiesOwnAttributesOnlyFromTheSameClass) {
    auto ellipse = make<QuilletEllipse>(nullptr);
    ellipse->SetExtent_(1, 2, 5, 4);
    ellipse->SetRotation_(1);
    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetCornerRadiusRatio_(true, 0.2);
    // All bits are set, so everything the classes have in common is copied: the width 5 - 1 = 4
    // and the rotation. An ellipse has no corner ratio to give, so the rectangle's own must
    // survive.
    rectangle->SetupFromShape(ellipse, 0xFFFFFFFF);
    EXPECT_EQ(4, rectangle->GetWidth());
    EXPECT_EQ(1, rectangle->GetRotation());
    EXPECT_TRUE(rectangle->GetHasCornerRadius());
    EXPECT_EQ(0.2, rectangle->GetCornerRadiusRatio());

    auto other = make<QuilletRectangle>(nullptr);
    other->SetTextBox_(true);
    // The 0x1000000 bit alone brings over the rectangle's own attributes.
    rectangle->SetupFromShape(other, 0x1000000);
    EXPECT_TRUE(rectangle->IsTextBox());  // becoming a text box squares the corners
    EXPECT_FALSE(rectangle->GetHasCornerRadius());
    auto sides = QuilletPolygon::initWithSides(nullptr, 6);
    sides->SetEdgeSinkRatio_(0.4);
    auto polygon = make<QuilletPolygon>(nullptr);
    // The 0x2000000 bit copies the number of sides but not the edge ratio, which stays at 0
    // although the source has 0.4.
    polygon->SetupFromShape(sides, 0x2000000);
    EXPECT_EQ(6u, polygon->GetSides());
    EXPECT_EQ(0, polygon->GetEdgeSinkRatio());
}

// Writes a shape, checks that GetLength announced exactly the bytes written, and reads them into a
// new shape of the same class without a parent. The bytes are also handed out when the caller
// passes a vector.
template <typename Shape>
Ref<Shape> streamedShapeRoundTrip(const Shape* shape, std::vector<uint8_t>* written = nullptr) {
    MemoryOutputStream out;
    EXPECT_TRUE(shape->Write(&out, nullptr));
    // Kept in a local until the reading is done, as the input stream is given a pointer to these
    // bytes.
    const auto bytes = tsr::testing::WrittenBytes(out);
    EXPECT_EQ(shape->GetLength(), bytes.size());
    if (written) *written = bytes;
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto back = make<Shape>(nullptr);
    EXPECT_TRUE(back->Read(&in, nullptr));
    return back;
}

TEST(SimpleShapesTest, StreamPartsComeBackAsWritten) {
    auto polygon = QuilletPolygon::initWithSides(nullptr, 70000);
    polygon->SetExtent_(1, 1, 3, 2);
    polygon->SetEdgeSinkRatio_(0.3);
    std::vector<uint8_t> bytes;
    auto backPolygon = streamedShapeRoundTrip(polygon.get(), &bytes);
    // 70000 is 0x11170: the stream keeps 0x1170.
    EXPECT_EQ(0x70, bytes[bytes.size() - 10]);
    // The count is stored low byte first with eight bytes after it: 0x70, then 0x11. Reading gives
    // 0x1170 = 4464 sides, so a count above 65535 does not survive a save.
    EXPECT_EQ(0x11, bytes[bytes.size() - 9]);
    EXPECT_EQ(4464u, backPolygon->GetSides());
    EXPECT_EQ(0.3, backPolygon->GetEdgeSinkRatio());
    EXPECT_EQ(2, backPolygon->GetWidth());

    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetExtent_(0, 0, 4, 2);
    rectangle->SetCornerRadiusRatio_(true, 0.25);
    // The flip and the line thickness belong to every drawn shape, so they show that the common
    // part is written and read along with the corner ratio.
    rectangle->SetFlipY_(true);
    rectangle->GetLineStyle()->SetThickness_(2.5);
    auto backRectangle = streamedShapeRoundTrip(rectangle.get());
    EXPECT_EQ(0.25, backRectangle->GetCornerRadiusRatio());
    EXPECT_TRUE(backRectangle->GetFlipY());
    EXPECT_EQ(2.5, backRectangle->GetLineStyle()->GetThickness());

    auto parallelogram = make<QuilletParallelogram>(nullptr);
    // Both slant values differ from the defaults of a new shape, so a part that was skipped in
    // reading would be noticed.
    parallelogram->SetSlantedRight_(false);
    parallelogram->SetSlantDistance_(1.5);
    parallelogram->m_bBackground_ = true;
    auto backParallelogram = streamedShapeRoundTrip(parallelogram.get());
    EXPECT_FALSE(backParallelogram->GetSlantedRight());
    EXPECT_EQ(1.5, backParallelogram->GetSlantDistance());
    EXPECT_TRUE(backParallelogram->m_bBackground_);

    auto triangle = make<QuilletTriangle>(nullptr);
    // The stream keeps the apex ratio as stored, even beyond the range that is drawn.
    triangle->SetApexRatio_(1.4);
    EXPECT_EQ(1.4, streamedShapeRoundTrip(triangle.get())->GetApexRatio());

    // A stream that refuses its bytes must make Write answer false, so that a caller can tell the
    // save failed.
    tsr::testing::FailingOutputStream refusing;
    EXPECT_FALSE(triangle->Write(&refusing, nullptr));
}

TEST(DrawingObjectFactoryTest, ShapeTypeCodesMakeTheirObjectsAndComeBack) {
    // Each code is turned into an object and the object back into a code, so both directions of
    // the mapping are checked together.
    struct Case {
        int32_t code;
        const char16_t* preset;
        int32_t codeOfObject;  // 0: no object is made
    };
    // Code 1 makes a text object and code 10 a picture now that the drawing model has both; 0 and
    // codes above 27 make none.
    const Case cases[] = {
        {2, nullptr, 2},     {3, nullptr, 3},      {4, nullptr, 4},  {5, nullptr, 5},   {6, nullptr, 6},
        {7, u"triangle", 7}, {8, u"roundRect", 8}, {9, nullptr, 9},  {11, nullptr, 11}, {12, nullptr, 12},
        {13, nullptr, 13},   {14, nullptr, 14},    {15, u"can", 15}, {27, u"sun", 27},  {16, u"RIGHTARROW", 16},
        {0, nullptr, 0},     {28, nullptr, 0},     {1, nullptr, 1},  {10, nullptr, 10},
    };
    for (const Case& c : cases) {
        Ref<TessaryObjectBase> object = TessaryObjectBase::CreateObjectFromType_(
            c.code, c.preset ? String::literal(c.preset).get() : nullptr, nullptr);
        // When no object was made the pointer is null, and the answer for null is 0. That is why
        // code 28 comes back as 0. The name "RIGHTARROW" still comes back as 16, so its capitals
        // do not matter there.
        EXPECT_EQ(c.codeOfObject, TessaryObjectBase::GetShapeTypeFromObject_(object.get())) << c.code;
    }
    // Which triangle is isosceles and which rectangle rounded, by the locale's comparison of the
    // name: letters and digits as written, anything else as the collator says (under English
    // rules a control character is ignored).
    text::SetCurrentLocale("en_US");
    const struct {
        const char16_t* preset;
        double triangleApex;
        double cornerRadius;
    } named[] = {
        {u"triangle", 0.5, 0}, {u"rtTriangle", 0, 0}, {u"Triangle", 0, 0},         {u"roundRect", 0, 0.1},
        {u"rect", 0, 0},       {u"roundrect", 0, 0},  {u"tri\u0001angle", 0.5, 0}, {u"round\u0001Rect", 0, 0.1},
        {u"round-Rect", 0, 0},
    };
    for (const auto& c : named) {
        // A name of its own, and the drawing reader's shared one where there is one.
        for (const Ref<String>& preset :
             {Ref<String>(String::literal(c.preset)), OpenXMLReaderWriter::sharedPresetName(c.preset)}) {
            // A name without a shared string gives null here and is tried only in its own copy.
            if (!preset) continue;
            const std::string name = preset->toUTF8();
            // Each name is tried with both codes: 7 always makes a triangle and 8 a rectangle, and
            // the name decides only the apex or the rounding.
            auto triangle = TessaryObjectBase::CreateObjectFromType_(7, preset.get(), nullptr);
            EXPECT_EQ(c.triangleApex, cast<QuilletTriangle>(triangle.get())->GetApexRatio()) << name;
            auto rectangle = TessaryObjectBase::CreateObjectFromType_(8, preset.get(), nullptr);
            EXPECT_EQ(c.cornerRadius, cast<QuilletRectangle>(rectangle.get())->GetCornerRadiusRatio()) << name;
        }
    }
    // Drops the locale again, so that later tests do not go on comparing names under it.
    text::SetCurrentLocale(nullptr);
    // Without a name the code alone decides the kind of connector: code 4 is the bent one, and the
    // table further down gives it the name bentConnector3.
    auto bent = TessaryObjectBase::CreateObjectFromType_(4, nullptr, nullptr);
    EXPECT_EQ(2, cast<TessaryLine>(bent.get())->GetConnectorType());
    auto namedRect = make<TessaryComplexShape>(nullptr, String::literal(u"rect").get());
    // A general shape is classified by its preset name, so one called "rect" answers 8 like a
    // QuilletRectangle.
    EXPECT_EQ(8, TessaryObjectBase::GetShapeTypeFromObject_(namedRect.get()));
    EXPECT_EQ(u"bentConnector3", OpenXMLReaderWriter::PrstFromShapeType(4)->u16());
    // Code 15 covers shapes that need their own name, so there is no single preset name to give.
    EXPECT_EQ(nullptr, OpenXMLReaderWriter::PrstFromShapeType(15));
}

TEST(DrawingObjectBaseTest, RotationIsStoredWithinHalfATurnEitherWay) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double given, stored;
    };
    // The range includes minus half a turn but not plus half a turn. 4.0 less 6.28318530717958 is
    // -2.28318530717958, and exactly half a turn is stored as its negative. NaN and the infinities
    // have no place in a turn and become 0.
    const Case cases[] = {
        {4.0, -2.28318530717958},
        {7.0, 0.71681469282042},
        {3.14159265358979, -3.14159265358979},
        {-3.14159265358979, -3.14159265358979},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
    };
    for (const Case& c : cases) {
        auto shape = make<QuilletEllipse>(nullptr);
        shape->SetRotation_(c.given);
        EXPECT_DOUBLE_EQ(c.stored, shape->GetRotation()) << c.given;
    }
    auto huge = make<QuilletEllipse>(nullptr);
    // Near 1e20 neighbouring doubles are 16384 apart, far more than a turn, so no exact angle can
    // be expected and only the range is checked.
    huge->SetRotation_(1e20);
    EXPECT_TRUE(-3.14159265358979 <= huge->GetRotation() && huge->GetRotation() < 3.14159265358979);
}

TEST(DrawingObjectBaseTest, AReversedExtentSetsFlipsButNeverClearsThem) {
    auto shape = make<QuilletEllipse>(nullptr);
    // Left and right are given in reverse, 3 and 1, so they are exchanged and the horizontal flip
    // is set. Top and bottom are in order and leave the vertical flip alone.
    shape->SetExtent_(3, 2, 1, 4);
    double x1, y1, x2, y2;
    shape->GetExtent(&x1, &y1, &x2, &y2);
    EXPECT_EQ(1, x1);
    EXPECT_EQ(2, y1);
    EXPECT_EQ(3, x2);
    EXPECT_EQ(4, y2);
    EXPECT_TRUE(shape->GetFlipX());
    EXPECT_FALSE(shape->GetFlipY());
    // An extent in the right order says nothing about flips, so the earlier one stays; clearing it
    // takes a separate call.
    shape->SetExtent_(0, 0, 1, 1);
    EXPECT_TRUE(shape->GetFlipX());
}

TEST(DrawingObjectBaseTest, TraverseVisitsGroupMembersBetweenTheGroupsStartAndEnd) {
    // Notes each visit with the shape type code: 2 for the group, 8 for the rectangle and 6 for
    // the ellipse.
    struct Recorder : QuilletDocumentTraverseHelper {
        std::vector<std::string> seen;
        void NodeStart(TessaryObjectBase* node) override {
            seen.push_back("start " + std::to_string(TessaryObjectBase::GetShapeTypeFromObject_(node)));
        }
        void NodeEnd(TessaryObjectBase* node) override {
            seen.push_back("end " + std::to_string(TessaryObjectBase::GetShapeTypeFromObject_(node)));
        }
    };
    auto group = make<TessaryObjectGroup>(nullptr, false);
    group->NewRectangle(0, 0, 1, 1);
    group->NewEllipse(0, 0, 1, 1);
    auto recorder = make<Recorder>();
    group->Traverse(recorder);
    // Each member is started and ended before the next begins, in the order in which they were
    // added, and the group closes last.
    EXPECT_EQ((std::vector<std::string>{"start 2", "start 8", "end 8", "start 6", "end 6", "end 2"}), recorder->seen);
}

TEST(DrawingObjectGroupTest, FactoriesGiveFramesAndApexesAndTheGroupMovesItsMembers) {
    auto group = make<TessaryObjectGroup>(nullptr, false);
    group->SetExtent_(0, 0, 4, 2);
    // The apex offset of 1 is taken to the left of the base: -1 / 4 = -0.25, so the apex lies
    // outside the frame.
    QuilletTriangle* obtuse = group->NewObtuseTriangle(0, 0, 4, 2, 1);
    EXPECT_EQ(-0.25, obtuse->GetApexRatio());
    // The corners are given in reverse, and the false at the end puts the right angle at the other
    // end of the base, where the apex ratio is 1.
    QuilletTriangle* rightAngled = group->NewRightAngledTriangle(4, 2, 0, 0, false);
    EXPECT_EQ(1, rightAngled->GetApexRatio());
    EXPECT_EQ(0.5, group->NewIsoscelesTriangle(0, 0, 4, 2)->GetApexRatio());
    QuilletPolygon* polygon = group->NewPolygon(1, 1, 3, 2, 6);
    EXPECT_EQ(6u, polygon->GetSides());
    // Each factory makes the new shape a member and sets the group as its parent, so the test adds
    // nothing itself. Four calls give four members.
    EXPECT_EQ(group.get(), polygon->m_pParent);
    EXPECT_EQ(4u, group->m_pSubObjects.size());

    // The group moves by (1, 1), and with it the upper left corner of each member: the polygon's
    // goes from (1, 1) to (2, 2). The lower right corners stay, so the polygon's is still (3, 2).
    group->SetPosition_(1, 1);
    double x1, y1, x2, y2;
    polygon->GetExtent(&x1, &y1, &x2, &y2);
    EXPECT_EQ(2, x1);
    EXPECT_EQ(2, y1);
    // The group keeps no end: its box is its position (1, 1) plus the largest member edges (4, 2),
    // so moving its end to (5, 4) moves the members' bottom-right corners by (0, 1).
    group->SetEnd_(5, 4);
    polygon->GetExtent(&x1, &y1, &x2, &y2);
    // The lower right corner goes from (3, 2) to (3, 3), as the group's end moved by 0 across and
    // 1 down.
    EXPECT_EQ(3, x2);
    EXPECT_EQ(3, y2);
}

}  // namespace
}  // namespace tsr
