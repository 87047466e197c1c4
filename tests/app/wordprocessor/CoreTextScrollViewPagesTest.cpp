// The scroll view's page geometry (pages stacked with their gaps, a page under a y, the content's
// size, a page centred across the view) and its three page views after steps and jumps.
#include <gtest/gtest.h>

#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "tests/app/wordprocessor/PageLayoutTestSupport.h"

namespace tsr {
namespace {

using testing::layout::LayoutDocument;

// A document of that many Letter pages, each ended by a page break.
struct PagedDocument {
    LayoutDocument d;
    Ref<DocumentInfo> info;
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {1000, 800}});
    explicit PagedDocument(int pages) {
        Section1* section = d.addSection();
        for (int i = 0; i < pages; ++i) {
            Paragraph1* paragraph = d.addParagraph(section, u"A page of its own.");
            if (i + 1 < pages) paragraph->NewPageBreak(0xFFFFFFFFu);
        }
        d.content()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(d.document.get(), 1);
        view->setDocumentInfo(info);
        view->setPixelsPerLogicalUnit(100);
        view->reset();
    }
    // The second page's break and the third page's text go: the text now ends on the second page.
    void dropTheThirdPage() {
        Document1* document = d.document.get();
        const uint32_t second = uint32_t(std::u16string_view(u"A page of its own.").size()) + 2;
        Ref<DocumentRange> gone = document->newRange(second + 18, document->GetGlyphLength() - 1);
        document->DeleteContent(gone.get());
        info->invalidateLayoutFrom(info->GetPageInfo(1, false));
    }
};

TEST(CoreTextScrollViewPages, PagesStackWithTheirGaps) {
    PagedDocument paged(2);
    CoreTextScrollView* view = paged.view.get();
    EXPECT_FLOAT_EQ(view->getPageSeparation(), 10);
    EXPECT_FLOAT_EQ(view->YFromPage(0), 0);
    EXPECT_FLOAT_EQ(view->YFromPage(1), 1110);
    EXPECT_FLOAT_EQ(view->YFromPage(2), 2220);
    struct Case {
        float y;
        int32_t page;
    } cases[] = {{1105, 0}, {1110, 1}, {-5, 0}, {9999, 1}};
    for (const Case& c : cases) EXPECT_EQ(view->PageFromY(c.y), c.page) << c.y;
    EXPECT_EQ(view->CalculatePageCount(), 2u);
    EXPECT_FLOAT_EQ(view->contentSize().height, 2220);
    EXPECT_FLOAT_EQ(view->contentSize().width, 850);
    // Wrapped to the screen, the gap is one pixel at any zoom.
    view->setScaleFactor(3);
    EXPECT_FLOAT_EQ(view->getPageSeparation(), 30);
    paged.info->setWrapToScreenWidth(true);
    EXPECT_FLOAT_EQ(view->getPageSeparation(), 1);
}

TEST(CoreTextScrollViewPages, WithoutPagesThereIsNoPageUnderAnyY) {
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, {1000, 800}});
    EXPECT_EQ(view->PageFromY(0), CoreTextScrollView::kNoPage);
    view->updateVisiblePages();  // nothing to do, nothing to fail
    EXPECT_EQ(view->pageCount(), 0);
}

TEST(CoreTextScrollViewPages, APageIsCentredAcrossTheView) {
    PagedDocument paged(2);
    CoreTextPageView* page = paged.view->loadPage(0);
    ASSERT_TRUE(page);
    EXPECT_FLOAT_EQ(page->frame().origin.x, 75) << "8.5 inches at 100 pixels an inch in 1000";
    EXPECT_FLOAT_EQ(page->frame().size.width, 850);
    EXPECT_EQ(page->superview(), paged.view->contentView());
    EXPECT_EQ(paged.view->pageCount(), 1) << "loading the first page counts it";
}

