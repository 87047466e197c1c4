// The word-processing editor's views and their geometry: the page view, the ruler's place, the
// tablet format bar and the phone menu toolbar, with and without the keyboard and across
// rotations. Before platform version 7 the page view's frame shrinks under the bars; from 7 on it
// keeps the application rectangle and only its top inset moves.
#include <algorithm>
#include <cmath>

#include "Classes/UI/ActivityScreen.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

// The views are not kept in members: each getter finds its view by tag in the view tree. The
// isViewLoaded test comes first, so that asking early gives null instead of going through view().
// Callers have to check the result, since the geometry methods can run before loadView has built
// anything.
CoreTextScrollView* DocumentViewController::pageView() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<CoreTextScrollView>(self->view()->viewWithTag(kPageViewTag)) : nullptr;
}

UIView* DocumentViewController::ruler() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? self->view()->viewWithTag(kRulerTag) : nullptr;
}

// Null on a phone as well as before loading, because loadView adds this bar only on a tablet.
// repositionRuler relies on that to skip the bar.
SlidingToolbar* DocumentViewController::formatBar() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<SlidingToolbar>(self->view()->viewWithTag(kFormatBarTag)) : nullptr;
}

// Null when there is no bar or the index falls outside it: with five items, 0 to 4 are accepted
// and -1 and 5 are not. The pointer is borrowed from the bar's own item list, so it should not be
// kept after the items are replaced.
UIBarButtonItem* DocumentViewController::formatBarItemAt(int32_t index) const {
    SlidingToolbar* bar = formatBar();
    if (!bar || index < 0 || size_t(index) >= bar->items().size()) return nullptr;
    return bar->items()[size_t(index)].get();
}

UISegmentedControl* DocumentViewController::formatBarControlAt(int32_t index) const {
    UIBarButtonItem* item = formatBarItemAt(index);
    return item ? cast<UISegmentedControl>(item->customView()) : nullptr;
}

// The phone's counterpart of formatBar: loadView adds it only when the device is not a tablet, so
// on a tablet this gives null and the toolbar methods below return early.
MenuToolbar* DocumentViewController::menuToolbar() const {
    auto* self = const_cast<DocumentViewController*>(this);
    return self->isViewLoaded() ? cast<MenuToolbar>(self->view()->viewWithTag(kMenuToolbarTag)) : nullptr;
}

UIView* DocumentViewController::toolBarView() {
    if (IsIPad()) return formatBar();
    return menuToolbar();
}

// The key window decides if there is one. A landscape orientation settles it at once, but a
// portrait one does not: a window of 1024 by 768 still counts as landscape by its bounds. The
// application rectangle is used only without a key window, and a square counts as portrait.
bool DocumentViewController::isLandscape() {
    const Rect app = getAppRect();
    if (UIWindow* window = UIWindow::keyWindow()) {
        if (UIInterfaceOrientationIsLandscape(window->interfaceOrientation())) return true;
        const Rect b = window->bounds();
        return b.size.width > b.size.height;
    }
    return app.size.width > app.size.height;
}

// --- building the views ---------------------------------------------------------------------------

