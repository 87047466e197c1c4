// Margins answer from themselves, then their parent; spacing given as a fraction of the font size
// is measured against the paragraph that owns the style. Line spacing keeps its reduction.
#include "engine/richtext/model/MarginInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {
namespace {

TEST(MarginInfo, AnUnsetMarginComesFromTheParent) {
    struct Case {
        const char* name;
        bool withParent;
        // Expected left and top of a child that set nothing but holds 0.3 in its fields.
        double left;
        double top;
    };
    const std::vector<Case> cases = {
        // Left and right fall back on the stored field, top and bottom on 0.
        {"without parent", false, 0.3, 0.0},
        {"with parent", true, 1.25, 1.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto parent = make<MarginInfo>();
        parent->SetupPageDefaults();
        auto margins = make<MarginInfo>();
        margins->SetLeftMargin_(0.3);
        margins->SetTopMargin_(0.3);
        margins->SetMask_(0);
        if (test.withParent) margins->SetParentInfo(parent);
        EXPECT_EQ(margins->GetLeftMargin(), test.left);
        EXPECT_EQ(margins->GetTopMargin(), test.top);
        margins->SetRightMargin_(0.5);
        EXPECT_EQ(margins->GetRightMargin(), 0.5);
    }
}

TEST(MarginInfo, AFractionOfTheFontSizeIsMeasuredAgainstTheOwningParagraph) {
    // A paragraph as the readers build one: runs with their own character styles, the largest
    // at 24 points.
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    for (double size : {11.0, 24.0, 9.0}) {
        TextRun* run = paragraph->NewTextRun(0xFFFFFFFFu);
        run->SetText(String::literal(u"x").get());
        auto style = make<CharacterStyle>();
        style->SetFontSize_(size, 1.0);
        run->SetStyle(style);
    }
    auto paragraphStyle = make<ParagraphStyle1>(paragraph);
    MarginInfo* margins = paragraphStyle->GetOrCreateMarginInfo();
    margins->SetTopMarginPercentage_(1.0);
    margins->SetBottomMarginPercentage_(0.5);
    EXPECT_DOUBLE_EQ(margins->GetTopMargin(), 24.0 / 72.0);
    EXPECT_DOUBLE_EQ(margins->GetBottomMargin(), 12.0 / 72.0);
    EXPECT_EQ(margins->GetTopMargin_(), 1.0);

    // The same in a named style's paragraph style: no paragraph to measure, 11 points.
    auto named = make<NamedStyle>(document.get());
    MarginInfo* namedMargins = named->m_pParagraphStyle->GetOrCreateMarginInfo();
    namedMargins->SetTopMarginPercentage_(1.0);
    EXPECT_DOUBLE_EQ(namedMargins->GetTopMargin(), 11.0 / 72.0);

    // An absolute value stays as given.
    margins->SetTopMargin_(1.0);
    EXPECT_EQ(margins->GetTopMargin(), 1.0);
}

// The size a run shows counts, its own or the one it inherits: here the document's default
// character style gives the only run 24 points.
TEST(MarginInfo, AFractionCountsTheFontSizeARunInherits) {
    Ref<Document1> document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0);
    paragraph->NewTextRun(0)->SetText(String::literal(u"x").get());
    document->GetDocumentContent()->GetOrCreateDefaultCharacterStyle()->SetFontSize_(24.0, 1.0);
    MarginInfo* margins = paragraph->GetOrCreateParagraphStyle()->GetOrCreateMarginInfo();
    margins->SetTopMarginPercentage_(1.0);
    EXPECT_DOUBLE_EQ(margins->GetTopMargin(), 24.0 / 72.0);
}

TEST(MarginInfo, CopiesTakeAllValuesAndFractions) {
    auto margins = make<MarginInfo>();
    margins->SetTopMarginPercentage_(0.5);
    margins->SetBottomMargin_(0.2);
    Ref<MarginInfo> copy(cast<MarginInfo>(margins->copy().get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMask_(), MarginInfo::kTopMarginBit | MarginInfo::kBottomMarginBit);
    EXPECT_TRUE(copy->GetTopMarginIsPercentage_());
    EXPECT_EQ(copy->GetTopMargin_(), 0.5);
    EXPECT_FALSE(copy->GetBottomMarginIsPercentage_());
    EXPECT_EQ(copy->GetBottomMargin(), 0.2);
}

TEST(LineSpacing, AnExactHeightKeepsTheReductionOfTheMultiple) {
    auto spacing = make<LineSpacing>();
    EXPECT_TRUE(spacing->IsMultiplier());
    EXPECT_EQ(spacing->GetMultipler(), 1.15);
    spacing->SetLineSpacingMultiplier_(2.0, 0.1);
    EXPECT_DOUBLE_EQ(spacing->GetMultipler(), 1.8);
    spacing->SetLineSpacingPointSize_(12.0);
    EXPECT_FALSE(spacing->IsMultiplier());
    EXPECT_EQ(spacing->GetPointSize(), 12.0);
    EXPECT_EQ(spacing->GetLineSpacingReduction_(), 0.1);
    EXPECT_DOUBLE_EQ(spacing->GetMultipler(), 12.0 * 0.9);
    // Line spacing sets no bits of its own.
    EXPECT_EQ(spacing->GetMask_(), 0);
}

}  // namespace
}  // namespace tsr
