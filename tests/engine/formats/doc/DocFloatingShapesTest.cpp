// Floating pictures and shapes in a kept file: the drawing layer made on first use, the anchors
// and blip indexes of the shapes already there when one is added or deleted, and the shape types
// of the shape operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/OfficeArtContent.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/model/WrapDistances.h"
#include "tests/engine/formats/doc/DocEditFixture.h"

namespace tsr {
namespace {

using tsr_doc_edit::EditDoc;
using tsr_doc_edit::editPlexCPs;

const uint8_t kFloatingPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7};
const uint8_t kFloatingJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2};

struct KeptFloating {
    EditDoc e{u"abcdefgh\r", 9};
    KeptFloating() {
        e.characterPages({{{0, 9}}});
        e.paragraphPages({{{0, 9, 0}}});
    }
    DOCDocument* doc() const { return e.doc.get(); }
    OfficeArtSpgrContainer* group() const { return doc()->m_pOAContent->GetDrawing(0)->container->groupShape.get(); }
    OfficeArtBStoreContainer* store() const { return doc()->m_pOAContent->DrawingGroupData->blipStore.get(); }
    static uint32_t anchorOf(const OfficeArtSpContainer* shape) {
        auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get());
        EXPECT_NE(anchor, nullptr);
        return anchor ? anchor->clientanchor : 0xFFFFFFFF;
    }
    static uint32_t pibOf(const OfficeArtSpContainer* shape) {
        const OfficeArtFOPTE* pib = shape->shapePrimaryOptions->GetProperty(0x0104);
        return pib ? pib->op : 0;
    }
    OfficeArtSpContainer* image(uint32_t cp, const uint8_t* bytes, uint32_t count, uint32_t type,
                                ObjectRef* holder = nullptr, const String* name = nullptr) {
        return doc()->InsertFloatingImage(cp, 100, 200, 1440, 720, type, bytes, count, name, holder,
                                          tsr::kUnstatedWrapDistances);
    }
};

std::u16string floatingText(const OfficeArtSpContainer* shape, uint16_t id) {
    const OfficeArtFOPTE* entry = shape->shapePrimaryOptions->GetProperty(id);
    if (!entry) return u"<none>";
    return entry->m_psText ? std::u16string(entry->m_psText->view()) : u"<no text>";
}

TEST(DocFloatingShapes, TheFirstShapeMakesTheDrawingLayerWithItsGroupShape) {
    KeptFloating k;
    ASSERT_EQ(k.doc()->m_pOAContent, nullptr);
    OfficeArtSpContainer* rectangle = k.doc()->InsertFloatingRectangle(2, 10, 20, 300, 400);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(k.e.text(), std::u16string(u"ab\x08"
                                         u"cdefgh\r"));
    const OfficeArtFDGGBlock* drawingGroup = k.doc()->m_pOAContent->DrawingGroupData->drawingGroup.get();
    ASSERT_NE(drawingGroup, nullptr);
    ASSERT_EQ(drawingGroup->Rgidcl.size(), 1u);
    EXPECT_EQ(drawingGroup->Rgidcl[0].dgid, 1u);
    EXPECT_EQ(drawingGroup->head.cidcl, 2u);
    EXPECT_EQ(drawingGroup->head.cdgSaved, 1u);
    // The group's own shape and the rectangle.
    EXPECT_EQ(drawingGroup->head.cspSaved, 2u);
    ASSERT_EQ(k.group()->rgfb.size(), 2u);
    auto* own = dynamic_cast<OfficeArtSpContainer*>(k.group()->rgfb[0]->m_pContainedObject_.get());
    ASSERT_TRUE(own && own->shapeProp && own->shapeGroup);
    EXPECT_TRUE(own->shapeProp->fGroup && own->shapeProp->fPatriarch);
    EXPECT_EQ(rectangle->shapeProp->spid, own->shapeProp->spid + 1);
    EXPECT_GE(drawingGroup->head.spidMax, rectangle->shapeProp->spid);
    // Its anchor: at the anchor character, in twips, relative to column and paragraph.
    EXPECT_EQ(editPlexCPs(k.doc()->m_pPlcspaMom.get()), (std::vector<uint32_t>{2, 10}));
    const Spa* spa = k.doc()->FindMainDocumentSpa(2);
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(spa->lid, rectangle->shapeProp->spid);
    EXPECT_EQ(spa->rca->left, 10);
    EXPECT_EQ(spa->rca->top, 20);
    EXPECT_EQ(spa->rca->right, 310);
    EXPECT_EQ(spa->rca->bottom, 420);
    EXPECT_EQ(spa->bx, 2);
    EXPECT_EQ(spa->by, 2);
    EXPECT_EQ(spa->wr, 0);
    EXPECT_FALSE(spa->fAnchorDock);
    EXPECT_EQ(KeptFloating::anchorOf(rectangle), 0u);
    // The inline form anchors at 0, 0 with its anchor locked.
    OfficeArtSpContainer* inlineShape = k.doc()->InsertInlineShape(0, 1, 500, 600);
    ASSERT_NE(inlineShape, nullptr);
    const Spa* locked = k.doc()->FindMainDocumentSpa(0);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->fAnchorDock);
    EXPECT_EQ(locked->rca->right, 500);
    EXPECT_EQ(KeptFloating::anchorOf(inlineShape), 0u);
    EXPECT_EQ(KeptFloating::anchorOf(rectangle), 1u);
}

