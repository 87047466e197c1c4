// The shape records the presentation model's new drawing objects get in a slide show's kept
// records: their client records, anchors in master units, the drawing counters, and pictures with
// their blip-store entries and picture records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTListRecords.h"
#include "engine/formats/ppt/records/PPTShapeRecords.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextExceptions.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/formats/ppt/records/PPTTextRuns.h"
#include "engine/formats/ppt/records/PPTTextStyleRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Data.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/Files.h"

using namespace tsr;

namespace {

using Bytes = std::vector<uint8_t>;

// The pointer is borrowed: the slide's container owns the drawing, so the presentation must
// outlive it.
OfficeArtDgContainer* slideDrawing(Slide* slide) { return slide->m_pContainer->drawing->OfficeArtDg.get(); }

// The head holds the counters for the whole deck (cspSaved, spidMax), while each slide's drawing
// keeps its own csp and spidCur. A new shape has to move both sets.
OfficeArtFDGG* drawingGroupHead(PresentationDocument* document) {
    return &document->m_pPPTInfo->GetDocumentContainer()->drawingGroup->OfficeArtDgg->drawingGroup->head;
}

// Null while the deck has no blip store, as in a new presentation before its first picture.
OfficeArtBStoreContainer* blipStore(PresentationDocument* document) {
    return document->m_pPPTInfo->GetDocumentContainer()->drawingGroup->OfficeArtDgg->blipStore.get();
}

// New shapes go to the end of the group, so the last entry is the one just made. The group must
// not be empty; the result is null if the last entry is not a single shape.
OfficeArtSpContainer* lastShapeOf(OfficeArtDgContainer* drawing) {
    return dynamic_cast<OfficeArtSpContainer*>(drawing->groupShape->rgfb.back()->m_pContainedObject_.get());
}

// The corners of a shape's small client anchor as left, top, right, bottom.
std::vector<int32_t> smallAnchor(OfficeArtSpContainer* shape) {
    // An empty result stands for a shape with no client anchor, or one whose anchor holds
    // something other than a small rectangle. Comparing it with four numbers then fails without a
    // null being followed.
    auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(shape->clientAnchor.get());
    auto* rect = anchor ? cast<SmallRectStruct>(anchor->clientAnchorData->m_pContainedItem_.get()) : nullptr;
    if (!rect) return {};
    return {rect->left, rect->top, rect->right, rect->bottom};
}

// The record types in the order they are stored. A shape without a text box and one with an empty
// box both give an empty list.
std::vector<uint16_t> textBoxChildTypes(OfficeArtSpContainer* shape) {
    std::vector<uint16_t> types;
    if (auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get()))
        for (const auto& child : box->rgChildRec_) types.push_back(child->rh_.recType);
    return types;
}

// Finds the first child that holds the wanted record type; null if the shape has no text box or
// the box has no such child.
template <class Record>
Record* textBoxChild(OfficeArtSpContainer* shape) {
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get());
    if (!box) return nullptr;
    for (const auto& child : box->rgChildRec_)
        if (auto* record = cast<Record>(child->m_pContainedItem_.get())) return record;
    return nullptr;
}

// The shape container written and read back as the reader reads a slide's shape.
Ref<PPTOfficeArtSpContainer> writtenAndReadBack(OfficeArtSpContainer* shape) {
    MemoryOutputStream out;
    // EXPECT is used because ASSERT returns from the function without a value, which a function
    // with a result does not allow.
    EXPECT_TRUE(shape->Write(&out));
    uint32_t length = 0;
    const uint8_t* bytes = out.GetBytes(&length);
    Ref<PPTOfficeArtSpContainer> again = make<PPTOfficeArtSpContainer>();
    MemoryInputStream in(bytes, length);
    EXPECT_TRUE(again->Read(&in));
    // The read must use up exactly what was written. A wrong length in any nested record would
    // leave the offset short of the end or past it.
    EXPECT_EQ(in.GetOffset(), length);
    return again;
}

Ref<Data> fixtureData(const std::string& path) {
    return Data::create(tsr::testing::ReadFileBytes(tsr::testing::FixturePath(path)));
}

// Passes the presentation through the whole writer and reader, as saving and opening would. The
// result is null if nothing was written, so callers assert on it before they use it.
Ref<PresentationDocument> savedAndReadBack(PresentationDocument* document) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Data> data = PPTReaderWriter::PresentationToPPTData(document, error.get(), nullptr);
    EXPECT_TRUE(data);
    if (!data) return nullptr;
    return PPTReaderWriter::PresentationFromPPTData(data.get(), make<ErrorOb>().get(), nullptr);
}

}  // namespace

