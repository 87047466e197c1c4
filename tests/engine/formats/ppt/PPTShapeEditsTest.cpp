// Edits of kept shapes and pages written into a slide show's records: the drawing order, deleted
// shapes and the counters, a shape's placeholder kind and geometry, page backgrounds and slide
// flags.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtClientRecords.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/ppt/records/PPTDocumentRecords.h"
#include "engine/formats/ppt/records/PPTShapeTextRecords.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/formats/ppt/records/PPTSlidePartRecords.h"
#include "engine/formats/ppt/records/PPTSlideShowRecords.h"
#include "engine/formats/ppt/records/PPTStructures.h"
#include "engine/formats/ppt/records/PPTTextRecords.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ppt/PPTSavedAndReadAgain.h"

using namespace tsr;

namespace {

OfficeArtDgContainer* editedDrawing(Slide* slide) { return slide->m_pContainer->drawing->OfficeArtDg.get(); }

OfficeArtFDGG* editedDrawingGroupHead(PresentationDocument* document) {
    return &document->m_pPPTInfo->GetDocumentContainer()->drawingGroup->OfficeArtDgg->drawingGroup->head;
}

// The drawing's top-level list by shape id, the group's own record as "G".
std::vector<std::string> drawingOrder(OfficeArtDgContainer* drawing, const std::vector<OfficeArtSpContainer*>& named) {
    std::vector<std::string> order;
    for (const auto& block : drawing->groupShape->rgfb) {
        auto* shape = dynamic_cast<OfficeArtSpContainer*>(block->m_pContainedObject_.get());
        std::string name = "?";
        if (shape && shape->shapeProp && shape->shapeProp->fGroup) name = "G";
        for (size_t i = 0; i < named.size(); ++i)
            if (named[i] == shape) name = std::string(1, char('A' + i));
        order.push_back(name);
    }
    return order;
}

int32_t headerTextType(OfficeArtSpContainer* shape) {
    auto* box = dynamic_cast<PPTOfficeArtClientTextbox*>(shape->clientTextbox.get());
    int32_t type = -1, headers = 0;
    for (const auto& child : box ? box->rgChildRec_ : std::vector<Ref<TextClientDataSubContainerOrAtom>>())
        if (auto* header = cast<TextHeaderAtom>(child->m_pContainedItem_.get())) {
            if (!headers++) type = header->textType;
        }
    return headers == 1 ? type : -2 - headers;
}

uint32_t backgroundProperty(OfficeArtDgContainer* drawing, uint16_t id, bool* present = nullptr) {
    OfficeArtFOPT* options = drawing->shape ? drawing->shape->shapePrimaryOptions.get() : nullptr;
    OfficeArtFOPTE* entry = options ? options->GetProperty(id) : nullptr;
    if (present) *present = entry != nullptr;
    return entry ? entry->op : 0;
}

}  // namespace

TEST(PPTShapeEdits, DrawingOrderCountsDrawnObjectsOnly) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    OfficeArtDgContainer* drawing = editedDrawing(slide);
    PPTInfo* info = blank->m_pPPTInfo.get();
    DrawingContainer* page = slide->m_pContainer->drawing.get();
    struct Case {
        const char* name;
        size_t shape;  // A, B or C
        uint32_t index;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"C to the back", 2, 0, {"G", "C", "A", "B"}},
        {"A to the front", 0, 2, {"G", "B", "C", "A"}},
        {"B one up", 1, 1, {"G", "A", "B", "C"}},
        {"an index past the end is the front", 0, 7, {"G", "B", "C", "A"}},
        {"the largest index is the front", 0, 0xFFFFFFFFu, {"G", "B", "C", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // [group record, A, B, C] each time.
        while (drawing->groupShape->rgfb.size() > 1) drawing->groupShape->rgfb.pop_back();
        std::vector<OfficeArtSpContainer*> shapes;
        for (int i = 0; i < 3; ++i)
            shapes.push_back(PPTHelper::AddRectangleToSlide(slide->m_pContainer, 0, 0, 1, 1, info));
        PPTHelper::SetDrawingShapeIndex(page, shapes[c.shape], c.index, info);
        EXPECT_EQ(drawingOrder(drawing, shapes), c.order);
    }
    // A shape the drawing does not hold, or none, changes nothing.
    const auto order = drawingOrder(drawing, {});
    Ref<PPTOfficeArtSpContainer> stranger = make<PPTOfficeArtSpContainer>();
    PPTHelper::SetDrawingShapeIndex(page, stranger.get(), 0, info);
    PPTHelper::SetDrawingShapeIndex(page, nullptr, 0, info);
    PPTHelper::SetDrawingShapeIndex(nullptr, stranger.get(), 0, info);
    EXPECT_EQ(drawingOrder(drawing, {}), order);
}