void DocumentViewController::loadView() {
    prepareToSetupCloseAndSaveButtons();
    // The bars' offset is known before the first layout pass: every frame below depends on it.
    AbstractOfficeDocumentViewController::viewDidLayoutSubviews();
    // The root is installed while still empty, because the getters and barsBottomInView, which the
    // steps below call, work only on a loaded view. Its real frame follows once the application
    // rectangle is known.
    Ref<UIView> root = make<UIView>(Rect{});
    setView(root);
    UINavigationController* navigation = navigationController();
    const double navBarHeight =
        navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().size.height : 0;
    const Rect app = getAppRect();

    Ref<CoreTextScrollView> page = make<CoreTextScrollView>(app);
    page->setTag(kPageViewTag);
    page->setBackgroundColor(UIColor::clearColor());
    // A provisional content size of four screen heights: a 320 by 480 rectangle gives 320 by 1920.
    // repositionCoreTextScrollView uses the same formula.
    page->setContentSize({app.size.width, 4 * app.size.height});
    root->setFrame(app);
    root->addSubview(page);
    page->setLoopParentView(navigation ? navigation->view() : nullptr);
    page->setOuterframe(app);
    SetupDefaultMinMaxZoomScales(page.get());
    page->setScaleFactor(1.0f);
    page->setBouncesZoom(true);
    page->setDelegate(this);
    page->setViewDelegate(this);
    page->setYOffset(float(navBarHeight));
    // The page starts fully transparent, so nothing of it shows until its alpha is raised again.
    page->setAlpha(0);

    // The paragraph ruler: it edits the paragraph at the selection's start and tells the editor.
    m_iRulerTop = int32_t(GetRulerTopWhenHidden());
    // The ruler hangs directly under the format bar, whose height is 0 on a phone. On a phone
    // without wrapping that is -40 + 0 with a height of 40, so the ruler ends exactly at the
    // view's top edge.
    Ref<DocumentRuler> rulerView = DocumentRuler::viewWithFrame(
        RectMake(0, m_iRulerTop + GetIPadToolbarHeight(), app.size.width, GetRulerHeight()), 0);
    rulerView->setTag(kRulerTag);
    rulerView->setDelegate(this);
    rulerView->setLoopParentView(root.get());
    root->addSubview(rulerView);

    if (IsIPad()) {
        Ref<SlidingToolbar> bar =
            make<SlidingToolbar>(RectMake(0, m_iRulerTop, app.size.width, GetIPadToolbarHeight()));
        bar->setTag(kFormatBarTag);
        if (IsIOS7OrLater()) bar->setBackgroundColor(UIColor::clearColor());
        root->addSubview(bar);
    }
    configureNavigationButtons();
    // The page must already be in the root here, because CreateZoomLabel looks it up by tag to
    // attach its pinch recognizer.
    CreateZoomLabel();
    CreateWordCountLabel();
    SetupRightNavigationBarToolbar();
    if (IsIPad()) {
        setupFormatBarItems();
        formatBar()->setDarkGreyTheme();
    } else {
        // The navigation bar is settled before repositionView runs below, since the page's top
        // inset on a phone is measured from where that bar ends.
        if (navigation) navigation->setNavigationBarHidden(isLandscape());
        // This frame only gives the bar a size; repositioniPhoneToolbar moves it to the foot of
        // the view. It has to be in the root before repositionView, which hands it its view
        // rectangle.
        Ref<PenwickToolbar> toolbar = make<PenwickToolbar>(RectMake(0, 0, app.size.width, kPhoneMenuToolbarHeight));
        toolbar->setTag(kMenuToolbarTag);
        toolbar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        root->addSubview(toolbar);
        setupToolbarItems();
        repositionView();
        Ref<UIView> overlay = make<UIView>(app);
        overlay->setBackgroundColor(UIColor::colorWithWhite(0.5, 1));
        overlay->setAlpha(0.2);
        overlay->setTag(kGreyOverlayTag);
        // Hidden until needed. keyboardWasHidden also reads this flag: while the overlay shows,
        // the page is not zoomed out when the keyboard goes.
        overlay->setHidden(true);
        root->addSubview(overlay);
    }
    registerForSearchBarNotifications();
    CreateActivityScreen();
    m_bShouldShowTrackChanges = true;
}

// Called last among the view builders in loadView, so this screen lies above the views added
// before it. The flexible width and height make it follow the root when the device rotates.
void DocumentViewController::CreateActivityScreen() {
    Ref<ActivityScreen> screen = make<ActivityScreen>(getAppRect());
    screen->setTag(kActivityScreenTag);
    screen->setAutoresizesSubviews(true);
    screen->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    screen->setHidden(true);
    view()->addSubview(screen);
}

// --- geometry -------------------------------------------------------------------------------------

float DocumentViewController::GetIPadToolbarHeight() { return IsIPad() ? 44.0f : 0.0f; }

// With text wrapped to the screen the ruler takes no height at all, so sums that include it need
// no case of their own for wrapping.
float DocumentViewController::GetRulerHeight() { return wrapSetting() ? 0.0f : 40.0f; }

