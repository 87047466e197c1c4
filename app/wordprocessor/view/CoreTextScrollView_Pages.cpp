// The scroll view's three page views and where the pages sit: slot 1 shows the displayed page,
// slots 0 and 2 its neighbours; a step by one page moves two views and loads one page, a jump
// replaces all three. Pages are stacked in the content view from the top, each followed by its
// gap, and the content grows by at most one page a call while the layout makes pages lazily.
#include <algorithm>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/UIContentView.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"

namespace tsr {

namespace {

bool layoutWrapsToScreen(const CoreTextScrollView* view) {
    const DocumentInfo* info = view->documentInfo();
    return info && info->wrapToScreenWidth();
}

// A page that leaves the window keeps only its paper size.
void releasePageView(Ref<CoreTextPageView>& view) {
    if (!view) return;
    view->removeFromSuperview();
    if (CoreTextPageInfo* page = view->pageInfo()) page->setNeedsLayout(false);
    view = nullptr;
}

// Page i's record as the geometry takes it: the layout's when it knows its paper, else laid out.
CoreTextPageInfo* measuredPage(DocumentInfo* info, int32_t i, bool height) {
    std::vector<Ref<CoreTextPageInfo>>& pages = info->pageInfos();
    if (size_t(i) < pages.size() &&
        (height ? pages[size_t(i)]->GetPaperHeightSetup() : pages[size_t(i)]->GetPaperWidthSetup()))
        return pages[size_t(i)].get();
    return info->GetPageInfo(i);
}

}  // namespace

void CoreTextScrollView::reset() {
    if (!m_pContentView && m_bUsesContentWrapper) SetupContentWrapper();
    recalculateContentSize();
    for (Ref<CoreTextPageView>& slot : m_pageViews) slot = make<CoreTextPageView>(this);
}

float CoreTextScrollView::getPageSeparation() const {
    return layoutWrapsToScreen(this) ? 1.0f : 10.0f * m_fScaleFactor;
}

float CoreTextScrollView::YFromPage(int32_t n) {
    DocumentInfo* info = documentInfo();
    float y = 0;
    if (n < 1 || !info) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CoreTextPageInfo* page = measuredPage(info, i, true);
        if (!page) break;
        y += LogicalUnitToUnit(page->GetPaperHeight()) + getPageSeparation();
    }
    return y;
}

int32_t CoreTextScrollView::PageFromY(float y) {
    DocumentInfo* info = documentInfo();
    const int32_t c = info ? DocumentLayoutHelper::GetPageCount(info) : 0;
    if (c == 0) return kNoPage;
    float sum = 0;
    for (int32_t i = 0; i < c; ++i) {
        CoreTextPageInfo* page = measuredPage(info, i, true);
        if (!page) break;
        sum += LogicalUnitToUnit(page->GetPaperHeight()) + getPageSeparation();
        if (sum > y) return i;
    }
    return c - 1;
}

float CoreTextScrollView::GetPageWidth(const CoreTextPageView* view) const {
    CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
    return page ? LogicalUnitToUnit(page->GetPaperWidth()) : 0;
}

float CoreTextScrollView::GetPageHeight(const CoreTextPageView* view) const {
    CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
    return page ? LogicalUnitToUnit(page->GetPaperHeight()) : 0;
}

float CoreTextScrollView::GetMaxPageWidth() {
    if (layoutWrapsToScreen(this)) return frame().size.width;
    DocumentInfo* info = documentInfo();
    const int32_t c = info ? DocumentLayoutHelper::GetPageCount(info) : 0;
    double widest = 0;
    for (int32_t i = 0; i < c; ++i)
        if (CoreTextPageInfo* page = measuredPage(info, i, false)) widest = std::max(widest, page->GetPaperWidth());
    // The comments panels reach to the page's width at the comments zoom.
    if (m_bShowCommentsPanel) widest /= GetMinimumZoomForShowingCommentsPane();
    return c ? LogicalUnitToUnit(widest) : 0;
}

void CoreTextScrollView::recalculateContentSize() {
    const Size size{GetMaxPageWidth(), YFromPage(m_iPageCount)};
    if (m_pContentView) m_pContentView->setFrame({{0, 0}, size});
    setContentSize(size);
}

void CoreTextScrollView::positionPage(CoreTextPageView* view) {
    CoreTextPageInfo* page = view ? view->pageInfo() : nullptr;
    if (!page) return;
    const bool wrapped = layoutWrapsToScreen(this);
    const float width = wrapped ? frame().size.width : GetPageWidth(view);
    const float across = m_outerframe.size.width > 0 ? m_outerframe.size.width : frame().size.width;
    const float x = wrapped ? 0 : (across - width) / 2;
    view->setFrame({{x, YFromPage(page->pageNumber())}, {width, GetPageHeight(view)}});
    view->RepositionCommentsPanel();
}