TEST(PPTShapeEdits, DeletingAShapeTakesItOutOfItsDrawingAndTheCounters) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    OfficeArtDgContainer* drawing = editedDrawing(slide);
    QuilletRectangle* kept = slide->NewRectangle(0, 0, 1, 1);
    // Held here: the model lets go of the object and the drawing of its record.
    Ref<QuilletEllipse> gone(slide->NewEllipse(1, 1, 2, 2));
    Ref<OfficeArtSpContainer> goneRecord(gone->m_pShapeContainer);
    const uint32_t csp = drawing->drawingData->csp, saved = editedDrawingGroupHead(blank.get())->cspSaved;
    const size_t blocks = drawing->groupShape->rgfb.size();
    slide->DeleteObject(gone.get());
    EXPECT_EQ(drawing->drawingData->csp, csp - 1);
    EXPECT_EQ(editedDrawingGroupHead(blank.get())->cspSaved, saved - 1);
    ASSERT_EQ(drawing->groupShape->rgfb.size(), blocks - 1);
    EXPECT_EQ(drawing->groupShape->rgfb.back()->m_pContainedObject_.get(), kept->m_pShapeContainer);
    // Deleting it again, or a shape of no drawing, changes nothing.
    PPTHelper::DeleteShape(slide->m_pContainer, goneRecord.get(), nullptr, blank->m_pPPTInfo.get());
    EXPECT_EQ(drawing->groupShape->rgfb.size(), blocks - 1);
    EXPECT_EQ(drawing->drawingData->csp, csp - 1);

    // The counters stop at 0.
    drawing->drawingData->csp = 0;
    editedDrawingGroupHead(blank.get())->cspSaved = 0;
    slide->DeleteObject(kept);
    EXPECT_EQ(drawing->drawingData->csp, 0u);
    EXPECT_EQ(editedDrawingGroupHead(blank.get())->cspSaved, 0u);
    EXPECT_EQ(drawing->groupShape->rgfb.size(), blocks - 2);
}

TEST(PPTShapeEdits, APlaceholderKindSetsTheShapesTextType) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Slide* slide = blank->FindSlideByIndex(0);
    struct Case {
        int32_t kind, textType;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {3, 6}, {4, 5}, {5, 2}, {17, 4}, {28, 4}, {-1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A line has no text box; one is made with a header of the type.
        OfficeArtSpContainer* line = slide->NewLine(0, 0, 1, 1)->m_pShapeContainer;
        ASSERT_FALSE(line->clientTextbox);
        PPTHelper::SetShapeType(line, c.kind, info);
        EXPECT_EQ(headerTextType(line), c.textType);
        // A box with a header has that one changed, none added.
        OfficeArtSpContainer* rectangle = slide->NewRectangle(0, 0, 1, 1)->m_pShapeContainer;
        PPTHelper::SetShapeType(rectangle, c.kind, info);
        EXPECT_EQ(headerTextType(rectangle), c.textType);
    }
}

TEST(PPTShapeEdits, GeometryValuesPathAndVerticesGoToTheShapesProperties) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Ref<PPTOfficeArtSpContainer> shape = make<PPTOfficeArtSpContainer>();
    PPTHelper::SetShapeGeometryValue(shape.get(), -5400, 0x0148, info);
    PPTHelper::SetShapeGeometryValue(shape.get(), 10800, 0x0148, info);
    PPTHelper::SetShapePath(shape.get(), 4, info);
    OfficeArtFOPT* options = shape->shapePrimaryOptions.get();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->fopt.size(), 2u);
    EXPECT_EQ(options->GetProperty(0x0148)->op, 10800u);
    EXPECT_EQ(options->GetProperty(0x0144)->op, 4u);

    Ref<IMsoArray> vertices = make<IMsoArray>();
    vertices->nElems = vertices->nElemsAlloc = 2;
    vertices->cbElem = 4;
    vertices->data = {1, 0, 2, 0, 3, 0, 4, 0};
    PPTHelper::SetShapeVertices(shape.get(), vertices.get(), info);
    vertices->nElems = vertices->nElemsAlloc = 1;
    vertices->data = {9, 0, 9, 0};
    PPTHelper::SetShapeVertices(shape.get(), vertices.get(), info);
    OfficeArtFOPTE* entry = options->GetProperty(0x0145);
    ASSERT_TRUE(entry && entry->opid.fComplex);
    EXPECT_EQ(entry->op, 10u);
    EXPECT_EQ(
        std::vector<uint8_t>(options->GetComplexData(), options->GetComplexData() + options->GetComplexDataLength()),
        (std::vector<uint8_t>{1, 0, 1, 0, 4, 0, 9, 0, 9, 0}));
    PPTHelper::SetShapeVertices(shape.get(), nullptr, info);
    EXPECT_FALSE(options->GetProperty(0x0145));
    EXPECT_EQ(options->GetComplexDataLength(), 0u);
}

