// The text inside a drawn shape: made on request with its default paragraph, shared by
// SetupFromShape, formatted as a whole, and reported to the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/drawing/RecordingProtocolInfo.h"

namespace tsr {
namespace {

using Texts = std::vector<std::string>;

TEST(ShapeTextTest, TextIsMadeOnlyOnRequestWithOneCentredParagraphOfOne22PointRun) {
    auto shape = make<QuilletEllipse>(nullptr);
    // With false the call only looks. The field is checked as well, because a getter answering
    // null could still have stored a text.
    EXPECT_EQ(nullptr, shape->GetEmbeddedText(false));
    EXPECT_EQ(nullptr, shape->m_pEmbeddedText);
    shape->SetTextBold_(true);  // no text: nothing to format, and none is made
    EXPECT_EQ(nullptr, shape->m_pEmbeddedText);

    // The first call with true makes the text and later ones must hand back that same object, or
    // edits made through an earlier result would be lost.
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(shape.get(), text->m_pParent);
    EXPECT_EQ(text, shape->GetEmbeddedText(true));
    Document1* document = text->GetDocument();
    ASSERT_NE(nullptr, document);
    // Building the default paragraph must not leave the document accepting internal calls.
    EXPECT_FALSE(document->InternalCallsAllowed());
    DocumentContent* content = document->GetDocumentContent();
    ASSERT_EQ(1u, content->GetObjectCount());
    auto* section = cast<Section1>(content->GetObject(0));
    ASSERT_NE(nullptr, section);
    auto* paragraph = cast<Paragraph1>(section->GetObject(0));
    ASSERT_NE(nullptr, paragraph);
    // Starts at a value that is not expected, so a call that reports success without writing
    // anything still fails the check for 1, the centred alignment.
    int32_t alignment = -1;
    ASSERT_TRUE(paragraph->GetOrCreateParagraphStyle()->GetAlignment(&alignment));
    EXPECT_EQ(1, alignment);
    auto* run = cast<TextRun>(paragraph->GetObject(0));
    ASSERT_NE(nullptr, run);
    EXPECT_EQ(22.0, run->GetOrCreateCharacterStyle()->GetFontSize_());
}

// The insets take 0.2 off the width and 0.1 off the height, so 2 x 1 leaves 1.8 x 0.9. The text
// follows the shape's present size: the same object answers anew after SetExtent_. A shape smaller
// than its insets gives 0, not a negative size.
TEST(ShapeTextTest, TheTextsSizeIsTheShapesLessItsInsets) {
    auto shape = make<QuilletEllipse>(nullptr);
    shape->SetExtent_(0, 0, 2, 1);
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    EXPECT_DOUBLE_EQ(1.8, text->GetWidth());
    EXPECT_DOUBLE_EQ(0.9, text->GetHeight());
    shape->SetExtent_(0, 0, 0.1, 0.05);
    EXPECT_EQ(0, text->GetWidth());
    EXPECT_EQ(0, text->GetHeight());
}

TEST(ShapeTextTest, SetupFromShapeSharesTheSourcesDocumentAndReportsIt) {
    auto plain = make<QuilletEllipse>(nullptr);
    tsr::testing::RecordingSlideShow show;
    auto target = make<QuilletRectangle>(show.slide.get());
    // The 0x200000 bit selects the text. The source has none yet, so the target gets none and the
    // document is told nothing.
    target->SetupFromShape(plain.get(), 0x200000);
    EXPECT_EQ(nullptr, target->m_pEmbeddedText);
    EXPECT_TRUE(show.info->m_calls.empty());

    auto source = make<QuilletEllipse>(nullptr);
    source->GetEmbeddedText(true)->SetTextAlignment_(3);
    // Both shapes now refer to one document, not to two equal ones, so an edit made through either
    // is seen in both.
    target->SetupFromShape(source.get(), 0x200000);
    ASSERT_NE(nullptr, target->m_pEmbeddedText);
    Document1* shared = source->m_pEmbeddedText->GetDocument();
    EXPECT_EQ(shared, target->m_pEmbeddedText->GetDocument());
    EXPECT_EQ(3, target->m_pEmbeddedText->GetTextAlignment());
    // The text has to be reported before its alignment, which would otherwise apply to a text the
    // document does not have yet.
    ASSERT_EQ((Texts{"SetShapeText()", "SetTextAlignment(3)"}), show.info->Texts());
    // The first call names the target, the shared document and the slide, in that order of fields;
    // the text alone would not show which shape was written.
    EXPECT_EQ(target.get(), show.info->m_calls[0].shape);
    EXPECT_EQ(shared, show.info->m_calls[0].firstObject);
    EXPECT_EQ(show.slide.get(), show.info->m_calls[0].secondObject);
}

TEST(ShapeTextTest, FormattingReachesEveryRun) {
    auto shape = make<QuilletEllipse>(nullptr);
    // The text must exist first, as the setters below do nothing on a shape without one.
    Ref<TessaryDocumentObject> text = shape->GetEmbeddedText(true);
    shape->SetTextBold_(true);
    shape->SetTextItalic_(true);
    shape->SetTextColor_(0x336699FF);
    // The setters are called on the shape, so the result is read at the far end: first section,
    // first paragraph, first run. The colour must arrive with all four bytes unchanged.
    auto* section = cast<Section1>(text->GetDocument()->GetDocumentContent()->GetObject(0));
    auto* run = cast<TextRun>(cast<Paragraph1>(section->GetObject(0))->GetObject(0));
    CharacterStyle* style = run->GetOrCreateCharacterStyle();
    EXPECT_TRUE(style->GetBold_());
    EXPECT_TRUE(style->GetItalic_());
    EXPECT_EQ(0x336699FFu, style->GetTextColor_());
}

}  // namespace
}  // namespace tsr
