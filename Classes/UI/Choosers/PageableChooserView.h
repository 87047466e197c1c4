#pragma once
// The two bases of the choosers whose choices lie on pages swiped through: the paging scroll
// view that holds one chooser's content, and the outer view that paints the chooser's background
// and keeps the page indicator along its bottom.
#include <cstdint>

#include "platform/ui/UIKit.h"

namespace tsr {

constexpr int32_t kPageableChooserPageControlTag = 10001;
constexpr double kPageableChooserIndicatorHeight = 20;

class BaseChooserView : public UIScrollView {
public:
    explicit BaseChooserView(const Rect& frame);  // initWithFrame
};

// The page of a paging scroll view after a swipe: the nearest one, an exact half-way offset
// counting as the later page.
int32_t PageOfScrollOffset(double offsetX, double width);

// Subclasses place their content above the indicator, make themselves the content's scroll
// listener and answer the indicator through pageChanged.
class PageableChooserView : public UIView, public UIScrollViewDelegate {
public:
    PageableChooserView();  // init
    void layoutSubviews() override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    tsr::UIPageControl* pageControl();
    virtual void pageChanged(tsr::UIPageControl* /*indicator*/) {}

protected:
    // What the subclasses share: their content found by its tag among the direct subviews, laid
    // out above the indicator, scrolled (animated) to the indicator's page one own width a page,
    // and the indicator's page count from the content's width.
    template <class T>
    T* contentWithTag(int32_t tag) const {
        for (const Ref<UIView>& child : subviews())
            if (child->tag() == tag)
                if (auto* content = dynamic_cast<T*>(child.get())) return content;
        return nullptr;
    }
    void placeContentAboveIndicator(UIView* content);
    void scrollContentToPage(UIScrollView* content, tsr::UIPageControl* indicator);
    void setPageCountForContentWidth(double contentWidth);

private:
    void placeIndicator();
};

}  // namespace tsr
