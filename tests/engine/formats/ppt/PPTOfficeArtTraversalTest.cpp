// Slide-show drawings walked into drawing objects: groups and the control group, the object made
// for each shape type, anchors in master units, rotation, ids, placeholders, and the paragraphs
// and runs built from a shape's text atoms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/foundation/MapDoubleToObject.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/drawing/officeart/OfficeArtTestTables.h"
#include "tests/support/ppt/PPTRecordTesting.h"

using namespace tsr;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;
using tsr::testing::ConcatBytes;
using tsr::testing::PPTRecordBytes;
using tsr::testing::PPTUtf16Bytes;

namespace {

// Edges in master units, 576 to the inch, given left first although the expected boxes are in
// inches: {1152, 576, 2304, 1728} is read as the box from (2, 1) to (4, 3). The fields are 16 bits
// wide because they are copied into a SmallRectStruct.
struct ShapeAnchor {
    int16_t left, top, right, bottom;
};

// Builds the record in memory, without a stream, so a test can add a text box, client data or
// properties before the drawing is read. Left out, the anchor is an empty rectangle at the origin.
Ref<PPTOfficeArtSpContainer> slideShowShape(uint16_t shapeType, uint32_t shapeId, ShapeAnchor anchor = {0, 0, 0, 0}) {
    auto shape = make<PPTOfficeArtSpContainer>();
    shape->shapeProp = OfficeArtFSP::initWithShapeType(shapeType);
    shape->shapeProp->spid = shapeId;
    auto clientAnchor = make<PPTOfficeArtClientAnchor>();
    auto rect = make<SmallRectStruct>();
    rect->left = anchor.left;
    rect->top = anchor.top;
    rect->right = anchor.right;
    rect->bottom = anchor.bottom;
    // The anchor data holds one contained rectangle, which can be this 16-bit form or a
    // RectStruct. The rotation test builds a RectStruct by hand, so both forms are read.
    clientAnchor->clientAnchorData->m_pContainedItem_ = rect;
    shape->clientAnchor = clientAnchor;
    return shape;
}

// The record that describes a group itself, not one of its members. It has shape type 0 and the
// group flag, and each test puts it first in the group's container, ahead of the shapes. The
// patriarch flag marks the outermost group, which becomes the control group.
Ref<PPTOfficeArtSpContainer> groupShapeRecord(uint32_t shapeId, bool patriarch) {
    auto shape = make<PPTOfficeArtSpContainer>();
    shape->shapeProp = OfficeArtFSP::initWithShapeType(0);
    shape->shapeProp->spid = shapeId;
    shape->shapeProp->fGroup = true;
    shape->shapeProp->fPatriarch = patriarch;
    return shape;
}

// Members keep the order of the vector, which the tests rely on when they look objects up by
// index. A member is an OfficeArtBase because it may be a shape or another group container;
// nesting groupContainer calls nests the groups.
Ref<PPTOfficeArtSpgrContainer> groupContainer(const std::vector<Ref<OfficeArtBase>>& members) {
    auto group = make<PPTOfficeArtSpgrContainer>();
    for (const Ref<OfficeArtBase>& member : members) {
        auto block = make<PPTOfficeArtSpgrContainerFileBlock>();
        block->m_pContainedObject_ = member;
        group->rgfb.push_back(block);
    }
    return group;
}

// A reader on a slide, with the id map the page reading gives it.
struct DrawingScene {
    // The slide holds the objects a reading makes, and the helpers hand them out as plain
    // pointers. A test must therefore keep its scene alive for as long as it looks at a shape.
    Ref<Slide> slide = make<Slide>(nullptr);
    Ref<PPTTraverserImpl> reader = make<PPTTraverserImpl>(nullptr);
    DrawingScene() {
        reader->SetCurrentSlide_(slide.get());
        // No page is read here, so the map must be made by hand before the first drawing.
        // shapeWithId looks in it without a null check.
        reader->m_pIdShapeMap = make<MapDoubleToObject>();
    }
    // Makes a visitor for one drawing, walks the records with it and gives it back to the reader.
    // Called again on the same scene it adds to the slide: the background test reads a drawing
    // that leaves two objects, then a picture that becomes the third.
    void Read(OfficeArtBase* drawing) {
        Ref<OfficeBinaryTraverserBase> visitor = reader->CreateOfficeArtTraverser();
        drawing->Traverse(visitor.get());
        reader->ReleaseOfficeArtTraverser(visitor);
    }
    // The patriarch's group holding the shapes, read as the whole drawing.
    TessaryObjectGroup* ReadInPatriarch(const std::vector<Ref<OfficeArtBase>>& shapes) {
        // The group's own record has to come before its members. Its id, 1024, differs from the
        // ids the tests give their shapes, so lookups by id cannot meet the group instead.
        std::vector<Ref<OfficeArtBase>> members = {groupShapeRecord(1024, true)};
        members.insert(members.end(), shapes.begin(), shapes.end());
        auto drawing = make<PPTOfficeArtDgContainer>();
        drawing->groupShape = groupContainer(members);
        Read(drawing.get());
        // The group is expected as the slide's first object, which holds as long as the drawing
        // has no shape of its own to be put behind it. A slide left empty gives null, and callers
        // check for that.
        return slide->GetObjectCount() ? cast<TessaryObjectGroup>(slide->GetObjectAtIndex(0)) : nullptr;
    }
};

// The map's keys are doubles, so the 32-bit shape ids are looked up as doubles. Null means that no
// object was recorded under the id, which is what the test of shape types expects for a type that
// makes no object.
Object* shapeWithId(DrawingScene& scene, double id) {
    DoubleToObjectMapEntry* entry = scene.reader->m_pIdShapeMap->FindEntryForKey(id);
    return entry ? entry->GetObject() : nullptr;
}

// Compares edges in inches, not a width and height. The null check leaves only this helper, so a
// test that goes on to use the object needs its own check.
void expectBox(TessaryObjectBase* object, double left, double top, double right, double bottom) {
    ASSERT_NE(object, nullptr);
    double x = 0, y = 0, endX = 0, endY = 0;
    object->GetExtent(&x, &y, &endX, &endY);
    EXPECT_DOUBLE_EQ(x, left);
    EXPECT_DOUBLE_EQ(y, top);
    EXPECT_DOUBLE_EQ(endX, right);
    EXPECT_DOUBLE_EQ(endY, bottom);
}

// A text box of a header, the characters and, when given, a style atom whose runs have empty
// exceptions; the caller sets the exceptions it needs after reading.
Ref<PPTOfficeArtClientTextbox> textBox(int32_t textType, const std::u16string& text,
                                       const std::vector<uint32_t>& paragraphCounts,
                                       const std::vector<uint32_t>& characterCounts, bool withStyle = true) {
    // A paragraph run is written as a 4-byte count, a 2-byte indent level of 0 and a 4-byte mask
    // of 0, and a character run as a 4-byte count and a 4-byte mask of 0. One run of each makes a
    // body of 18 bytes. The zero masks say that no property follows.
    std::vector<uint8_t> header, styleBody;
    AppendLE32(header, uint32_t(textType));
    for (uint32_t count : paragraphCounts) {
        AppendLE32(styleBody, count);
        AppendLE16(styleBody, 0);
        AppendLE32(styleBody, 0);
    }
    for (uint32_t count : characterCounts) {
        AppendLE32(styleBody, count);
        AppendLE32(styleBody, 0);
    }
    // The header and the characters come before the style atom that describes them. The style body
    // has no field for its number of runs; only the character counts show where the paragraph runs
    // stop and the character runs begin, which is why the paragraph counts in the cases add up to
    // the text's length plus one.
    std::vector<uint8_t> children =
        ConcatBytes({PPTRecordBytes(0, 0, 0x0F9F, header), PPTRecordBytes(0, 0, 0x0FA0, PPTUtf16Bytes(text))});
    if (withStyle) children = ConcatBytes({children, PPTRecordBytes(0, 0, 0x0FA1, styleBody)});
    // The outer record carries version 0xF, the mark of a container, and its children are parsed
    // from the bytes as they would be from a file.
    const std::vector<uint8_t> bytes = PPTRecordBytes(0xF, 0, 0xF00D, children);
    auto box = make<PPTOfficeArtClientTextbox>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    // An ASSERT macro returns without a value and so cannot be used in a function that returns
    // one. A failed reading is reported here and the box is still returned.
    EXPECT_TRUE(box->Read(&stream));
    return box;
}

// Finds the atom by its class among children of several kinds. It gives null for a box built
// without a style, so a caller that uses the result at once must pass a box that has one.
StyleTextPropAtom* styleAtomOf(PPTOfficeArtClientTextbox* box) {
    for (const auto& child : box->rgChildRec_)
        if (auto* atom = dynamic_cast<StyleTextPropAtom*>(child->m_pContainedItem_.get())) return atom;
    return nullptr;
}

// What a test compares of one paragraph, copied out of the document. spaceAfter is in inches and
// starts at -1, so a paragraph without margin information cannot pass for one whose space after is
// 0.
struct ParagraphSeen {
    std::string text;
    bool list = false;
    uint32_t level = 0;
    double spaceAfter = -1;
};

// Goes from the shape through its embedded text and document to the first section. A null at any
// of these steps gives an empty list instead of a crash, so tests that expect paragraphs compare
// the count first.
std::vector<ParagraphSeen> paragraphsOf(TessaryGraphicObjectBase* shape) {
    std::vector<ParagraphSeen> seen;
    Ref<TessaryDocumentObject> text = shape ? shape->GetEmbeddedText(false) : nullptr;
    Document1* document = text ? text->GetDocument() : nullptr;
    Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->GetObject(i));
        if (!paragraph) continue;
        ParagraphSeen one;
        // The runs are joined, so text split over several character runs reads as one string: "AB"
        // styled as one character and then the rest is still seen as "AB". Objects that are not
        // text runs, and runs without text, add nothing.
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j)
            if (auto* run = cast<TextRun>(paragraph->GetObject(j)); run && run->GetText())
                one.text += run->GetText()->toUTF8();
        if (ParagraphStyle1* style = paragraph->GetParagraphStyle()) {
            style->GetList(&one.list);
            style->GetIndentLevel(&one.level);
            if (MarginInfo* margins = style->GetMarginInfo_()) one.spaceAfter = margins->GetBottomMargin_();
        }
        seen.push_back(one);
    }
    return seen;
}