TEST(PPTShapeEdits, SlideBackgroundColourPictureAndNone) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    PPTInfo* info = blank->m_pPPTInfo.get();
    Slide* slide = blank->FindSlideByIndex(0);
    OfficeArtDgContainer* drawing = editedDrawing(slide);
    SlideFlags& flags = slide->m_pContainer->slideAtom->slideFlags;
    ASSERT_TRUE(flags.fMasterBackground);

    // A colour: the background shape's fill, marked as the background, no longer the master's.
    slide->SetBackgroundColor(0x336699FF);
    ASSERT_TRUE(drawing->shape && drawing->shape->shapeProp);
    EXPECT_TRUE(drawing->shape->shapeProp->fBackground);
    EXPECT_EQ(backgroundProperty(drawing, 0x0181) & 0xFFFFFFu, 0x996633u);
    EXPECT_EQ(backgroundProperty(drawing, 0x033F) & 0x00010001u, 0x00010001u);
    EXPECT_FALSE(flags.fMasterBackground);
    PPTHelper::SetSlideFillType(slide->m_pContainer, 1, info);
    EXPECT_FALSE(flags.fMasterBackground);
    // Taking away a picture the page does not have keeps its colour, in the model and the records.
    slide->GetBackground()->SetImage(nullptr);
    EXPECT_EQ(slide->GetBackground()->GetFillType(), kTessaryFillSolid);
    EXPECT_FALSE(flags.fMasterBackground);
    EXPECT_EQ(backgroundProperty(drawing, 0x0181) & 0xFFFFFFu, 0x996633u);
    PPTHelper::SetSlideFillType(slide->m_pContainer, 0, info);
    EXPECT_TRUE(flags.fMasterBackground);

    // A picture, then none: fill type 3 with the picture's id, then 0 with its entry emptied.
    Ref<ImageAttributes1> picture = make<ImageAttributes1>();
    picture->m_pData_ = Data::create(tsr::testing::ReadFileBytes(tsr::testing::FixturePath("light/pictures/rgb.png")));
    picture->m_type = ImageAttributes1::PNG;
    slide->GetBackground()->SetImage(picture.get());
    Ref<OfficeArtFBSE> entry = slide->m_pOfficeArtFBSE_;
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetInstance(), 6);
    EXPECT_EQ(backgroundProperty(drawing, 0x0180), 3u);
    EXPECT_EQ(backgroundProperty(drawing, 0x0186), 1u);
    EXPECT_FALSE(flags.fMasterBackground);
    ASSERT_EQ(info->m_pImages.size(), 1u);
    slide->GetBackground()->SetImage(nullptr);
    EXPECT_FALSE(slide->m_pOfficeArtFBSE_);
    EXPECT_EQ(entry->GetInstance(), 0);
    EXPECT_EQ(entry->btWin32, 0u);
    EXPECT_FALSE(info->m_pImages[0]);
    EXPECT_EQ(backgroundProperty(drawing, 0x0180), 0u);
    EXPECT_TRUE(flags.fMasterBackground);

    // Set twice, the first picture's entry is emptied and the second takes a new one.
    slide->GetBackground()->SetImage(picture.get());
    slide->GetBackground()->SetImage(picture.get());
    EXPECT_EQ(info->m_pImages.size(), 3u);
    EXPECT_FALSE(info->m_pImages[1]);
    EXPECT_EQ(backgroundProperty(drawing, 0x0186), 3u);

    // A notes page's background picture in its notes drawing, with the notes atom's flag.
    Ref<PresentationDocument> withNotes = PPTReaderWriter::NewPresentationForPPT();
    withNotes->FindSlideByIndex(0)->GetSlideNotes()->SetNotesDocument(make<Document1>().get());
    SlideBase* notesPage = withNotes->FindSlideByIndex(0)->GetSlideNotes()->GetNotesSlide();
    ASSERT_TRUE(notesPage && notesPage->m_pNotesContainer);
    notesPage->GetBackground()->SetImage(picture.get());
    EXPECT_EQ(backgroundProperty(notesPage->m_pNotesContainer->drawing->OfficeArtDg.get(), 0x0180), 3u);
    EXPECT_FALSE(notesPage->m_pNotesContainer->notesAtom->slideFlags.fMasterBackground);
    EXPECT_TRUE(notesPage->m_pOfficeArtFBSE_);
}