TEST(DocFloatingShapes, EachShapeOperationMakesItsShapeType) {
    using Insert = OfficeArtSpContainer* (DOCDocument::*)(uint32_t, int16_t, int16_t, int16_t, int16_t);
    struct Case {
        Insert insert;
        uint16_t type;
        const char* name;
    };
    const Case cases[] = {{&DOCDocument::InsertFloatingDiamond, 4, "diamond"},
                          {&DOCDocument::InsertFloatingPentagon, 56, "pentagon"},
                          {&DOCDocument::InsertFloatingHexagon, 9, "hexagon"},
                          {&DOCDocument::InsertFloatingOctagon, 10, "octagon"},
                          {&DOCDocument::InsertFloatingLine, 20, "line"},
                          {&DOCDocument::InsertFloatingElbowConnector, 34, "elbow"},
                          {&DOCDocument::InsertFloatingCurvedConnector, 38, "curved"},
                          {&DOCDocument::InsertFloatingEllipse, 3, "ellipse"},
                          {&DOCDocument::InsertFloatingTriangle, 5, "triangle"},
                          {&DOCDocument::InsertFloatingRectangle, 1, "rectangle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptFloating k;
        OfficeArtSpContainer* shape = (k.doc()->*c.insert)(4, 0, 0, 100, 100);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->shapeProp->GetInstance(), c.type);
        EXPECT_EQ(k.doc()->FindMainDocumentSpa(4)->lid, shape->shapeProp->spid);
    }
    KeptFloating k;
    OfficeArtSpContainer* complex = k.doc()->InsertFloatingComplexShape(1, 183, 0, 0, 100, 100);
    ASSERT_NE(complex, nullptr);
    EXPECT_EQ(complex->shapeProp->GetInstance(), 183);
    // A position past the main story adds nothing.
    EXPECT_EQ(k.doc()->InsertFloatingRectangle(50, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(k.doc()->InsertFloatingImage(50, 0, 0, 1, 1, 2, kFloatingPng, sizeof kFloatingPng, nullptr, nullptr,
                                           tsr::kUnstatedWrapDistances),
              nullptr);
    EXPECT_EQ(k.e.text(), std::u16string(u"a\x08"
                                         u"bcdefgh\r"));
}

TEST(DocFloatingShapes, APictureBeforeAShapeTakesTheLowerAnchorAndItsEntryAndBytes) {
    KeptFloating k;
    OfficeArtSpContainer* rectangle = k.doc()->InsertFloatingRectangle(5, 0, 0, 100, 100);
    ObjectRef holder;
    OfficeArtSpContainer* picture = k.image(1, kFloatingPng, sizeof kFloatingPng, 2, &holder);
    ASSERT_TRUE(rectangle && picture);
    EXPECT_EQ(editPlexCPs(k.doc()->m_pPlcspaMom.get()), (std::vector<uint32_t>{1, 6, 11}));
    EXPECT_EQ(KeptFloating::anchorOf(picture), 0u);
    EXPECT_EQ(KeptFloating::anchorOf(rectangle), 1u);
    EXPECT_EQ(picture->shapeProp->GetInstance(), 75);
    EXPECT_EQ(KeptFloating::pibOf(picture), 1u);
    EXPECT_EQ(floatingText(picture, 0x0380), u"Picture 0");
    EXPECT_EQ(floatingText(picture, 0x0105), u"<none>");
    EXPECT_EQ(floatingText(picture, 0x0381), u"<none>");
    EXPECT_EQ(picture->shapePrimaryOptions->GetProperty(0x03BF)->op, 0x00220000u);
    EXPECT_EQ(k.doc()->FindMainDocumentSpa(1)->wr, 4);
    ASSERT_EQ(k.store()->rgfb.size(), 1u);
    auto* entry = dynamic_cast<OfficeArtFBSE*>(k.store()->rgfb[0]->m_pContainedObject_.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(holder.Object(), entry);
    EXPECT_EQ(entry->GetInstance(), 6);
    EXPECT_EQ(entry->cRef, 1u);
    EXPECT_EQ(k.store()->GetInstance(), 1);
    ASSERT_EQ(k.doc()->m_pOAContent->m_imageData.size(), 1u);
    const ImageData* image = k.doc()->m_pOAContent->m_imageData[0].get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_pOfficeArtFBSE.get(), entry);
    EXPECT_EQ(entry->size, image->m_data.size());
    // The picture record: header, uid, tag, then the bytes as given.
    const uint32_t header = 8 + 16 + 1;
    ASSERT_EQ(image->m_data.size(), header + sizeof kFloatingPng);
    EXPECT_EQ(std::vector<uint8_t>(image->m_data.begin() + header, image->m_data.end()),
              std::vector<uint8_t>(std::begin(kFloatingPng), std::end(kFloatingPng)));
    EXPECT_EQ(std::vector<uint8_t>(image->m_data.begin() + 8, image->m_data.begin() + 24),
              std::vector<uint8_t>(entry->rgbUid.data, entry->rgbUid.data + 16));

    // With a file name, its stub and the name itself.
    OfficeArtSpContainer* named =
        k.image(0, kFloatingJpeg, sizeof kFloatingJpeg, 1, nullptr, String::literal(u"holiday.jpg").get());
    EXPECT_EQ(floatingText(named, 0x0105), u"holiday");
    EXPECT_EQ(floatingText(named, 0x0381), u"holiday.jpg");
    EXPECT_EQ(floatingText(named, 0x0380), u"Picture 0");
    EXPECT_EQ(KeptFloating::pibOf(named), 2u);
    EXPECT_EQ(KeptFloating::anchorOf(picture), 1u);
    EXPECT_EQ(KeptFloating::anchorOf(rectangle), 2u);
}

TEST(DocFloatingShapes, DeletingTheFirstOfTwoPicturesRenumbersTheSecond) {
    KeptFloating k;
    ObjectRef firstEntry, secondEntry;
    OfficeArtSpContainer* first = k.image(1, kFloatingPng, sizeof kFloatingPng, 2, &firstEntry);
    OfficeArtSpContainer* second = k.image(4, kFloatingJpeg, sizeof kFloatingJpeg, 1, &secondEntry);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(KeptFloating::pibOf(second), 2u);
    EXPECT_EQ(KeptFloating::anchorOf(second), 1u);
    const size_t shapes = k.group()->rgfb.size();
    const uint32_t drawn = k.doc()->m_pOAContent->GetDrawing(0)->container->drawingData->csp;
    k.doc()->DeleteFloatingItem(1, first->shapeProp->spid, firstEntry.Object());
    EXPECT_EQ(k.e.text(), std::u16string(u"abc\x08"
                                         u"defgh\r"));
    EXPECT_EQ(KeptFloating::pibOf(second), 1u);
    EXPECT_EQ(KeptFloating::anchorOf(second), 0u);
    EXPECT_EQ(k.group()->rgfb.size(), shapes - 1);
    EXPECT_EQ(k.doc()->m_pOAContent->GetDrawing(0)->container->drawingData->csp, drawn - 1);
    ASSERT_EQ(k.store()->rgfb.size(), 1u);
    EXPECT_EQ(k.store()->rgfb[0]->m_pContainedObject_.get(), secondEntry.Object());
    EXPECT_EQ(k.store()->GetInstance(), 1);
    ASSERT_EQ(k.doc()->m_pOAContent->m_imageData.size(), 1u);
    EXPECT_EQ(k.doc()->m_pOAContent->m_imageData[0]->m_pOfficeArtFBSE.get(), secondEntry.Object());
    EXPECT_EQ(editPlexCPs(k.doc()->m_pPlcspaMom.get()), (std::vector<uint32_t>{3, 10}));
}

TEST(DocFloatingShapes, AnEntryStillShownByAnotherShapeStaysInTheStore) {
    KeptFloating k;
    ObjectRef entry;
    OfficeArtSpContainer* first = k.image(1, kFloatingPng, sizeof kFloatingPng, 2, &entry);
    OfficeArtSpContainer* second = k.image(3, kFloatingJpeg, sizeof kFloatingJpeg, 1);
    // A second shape showing the first picture, as files that share one picture hold it.
    static_cast<OfficeArtFBSE*>(entry.Object())->cRef = 2;
    k.doc()->DeleteFloatingItem(1, first->shapeProp->spid, entry.Object());
    EXPECT_EQ(k.store()->rgfb.size(), 2u);
    EXPECT_EQ(static_cast<OfficeArtFBSE*>(entry.Object())->cRef, 1u);
    EXPECT_EQ(k.doc()->m_pOAContent->m_imageData.size(), 2u);
    EXPECT_EQ(KeptFloating::pibOf(second), 2u);
    EXPECT_EQ(KeptFloating::anchorOf(second), 0u);
}

TEST(DocFloatingShapes, DeletionFindsAShapeInANestedGroupAndRenumbersItsNeighbours) {
    KeptFloating k;
    OfficeArtSpContainer* outer = k.doc()->InsertFloatingRectangle(1, 0, 0, 10, 10);
    OfficeArtSpContainer* inner = k.doc()->InsertFloatingEllipse(3, 0, 0, 10, 10);
    OfficeArtSpContainer* last = k.doc()->InsertFloatingTriangle(5, 0, 0, 10, 10);
    ASSERT_TRUE(outer && inner && last);
    // The ellipse moves into a group inside the main group, as a grouped drawing holds it.
    std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& top = k.group()->rgfb;
    Ref<OfficeArtSpgrContainerFileBlock> ellipseBlock = top[2];
    top.erase(top.begin() + 2);
    Ref<DOCOfficeArtSpgrContainer> nested = make<DOCOfficeArtSpgrContainer>();
    nested->rgfb.push_back(ellipseBlock);
    Ref<DOCOfficeArtSpgrContainerFileBlock> nestedBlock = make<DOCOfficeArtSpgrContainerFileBlock>();
    nestedBlock->SetContainedObject(nested);
    top.insert(top.begin() + 1, nestedBlock);

    const uint32_t saved = k.doc()->m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved;
    k.doc()->DeleteFloatingItem(3, inner->shapeProp->spid, nullptr);
    EXPECT_TRUE(nested->rgfb.empty());
    EXPECT_EQ(k.doc()->m_pOAContent->DrawingGroupData->drawingGroup->head.cspSaved, saved - 1);
    EXPECT_EQ(KeptFloating::anchorOf(outer), 0u);
    EXPECT_EQ(KeptFloating::anchorOf(last), 1u);
    EXPECT_EQ(editPlexCPs(k.doc()->m_pPlcspaMom.get()), (std::vector<uint32_t>{1, 4, 11}));
}

TEST(DocFloatingShapes, DeletingWhereNoAnchorStartsChangesNothing) {
    KeptFloating k;
    OfficeArtSpContainer* shape = k.doc()->InsertFloatingRectangle(2, 0, 0, 10, 10);
    const std::u16string text = k.e.text();
    const size_t shapes = k.group()->rgfb.size();
    k.doc()->DeleteFloatingItem(3, shape->shapeProp->spid, nullptr);
    EXPECT_EQ(k.e.text(), text);
    EXPECT_EQ(k.group()->rgfb.size(), shapes);
    EXPECT_EQ(editPlexCPs(k.doc()->m_pPlcspaMom.get()), (std::vector<uint32_t>{2, 10}));
    // The z-order is not part of the file: asking for one leaves the drawing as it was.
    k.doc()->SetZOrder(shape, 0);
    EXPECT_EQ(k.group()->rgfb.back()->m_pContainedObject_.get(), shape);
}

}  // namespace
}  // namespace tsr