// The shape of a slide made of one rectangle holding the text box.
TessaryGraphicObjectBase* readTextShape(DrawingScene& scene, Ref<PPTOfficeArtClientTextbox> box) {
    // The rectangle is one inch square and the only shape in the patriarch's group, so it is the
    // object at index 0. The result belongs to the scene's slide and is null when no shape was
    // made.
    Ref<PPTOfficeArtSpContainer> shape = slideShowShape(1, 2049, {0, 0, 576, 576});
    shape->clientTextbox = box;
    TessaryObjectGroup* control = scene.ReadInPatriarch({shape});
    return control && control->GetSubObjectCount() ? cast<TessaryGraphicObjectBase>(control->GetObjectAtIndex(0))
                                                   : nullptr;
}

}  // namespace

TEST(PPTOfficeArtTraversal, ThePatriarchBecomesTheControlGroupHoldingTheShapesById) {
    DrawingScene scene;
    TessaryObjectGroup* control = scene.ReadInPatriarch(
        {slideShowShape(1, 2050, {1152, 576, 2304, 1728}), slideShowShape(1, 2051, {0, 0, 288, 288})});
    ASSERT_NE(control, nullptr);
    // Both shapes are inside the control group; neither was also added to the slide itself.
    EXPECT_EQ(scene.slide->GetObjectCount(), 1u);
    EXPECT_TRUE(control->m_bControlGroup);
    ASSERT_EQ(control->GetSubObjectCount(), 2u);
    auto* first = cast<QuilletRectangle>(control->GetObjectAtIndex(0));
    // Top 576, left 1152, right 2304, bottom 1728 master units.
    expectBox(first, 2, 1, 4, 3);
    // The map gives the very objects that are in the group, not copies, so code that finds a shape
    // by its id changes the one on the slide.
    EXPECT_EQ(shapeWithId(scene, 2050), first);
    EXPECT_EQ(shapeWithId(scene, 2051), control->GetObjectAtIndex(1));
    // The group ended with its container: nothing is left open or current.
    EXPECT_TRUE(scene.reader->m_pGroupStack.empty());
    EXPECT_EQ(scene.reader->m_pCurrentShape, nullptr);
}

