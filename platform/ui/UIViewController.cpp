/*
 * Runs the life of a view controller and of the controllers it presents. A view is made the first
 * time view() is asked for and may be dropped by a memory warning, after which the next call makes
 * a new one. Presenting links two controllers (m_presented one way, m_presenting back), puts the
 * second one's view in the presenter's window and brackets the move with beginAppearanceTransition
 * and endAppearanceTransition; dismissing runs the same steps backwards and unlinks them. The
 * begin call must come before its end call, since the end only completes the state that the begin
 * left.
 */
#include "platform/ui/UIViewController.h"

#include <algorithm>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

constexpr double kPresentationDuration = 0.3;
constexpr Size kFormSheetSize{540, 620};
constexpr double kPageSheetWidth = 768;

// Holds plain pointers, not references: the constructor adds an entry and the destructor erases
// it, so being listed keeps no controller alive.
std::vector<UIViewController*>& liveControllers() {
    static std::vector<UIViewController*> list;
    return list;
}

}  // namespace

bool UIBarButtonItem::sendAction() {
    if (!m_enabled || !m_action) return false;
    // The action may rebuild the bar that holds this item.
    const std::function<void()> action = m_action;
    action();
    // No member is read after the action has run, as the item itself may be gone by then.
    return true;
}

// A null item leaves the side empty; changed() is called either way.
void UINavigationItem::setLeftBarButtonItem(Ref<UIBarButtonItem> item) {
    m_left.clear();
    if (item) m_left.push_back(std::move(item));
    changed();
}

void UINavigationItem::setRightBarButtonItem(Ref<UIBarButtonItem> item) {
    m_right.clear();
    if (item) m_right.push_back(std::move(item));
    changed();
}

UIViewController::UIViewController() { liveControllers().push_back(this); }

// The view can outlive its controller when its superview still holds it, and its pointer back here
// is not retained, so it is cleared, but only if another controller has not taken the view over.
// The presented controller's back link is cleared for the same reason.
UIViewController::~UIViewController() {
    std::erase(liveControllers(), this);
    if (m_view && m_view->viewController() == this) m_view->setViewController(nullptr);
    if (m_presented) m_presented->m_presenting = nullptr;
}

void UIViewController::setTitle(Ref<String> title) {
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

UITabBarItem* UIViewController::tabBarItem() {
    if (!m_tabBarItem) m_tabBarItem = make<UITabBarItem>();
    return m_tabBarItem.get();
}

// Its own tab bar controller comes first, then that of the navigation controller holding it; the
// search goes no further up than that.
UITabBarController* UIViewController::tabBarController() const {
    if (m_tabBarController) return m_tabBarController;
    const UIViewController* holder = m_navigationController;
    return holder ? holder->m_tabBarController : nullptr;
}

UINavigationItem* UIViewController::navigationItem() {
    if (!m_navigationItem) {
        m_navigationItem = make<UINavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem.get();
}

void UIViewController::setToolbarItems(std::vector<Ref<UIBarButtonItem>> items, bool animated) {
    m_toolbarItems = std::move(items);
    // The stack's top shows its items at once (a browser turned to its deletion mode); the others
    // show theirs when they come to the top.
    if (m_navigationController && m_navigationController->topViewController() == this &&
        m_navigationController->isViewLoaded())
        m_navigationController->toolbar()->setItems(m_toolbarItems, animated);
}

void UIViewController::setEditing(bool editing, bool) { m_editing = editing; }

void UIViewController::loadView() { setView(make<UIView>(UIScreen::mainScreen()->applicationFrame())); }

// loadView must hand its view to setView without calling view() first: m_view is still null then,
// and the call would enter loadView again. An override that sets nothing gets an empty view.
// viewDidLoad runs with m_view in place, so it may call view() freely.
UIView* UIViewController::view() {
    if (!m_view) {
        loadView();
        if (!m_view) setView(make<UIView>());
        viewDidLoad();
    }
    return m_view.get();
}

void UIViewController::setView(Ref<UIView> view) {
    if (m_view && m_view->viewController() == this) m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view) m_view->setViewController(this);
}

UIViewController* UIViewController::parentViewController() const {
    if (m_navigationController) return m_navigationController;
    return m_presenting;
}

// The view's next responder is this controller, so the chain goes on from here to the view's
// superview.
UIResponder* UIViewController::nextResponder() const { return m_view ? m_view->superview() : nullptr; }

bool UIViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientation::Portrait;
}

// The state changes before the callback, so a repeated call in the same direction, even from
// within the callback, does nothing. A transition may be turned round midway: appearing, then
// disappearing before the end, gives viewWillAppear, viewWillDisappear and, at the first end call,
// viewDidDisappear; a second end call finds nothing to finish.
void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    Ref<UIViewController> self(this);
    if (appearing) {
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing) return;
        m_appearance = Appearance::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing) return;
        m_appearance = Appearance::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
}

void UIViewController::endAppearanceTransition() {
    Ref<UIViewController> self(this);
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    }
}

