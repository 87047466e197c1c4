#include "Classes/UI/Choosers/PageableChooserView.h"

#include <cmath>

#include "Classes/UI/ViewFactories.h"

namespace tsr {

BaseChooserView::BaseChooserView(const Rect& frame) : UIScrollView(frame) {
    setBounces(true);
    setAlwaysBounceHorizontal(true);
    setAlwaysBounceVertical(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setPagingEnabled(true);
}

int32_t PageOfScrollOffset(double offsetX, double width) {
    // Division and floor in single precision, the sum in double, as the indicator always did.
    const float quotient = std::floor((float(offsetX) - 0.5f * float(width)) / float(width));
    const double page = double(quotient) + 1.0;
    if (!std::isfinite(page) || page < INT32_MIN || page > INT32_MAX) return 0;
    return int32_t(page);
}

PageableChooserView::PageableChooserView() {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.9, 0.93, 1.0));
    Ref<tsr::UIPageControl> indicator = ext::UIView::view<tsr::UIPageControl>();
    indicator->setTag(kPageableChooserPageControlTag);
    indicator->setBackgroundColor(UIColor::colorWithWhite(1.0 / 3, 1));
    indicator->setCurrentPage(0);
    indicator->addTarget([this](UIControl* sender, UIEvent*) { pageChanged(static_cast<tsr::UIPageControl*>(sender)); },
                         UIControlEventValueChanged);
    addSubview(indicator);
}

tsr::UIPageControl* PageableChooserView::pageControl() {
    return dynamic_cast<tsr::UIPageControl*>(viewWithTag(kPageableChooserPageControlTag));
}

void PageableChooserView::placeIndicator() {
    const Rect own = frame();
    if (tsr::UIPageControl* indicator = pageControl())
        indicator->setFrame(Rect{{0, own.size.height - kPageableChooserIndicatorHeight},
                                 {own.size.width, kPageableChooserIndicatorHeight}});
}

void PageableChooserView::layoutSubviews() { placeIndicator(); }

void PageableChooserView::scrollViewDidEndDecelerating(UIScrollView* scrollView) {
    if (!scrollView) return;
    if (tsr::UIPageControl* indicator = pageControl())
        indicator->setCurrentPage(PageOfScrollOffset(scrollView->contentOffset().x, scrollView->frame().size.width));
    placeIndicator();
}

void PageableChooserView::placeContentAboveIndicator(UIView* content) {
    const Size own = frame().size;
    if (content) content->setFrame(Rect{{0, 0}, {own.width, own.height - kPageableChooserIndicatorHeight}});
}

void PageableChooserView::scrollContentToPage(UIScrollView* content, tsr::UIPageControl* indicator) {
    if (!content || !indicator) return;
    content->setContentOffset(Point{indicator->currentPage() * frame().size.width, content->contentOffset().y}, true);
}

void PageableChooserView::setPageCountForContentWidth(double contentWidth) {
    const double width = frame().size.width;
    if (tsr::UIPageControl* indicator = pageControl())
        indicator->setNumberOfPages(width > 0 ? int32_t(contentWidth / width) : 0);
}

}  // namespace tsr
