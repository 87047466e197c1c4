#include "Classes/UI/CustomSplitViewController.h"

#include "Classes/UI/DetailViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/MasterViewController.h"
#include "platform/ui/UIView.h"

namespace tsr {

CustomSplitViewController::CustomSplitViewController(Ref<MasterViewController> master, Ref<DetailViewController> detail)
    : m_master(std::move(master)), m_detail(std::move(detail)) {}

UINavigationController* CustomSplitViewController::masterNavigationController() const { return m_master.get(); }

void CustomSplitViewController::loadView() {
    UIViewController::loadView();
    if (m_master) view()->addSubview(Ref<UIView>(m_master->view()));
    if (m_detail) view()->addSubview(Ref<UIView>(m_detail->view()));
    layoutSplitViews();
}

void CustomSplitViewController::viewWillAppear(bool animated) {
    if (m_master) m_master->beginAppearanceTransition(true, animated);
    if (m_detail) m_detail->beginAppearanceTransition(true, animated);
}

void CustomSplitViewController::viewDidAppear(bool) {
    if (m_master) m_master->endAppearanceTransition();
    if (m_detail) m_detail->endAppearanceTransition();
}

void CustomSplitViewController::setOverlayViewController(Ref<UIViewController> overlay) {
    if (m_overlay && m_overlay->isViewLoaded()) m_overlay->view()->removeFromSuperview();
    m_overlay = std::move(overlay);
    if (m_overlay && isViewLoaded()) view()->addSubview(Ref<UIView>(m_overlay->view()));
    layoutSplitViews();
}

void CustomSplitViewController::layoutSplitViews() {
    if (!isViewLoaded()) return;
    const Rect bounds = view()->bounds();
    const float width = masterColumnWidth();
    if (m_master) m_master->view()->setFrame({{0, 0}, {width, bounds.size.height}});
    if (m_detail) m_detail->view()->setFrame({{width + 1, 0}, {bounds.size.width - width - 1, bounds.size.height}});
    if (m_overlay) m_overlay->view()->setFrame(bounds);
}

MasterViewController::MasterViewController(Ref<RootViewController> root) : UINavigationController(std::move(root)) {}

RootViewController* MasterViewController::fileBrowser() const {
    return viewControllers().empty() ? nullptr : dynamic_cast<RootViewController*>(viewControllers().front().get());
}

bool MasterViewController::canOpenDocumentTypeForEditing(ZozuraVerazEzazed* item) {
    RootViewController* browser = fileBrowser();
    return browser && browser->canOpenDocumentTypeForEditing(item);
}

bool MasterViewController::canOpenDocumentTypeForViewing(ZozuraVerazEzazed* item) {
    RootViewController* browser = fileBrowser();
    return browser && browser->canOpenDocumentTypeForViewing(item);
}

void MasterViewController::editSheet(ZozuraVerazEzazed* item) {
    if (RootViewController* browser = fileBrowser()) browser->editSheet(item);
}

void MasterViewController::viewSheet(ZozuraVerazEzazed* item) {
    if (RootViewController* browser = fileBrowser()) browser->viewSheet(item);
}

void MasterViewController::editOrViewSheet(ZozuraVerazEzazed* item) {
    if (RootViewController* browser = fileBrowser()) browser->editOrViewSheet(item);
}

void DetailViewController::pushController(Ref<UIViewController> controller, bool) {
    m_pushed = std::move(controller);
    if (m_pushed) view()->addSubview(Ref<UIView>(m_pushed->view()));
}

}  // namespace tsr