// Answers false, with nothing changed and the completion not called, when this controller already
// presents one, the other is already presented, or this view is not in a window. With animation it
// returns while the view is still moving; without, the completion has run before it returns.
bool UIViewController::presentViewController(Ref<UIViewController> controller, bool animated,
                                             std::function<void()> completion) {
    if (!controller || controller.get() == this || m_presented || controller->m_presenting) return false;
    UIWindow* window = isViewLoaded() ? m_view->window() : nullptr;
    if (!window) return false;
    // Linked before view() is asked for, so a view loaded here can already find its presenter and
    // orientation.
    m_presented = controller;
    controller->m_presenting = this;
    controller->m_orientation = m_orientation;
    UIView* shown = controller->view();
    const Rect area = window->bounds();
    // A form sheet stands in the middle of a window larger than it; a page sheet is a page's
    // width of the full height, in a window wider than that; elsewhere both fill the window.
    const bool form = controller->m_modalStyle == ModalPresentationStyle::FormSheet &&
                      area.size.width > kFormSheetSize.width && area.size.height > kFormSheetSize.height;
    const bool page =
        controller->m_modalStyle == ModalPresentationStyle::PageSheet && area.size.width > kPageSheetWidth;
    const bool sheet = form || page;
    // In a 768 by 1024 window a form sheet lands at (114, 202), while a page sheet fills the
    // window, as its width test is strict; in one 1024 by 768 the page sheet starts at x 128.
    const Rect target =
        form   ? RectMake(RectGetMidX(area) - kFormSheetSize.width / 2, RectGetMidY(area) - kFormSheetSize.height / 2,
                          kFormSheetSize.width, kFormSheetSize.height)
        : page ? RectMake(RectGetMidX(area) - kPageSheetWidth / 2, 0, kPageSheetWidth, area.size.height)
               : area;
    shown->setAutoresizingMask(sheet ? UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                           UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin
                                     : UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Kept for the dismissal, which must treat the presenter as this call does: under a sheet it
    // stays in sight and gets no appearance calls.
    controller->m_shownAsSheet = sheet;
    controller->beginAppearanceTransition(true, animated);
    if (!sheet) beginAppearanceTransition(false, animated);
    if (animated) {
        // Up from below the window's foot.
        shown->setFrame(RectMake(target.origin.x, area.size.height, target.size.width, target.size.height));
        window->addSubview(shown);
        Ref<UIViewController> self(this);
        UIView::animateWithDuration(
            kPresentationDuration, [&] { shown->setFrame(target); },
            [self, controller, sheet, completion](bool) {
                controller->endAppearanceTransition();
                if (!sheet) self->endAppearanceTransition();
                if (completion) completion();
            });
        return true;
    }
    shown->setFrame(target);
    window->addSubview(shown);
    controller->endAppearanceTransition();
    if (!sheet) endAppearanceTransition();
    if (completion) completion();
    return true;
}

// Works from either end: a controller that presents another takes that one down, otherwise it is
// taken down itself. If A presents B and B presents C, asking B removes only C, while asking A
// removes C at once and then B.
void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    Ref<UIViewController> presenter(m_presented ? this : m_presenting);
    // A controller held in a presented stack or tab bar asks its holder, as the platform's do.
    if (!presenter) {
        UIViewController* holder = m_navigationController ? static_cast<UIViewController*>(m_navigationController)
                                                          : static_cast<UIViewController*>(m_tabBarController);
        if (holder && holder != this) holder->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    if (!presenter->m_presented) return;
    Ref<UIViewController> controller = presenter->m_presented;
    // What the dismissed controller itself presents goes with it.
    if (controller->m_presented) controller->dismissViewControllerAnimated(false);
    UIView* shown = controller->view();
    const bool sheet = controller->m_shownAsSheet;
    controller->beginAppearanceTransition(false, animated);
    if (!sheet) presenter->beginAppearanceTransition(true, animated);
    // Holds references to both controllers, so they last until the slide is over even though the
    // links are cut here.
    auto done = [presenter, controller, sheet, completion](bool) {
        controller->view()->removeFromSuperview();
        controller->m_presenting = nullptr;
        // A repeated dismissal can run this twice; the comparison keeps a late run from dropping a
        // controller presented since.
        if (presenter->m_presented == controller) presenter->m_presented = nullptr;
        controller->endAppearanceTransition();
        if (!sheet) presenter->endAppearanceTransition();
        if (completion) completion();
    };
    if (animated && shown->window()) {
        const Rect f = shown->frame();
        const double below = shown->window()->bounds().size.height;
        UIView::animateWithDuration(
            kPresentationDuration, [&] { shown->setFrame(RectMake(f.origin.x, below, f.size.width, f.size.height)); },
            done);
        return;
    }
    done(true);
}

// The view is kept while it is in a window or while this controller presents another. Once
// dropped, the next view() runs loadView and viewDidLoad again, so whatever they set up must stand
// being set up anew.
void UIViewController::didReceiveMemoryWarning() {
    if (!m_view || m_view->window() || m_presented) return;
    setView(nullptr);
    viewDidUnload();
}

void UIViewController::sendMemoryWarningToAll() {
    // Copied, with references, as a controller told may release others.
    std::vector<Ref<UIViewController>> told;
    // A controller that cannot be retained is passed over; adopt takes on the reference tryRetain
    // added, so it is not counted twice.
    for (UIViewController* controller : liveControllers())
        if (controller->tryRetain()) told.push_back(Ref<UIViewController>::adopt(controller));
    for (const Ref<UIViewController>& controller : told) controller->didReceiveMemoryWarning();
}

}  // namespace tsr