float DocumentViewController::barsBottomInView() {
    // The status bar is not drawn in the window: what lies over the views is the bar's part below
    // their top.
    return isViewLoaded() ? NavigationBarBottomIn(navigationController(), view()) : 0.0f;
}

// On a phone -40 lifts the 40-point ruler just out of sight, and with wrapping its height is 0, so
// it can stay at 0. On a tablet the value counts from the end of the bars: a bar bottom of 44
// gives -70 + 44 = -26. Callers store the result as an integer, so a fraction is cut off.
float DocumentViewController::GetRulerTopWhenHidden() {
    if (IsIPhone()) return wrapSetting() ? 0.0f : -40.0f;
    return -70.0f + barsBottomInView();
}

// The top of the format bar on a tablet, and of the ruler itself on a phone. With a bar bottom of
// 44 a tablet gets 42: the format bar spans 42 to 86 and tucks two points under the navigation
// bar, and the ruler follows from 86 to 126.
float DocumentViewController::GetRulerTopWhenVisible() {
    if (IsIPhone()) return barsBottomInView();
    return -2.0f + barsBottomInView();
}

bool DocumentViewController::shouldShowIPhoneToolbar() { return IsIPhone() && !isLandscape(); }

// Fits the page to the bars as they stand now. It reads the ruler's height from its frame but the
// ruler's place from m_iRulerTop, so m_iRulerTop and m_bRulerVisible must be up to date before the
// call. It does not touch the scroll offset; repositionViewMaintainingContentOffset wraps it for
// callers that need the text to stay put.
void DocumentViewController::repositionView() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    const Rect app = getAppRect();
    UIView* rulerView = ruler();
    const float r = rulerView ? float(rulerView->frame().size.height) : 0.0f;
    const float t = GetIPadToolbarHeight();
    const float top = float(m_iRulerTop);
    const float b = shouldShowIPhoneToolbar() ? kPhoneMenuToolbarHeight : 0.0f;
    const float navBottom = barsBottomInView();
    if (!IsIOS7OrLater()) {
        const bool wrap = wrapSetting();
        page->setFrameAboveKeyboard(RectMake(app.origin.x, app.origin.y + (wrap ? 0 : r + t + top), app.size.width,
                                             app.size.height - (r + t + top) - b));
    } else {
        page->setFrameAboveKeyboard(app);
        // The present inset is read first and only its top is replaced, so the other three sides
        // keep what was set elsewhere.
        UIEdgeInsets inset = page->contentInset();
        // Worked numbers for a bar bottom of 44. On a phone, editing the ruler gives 40 + 0 + 44 =
        // 84, otherwise 44. On a tablet without wrapping, a visible ruler gives 40 + 44 + 42 =
        // 126; a hidden one has its top at -26, so the larger of 44 and 44 - 26 = 18 is taken,
        // which is 44.
        if (IsIPhone()) inset.top = m_bRulerEditingMode ? r + t + navBottom : navBottom;
        else if (wrapSetting()) inset.top = navBottom + (m_bRulerVisible ? t : 0.0f);
        // The hidden ruler lies above the view: only a bar that reaches over the page takes room.
        else inset.top = m_bRulerVisible ? r + t + top : std::max(navBottom, t + top);
        page->setContentInset(inset);
    }
    if (IsIPhone()) SetupToolbarViewRect();
}

// The offset, frame and inset have to be read before repositionView changes them. If the inset
// grows from 44 to 126, an offset of 100 becomes 18: the line at content height 144 stood at 44 on
// the screen and now stands at 126, again just below the bars.
void DocumentViewController::repositionViewMaintainingContentOffset() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    const Point offset = page->contentOffset();
    const double oldY = page->frame().origin.y;
    const double oldInset = page->contentInset().top;
    repositionView();
    // The text that showed just below the bars stays there: where the bars and the ruler come
    // down over the view (its top inset grows) the content moves down with them, and up again as
    // they go.
    const double inset = page->contentInset().top;
    double y = offset.y + (page->frame().origin.y - oldY) - (inset - oldInset);
    // The offset at which the content's top rests: minus the inset where the bars are handled by
    // an inset, 0 where the frame itself is moved. Without this floor a page near its top could be
    // left with an empty gap above the text.
    const double lowest = IsIOS7OrLater() ? -inset : 0.0;
    y = std::max(y, lowest);
    page->setContentOffset({offset.x, y}, false);
}

