// The word-processing traverser: colours taken as plain RGB bytes whatever their flags, pictures
// resolved against the document's picture list, metro-blob text dropped, groups left open, and
// properties offered to a parent traverser first. Property tables are built byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/formats/doc/DOCTraverser.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "tests/engine/drawing/officeart/OfficeArtTestBytes.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/drawing/MetroBlob.h"

namespace tsr {
namespace {

struct DocTraverserEntry {
    uint16_t word;  // id with the bid and complex bits
    uint32_t op;
};

// A shape container of this type whose primary table holds these entries and complex data.
Ref<DOCOfficeArtSpContainer> docTraverserShape(uint16_t type, const std::vector<DocTraverserEntry>& entries,
                                               const std::vector<uint8_t>& area = {}) {
    std::vector<uint8_t> table;
    for (const auto& entry : entries) {
        tsr::testing::AppendLE16(table, entry.word);
        tsr::testing::AppendLE32(table, entry.op);
    }
    table.insert(table.end(), area.begin(), area.end());
    const std::vector<uint8_t> bytes = tsr::testing::OfficeArtRecordBytes(
        0xF, 0, 0xF004,
        tsr::testing::ConcatBytes(
            {tsr::testing::OfficeArtRecordBytes(2, type, 0xF00A, tsr::testing::LE32Bytes({2049, 0xA00})),
             tsr::testing::OfficeArtRecordBytes(3, uint16_t(entries.size()), 0xF00B, table)}));
    auto container = make<DOCOfficeArtSpContainer>();
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(container->Read(&stream));
    return container;
}

// The object a DOC traverser makes of the container, with info's pictures.
Ref<TessaryGraphicObjectBase> docTraversed(OfficeArtSpContainer* container, DocumentInfo_* info) {
    DOCTraverser traverser(info);
    container->Traverse(&traverser);
    return traverser.TakeCurrentShape();
}

TEST(DOCTraverser, ColoursAreTheirRGBBytesOpaqueWhateverTheFlags) {
    struct Case {
        const char* what;
        uint8_t red, green, blue;
        void (*flag)(OfficeArtCOLORREF*);
        uint32_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF*) {}, 0x123456FF},
        {"palette index", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->fPaletteIndex = true; }, 0x123456FF},
        {"palette RGB", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->fPaletteRGB = true; }, 0x123456FF},
        {"system RGB", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->fSystemRGB = true; }, 0x123456FF},
        {"scheme index", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->fSchemeIndex = true; }, 0x123456FF},
        {"system index", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->fSysIndex = true; }, 0x123456FF},
        {"ignored", 0x12, 0x34, 0x56, [](OfficeArtCOLORREF* c) { c->SetupFromOp(0xFF000000); }, 0x123456FF},
        {"black", 0, 0, 0, [](OfficeArtCOLORREF*) {}, 0x000000FF},
        {"black, scheme index", 0, 0, 0, [](OfficeArtCOLORREF* c) { c->fSchemeIndex = true; }, 0x000000FF},
        {"black, system index", 0, 0, 0, [](OfficeArtCOLORREF* c) { c->fSysIndex = true; }, 0x000000FF},
    };
    // clang-format on
    DOCTraverser traverser(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfficeArtCOLORREF color;
        color.red = c.red;
        color.green = c.green;
        color.blue = c.blue;
        c.flag(&color);
        EXPECT_EQ(traverser.GetColorFromOfficeArtCOLORREF(&color), c.expected);
    }
}

TEST(DOCTraverser, FillAndLineColoursReachTheShapeAsRGB) {
    auto info = make<DocumentInfo_>();
    // fillColor 0x563412 with the scheme-index flag, fFilled; lineColor 0xBBAA99 with the system-index flag.
    Ref<DOCOfficeArtSpContainer> container =
        docTraverserShape(1, {{0x0181, 0x08563412}, {0x01BF, 0x00100010}, {0x01C0, 0x10BBAA99}, {0x01FF, 0x00080008}});
    Ref<TessaryGraphicObjectBase> shape = docTraversed(container.get(), info.get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0x123456FFu);
    EXPECT_EQ(shape->GetLineStyle()->GetColor_(), 0x99AABBFFu);
}