TEST(PPTShapeEdits, HiddenSlidesAndHiddenBackgroundGraphics) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    auto* container = cast<SlideContainer>(slide->m_pContainer);
    container->slideShowSlideInfoAtom = nullptr;
    slide->SetHidden(true);
    ASSERT_TRUE(container->slideShowSlideInfoAtom);
    EXPECT_TRUE(container->slideShowSlideInfoAtom->fHidden);
    slide->SetHidden(false);
    EXPECT_FALSE(container->slideShowSlideInfoAtom->fHidden);

    slide->SetHideBackgroundGraphics(true);
    EXPECT_FALSE(container->slideAtom->slideFlags.fMasterObjects);
    slide->SetHideBackgroundGraphics(false);
    EXPECT_TRUE(container->slideAtom->slideFlags.fMasterObjects);
    // A master's container takes the flag too.
    SlideBase* master = blank->FindMasterSlideByIndex(0);
    master->SetHideBackgroundGraphics(true);
    EXPECT_FALSE(master->m_pContainer->slideAtom->slideFlags.fMasterObjects);
}

namespace {

// A page's drawn objects in order, groups walked, the drawing's background shape left out: the
// kind of each and its left edge in inches.
std::vector<std::string> drawnObjectsInOrder(TessaryObjectBase* object) {
    std::vector<std::string> out;
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects) {
            std::vector<std::string> inner = drawnObjectsInOrder(member.get());
            out.insert(out.end(), inner.begin(), inner.end());
        }
        return out;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !shape->m_pShapeContainer || IsDrawingBackgroundShape(shape)) return out;
    const char* kind = cast<QuilletEllipse>(shape) ? "ellipse" : cast<QuilletRectangle>(shape) ? "rectangle" : "other";
    double left = 0, top = 0, right = 0, bottom = 0;
    shape->GetExtent(&left, &top, &right, &bottom);
    out.push_back(std::string(kind) + " at " + std::to_string(int(left)));
    return out;
}

}  // namespace

// The drawing's own shape, kept after its group, holds the page's background; a file may leave it
// without the background flag, and it is then a drawn object as well. Drawn behind the group's
// shapes, it is the page's first object, so that shapes added in front of everything land in the
// records' order too, and the page keeps its own background colour.
TEST(PPTShapeEdits, AnUnflaggedBackgroundShapeStaysBehindTheShapesAdded) {
    Ref<PresentationDocument> blank = PPTReaderWriter::NewPresentationForPPT();
    Slide* slide = blank->FindSlideByIndex(0);
    slide->NewEllipse(1, 1, 2, 2);
    slide->SetBackgroundColor(0x336699FF);
    OfficeArtDgContainer* drawing = editedDrawing(slide);
    ASSERT_TRUE(drawing->shape && drawing->shape->shapeProp);
    drawing->shape->shapeProp->fBackground = false;

    Ref<PresentationDocument> read = tsr::testing::PPTSavedAndReadAgain(blank.get());
    ASSERT_TRUE(read);
    Slide* readSlide = read->FindSlideByIndex(0);
    const std::vector<std::string> asRead = drawnObjectsInOrder(readSlide->m_pTopLevelObjects.get());
    ASSERT_EQ(asRead, (std::vector<std::string>{"rectangle at 0", "ellipse at 1"}));
    readSlide->NewRectangle(3, 3, 4, 4);
    readSlide->NewEllipse(5, 5, 6, 6);
    const std::vector<std::string> edited = drawnObjectsInOrder(readSlide->m_pTopLevelObjects.get());

    Ref<PresentationDocument> again = tsr::testing::PPTSavedAndReadAgain(read.get());
    ASSERT_TRUE(again);
    Slide* againSlide = again->FindSlideByIndex(0);
    EXPECT_EQ(drawnObjectsInOrder(againSlide->m_pTopLevelObjects.get()), edited);
    EXPECT_EQ(edited.back(), "ellipse at 5");
    ASSERT_TRUE(againSlide->m_pBackground);
    EXPECT_EQ(againSlide->m_pBackground->GetFillType(), kTessaryFillSolid);
    EXPECT_EQ(againSlide->m_pBackground->GetColor_(), 0x336699FFu);
}

