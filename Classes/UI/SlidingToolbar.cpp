#include "Classes/UI/SlidingToolbar.h"

#include <cmath>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"

namespace tsr {

SlidingToolbar::SlidingToolbar(const Rect& frame, int32_t numberOfPages)
    : UIView(frame), m_builtPages(numberOfPages > 0 ? numberOfPages : 1) {
    const double W = frame.size.width, H = frame.size.height;
    const double w = std::trunc(W);
    m_pageControl = make<UIPageControl>();
    m_pageControl->setFrame(RectMake(0, H - kPageControlHeight, W, kPageControlHeight));
    m_pageControl->setCurrentPage(0);
    m_pageControl->setBackgroundColor(UIColor::blackColor());
    setBackgroundColor(UIColor::blackColor());

    m_scrollView = make<FixScrollView>(RectMake(0, 0, W, kPageToolbarHeight));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    addSubview(m_scrollView);
    addSubview(m_pageControl);

    for (int32_t i = 0; i < m_builtPages; ++i) {
        Ref<UIToolbar> page = make<UIToolbar>();
        page->setFrame(RectMake(i * w, H - 50, w, kPageToolbarHeight));
        ext::UIToolbar::setLegacyBarStyle(page.get(), 1);
        ext::UIToolbar::setModernBarStyle(page.get(), ext::DefaultModernBarStyle);
        m_toolbars.push_back(page);
        m_scrollView->addSubview(page);
    }
    // The indicator lives no longer than the strip, so its action may hold the strip unretained.
    m_pageControl->addTarget([this](UIControl*, UIEvent*) { changePage(); }, UIControlEventValueChanged);
}

SlidingToolbar::~SlidingToolbar() {
    if (m_scrollView) m_scrollView->setDelegate(nullptr);
}

void SlidingToolbar::setItems(const std::vector<Ref<UIBarButtonItem>>& items, bool) {
    const int32_t pages = std::max<int32_t>(1, std::min<int32_t>(numberOfPages(), int32_t(m_toolbars.size())));
    const size_t n = items.size();
    const double W = frame().size.width, H = frame().size.height;
    const double w = std::trunc(W);
    if (n > 0) {
        const size_t per = n / size_t(pages) + (n % size_t(pages) ? 1 : 0);
        std::vector<std::vector<Ref<UIBarButtonItem>>> byPage(static_cast<size_t>(pages));
        for (size_t i = 0; i < n; ++i) byPage[i / per].push_back(items[i]);
        for (size_t page = 0; page < byPage.size(); ++page) {
            // A page that receives nothing keeps what it showed.
            if (byPage[page].empty()) continue;
            m_toolbars[page]->setItems(std::move(byPage[page]));
            m_toolbars[page]->setFrame(RectMake(double(page) * w, H - 50, w, kPageToolbarHeight));
        }
    }
    m_pageControl->setNumberOfPages(pages);
    const double toolbarHeight = m_toolbars.empty() ? 0 : std::trunc(m_toolbars.front()->frame().size.height);
    m_scrollView->setContentSize({float(W * pages), float(toolbarHeight)});
}

std::vector<Ref<UIBarButtonItem>> SlidingToolbar::items() const {
    std::vector<Ref<UIBarButtonItem>> all;
    for (const Ref<UIToolbar>& page : m_toolbars) all.insert(all.end(), page->items().begin(), page->items().end());
    return all;
}

void SlidingToolbar::setPage(int32_t page) {
    m_pageControl->setCurrentPage(page);
    snapToCurrentPage();
    setNeedsLayout();
}

void SlidingToolbar::snapToCurrentPage() {
    m_scrollView->setContentOffset({m_scrollView->frame().size.width * m_pageControl->currentPage(), 0});
}

void SlidingToolbar::setLegacyTintColor(Ref<UIColor> color) {
    for (const Ref<UIToolbar>& page : m_toolbars) ext::UIToolbar::setLegacyTintColor(page.get(), color);
    m_pageControl->setBackgroundColor(std::move(color));
}

void SlidingToolbar::setDarkGreyTheme() {
    setLegacyTintColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 1.0));
    m_pageControl->setBackgroundColor(
        UIColor::colorWithRedGreenBlueAlpha(0.18, 0.18, 0.18, IsIOS7OrLater() ? 0.0 : 1.0));
}

void SlidingToolbar::layoutSubviews() {
    const double W = bounds().size.width, H = bounds().size.height;
    const double w = std::trunc(W);
    m_pageControl->setFrame(RectMake(0, H - kPageControlHeight, W, kPageControlHeight));
    const int32_t pages = std::min<int32_t>(numberOfPages(), int32_t(m_toolbars.size()));
    for (int32_t i = 0; i < pages; ++i)
        m_toolbars[size_t(i)]->setFrame(RectMake(i * w, H - kPageToolbarHeight, w, kPageToolbarHeight));
    const double toolbarHeight = m_toolbars.empty() ? 0 : m_toolbars.front()->frame().size.height;
    m_scrollView->setFrame(RectMake(0, 0, W, toolbarHeight));
    m_scrollView->setContentSize({float(W * m_pageControl->numberOfPages()), float(toolbarHeight)});
}

void SlidingToolbar::changePage() {
    const Size size = m_scrollView->frame().size;
    m_scrollView->scrollRectToVisible(RectMake(size.width * m_pageControl->currentPage(), 0, size.width, size.height),
                                      true);
    m_pageControlUsed = true;
}

void SlidingToolbar::scrollViewDidScroll(UIScrollView* scrollView) {
    toolbarBeganScrolling();
    if (m_pageControlUsed) return;
    const double p = scrollView->frame().size.width;
    if (!(p > 0)) return;
    const double x = scrollView->contentOffset().x;
    m_pageControl->setCurrentPage(int32_t(std::floor((x - p / 2) / p)) + 1);
}

void SlidingToolbar::scrollViewWillBeginDragging(UIScrollView*) { m_pageControlUsed = false; }

}  // namespace tsr
