#include <gtest/gtest.h>

#include <string>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {
namespace {

// One section whose paragraph holds the runs "abcdef" (bold) and "gh", then its mark.
struct SplitRunDocument {
    SplitRunDocument() : document(make<Document1>()) {
        Section1* section = document->GetDocumentContent()->NewSection(0xFFFFFFFFu);
        paragraph = section->NewParagraph(0);
        first = paragraph->NewTextRun(0xFFFFFFFFu);
        first->SetText(String::create(std::u16string(u"abcdef")).get());
        auto bold = make<CharacterStyle>();
        bold->SetBold_(true);
        first->SetStyle_(bold.get());
        paragraph->NewTextRun(0xFFFFFFFFu)->SetText(String::create(std::u16string(u"gh")).get());
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Paragraph1* split(uint32_t offset) {
        auto position = make<DocumentPosition>(content(), static_cast<int32_t>(offset));
        return content()->SplitTextRun(position.get(), 0);
    }
    std::u16string runTexts() const {
        std::u16string texts;
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            if (auto* run = cast<TextRun>(paragraph->GetObject(i))) texts += run->GetText()->u16() + u"|";
        }
        return texts;
    }

    Ref<Document1> document;
    Paragraph1* paragraph;
    TextRun* first;
};

TEST(DocumentContent, SplitTextRunCutsOnlyInsideARun) {
    struct Case {
        uint32_t offset;
        std::u16string runs;
    };
    const Case cases[] = {
        {2, u"ab|cdef|gh|"},  // the third character of six
        {0, u"abcdef|gh|"},  // a run's first glyph
        {6, u"abcdef|gh|"},  // the first glyph of the second run
        {7, u"abcdef|g|h|"}, {8, u"abcdef|gh|"},  // the paragraph mark
    };
    for (const Case& c : cases) {
        SplitRunDocument body;
        EXPECT_EQ(body.split(c.offset), body.paragraph) << c.offset;
        EXPECT_EQ(body.runTexts(), c.runs) << c.offset;
        EXPECT_EQ(body.paragraph->GetGlyphLength(), 9u);
    }
}

TEST(DocumentContent, TheSecondHalfOfASplitRunCarriesACopyOfItsStyle) {
    SplitRunDocument body;
    body.split(2);
    auto* tail = cast<TextRun>(body.paragraph->GetObject(1));
    ASSERT_NE(tail, nullptr);
    ASSERT_NE(tail->GetStyle(), nullptr);
    EXPECT_NE(tail->GetStyle(), body.first->GetStyle());
    EXPECT_TRUE(tail->GetStyle()->GetBold_());
    EXPECT_EQ(tail->GetGlyphOffset(), 2u);
    EXPECT_EQ(body.paragraph->GetCharacterAtOffset(2), u'c');
}

TEST(DocumentContent, SplitTextRunOutsideEveryParagraphAnswersNone) {
    SplitRunDocument body;
    EXPECT_EQ(body.split(50), nullptr);
    EXPECT_EQ(body.content()->SplitTextRun(nullptr, 0), nullptr);
}

TEST(DocumentContent, ACopyTakesTheNamedStylesPaperAndMarginsButNotTheDefaultStyles) {
    SplitRunDocument body;
    DocumentContent* content = body.content();
    auto named = make<NamedStyle>(body.document.get());
    named->setStyleName(String::create(std::u16string(u"Heading")));
    content->m_namedStyles->addObject(named);
    content->GetOrCreateDefaultPaperInfo()->SetWidth_(8.5);
    content->GetOrCreateDefaultMarginInfo()->SetLeftMargin_(0.75);
    CharacterStyle* defaultCharacterStyle = content->GetOrCreateDefaultCharacterStyle();

    auto params = CopyParams::initWithFlags(true, false, false);
    Ref<BaseChildObject1> made = content->copy(&params);
    auto* copy = cast<DocumentContent>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDocument(), body.document.get());
    ASSERT_EQ(copy->GetStyleCount(), 1u);
    EXPECT_NE(copy->GetStyle(0), named.get());
    EXPECT_EQ(copy->GetStyle(0)->styleName()->u16(), u"Heading");
    ASSERT_NE(copy->m_pDefaultPaperInfo, nullptr);
    EXPECT_NE(copy->m_pDefaultPaperInfo, content->m_pDefaultPaperInfo);
    EXPECT_DOUBLE_EQ(copy->GetOrCreateDefaultPaperInfo()->GetWidth(), 8.5);
    EXPECT_EQ(copy->m_pDefaultPaperInfo->GetOwner_(), copy);
    EXPECT_DOUBLE_EQ(copy->GetOrCreateDefaultMarginInfo()->GetLeftMargin(), 0.75);
    EXPECT_NE(copy->GetOrCreateDefaultCharacterStyle(), defaultCharacterStyle);
    EXPECT_EQ(copy->GetText(false)->u16(), content->GetText(false)->u16());
}

}  // namespace
}  // namespace tsr