// The frame goes back to the application rectangle before the offset is corrected, so the
// correction measures from that rectangle's top and not from where the page stood earlier.
void DocumentViewController::repositionCoreTextScrollView() {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    const Rect app = getAppRect();
    page->setFrameAboveKeyboard(app);
    page->setContentSize({app.size.width, 4 * app.size.height});
    page->setOuterframe(app);
    repositionViewMaintainingContentOffset();
}

// In landscape b is 0, so the bar's top sits exactly at the keyboard's upper edge, or at the foot
// of the view without a keyboard, and none of the bar shows above it. With a foot at 416 and a
// keyboard of 216 that is 200; in portrait the bar is raised by its own height.
void DocumentViewController::repositioniPhoneToolbar() {
    MenuToolbar* toolbar = menuToolbar();
    CoreTextScrollView* page = pageView();
    if (!toolbar || !page) return;
    const Rect app = getAppRect();
    const float b = shouldShowIPhoneToolbar() ? kPhoneMenuToolbarHeight : 0.0f;
    // At the foot of the editor's own view: the application's rectangle counts the top layout
    // guide in its height, for views that reach under the bars, which the navigation controller's
    // screens do not, and the bar stood below the window with the keyboard down.
    const double foot =
        isViewLoaded() && view()->superview() ? view()->bounds().size.height : app.origin.y + app.size.height;
    toolbar->setFrame(
        RectMake(app.origin.x, foot - page->keyboardHeight() - b, app.size.width, kPhoneMenuToolbarHeight));
    SetupToolbarViewRect();
}

// Gives the menu toolbar the area left between the bars and itself. It depends on the keyboard
// height and on the navigation bar, so both repositionView and repositioniPhoneToolbar call it
// again after either may have changed.
void DocumentViewController::SetupToolbarViewRect() {
    MenuToolbar* toolbar = menuToolbar();
    CoreTextScrollView* page = pageView();
    if (!toolbar || !page) return;
    const Rect app = getAppRect();
    toolbar->setViewRect(
        RectMake(app.origin.x, app.origin.y, app.size.width,
                 app.size.height - page->keyboardHeight() - kPhoneMenuToolbarHeight - barsBottomInView()));
}

// Places the format bar and the ruler from m_iRulerTop alone. ShowRulerBar changes that field
// first and then calls this inside an animation, which is what makes the two slide together.
void DocumentViewController::repositionRuler() {
    const Rect app = getAppRect();
    const float t = GetIPadToolbarHeight();
    if (SlidingToolbar* bar = formatBar()) bar->setFrame(RectMake(0, m_iRulerTop, app.size.width, t));
    if (UIView* rulerView = ruler()) {
        UINavigationController* navigation = navigationController();
        const bool barHidden = navigation && navigation->isNavigationBarHidden();
        // While the ruler is edited with the navigation bar hidden, as on a phone in landscape, it
        // is pinned to the top edge. Otherwise it follows the format bar: 42 + 44 = 86 on a tablet
        // with a bar bottom of 44.
        const double y = m_bRulerEditingMode && barHidden ? 0 : m_iRulerTop + t;
        rulerView->setFrame(RectMake(0, y, app.size.width, GetRulerHeight()));
        rulerView->setNeedsDisplay();
    }
}

// The top and the visible flag change at once while the frames take 0.2 seconds to follow. A
// repositionView called right after this therefore already uses the final state.
void DocumentViewController::ShowRulerBar(bool show) {
    m_iRulerTop = int32_t(show ? GetRulerTopWhenVisible() : GetRulerTopWhenHidden());
    m_bRulerVisible = show;
    SetRulerScaleFromPageDimensions();
    SetRulerOffsetFromPage();
    // The ruler is unhidden before the slide so that it can be seen coming in. When hiding, it is
    // left showing during the slide, and rulerWasHidden is called only at the end.
    if (UIView* r = show ? ruler() : nullptr) r->setHidden(false);
    Ref<DocumentViewController> keep(this);
    UIView::animateWithDuration(
        0.2, [this] { repositionRuler(); },
        [keep, show](bool) {
            if (show) keep->rulerWasShown();
            else keep->rulerWasHidden();
        });
}

