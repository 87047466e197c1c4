// Pictures and shapes put into the text through the document's entry points, inline and
// floating: their sizes and boxes, what they write into a kept DOC file or DOCX package (observed
// on the recording doubles), their undo and redo, the deletion of inline items and the
// conversions between the two kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/undo/DocInsertItemUndoActions.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// One paragraph "abcdef", kept as DOC, DOCX or nothing.
struct ItemsFixture {
    enum Kept { kNothing, kDOC, kDOCX };
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc = make<tsr::testing::RecordingDOCDocument>(u"abcdef\r");
    Ref<tsr::testing::RecordingDOCXDocument> package = make<tsr::testing::RecordingDOCXDocument>();
    Ref<DOCXParagraph> docxParagraph = make<DOCXParagraph>();
    Paragraph1* paragraph = nullptr;
    Kept kept;

    explicit ItemsFixture(Kept keptFile = kNothing) : kept(keptFile) {
        paragraph = content()->NewSection(0)->NewParagraph(0);
        rt::appendTextRun(paragraph, u"abcdef");
        package->log().nameObject(docxParagraph.get(), "p1");
        if (kept == kDOC) document->m_pDOCDocument = doc;
        if (kept == kDOCX) {
            document->GetDocumentModifier()->m_pDOCXDocument = package;
            paragraph->SetDOCXDocumentObject(docxParagraph.get());
        }
        content()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Ref<DocumentPosition> at(uint32_t offset) const { return content()->newOffsetPosition(offset); }
    uint32_t glyphs() const { return content()->GetGlyphLength(); }
    std::vector<std::string> docCalls() const { return doc->log().lines(); }
    std::vector<std::string> docxCalls() const { return package->log().lines(); }
    void clearLogs() {
        doc->log().clear();
        package->log().clear();
    }
    // The kept DOC file's text is the model's, item glyphs included.
    void expectDOCFollowsModel() const {
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
        rt::checkRecordedDOCText(content(), doc.get());
        EXPECT_EQ(doc->outOfRangeCalls(), 0u);
    }
    std::u16string lastStepTitle() const {
        auto* last = static_cast<UndoAction*>(undo()->GetUndoList()->lastObject());
        Ref<String> title = last ? last->GetDescription() : nullptr;
        return title ? title->u16() : u"";
    }
    ObjectAnchor* anchorAt(uint32_t offset) const { return at(offset)->GetObjectAnchorAtDocumentPosition(); }
    InlineItem* inlineAt(uint32_t offset) const {
        return cast<InlineItem>(at(offset)->GetParagraphObjectEx(false, nullptr, true));
    }
};

Ref<ImageAttributes1> pictureOf(int16_t width, int16_t height, uint16_t xRatio, uint16_t yRatio) {
    auto picture = make<ImageAttributes1>();
    picture->m_uiOriginalWidth = width;
    picture->m_uiOriginalHeight = height;
    picture->m_usXRatio = xRatio;
    picture->m_usYRatio = yRatio;
    picture->m_type = ImageAttributes1::PNG;
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
    picture->m_pData_ = Data::create(bytes, sizeof bytes);
    picture->m_psDescription = String::literal(u"a cat");
    return picture;
}

TEST(Items, InlinePictureTakesItsScaledSizeCutTowardZero) {
    struct Case {
        int16_t width;
        uint16_t ratio;
        int expectedTwips;
    };
    for (const Case& c : {Case{2880, 500, 1440}, Case{1001, 999, 999}, Case{1440, 1000, 1440}}) {
        SCOPED_TRACE(c.width);
        ItemsFixture f;
        Ref<ImageAttributes1> picture = pictureOf(c.width, c.width, c.ratio, c.ratio);
        Ref<DocumentPosition> position = f.at(3);
        InlineItem* item = f.document->InsertImage(position.get(), picture.get());
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->GetWidth(), c.expectedTwips / 1440.0);
        EXPECT_DOUBLE_EQ(item->GetHeight(), c.expectedTwips / 1440.0);
        EXPECT_EQ(item->GetGlyphOffset(), 3u);
        EXPECT_EQ(position->GetGlyphOffset(), 4u);
        auto* image = cast<TessaryImage>(item->GetGraphic());
        ASSERT_NE(image, nullptr);
        // The content is copied, the bytes shared, the description not taken.
        EXPECT_NE(image->m_image.get(), picture.get());
        EXPECT_EQ(image->m_image->m_pData_.get(), picture->m_pData_.get());
        EXPECT_EQ(image->m_image->m_psDescription, nullptr);
    }
}

