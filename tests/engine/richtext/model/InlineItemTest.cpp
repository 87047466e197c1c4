// Inline pictures and shapes: the setters' kind and change checks, what the graphic wrapper writes
// into a kept DOC file or DOCX package (observed on the recording doubles), the size edits with
// their picture data, copies, the node record and what a deleted item leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/ReadErrorExpectation.h"
#include "tests/support/richtext/DocRecordBytes.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"

namespace tsr {
namespace {

// A document whose second paragraph holds "ab", then the item; kept as DOC, DOCX or nothing.
struct InlineFixture {
    enum Kept { kNothing, kDOC, kDOCX };
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc = make<tsr::testing::RecordingDOCDocument>(u"x\rab\x01\r");
    Ref<tsr::testing::RecordingDOCXDocument> package = make<tsr::testing::RecordingDOCXDocument>();
    Ref<DOCXParagraph> docxParagraph = make<DOCXParagraph>();
    InlineItem* item = nullptr;

    InlineFixture(Kept kept, Ref<TessaryObjectBase> graphic) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        section->NewParagraph(0)->NewTextRun(0)->SetText(String::literal(u"x").get());
        Paragraph1* paragraph = section->NewParagraph(1);
        paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
        item = paragraph->NewInlineItem(0xFFFFFFFFu);
        if (graphic) item->SetGraphic(graphic.get());
        package->log().nameObject(docxParagraph.get(), "p2");
        if (kept == kDOC) document->m_pDOCDocument = doc;
        if (kept == kDOCX) {
            document->GetDocumentModifier()->m_pDOCXDocument = package;
            paragraph->SetDOCXDocumentObject(docxParagraph.get());
        }
    }
    std::vector<std::string> docxCalls() { return package->log().lines(); }
    std::vector<std::string> docCalls() { return doc->log().lines(); }
};

Ref<TessaryImage> pictureAtHalfScale() {
    auto image = make<TessaryImage>(nullptr);
    auto picture = make<ImageAttributes1>();
    picture->m_usXRatio = 500;
    picture->m_usYRatio = 500;
    picture->m_uiOriginalWidth = 2880;
    image->SetImage(picture.get());
    image->SetExtent_(0, 0, 1, 1);
    return image;
}

TEST(InlineItem, WidthOfAPictureSetsItsUnscaledSizeAndTheKeptPictureDescription) {
    InlineFixture docFixture(InlineFixture::kDOC, pictureAtHalfScale());
    docFixture.item->SetWidth(2.0);
    auto* image = cast<TessaryImage>(docFixture.item->GetGraphic());
    EXPECT_EQ(image->m_image->m_uiOriginalWidth, 5760);
    EXPECT_DOUBLE_EQ(docFixture.item->GetWidth(), 2.0);
    EXPECT_EQ(docFixture.docCalls(), (std::vector<std::string>{"SetImageWidth(4, 2880)"}));
    EXPECT_TRUE(docFixture.document->IsDirty());

    InlineFixture docxFixture(InlineFixture::kDOCX, pictureAtHalfScale());
    docxFixture.item->SetHeight(1.5);
    EXPECT_EQ(docxFixture.docxCalls(), (std::vector<std::string>{"SetImageHeight(p2, 2, 1.5)"}));

    // Twelve inches at 50 % is 34,560 unscaled twips: held to the field, not wrapped round.
    InlineFixture large(InlineFixture::kNothing, pictureAtHalfScale());
    large.item->SetWidth(12.0);
    EXPECT_EQ(cast<TessaryImage>(large.item->GetGraphic())->m_image->m_uiOriginalWidth, 32767);
    // A scale of 0 has no unscaled size: the field is left as it was, the frame still changes.
    auto flat = pictureAtHalfScale();
    flat->m_image->m_usXRatio = 0;
    InlineFixture zero(InlineFixture::kNothing, flat);
    zero.item->SetWidth(3.0);
    EXPECT_EQ(flat->m_image->m_uiOriginalWidth, 2880);
    EXPECT_DOUBLE_EQ(zero.item->GetWidth(), 3.0);
    // Without a drawing object there is nothing to resize or write.
    InlineFixture bare(InlineFixture::kDOC, nullptr);
    bare.item->SetWidth(2.0);
    EXPECT_TRUE(bare.docCalls().empty());
}

TEST(InlineItem, SettersActOnlyOnTheirKindAndOnChangedValues) {
    InlineFixture picture(InlineFixture::kDOCX, pictureAtHalfScale());
    picture.item->SetEndArrowheadStyle(2);
    picture.item->SetShapeText(make<Document1>().get());
    picture.item->SetBorderOpacity(1.7);  // held to 1.0, the current opacity
    EXPECT_TRUE(picture.docxCalls().empty());
    picture.item->SetOpacity(-0.2);
    auto* shape = cast<TessaryGraphicObjectBase>(picture.item->GetGraphic());
    EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), 0);
    EXPECT_EQ(picture.docxCalls(), (std::vector<std::string>{"SetFloatingItemOpacity(p2, 2, 0)"}));

    InlineFixture rectangle(InlineFixture::kDOCX, make<QuilletRectangle>(nullptr));
    auto text = make<Document1>();
    rectangle.package->log().nameObject(text.get(), "text");
    rectangle.item->SetShapeText(text.get());
    rectangle.item->SetShapeText(text.get());  // not compared: written again
    EXPECT_EQ(rectangle.docxCalls().size(), 2u);
    Ref<TessaryDocumentObject> body =
        cast<TessaryGraphicObjectBase>(rectangle.item->GetGraphic())->GetEmbeddedText(false);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetDocument(), text.get());
}