// --- keyboard -------------------------------------------------------------------------------------

void DocumentViewController::registerForKeyboardNotifications() {
    // A second registration is ignored; otherwise each keyboard event would run its handler twice.
    if (!m_keyboardObservers.empty()) return;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [&](const char16_t* name, void (DocumentViewController::*handler)(const Dictionary*)) {
        m_keyboardObservers.push_back(
            center.addObserver(String::literal(name).get(), [this, handler](const String*, const Dictionary* info) {
                // Holds the controller while the handler runs, since a handler may cause its last
                // other reference to go. The observer itself captures a plain pointer, so the
                // tokens have to be removed before the controller is destroyed.
                Ref<DocumentViewController> keep(this);
                (this->*handler)(info);
            }));
    };
    observe(UIKeyboardWillShowNotification, &DocumentViewController::keyboardWillBeShown);
    observe(UIKeyboardDidShowNotification, &DocumentViewController::keyboardWasShown);
    observe(UIKeyboardDidHideNotification, &DocumentViewController::keyboardWasHidden);
    observe(UIKeyboardWillHideNotification, &DocumentViewController::keyboardWillBeHidden);
}

void DocumentViewController::deRegisterForKeyboardNotifications() {
    for (uint64_t token : m_keyboardObservers) NotificationCenter::defaultCenter().removeObserver(token);
    m_keyboardObservers.clear();
}

void DocumentViewController::keyboardWillBeShown(const Dictionary*) { fontPickerCancel(); }

void DocumentViewController::keyboardWasShown(const Dictionary* info) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    // The keyboard's frame arrives in window coordinates. Converting it to the page's own makes
    // the height the one measured along the page's vertical axis.
    const Rect end = page->convertRectFromView(KeyboardFrameFromUserInfo(info), nullptr);
    // Stored before anything is moved: the search bar and the phone toolbar below both subtract
    // this height to stay above the keyboard.
    page->setKeyboardHeight(float(end.size.height));
    repositionViewMaintainingContentOffset();
    repositionRuler();
    repositionSearchBar();
    positionWordCountLabel(true);
    if (IsIPhone()) {
        repositioniPhoneToolbar();
        DocumentInfo* layout = page->documentInfo();
        // Zooms only when the page itself has the keyboard, not when another field such as the
        // find bar raised it, and not for wrapped text, which already fits the width.
        if (page->isFirstResponder() && !m_bRulerEditingMode && layout && !layout->wrapToScreenWidth()) {
            Document1* loaded = layout->document();
            if (loaded && loaded->GetGlyphLength() == 1) page->zoomCaretToTopLeftOfView();
            else page->zoomToCaret();
        }
    }
    page->keyboardWasShown();
}

void DocumentViewController::keyboardWillBeHidden(const Dictionary*) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    Rect frame = page->frame();
    // Uses the old keyboard height, so it must come before that is set to 0. A 216-point keyboard
    // makes the frame 516 taller, which already fills the strip the sliding keyboard uncovers;
    // keyboardWasHidden then restores the exact frame.
    frame.size.height += page->keyboardHeight() + 300;
    page->setKeyboardHeight(0);
    page->setFrameAboveKeyboard(frame);
    if (IsIPhone()) UIView::animateWithDuration(0.25, [this] { repositioniPhoneToolbar(); });
}

void DocumentViewController::keyboardWasHidden(const Dictionary*) {
    showSearchBar(false);
    repositionRuler();
    positionWordCountLabel(true);
    repositionViewMaintainingContentOffset();
    CoreTextScrollView* page = pageView();
    if (!IsIPhone() || !page) return;
    UINavigationController* navigation = navigationController();
    DocumentInfo* layout = page->documentInfo();
    UIView* overlay = view()->viewWithTag(kGreyOverlayTag);
    // On a phone the page zooms out only if the keyboard left without something taking its place:
    // the editor is still the top screen, no semi-modal panel or font picker is up and the grey
    // overlay is hidden.
    if (navigation && navigation->topViewController() == this && !isSemiModalViewControllerVisible() && layout &&
        !layout->wrapToScreenWidth() && !view()->viewWithTag(kFontPickerTag) && (!overlay || overlay->isHidden()))
        page->ZoomRightOut();
}