TEST(Items, InsertionsWriteIntoTheKeptDOCFileAtTheItemsPlace) {
    ItemsFixture f(ItemsFixture::kDOC);
    Ref<ImageAttributes1> picture = pictureOf(2880, 1440, 500, 1000);
    f.document->InsertImage(f.at(2).get(), picture.get());
    f.document->InsertShape(f.at(5).get(), 8, 0.5, 0.25);
    f.document->AddFloatingShape(6, f.at(1).get(), 1.0, 2.0, 0.5, 0.25);
    f.document->AddFloatingImage(f.at(0).get(), 0.25, 0.5, picture.get());
    EXPECT_EQ(f.docCalls(), (std::vector<std::string>{
                                "InsertImage(2, 2, 2880, 1440, 500, 1000, bytes, 4)",
                                "InsertInlineShape(5, 202, 720, 360)",
                                "InsertFloatingEllipse(1, 1440, 2880, 720, 360)",
                                "InsertFloatingImage(0, 360, 720, 1440, 1440, 2, bytes, 4, \"a cat\", ?)",
                            }));
    EXPECT_EQ(rt::docProjection(f.content()), "\\u0008a\\u0008b\\u0001cd\\u0001ef\\r");
    f.expectDOCFollowsModel();
}

TEST(Items, InsertionsWriteIntoTheKeptDOCXPackageInInches) {
    ItemsFixture f(ItemsFixture::kDOCX);
    Ref<ImageAttributes1> picture = pictureOf(2880, 1440, 500, 1000);
    f.package->log().nameObject(picture.get(), "picture");
    f.document->InsertImage(f.at(2).get(), picture.get());
    f.document->InsertShape(f.at(4).get(), 8, 0.5, 0.25);
    f.document->AddFloatingShape(8, f.at(1).get(), 1.0, 2.0, 0.5, 0.25);
    f.document->AddFloatingShape(27, f.at(0).get(), 0, 0, 1, 1);
    f.document->AddFloatingImage(f.at(0).get(), 0.25, 0.5, picture.get());
    EXPECT_EQ(f.docxCalls(), (std::vector<std::string>{
                                 "InsertImage(p1, 2, picture)",
                                 "InsertShape(p1, 4, 8, 0.5, 0.25)",
                                 "DoAddRectangle(p1, 1, false, 1, 2, 0.5, 0.25)",
                                 "DoAddComplexShape(p1, 27, 0, false, 0, 0, 1, 1)",
                                 "AddFloatingImage(p1, 0, 0.25, 0.5, picture)",
                             }));
}