TEST(InlineItem, TheDOCXBorderIsWrittenOnlyWhileItIsOn) {
    InlineFixture f(InlineFixture::kDOCX, make<QuilletRectangle>(nullptr));
    f.item->SetBorderColor_(0xFF0000FFu);
    f.item->SetBorderWidth(2.0);
    EXPECT_TRUE(f.docxCalls().empty());
    EXPECT_EQ(f.item->GetBorderColor_(), 0xFF0000FFu);
    f.item->SetBorder(true);
    f.item->SetBorderStyle(3);
    f.item->SetBorder(false);
    EXPECT_EQ(f.docxCalls(), (std::vector<std::string>{"SetFloatingItemBorder(p2, 2, 4278190335, 2, 0, 1)",
                                                       "SetFloatingItemBorder(p2, 2, 4278190335, 2, 3, 1)",
                                                       "RemoveFloatingItemBorder(p2, 2)"}));
}

TEST(InlineItem, ArrowheadsAreRewrittenAtBothEndsOnceTheEndHasAStyle) {
    InlineFixture f(InlineFixture::kDOCX, make<TessaryLine>(nullptr));
    f.item->SetEndArrowLength(2);
    EXPECT_TRUE(f.docxCalls().empty());
    EXPECT_EQ(cast<TessaryLine>(f.item->GetGraphic())->GetEndArrowLength(), 2);
    f.item->SetEndArrowheadStyle(1);
    f.item->SetStartArrowWidth(1);
    ASSERT_EQ(f.docxCalls().size(), 1u);
    EXPECT_EQ(f.docxCalls()[0].rfind("SetFloatingItemArrows(p2, 2, 0, ", 0), 0u) << f.docxCalls()[0];
    EXPECT_NE(f.docxCalls()[0].find(", 1, 2, "), std::string::npos) << f.docxCalls()[0];
}

TEST(InlineItem, RotatingAGroupChangesTheModelOnlyAndARectangleWritesThrough) {
    InlineFixture group(InlineFixture::kDOCX, make<TessaryObjectGroup>(nullptr, false));
    group.item->SetRotation(1.0);
    EXPECT_DOUBLE_EQ(group.item->GetRotation(), 1.0);
    group.item->SetFlipX(true);  // a group is not a drawn shape
    EXPECT_FALSE(group.item->GetGraphic()->GetFlipX());
    EXPECT_TRUE(group.docxCalls().empty());
    EXPECT_TRUE(group.document->IsDirty());

    InlineFixture rectangle(InlineFixture::kDOCX, make<QuilletRectangle>(nullptr));
    rectangle.item->SetRotation(0.5);
    rectangle.item->SetRectangleCornerRadiusRatio(0.3);  // square corners: model only
    EXPECT_EQ(rectangle.docxCalls(), (std::vector<std::string>{"SetFloatingItemRotation(p2, 2, 0.5)"}));
}

TEST(InlineItem, EditsOnTheDrawingObjectReachTheItemThroughTheWriteBackObject) {
    InlineFixture f(InlineFixture::kDOCX, make<QuilletRectangle>(nullptr));
    f.document->m_pDocumentInfo = make<DocumentInfo_>();
    auto* rectangle = cast<QuilletRectangle>(f.item->GetGraphic());
    rectangle->SetFlipY(true);
    EXPECT_TRUE(rectangle->GetFlipY());
    EXPECT_EQ(f.docxCalls(), (std::vector<std::string>{"SetFloatingItemFlipY(p2, 2, true)"}));
}