TEST(PPTNewShapes, ARectangleGetsItsAnchorClientDataAndAnEmptyTextBox) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    OfficeArtDgContainer* drawing = slideDrawing(slide);
    // Both counters are taken before the call, since a new deck's drawing may already count shapes
    // of its own.
    const uint32_t cspBefore = drawing->drawingData->csp;
    const uint32_t savedBefore = drawingGroupHead(blank.get())->cspSaved;
    QuilletRectangle* rectangle = slide->NewRectangle(1, 1, 3, 2);
    OfficeArtSpContainer* shape = rectangle->m_pShapeContainer;
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape, lastShapeOf(drawing));
    // Master units are 576 to the inch. The arguments are two corners, so the right edge is 3 ×
    // 576 = 1728, with the left edge not added.
    EXPECT_EQ(smallAnchor(shape), (std::vector<int32_t>{576, 576, 1728, 1152}));
    EXPECT_EQ(drawing->drawingData->csp, cspBefore + 1);
    // The drawing remembers the id it gave out last, which must be the new shape's.
    EXPECT_EQ(drawing->drawingData->spidCur, shape->shapeProp->spid);
    EXPECT_EQ(drawingGroupHead(blank.get())->cspSaved, savedBefore + 1);
    // The deck's highest id may already lie beyond this one, so only a lower bound is checked.
    EXPECT_GE(drawingGroupHead(blank.get())->spidMax, shape->shapeProp->spid);

    // The client data: one programmable tag list with the "___PPT9" tag of one empty entry.
    auto* data = dynamic_cast<PPTOfficeArtClientData*>(shape->clientData.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->rh.recVer, 0xF);
    // A plain rectangle is no placeholder, so its client data must not carry that atom.
    EXPECT_FALSE(data->placeholderAtom);
    ASSERT_EQ(data->rgShapeClientRoundtripData.size(), 1u);
    auto* tags = cast<ShapeProgTagsContainer>(data->rgShapeClientRoundtripData[0]->m_pContainedItem_.get());
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->rgChildRec.size(), 1u);
    auto* tag = cast<ShapeProgBinaryTagContainer>(tags->rgChildRec[0]->m_pContainedItem_.get());
    ASSERT_TRUE(tag);
    auto* ninth = cast<PP9ShapeBinaryTagExtension>(tag->rec->m_pContainedItem_.get());
    ASSERT_TRUE(ninth);
    EXPECT_EQ(ninth->rhData.recType, 0x138B);
    ASSERT_EQ(ninth->styleTextPropAtom->rgStyleTextProp9.size(), 1u);

    // A text box of type "other" whose runs cover the one character of an empty text.
    EXPECT_EQ(textBoxChildTypes(shape), (std::vector<uint16_t>{0x0F9F, 0x0FA1, 0x0FAA, 0x0FA6}));
    EXPECT_EQ(textBoxChild<TextHeaderAtom>(shape)->textType, 4);
    StyleTextPropAtom* style = textBoxChild<StyleTextPropAtom>(shape);
    ASSERT_EQ(style->rgTextPFRun.size(), 1u);
    ASSERT_EQ(style->rgTextCFRun.size(), 1u);
    // An empty text still has its closing paragraph mark, so both runs count 1 and not 0.
    EXPECT_EQ(style->rgTextPFRun[0]->count, 1u);
    EXPECT_EQ(style->rgTextCFRun[0]->count, 1u);
    TextRuler* ruler = textBoxChild<TextRulerAtom>(shape)->textRuler.get();
    // The margins are optional fields, read here by dereferencing them. At 576 to the inch, 468 is
    // 0.8125 inch and 720 is 1.25 inches.
    EXPECT_EQ(
        std::vector<int16_t>({*ruler->leftMargin2, *ruler->leftMargin3, *ruler->leftMargin4, *ruler->leftMargin5}),
        std::vector<int16_t>({468, 720, 1008, 1296}));
    // The first level's margin is left unset, which is not the same as a margin of zero.
    EXPECT_FALSE(ruler->leftMargin1);

    // Written, the records read back as the same records, nothing of them left unread.
    Ref<PPTOfficeArtSpContainer> again = writtenAndReadBack(shape);
    // Comparing through the helpers covers the outer records; the checks below go into the nested
    // ones.
    EXPECT_EQ(smallAnchor(again.get()), smallAnchor(shape));
    EXPECT_EQ(textBoxChildTypes(again.get()), textBoxChildTypes(shape));
    StyleTextPropAtom* readStyle = textBoxChild<StyleTextPropAtom>(again.get());
    ASSERT_TRUE(readStyle);
    ASSERT_EQ(readStyle->rgTextPFRun.size(), 1u);
    EXPECT_EQ(readStyle->rgTextCFRun[0]->count, 1u);
    auto* readData = dynamic_cast<PPTOfficeArtClientData*>(again->clientData.get());
    ASSERT_TRUE(readData);
    ASSERT_EQ(readData->rgShapeClientRoundtripData.size(), 1u);
    // Any child the reader did not recognise would be kept in this list, so it must be empty.
    EXPECT_TRUE(readData->m_pUnknownOARecords.empty());
    // The bytes are compared as well, which covers the fields not looked at one by one.
    EXPECT_EQ(tsr::testing::OfficeArtWrittenBytes(readData), tsr::testing::OfficeArtWrittenBytes(data));
}