TEST(Items, EachSimpleFloatingShapeHasItsOwnDOCAndDOCXCall) {
    struct Row {
        int32_t shapeType;
        const char* docCall;
        const char* docxCall;
    };
    const Row rows[] = {
        {3, "InsertFloatingLine", "DoAddLine"},
        {4, "InsertFloatingElbowConnector", "DoAddElbowConnector"},
        {5, "InsertFloatingCurvedConnector", "DoAddCurvedConnector"},
        {6, "InsertFloatingEllipse", "DoAddEllipse"},
        {7, "InsertFloatingTriangle", "DoAddTriangle"},
        {8, "InsertFloatingRectangle", "DoAddRectangle"},
        {11, "InsertFloatingDiamond", "DoAddDiamond"},
        {12, "InsertFloatingPentagon", "DoAddPentagon"},
        {13, "InsertFloatingHexagon", "DoAddHexagon"},
        {14, "InsertFloatingOctagon", "DoAddOctagon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shapeType);
        ItemsFixture doc(ItemsFixture::kDOC);
        doc.document->AddFloatingShape(row.shapeType, doc.at(4).get(), 0.5, 0, 1, 1);
        EXPECT_EQ(doc.docCalls(), (std::vector<std::string>{std::string(row.docCall) + "(4, 720, 0, 1440, 1440)"}));
        doc.expectDOCFollowsModel();
        ItemsFixture docx(ItemsFixture::kDOCX);
        docx.document->AddFloatingShape(row.shapeType, docx.at(4).get(), 0.5, 0, 1, 1);
        EXPECT_EQ(docx.docxCalls(),
                  (std::vector<std::string>{std::string(row.docxCall) + "(p1, 4, false, 0.5, 0, 1, 1)"}));
    }
}

TEST(Items, FloatingShapeBoxIsInTwipsRoundedHalfAwayFromZero) {
    struct Case {
        double x;
        int16_t left;
    };
    // 2.5 twips, -2.5 twips, -0.576 twips, -0.432 twips, 1 inch; beyond about 22.75 inches the
    // box stays at the 16-bit edge instead of wrapping to the other side.
    for (const Case& c : {Case{2.5 / 1440, 3}, Case{-2.5 / 1440, -3}, Case{-0.0004, -1}, Case{-0.0003, 0},
                          Case{1.0, 1440}, Case{30.0, 32767}, Case{-30.0, -32767}}) {
        SCOPED_TRACE(c.x);
        ItemsFixture f;
        ObjectAnchor* anchor = f.document->AddFloatingShape(8, f.at(0).get(), c.x, 2.0, 0.5, 0.25);
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ(anchor->GetFloatingItem()->m_leftTwips, c.left);
    }
    ItemsFixture f;
    Ref<DocumentPosition> position = f.at(2);
    ObjectAnchor* anchor = f.document->AddFloatingShape(8, position.get(), 1.0, 2.0, 0.5, 0.25);
    FloatingItem* item = anchor->GetFloatingItem();
    EXPECT_EQ((std::vector<int>{item->m_leftTwips, item->m_topTwips, item->m_rightTwips, item->m_bottomTwips}),
              (std::vector<int>{1440, 2880, 2160, 3240}));
    EXPECT_EQ(item->GetWrapType(), 1);
    EXPECT_FALSE(item->GetBelowText());
    EXPECT_NE(cast<QuilletRectangle>(item->GetGraphic()), nullptr);
    EXPECT_EQ(item->GetGraphic()->m_pParent, item);
    EXPECT_DOUBLE_EQ(item->GetGraphic()->GetWidth(), 0.5);
    EXPECT_EQ(anchor->GetGlyphOffset(), 2u);
    EXPECT_EQ(position->GetGlyphOffset(), 3u);
    EXPECT_EQ(f.glyphs(), 8u);
}

TEST(Items, FloatingShapesWithoutAFormInTheKeptFileAreRefused) {
    for (ItemsFixture::Kept kept : {ItemsFixture::kDOC, ItemsFixture::kDOCX}) {
        for (int32_t shapeType : {9, 10, 15, 2, 28}) {
            SCOPED_TRACE(std::to_string(kept) + "/" + std::to_string(shapeType));
            ItemsFixture f(kept);
            Ref<DocumentPosition> position = f.at(2);
            EXPECT_EQ(f.document->AddFloatingShape(shapeType, position.get(), 0, 0, 1, 1), nullptr);
            EXPECT_EQ(f.glyphs(), 7u);
            EXPECT_EQ(position->GetGlyphOffset(), 2u);
            EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
            EXPECT_TRUE(f.docCalls().empty());
            EXPECT_TRUE(f.docxCalls().empty());
        }
    }
    // Without a kept file the model takes a parallelogram.
    ItemsFixture plain;
    ObjectAnchor* anchor = plain.document->AddFloatingShape(9, plain.at(2).get(), 0, 0, 1, 1);
    ASSERT_NE(anchor, nullptr);
    EXPECT_NE(cast<QuilletParallelogram>(anchor->GetFloatingItem()->GetGraphic()), nullptr);
}

TEST(Items, EntryPointsRefuseAPlaceOutsideEveryParagraphAndAMissingImage) {
    ItemsFixture f(ItemsFixture::kDOC);
    Ref<DocumentPosition> end = f.at(f.glyphs());
    EXPECT_EQ(f.document->InsertImage(f.at(1).get(), nullptr), nullptr);
    EXPECT_EQ(f.document->AddFloatingImage(f.at(1).get(), 0, 0, nullptr), nullptr);
    EXPECT_EQ(f.document->InsertShape(end.get(), 8, 1, 1), nullptr);
    EXPECT_EQ(f.document->AddFloatingShape(8, end.get(), 0, 0, 1, 1), nullptr);
    EXPECT_EQ(f.document->InsertImage(nullptr, pictureOf(1, 1, 1000, 1000).get()), nullptr);
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
    EXPECT_TRUE(f.docCalls().empty());
    EXPECT_EQ(f.glyphs(), 7u);
}

TEST(Items, UndoOfAnInlineInsertionRemovesOneGlyphAndRedoSelectsTheNewItem) {
    ItemsFixture f(ItemsFixture::kDOC);
    f.document->InsertImage(f.at(3).get(), pictureOf(1440, 1440, 1000, 1000).get());
    f.document->InsertShape(f.at(1).get(), 6, 1, 1);
    ASSERT_EQ(f.glyphs(), 9u);
    auto cookie = make<DocUndoCookie>();
    ASSERT_TRUE(f.undo()->Undo(cookie.get()));
    EXPECT_EQ(f.glyphs(), 8u);
    EXPECT_EQ(rt::docProjection(f.content()), "abc\\u0001def\\r");
    ASSERT_NE(cookie->GetSelection(), nullptr);
    EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), 1u);
    EXPECT_EQ(cookie->GetSelection()->GetEnd()->GetGlyphOffset(), 1u);
    f.undo()->Undo(nullptr);
    EXPECT_EQ(rt::docProjection(f.content()), "abcdef\\r");
    f.expectDOCFollowsModel();

    ASSERT_TRUE(f.undo()->Redo(cookie.get()));
    ASSERT_NE(f.inlineAt(3), nullptr);
    EXPECT_NE(cast<TessaryImage>(f.inlineAt(3)->GetGraphic()), nullptr);
    EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), 3u);
    EXPECT_EQ(cookie->GetSelection()->GetEnd()->GetGlyphOffset(), 4u);
    f.undo()->Redo(cookie.get());
    EXPECT_NE(cast<QuilletEllipse>(f.inlineAt(1)->GetGraphic()), nullptr);
    EXPECT_EQ(rt::docProjection(f.content()), "a\\u0001bc\\u0001def\\r");
    f.expectDOCFollowsModel();
}