TEST(PPTOfficeArtTraversal, EachShapeTypeMakesItsDrawingObject) {
    struct Case {
        uint16_t shapeType;
        const char* kind;
        int32_t connectorType;  // for lines
        double connectionPoint;
    };
    // Taken from a fresh line so that the cases for types 33 and 38 expect a connection point the
    // reader left alone, whatever the default is. Only type 34 expects a value of its own, 0.5.
    const double defaultPoint = make<TessaryLine>(nullptr)->GetConnectionPoint();
    // clang-format off
    const Case cases[] = {
        {1, "rectangle", 0, 0}, {202, "text box", 0, 0}, {3, "ellipse", 0, 0}, {56, "polygon 5", 0, 0},
        {10, "polygon 8", 0, 0}, {5, "triangle", 0, 0}, {6, "triangle", 0, 0}, {20, "line", 0, 0},
        {33, "line", 2, defaultPoint}, {34, "line", 2, 0.5}, {38, "line", 1, defaultPoint},
        {75, "picture", 0, 0}, {13, "preset", 0, 0}, {203, "none", 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapeType);
        // A new scene for each case keeps the slide and the id map empty, so id 2049 can be used
        // again and index 0 is this case's object.
        DrawingScene scene;
        TessaryObjectGroup* control = scene.ReadInPatriarch({slideShowShape(c.shapeType, 2049, {0, 0, 576, 576})});
        ASSERT_NE(control, nullptr);
        TessaryObjectBase* object = control->GetSubObjectCount() ? control->GetObjectAtIndex(0) : nullptr;
        const std::string kind = c.kind;
        // Type 203 must leave no trace: the group stays empty and the id has no entry that later
        // lookups could follow.
        if (kind == "none") {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(shapeWithId(scene, 2049), nullptr);
            continue;
        }
        ASSERT_NE(object, nullptr);
        if (kind == "rectangle" || kind == "text box") {
            auto* rectangle = cast<QuilletRectangle>(object);
            ASSERT_NE(rectangle, nullptr);
            EXPECT_EQ(rectangle->IsTextBox(), kind == "text box");
        } else if (kind == "ellipse") {
            EXPECT_NE(cast<QuilletEllipse>(object), nullptr);
        } else if (kind == "polygon 5" || kind == "polygon 8") {
            auto* polygon = cast<QuilletPolygon>(object);
            ASSERT_NE(polygon, nullptr);
            EXPECT_EQ(polygon->GetSides(), kind == "polygon 5" ? 5u : 8u);
        } else if (kind == "triangle") {
            EXPECT_NE(cast<QuilletTriangle>(object), nullptr);
        } else if (kind == "line") {
            auto* line = cast<TessaryLine>(object);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->GetConnectorType(), c.connectorType);
            // Connector type 0 is a plain line, for which the table's connection point is only a
            // filler and is not compared.
            if (c.connectorType) {
                EXPECT_DOUBLE_EQ(line->GetConnectionPoint(), c.connectionPoint);
            }
        } else if (kind == "picture") {
            EXPECT_NE(cast<TessaryImage>(object), nullptr);
        } else {
            auto* shape = cast<TessaryComplexShape>(object);
            ASSERT_NE(shape, nullptr);
            EXPECT_EQ(shape->GetPresetShapeType()->toUTF8(), "rightArrow");
        }
        expectBox(object, 0, 0, 1, 1);
    }
}

