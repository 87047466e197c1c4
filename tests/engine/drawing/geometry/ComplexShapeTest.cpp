// The complex shape: its adjust values and the guides of the downArrowCallout, what its setters
// write back and in which order, its copies; the outline decoded from OfficeArt vertices and
// segments; and the adjust points of the presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "platform/foundation/Exception.h"
#include "tests/support/drawing/ObjectStream.h"
#include "tests/support/drawing/OutlineText.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Texts = std::vector<std::string>;

// The null case is kept apart from an empty string: u"" gives the shape a name of length zero,
// while nullptr gives it no name object at all. The tests build a recording parent before the
// shape and hold it in their own Ref, so it outlives the shape that reports to it.
Ref<TessaryComplexShape> complexShape(const char16_t* preset, Object* parent = nullptr) {
    return make<TessaryComplexShape>(parent, preset ? String::literal(preset).get() : nullptr);
}

// A parentless group without a write-back interface that counts being marked changed.
class UnrecordedOwner : public TessaryObjectGroup {
public:
    UnrecordedOwner() : TessaryObjectGroup(nullptr, false) {}
    // Does not pass the mark on to the base, so the counter is the only effect of an edit on this
    // owner.
    void SetParentDirty() override { ++m_dirtyMarks; }
    int m_dirtyMarks = 0;
};

// The calls of the geometry write-back only, in order; the base's own calls are left out.
Texts geometryCalls(const tsr::testing::RecordingDrawingOwner& owner) {
    Texts texts;
    // The calls are the outer loop, so the result follows the order of recording and not the order
    // of the five names. A call equals at most one name and is therefore added once. The "dirty"
    // marks sit in the same list and drop out here.
    for (const auto& call : owner.Info()->m_calls)
        for (const char* name : {"SetComplexShapeType", "SetShapeAdjustValue", "SetShapeGeometryValue", "SetShapePath",
                                 "SetShapeVertices"})
            if (call.name == name) texts.push_back(call.Text());
    return texts;
}

// ---- The shape model

TEST(ComplexShapeModelTest, ANewShapeHasTheFullBoxAndNoGeometry) {
    // The four variables start at -1, so an output that was left unwritten could not pass for the
    // expected 0 or 21600. The name star5 alone fills none of the lists: the counts stay 0 until a
    // setter stores something.
    auto shape = complexShape(u"star5");
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    shape->GetGeometryBox(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 21600, 21600}), (std::vector<int32_t>{left, top, right, bottom}));
    EXPECT_EQ(0u, shape->GetVertexCount());
    EXPECT_EQ(0u, shape->GetPathEscapeInfoCount());
    EXPECT_EQ(0u, shape->GetGuideCount());
    EXPECT_EQ(0u, shape->GetAdjustorCount());
    // Null outputs are allowed, as the custom geometry tests below show with a valid index. The
    // false here comes from index 0 lying past the end of an empty list.
    EXPECT_FALSE(shape->GetVertex(0, nullptr, nullptr));
    EXPECT_FALSE(shape->GetMsoPathEscapeInfo(0, nullptr, nullptr, nullptr));
    EXPECT_EQ(u"star5", shape->GetPresetShapeType()->u16());
}

// The preset name is shared when it cannot change and copied when it can: editing the caller's
// string afterwards leaves the shape's name as it was made.
TEST(ComplexShapeModelTest, ThePresetNameIsKeptAsMadeWhateverTheCallerDoesAfter) {
    const Ref<String> fixed = String::literal(u"star5");
    // Compares addresses, not text: the shape must hold the very String it was given. The same
    // comparison on the editable string would defeat the test, so that one is checked by its
    // characters further down.
    EXPECT_EQ(make<TessaryComplexShape>(nullptr, fixed.get())->GetPresetShapeType(), fixed.get());
    const Ref<MutableString> editable = MutableString::create(u"star5");
    const auto shape = make<TessaryComplexShape>(nullptr, editable.get());
    // The edit comes after the shape was made. If the shape held the caller's MutableString
    // itself, its name would now read "wave".
    editable->setString(u"wave");
    ASSERT_NE(shape->GetPresetShapeType(), nullptr);
    EXPECT_EQ(shape->GetPresetShapeType()->view(), u"star5");
    // No name stays null and is not turned into an empty string.
    EXPECT_EQ(make<TessaryComplexShape>(nullptr, nullptr)->GetPresetShapeType(), nullptr);
}