TEST(Items, UndoAndRedoOfAFloatingAdditionDeleteAndAddItAgain) {
    ItemsFixture f(ItemsFixture::kDOC);
    Ref<ImageAttributes1> picture = pictureOf(1440, 720, 1000, 1000);
    ObjectAnchor* anchor = f.document->AddFloatingImage(f.at(2).get(), 1, 1, picture.get());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(cast<TessaryImage>(anchor->GetFloatingItem()->GetGraphic())->m_image.get(), picture.get());
    EXPECT_EQ(anchor->GetFloatingItem()->m_rightTwips, 1440 + 1440);
    EXPECT_EQ(anchor->GetFloatingItem()->m_bottomTwips, 1440 + 720);
    f.clearLogs();
    f.undo()->Undo(nullptr);
    EXPECT_EQ(f.anchorAt(2), nullptr);
    EXPECT_EQ(f.docCalls(), (std::vector<std::string>{"DeleteFloatingItem(2, 0, none)"}));
    f.undo()->Redo(nullptr);
    ASSERT_NE(f.anchorAt(2), nullptr);
    EXPECT_EQ(f.anchorAt(2)->GetFloatingItem()->m_leftTwips, 1440);
    f.expectDOCFollowsModel();
}

TEST(Items, RedoOfAnAdditionRepointsTheLaterWrapRecordToTheNewItem) {
    ItemsFixture f(ItemsFixture::kDOC);
    ObjectAnchor* anchor = f.document->AddFloatingShape(8, f.at(3).get(), 0, 0, 1, 1);
    const uint32_t firstNumber = anchor->GetFloatingItem()->m_ulObjectNumber;
    anchor->GetFloatingItem()->SetWrapType(2);
    f.undo()->Undo(nullptr);
    f.undo()->Undo(nullptr);
    EXPECT_EQ(f.anchorAt(3), nullptr);
    f.undo()->Redo(nullptr);
    ASSERT_NE(f.anchorAt(3), nullptr);
    FloatingItem* again = f.anchorAt(3)->GetFloatingItem();
    EXPECT_NE(again->m_ulObjectNumber, firstNumber);
    EXPECT_EQ(again->GetWrapType(), 1);
    f.undo()->Redo(nullptr);
    EXPECT_EQ(f.anchorAt(3)->GetFloatingItem(), again);
    EXPECT_EQ(again->GetWrapType(), 2);
    f.expectDOCFollowsModel();
}

