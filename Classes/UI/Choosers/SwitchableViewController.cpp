#include "Classes/UI/Choosers/SwitchableViewController.h"

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/foundation/Log.h"

namespace tsr {

void SwitchableViewContainer::pushViewController(Ref<UIViewController> controller, bool animated) {
    tsr::UINavigationController* navigation = m_viewController ? m_viewController->navigationController() : nullptr;
    if (navigation) ext::UINavigationController::loadAndPushViewController(navigation, std::move(controller), animated);
}

void SwitchableViewContainer::popViewControllerAnimated(bool animated) {
    tsr::UINavigationController* navigation = m_viewController ? m_viewController->navigationController() : nullptr;
    if (navigation) navigation->popViewControllerAnimated(animated);
}

SwitchableViewController::SwitchableViewController() {
    ext::UIViewController::setModernAutomaticallyAdjustsScrollViewInsets(this, false);
}

SwitchableViewController::SwitchableViewController(std::vector<Ref<UIView>> views) : SwitchableViewController() {
    for (Ref<UIView>& page : views) m_views.push_back(std::move(page));
}

void SwitchableViewController::loadView() {
    UIScreen* screen = UIScreen::mainScreen();
    const Rect screenBounds = screen ? screen->bounds() : Rect{};
    const Size size = IsIPad() ? contentSizeForViewInPopover() : screenBounds.size;

    Ref<UIView> root = ext::UIView::viewWithFrame(Rect{{0, 0}, size});
    root->setBackgroundColor(UIColor::colorWithWhite(0.9, 0.8));
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(root);

    Ref<tsr::UISegmentedControl> control = ext::UIView::view<tsr::UISegmentedControl>();
    if (IsIPhone()) ext::UISegmentedControl::setLegacyTintColor(control.get(), UIColor::colorWithWhite(1.0 / 3, 1));
    control->setTag(kSwitchableSegmentedControlTag);
    control->addTarget(
        [this](UIControl* sender, UIEvent*) {
            indexDidChangeForSegmentedControl(static_cast<tsr::UISegmentedControl*>(sender));
        },
        UIControlEventValueChanged);

    Ref<SwitchableViewContainer> container = ext::UIView::viewWithFrame<SwitchableViewContainer>(
        Rect{{0, 30}, {screenBounds.size.width, screenBounds.size.height - 30}});
    container->setTag(kSwitchableViewContainerTag);
    container->setAutoresizesSubviews(true);
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    container->setViewController(this);

    navigationItem()->setTitleView(control);
    root->addSubview(container);
    // The pages are the subclass's duty; a chooser without any shows an empty container rather
    // than reaching past its list.
    if (m_views.empty()) Log("SwitchableViewController: a chooser's view loaded without pages");
    else container->addSubview(m_views.front());
    layoutViews();
}

void SwitchableViewController::switchToViewAtIndex(int32_t index) {
    if (index < 0 || size_t(index) >= m_views.size()) {
        Log("SwitchableViewController: page %d asked of %zu; the page shown stays", index, m_views.size());
        return;
    }
    SwitchableViewContainer* container = GetViewContainer();
    if (!container) return;
    if (!container->subviews().empty()) container->subviews().front()->removeFromSuperview();
    UIView* page = m_views[size_t(index)].get();
    container->addSubview(m_views[size_t(index)]);
    page->setFrame(Rect{{0, 0}, container->bounds().size});
    if (IsIOS7OrLater() && IsIPhone())
        if (auto* table = dynamic_cast<UITableView*>(page)) table->setContentInset(UIEdgeInsets{64, 0, 0, 0});
}

void SwitchableViewController::indexDidChangeForSegmentedControl(tsr::UISegmentedControl* control) {
    if (control) switchToViewAtIndex(control->selectedSegmentIndex());
}

void SwitchableViewController::setSelectedPageIndex(int32_t index) {
    tsr::UISegmentedControl* control = GetSegmentedControl();
    if (!control) return;
    if (index < 0 || size_t(index) >= m_views.size()) {
        Log("SwitchableViewController: page %d asked of %zu; the page shown stays", index, m_views.size());
        return;
    }
    control->setSelectedSegmentIndex(index);
    indexDidChangeForSegmentedControl(control);
}

SwitchableViewContainer* SwitchableViewController::GetViewContainer() {
    if (!isViewLoaded()) return nullptr;
    return dynamic_cast<SwitchableViewContainer*>(view()->viewWithTag(kSwitchableViewContainerTag));
}

tsr::UISegmentedControl* SwitchableViewController::GetSegmentedControl() {
    return dynamic_cast<tsr::UISegmentedControl*>(navigationItem()->titleView());
}

void SwitchableViewController::layoutViews() {
    if (!isViewLoaded()) return;
    const Size size = view()->bounds().size;
    if (tsr::UISegmentedControl* control = GetSegmentedControl()) control->setFrame(Rect{{0, 0}, {size.width, 30}});
    if (SwitchableViewContainer* container = GetViewContainer()) container->setFrame(Rect{{0, 0}, size});
}

SegmentsController::SegmentsController(tsr::UINavigationController* navigationController,
                                       std::vector<Ref<UIViewController>> viewControllers)
    : m_viewControllers(std::move(viewControllers)), m_navigationController(navigationController) {}

void SegmentsController::indexDidChangeForSegmentedControl(tsr::UISegmentedControl* control) {
    if (!control || !m_navigationController) return;
    const int32_t index = control->selectedSegmentIndex();
    if (index < 0 || size_t(index) >= m_viewControllers.size()) return;
    Ref<UIViewController> chosen = m_viewControllers[size_t(index)];
    m_navigationController->setViewControllers({chosen}, false);
    chosen->navigationItem()->setTitleView(Ref<UIView>(control));
}

SegmentsNavigationController::SegmentsNavigationController(std::vector<Ref<UIViewController>> viewControllers)
    : TintedNavigationController(nullptr) {
    std::vector<Ref<String>> titles;
    for (const Ref<UIViewController>& controller : viewControllers)
        titles.push_back(controller && controller->title() ? Ref<String>(controller->title()) : String::literal(u""));
    m_segmentsController = make<SegmentsController>(this, std::move(viewControllers));
    m_segmentedControl = make<tsr::UISegmentedControl>(titles);
    m_segmentedControl->addTarget(
        [this](UIControl* sender, UIEvent*) {
            m_segmentsController->indexDidChangeForSegmentedControl(static_cast<tsr::UISegmentedControl*>(sender));
        },
        UIControlEventValueChanged);
}

Ref<SegmentsNavigationController> SegmentsNavigationController::initWithViewControllers(
    std::vector<Ref<UIViewController>> viewControllers) {
    Ref<SegmentsNavigationController> made = make<SegmentsNavigationController>(std::move(viewControllers));
    made->firstUserExperience();
    return made;
}

void SegmentsNavigationController::firstUserExperience() {
    m_segmentedControl->setSelectedSegmentIndex(0);
    m_segmentsController->indexDidChangeForSegmentedControl(m_segmentedControl.get());
}

}  // namespace tsr