TEST(CoreTextScrollViewPages, StepsMoveTwoViewsAndJumpsReplaceAllThree) {
    PagedDocument paged(10);
    CoreTextScrollView* view = paged.view.get();
    const auto shown = [&](uint32_t slot) {
        CoreTextPageView* page = view->pageViewInSlot(slot);
        return page && page->pageInfo() ? page->pageInfo()->pageNumber() : -1;
    };
    // The pages are laid out as the scroll view counts them; a jump goes to a counted page.
    ASSERT_EQ(view->CalculatePageCount(), 10u);
    view->setPage(4);
    EXPECT_EQ(shown(0), 3);
    EXPECT_EQ(shown(1), 4);
    EXPECT_EQ(shown(2), 5);
    CoreTextPageView* four = view->pageViewInSlot(1);
    CoreTextPageView* five = view->pageViewInSlot(2);
    view->setPage(5);
    EXPECT_EQ(view->pageViewInSlot(0), four) << "page 4's view moves, not reloaded";
    EXPECT_EQ(view->pageViewInSlot(1), five);
    EXPECT_EQ(shown(2), 6);
    CoreTextPageView* six = view->pageViewInSlot(2);
    view->setPage(9);
    EXPECT_NE(view->pageViewInSlot(1), six);
    EXPECT_EQ(shown(0), 8);
    EXPECT_EQ(shown(1), 9);
    EXPECT_EQ(shown(2), -1) << "no page after the last";
    view->setPage(1);
    CoreTextPageView* one = view->pageViewInSlot(1);
    view->setPage(0);
    EXPECT_NE(view->pageViewInSlot(2), one) << "the step back to page 0 replaces all three";
    EXPECT_EQ(shown(0), -1);
    EXPECT_EQ(shown(1), 0);
    EXPECT_EQ(shown(2), 1);
}

// Laying out a shown page that now ends the text drops the pages after it, one of them still shown
// in a later slot (as relaying the visible pages does, a slot at a time): that view's page stays
// readable, marked as dropped, and relaying passes it over and gives the slot its page anew. The
// view held the page without keeping it, and the next slot's look at it read freed memory.
TEST(CoreTextScrollViewPages, APageDroppedWhileShownStaysReadableAndIsReplaced) {
    PagedDocument paged(3);
    CoreTextScrollView* view = paged.view.get();
    ASSERT_EQ(view->CalculatePageCount(), 3u);
    view->setPage(1);
    ASSERT_TRUE(view->pageViewInSlot(2) && view->pageViewInSlot(2)->pageInfo());
    ASSERT_EQ(view->pageViewInSlot(2)->pageInfo()->pageNumber(), 2);
    paged.dropTheThirdPage();
    paged.info->GetPageInfo(1, true);
    EXPECT_EQ(paged.info->GetPageCount(), 2);
    CoreTextPageInfo* dropped = view->pageViewInSlot(2)->pageInfo();
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->markedForDeletion());
    view->ReLayOututVisiblePages();
    CoreTextPageView* now = view->pageViewInSlot(2);
    EXPECT_TRUE(!now || !now->pageInfo() || now->pageInfo()->pageNumber() < 2);
}

// Counting the pages after an edit that dropped some (as a table row's deletion does before it
// updates the visible pages): the count falls to the layout's and no slot keeps a view of a page the
// layout dropped. The count used to be set alone, so the later update saw no fall and the dropped
// page's view stayed on screen past the document's end.
TEST(CoreTextScrollViewPages, CountingFewerPagesLeavesNoViewOfADroppedOne) {
    PagedDocument paged(3);
    CoreTextScrollView* view = paged.view.get();
    ASSERT_EQ(view->CalculatePageCount(), 3u);
    view->setPage(1);
    ASSERT_TRUE(view->pageViewInSlot(2) && view->pageViewInSlot(2)->pageInfo());
    paged.dropTheThirdPage();
    EXPECT_EQ(view->CalculatePageCount(), 2u);
    view->updateVisiblePages();
    EXPECT_EQ(view->pageCount(), 2);
    for (uint32_t slot = 0; slot < 3; ++slot) {
        CoreTextPageView* shown = view->pageViewInSlot(slot);
        const CoreTextPageInfo* page = shown ? shown->pageInfo() : nullptr;
        EXPECT_TRUE(!page || (!page->markedForDeletion() && page->pageNumber() < 2)) << "slot " << slot;
        EXPECT_TRUE(page || !shown || !shown->superview()) << "slot " << slot;
    }
    EXPECT_FLOAT_EQ(view->contentSize().height, view->YFromPage(2));
}

}  // namespace
}  // namespace tsr