TEST(Items, DeletedInlineShapeComesBackWithItsPropertiesAndGoesAgainOnRedo) {
    ItemsFixture f(ItemsFixture::kDOC);
    InlineItem* item = f.document->InsertShape(f.at(2).get(), 8, 1.5, 0.75);
    auto* rectangle = cast<QuilletRectangle>(item->GetGraphic());
    ASSERT_NE(rectangle, nullptr);
    rectangle->SetFillColor_(0xFF0000FF);
    rectangle->SetRotation_(0.5);
    rectangle->SetCornerRadiusRatio_(true, 0.25);
    item->Delete();
    EXPECT_EQ(f.inlineAt(2), nullptr);
    EXPECT_EQ(f.glyphs(), 7u);
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 2u);

    auto cookie = make<DocUndoCookie>();
    f.undo()->Undo(cookie.get());
    InlineItem* back = f.inlineAt(2);
    ASSERT_NE(back, nullptr);
    auto* restored = cast<QuilletRectangle>(back->GetGraphic());
    ASSERT_NE(restored, nullptr);
    EXPECT_DOUBLE_EQ(restored->GetWidth(), 1.5);
    EXPECT_DOUBLE_EQ(restored->GetHeight(), 0.75);
    EXPECT_EQ(restored->GetFillStyle()->GetColor_(), 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(restored->GetRotation(), 0.5);
    EXPECT_TRUE(restored->GetHasCornerRadius());
    EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), 2u);
    EXPECT_EQ(cookie->GetSelection()->GetEnd()->GetGlyphOffset(), 3u);
    f.expectDOCFollowsModel();

    f.undo()->Redo(nullptr);
    EXPECT_EQ(f.inlineAt(2), nullptr);
    EXPECT_EQ(f.glyphs(), 7u);
    f.undo()->Undo(nullptr);
    EXPECT_NE(f.inlineAt(2), nullptr);
    f.expectDOCFollowsModel();
}

TEST(Items, DeletedInlinePictureChartAndGroupComeBack) {
    ItemsFixture f;
    InlineItem* picture = f.document->InsertImage(f.at(1).get(), pictureOf(1440, 1440, 500, 500).get());
    picture->Delete();
    f.undo()->Undo(nullptr);
    ASSERT_NE(f.inlineAt(1), nullptr);
    auto* image = cast<TessaryImage>(f.inlineAt(1)->GetGraphic());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_image->m_usXRatio, 500);

    InlineItem* chartItem = f.paragraph->NewInlineItem(0);
    auto chart = make<TessaryBarChart>(nullptr);
    chartItem->SetGraphic(chart.get());
    f.content()->ClearCache();
    chartItem->Delete();
    f.undo()->Undo(nullptr);
    ASSERT_NE(f.inlineAt(0), nullptr);
    EXPECT_NE(cast<TessaryBarChart>(f.inlineAt(0)->GetGraphic()), nullptr);

    InlineItem* groupItem = f.paragraph->NewInlineItem(0);
    auto group = make<TessaryObjectGroup>(nullptr, false);
    group->NewEllipse(0, 0, 1, 1);
    group->NewRectangle(1, 1, 2, 2);
    groupItem->SetGraphic(group.get());
    f.content()->ClearCache();
    groupItem->Delete();
    f.undo()->Undo(nullptr);
    auto* back = cast<TessaryObjectGroup>(f.inlineAt(0)->GetGraphic());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSubObjectCount(), 2u);
    EXPECT_NE(back, group.get());
}