namespace {

// The first shape placed by a child anchor (one inside a group), groups walked in order.
TessaryGraphicObjectBase* firstGroupMember(TessaryObjectBase* object) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects)
            if (TessaryGraphicObjectBase* found = firstGroupMember(member.get())) return found;
        return nullptr;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    return shape && shape->m_pShapeContainer && shape->m_pShapeContainer->childAnchor ? shape : nullptr;
}

// The shape read back stands in the box the edited one had, within two master units (1/576 inch).
void expectReadInTheBox(TessaryGraphicObjectBase* edited, TessaryGraphicObjectBase* read) {
    double left = 0, top = 0, right = 0, bottom = 0;
    edited->GetExtent(&left, &top, &right, &bottom);
    double readLeft = 0, readTop = 0, readRight = 0, readBottom = 0;
    read->GetExtent(&readLeft, &readTop, &readRight, &readBottom);
    EXPECT_NEAR(readLeft, left, 2.0 / 576);
    EXPECT_NEAR(readTop, top, 2.0 / 576);
    EXPECT_NEAR(readRight, right, 2.0 / 576);
    EXPECT_NEAR(readBottom, bottom, 2.0 / 576);
}

}  // namespace

// A shape inside a group keeps, as one on the page does, its box turned by a quarter where its
// rotation is about a quarter or three quarters; turned to such a rotation, the box written must
// read back as the box the model holds, for every quarter and a rotation of many turns.
TEST(PPTShapeEdits, AShapeInAGroupTurnedByAQuarterReadsBackInItsBox) {
    const double kQuarter = 1.5707963267948966;
    const double rotations[] = {kQuarter, 2 * kQuarter, 3 * kQuarter, -183.26161737};
    for (double rotation : rotations) {
        SCOPED_TRACE(rotation);
        ErrorOb error;
        Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/drawing.ppt"));
        Ref<PresentationDocument> deck = PPTReaderWriter::PresentationFromPPTFile(path.get(), &error, nullptr);
        ASSERT_TRUE(deck);
        TessaryGraphicObjectBase* member = firstGroupMember(deck->FindSlideByIndex(0)->m_pTopLevelObjects.get());
        ASSERT_TRUE(member);
        member->SetRotation(rotation);
        double left = 0, top = 0, right = 0, bottom = 0;
        member->GetExtent(&left, &top, &right, &bottom);
        ASSERT_GT(std::fabs((right - left) - (bottom - top)), 0.1);  // a square box would not show a turn

        Ref<PresentationDocument> read = tsr::testing::PPTSavedAndReadAgain(deck.get());
        ASSERT_TRUE(read);
        TessaryGraphicObjectBase* readMember = firstGroupMember(read->FindSlideByIndex(0)->m_pTopLevelObjects.get());
        ASSERT_TRUE(readMember);
        expectReadInTheBox(member, readMember);
    }
}

namespace {

// The page's drawn object in front, groups walked, the drawing's background shape left out.
TessaryGraphicObjectBase* frontDrawnShape(TessaryObjectBase* object) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (size_t i = group->m_pSubObjects.size(); i-- > 0;)
            if (TessaryGraphicObjectBase* found = frontDrawnShape(group->m_pSubObjects[i].get())) return found;
        return nullptr;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    return shape && shape->m_pShapeContainer && !IsDrawingBackgroundShape(shape) ? shape : nullptr;
}

}  // namespace

// A flat box (a side of no length) keeps its anchor turned by a quarter as any other does where
// its rotation says so, on the page and in a group: turned to such a rotation, and back, it must
// read back lying as the model holds it, not standing across its place.
TEST(PPTShapeEdits, AFlatShapeTurnedByAQuarterReadsBackInItsBox) {
    const double kQuarter = 1.5707963267948966;
    struct FlatCase {
        const char* name;
        bool inGroup;
        double width, height;  // inches; the page's shape is placed at 1, 1
        std::vector<double> rotations;  // set one after the other
    };
    const FlatCase cases[] = {
        {"across, a quarter", false, 2, 0, {kQuarter}},
        {"down, three quarters", false, 0, 1.5, {3 * kQuarter}},
        {"across, a sixth back", false, 2, 0, {-1.0492}},
        {"across, a quarter and back", false, 2, 0, {kQuarter, 0}},
        {"across in a group, a quarter", true, 0.8, 0, {kQuarter}},
    };
    for (const FlatCase& flat : cases) {
        SCOPED_TRACE(flat.name);
        Ref<PresentationDocument> deck;
        TessaryGraphicObjectBase* shape = nullptr;
        if (flat.inGroup) {
            ErrorOb error;
            Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/drawing.ppt"));
            deck = PPTReaderWriter::PresentationFromPPTFile(path.get(), &error, nullptr);
            ASSERT_TRUE(deck);
            shape = firstGroupMember(deck->FindSlideByIndex(0)->m_pTopLevelObjects.get());
            ASSERT_TRUE(shape);
            shape->SetSize(flat.width, flat.height);
        } else {
            deck = PPTReaderWriter::NewPresentationForPPT();
            shape = deck->FindSlideByIndex(0)->NewRectangle(1, 1, 1 + flat.width, 1 + flat.height);
        }
        for (double rotation : flat.rotations) shape->SetRotation(rotation);
        double width = 0, height = 0;
        shape->GetSize(&width, &height);
        ASSERT_TRUE(width == 0 || height == 0);

        Ref<PresentationDocument> read = tsr::testing::PPTSavedAndReadAgain(deck.get());
        ASSERT_TRUE(read);
        TessaryObjectGroup* objects = read->FindSlideByIndex(0)->m_pTopLevelObjects.get();
        TessaryGraphicObjectBase* readShape = flat.inGroup ? firstGroupMember(objects) : frontDrawnShape(objects);
        ASSERT_TRUE(readShape);
        expectReadInTheBox(shape, readShape);
    }
}