TEST(DOCTraverser, APictureIsTakenByItsOneBasedIndexIntoTheDocumentsList) {
    auto info = make<DocumentInfo_>();
    auto first = make<OfficeArtBlipPNG>();
    const uint8_t firstBytes[] = {0x89, 'P', 'N', 'G', 1};
    first->SetData(firstBytes, sizeof firstBytes, true);
    auto second = make<OfficeArtBlipPNG>();
    const uint8_t secondBytes[] = {0x89, 'P', 'N', 'G', 2, 2};
    second->SetData(secondBytes, sizeof secondBytes, true);
    info->m_pImages = {first, second};
    struct Case {
        uint32_t index;
        size_t length;  // of the picture taken; 0 for none
    };
    for (const Case& c : {Case{1, 5}, Case{2, 6}, Case{0, 0}, Case{3, 0}, Case{0xFFFFFFFF, 0}}) {
        SCOPED_TRACE(c.index);
        Ref<TessaryGraphicObjectBase> shape =
            docTraversed(docTraverserShape(75, {{0x4104, c.index}}).get(), info.get());
        auto* picture = dynamic_cast<TessaryImage*>(shape.get());
        ASSERT_NE(picture, nullptr);
        const Data* data = picture->GetImage() ? picture->GetImage()->m_pData_.get() : nullptr;
        EXPECT_EQ(data ? data->length() : 0u, c.length);
    }
    // Without a write-back object there is no list and no picture.
    DOCTraverser bare(nullptr);
    docTraverserShape(75, {{0x4104, 1}})->Traverse(&bare);
    Ref<TessaryGraphicObjectBase> shape = bare.TakeCurrentShape();
    auto* picture = dynamic_cast<TessaryImage*>(shape.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(!picture->GetImage() || !picture->GetImage()->m_pData_);
}

TEST(DOCTraverser, TextInAMetroBlobNeverReachesTheShape) {
    const std::vector<uint8_t> blob = tsr::testing::MetroBlobWith(
        "<p:sp xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><p:txBody><a:bodyPr/>"
        "<a:p><a:r><a:t>Hidden</a:t></a:r></a:p></p:txBody></p:sp>");
    auto info = make<DocumentInfo_>();
    Ref<TessaryGraphicObjectBase> shape =
        docTraversed(docTraverserShape(1, {{0xC3A9, uint32_t(blob.size())}}, blob).get(), info.get());
    ASSERT_NE(shape, nullptr);
    // The blob's text was found (the text object is made for it) and dropped: the shape's text is
    // the default empty one of a new shape.
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(false);
    ASSERT_NE(text, nullptr);
    auto fresh = make<QuilletRectangle>(nullptr);
    EXPECT_EQ(text->GetDocument()->GetGlyphLength(), fresh->GetEmbeddedText(true)->GetDocument()->GetGlyphLength());
}

TEST(DOCTraverser, AGroupsOwnContainerLeavesNoCurrentShape) {
    auto info = make<DocumentInfo_>();
    auto container = make<DOCOfficeArtSpContainer>();
    container->GetOrCreateShapeProp(0)->SetFlags(0x1);  // fGroup
    DOCTraverser traverser(info.get());
    container->Traverse(&traverser);
    EXPECT_EQ(traverser.GetCurrentShape(), nullptr);
    ASSERT_EQ(traverser.m_pGroupStack.size(), 1u);
    EXPECT_EQ(traverser.m_pGroupStack[0]->m_pShapeContainer, container.get());
}

// A parent that takes the rotation property and nothing else.
class RotationTakingParent : public OfficeBinaryTraverserBase {
public:
    bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t*, uint32_t*) override {
        if (entry->opid.opid != 0x0004) return false;
        ++taken;
        return true;
    }
    int taken = 0;
};

TEST(DOCTraverser, AParentTraverserIsAskedFirst) {
    auto info = make<DocumentInfo_>();
    RotationTakingParent parent;
    DOCTraverser traverser(info.get());
    traverser.m_pParentTraverser = &parent;
    docTraverserShape(1, {{0x0004, 90u << 16}, {0x01CB, 25400}})->Traverse(&traverser);
    Ref<TessaryGraphicObjectBase> shape = traverser.TakeCurrentShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(parent.taken, 1);
    EXPECT_EQ(shape->GetRotation(), 0.0);  // the parent's, so not applied
    EXPECT_DOUBLE_EQ(shape->GetLineStyle()->GetThickness(), 2.0);  // 25400 EMU, handled by the base

    // Without a parent the rotation is applied.
    Ref<TessaryGraphicObjectBase> alone = docTraversed(docTraverserShape(1, {{0x0004, 90u << 16}}).get(), info.get());
    ASSERT_NE(alone, nullptr);
    EXPECT_NE(alone->GetRotation(), 0.0);
}

}  // namespace
}  // namespace tsr
