/*
 * Forwards a container's layout, appearance and rotation events to the child controllers
 * concerned. Layout starts in the container's own view, which calls back to its controller through
 * an unowned pointer. Appearance goes to m_shown, while a turn goes to the child picked at its
 * start and held in m_rotatingChild until its end.
 */
#include "platform/ui/UIContainerViewController.h"

#include "platform/ui/UIWindow.h"

namespace tsr {

class UIContainerViewController::ContainerView : public UIView {
public:
    explicit ContainerView(UIContainerViewController* owner) : m_owner(owner) {}
    // The owner's layout pass, told after as well (before: as every controller's view tells it,
    // UIView::layoutIfNeeded).
    void layoutSubviews() override {
        if (!m_owner) return;
        // Holds the controller through both calls, since layout code may drop the last reference
        // to it.
        Ref<UIContainerViewController> owner(m_owner);
        owner->layoutContainer();
        owner->viewDidLayoutSubviews();
    }
    UIContainerViewController* m_owner;  // the owner
};

UIContainerViewController::~UIContainerViewController() {
    // The view can outlive its controller, so its back pointer is cleared. The cast needs the
    // loaded view to be the one makeContainerView made.
    if (isViewLoaded()) static_cast<ContainerView*>(view())->m_owner = nullptr;
}

Ref<UIView> UIContainerViewController::makeContainerView() {
    Ref<ContainerView> container = make<ContainerView>(this);
    container->setFrame(UIScreen::mainScreen()->applicationFrame());
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container->setClipsToBounds(true);
    m_content = make<UIView>();
    m_content->setClipsToBounds(true);
    container->addSubview(m_content);
    return container;
}

void UIContainerViewController::placeInContent(UIView* childView) {
    // Does nothing before makeContainerView has created the content area.
    if (!childView || !m_content) return;
    childView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    childView->setFrame(m_content->bounds());
    m_content->addSubview(Ref<UIView>(childView));
}

void UIContainerViewController::viewWillAppear(bool animated) {
    // Begins the transition that viewDidAppear ends; the disappearing pair works the same way.
    if (m_shown) m_shown->beginAppearanceTransition(true, animated);
}

void UIContainerViewController::viewDidAppear(bool) {
    if (m_shown) m_shown->endAppearanceTransition();
}

void UIContainerViewController::viewWillDisappear(bool animated) {
    if (m_shown) m_shown->beginAppearanceTransition(false, animated);
}

void UIContainerViewController::viewDidDisappear(bool) {
    if (m_shown) m_shown->endAppearanceTransition();
}

// A turn goes on to the child on show, the one whose answer let it happen; the same child hears
// the whole of it, whatever is shown by its end.
void UIContainerViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    // Chosen once here; the two later steps use this child and don't ask again.
    m_rotatingChild = Ref<UIViewController>(rotationController());
    if (m_rotatingChild) m_rotatingChild->willRotateToInterfaceOrientation(orientation, duration);
}

void UIContainerViewController::willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                                          double duration) {
    if (!m_rotatingChild) return;
    // Set first, so the child already has its new orientation when its animation callback runs.
    m_rotatingChild->setInterfaceOrientation(orientation);
    m_rotatingChild->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void UIContainerViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    // Moved to a local, which keeps the child alive through the call and ends the container's hold
    // on it.
    const Ref<UIViewController> child = std::move(m_rotatingChild);
    if (child) child->didRotateFromInterfaceOrientation(orientation);
}

bool UIContainerViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    UIViewController* child = rotationController();
    return child ? child->shouldAutorotateToInterfaceOrientation(orientation)
                 : UIViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

}  // namespace tsr