TEST(PPTOfficeArtTraversal, TheBackgroundAndAPictureOutsideAnyGroupLandOnThePage) {
    DrawingScene scene;
    auto drawing = make<PPTOfficeArtDgContainer>();
    drawing->groupShape = groupContainer({groupShapeRecord(1024, true), slideShowShape(1, 2049, {0, 0, 576, 576})});
    // The drawing's own shape sits beside the group, not in it. 5760 by 4320 master units are 10
    // by 7.5 inches.
    drawing->shape = slideShowShape(1, 1025, {0, 0, 5760, 4320});
    scene.Read(drawing.get());
    // Not flagged as the background, the drawing's own shape is drawn behind the group's shapes:
    // it is the page's first object.
    ASSERT_EQ(scene.slide->GetObjectCount(), 2u);
    EXPECT_NE(cast<TessaryObjectGroup>(scene.slide->GetObjectAtIndex(1)), nullptr);
    auto* background = cast<QuilletRectangle>(scene.slide->GetObjectAtIndex(0));
    expectBox(background, 0, 0, 10, 7.5);
    // Flagged, it is the page's background and stays after the group, where it is read.
    DrawingScene flagged;
    // The same records are read a second time with only this flag changed, so the different order
    // on the second slide comes from the flag alone.
    drawing->shape->shapeProp->fBackground = true;
    flagged.Read(drawing.get());
    ASSERT_EQ(flagged.slide->GetObjectCount(), 2u);
    EXPECT_NE(cast<TessaryObjectGroup>(flagged.slide->GetObjectAtIndex(0)), nullptr);
    auto* flaggedShape = cast<TessaryGraphicObjectBase>(flagged.slide->GetObjectAtIndex(1));
    ASSERT_NE(flaggedShape, nullptr);
    // The object points back at the record it was made from, and the comparison is by address, so
    // the drawing has to outlive this check.
    EXPECT_EQ(flaggedShape->m_pShapeContainer, drawing->shape.get());

    // A picture frame met with no group open goes to the page's top-level objects too.
    auto picture = slideShowShape(75, 2060, {576, 576, 1152, 1152});
    // The shape record is walked by itself, with no drawing container or group around it. The
    // earlier reading closed its group, so the picture cannot end up in that one and becomes the
    // slide's third object.
    scene.Read(picture.get());
    ASSERT_EQ(scene.slide->GetObjectCount(), 3u);
    EXPECT_NE(cast<TessaryImage>(scene.slide->GetObjectAtIndex(2)), nullptr);
    EXPECT_EQ(shapeWithId(scene, 2060), scene.slide->GetObjectAtIndex(2));
}

