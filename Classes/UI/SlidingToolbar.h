#pragma once
// The editors' toolbar strip: page toolbars side by side in a paging scroll view, with a thin page
// indicator over the foot of the strip that shows which page is visible. A person swipes between
// pages or taps the indicator. The strip knows only pages and items; the menu behaviour is its
// subclass MenuToolbar's.
//
// The pages are built while the strip is being made, before a subclass's override of
// numberOfPages could answer, so a subclass hands its page count to the constructor and answers the
// same number from numberOfPages.
#include <cstdint>
#include <vector>

#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class SlidingToolbar : public UIView, public UIScrollViewDelegate {
public:
    static constexpr double kPageToolbarHeight = 44;
    static constexpr double kPageControlHeight = 6;
    static constexpr int32_t kDefaultNumberOfPages = 2;

    explicit SlidingToolbar(const Rect& frame) : SlidingToolbar(frame, kDefaultNumberOfPages) {}
    ~SlidingToolbar() override;

    // ---- overridable
    virtual int32_t numberOfPages() const { return m_builtPages; }
    // Every scroll movement, before the indicator follows.
    virtual void toolbarBeganScrolling() {}

    // Spreads the items over the pages, page 0 first (the animation flag has no effect).
    void setItems(const std::vector<Ref<UIBarButtonItem>>& items, bool animated = false);
    std::vector<Ref<UIBarButtonItem>> items() const;
    UIToolbar* GetPrimaryToolbar() const { return m_toolbars.empty() ? nullptr : m_toolbars.front().get(); }
    int32_t currentPage() const { return m_pageControl->currentPage(); }
    void setPage(int32_t page);
    void snapToCurrentPage();
    void setLegacyTintColor(Ref<UIColor> color);
    void setDarkGreyTheme();
    const std::vector<Ref<UIToolbar>>& toolbars() const { return m_toolbars; }
    void setToolbars(std::vector<Ref<UIToolbar>> toolbars) { m_toolbars = std::move(toolbars); }
    UIPageControl* pageControl() const { return m_pageControl.get(); }
    FixScrollView* scrollView() const { return m_scrollView.get(); }
    bool pageControlUsed() const { return m_pageControlUsed; }

    // The indicator was tapped.
    void changePage();

    void layoutSubviews() override;
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    // A drag of the user's own hands the indicator back to the swipes.
    void scrollViewWillBeginDragging(UIScrollView* scrollView) override;

protected:
    SlidingToolbar(const Rect& frame, int32_t numberOfPages);

private:
    Ref<UIPageControl> m_pageControl;
    Ref<FixScrollView> m_scrollView;
    std::vector<Ref<UIToolbar>> m_toolbars;
    int32_t m_builtPages;
    bool m_pageControlUsed = false;
};

}  // namespace tsr