TEST(PPTNewShapes, EachKindOfObjectGetsItsShapeTypeAndClientRecords) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    // The row holds a function and not a finished object, so that each shape is made inside the
    // loop, at the moment when it is the last one in the drawing.
    struct Case {
        const char* name;
        std::function<TessaryObjectBase*()> add;
        uint16_t shapeType;
        bool clientData, textBox;
    };
    // Both triangles are written with shape type 5. Only the triangles and the rectangle get
    // client data, and only the line goes without text box records.
    const Case cases[] = {
        {"line", [&] { return slide->NewLine(0, 0, 1, 1); }, 20, false, false},
        {"ellipse", [&] { return slide->NewEllipse(0, 0, 1, 1); }, 3, false, true},
        {"isosceles triangle", [&] { return slide->NewIsoscelesTriangle(0, 0, 1, 1); }, 5, true, true},
        {"right triangle", [&] { return slide->NewRightAngledTriangle(0, 0, 1, 1, true); }, 5, true, true},
        {"rectangle", [&] { return slide->NewRectangle(0, 0, 1, 1); }, 1, true, true},
        {"diamond", [&] { return slide->NewPolygon(0, 0, 1, 1, 4); }, 4, false, true},
        {"pentagon", [&] { return slide->NewPolygon(0, 0, 1, 1, 5); }, 56, false, true},
        {"hexagon", [&] { return slide->NewPolygon(0, 0, 1, 1, 6); }, 9, false, true},
        {"octagon", [&] { return slide->NewPolygon(0, 0, 1, 1, 8); }, 10, false, true},
        {"star", [&] { return slide->NewComplexShape_(0, 0, 1, 1, String::literal(u"star5").get()); }, 12, false, true},
        {"picture", [&] { return slide->NewImage(0, 0, 1, 1); }, 75, false, true},
    };
    OfficeArtDgContainer* drawing = slideDrawing(slide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = cast<TessaryGraphicObjectBase>(c.add());
        ASSERT_TRUE(object && object->m_pShapeContainer);
        OfficeArtSpContainer* shape = object->m_pShapeContainer;
        EXPECT_EQ(shape, lastShapeOf(drawing));
        // The shape's type number is kept in the instance field of its property record's header.
        EXPECT_EQ(shape->shapeProp->GetInstance(), c.shapeType);
        EXPECT_TRUE(shape->shapeProp->fHaveAnchor && shape->shapeProp->fHaveSpt);
        // Every row uses the corners (0, 0) and (1, 1), so one anchor of 576 by 576 fits all of
        // them.
        EXPECT_EQ(smallAnchor(shape), (std::vector<int32_t>{0, 0, 576, 576}));
        EXPECT_EQ(shape->clientData != nullptr, c.clientData);
        EXPECT_EQ(!textBoxChildTypes(shape).empty(), c.textBox);
    }
    // A polygon the records have no shape for stays in the model alone.
    const size_t shapes = drawing->groupShape->rgfb.size();
    // The records have shapes for 4, 5, 6 and 8 sides. These counts lie between and around them,
    // zero included.
    for (uint32_t sides : {3u, 7u, 0u, 12u}) {
        QuilletPolygon* polygon = slide->NewPolygon(0, 0, 1, 1, sides);
        // An object is still returned for the model, but it has no shape container, so code that
        // uses the container has to check for null.
        EXPECT_FALSE(polygon->m_pShapeContainer) << sides;
    }
    // The size is unchanged, so nothing half made was left in the drawing either.
    EXPECT_EQ(drawing->groupShape->rgfb.size(), shapes);
}

