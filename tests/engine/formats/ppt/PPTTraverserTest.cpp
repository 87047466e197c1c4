// The slide-show traverser's own answers, asked directly of a small chain of traversers: the main
// reader, the OfficeArt visitor it makes, and a short-lived reader below that for a shape's text.
// The paragraph count, the master-shape test, properties and pictures, and a metro blob's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"
#include "engine/formats/ppt/PPTTraverser.h"
#include "engine/formats/ppt/records/PPTSlideContainers.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/drawing/officeart/OfficeArtTestTables.h"
#include "tests/support/drawing/MetroBlob.h"

using namespace tsr;

namespace {

// The three traversers of one slide's reading, linked as the reader links them.
struct PPTTraverserChain {
    Ref<PPTTraverserImpl> main = make<PPTTraverserImpl>(nullptr);
    Ref<OfficeBinaryTraverserBase> drawing = main->CreateOfficeArtTraverser();
    Ref<PPTTraverserImpl> text = make<PPTTraverserImpl>(nullptr);
    PPTTraverserChain() { text->m_pParentTraverser = drawing.get(); }
};

// A parent that takes every property, or none, and counts what it was offered.
class CountingParentTraverser : public OfficeBinaryTraverserBase {
public:
    explicit CountingParentTraverser(bool takes) : m_takes(takes) {}
    bool HandleProperty(OfficeArtFOPTE*, const uint8_t*, uint32_t*) override {
        ++m_offered;
        return m_takes;
    }
    bool m_takes;
    int m_offered = 0;
};

Ref<OfficeArtBlipPNG> pptTraverserPicture(uint32_t length) {
    auto picture = make<OfficeArtBlipPNG>();
    std::vector<uint8_t> bytes(length, 0x50);
    picture->SetData(bytes.data(), length, true);
    return picture;
}

size_t pictureLength(const ImageAttributes1* image) { return image && image->m_pData_ ? image->m_pData_->length() : 0; }

// The texts of the document's paragraphs, runs joined.
std::vector<std::string> paragraphTexts(Document1* document) {
    std::vector<std::string> texts;
    Section1* section = document->GetSection(0);
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObject(i));
        if (!paragraph) continue;
        std::string text;
        for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j)
            if (auto* run = dynamic_cast<TextRun*>(paragraph->GetObject(j)); run && run->GetText())
                text += run->GetText()->toUTF8();
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