void CoreTextScrollView::addPageToScrollView() {
    ++m_iPageCount;
    recalculateContentSize();
}

CoreTextPageView* CoreTextScrollView::loadPage(uint32_t n) {
    CoreTextPageView* view = nullptr;
    const uint32_t d = m_uiDisplayedPage;
    if (n == d) view = m_pageViews[1].get();
    else if (d > 0 && n == d - 1) view = m_pageViews[0].get();
    else if (n == d + 1) view = m_pageViews[2].get();
    DocumentInfo* info = documentInfo();
    CoreTextPageInfo* page =
        info && n < uint32_t(DocumentLayoutHelper::kMostPages) ? info->GetPageInfo(int(n)) : nullptr;
    if (!page) return view;
    if (view) {
        view->setPageInfo(page);
        view->UpdateFloatingObjectsFromAnchor();
        if (m_bIsPrinting) return view;
        view->setNeedsDisplay();
        view->removeFromSuperview();
        positionPage(view);
        AddPageToWrapperView(view);
    }
    if (int32_t(n) == m_iPageCount) {
        if (info->GetPageCount() > int(n)) addPageToScrollView();
        else return nullptr;
    }
    return view;
}

void CoreTextScrollView::setPage(uint32_t n) {
    const uint32_t d = m_uiDisplayedPage;
    if (n == d) return;
    m_bCanBecomeFirstResponder = false;
    if (n == d + 1) {
        m_uiDisplayedPage = n;
        releasePageView(m_pageViews[0]);
        m_pageViews[0] = std::move(m_pageViews[1]);
        m_pageViews[1] = std::move(m_pageViews[2]);
        m_pageViews[2] = make<CoreTextPageView>(this);
        if (!loadPage(n + 1)) {
            m_pageViews[2]->removeFromSuperview();
            if (CoreTextPageInfo* page = m_pageViews[2]->pageInfo()) page->setPageLayer(nullptr);
            m_pageViews[2] = make<CoreTextPageView>(this);
        }
    } else if (d > 0 && n == d - 1 && n != 0) {
        releasePageView(m_pageViews[2]);
        m_pageViews[2] = std::move(m_pageViews[1]);
        m_pageViews[1] = std::move(m_pageViews[0]);
        m_pageViews[0] = make<CoreTextPageView>(this);
        m_uiDisplayedPage = n;
        loadPage(n - 1);
    } else {
        for (Ref<CoreTextPageView>& slot : m_pageViews) {
            releasePageView(slot);
            slot = make<CoreTextPageView>(this);
        }
        m_uiDisplayedPage = n;
        if (n > 0) loadPage(n - 1);
        loadPage(n);
        loadPage(n + 1);
    }
    m_bCanBecomeFirstResponder = true;
}

void CoreTextScrollView::removeOrphanedPages() {
    DocumentInfo* info = documentInfo();
    for (size_t i = 0; i < 3; ++i) {
        Ref<CoreTextPageView>& slot = m_pageViews[i];
        const CoreTextPageInfo* page = slot ? slot->pageInfo() : nullptr;
        bool present = false;
        if (info && page)
            for (const Ref<CoreTextPageInfo>& record : info->pageInfos()) present = present || record.get() == page;
        if (present) continue;
        if (slot && i > 0) slot->transferFloatingItems(m_pageViews[i - 1].get());
        // The layout released the page it no longer lists, and its layer with it: the view's
        // pointer to it is not followed.
        if (slot) slot->removeFromSuperview();
        slot = make<CoreTextPageView>(this);
    }
    m_iPageCount = info ? info->GetPageCount() : 0;
    recalculateContentSize();
}

void CoreTextScrollView::updateVisiblePages(bool updateFloatingObjects) {
    DocumentInfo* info = documentInfo();
    const int32_t p = PageFromY(contentOffset().y + frame().size.height / 2);
    if (!info || p == kNoPage) return;
    for (int32_t i : {p, p + 1}) {
        CoreTextPageInfo* page = info->GetPageInfo(i);
        if (page && page->endNotesPageOnly()) {
            loadPage(uint32_t(page->pageNumber()));
            recalculateContentSize();
        }
    }
    const int32_t c = info->GetPageCount();
    if (m_iPageCount < c) {
        loadPage(uint32_t(m_iPageCount));
        recalculateContentSize();
    } else if (m_iPageCount > c) {
        removeOrphanedPages();
    }
    redrawPages();
    if (updateFloatingObjects)
        for (Ref<CoreTextPageView>& slot : m_pageViews)
            if (slot) slot->UpdateFloatingObjectsFromAnchor();
}