// The same position and extent are set on a small rectangle, a 32-bit rectangle and a child
// anchor. Each starts from 10, 20, 30, 40, so a value that is left alone can be told from one that
// was written.
TEST(PPTNewShapes, AnchorsTakeMasterUnitsRoundedAndHeldToTheirFields) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double x, y, width, height;
        std::vector<int32_t> small;  // left, top, right, bottom of a small rectangle from 10, 20, 30, 40
        std::vector<int32_t> wide;  // the same of a 32-bit rectangle and of a child anchor
    };
    // In the first row 0.0009 inch is 0.5184 units and rounds to 1. The edge is the held corner
    // plus the rounded extent: 1 + 1 = 2. Past 57 inches, 60 × 576 = 34560 is held to 32767 in the
    // small rectangle, and the bottom is -32768 + 5760 = -27008. In the row near the low end,
    // -32314 + 37530 = 5216; holding the extent to 32767 first would give 453.
    const Case cases[] = {
        {"a thousandth of an inch each way", 0.0009, -0.0009, 0.0009, -0.0009, {1, -1, 2, -2}, {1, -1, 2, -2}},
        {"halves away from zero", 0.5 / 576, -0.5 / 576, 1.5 / 576, -1.5 / 576, {1, -1, 3, -3}, {1, -1, 3, -3}},
        {"past 57 inches", 60, -60, 10, 10, {32767, -32768, 32767, -27008}, {34560, -34560, 40320, -28800}},
        {"past the 32-bit range",
         4e6,
         -4e6,
         4e6,
         1,
         {32767, -32768, 32767, -32192},
         {2147483647, -2147483647 - 1, 2147483647, -2147483072}},
        // The extent is held where it meets the field's end, not before the corner is added.
        {"wider than the small field holds, from near its low end",
         -32314.0 / 576,
         0,
         37530.0 / 576,
         1,
         {-32314, 0, 5216, 576},
         {-32314, 0, 5216, 576}},
        {"no number writes nothing", nan, inf, nan, -inf, {10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PPTOfficeArtSpContainer> small = make<PPTOfficeArtSpContainer>();
        // Creates the client anchor that the next lines look up and give a rectangle of known
        // corners.
        info->SetupClientAnchor(small.get());
        auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(small->clientAnchor.get());
        // The arguments run top, left, right, bottom, so 20, 10 gives a left of 10 and a top of
        // 20.
        anchor->clientAnchorData->m_pContainedItem_ = PPTInfo::CreateSmallRect(20, 10, 30, 40);
        // The position is set before the extent, because the extent is added to the corner that is
        // already in the field.
        PPTHelper::SetShapeAdjustedPosition(small.get(), c.x, c.y, info);
        PPTHelper::SetShapeAdjustedExtent(small.get(), c.width, c.height, info);
        EXPECT_EQ(smallAnchor(small.get()), c.small);

        Ref<PPTOfficeArtSpContainer> wide = make<PPTOfficeArtSpContainer>();
        info->SetupClientAnchor(wide.get());
        // The reference is kept so that the corners can be read after the anchor has taken the
        // same rectangle.
        Ref<RectStruct> rect = make<RectStruct>();
        rect->left = 10, rect->top = 20, rect->right = 30, rect->bottom = 40;
        dynamic_cast<PPTOfficeArtClientAnchor*>(wide->clientAnchor.get())->clientAnchorData->m_pContainedItem_ = rect;
        PPTHelper::SetShapeAdjustedPosition(wide.get(), c.x, c.y, info);
        PPTHelper::SetShapeAdjustedExtent(wide.get(), c.width, c.height, info);
        EXPECT_EQ((std::vector<int32_t>{rect->left, rect->top, rect->right, rect->bottom}), c.wide);

        // With no client anchor on the shape, the child anchor is the one written. Its fields are
        // 32 bits wide, so it shares the wide results.
        Ref<PPTOfficeArtSpContainer> child = make<PPTOfficeArtSpContainer>();
        child->childAnchor = make<OfficeArtChildAnchor>();
        child->childAnchor->xLeft_ = 10, child->childAnchor->yTop_ = 20;
        child->childAnchor->xRight_ = 30, child->childAnchor->yBottom_ = 40;
        PPTHelper::SetShapeAdjustedPosition(child.get(), c.x, c.y, info);
        PPTHelper::SetShapeAdjustedExtent(child.get(), c.width, c.height, info);
        const OfficeArtChildAnchor* a = child->childAnchor.get();
        EXPECT_EQ((std::vector<int32_t>{a->xLeft_, a->yTop_, a->xRight_, a->yBottom_}), c.wide);
    }
    // A client anchor without a rectangle keeps what it holds; the child anchor is not used then.
    Ref<PPTOfficeArtSpContainer> bare = make<PPTOfficeArtSpContainer>();
    bare->clientAnchor = make<PPTOfficeArtClientAnchor>();
    bare->childAnchor = make<OfficeArtChildAnchor>();
    PPTHelper::SetShapeAdjustedPosition(bare.get(), 1, 1, info);
    // Were the child anchor used as a fallback, its left would now be 576.
    EXPECT_EQ(bare->childAnchor->xLeft_, 0);
}

TEST(PPTNewShapes, PicturesTakeBlipStoreEntriesAndKeepTheirIdsWhenOneIsRemoved) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Slide* slide = blank->FindSlideByIndex(0);
    // The deck must start without a store, or the first picture would not get entry 1 and offset
    // 0.
    ASSERT_FALSE(blipStore(blank.get()));
    Ref<Data> png = fixtureData("light/pictures/rgb.png");
    Ref<Data> gif = fixtureData("light/pictures/drawing.gif");

    // The first picture of a deck without a blip store: a store of one entry at offset 0.
    TessaryImage* first = slide->NewImageWithDataEx(1, 1, 2, 1, png.get(), 2);
    OfficeArtBStoreContainer* store = blipStore(blank.get());
    ASSERT_TRUE(store);
    ASSERT_EQ(store->rgfb.size(), 1u);
    // The store's instance field holds its number of entries and has to grow with the list.
    EXPECT_EQ(store->GetInstance(), 1);
    OfficeArtFBSE* firstEntry = first->m_pOfficeArtFBSE;
    ASSERT_TRUE(firstEntry);
    // The offset counts from the start of the stored pictures, so the first one lies at 0.
    EXPECT_EQ(firstEntry->foDelay, 0u);
    EXPECT_EQ(firstEntry->cRef, 1u);
    // The picture kind is stated twice, in the entry's instance field and in its btWin32 byte, and
    // the two must agree.
    EXPECT_EQ(firstEntry->GetInstance(), 6);
    EXPECT_EQ(firstEntry->btWin32, 6u);
    // The size covers the whole picture record: its 8-byte header, 17 bytes of identifier and tag,
    // and the file's bytes.
    EXPECT_EQ(firstEntry->size, 8u + 17 + png->length());
    ASSERT_EQ(info->m_pImages.size(), 1u);
    OfficeArtBlip* firstPicture = info->m_pImages[0].get();
    ASSERT_TRUE(dynamic_cast<OfficeArtBlipPNG*>(firstPicture));
    EXPECT_EQ(Bytes(firstPicture->m_data, firstPicture->m_data + firstPicture->m_ulDataLength),
              Bytes(png->bytes(), png->bytes() + png->length()));
    // The 16-byte identifier must be the same in the entry and in the picture record it describes.
    EXPECT_EQ(0, std::memcmp(firstPicture->rgbUid1.data, firstEntry->rgbUid.data, 16));
    // Property 0x0104 names the shape's picture by the place of its entry, counted from 1.
    EXPECT_EQ(first->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->op, 1u);

    // A GIF is a JPEG-kind picture of blip type 5, after the first picture's bytes.
    TessaryImage* second = slide->NewImageWithDataEx(3, 1, 4, 2, gif.get(), 8);
    OfficeArtFBSE* secondEntry = second->m_pOfficeArtFBSE;
    // The first picture starts at 0, so its size is where the second begins.
    EXPECT_EQ(secondEntry->foDelay, firstEntry->size);
    EXPECT_EQ(secondEntry->GetInstance(), 5);
    EXPECT_EQ(secondEntry->btMacOS, 5);
    ASSERT_EQ(info->m_pImages.size(), 2u);
    EXPECT_TRUE(dynamic_cast<OfficeArtBlipJPEG*>(info->m_pImages[1].get()));
    EXPECT_EQ(second->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->op, 2u);
    // The flag marks the property's value as a picture number and not a plain value.
    EXPECT_TRUE(second->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->opid.fBid);

    // New bytes for a picture replace its record's, under the same id.
    second->SetDataFromFileEx(png.get(), 2);
    // Still two pictures: the record in place 1 was changed and no third was added.
    EXPECT_EQ(info->m_pImages.size(), 2u);
    EXPECT_EQ(info->m_pImages[1]->m_ulDataLength, png->length());
    // The entry follows its new bytes from kind 5 to kind 6. Left at 5, it would describe a PNG as
    // a JPEG.
    EXPECT_EQ(secondEntry->GetInstance(), 6);

    // Deleting the first empties its entry and leaves a null in its place: the second keeps id 2.
    const uint32_t saved = drawingGroupHead(blank.get())->cspSaved;
    const uint32_t csp = slideDrawing(slide)->drawingData->csp;
    // The picture object is not used after this. Its entry still is, because the store keeps the
    // place.
    slide->DeleteObject(first);
    EXPECT_EQ(firstEntry->GetInstance(), 0);
    EXPECT_EQ(firstEntry->btWin32, 0u);
    // Removing the entry would move the second picture to place 1, while its shape would go on
    // naming 2.
    ASSERT_EQ(store->rgfb.size(), 2u);
    EXPECT_FALSE(info->m_pImages[0]);
    EXPECT_EQ(second->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->op, 2u);
    EXPECT_EQ(drawingGroupHead(blank.get())->cspSaved, saved - 1);
    EXPECT_EQ(slideDrawing(slide)->drawingData->csp, csp - 1);
    // A third picture takes a new entry and id, after the second's bytes alone.
    TessaryImage* third = slide->NewImageWithDataEx(0, 3, 1, 1, png.get(), 2);
    EXPECT_EQ(store->rgfb.size(), 3u);
    // The deleted picture no longer takes up room, so the second starts at 0 and the third
    // directly after it. The second's size is that of its new PNG bytes.
    EXPECT_EQ(third->m_pOfficeArtFBSE->foDelay, secondEntry->size);
    // The emptied place 1 is not used again, so the new picture is number 3.
    EXPECT_EQ(third->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->op, 3u);

    // The slide holds pictures: its persist atom says so.
    DocumentContainer* document = info->GetDocumentContainer();
    // The slide's own atom is picked out by its persist id. The text records that may stand
    // between the atoms fail the cast and are passed over.
    bool marked = false;
    for (const auto& child : document->slideList->rgChildRec)
        if (auto* atom = cast<SlidePersistAtom>(child->m_pContainedItem_.get()))
            marked = marked || (atom->persistIdRef == slide->m_persistIdRef && atom->fNonOutlineData);
    EXPECT_TRUE(marked);

    // Saved, the two pictures read back at their shapes' ids, the deleted one gone.
    Ref<PresentationDocument> again = savedAndReadBack(blank.get());
    ASSERT_TRUE(again);
    std::vector<Bytes> pictures;
    // A std::function is needed because the lambda calls itself for the members of a group. Images
    // without loaded data are left out, so the list holds only pictures that were really read.
    std::function<void(TessaryObjectBase*)> collect = [&](TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object))
            for (const auto& member : group->m_pSubObjects) collect(member.get());
        else if (auto* image = cast<TessaryImage>(object); image && image->GetImage() && image->GetImage()->m_pData_)
            pictures.emplace_back(image->GetImage()->m_pData_->bytes(),
                                  image->GetImage()->m_pData_->bytes() + image->GetImage()->m_pData_->length());
    };
    Slide* read = again->FindSlideByIndex(0);
    for (uint32_t i = 0; i < read->GetObjectCount(); ++i) collect(read->GetObjectAtIndex(i));
    const Bytes pngBytes(png->bytes(), png->bytes() + png->length());
    // Both are the PNG: the second picture's GIF bytes were replaced before saving, and the third
    // was a PNG from the start.
    EXPECT_EQ(pictures, (std::vector<Bytes>{pngBytes, pngBytes}));
}

