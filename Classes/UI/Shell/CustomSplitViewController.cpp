#include "Classes/UI/Shell/CustomSplitViewController.h"

#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Shell/ShellOrientation.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

UIInterfaceOrientation ShellStatusBarOrientation() {
    UIApplication* application = UIApplication::sharedApplication();
    const UIWindow* window = application->keyWindow();
    // Before the launch makes the window key, the application's first window is the one shown.
    if (!window && !application->windows().empty()) window = application->windows().front();
    return window ? window->interfaceOrientation() : UIInterfaceOrientation::Portrait;
}

bool ShellStatusBarIsLandscape() { return UIInterfaceOrientationIsLandscape(ShellStatusBarOrientation()); }

void UIJointNavigationController::viewDidLoad() {
    TintedNavigationController::viewDidLoad();
    ext::UINavigationController::modernStyle(this);
}

CustomSplitViewController::CustomSplitViewController(Ref<UIViewController> master, Ref<UIViewController> detail) {
    m_masterNavigationController = make<UIJointNavigationController>(std::move(master));
    if (novaImplementation()) {
        if (dynamic_cast<UINavigationController*>(detail.get())) m_detailViewController = std::move(detail);
        else m_detailViewController = make<LightTintedNavigationController>(std::move(detail));
    } else {
        Ref<TintedNavigationController> holder = make<TintedNavigationController>(std::move(detail));
        holder->setNavigationBarHidden(true);
        m_detailViewController = holder;
    }
}

CustomSplitViewController::~CustomSplitViewController() { m_detailViewController = nullptr; }

bool CustomSplitViewController::novaImplementation() { return IsIOS7OrLater(); }

void CustomSplitViewController::setOverlayViewController(UIViewController* controller) {
    UIViewController* old = m_overlayViewController.get();
    if (old == controller) return;
    if (old && old->isViewLoaded() && old->view()->superview() == (isViewLoaded() ? view() : nullptr))
        old->view()->removeFromSuperview();
    m_overlayViewController = WeakRef<UIViewController>(controller);
    // The cover goes over everything the shell shows, and stays the topmost view.
    if (controller && isViewLoaded()) view()->addSubview(Ref<UIView>(controller->view()));
    layoutSplitViews();
}

void CustomSplitViewController::loadView() {
    // Its layout is told to the shell (viewWillLayoutSubviews) as every controller's view tells it.
    Ref<UIView> root = make<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::colorWithWhite(1.0 / 3.0, 1));
    root->addSubview(Ref<UIView>(m_masterNavigationController->view()));
    root->addSubview(Ref<UIView>(m_detailViewController->view()));
    setView(root);
}

void CustomSplitViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    m_masterNavigationController->viewDidLoad();
    if (!novaImplementation()) m_detailViewController->viewDidLoad();
    // The status bar's orientation is known already; the first layout pass reads it again.
    m_isLandscape = ShellStatusBarIsLandscape();
    layoutSplitViews();
}

void CustomSplitViewController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    if (!m_bFirstEverLayout) return;
    m_bFirstEverLayout = false;
    m_isLandscape = ShellStatusBarIsLandscape();
    layoutSplitViews();
}

void CustomSplitViewController::layoutSplitViews(bool keepDetailWidth) {
    if (!isViewLoaded()) return;
    UIView* root = view();
    const Rect b = root->bounds();
    UIView* masterView = m_masterNavigationController->view();
    UIView* detailView = m_detailViewController ? m_detailViewController->view() : nullptr;
    if (!m_hidesMasterViewInPortrait || m_isLandscape) {
        masterView->setFrame(RectMake(b.origin.x, b.origin.y, m_masterColumnWidth, b.size.height));
        const float detailX = b.origin.x + m_masterColumnWidth + m_gutterWidth;
        const float detailWidth = keepDetailWidth ? b.size.width : b.size.width - m_masterColumnWidth - m_gutterWidth;
        if (detailView) detailView->setFrame(RectMake(detailX, b.origin.y, detailWidth, b.size.height));
    } else {
        if (detailView) detailView->setFrame(b);
        masterView->setFrame(
            RectMake(b.origin.x - m_masterColumnWidth, b.origin.y, m_masterColumnWidth, b.size.height));
    }
    // A popover borrows the browser's view; it comes home beneath everything else.
    if (masterView->superview() != root) root->insertSubviewAtIndex(Ref<UIView>(masterView), 0);
    if (UIViewController* overlay = m_overlayViewController.get(); overlay && overlay->isViewLoaded())
        overlay->view()->setFrame(b);
}