TEST(ComplexShapeModelTest, AdjustValuesGrowWithEmptyEntriesThatReadAsTheDefault) {
    auto shape = complexShape(u"rightArrow");
    // Index 3 in an empty list makes four entries: 0 to 2 are empty and 3 holds 0.7. An empty
    // entry is not a stored 0, and only GetAdjustValueEx shows the difference.
    shape->SetAdjustValue_(3, 0.7);
    EXPECT_EQ(4u, shape->GetAdjustorCount());
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(0.0, shape->GetAdjustValue(i)) << i;
    EXPECT_EQ(0.7, shape->GetAdjustValue(3));
    // Entry 1 exists but is empty, so the caller's 0.2 comes back. Index 4 in the next line lies
    // past the end and is answered in the same way, with 0.9.
    EXPECT_EQ(0.2, shape->GetAdjustValueEx(1, 0.2));
    EXPECT_EQ(0.9, shape->GetAdjustValueEx(4, 0.9));
    // Filling a gap and overwriting a value both keep the count at 4. From here on entry 1 answers
    // 0.4 and the fallback passed with it no longer matters.
    shape->SetAdjustValue_(1, 0.4);
    shape->SetAdjustValue_(3, 0.8);
    EXPECT_EQ(4u, shape->GetAdjustorCount());
    EXPECT_EQ(0.4, shape->GetAdjustValueEx(1, 0.2));
    EXPECT_EQ(0.8, shape->GetAdjustValue(3));

    // The value comes first and the id second. The side ids run from 320 to 323 (left, top, right,
    // bottom), so 0x144, which is 324, names no side and must leave the box alone. The -3 shows
    // that a side may be negative.
    shape->SetGeometryValue_(5, 0x144);
    shape->SetGeometryValue_(-3, TessaryComplexShape::kGeometryTopId);
    int32_t left, top, right, bottom;
    shape->GetGeometryBox(&left, &top, &right, &bottom);
    EXPECT_EQ((std::vector<int32_t>{0, -3, 21600, 21600}), (std::vector<int32_t>{left, top, right, bottom}));
}