TEST(PPTNewShapes, APictureWhoseEntryNeverGotItsBytesLeavesTheNextPictureAtItsEntry) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Slide* slide = blank->FindSlideByIndex(0);
    Ref<Data> png = fixtureData("light/pictures/rgb.png");
    // A picture shape whose file could not be read keeps its entry without a picture.
    TessaryImage* unread = slide->NewImage(0, 0, 1, 1);
    ASSERT_TRUE(unread->m_pOfficeArtFBSE);
    TessaryImage* read = slide->NewImageWithDataEx(1, 1, 1, 1, png.get(), 2);
    // The reader finds a picture by its entry's place: the second entry's picture is the second.
    ASSERT_EQ(info->m_pImages.size(), 2u);
    EXPECT_FALSE(info->m_pImages[0]);
    EXPECT_EQ(info->m_pImages[1]->m_pOfficeArtFBSE, read->m_pOfficeArtFBSE);
    // The shape's number follows the entry, not the count of pictures that hold bytes.
    EXPECT_EQ(read->m_pShapeContainer->shapePrimaryOptions->GetProperty(0x0104)->op, 2u);
}

TEST(PPTNewShapes, ReversedCornersBecomeFlipsAndTheAnchorKeepsItsCornersInOrder) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool flipH, flipV;
    };
    // The four rows are the same diagonal box with its ends swapped across, down and both ways, so
    // one anchor is right for all of them.
    const Case cases[] = {
        {"in order", 1, 1, 3, 2, false, false},
        {"right to left", 3, 1, 1, 2, true, false},
        {"bottom to top", 1, 2, 3, 1, false, true},
        {"both", 3, 2, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TessaryLine* line = slide->NewLine(c.x1, c.y1, c.x2, c.y2);
        OfficeArtSpContainer* shape = line->m_pShapeContainer;
        // Left stays below right and top below bottom. The direction of the line survives only in
        // the two flips.
        EXPECT_EQ(smallAnchor(shape), (std::vector<int32_t>{576, 576, 1728, 1152}));
        EXPECT_EQ(shape->shapeProp->fFlipH, c.flipH);
        EXPECT_EQ(shape->shapeProp->fFlipV, c.flipV);
        // As the model holds the object.
        EXPECT_EQ(line->GetFlipX(), c.flipH);
        EXPECT_EQ(line->GetFlipY(), c.flipV);
    }
    // Read back, each line as it was made.
    Ref<PresentationDocument> again = savedAndReadBack(blank.get());
    ASSERT_TRUE(again);
    // The pairs are gathered in drawing order, which must be the order in which the lines were
    // made.
    std::vector<std::pair<bool, bool>> flips;
    std::function<void(TessaryObjectBase*)> collect = [&](TessaryObjectBase* object) {
        if (auto* group = cast<TessaryObjectGroup>(object))
            for (const auto& member : group->m_pSubObjects) collect(member.get());
        else if (auto* line = cast<TessaryLine>(object)) flips.emplace_back(line->GetFlipX(), line->GetFlipY());
    };
    Slide* read = again->FindSlideByIndex(0);
    for (uint32_t i = 0; i < read->GetObjectCount(); ++i) collect(read->GetObjectAtIndex(i));
    // This also shows that the slide holds these four lines and no others.
    EXPECT_EQ(flips, (std::vector<std::pair<bool, bool>>{{false, false}, {true, false}, {false, true}, {true, true}}));
}