TEST(InlineItem, NodeRecordCarriesTheDrawingObjectAndChartsReadBackEmpty) {
    using tsr::testing::richtext::readRecordInto;
    using tsr::testing::richtext::recordBytesOf;
    auto bare = make<InlineItem>();
    const std::vector<uint8_t> empty = recordBytesOf(bare.get());
    EXPECT_EQ(empty, std::vector<uint8_t>(10, 0));
    auto bareBack = make<InlineItem>();
    readRecordInto(bareBack.get(), empty);
    EXPECT_EQ(bareBack->GetGraphic(), nullptr);

    auto item = make<InlineItem>();
    auto rectangle = make<QuilletRectangle>(nullptr);
    rectangle->SetExtent_(1, 1, 3, 2);
    item->SetGraphic(rectangle.get());
    const std::vector<uint8_t> bytes = recordBytesOf(item.get());
    EXPECT_EQ(bytes[4], 8);
    auto back = make<InlineItem>();
    readRecordInto(back.get(), bytes);
    auto* rectangleBack = cast<QuilletRectangle>(back->GetGraphic());
    ASSERT_NE(rectangleBack, nullptr);
    EXPECT_EQ(rectangleBack->m_pParent, back.get());
    EXPECT_DOUBLE_EQ(back->GetWidth(), 2.0);

    auto chartItem = make<InlineItem>();
    auto chart = make<TessaryBarChart>(nullptr);
    chart->GetOrCreateDataSeries(0)->GetOrCreateDataValue(0)->m_dYValue = 4;
    chartItem->SetGraphic(chart.get());
    const std::vector<uint8_t> chartBytes = recordBytesOf(chartItem.get());
    EXPECT_EQ(chartBytes[4], 0);
    EXPECT_GT(chartBytes.size(), 10u);
    auto chartBack = make<InlineItem>();
    readRecordInto(chartBack.get(), chartBytes);
    EXPECT_EQ(chartBack->GetGraphic(), nullptr);

    // A length past the record, or an object stream the object refuses, fails the read.
    std::vector<uint8_t> longer = bytes;
    longer[6] = uint8_t(longer[6] + 1);
    EXPECT_TRUE(tsr::testing::RaisesReadError([&] {
        DocSerializeHelper context(true, uint32_t(longer.size()));
        uint32_t offset = 0;
        make<InlineItem>()->Read(longer.data(), offset, &context);
    }));
}

TEST(InlineItem, CopiesAreIndependentAndADeletedItemLeavesNoLinkBehind) {
    InlineFixture f(InlineFixture::kNothing, make<QuilletRectangle>(nullptr));
    Ref<BaseChildObject1> copied = f.item->copy(nullptr);
    auto* copy = cast<InlineItem>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetGraphic(), nullptr);
    EXPECT_NE(copy->GetGraphic(), f.item->GetGraphic());
    EXPECT_EQ(copy->GetGraphic()->m_pParent, copy);

    Ref<TessaryObjectBase> kept = copy->GetGraphic();
    copied = nullptr;
    EXPECT_EQ(kept->m_pParent, nullptr);

    // A graphic replaced by another no longer points at the item either.
    Ref<TessaryObjectBase> first = f.item->GetGraphic();
    f.item->SetGraphic(make<QuilletEllipse>(nullptr).get());
    EXPECT_EQ(first->m_pParent, nullptr);
}

TEST(InlineItem, ItemsThatCannotFloatStayInPlace) {
    for (bool chart : {true, false}) {
        SCOPED_TRACE(chart ? "chart" : "no graphic");
        InlineFixture f(InlineFixture::kNothing,
                        chart ? Ref<TessaryObjectBase>(make<TessaryPieChart>(nullptr)) : nullptr);
        Paragraph1* paragraph = cast<Paragraph1>(f.item->GetParent());
        const uint32_t count = paragraph->GetObjectCount();
        EXPECT_FALSE(f.item->CanConvertToFloatingItem());
        EXPECT_EQ(f.item->ConvertToFloatingItem(0, 0), nullptr);
        EXPECT_EQ(paragraph->GetObjectCount(), count);
    }
    InlineFixture picture(InlineFixture::kNothing, pictureAtHalfScale());
    EXPECT_TRUE(picture.item->CanConvertToFloatingItem());
}

TEST(Paragraph1, ImageAndShapeFactoriesGiveTheItemItsGraphic) {
    auto paragraph = make<Paragraph1>(true);
    InlineItem* picture = paragraph->NewImage(0);
    ASSERT_NE(cast<TessaryImage>(picture->GetGraphic()), nullptr);
    EXPECT_EQ(picture->GetGraphic()->m_pParent, picture);
    InlineItem* rounded = paragraph->NewShape(8, String::literal(u"roundRect").get(), 1);
    auto* rectangle = cast<QuilletRectangle>(rounded->GetGraphic());
    ASSERT_NE(rectangle, nullptr);
    EXPECT_TRUE(rectangle->GetHasCornerRadius());
    EXPECT_EQ(paragraph->NewShape(0, nullptr, 2)->GetGraphic(), nullptr);
    EXPECT_EQ(paragraph->GetObjectCount(), 3u);
}

}  // namespace
}  // namespace tsr