void CustomSplitViewController::setDetailController(Ref<UIViewController> controller) {
    if (!novaImplementation()) {
        auto* holder = dynamic_cast<UINavigationController*>(m_detailViewController.get());
        if (!holder) return;
        std::vector<Ref<UIViewController>> stack;
        if (controller) stack.push_back(std::move(controller));
        holder->setViewControllers(std::move(stack), false);
        return;
    }
    // A controller already shown inside a navigation controller comes with it: wrapping it again
    // would take it from the one it is in and leave that one empty.
    if (controller && !dynamic_cast<UINavigationController*>(controller.get()) && controller->navigationController())
        controller = Ref<UIViewController>(controller->navigationController());
    if (controller.get() == m_detailViewController.get()) return;
    // The controllers coming and going hear of it as the platform's containers tell them, so
    // that an editor learns it is on screen (and loads its document).
    const bool onScreen = isAppeared();
    if (Ref<UIViewController> old = m_detailViewController) {
        if (onScreen) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (onScreen) old->endAppearanceTransition();
    }
    if (!controller) {
        m_detailViewController = nullptr;
        return;
    }
    if (!dynamic_cast<UINavigationController*>(controller.get()))
        controller = make<LightTintedNavigationController>(std::move(controller));
    m_detailViewController = std::move(controller);
    if (isViewLoaded()) {
        if (onScreen) m_detailViewController->beginAppearanceTransition(true, false);
        view()->addSubview(Ref<UIView>(m_detailViewController->view()));
        if (onScreen) m_detailViewController->endAppearanceTransition();
        // The cover stays over a detail that arrives while it shows.
        if (UIViewController* overlay = m_overlayViewController.get(); overlay && overlay->isViewLoaded())
            view()->bringSubviewToFront(overlay->view());
    }
}

bool CustomSplitViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return m_detailViewController ? m_detailViewController->shouldAutorotateToInterfaceOrientation(orientation) : true;
}

bool CustomSplitViewController::shouldAutorotate() {
    UIViewController* candidate = m_detailViewController.get();
    if (!novaImplementation()) {
        auto* holder = dynamic_cast<UINavigationController*>(candidate);
        candidate = holder ? holder->topViewController() : nullptr;
    }
    auto* navigation = dynamic_cast<UINavigationController*>(candidate);
    if (!navigation) return true;
    auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(navigation->topViewController());
    return editor ? editor->shouldAutorotate() : true;
}

void CustomSplitViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    Ref<CustomSplitViewController> self(this);
    // The column's own animation ends before the rotation lays the shell out anew.
    if (auto* pane = dynamic_cast<SplitDetailPane*>(m_emptyDetailController)) pane->finishScreenAnimation();
    m_masterNavigationController->willRotateToInterfaceOrientation(orientation, duration);
    if (m_detailViewController) m_detailViewController->willRotateToInterfaceOrientation(orientation, duration);
    if (Ref<UIViewController> overlay = m_overlayViewController.get())
        overlay->willRotateToInterfaceOrientation(orientation, duration);
}

void CustomSplitViewController::willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                                          double duration) {
    m_masterNavigationController->willAnimateRotationToInterfaceOrientation(orientation, duration);
    if (m_detailViewController)
        m_detailViewController->willAnimateRotationToInterfaceOrientation(orientation, duration);
    m_isLandscape = UIInterfaceOrientationIsLandscape(orientation);
    layoutSplitViews();
}

// The two-step rotation of older systems: the children hear of it, nothing here moves.
void CustomSplitViewController::willAnimateFirstHalfOfRotationToInterfaceOrientation(UIInterfaceOrientation, double) {}
void CustomSplitViewController::didAnimateFirstHalfOfRotationToInterfaceOrientation(UIInterfaceOrientation) {}
void CustomSplitViewController::willAnimateSecondHalfOfRotationFromInterfaceOrientation(UIInterfaceOrientation,
                                                                                        double) {}

void CustomSplitViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) {
    Ref<CustomSplitViewController> self(this);
    m_masterNavigationController->didRotateFromInterfaceOrientation(orientation);
    if (m_detailViewController) m_detailViewController->didRotateFromInterfaceOrientation(orientation);
    // The top of a detail held in a navigation controller hears of it from there; an empty page
    // set apart from the detail is told here.
    UIViewController* empty = m_emptyDetailController;
    auto* detailStack = dynamic_cast<UINavigationController*>(m_detailViewController.get());
    if (empty && empty != m_detailViewController.get() && (!detailStack || detailStack->topViewController() != empty))
        empty->didRotateFromInterfaceOrientation(orientation);
    if (Ref<UIViewController> overlay = m_overlayViewController.get())
        overlay->didRotateFromInterfaceOrientation(orientation);
    UIViewController* shown = m_detailViewController.get();
    if (auto* navigation = dynamic_cast<UINavigationController*>(shown)) shown = navigation->visibleViewController();
    if (auto* pane = dynamic_cast<SplitDetailPane*>(shown)) pane->dismissPopover();
}

template <class Call>
void CustomSplitViewController::forwardAppearance(Call call) {
    call(m_masterNavigationController.get());
    if (!novaImplementation() && m_detailViewController) call(m_detailViewController.get());
}

void CustomSplitViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    forwardAppearance([animated](UIViewController* c) { c->beginAppearanceTransition(true, animated); });
    // The detail's navigation controller is a child here too: without the call it never learns
    // it is on screen, and its own top controller never hears that it appears.
    if (novaImplementation() && m_detailViewController)
        m_detailViewController->beginAppearanceTransition(true, animated);
}

void CustomSplitViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    forwardAppearance([](UIViewController* c) { c->endAppearanceTransition(); });
    if (novaImplementation() && m_detailViewController) m_detailViewController->endAppearanceTransition();
}

void CustomSplitViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    forwardAppearance([animated](UIViewController* c) { c->beginAppearanceTransition(false, animated); });
}

void CustomSplitViewController::viewDidDisappear(bool animated) {
    UIViewController::viewDidDisappear(animated);
    forwardAppearance([](UIViewController* c) { c->endAppearanceTransition(); });
}

}  // namespace tsr