TEST(PPTNewShapes, AnEntryWhosePictureDidNotReadNamesNoOffsetOnceSaved) {
    // Two pictures, the first of which stands for one the reader could not read: its entry is
    // there, its picture not.
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Slide* slide = blank->FindSlideByIndex(0);
    Ref<Data> png = fixtureData("light/pictures/rgb.png");
    TessaryImage* lost = slide->NewImageWithDataEx(0, 0, 1, 1, png.get(), 2);
    slide->NewImageWithDataEx(1, 1, 1, 1, fixtureData("light/pictures/photo.jpg").get(), 1);
    ASSERT_EQ(info->m_pImages.size(), 2u);
    // Only the picture is taken away. The entry still says offset 0, as it would after a read that
    // found the entry but not its picture.
    info->m_pImages[0] = nullptr;
    EXPECT_EQ(lost->m_pOfficeArtFBSE->foDelay, 0u);

    // On saving, a missing picture writes no bytes, so the second picture moves to the start of
    // the stream.
    Ref<PresentationDocument> again = savedAndReadBack(blank.get());
    ASSERT_TRUE(again);
    // The first entry no longer names the start of the stream, where the second picture now lies:
    // that one reads back whole, the first as none.
    OfficeArtBStoreContainer* store = blipStore(again.get());
    ASSERT_TRUE(store && store->rgfb.size() == 2);
    auto* first = dynamic_cast<OfficeArtFBSE*>(store->rgfb[0]->m_pContainedObject_.get());
    auto* second = dynamic_cast<OfficeArtFBSE*>(store->rgfb[1]->m_pContainedObject_.get());
    // All bits set stands for no offset. Left at 0, the first entry would name the same place as
    // the second and read the second's picture as its own.
    EXPECT_EQ(first->foDelay, 0xFFFFFFFFu);
    EXPECT_EQ(second->foDelay, 0u);
    ASSERT_EQ(again->m_pPPTInfo->m_pImages.size(), 2u);
    // The null keeps its place after reading too, so the second picture stays at index 1.
    EXPECT_FALSE(again->m_pPPTInfo->m_pImages[0]);
    ASSERT_TRUE(again->m_pPPTInfo->m_pImages[1]);
    const Bytes jpeg = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("light/pictures/photo.jpg"));
    const OfficeArtBlip* read = again->m_pPPTInfo->m_pImages[1].get();
    EXPECT_EQ(Bytes(read->m_data, read->m_data + read->m_ulDataLength), jpeg);
}