TEST(Items, InlineShapeBecomesFloatingAsOneStepKeepingItsLook) {
    ItemsFixture f(ItemsFixture::kDOC);
    InlineItem* item = f.document->InsertShape(f.at(2).get(), 8, 1.5, 0.75);
    auto* rectangle = cast<QuilletRectangle>(item->GetGraphic());
    rectangle->SetFillColor_(0xFF0000FF);
    rectangle->SetLineThickness_(2.0);
    const uint32_t stepsBefore = f.undo()->GetUndoActionCount();

    ObjectAnchor* anchor = item->ConvertToFloatingItem(0.5, 1.0);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(f.inlineAt(2), nullptr);
    EXPECT_EQ(anchor->GetGlyphOffset(), 2u);
    FloatingItem* floating = anchor->GetFloatingItem();
    auto* moved = cast<QuilletRectangle>(floating->GetGraphic());
    ASSERT_NE(moved, nullptr);
    EXPECT_DOUBLE_EQ(moved->GetWidth(), 1.5);
    EXPECT_DOUBLE_EQ(moved->GetHeight(), 0.75);
    EXPECT_EQ(floating->m_leftTwips, 720);
    EXPECT_EQ(floating->m_topTwips, 1440);
    EXPECT_EQ(moved->GetFillStyle()->GetColor_(), 0xFF0000FFu);
    EXPECT_DOUBLE_EQ(moved->GetLineStyle()->GetThickness(), 2.0);
    EXPECT_EQ(f.undo()->GetUndoActionCount(), stepsBefore + 1);
    EXPECT_EQ(f.lastStepTitle(), u"Convert to Floating Image");
    f.expectDOCFollowsModel();

    // One undo step takes the floating item away and brings the inline one back.
    f.undo()->Undo(nullptr);
    EXPECT_EQ(f.anchorAt(2), nullptr);
    ASSERT_NE(f.inlineAt(2), nullptr);
    EXPECT_NE(cast<QuilletRectangle>(f.inlineAt(2)->GetGraphic()), nullptr);
    EXPECT_EQ(f.glyphs(), 8u);
    f.expectDOCFollowsModel();
}

TEST(Items, FloatingItemsBecomeInlineAsOneStepAndChartsStay) {
    ItemsFixture f(ItemsFixture::kDOC);
    ObjectAnchor* anchor = f.document->AddFloatingShape(6, f.at(4).get(), 1, 1, 2.0, 0.5);
    anchor->GetFloatingItem()->SetWrapType(2);
    cast<QuilletEllipse>(anchor->GetFloatingItem()->GetGraphic())->SetFillColor_(0x00FF00FF);
    const uint32_t steps = f.undo()->GetUndoActionCount();

    InlineItem* item = anchor->GetFloatingItem()->ConvertToInlineItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetGlyphOffset(), 4u);
    EXPECT_EQ(f.anchorAt(4), nullptr);
    auto* ellipse = cast<QuilletEllipse>(item->GetGraphic());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_DOUBLE_EQ(ellipse->GetWidth(), 2.0);
    EXPECT_DOUBLE_EQ(ellipse->GetHeight(), 0.5);
    EXPECT_EQ(ellipse->GetFillStyle()->GetColor_(), 0x00FF00FFu);
    EXPECT_EQ(f.undo()->GetUndoActionCount(), steps + 1);
    EXPECT_EQ(f.lastStepTitle(), u"Convert to Inline Image");
    f.expectDOCFollowsModel();
    f.undo()->Undo(nullptr);
    EXPECT_EQ(f.inlineAt(4), nullptr);
    ASSERT_NE(f.anchorAt(4), nullptr);
    EXPECT_EQ(f.anchorAt(4)->GetFloatingItem()->GetWrapType(), 2);
    f.expectDOCFollowsModel();

    // A chart has no inline form to be made from: it stays, and nothing is recorded.
    ItemsFixture charts;
    ObjectAnchor* chartAnchor = charts.paragraph->NewObjectAnchor();
    chartAnchor->SetFloatingItem(make<FloatingItem>(chartAnchor));
    chartAnchor->GetFloatingItem()->SetGraphic(make<TessaryBarChart>(nullptr).get());
    charts.content()->ClearCache();
    EXPECT_EQ(chartAnchor->GetFloatingItem()->ConvertToInlineItem(), nullptr);
    EXPECT_EQ(charts.anchorAt(6), chartAnchor);
    EXPECT_EQ(charts.undo()->GetUndoActionCount(), 0u);
}