TEST(PPTOfficeArtTraversal, RotationFlipsPlaceholdersAndChildAnchors) {
    DrawingScene scene;
    // 90 degrees, stored in 16.16: the anchor box 2 wide and 1 high at (1, 1) is the stored one.
    Ref<PPTOfficeArtSpContainer> rotated = slideShowShape(1, 2049, {576, 576, 1728, 1152});
    // The stored box runs from (1, 1) to (3, 2) with its centre at (2, 1.5). Turned by 90 degrees
    // about that centre, it is 1 wide and 2 high, from (1.5, 0.5) to (2.5, 2.5), which is the box
    // expected below.
    rotated->shapePrimaryOptions = tsr::testing::OfficeArtTestTable({{0x0004, 90u << 16}});
    rotated->shapeProp->fFlipH = true;
    auto clientData = make<PPTOfficeArtClientData>();
    clientData->placeholderAtom = make<PlaceholderAtom>();
    clientData->placeholderAtom->placementId = 13;
    rotated->clientData = clientData;
    // A group of the slide's area holding a shape in its own coordinates.
    Ref<PPTOfficeArtSpContainer> inner = groupShapeRecord(2050, false);
    // The group's own coordinate system, 100 units each way, is separate from its anchor on the
    // slide, which is 5760 master units or 10 inches each way. One unit is thus a tenth of an inch
    // for the members.
    inner->shapeGroup = make<OfficeArtFSPGR>();
    inner->shapeGroup->xRight = 100;
    inner->shapeGroup->yBottom = 100;
    auto innerAnchor = make<PPTOfficeArtClientAnchor>();
    auto innerRect = make<RectStruct>();
    innerRect->right = 5760;
    innerRect->bottom = 5760;
    innerAnchor->clientAnchorData->m_pContainedItem_ = innerRect;
    inner->clientAnchor = innerAnchor;
    auto child = make<PPTOfficeArtSpContainer>();
    child->shapeProp = OfficeArtFSP::initWithShapeType(1);
    child->shapeProp->spid = 2051;
    // A member of an inner group has a child anchor in the group's coordinates in place of a
    // client anchor. Its left edge of 10 becomes 10 / 100 * 10 = 1 inch.
    child->childAnchor = make<OfficeArtChildAnchor>();
    child->childAnchor->xLeft_ = 10;
    child->childAnchor->yTop_ = 20;
    child->childAnchor->xRight_ = 50;
    child->childAnchor->yBottom_ = 40;
    TessaryObjectGroup* control = scene.ReadInPatriarch({rotated, groupContainer({inner, child})});
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->GetSubObjectCount(), 2u);
    auto* shape = cast<TessaryGraphicObjectBase>(control->GetObjectAtIndex(0));
    expectBox(shape, 1.5, 0.5, 2.5, 2.5);
    EXPECT_TRUE(shape->GetFlipX());
    EXPECT_FALSE(shape->GetFlipY());
    // The cookie is the placeholder atom of the record itself, and placement id 13 in that atom is
    // what gives the shape type checked next.
    EXPECT_EQ(shape->m_pCookie, clientData->placeholderAtom.get());
    EXPECT_EQ(shape->GetShapeType(), 1);  // title
    EXPECT_EQ(shape->m_pShapeContainer, rotated.get());

    auto* group = cast<TessaryObjectGroup>(control->GetObjectAtIndex(1));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->m_bControlGroup);
    ASSERT_EQ(group->GetSubObjectCount(), 1u);
    // 10 % to 50 % across and 20 % to 40 % down a group 10 inches square.
    expectBox(group->GetObjectAtIndex(0), 1, 2, 5, 4);
}

