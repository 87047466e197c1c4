#pragma once
// A controller whose view shows one child controller's view at a time in a content area, with bars
// of its own around it (the navigation and tab bar controllers): its view lays the bars and the
// content out whenever it lays itself out, the child shown hears when the container appears and
// disappears, and the container turns when the child it names agrees.
#include "platform/ui/UIViewController.h"

namespace tsr {

class UIContainerViewController : public UIViewController {
public:
    ~UIContainerViewController() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;

protected:
    // For loadView: the container's view, of the screen's application frame, holding the content
    // area; the subclass adds its bars, sets it as its view and lays it out.
    Ref<UIView> makeContainerView();
    // A child's view into the content area, filling it and following its size.
    void placeInContent(UIView* childView);
    // Where the bars and the content go; called on each layout of the view.
    virtual void layoutContainer() = 0;
    // The child whose answer is the container's when it is asked to turn; none: the default answer.
    virtual UIViewController* rotationController() const = 0;

    Ref<UIView> m_content;
    // The child told of the turn under way.
    Ref<UIViewController> m_rotatingChild;
    // The controller whose view is in the content area.
    Ref<UIViewController> m_shown;

private:
    class ContainerView;
};

}  // namespace tsr