TEST(Items, ConversionRefusesWhatWouldBeLost) {
    // An inline chart cannot float; a parallelogram has no floating form in a kept DOC file.
    ItemsFixture f(ItemsFixture::kDOC);
    InlineItem* chartItem = f.paragraph->NewInlineItem(0);
    chartItem->SetGraphic(make<TessaryBarChart>(nullptr).get());
    InlineItem* parallelogram = f.paragraph->NewShape(9, nullptr, 0xFFFFFFFFu);
    f.content()->ClearCache();
    EXPECT_EQ(chartItem->ConvertToFloatingItem(0, 0), nullptr);
    EXPECT_EQ(parallelogram->ConvertToFloatingItem(0, 0), nullptr);
    EXPECT_EQ(f.inlineAt(0), chartItem);
    EXPECT_EQ(parallelogram->GetParent(), f.paragraph);
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
    EXPECT_TRUE(f.docCalls().empty());
}

TEST(Items, FloatingChartIsKeptWholeThroughDeleteAndUndo) {
    ItemsFixture f;
    ObjectAnchor* anchor = f.paragraph->NewObjectAnchor();
    anchor->SetFloatingItem(make<FloatingItem>(anchor));
    auto chart = make<TessaryBarChart>(nullptr);
    chart->SetExtent_(0, 0, 3, 2);
    anchor->GetFloatingItem()->SetGraphic(chart.get());
    f.content()->ClearCache();
    ASSERT_EQ(anchor->GetGlyphOffset(), 6u);
    anchor->GetFloatingItem()->Delete();
    EXPECT_EQ(f.anchorAt(6), nullptr);
    f.undo()->Undo(nullptr);
    ASSERT_NE(f.anchorAt(6), nullptr);
    auto* back = cast<TessaryBarChart>(f.anchorAt(6)->GetFloatingItem()->GetGraphic());
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->GetWidth(), 3.0);
}

TEST(Items, ReinsertedAnchorAsksTheKeptPackageForItsBoxThenItsProperties) {
    ItemsFixture f(ItemsFixture::kDOCX);
    ObjectAnchor* anchor = f.document->AddFloatingShape(8, f.at(3).get(), 1.0, 0.5, 2.0, 1.0);
    ASSERT_NE(anchor, nullptr);
    anchor->GetFloatingItem()->Delete();
    f.clearLogs();
    f.undo()->Undo(nullptr);
    const std::vector<std::string> calls = f.docxCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "DoAddRectangle(p1, 3, false, 1, 0.5, 2, 1)");
    bool rotation = false, fill = false;
    for (size_t i = 1; i < calls.size(); ++i) {
        rotation = rotation || calls[i].rfind("SetFloatingItemRotation(p1, 3,", 0) == 0;
        fill = fill || calls[i].rfind("SetFloatingItemFillColor(p1, 3,", 0) == 0;
    }
    EXPECT_TRUE(rotation);
    EXPECT_TRUE(fill);
}