void CoreTextScrollView::removeAllPages() {
    for (Ref<CoreTextPageView>& slot : m_pageViews) releasePageView(slot);
    m_iPageCount = 0;
}

void CoreTextScrollView::layoutPages() {
    for (Ref<CoreTextPageView>& slot : m_pageViews) {
        if (!slot) continue;
        positionPage(slot.get());
        slot->setNeedsDisplay();
        slot->UpdateFloatingObjectsFromAnchor();
        slot->RepositionCommentsPanel();
    }
}

void CoreTextScrollView::redrawPages() {
    for (Ref<CoreTextPageView>& slot : m_pageViews)
        if (slot) slot->setNeedsDisplay();
}

void CoreTextScrollView::loadAllPages() {
    DocumentInfo* info = documentInfo();
    if (!info) return;
    int laid = 0;
    while (laid < DocumentLayoutHelper::kMostPages && info->GetPageInfo(laid)) ++laid;
    // A count fallen below the view's own takes the views of the pages the layout dropped with it:
    // set alone, it would leave later updates no fall to see, and those views on screen.
    if (m_iPageCount > info->GetPageCount()) removeOrphanedPages();
    m_iPageCount = info->GetPageCount();
    recalculateContentSize();
    if (m_bIsPrinting) return;
    // A page the count brings beside the displayed one is on screen: its slot shows it, as one
    // the scrolling loads does, or the screen has a blank there and commands at a caret on it
    // find no page view.
    const uint32_t d = m_uiDisplayedPage;
    for (uint32_t slot = d == 0 ? 1 : 0; slot < 3; ++slot) {
        const uint32_t n = d + slot - 1;
        if (int32_t(n) < m_iPageCount && m_pageViews[slot] && !m_pageViews[slot]->pageInfo()) loadPage(n);
    }
}

uint32_t CoreTextScrollView::CalculatePageCount() {
    loadAllPages();
    DocumentInfo* info = documentInfo();
    return info ? uint32_t(info->GetPageCount()) : 0;
}

CoreTextPageView* CoreTextScrollView::GetPageViewFromPageInfo(const CoreTextPageInfo* page) const {
    for (const Ref<CoreTextPageView>& slot : m_pageViews)
        if (slot && page && slot->pageInfo() == page) return slot.get();
    return nullptr;
}

void CoreTextScrollView::AddPageToWrapperView(CoreTextPageView* view) {
    if (m_pContentView && view) m_pContentView->addSubview(Ref<UIView>(view));
}

void CoreTextScrollView::SetPageShadow(bool on) {
    for (Ref<CoreTextPageView>& slot : m_pageViews)
        if (slot) slot->SetPageShadow(on);
}

Point CoreTextScrollView::GetPointFromDocumentPosition(const DocumentPosition* position) {
    DocumentInfo* info = documentInfo();
    return GetPointFromDocumentPosition(position, info && info->GetFavourStartOfLine());
}

Point CoreTextScrollView::GetPointFromDocumentPosition(const DocumentPosition* position, bool favourStartOfLine) {
    DocumentInfo* info = documentInfo();
    if (!info || !position) return {};
    const bool earlier = info->GetFavourEarlierPage();
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, earlier);
    // A page that left the window keeps only its paper; its lines are needed again here.
    if (page) page = info->GetPageInfo(page->pageNumber(), true);
    if (!page) return {};
    Point point = info->GetPointFromDocumentPosition(position, earlier, favourStartOfLine);
    // On no laid-out line: the page's corner, not a point off the page.
    if (point.x < 0 || point.y < 0) point = {0, 0};
    return {TextUnitsToPixels(point.x), TextUnitsToPixels(point.y) + YFromPage(page->pageNumber())};
}

CoreTextPageView* CoreTextScrollView::GetActivePageView() {
    for (uint32_t i = GetNumberOfCoreTextViews(); i-- > 0;) {
        CoreTextPageView* view = pageViewInSlot(i);
        if (view && !view->selectedObjects().empty()) return view;
    }
    DocumentInfo* info = documentInfo();
    if (!info) return nullptr;
    if (isFirstResponder() && info->GetSelectionRange()) {
        CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(info->GetSelectionRange()->GetStart(), false);
        return page ? GetPageViewFromPageInfo(page) : nullptr;
    }
    const float y = contentOffset().y;
    int32_t p = PageFromY(y);
    if (p == kNoPage || size_t(p) >= info->pageInfos().size()) return nullptr;
    CoreTextPageInfo* page = info->pageInfos()[size_t(p)].get();
    if (y - YFromPage(p) > 0.5f * LogicalUnitToUnit(page->GetPaperHeight()) && size_t(p + 1) < info->pageInfos().size())
        page = info->pageInfos()[size_t(p + 1)].get();
    return GetPageViewFromPageInfo(page);
}

}  // namespace tsr