TEST(PPTNewShapes, APictureNumberPastThePaddingNamesNoAddedPicture) {
    // model.ppt with a slide's picture background naming picture 65,536 of a store of two: the
    // empty entries a new picture goes behind stop short of it, so the new one would take it.
    Bytes deck = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/model.ppt"));
    constexpr size_t kFillBlip = 12780;  // the background shape's fill picture property
    // The property is six bytes, a 2-byte id and a 4-byte value, so the last byte touched or
    // relied on is at +5.
    ASSERT_GT(deck.size(), kFillBlip + 5);
    // Checks that the bytes really are the property before they are changed. If the fixture were
    // replaced, the test would stop here and not alter some other record.
    ASSERT_EQ(deck[kFillBlip] | deck[kFillBlip + 1] << 8, 0x4186);
    // The value is little-endian from +2. Clearing its low byte and setting its third gives
    // 0x00010000, which is 65,536.
    deck[kFillBlip + 2] = 0x00;
    deck[kFillBlip + 4] = 0x01;
    Ref<Data> damaged = Data::create(deck);
    Ref<PresentationDocument> document =
        PPTReaderWriter::PresentationFromPPTData(damaged.get(), make<ErrorOb>().get(), nullptr);
    ASSERT_TRUE(document && document->GetSlideCount() > 0);
    // One fill type for each slide, with none for a slide without a background, so two decks can
    // be compared slide by slide.
    auto backgroundTypes = [](PresentationDocument* presentation) {
        std::vector<int32_t> types;
        for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i) {
            TessaryFillStyle* fill = presentation->FindSlideByIndex(i)->m_pBackground.get();
            types.push_back(fill ? fill->GetFillType() : kTessaryFillNone);
        }
        return types;
    };
    // Taken before the picture is added, to be compared with the saved deck at the end.
    const std::vector<int32_t> before = backgroundTypes(document.get());
    EXPECT_EQ(std::count(before.begin(), before.end(), kTessaryFillPicture), 0);
    // The number is taken out of its record, so the store is not padded towards it.
    EXPECT_LE(document->m_pPPTInfo->m_uiHighestReadBlipReference, document->m_pPPTInfo->m_pImages.size());

    const Bytes png = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("light/pictures/rgb.png"));
    TessaryImage* added =
        document->FindSlideByIndex(0)->NewImageWithDataEx(1, 1, 1, 1, Data::create(png).get(), ImageAttributes1::PNG);
    ASSERT_TRUE(added && added->m_pOfficeArtFBSE);
    Ref<PresentationDocument> again = savedAndReadBack(document.get());
    ASSERT_TRUE(again);
    // If a background had come to name the added picture, its type would now be a picture fill.
    EXPECT_EQ(backgroundTypes(again.get()), before);
}

