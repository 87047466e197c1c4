// The fitted rich-text box: its own margin-less document wrapped to its width, its page views in
// itself behind the caret, text typed in through SetText and a height taken from its text.
#include <gtest/gtest.h>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/UIRichTextView.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

TEST(UIRichTextView, ANewBoxShowsPageZeroInItselfWrappedToItsWidth) {
    Ref<UIRichTextView> box = make<UIRichTextView>(Rect{{0, 0}, {300, 200}});
    EXPECT_EQ(box->GetNumberOfCoreTextViews(), 3u);
    // The box is its own content wrapper, so page views become its direct subviews and share one
    // list with the caret.
    EXPECT_EQ(box->GetContentWrapperView(), box.get());
    EXPECT_FLOAT_EQ(box->pixelsPerLogicalUnit(), 72);
    DocumentInfo* info = box->documentInfo();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->wrapToScreenWidth());
    // At 72 pixels per logical unit, a box 300 wide wraps its text at about 4.17 units.
    EXPECT_NEAR(info->GetScreenWidthInLogicalUnits(), 300.0 / 72, 1e-6);
    EXPECT_FLOAT_EQ(info->xMarginWhenScreenWrapping(), 0.1f);
    EXPECT_FLOAT_EQ(info->yMarginWhenScreenWrapping(), 0.1f);
    // Page 0 sits in slot 1 of the three page views, not in slot 0.
    CoreTextPageView* page = box->pageViewInSlot(1);
    ASSERT_TRUE(page && page->pageInfo());
    EXPECT_EQ(page->pageInfo()->pageNumber(), 0);
    EXPECT_EQ(page->superview(), box.get());
    EXPECT_FLOAT_EQ(page->frame().size.width, 300) << "a wrapped page spans the view";
    EXPECT_EQ(page->layer()->shadowRadius, 0.0);
    // Behind the caret, which is the view's own subview too.
    UIView* caret = box->GetOrCreateCursorController()->GetCursorView();
    const std::vector<Ref<UIView>>& subviews = box->subviews();
    // Later subviews are drawn over earlier ones, so the page needs the lower index. A page that
    // is not found keeps size() as its index and fails the comparison.
    size_t pageAt = subviews.size(), caretAt = subviews.size();
    for (size_t i = 0; i < subviews.size(); ++i) {
        if (subviews[i].get() == page) pageAt = i;
        if (subviews[i].get() == caret) caretAt = i;
    }
    EXPECT_LT(pageAt, caretAt);
}

TEST(UIRichTextView, SetTextTypesAtTheInsertionPointAndHidesTheCaret) {
    Ref<UIRichTextView> box = make<UIRichTextView>(Rect{{0, 0}, {300, 200}});
    // The length is compared with its starting value, because a new document is not assumed to
    // have zero glyphs.
    const uint32_t before = box->document()->GetGlyphLength();
    box->SetText(String::literal(u"abc").get());
    EXPECT_EQ(box->document()->GetGlyphLength(), before + 3);
    // An offset of 3 after three letters means that typing began at glyph 0.
    EXPECT_EQ(box->documentInfo()->insertionPoint()->GetGlyphOffset(), 3u);
    EXPECT_TRUE(box->cursorController()->GetCursorView()->isHidden());
}

TEST(UIRichTextView, ItsHeightFitsItsPages) {
    Ref<UIRichTextView> box = make<UIRichTextView>(Rect{{10, 20}, {300, 50}});
    std::u16string text;
    for (int i = 0; i < 40; ++i) text += u"A sentence that fills the narrow box line after line. ";
    box->SetText(String::create(text).get());
    // The number of pages depends on how the text wraps, so the expected height is built from the
    // document's own pages and not from a constant.
    const int32_t pages = box->pageCount();
    ASSERT_GE(pages, 1);
    // Each page adds its paper height, turned into pixels at 72 per unit, plus one. Two pages of 5
    // units would give 361 + 361 = 722.
    float expected = 0;
    for (int32_t i = 0; i < pages; ++i)
        expected += float(box->documentInfo()->GetPageInfo(i)->GetPaperHeight() * 72) + 1;
    box->sizeHeightToFit();
    EXPECT_NEAR(box->frame().size.height, expected, 0.01);
    // Fitting changes the height alone; origin and width stay as given.
    EXPECT_EQ(box->frame().origin, (Point{10, 20}));
    EXPECT_FLOAT_EQ(box->frame().size.width, 300);
    EXPECT_NEAR(box->GetContentSize().height, expected, 0.01);
    EXPECT_GT(expected, 200) << "forty sentences run over many lines";
}

TEST(UIRichTextView, TheLoupesParentIsTakenOnceFromTheSuperview) {
    Ref<UIView> first = make<UIView>(Rect{{0, 0}, {400, 400}});
    Ref<UIView> second = make<UIView>(Rect{{0, 0}, {400, 400}});
    Ref<UIRichTextView> box = make<UIRichTextView>(Rect{{0, 0}, {300, 200}});
    EXPECT_EQ(box->loopParentView(), nullptr);
    first->addSubview(box);
    box->layoutSubviews();
    EXPECT_EQ(box->loopParentView(), first.get());
    // Moving the box to another superview and laying it out again must not replace the parent it
    // already took.
    second->addSubview(box);
    box->layoutSubviews();
    EXPECT_EQ(box->loopParentView(), first.get());
}

}  // namespace
}  // namespace tsr