namespace {

// The first shape placed on the page by a client anchor, groups walked in order.
TessaryGraphicObjectBase* firstPageShape(TessaryObjectBase* object) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects)
            if (TessaryGraphicObjectBase* found = firstPageShape(member.get())) return found;
        return nullptr;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    OfficeArtSpContainer* container = shape ? shape->m_pShapeContainer : nullptr;
    return container && container->clientAnchor && !(container->shapeProp && container->shapeProp->fBackground)
               ? shape
               : nullptr;
}

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

Box boxOf(TessaryGraphicObjectBase* shape) {
    Box box;
    shape->GetExtent(&box.left, &box.top, &box.right, &box.bottom);
    return box;
}

}  // namespace

// A group shows its child space at its anchor, which a file may give another size (a group resized
// keeps its members' child anchors): an edit of a member takes the box on the slide back into the
// child space, as the reading takes it out, so the save reads back as edited. A moved shape keeps
// its size in the records as in the model, on the page and in a group.
TEST(PPTShapeEdits, EditedShapesReadBackInTheirBoxInGroupsShowingTheirChildSpaceResized) {
    struct GroupCase {
        const char* name;
        void (*resize)(OfficeArtSpContainer* group);
    };
    const GroupCase groups[] = {
        {"as the child space", [](OfficeArtSpContainer*) {}},
        {"child space three times as wide",
         [](OfficeArtSpContainer* group) {
             OfficeArtFSPGR* space = group->shapeGroup.get();
             space->xRight = space->xLeft + 3 * (space->xRight - space->xLeft);
         }},
        {"anchor half as wide again and twice as tall",
         [](OfficeArtSpContainer* group) {
             auto* anchor = dynamic_cast<PPTOfficeArtClientAnchor*>(group->clientAnchor.get());
             auto* rect = cast<SmallRectStruct>(anchor->clientAnchorData->m_pContainedItem_.get());
             rect->right = int16_t(rect->left + (rect->right - rect->left) * 3 / 2);
             rect->bottom = int16_t(rect->top + (rect->bottom - rect->top) * 2);
         }},
    };
    struct EditCase {
        const char* name;
        void (*edit)(TessaryGraphicObjectBase* shape, const Box& box);
    };
    const EditCase edits[] = {
        {"turned to no rotation", [](TessaryGraphicObjectBase* shape, const Box&) { shape->SetRotation(0); }},
        {"turned a quarter",
         [](TessaryGraphicObjectBase* shape, const Box&) { shape->SetRotation(1.5707963267948966); }},
        {"moved",
         [](TessaryGraphicObjectBase* shape, const Box& box) { shape->SetPosition(box.left + 0.31, box.top + 0.17); }},
        {"sized", [](TessaryGraphicObjectBase* shape, const Box&) { shape->SetSize(0.93, 0.41); }},
    };
    for (const GroupCase& groupCase : groups) {
        for (const EditCase& editCase : edits) {
            for (const bool inGroup : {true, false}) {
                // A shape on the page is not the group's: one group case shows it.
                if (!inGroup && &groupCase != &groups[0]) continue;
                SCOPED_TRACE(std::string(groupCase.name) + ", " + editCase.name +
                             (inGroup ? ", in the group" : ", on the page"));
                ErrorOb error;
                Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/drawing.ppt"));
                Ref<PresentationDocument> original =
                    PPTReaderWriter::PresentationFromPPTFile(path.get(), &error, nullptr);
                ASSERT_TRUE(original);
                TessaryGraphicObjectBase* member =
                    firstGroupMember(original->FindSlideByIndex(0)->m_pTopLevelObjects.get());
                ASSERT_TRUE(member);
                auto* group = cast<TessaryObjectGroup>(member->m_pParent);
                ASSERT_TRUE(group && group->m_pShapeContainer && group->m_pShapeContainer->shapeGroup &&
                            group->m_pShapeContainer->clientAnchor);
                groupCase.resize(group->m_pShapeContainer);
                // Read again, the deck shows the group as resized.
                Ref<PresentationDocument> deck = tsr::testing::PPTSavedAndReadAgain(original.get());
                ASSERT_TRUE(deck);
                TessaryObjectBase* page = deck->FindSlideByIndex(0)->m_pTopLevelObjects.get();
                TessaryGraphicObjectBase* shape = inGroup ? firstGroupMember(page) : firstPageShape(page);
                ASSERT_TRUE(shape);
                editCase.edit(shape, boxOf(shape));
                const Box edited = boxOf(shape);

                Ref<PresentationDocument> read = tsr::testing::PPTSavedAndReadAgain(deck.get());
                ASSERT_TRUE(read);
                TessaryObjectBase* readPage = read->FindSlideByIndex(0)->m_pTopLevelObjects.get();
                TessaryGraphicObjectBase* readShape = inGroup ? firstGroupMember(readPage) : firstPageShape(readPage);
                ASSERT_TRUE(readShape);
                const Box readBox = boxOf(readShape);
                // Two master units (1/576 inch each): a child unit shown twice as large stands up to
                // one from the place asked for, and the reading truncates.
                EXPECT_NEAR(readBox.left, edited.left, 2.0 / 576);
                EXPECT_NEAR(readBox.top, edited.top, 2.0 / 576);
                EXPECT_NEAR(readBox.right, edited.right, 2.0 / 576);
                EXPECT_NEAR(readBox.bottom, edited.bottom, 2.0 / 576);
            }
        }
    }
}