TEST(ComplexShapeModelTest, TheDownArrowCalloutConvertsItsGuidesOnceItHasAWidth) {
    // Four different numbers, so that two guides taken in the wrong order change the result.
    // Traced through the formulas below they give a0 = 0.5 - 0.15 = 0.35, a1 = 0.35, a2 = 0.6 *
    // 0.15 = 0.09 and a3 = 0.8.
    const double g[] = {0.6, 0.3, 0.35, 0.2};
    struct Case {
        const char16_t* preset;
        int guides;  // guides 0 .. guides - 1 are set
        double width, height;
        bool converts;
    };
    const Case cases[] = {
        {u"downArrowCallout", 4, 200, 100, true},
        {u"downArrowCallout", 3, 200, 100, false},  // a guide list too short for the conversion
        {u"downArrowCallout", 4, 0, 100, false},  // no width yet
        {u"upArrowCallout", 4, 200, 100, false},  // only the downArrowCallout uses guides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.guides) + " guides, width " + std::to_string(c.width));
        auto shape = complexShape(c.preset);
        // The size is in place before the first guide, so the conversion has to happen while the
        // guides are being set. It can run only when the fourth one arrives: the row with three
        // guides ends with no adjust values.
        shape->SetExtent_(0, 0, c.width, c.height);
        for (int i = 0; i < c.guides; ++i) shape->SetGuideValue_(uint32_t(i), g[i]);
        // A row that does not convert must leave the list empty, not filled with zeros, because
        // empty is what lets later readers fall back to their defaults.
        if (!c.converts) {
            EXPECT_EQ(0u, shape->GetAdjustorCount());
            continue;
        }
        // With W = 2H: a0 = 0.5 - 0.5 g1, a1 = g2, a2 = g0 * 0.5 g1, a3 = 1 - g3.
        const std::vector<double> expected = {0.5 - 0.5 * g[1], g[2], g[0] * 0.5 * g[1], 1 - g[3]};
        // Stops the test before the loop if the list is short; GetAdjustValue answers 0 for an
        // empty entry, which would hide the real cause.
        ASSERT_EQ(4u, shape->GetAdjustorCount());
        for (uint32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(expected[i], shape->GetAdjustValue(i)) << i;
        // Changes the proportion from 2:1 to 1:1 after the conversion. The values must stay as
        // they were: the guides are used once, and resizing the shape later does not derive the
        // values again.
        shape->SetExtent_(0, 0, 100, 100);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(expected[i], shape->GetAdjustValue(i)) << i;
    }

    // A shape read before it had its size converts when the size arrives.
    auto late = complexShape(u"downArrowCallout");
    // The opposite order to the table above: all guides are stored while the shape has no size,
    // and SetExtent_ triggers the conversion. Both orders must end with the same values, here a0 =
    // 0.35 again.
    for (uint32_t i = 0; i < 4; ++i) late->SetGuideValue_(i, g[i]);
    EXPECT_EQ(0u, late->GetAdjustorCount());
    late->SetExtent_(0, 0, 200, 100);
    EXPECT_EQ(4u, late->GetAdjustorCount());
    EXPECT_DOUBLE_EQ(0.35, late->GetAdjustValue(0));
}

TEST(ComplexShapeWriteBackTest, EditSettersTellTheDocumentInTheirOwnOrder) {
    // The recorder is the shape's parent, and every setter under test reaches it through that
    // link. Its list holds both the write-back calls and the change marks, which is what makes
    // their relative order visible.
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto shape = complexShape(u"rect", owner.get());
    auto vertices = make<IMsoArray>();

    shape->SetPresetShapeType(String::literal(u"star5").get());
    shape->SetAdjustValue(2, 0.25);
    shape->SetGeometryValue(900, TessaryComplexShape::kGeometryRightId);
    shape->SetShapePath(4);
    shape->SetVertices(vertices.get());
    // The preset, adjust value and box are told before they are stored, the path kind and the
    // vertices after; each edit ends in the change mark.
    EXPECT_EQ(
        (Texts{"SetComplexShapeType(star5)", "dirty", "SetShapeAdjustValue(0.25)", "dirty",
               "SetShapeGeometryValue(900, 322)", "dirty", "SetShapePath(4)", "dirty", "SetShapeVertices()", "dirty"}),
        owner->Texts());
    // Each of the four earlier edits left two entries, a call and a mark, so the vertices call has
    // index 8. Its text shows no argument, hence the separate check that it carried this very
    // array.
    EXPECT_EQ(vertices.get(), owner->Info()->m_calls[8].firstObject);
    EXPECT_EQ(u"star5", shape->GetPresetShapeType()->u16());
    EXPECT_EQ(0.25, shape->GetAdjustValue(2));
    EXPECT_EQ(4, shape->GetShapePath());
    EXPECT_EQ(vertices.get(), shape->GetVertices());

    // The storing setters tell nothing and mark nothing.
    owner->Clear();
    // The setters with a trailing underscore only store. SetName has no underscore and is silent
    // too, so the suffix alone does not tell whether a setter reports.
    shape->SetShapePrst_(String::literal(u"rect").get());
    shape->SetAdjustValue_(0, 0.1);
    shape->SetGeometryValue_(5, TessaryComplexShape::kGeometryLeftId);
    shape->SetShapePath_(1);
    shape->SetVertices_(nullptr);
    shape->SetSegmentInfo_(vertices.get());
    shape->SetGuideValue_(0, 1);
    shape->SetName(String::literal(u"Star").get());
    EXPECT_TRUE(owner->Texts().empty());

    // With an owner that offers no write-back interface, an edit must still store its value and
    // mark the owner as changed exactly once.
    auto unrecorded = make<UnrecordedOwner>();
    auto alone = complexShape(u"rect", unrecorded.get());
    alone->SetPresetShapeType(String::literal(u"ellipse").get());
    EXPECT_EQ(u"ellipse", alone->GetPresetShapeType()->u16());
    EXPECT_EQ(1, unrecorded->m_dirtyMarks);
}

// A source with every part of the geometry; its adjust values come from its guides.
Ref<TessaryComplexShape> fullGeometrySource() {
    auto source = complexShape(u"downArrowCallout");
    // The size precedes the guides, so the fourth guide converts them and the source holds four
    // adjust values before anything is copied.
    source->SetExtent_(0, 0, 200, 100);
    for (uint32_t i = 0; i < 4; ++i) source->SetGuideValue_(i, 0.5);
    source->SetName(String::literal(u"Callout 3").get());
    // The Ref made here ends with the statement. From then on the array lives by the reference the
    // shape holds, and the copies are later compared with it by address.
    source->SetVertices_(make<IMsoArray>().get());
    source->SetSegmentInfo_(make<IMsoArray>().get());
    source->SetShapePath_(3);
    // Four different numbers, so that a copy which swaps two sides or skips one is noticed.
    source->SetGeometryValue_(10, TessaryComplexShape::kGeometryLeftId);
    source->SetGeometryValue_(20, TessaryComplexShape::kGeometryTopId);
    source->SetGeometryValue_(110, TessaryComplexShape::kGeometryRightId);
    source->SetGeometryValue_(220, TessaryComplexShape::kGeometryBottomId);
    return source;
}

// The preset name, the vertices and the segments are compared by pointer: a copy shares these
// objects with its source and does not clone them. Editing an array in place would therefore show
// in both shapes.
void expectSameGeometry(const TessaryComplexShape& source, const TessaryComplexShape& target) {
    EXPECT_EQ(source.GetPresetShapeType(), target.GetPresetShapeType());
    EXPECT_EQ(source.GetName(), target.GetName());
    EXPECT_EQ(source.GetVertices(), target.GetVertices());
    EXPECT_EQ(source.GetSegmentInfo(), target.GetSegmentInfo());
    EXPECT_EQ(source.GetShapePath(), target.GetShapePath());
    int32_t s[4], t[4];
    source.GetGeometryBox(&s[0], &s[1], &s[2], &s[3]);
    target.GetGeometryBox(&t[0], &t[1], &t[2], &t[3]);
    EXPECT_EQ(std::vector<int32_t>(s, s + 4), std::vector<int32_t>(t, t + 4));
    // A failure here leaves only this helper, not the test that called it. It keeps the loop from
    // comparing entries that one side does not have.
    ASSERT_EQ(source.GetAdjustorCount(), target.GetAdjustorCount());
    for (uint32_t i = 0; i < source.GetAdjustorCount(); ++i)
        EXPECT_EQ(source.GetAdjustValue(i), target.GetAdjustValue(i)) << i;
    // The guides stay behind; the values made from them travel.
    EXPECT_EQ(0u, target.GetGuideCount());
}

TEST(ComplexShapeWriteBackTest, CopiesTakeTheGeometryWithOrWithoutWriteBack) {
    auto source = fullGeometrySource();
    auto owner = make<tsr::testing::RecordingDrawingOwner>();
    auto target = complexShape(u"rect", owner.get());
    // The vertices are told first, then the adjust values in index order, the path kind, and the
    // box as left, right, top, bottom. The name changes from rect to downArrowCallout without a
    // SetComplexShapeType call, so the list below holds none.
    source->setContent(target.get());
    expectSameGeometry(*source, *target);
    // Adjust values 0.25, 0.5, 0.125, 0.5 from guides of 0.5 at W = 2H.
    EXPECT_EQ((Texts{"SetShapeVertices()", "SetShapeAdjustValue(0.25)", "SetShapeAdjustValue(0.5)",
                     "SetShapeAdjustValue(0.125)", "SetShapeAdjustValue(0.5)", "SetShapePath(3)",
                     "SetShapeGeometryValue(10, 320)", "SetShapeGeometryValue(110, 322)",
                     "SetShapeGeometryValue(20, 321)", "SetShapeGeometryValue(220, 323)"}),
              geometryCalls(*owner));

    auto quietOwner = make<tsr::testing::RecordingDrawingOwner>();
    auto quiet = complexShape(u"rect", quietOwner.get());
    // The variant with the underscore must reach the same state as setContent while telling the
    // owner nothing about the geometry.
    source->setContent_(quiet.get());
    expectSameGeometry(*source, *quiet);
    EXPECT_TRUE(geometryCalls(*quietOwner).empty());
}

TEST(ComplexShapeWriteBackTest, SetupFromShapeCopiesThePresetAndAdjustValuesByTheirBits) {
    struct Case {
        // Bit 27 selects the preset name and bit 28 the adjust values. Each works without the
        // other: with bit 28 alone the target stays a rect yet receives the bentArrow's two
        // values.
        uint32_t mask;
        const char* preset;
        uint32_t adjustors;
        Texts calls;
    };
    const Case cases[] = {
        {0, "rect", 0, {}},
        {1u << 27, "bentArrow", 0, {"SetComplexShapeType(bentArrow)"}},
        {1u << 28, "rect", 2, {"SetShapeAdjustValue(0.5)", "SetShapeAdjustValue(0.3)"}},
        {3u << 27,
         "bentArrow",
         2,
         {"SetComplexShapeType(bentArrow)", "SetShapeAdjustValue(0.5)", "SetShapeAdjustValue(0.3)"}},
    };
    auto source = complexShape(u"bentArrow");
    source->SetAdjustValue_(0, 0.5);
    source->SetAdjustValue_(1, 0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto owner = make<tsr::testing::RecordingDrawingOwner>();
        // A new owner and a new target for each mask, so neither calls nor values of an earlier
        // row can leak into the next.
        auto target = complexShape(u"rect", owner.get());
        target->SetupFromShape(source.get(), c.mask);
        EXPECT_EQ(c.preset, target->GetPresetShapeType()->toUTF8());
        EXPECT_EQ(c.adjustors, target->GetAdjustorCount());
        // With both bits set the preset is told before the values that belong to it.
        EXPECT_EQ(c.calls, geometryCalls(*owner));
    }
}

// ---- Custom geometry

// An OfficeArt array of 32-bit (element size 8) or 16-bit (0xFFF0) coordinate pairs; count
// overrides the element count the array claims.
Ref<IMsoArray> vertexArray(uint16_t elementSize, const std::vector<std::pair<int32_t, int32_t>>& points,
                           int count = -1) {
    auto array = make<IMsoArray>();
    array->cbElem = elementSize;
    // A negative count means the true number of points. A larger one makes the array claim more
    // than its data holds: three points with a count of 5 give 24 bytes where 40 are promised.
    array->nElems = array->nElemsAlloc = uint16_t(count < 0 ? points.size() : size_t(count));
    // 0xFFF0 is a marker and not a byte size: it stands for two bytes a coordinate. With any other
    // element size four bytes are written, even for the size 4 that a later test uses as an
    // unknown one.
    const int width = elementSize == 0xFFF0 ? 2 : 4;
    // Writes x and then y, low byte first. The value is made unsigned before the shift, so a
    // negative number keeps its two's complement bytes: -10 in 16 bits becomes F6 FF.
    for (const auto& [x, y] : points)
        for (int32_t v : {x, y})
            for (int b = 0; b < width; ++b) array->data.push_back(uint8_t(uint32_t(v) >> (8 * b)));
    return array;
}

// Two bytes a word, low byte first: 0x2001 is stored as 01 20.
Ref<IMsoArray> segmentArray(const std::vector<uint16_t>& words) {
    auto array = make<IMsoArray>();
    array->cbElem = 2;
    array->nElems = array->nElemsAlloc = uint16_t(words.size());
    for (uint16_t w : words) {
        array->data.push_back(uint8_t(w));
        array->data.push_back(uint8_t(w >> 8));
    }
    return array;
}

using tsr::testing::notationNumber;
using tsr::testing::outlineNotation;

TEST(ComplexShapePathsTest, VerticesAndSegmentsDecodeIntoOnePath) {
    using Points = std::vector<std::pair<int32_t, int32_t>>;
    const Points square = {{0, 0}, {10, 0}, {10, 10}};
    const Points four = {{0, 0}, {2, 8}, {8, 2}, {10, 10}};
    struct Case {
        const char* what;
        Ref<IMsoArray> vertices;
        std::vector<uint16_t> segments;  // none: no segment array
        // The box is what scales the vertices: with 10 the vertex (2, 8) comes out as 0.2,0.8.
        int32_t box;  // right and bottom of the box; left and top are 0
        const char* outline;
    };
    // A move takes one vertex, a line one for each count, a curve three, and close and end none.
    // With three vertices, 0x4000 then 0x0005 uses the first for the move and the other two for
    // lines; decoding stops there, so the close that follows adds no Z. A curve after the move
    // finds only two of its three vertices and draws nothing. A path opening with 0x0002 spends
    // vertex 0 on its first line, as there was no move.
    const Case cases[] = {
        {"no segments: a closed polygon",
         vertexArray(8, {{0, 0}, {21600, 0}, {21600, 21600}}),
         {},
         21600,
         "M 0,0; L 1,0; L 1,1; Z"},
        {"move, two lines, close, end",
         vertexArray(8, square),
         {0x4000, 0x0002, 0x6001, 0x8000},
         10,
         "M 0,0; L 1,0; L 1,1; Z"},
        {"move and one curve", vertexArray(8, four), {0x4000, 0x2001, 0x8000}, 10, "M 0,0; C 0.2,0.8 0.8,0.2 1,1"},
        {"escapes take no vertex",
         vertexArray(8, square),
         {0x4000, 0xAA00, 0x0001, 0xAB00, 0x0001, 0x6001},
         10,
         "M 0,0; L 1,0; L 1,1; Z"},
        {"a line count past the last vertex stops there",
         vertexArray(8, square),
         {0x4000, 0x0005, 0x6001},
         10,
         "M 0,0; L 1,0; L 1,1"},
        {"a curve without its end point ends the decoding",
         vertexArray(8, square),
         {0x4000, 0x2001, 0x6001},
         10,
         "M 0,0"},
        {"16-bit coordinates, negative ones too",
         vertexArray(0xFFF0, {{-10, 0}, {10, -10}, {10, 10}}),
         {},
         10,
         "M -1,0; L 1,-1; L 1,1; Z"},
        {"an array shorter than its count", vertexArray(8, square, 5), {}, 10, "M 0,0; L 1,0; L 1,1; Z"},
        {"a path that opens with a line", vertexArray(8, square), {0x0002, 0x8000}, 10, "L 0,0; L 1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shape = complexShape(u"");
        // The outline is expected in fractions of the box, so this 2 by 1 size must not show in
        // the coordinates.
        shape->SetExtent_(0, 0, 2, 1);
        shape->SetVertices_(c.vertices.get());
        // A row without segments leaves the setter uncalled, so the shape has no segment array at
        // all, as opposed to an empty one.
        if (!c.segments.empty()) shape->SetSegmentInfo_(segmentArray(c.segments).get());
        // Only right and bottom are set; left and top keep their initial 0. The box arrives after
        // the vertices and must still apply to them.
        shape->SetGeometryValue_(c.box, TessaryComplexShape::kGeometryRightId);
        shape->SetGeometryValue_(c.box, TessaryComplexShape::kGeometryBottomId);
        EXPECT_EQ(c.outline, outlineNotation(shape->GetPaths()));
    }
}

TEST(ComplexShapePathsTest, VerticesOfAnUnknownSizeOrWithoutAPresetGiveNoOutline) {
    auto shape = complexShape(u"");
    // The array claims three elements, but an element size of 4 is neither of the two known
    // layouts. The shape must then report no vertices instead of reading the bytes in a wrong
    // width.
    shape->SetVertices_(vertexArray(4, {{0, 0}, {1, 1}, {2, 2}}).get());
    EXPECT_EQ(0u, shape->GetVertexCount());
    EXPECT_FALSE(shape->GetVertex(0, nullptr, nullptr));
    EXPECT_TRUE(shape->GetPaths().empty());

    // With a preset name the shape falls back to the preset.
    shape->SetShapePrst_(String::literal(u"notAPreset").get());
    // The name matches no preset and still yields the full rectangle, so an unknown name draws
    // something. The vertices are still set here; they give way because none can be read.
    EXPECT_EQ("M 0,0; L 1,0; L 1,1; L 0,1; Z", outlineNotation(shape->GetPaths()));
    // A null name behaves like the empty one: without vertices there is nothing to draw.
    EXPECT_TRUE(complexShape(nullptr)->GetPaths().empty());
}

TEST(ComplexShapePathsTest, VerticesMapIntoTheGeometryBox) {
    struct Case {
        int32_t left, top, right, bottom;
        int32_t vx, vy;
        double x, y;
    };
    // Each coordinate is its distance from the near side over the length of that side: (150 - 100)
    // / (200 - 100) = 0.5. An empty side would divide by zero and gives 0 instead. In the last row
    // the width is 4294967295, which no 32-bit integer difference can hold as a signed number.
    const Case cases[] = {
        {100, 0, 200, 10, 150, 5, 0.5, 0.5},
        {100, 100, 100, 100, 150, 5, 0, 0},  // an empty box gives 0 on each empty side
        {0, 0, 0, 0, int32_t(0x80000003), int32_t(0x80000004), 0, 0},  // references as written for presets
        {-2147483647 - 1, 0, 2147483647, 4, 2147483647, 2, 1, 0.5},  // sides far apart stay in range
    };
    for (const Case& c : cases) {
        auto shape = complexShape(u"");
        shape->SetGeometryValue_(c.left, TessaryComplexShape::kGeometryLeftId);
        shape->SetGeometryValue_(c.top, TessaryComplexShape::kGeometryTopId);
        shape->SetGeometryValue_(c.right, TessaryComplexShape::kGeometryRightId);
        shape->SetGeometryValue_(c.bottom, TessaryComplexShape::kGeometryBottomId);
        shape->SetVertices_(vertexArray(8, {{c.vx, c.vy}}).get());
        // Starting at -1 tells a written 0 from an output that was not touched.
        double x = -1, y = -1;
        ASSERT_TRUE(shape->GetVertex(0, &x, &y));
        // Exact comparison works here because 0, 0.5 and 1 have exact binary forms; a row with
        // thirds or tenths would need a tolerance.
        EXPECT_EQ(c.x, x) << c.left << ".." << c.right;
        EXPECT_EQ(c.y, y) << c.top << ".." << c.bottom;
        // A null output is skipped and the other one is still filled. The next line asks for index
        // 1, one past the only vertex.
        EXPECT_TRUE(shape->GetVertex(0, nullptr, &y));
        EXPECT_FALSE(shape->GetVertex(1, &x, &y));
    }
}

TEST(ComplexShapePathsTest, SegmentWordsGiveTypeEscapeAndCount) {
    struct Case {
        uint16_t word;
        int32_t type, escape, count;
    };
    // The top three bits are the type and the next five the escape code. For 0x1FFF the count is
    // all of the low thirteen bits, so it overlaps the escape field, while from type 5 on it is
    // the low byte only: 0xC201 splits into type 6, escape 2 and count 1, not 0x201.
    const Case cases[] = {
        {0x4000, 2, 0, 0},  // move to
        {0x0002, 0, 0, 2},  // two lines
        {0x2001, 1, 0, 1},  // one curve
        {0x6001, 3, 0, 1},  // close
        {0x8000, 4, 0, 0},  // end
        {0x1FFF, 0, 0x1F, 0x1FFF},  // a line count uses all thirteen bits
        {0xAA00, 5, 0x0A, 0},  // escapes count in their low byte
        {0xAB03, 5, 0x0B, 3},      {0xC201, 6, 0x02, 1}, {0xFFFF, 7, 0x1F, 0xFF},
    };
    std::vector<uint16_t> words;
    for (const Case& c : cases) words.push_back(c.word);
    auto shape = complexShape(u"");
    // The words are read without any vertices on the shape: splitting a word does not depend on
    // the points it would use.
    shape->SetSegmentInfo_(segmentArray(words).get());
    ASSERT_EQ(words.size(), shape->GetPathEscapeInfoCount());
    for (uint32_t i = 0; i < words.size(); ++i) {
        int32_t type = -1, escape = -1, count = -1;
        ASSERT_TRUE(shape->GetMsoPathEscapeInfo(i, &type, &escape, &count));
        EXPECT_EQ((std::vector<int32_t>{cases[i].type, cases[i].escape, cases[i].count}),
                  (std::vector<int32_t>{type, escape, count}))
            << std::hex << cases[i].word;
    }
    EXPECT_TRUE(shape->GetMsoPathEscapeInfo(0, nullptr, nullptr, nullptr));
    EXPECT_FALSE(shape->GetMsoPathEscapeInfo(uint32_t(words.size()), nullptr, nullptr, nullptr));
}

// ---- Adjust points

std::string pointsText(const TessaryAdjusmentPointList& points) {
    std::string text;
    for (const auto& p : points) {
        if (!text.empty()) text += " ";
        text += "(" + notationNumber(p->m_dX) + "," + notationNumber(p->m_dY) + ";" + notationNumber(p->m_dMinX) +
                ".." + notationNumber(p->m_dMaxX) + ";" + notationNumber(p->m_dMinY) + ".." +
                notationNumber(p->m_dMaxY) + ")";
    }
    return text;
}

TEST(ComplexShapeAdjustPointsTest, SixPresetsTakeTheirPointsFromTheAdjustValues) {
    struct Case {
        const char16_t* preset;
        std::vector<double> values;  // adjust values 0, 1, ...; none set when empty
        const char* points;
    };
    // Each value replaces the coordinate its point moves along: for rightArrow {0.6, 0.1} sets x
    // of the first point and y of the second. Values that are not set fall back one by one, so
    // {0.3} on upArrowCallout leaves 0.2, 0.1 and 0.5. These fallbacks are not the general
    // defaults: rightArrow starts at 0.25 here, while the capitalised RightArrow misses the exact
    // name match and gets 0.5.
    const Case cases[] = {
        {u"rightArrow", {}, "(0.25,0;0..1;0..0) (0,0.25;0..0;0..0.5)"},
        {u"rightArrow", {0.6, 0.1}, "(0.6,0;0..1;0..0) (0,0.1;0..0;0..0.5)"},
        {u"bentArrow",
         {0.5, 0.3, 0.25, 0.2},
         "(0.5,0;0..1;0..1) (0.3,0;0..1;0..1) (0.25,0;0..1;0..1) (0,0.2;0..1;0..1)"},
        {u"bentArrow", {}, "(0.4,0;0..1;0..1) (0.2,0;0..1;0..1) (0.2,0;0..1;0..1) (0,0.1;0..1;0..1)"},
        {u"upArrowCallout", {0.3}, "(0.3,0;0..1;0..1) (0,0.2;0..1;0..1) (0.1,0;0..1;0..1) (0,0.5;0..1;0..1)"},
        {u"downArrowCallout", {}, "(0.1,0;0..1;0..1) (0,0.2;0..1;0..1) (0.1,0;0..1;0..1) (0,0.5;0..1;0..1)"},
        {u"rightArrowCallout", {0.3}, "(0,0.3;0..1;0..1) (0.2,0;0..1;0..1) (0,0.1;0..1;0..1) (0.5,0;0..1;0..1)"},
        {u"leftArrowCallout", {}, "(0,0.1;0..1;0..1) (0.2,0;0..1;0..1) (0,0.1;0..1;0..1) (0.5,0;0..1;0..1)"},
        // Other presets keep their defaults whatever the adjust values say; the shape's own name
        // decides, not the one asked for.
        {u"roundRect", {0.45}, "(0.3,0;0..0.5;0..0)"},
        {u"RightArrow", {0.6}, "(0.5,0;0..1;0..0) (0,0.25;0..0;0..0.5)"},
    };
    for (const Case& c : cases) {
        auto shape = complexShape(c.preset);
        // The 4 by 8 size gives a ratio of 2, height over width. RightArrow's points are therefore
        // the same as those of the rightArrow row with ratio 2 in the next test.
        shape->SetExtent_(0, 0, 4, 8);
        for (size_t i = 0; i < c.values.size(); ++i) shape->SetAdjustValue_(uint32_t(i), c.values[i]);
        // The argument names a rect, which has no adjust points, so a lookup by the argument would
        // return an empty list in every row.
        EXPECT_EQ(c.points, pointsText(shape->GetAdjustmentPoints(String::literal(u"rect").get())))
            << String::literal(c.preset)->toUTF8();
    }

    // The downArrowCallout's points come from its guides.
    auto callout = complexShape(u"downArrowCallout");
    callout->SetExtent_(0, 0, 200, 100);
    // Guides of 0.5 at this size become the values 0.25, 0.5, 0.125 and 0.5, which then appear in
    // turn as x, y, x and y of the four points.
    for (uint32_t i = 0; i < 4; ++i) callout->SetGuideValue_(i, 0.5);
    EXPECT_EQ("(0.25,0;0..1;0..1) (0,0.5;0..1;0..1) (0.125,0;0..1;0..1) (0,0.5;0..1;0..1)",
              pointsText(callout->GetAdjustmentPoints(nullptr)));

    // Without a width the ratio is 0, and the points stay finite.
    auto flat = complexShape(u"leftRightArrow");
    // The arguments are left, top, right and bottom, so the width is 1 - 1 = 0 while the height is
    // 2.
    flat->SetExtent_(1, 1, 1, 3);
    EXPECT_EQ("(0,0;0..0.5;0..0) (1,0.3;1..1;0..0.5)", pointsText(flat->GetAdjustmentPoints(nullptr)));
}

TEST(ComplexShapeAdjustPointsTest, DefaultsComeByNameThenByShapeTypeNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char16_t* preset;
        // The ratio moves some defaults: leftRightArrow at 0.5 has its points at 0.2 and 0.8, and
        // at 0 in the test above at 0 and 1. Where a minimum equals its maximum, as in 0.8..0.8,
        // the point is fixed on that axis.
        double ratio;
        const char* points;
    };
    // An unknown name, an empty name and no name all give an empty list and no error. The row with
    // a NaN ratio checks that it does not travel into the points: the first one lands on 1, its
    // maximum.
    const Case cases[] = {
        {u"roundRect", 1, "(0.3,0;0..0.5;0..0)"},
        {u"ROUNDRECT", 1, "(0.3,0;0..0.5;0..0)"},  // the shape-type lookup ignores letter case
        {u"rect", 1, ""},
        {u"notPrimitive", 1, ""},
        {u"", 1, ""},
        {nullptr, 1, ""},
        {u"noSuchPreset", 1, ""},
        {u"cloud", 1, ""},
        {u"mathPlus", 1, "(0.2,0;0.001..0.5;0..0)"},  // by name, before its shape type number
        {u"plus", 1, "(0.35,0;0..0.5;0..0)"},
        {u"star4", 1, "(0.4,0;0.001..0.5;0..0)"},
        {u"Star4", 1, ""},  // not matched by name; its shape type number has no defaults
        {u"mathNotEqual", 1, "(5.49779,0;3.76991..5.65487;0..0) (0.1,0;0.001..0.25;0..0) (0.05,0;0.001..0.25;0..0)"},
        {u"leftRightArrow", 0.5, "(0.2,0;0..0.5;0..0) (0.8,0.3;0.8..0.8;0..0.5)"},
        {u"rightArrow", 2, "(0.5,0;0..1;0..0) (0,0.25;0..0;0..0.5)"},
        {u"rightArrow", nan, "(1,0;0..1;0..0) (0,0.25;0..0;0..0.5)"},
        {u"bentArrow", 1, "(0.4,0;0..0.5;0..0) (0.2,0;0..0.5;0..0) (0.2,0;0..0.5;0..0) (0,0.1;0..0;0..1)"},
        {u"uturnArrow", 1,
         "(0.2,0;0.001..0.45;0..0) (0.1,0;0..0.5;0..0) (0.2,0;0..0.5;0..0) (0.5,0;0..0.5;0..0) "
         "(0.4,0;0..0.5;0..0)"},
        {u"doubleWave", 1, "(0.1,0;0..0.2;0..0) (0.2,0;-0.2..0.2;0..0)"},
        {u"actionButtonBlank", 1, ""},  // shape type 189, past the table
    };
    for (const Case& c : cases) {
        Ref<String> name = c.preset ? String::literal(c.preset) : nullptr;
        EXPECT_EQ(c.points, pointsText(TessaryComplexShape::GetDefaultAdjusmentPoints(name.get(), c.ratio)))
            << (name ? name->toUTF8() : "(none)");
    }
}

TEST(ComplexShapeAdjustPointsTest, AnglePointsKeepTheirDefaultsWithinTheirLimits) {
    struct Case {
        const char16_t* preset;
        double first, second;
    };
    // In turns of pi the defaults are 1.5 and 0, 1.5 and 1, and 1.3 and -0.5. The chord's second
    // angle is negative, so a lower limit of 0 would cut it.
    const Case cases[] = {
        {u"pie", 4.712388980384685, 0},
        {u"pieWedge", 4.712388980384685, 3.14159265358979},
        {u"chord", 4.0840704496667275, -1.570796326794895},
    };
    for (const Case& c : cases) {
        auto points = TessaryComplexShape::GetDefaultAdjusmentPoints(String::literal(c.preset).get(), 1);
        ASSERT_EQ(2u, points.size());
        const double expected[] = {c.first, c.second};
        for (size_t i = 0; i < 2; ++i) {
            const auto& p = *points[i];
            // Compared without a tolerance, so the digits count: 3.14159265358979 is a different
            // double from pi written to full precision.
            EXPECT_EQ(expected[i], p.m_dX);
            // An angle of a whole turn either way is allowed; the default is not cut by the limits.
            EXPECT_EQ(-6.28318530717958, p.m_dMinX);
            EXPECT_EQ(6.28318530717958, p.m_dMaxX);
            // Clamping to the maximum and then to the minimum must give the value back unchanged.
            EXPECT_EQ(expected[i], std::fmax(std::fmin(p.m_dX, p.m_dMaxX), p.m_dMinX));
        }
    }
}

// Through the group's stream, as the clipboard and undo carry it: a preset that code 15 stands
// for (a custom geometry's empty name among them) keeps its name, and the copy writes the very
// bytes the original wrote; a preset with a code of its own takes its name from the code.
TEST(ComplexShapeTest, APresetComesBackThroughTheObjectStreamWithItsName) {
    struct Case {
        const char16_t* preset;
        int32_t code;
    };
    for (const Case& c :
         {Case{u"can", 15}, Case{u"", 15}, Case{u"star5", 15}, Case{u"rightArrow", 16}, Case{u"sun", 27}}) {
        SCOPED_TRACE(std::string(c.preset, c.preset + std::char_traits<char16_t>::length(c.preset)));
        auto group = make<TessaryObjectGroup>(nullptr, false);
        // The rotation gives the round trip something to carry besides the name and the box.
        group->NewComplexShape_(0, 0, 2, 1, String::literal(c.preset).get())->SetRotation_(0.25);
        const std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(group.get());

        // Starts as false, so the reader has to report success itself.
        bool ok = false;
        auto back = tsr::testing::ObjectReadFromStream<TessaryObjectGroup>(bytes, &ok, false);
        ASSERT_TRUE(ok);
        // A raw pointer into the group that was read; it stays valid because back holds the group
        // until the end of the loop body.
        auto* shape = cast<TessaryComplexShape>(back->GetObjectAtIndex(0));
        ASSERT_TRUE(shape);
        // For the empty preset this is the real check: the name must come back as a string of
        // length zero and not as null.
        ASSERT_TRUE(shape->GetPresetShapeType());
        EXPECT_EQ(std::u16string_view(c.preset), shape->GetPresetShapeType()->view());
        EXPECT_EQ(c.code, TessaryObjectBase::GetShapeTypeFromObject_(shape));
        EXPECT_EQ(0.25, shape->GetRotation());
        // Writing the copy again covers every field the stream holds, including those the test
        // does not compare by hand.
        EXPECT_EQ(bytes, tsr::testing::ObjectStreamBytes(back.get()));
    }
}

// A code-15 shape whose name is missing or cut short is refused rather than read as nameless.
TEST(ComplexShapeTest, ACodeFifteenStreamWithoutItsNameIsRefused) {
    auto named = complexShape(u"can");
    std::vector<uint8_t> bytes = tsr::testing::ObjectStreamBytes(named.get());
    // The layout of a stored name: a presence byte of 1, the length 3 as four bytes with the
    // lowest first, then three 16-bit characters, 11 bytes in all. For a single shape they are the
    // last bytes of the stream.
    const std::vector<uint8_t> nameBytes = {1, 3, 0, 0, 0, 'c', 0, 'a', 0, 'n', 0};
    // The size is checked first because the next line steps back from the end by that many bytes.
    // If the layout changes, these two lines fail before the cuts below fall in the wrong place.
    ASSERT_GE(bytes.size(), nameBytes.size());
    ASSERT_TRUE(std::equal(nameBytes.begin(), nameBytes.end(), bytes.end() - nameBytes.size()));

    std::vector<uint8_t> absent(bytes.begin(), bytes.end() - nameBytes.size());
    absent.push_back(0);  // the presence byte of no name
    // Starts as true, so the refusal has to be written by the reader.
    bool ok = true;
    tsr::testing::ObjectReadFromStream<TessaryComplexShape>(absent, &ok, nullptr);
    EXPECT_FALSE(ok);

    // Drops the last character: the length still says 3 while only two characters follow. Running
    // out of data throws, whereas a name marked as absent is reported through ok.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 2);
    EXPECT_THROW(tsr::testing::ObjectReadFromStream<TessaryComplexShape>(cut, &ok, nullptr), Exception);
}

}  // namespace
}  // namespace tsr