// An open semi-modal panel is closed even for a read-only document; only the keyboard is withheld
// from it.
void DocumentViewController::showKeyboard() {
    popSemiModalViewController();
    if (m_bReadOnly) return;
    if (CoreTextScrollView* page = pageView()) page->becomeFirstResponder();
}

// Toggles on the stored keyboard height, which keyboardWasShown sets and keyboardWillBeHidden
// clears. On a tablet hideKeyboard returns at once, so there only the showing half has an effect.
void DocumentViewController::showKeyboard(Object*) {
    CoreTextScrollView* page = pageView();
    if (page && page->keyboardHeight() > 0) hideKeyboard();
    else showKeyboard();
}

void DocumentViewController::hideKeyboard() {
    if (!IsIPhone()) return;
    if (CoreTextScrollView* page = pageView()) page->resignFirstResponderOrSubObjects();
}

// The page is placed twice on purpose: showing the ruler changes its top and its visible flag, so
// the inset worked out before that no longer fits.
void DocumentViewController::coreTextScrollViewDidBecomeFirstResponder() {
    repositionViewMaintainingContentOffset();
    showSearchBar(false);
    repositionRuler();
    repositionSearchBar();
    positionWordCountLabel(true);
    // A phone shows the ruler only while it is being edited.
    if (!m_bRotating) ShowRulerIfAppropriate();
    repositionViewMaintainingContentOffset();
}

void DocumentViewController::coreTextScrollViewDidResignFirstResponder() {
    // During a rotation the ruler keeps its state, so a focus lost only for the turn does not
    // slide it away.
    if (!m_bRotating) ShowRulerBar(false);
    repositionRuler();
    positionWordCountLabel(true);
    repositionViewMaintainingContentOffset();
}

// --- rotation -------------------------------------------------------------------------------------

void DocumentViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation, double duration) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    page->willRotate();
    // From here until didRotateFromInterfaceOrientation clears it, focus changes leave the ruler
    // alone. The page and the word count fade out so that the layout between the two orientations
    // is not seen.
    m_bRotating = true;
    UIView* label = wordCountLabel();
    UIView::animateWithDuration(duration > 0 ? duration : 0.2, [page, label] {
        page->setAlpha(0);
        if (label) label->setAlpha(0);
    });
}

void DocumentViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    const Rect app = getAppRect();
    const float s = page->scaleFactor();
    // The outer frame is given in scaled units: a 480 by 320 rectangle at a scale factor of 2
    // becomes 960 by 640.
    page->setOuterframe(RectMake(app.origin.x * s, app.origin.y * s, app.size.width * s, app.size.height * s));
    SetPixelsPerLogicalUnit();
    page->didRotate();
    if (IsIPhone()) {
        if (UINavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(isLandscape());
        AbstractOfficeDocumentViewController::viewDidLayoutSubviews();
        if (isSemiModalViewControllerVisible()) popSemiModalViewController();
        repositioniPhoneToolbar();
        fontPickerCancel();
    }
    // The geometry follows the navigation bar change above, because the bar's new bottom feeds
    // both the inset and the ruler. The page fades back in only after all of it is in place.
    repositionView();
    repositionRuler();
    SetRulerScaleFromPageDimensions();
    SetRulerOffsetFromPage();
    m_bRotating = false;
    positionWordCountLabel(false);
    UIView* label = wordCountLabel();
    UIView::animateWithDuration(0.2, [page, label] {
        page->setAlpha(1);
        if (label) label->setAlpha(1);
    });
    if (DocumentInfo* layout = page->documentInfo(); layout && layout->wrapToScreenWidth()) page->zoomToCaretFinished();
    if (page->isFirstResponder()) page->updateCursorPosition();
}

}  // namespace tsr