TEST(PPTOfficeArtTraversal, GroupsNestedPastTheLimitAreReadEmpty) {
    DrawingScene scene;
    // 70 groups inside the patriarch's, each holding a rectangle and the next group.
    Ref<OfficeArtBase> innermost;
    // Built from the inside out, so the group numbered 1 is the outermost of the 70. The next
    // group is added after the rectangle, which lets the walk below go down through each group's
    // last object.
    for (int depth = 70; depth >= 1; --depth) {
        std::vector<Ref<OfficeArtBase>> members = {groupShapeRecord(3000 + depth, false),
                                                   slideShowShape(1, 4000 + depth, {0, 0, 576, 576})};
        if (innermost) members.push_back(innermost);
        innermost = groupContainer(members);
    }
    TessaryObjectGroup* group = scene.ReadInPatriarch({innermost});
    int depth = 0;
    int withRectangle = 0;
    while (group) {
        ++depth;
        // The patriarch's group has no rectangle, so its first object, a group, is not counted.
        // Levels 2 to 64 each hold one, which makes 63; the 65th group exists but has nothing in
        // it, and the walk stops there.
        if (group->GetSubObjectCount() && cast<QuilletRectangle>(group->GetObjectAtIndex(0))) ++withRectangle;
        group = group->GetSubObjectCount()
                    ? cast<TessaryObjectGroup>(group->GetObjectAtIndex(group->GetSubObjectCount() - 1))
                    : nullptr;
    }
    // The patriarch's group counts as the first level: 64 levels are read, the 65th is empty.
    EXPECT_EQ(depth, 65);
    EXPECT_EQ(withRectangle, 63);
    // Groups past the limit must still be closed, or the stack would keep entries and later shapes
    // would go to the wrong group.
    EXPECT_TRUE(scene.reader->m_pGroupStack.empty());
}

