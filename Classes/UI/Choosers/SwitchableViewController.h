#pragma once
// Choosers whose content is a stack of pages, one shown at a time, switched by a segmented
// control in the title area of the chooser's navigation bar; and the navigation-level variant,
// which swaps the root controller of a navigation controller among several.
#include <cstdint>
#include <vector>

#include "Classes/UI/Tinting.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class SwitchableViewController;

// The tags the chooser's view gives its two parts.
constexpr int32_t kSwitchableSegmentedControlTag = 10001;
constexpr int32_t kSwitchableViewContainerTag = 10002;

// Holds the page shown; a page that needs a further screen pushes it through here, so that pages
// need not know their controller.
class SwitchableViewContainer : public UIView {
public:
    using UIView::UIView;
    void pushViewController(Ref<UIViewController> controller, bool animated);
    void popViewControllerAnimated(bool animated);
    SwitchableViewController* viewController() const { return m_viewController; }
    void setViewController(SwitchableViewController* controller) { m_viewController = controller; }

private:
    SwitchableViewController* m_viewController = nullptr;  // the owner
};

class SwitchableViewController : public DarkTintedViewController {
public:
    SwitchableViewController();  // init
    explicit SwitchableViewController(std::vector<Ref<UIView>> views);  // initWithViews

    void loadView() override;
    // Shows the page in the container; an index outside the page list is logged and the page
    // shown stays.
    virtual void switchToViewAtIndex(int32_t index);
    virtual void indexDidChangeForSegmentedControl(tsr::UISegmentedControl* control);
    // As a tap on that segment; nothing before the view (and so the control) exists.
    virtual void setSelectedPageIndex(int32_t index);
    virtual SwitchableViewContainer* GetViewContainer();
    virtual tsr::UISegmentedControl* GetSegmentedControl();
    virtual void layoutViews();

    const std::vector<Ref<UIView>>& views() const { return m_views; }
    void setViews(std::vector<Ref<UIView>> views) { m_views = std::move(views); }
    // Subclasses append their pages in segment order before the base view is built.
    void appendView(Ref<UIView> view) { m_views.push_back(std::move(view)); }

private:
    std::vector<Ref<UIView>> m_views;
};

class SegmentsNavigationController;

class SegmentsController : public Object {
public:
    SegmentsController(tsr::UINavigationController* navigationController,
                       std::vector<Ref<UIViewController>> viewControllers);  // initWithNavigationController
    // The controller of the selected segment becomes the navigation controller's only one and
    // takes the control into its title area.
    void indexDidChangeForSegmentedControl(tsr::UISegmentedControl* control);
    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_viewControllers; }
    void setViewControllers(std::vector<Ref<UIViewController>> controllers) {
        m_viewControllers = std::move(controllers);
    }
    tsr::UINavigationController* navigationController() const { return m_navigationController; }
    void setNavigationController(tsr::UINavigationController* controller) { m_navigationController = controller; }

private:
    std::vector<Ref<UIViewController>> m_viewControllers;
    // The navigation controller owns this object, so it is held without a reference.
    tsr::UINavigationController* m_navigationController;
};

class SegmentsNavigationController : public TintedNavigationController {
public:
    // initWithViewControllers: the controllers' titles as segments, the first one shown. The first
    // showing waits for the factory, since the stack cannot take a controller still being made.
    static Ref<SegmentsNavigationController> initWithViewControllers(
        std::vector<Ref<UIViewController>> viewControllers);
    explicit SegmentsNavigationController(
        std::vector<Ref<UIViewController>> viewControllers);  // initWithViewControllers
    void firstUserExperience();
    SegmentsController* segmentsController() const { return m_segmentsController.get(); }
    tsr::UISegmentedControl* segmentedControl() const { return m_segmentedControl.get(); }

private:
    Ref<SegmentsController> m_segmentsController;
    Ref<tsr::UISegmentedControl> m_segmentedControl;
};

}  // namespace tsr
