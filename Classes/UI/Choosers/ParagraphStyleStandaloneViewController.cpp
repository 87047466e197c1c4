/*
 * Wraps a ParagraphStyleView as a view controller with a 320 by 480 popover size. The setters hand
 * their values straight to the panel through styleView(), while pushes and pops go to the
 * enclosing navigation controller and do nothing without one.
 */
#include "Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"

#include "Classes/UI/ViewFactories.h"
#include "platform/ui/UINavigationController.h"

namespace tsr {

ParagraphStyleStandaloneViewController::ParagraphStyleStandaloneViewController() {
    setContentSizeForViewInPopover(contentSizeForViewInPopover());
}

void ParagraphStyleStandaloneViewController::loadView() {
    Ref<ParagraphStyleView> panel = make<ParagraphStyleView>(RectMake(0, 0, 320, 480), UITableView::StyleGrouped);
    panel->setAutoresizesSubviews(true);
    panel->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(panel);
}

// Callers use the setters on a freshly made controller before it is pushed, so they rely on view()
// running loadView on first use, as in UIKit. A view of another type gives null, which the setters
// test.
ParagraphStyleView* ParagraphStyleStandaloneViewController::styleView() { return cast<ParagraphStyleView>(view()); }

void ParagraphStyleStandaloneViewController::setViewDelegate(ParagraphStyleDelegate* delegate) {
    if (ParagraphStyleView* panel = styleView()) panel->setViewDelegate(delegate);
}

void ParagraphStyleStandaloneViewController::setMomentaryCharacterStyleButtons(bool momentary) {
    if (ParagraphStyleView* panel = styleView()) panel->setMomentaryCharacterStyleButtons(momentary);
}

void ParagraphStyleStandaloneViewController::pushViewController(Ref<UIViewController> controller, bool animated) {
    if (UINavigationController* navigation = navigationController())
        ext::UINavigationController::loadAndPushViewController(navigation, std::move(controller), animated);
}

void ParagraphStyleStandaloneViewController::popViewControllerAnimated(bool animated) {
    if (UINavigationController* navigation = navigationController()) navigation->popViewControllerAnimated(animated);
}

}  // namespace tsr