TEST(PPTTraverser, TheParagraphCountIsTheOneOfTheReaderThatHoldsTheShape) {
    PPTTraverserChain chain;
    // The text reader holds no shape: its paragraphs are numbered on the main reader's count, in
    // turn with the main reader's own.
    std::vector<uint32_t> given;
    given.push_back(chain.text->GetNextEmbeddedParagraphIndex());
    given.push_back(chain.text->GetNextEmbeddedParagraphIndex());
    given.push_back(chain.main->GetNextEmbeddedParagraphIndex());
    given.push_back(chain.text->GetNextEmbeddedParagraphIndex());
    EXPECT_EQ(given, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(chain.text->m_uiParagraphIndex, 0u);
    EXPECT_EQ(chain.main->m_uiParagraphIndex, 4u);

    // A new shape container restarts the main reader's count, and so the text reader's numbers.
    chain.main->m_uiParagraphIndex = 0;
    EXPECT_EQ(chain.text->GetNextEmbeddedParagraphIndex(), 0u);

    // With a shape of its own, the text reader counts for itself.
    auto shape = make<QuilletRectangle>(nullptr);
    chain.text->m_pCurrentShape = shape.get();
    EXPECT_EQ(chain.text->GetNextEmbeddedParagraphIndex(), 0u);
    EXPECT_EQ(chain.text->GetNextEmbeddedParagraphIndex(), 1u);
    EXPECT_EQ(chain.main->m_uiParagraphIndex, 1u);
}

TEST(PPTTraverser, AReaderWithoutAReaderTwoLevelsUpCountsForItself) {
    struct Case {
        const char* what;
        OfficeBinaryTraverserBase* parent;
    };
    OfficeTraverser drawingWithoutParent(nullptr);
    OfficeTraverser notAReader(nullptr);
    OfficeArtTraverser_ drawingUnderOther;
    drawingUnderOther.m_pParentTraverser = &notAReader;
    const Case cases[] = {
        {"no parent", nullptr},
        {"a parent without a parent", &drawingWithoutParent},
        {"a grandparent that is no reader", &drawingUnderOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PPTTraverser reader(nullptr);
        reader.m_pParentTraverser = c.parent;
        EXPECT_EQ(reader.GetNextEmbeddedParagraphIndex(), 0u);
        EXPECT_EQ(reader.GetNextEmbeddedParagraphIndex(), 1u);
        EXPECT_EQ(reader.m_uiParagraphIndex, 2u);
    }
}

TEST(PPTTraverser, ACurrentShapeHasAMasterShapeOnlyThroughItsSlideShowContainer) {
    auto plain = make<OfficeArtSpContainer>();
    auto withoutMaster = make<PPTOfficeArtSpContainer>();
    auto master = make<PPTOfficeArtSpContainer>();
    auto withMaster = make<PPTOfficeArtSpContainer>();
    withMaster->m_pMasterShape = master.get();
    struct Case {
        const char* what;
        bool shape;
        OfficeArtSpContainer* container;
        bool expected;
    };
    const Case cases[] = {
        {"no current shape", false, nullptr, false},
        {"a shape read from no container", true, nullptr, false},
        {"a shape of a plain container", true, plain.get(), false},
        {"a slide-show container without a master shape", true, withoutMaster.get(), false},
        {"a slide-show container with a master shape", true, withMaster.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PPTTraverserChain chain;
        auto shape = make<QuilletRectangle>(nullptr);
        shape->m_pShapeContainer = c.container;
        if (c.shape) chain.main->m_pCurrentShape = shape.get();
        EXPECT_EQ(chain.main->CurrentShapeHasMasterShape(), c.expected);
        // The text reader asks about the shape its grandparent is building.
        EXPECT_EQ(chain.text->CurrentShapeHasMasterShape(), c.expected);
    }
}

TEST(PPTTraverser, PropertiesGoToTheParentFirstThenToTheShapeWithThePresentationsPictures) {
    auto info = make<PPTInfo>();
    info->m_pImages = {pptTraverserPicture(5), pptTraverserPicture(7)};
    struct Case {
        const char* what;
        bool hasInfo;
        int parent;  // 0 none, 1 one that takes everything, 2 one that takes nothing
        uint32_t pictureIndex;
        size_t pictureTaken;  // the length of the shape's picture; 0 for none
        int offered;  // to the parent
    };
    // clang-format off
    const Case cases[] = {
        {"no parent, the second picture", true, 0, 2, 7, 0},
        {"no parent, the first picture", true, 0, 1, 5, 0},
        {"a parent that takes it", true, 1, 2, 0, 1},
        {"a parent that leaves it", true, 2, 2, 7, 1},
        {"an index past the list", true, 0, 3, 0, 0},
        {"index 0", true, 0, 0, 0, 0},
        {"no presentation info", false, 0, 1, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PPTTraverser reader(c.hasInfo ? info.get() : nullptr);
        CountingParentTraverser parent(c.parent == 1);
        if (c.parent) reader.m_pParentTraverser = &parent;
        auto picture = make<TessaryImage>(nullptr);
        reader.m_pCurrentShape = picture.get();
        // pib, a blip-store index
        Ref<OfficeArtFOPT> table = tsr::testing::OfficeArtTestTable({{0x4104, c.pictureIndex}});
        table->Traverse(&reader);
        EXPECT_EQ(pictureLength(picture->GetImage()), c.pictureTaken);
        EXPECT_EQ(parent.m_offered, c.offered);
        // Every entry is handled by someone, whether or not it had an effect.
        uint32_t offset = 0;
        EXPECT_TRUE(reader.HandleProperty(table->fopt[0], table->GetComplexData(), &offset));
    }
}

TEST(PPTTraverser, APictureForAnythingButADrawingObjectBecomesTheSlidesOwnBackground) {
    Ref<OfficeArtBlipPNG> picture = pptTraverserPicture(6);
    struct Case {
        const char* what;
        int object;  // 0 none, 1 a picture shape, 2 a group
        int slide;  // 0 none, 1 the reader's own, 2 the main reader's, asked by the text reader, 3 the
                    // reader's own, which follows its master's background
        bool hasPicture;  // false: no blip given
        bool placed;
        size_t onShape, onBackground;  // lengths of the pictures found there; 0 for none
    };
    // clang-format off
    const Case cases[] = {
        {"a picture shape", 1, 1, true, true, 6, 0},
        {"a group", 2, 1, true, true, 0, 6},
        {"no object", 0, 1, true, true, 0, 6},
        {"no object, the grandparent's slide", 0, 2, true, true, 0, 6},
        {"no object and no slide", 0, 0, true, false, 0, 0},
        {"a group and no picture", 2, 1, false, false, 0, 0},
        {"no object on a slide of the master's background", 0, 3, true, false, 0, 0},
        {"a group on a slide of the master's background", 2, 3, true, false, 0, 0},
        {"a picture shape on a slide of the master's background", 1, 3, true, true, 6, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PPTTraverserChain chain;
        auto slide = make<Slide>(nullptr);
        auto record = make<SlideContainer>();
        record->slideAtom->slideFlags.fMasterBackground = c.slide == 3;
        slide->m_pContainer = record.get();
        if (c.slide) chain.main->SetCurrentSlide_(slide.get());
        PPTTraverser* reader = c.slide == 2 ? chain.text.get() : chain.main.get();
        auto shape = make<TessaryImage>(nullptr);
        auto group = make<TessaryObjectGroup>(nullptr, false);
        TessaryObjectBase* objects[] = {nullptr, shape.get(), group.get()};
        EXPECT_EQ(reader->SetCurrentItemImage(objects[c.object], c.hasPicture ? picture.get() : nullptr), c.placed);
        EXPECT_EQ(pictureLength(shape->GetImage()), c.onShape);
        EXPECT_EQ(pictureLength(slide->GetBackground()->GetImage()), c.onBackground);
    }
}

TEST(PPTTraverser, AMetroBlobsTextReachesTheShapeAndTheDocumentsSettingIsKept) {
    const std::vector<uint8_t> blob = tsr::testing::MetroBlobWith(
        "<p:sp xmlns:p=\"urn:p\" xmlns:a=\"urn:a\"><p:txBody><a:bodyPr/>"
        "<a:p><a:r><a:t>Kept </a:t></a:r><a:r><a:t>text</a:t></a:r></a:p></p:txBody></p:sp>");
    for (bool internalCalls : {false, true}) {
        SCOPED_TRACE(internalCalls ? "internal calls on before" : "internal calls off before");
        PPTTraverser reader(nullptr);
        auto shape = make<QuilletRectangle>(nullptr);
        Document1* document = shape->GetEmbeddedText(true)->GetDocument();
        ASSERT_NE(document, nullptr);
        document->SetInternalCallsAllowed(internalCalls);
        const std::vector<std::string> before = paragraphTexts(document);
        reader.m_pCurrentShape = shape.get();
        tsr::testing::OfficeArtTestTable({{0xC3A9, uint32_t(blob.size())}}, blob)->Traverse(&reader);
        // The runs' texts joined, as one paragraph after what the shape held.
        std::vector<std::string> expected = before;
        expected.push_back("Kept text");
        EXPECT_EQ(paragraphTexts(document), expected);
        EXPECT_EQ(document->InternalCallsAllowed(), internalCalls);
    }
    // No text object: nothing to add to, and nothing fails.
    PPTTraverser reader(nullptr);
    reader.AddText(nullptr, String::literal(u"lost").get());
}