namespace {

// A page's drawn objects in drawing order, groups walked, the drawing's background shape left out:
// each one's box, and whether a group places it.
struct DrawnBox {
    Box box;
    bool grouped = false;
};

void collectDrawnBoxes(TessaryObjectBase* object, std::vector<DrawnBox>* out) {
    if (auto* group = cast<TessaryObjectGroup>(object)) {
        for (const auto& member : group->m_pSubObjects) collectDrawnBoxes(member.get(), out);
        return;
    }
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !shape->m_pShapeContainer || IsDrawingBackgroundShape(shape)) return;
    out->push_back({boxOf(shape), !shape->m_pShapeContainer->clientAnchor && shape->m_pShapeContainer->childAnchor});
}

std::vector<DrawnBox> drawnBoxes(PresentationDocument* deck) {
    std::vector<DrawnBox> boxes;
    collectDrawnBoxes(deck->FindSlideByIndex(0)->m_pTopLevelObjects.get(), &boxes);
    return boxes;
}

// The "object X Y W H" lines of each file lo_formatting.py lists, by the file's name.
std::map<std::string, std::vector<std::string>> libreOfficeObjectLines(const std::string& output) {
    std::map<std::string, std::vector<std::string>> files;
    std::vector<std::string>* current = nullptr;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("file ", 0) == 0) current = &files[line.substr(5)];
        else if (current && line.rfind("object ", 0) == 0) current->push_back(line);
    }
    return files;
}

}  // namespace