TEST(Items, FloatingEditsWriteIntoTheKeptShapeAnchorAndSkipAFileWithout) {
    ItemsFixture f(ItemsFixture::kDOC);
    ObjectAnchor* anchor = f.document->AddFloatingShape(8, f.at(3).get(), 0, 0, 1, 1);
    FloatingItem* item = anchor->GetFloatingItem();
    // The file has no shape anchor at the CP: every write is skipped, the model still changes.
    item->SetWrapType(0);
    item->SetExtent(3, 1.0, 0.5, 2.0, 1.0);
    EXPECT_EQ(item->GetWrapType(), 0);
    EXPECT_EQ(item->m_rightTwips, 4320);

    auto spa = make<Spa>();
    f.doc->answerSpa(spa);
    struct Row {
        int32_t wrapType;
        uint8_t wr;
    };
    for (const Row& row : {Row{1, 4}, Row{2, 1}, Row{0, 3}}) {
        item->SetWrapType(row.wrapType);
        EXPECT_EQ(spa->wr, row.wr) << row.wrapType;
    }
    f.undo()->Undo(nullptr);
    EXPECT_EQ(spa->wr, 1);
    item->SetBelowText(true);
    EXPECT_TRUE(spa->fBelowText);
    item->SetExtent(3, 1.0, 0.5, 2.0, 1.0);
    EXPECT_EQ((std::vector<int32_t>{spa->rca->left, spa->rca->top, spa->rca->right, spa->rca->bottom}),
              (std::vector<int32_t>{1440, 720, 4320, 2160}));
    item->SetExtent(3, 30.0, 0, 1.0, 1.0);
    EXPECT_EQ(spa->rca->left, 32767);
    f.expectDOCFollowsModel();
}

TEST(Items, SizeRecordsOfAnInlineItemPutBackTheSizeItHad) {
    ItemsFixture f;
    InlineItem* item = f.document->InsertShape(f.at(1).get(), 6, 1.0, 0.5);
    auto width = make<DocSetWidthUndoAction>(f.document.get(), item, 2.5);
    auto height = make<DocSetImageHeightUndoAction>(f.document.get(), item, 1.5);
    f.undo()->RegisterUndoAction_(width.get());
    f.undo()->RegisterUndoAction_(height.get());
    EXPECT_EQ(width->m_oldWidth, 1.0);
    EXPECT_EQ(height->m_oldHeight, 0.5);
    width->ApplyRedo(nullptr);
    height->ApplyRedo(nullptr);
    EXPECT_DOUBLE_EQ(item->GetWidth(), 2.5);
    EXPECT_DOUBLE_EQ(item->GetHeight(), 1.5);
    width->ApplyUndo(nullptr);
    height->ApplyUndo(nullptr);
    EXPECT_DOUBLE_EQ(item->GetWidth(), 1.0);
    EXPECT_DOUBLE_EQ(item->GetHeight(), 0.5);
}

TEST(Items, ReinsertedAnchorTakesItsWidthInThirtyTwoBits) {
    // -20000 to 20000 twips: the width of 40000 twips does not fit 16 bits.
    ItemsFixture f(ItemsFixture::kDOCX);
    ObjectAnchor* anchor = f.document->AddFloatingShape(8, f.at(1).get(), -20000 / 1440.0, 0, 40000 / 1440.0, 1.0);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetFloatingItem()->m_rightTwips, 20000);
    anchor->GetFloatingItem()->Delete();
    f.clearLogs();
    f.undo()->Undo(nullptr);
    ASSERT_FALSE(f.docxCalls().empty());
    EXPECT_EQ(f.docxCalls()[0], "DoAddRectangle(p1, 1, false, -13.8889, 0, 27.7778, 1)");
}

TEST(Items, NewObjectAnchorIsAppendedWithoutItem) {
    ItemsFixture f;
    ObjectAnchor* anchor = f.paragraph->NewObjectAnchor();
    f.content()->ClearCache();
    EXPECT_EQ(anchor->GetParent(), f.paragraph);
    EXPECT_EQ(anchor->GetFloatingItem(), nullptr);
    EXPECT_EQ(anchor->GetGlyphOffset(), 6u);
    EXPECT_EQ(f.glyphs(), 8u);
}

}  // namespace
}  // namespace tsr