TEST(PPTOfficeArtTraversal, StyledTextBecomesParagraphsAndRuns) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<uint32_t> paragraphCounts, characterCounts;
        std::vector<ParagraphSeen> expected;  // spaceAfter -2: not checked
    };
    // Each paragraph run says 0.5 inch after its paragraph (-288 master units) and has a bullet.
    // A paragraph keeps its space after; the line a vertical tab ends belongs to the paragraph
    // that goes on after it and has none.
    const Case cases[] = {
        {"one paragraph", u"Title", {6}, {6}, {{"Title", true, 0, 0.5}}},
        {"two paragraphs", u"A\rB", {2, 2}, {4}, {{"A", true, 0, 0.5}, {"B", true, 0, 0.5}}},
        {"a vertical tab", u"A\vB", {4}, {4}, {{"A", true, 0, 0}, {"B", false, 0, 0.5}}},
        {"a trailing paragraph end", u"A\r", {2, 1}, {3}, {{"A", true, 0, 0.5}, {"", false, 0, 0.5}}},
        {"two character runs", u"AB", {3}, {1, 2}, {{"AB", true, 0, 0.5}}},
        {"a count far past the text", u"AB", {3}, {0xFFFFFFFF, 0xFFFFFFFF}, {{"AB", true, 0, 0.5}}},
    };
    // In the vertical tab case one paragraph run covers two seen paragraphs: "A" has the bullet
    // and no space after, "B" no bullet and the 0.5 inch. In the last case the two counts of
    // 0xFFFFFFFF overflow 32 bits when added, and the runs must still stop at the end of "AB".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<PPTOfficeArtClientTextbox> box = textBox(4, c.text, c.paragraphCounts, c.characterCounts);
        // The runs were read with empty exceptions, so the bullet and the spacing are set here,
        // before the traversal looks at them. A negative spacing is a distance in master units and
        // not a percentage: -288 is 288 / 576 = 0.5 inch.
        for (const Ref<TextPFRun>& run : styleAtomOf(box.get())->rgTextPFRun) {
            run->pf->SetBulletInfo(true, false, false, false, 0x2022, 0, 100, 0, 0, 0, 0);
            run->pf->SetLineSpacingInfo(100, 0, -288);
        }
        DrawingScene scene;
        std::vector<ParagraphSeen> seen = paragraphsOf(readTextShape(scene, box));
        // Stops the case on a different count, since the loop below uses one index for both lists.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].text, c.expected[i].text);
            EXPECT_EQ(seen[i].list, c.expected[i].list);
            EXPECT_EQ(seen[i].level, c.expected[i].level);
            EXPECT_DOUBLE_EQ(seen[i].spaceAfter, c.expected[i].spaceAfter);
        }
    }
}

TEST(PPTOfficeArtTraversal, TextWithoutAStyleAtomIsSplitIntoLines) {
    DrawingScene scene;
    // With no style atom there are no run counts to go by, so the carriage return alone has to
    // divide the text into paragraphs.
    TessaryGraphicObjectBase* shape = readTextShape(scene, textBox(0, u"One\rTwo", {}, {}, false));
    std::vector<ParagraphSeen> seen = paragraphsOf(shape);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, "One");
    EXPECT_EQ(seen[1].text, "Two");
    // The new text object's own default paragraph is gone.
    DrawingScene empty;
    // This box has no child records, so there are no characters to make paragraphs from. A default
    // paragraph left in place would show up as one empty entry in the list.
    Ref<PPTOfficeArtClientTextbox> box = make<PPTOfficeArtClientTextbox>();
    EXPECT_TRUE(paragraphsOf(readTextShape(empty, box)).empty());
}