// A member edited past its group's box (drawing.ppt's group of a rectangle and a group of an
// ellipse and a polygon): the groups' child spaces and anchors take the members' new union, so
// that a reader fitting a group's members into its anchor, as LibreOffice's does, shows each member
// where the model has it; before, the grown member and every other one were squeezed back into the
// old box. Every object reads back in its box through our reader too; those not in the groups stand
// in LibreOffice where they stood before.
TEST(PPTShapeEdits, AMemberEditedPastItsGroupsBoxKeepsEveryMemberWhereItIs) {
    struct MemberEdit {
        const char* name;
        bool nested;  // the inner group's member, else the outer group's own
        bool last;  // its last member, else its first
        void (*edit)(TessaryGraphicObjectBase* shape, const Box& box);
    };
    const MemberEdit cases[] = {
        {"taller past both groups' bottom", true, true,
         [](TessaryGraphicObjectBase* shape, const Box& box) {
             shape->SetSize(box.right - box.left, box.bottom - box.top + 2);
         }},
        {"moved past the outer group's left and top", false, false,
         [](TessaryGraphicObjectBase* shape, const Box& box) { shape->SetPosition(box.left - 0.3, box.top - 1); }},
        {"narrowed inside both groups' right edge", true, true,
         [](TessaryGraphicObjectBase* shape, const Box& box) { shape->SetSize(0.2, box.bottom - box.top); }},
    };
    tsr::testing::TemporaryFolder folder;
    std::string arguments = " '" + tsr::testing::FixturePath("ppt/drawing.ppt") + "'";
    std::vector<std::vector<DrawnBox>> editedBoxes;
    for (const MemberEdit& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorOb error;
        Ref<String> path = String::fromUTF8(tsr::testing::FixturePath("ppt/drawing.ppt"));
        Ref<PresentationDocument> deck = PPTReaderWriter::PresentationFromPPTFile(path.get(), &error, nullptr);
        ASSERT_TRUE(deck);
        TessaryGraphicObjectBase* first = firstGroupMember(deck->FindSlideByIndex(0)->m_pTopLevelObjects.get());
        ASSERT_TRUE(first);
        auto* outer = cast<TessaryObjectGroup>(first->m_pParent);
        TessaryObjectGroup* inner = nullptr;
        for (const auto& member : outer->m_pSubObjects)
            if (auto* group = cast<TessaryObjectGroup>(member.get())) inner = group;
        ASSERT_TRUE(inner);
        TessaryObjectGroup* owner = c.nested ? inner : outer;
        auto* shape =
            cast<TessaryGraphicObjectBase>((c.last ? owner->m_pSubObjects.back() : owner->m_pSubObjects.front()).get());
        ASSERT_TRUE(shape);
        c.edit(shape, boxOf(shape));
        const std::vector<DrawnBox> edited = drawnBoxes(deck.get());

        Ref<Data> saved = PPTReaderWriter::PresentationToPPTData(deck.get(), &error, nullptr);
        ASSERT_TRUE(saved);
        Ref<PresentationDocument> read = PPTReaderWriter::PresentationFromPPTData(saved.get(), &error, nullptr);
        ASSERT_TRUE(read);
        const std::vector<DrawnBox> readBoxes = drawnBoxes(read.get());
        ASSERT_EQ(readBoxes.size(), edited.size());
        for (size_t i = 0; i < edited.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(readBoxes[i].box.left, edited[i].box.left, 2.0 / 576);
            EXPECT_NEAR(readBoxes[i].box.top, edited[i].box.top, 2.0 / 576);
            EXPECT_NEAR(readBoxes[i].box.right, edited[i].box.right, 2.0 / 576);
            EXPECT_NEAR(readBoxes[i].box.bottom, edited[i].box.bottom, 2.0 / 576);
        }
        const std::string name = "edit" + std::to_string(editedBoxes.size()) + ".ppt";
        ASSERT_TRUE(saved->writeToFile(folder.native(name).c_str(), true));
        arguments += " '" + folder.native(name) + "'";
        editedBoxes.push_back(edited);
    }

    const auto run = tsr::testing::RunPythonChecker(tsr::testing::FixturePath("ppt/lo_formatting.py") + arguments);
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << "LibreOffice or lxml is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    const auto files = libreOfficeObjectLines(run.output);
    ASSERT_EQ(files.count("drawing.ppt"), 1u) << run.output;
    const std::vector<std::string>& source = files.at("drawing.ppt");
    for (size_t n = 0; n < editedBoxes.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        const std::string name = "edit" + std::to_string(n) + ".ppt";
        ASSERT_EQ(files.count(name), 1u) << run.output;
        const std::vector<std::string>& lines = files.at(name);
        const std::vector<DrawnBox>& edited = editedBoxes[n];
        ASSERT_EQ(lines.size(), edited.size()) << run.output;
        ASSERT_EQ(source.size(), edited.size()) << run.output;
        for (size_t i = 0; i < edited.size(); ++i) {
            SCOPED_TRACE(lines[i]);
            if (!edited[i].grouped) {
                EXPECT_EQ(lines[i], source[i]);
                continue;
            }
            double x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "object %lf %lf %lf %lf", &x, &y, &w, &h), 4);
            const Box& box = edited[i].box;
            // LibreOffice's lengths are hundredths of a millimetre.
            EXPECT_NEAR(x, box.left, 0.005);
            EXPECT_NEAR(y, box.top, 0.005);
            EXPECT_NEAR(w, box.right - box.left, 0.005);
            EXPECT_NEAR(h, box.bottom - box.top, 0.005);
        }
    }
}