TEST(PPTNewShapes, PictureNumbersPastTheStoreStayMissingWhenPicturesAreAdded) {
    // model.ppt with its blip store record given another type: the store does not read, and the
    // second slide's picture background names picture 1 of none.
    Bytes deck = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("ppt/model.ppt"));
    constexpr size_t kStoreType = 512 + 768 + 2;  // the document stream's first sector, the record's place
    ASSERT_GT(deck.size(), kStoreType + 1);
    // The type field is 2 bytes into the record header, which is the last term of the sum above.
    // Changing its high byte turns 0xF001 into 0x0101.
    ASSERT_EQ(deck[kStoreType] | deck[kStoreType + 1] << 8, 0xF001);
    deck[kStoreType + 1] = 0x01;
    Ref<Data> damaged = Data::create(deck);
    Ref<PresentationDocument> document =
        PPTReaderWriter::PresentationFromPPTData(damaged.get(), make<ErrorOb>().get(), nullptr);
    ASSERT_TRUE(document && document->GetSlideCount() > 1);
    // The shapes go on naming pictures 1 and 2 although no store was read. This highest number
    // decides how many places a new store has to leave free.
    EXPECT_EQ(document->m_pPPTInfo->m_uiHighestReadBlipReference, 2u);
    auto backgroundType = [](PresentationDocument* presentation) {
        TessaryFillStyle* fill = presentation->FindSlideByIndex(1)->m_pBackground.get();
        return fill ? fill->GetFillType() : kTessaryFillNone;
    };
    // The background names a picture that is not there, so it reads as no fill.
    ASSERT_EQ(backgroundType(document.get()), kTessaryFillNone);

    const Bytes png = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("light/pictures/rgb.png"));
    TessaryImage* added =
        document->FindSlideByIndex(0)->NewImageWithDataEx(1, 1, 1, 1, Data::create(png).get(), ImageAttributes1::PNG);
    ASSERT_TRUE(added && added->m_pOfficeArtFBSE);
    // The new store holds an empty entry for each number the file's shapes name, then the picture.
    OfficeArtBStoreContainer* store = blipStore(document.get());
    ASSERT_TRUE(store);
    // Two empty entries for the numbers 1 and 2, then the added picture as number 3. Without them
    // it would become number 1 and turn up as the second slide's background.
    ASSERT_EQ(store->rgfb.size(), 3u);
    EXPECT_EQ(store->rgfb[2]->m_pContainedObject_.get(), added->m_pOfficeArtFBSE);

    Ref<PresentationDocument> again = savedAndReadBack(document.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(backgroundType(again.get()), kTessaryFillNone);
    ASSERT_EQ(again->m_pPPTInfo->m_pImages.size(), 3u);
    // The empty entries come back as nulls in their places, so the added picture is still found at
    // index 2.
    EXPECT_FALSE(again->m_pPPTInfo->m_pImages[0]);
    EXPECT_FALSE(again->m_pPPTInfo->m_pImages[1]);
    ASSERT_TRUE(again->m_pPPTInfo->m_pImages[2]);
    const OfficeArtBlip* read = again->m_pPPTInfo->m_pImages[2].get();
    EXPECT_EQ(Bytes(read->m_data, read->m_data + read->m_ulDataLength), png);
}
