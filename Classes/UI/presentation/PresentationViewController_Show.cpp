// Playing the deck: the slide fills the screen on black, the bars and the strip go away, and the
// slide view's gestures step through the slides that are not hidden. With a second screen the
// presenter chooses where to play; on the external screen a read-only copy of the current slide
// is shown at the screen's height, centred. Slides only: no transitions, builds, timings or media.
#include <cmath>

#include "Classes/UI/Analytics.h"
#include "Classes/UI/EditorApplication.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The argument is a lookup key, as well as being the English wording in the calls below.
Ref<String> localizedShowText(const char16_t* key) {
    return RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
}

// The slide view's own shadow, as SingleSlideView makes it, given back when the show ends.
constexpr float kShowSlideViewShadowOpacity = 0.7f;

// Once the show stands on opaque black, with the slide clipped to its bounds, the slide view's
// black shadow leaves every pixel as it was; blurring it again at each step (the view fades in at
// a new place each time) was half the show's drawing time.
void dropShowSlideShadow(SingleSlideView* view) {
    // setPlayMode gives the opacity back when the show ends, so a caller outside the show would
    // leave the slide view without its shadow.
    if (UIViewLayer* l = view ? view->layer() : nullptr) l->shadowOpacity = 0;
}

// The source lives in a function's static, so it is created on first use and shared by all
// presentation editors. It is returned by reference so that the setter can replace it.
PresentationViewController::ExternalWindowSource& showExternalWindowSource() {
    static PresentationViewController::ExternalWindowSource source;
    return source;
}

}  // namespace

// Applies to every editor at once. Setting an empty function brings back the application's own
// external window.
void PresentationViewController::setExternalWindowSource(ExternalWindowSource source) {
    showExternalWindowSource() = std::move(source);
}

UIWindow* PresentationViewController::currentExternalWindow() {
    // A source that is set has the last word: if it returns null there is no external window, and
    // the application is not asked.
    if (showExternalWindowSource()) return showExternalWindowSource()();
    EditorApplication* application = EditorApplication::current();
    return application ? application->externalWindow() : nullptr;
}

void PresentationViewController::disconnectCurrentExternalScreen() {
    if (showExternalWindowSource()) {
        // A window from the source is only hidden. The return below keeps the application's real
        // external screen out of it, even when the source gave no window.
        if (UIWindow* window = showExternalWindowSource()()) window->setHidden(true);
        return;
    }
    if (EditorApplication* application = EditorApplication::current()) application->disconnectExternalScreen();
}

// Null when no copy is up, so callers have to test the result.
SingleSlideView* PresentationViewController::externalScreenView() const {
    return dynamic_cast<SingleSlideView*>(m_externalScreenView.get());
}

// --- starting -------------------------------------------------------------------------------------

void PresentationViewController::playPressed() {
    // A second press during the show is ignored, so the show is not started twice and the event is
    // not sent twice.
    if (!_singleSlideView || _playing) return;
    SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(u"Presentation played").get(), nullptr, 0);
    if (IsIPad()) dismissExistingPopovers();
    // With two or more screens the show does not start here; it waits for the answer that arrives
    // in actionSheet.
    if (UIScreen::screens().size() >= 2) promptForScreenToPlay();
    else setPlayMode(true);
}

void PresentationViewController::promptForScreenToPlay() {
    hideKeyboard();
    Ref<MutableArray> buttons = MutableArray::create();
    // The order of the buttons is what actionSheet tests: index 0 is the main screen and 1 the
    // external one. Both places must change together.
    buttons->addObject(localizedShowText(u"Main screen"));
    buttons->addObject(localizedShowText(u"External screen"));
    Ref<UIActionSheet> sheet =
        make<UIActionSheet>(localizedShowText(u"Choose which screen to use for showing the presentation."), this,
                            nullptr, nullptr, buttons.get());
    // The tag is how actionSheet tells this sheet from those the base class handles.
    sheet->setTag(kChooseScreenActionSheetTag);
    if (IsIPhone() && _toolBarView) sheet->showInView(_toolBarView.get());
    else sheet->showInView(view());
}

void PresentationViewController::actionSheet(UIActionSheet* sheet, int32_t buttonIndex) {
    // Other sheets report to the same method, so anything without this tag is passed on to the
    // base class.
    if (!sheet || sheet->tag() != kChooseScreenActionSheetTag) {
        AbstractOfficeDocumentViewController::actionSheet(sheet, buttonIndex);
        return;
    }
    // An index other than 0 or 1 matches neither branch, so leaving the sheet without a choice
    // starts nothing.
    if (buttonIndex == 1) {
        _playInExternalScreen = true;
        PresentationDocument* document = presentationDocument();
        // The copy is put up before the show starts. A deck without slides passes null, which
        // takes down any earlier copy and lets the external screen go.
        setPageInExternalScreen(document && document->GetSlideCount() > 0 ? document->slideAtIndex(0) : nullptr);
        setPlayMode(true);
        _transitionOnBothScreens = true;
    } else if (buttonIndex == 0) {
        _playInExternalScreen = false;
        setPlayMode(true);
    }
}

// --- play mode ------------------------------------------------------------------------------------

void PresentationViewController::setPlayMode(bool play) {
    // Both directions need the slide view and its scroll view; without them not even _playing
    // changes. Most of the work runs in animations, whose completions check _playing again because
    // the mode may have changed by then.
    if (!_singleSlideView || !_scrollView) return;
    if (play) {
        _playing = true;
        // The show's keys come here (PresentationViewController_Keys.cpp).
        becomeFirstResponder();
        observeExternalScreen();
        _singleSlideView->setClipsToBounds(true);
        // The show begins at the first slide that is not hidden, whichever slide was being edited.
        if (_scrollingSlideList) _scrollingSlideList->SelectSlideIndex(indexOfFirstSlideToPlay());
        // Held by the animation directly, so fading the background and the toolbar does not depend
        // on the editor.
        Ref<UIScrollView> scroll = _scrollView;
        Ref<PresentationToolbar> toolbar = _toolBarView;
        UIView::animateWithDuration(kPlayAnimationDuration, [scroll, toolbar] {
            scroll->setBackgroundColor(UIColor::blackColor());
            if (toolbar) toolbar->setAlpha(0);
        });
        // With the strip on screen the layout has to move first, and playAnimationDidFinish works
        // out the zoom from the final frame. Without it the full-screen scale is set at once.
        if (isScrollingSlideListVisible()) {
            // A strong reference on purpose: the editor stays alive until the completion has run.
            Ref<PresentationViewController> self(this);
            UIView::animateWithDuration(
                kPlayAnimationDuration,
                [self] {
                    self->showNavigationBarAndScrollingSlideList(false, false);
                    self->positionSlideViewCentrally(self->_scrollView.get(), false);
                    self->repositionToolbar();
                },
                [self](bool) { self->playAnimationDidFinish(); });
        } else {
            _scrollView->setBackgroundColor(UIColor::blackColor());
            _scrollView->setZoomScale(kFullScreenScale);
            // The other branch drops the shadow in playAnimationDidFinish, once the background is
            // black.
            dropShowSlideShadow(_singleSlideView.get());
        }
        _singleSlideView->setPlayMode(true);
        return;
    }
    // Cleared before anything else, so a start animation still running finds the show over and
    // does not zoom or lock the view.
    _playing = false;
    resignFirstResponder();
    _singleSlideView->setClipsToBounds(false);
    if (UIViewLayer* l = _singleSlideView->layer()) l->shadowOpacity = kShowSlideViewShadowOpacity;
    // playAnimationDidFinish locked zooming for the show; the lock is lifted before the view is
    // zoomed back to fit.
    _disableZooming = false;
    zoomScrollViewToScale(float(kFitScale), 1.0f, true);
    if (!isLandscape()) {
        Ref<PresentationViewController> self(this);
        UIView::animateWithDuration(
            kPlayAnimationDuration,
            [self] {
                if (UINavigationController* navigation = self->navigationController())
                    navigation->setNavigationBarHidden(false, false);
                self->positionSlideViewCentrally(self->_scrollView.get(), false);
            },
            [self](bool) { self->stopPlayAnimationDidFinish(); });
    }
    Ref<UIScrollView> scroll = _scrollView;
    Ref<PresentationToolbar> toolbar = _toolBarView;
    UIView::animateWithDuration(kPlayAnimationDuration, [scroll, toolbar] {
        scroll->setBackgroundColor(UIColor::clearColor());
        if (toolbar) toolbar->setAlpha(1);
    });
    // Null takes the copy off the external window and disconnects that screen, or hides the window
    // if it came from a source.
    setPageInExternalScreen(nullptr);
    _playInExternalScreen = false;
    _transitionOnBothScreens = false;
    _singleSlideView->setPlayMode(false);
    stopObservingExternalScreen();
}

void PresentationViewController::playAnimationDidFinish() {
    // The show can be stopped while the opening animation runs; zooming now would then spoil the
    // editing layout.
    if (!_playing || !_singleSlideView) return;
    const Rect visible = rectOfVisibleView();
    const Rect slide = _singleSlideView->frame();
    if (slide.size.width > 0 && slide.size.height > 0) {
        // The frame already includes the current zoom, so the fitting factor is multiplied by it.
        // A frame of 800 by 450 at zoom 1 in a visible 1024 by 768 gives the smaller of 1.28 and
        // 1.71, so 1.28. At zoom 0.5 the frame is 400 by 225, the factor 2.56, and the result is
        // again 1.28.
        const double s = std::fmin(visible.size.width / slide.size.width, visible.size.height / slide.size.height) *
                         (_scrollView ? _scrollView->zoomScale() : 1);
        if (std::isfinite(s) && s > 0) zoomScrollViewToScale(float(s), 1.0f);
    }
    // Locked only after the zoom above has been applied; setPlayMode lifts the lock when the show
    // ends.
    _disableZooming = true;
    dropShowSlideShadow(_singleSlideView.get());
}

void PresentationViewController::stopPlayAnimationDidFinish() {
    // If the show was started again during the closing animation, the strip and toolbar must stay
    // away.
    if (_playing) return;
    showScrollingSlideList(false, false);
    if (_scrollingSlideList) _scrollingSlideList->setNeedsDisplay();
    _navBarAndScrollBarShouldBeVisible = true;
    showScrollingSlideList(true, true);
    if (_scrollView) positionSlideViewCentrally(_scrollView.get(), true);
    repositionToolbar();
}

void PresentationViewController::exitPlayMode() {
    // Does nothing outside a show, so callers need not check first.
    if (_playing) setPlayMode(false);
}

void PresentationViewController::exitPlayMode(SingleSlideView*) { exitPlayMode(); }

// --- choosing slides ------------------------------------------------------------------------------

int32_t PresentationViewController::indexOfFirstSlideToPlay() {
    const int32_t count = presentationDocument() ? int32_t(presentationDocument()->GetSlideCount()) : 0;
    // The search stops at the last slide even if that one is hidden, so the result is a valid
    // index unless the deck is empty, when it is 0. Of four slides with the first two hidden it
    // gives 2; with all four hidden it gives 3.
    int32_t i = 0;
    while (i < count - 1 && slideAt(i) && slideAt(i)->GetHidden()) ++i;
    return i;
}

int32_t PresentationViewController::indexOfNextSlideToPlayFrom(int32_t index) {
    // Relies on slideAt giving null past the end. In a deck of five, going on from index 2 with 3
    // and 4 hidden returns 5, which the caller takes as the end of the show.
    int32_t j = index + 1;
    while (Slide* slide = slideAt(j)) {
        if (!slide->GetHidden()) break;
        ++j;
    }
    return j;
}

int32_t PresentationViewController::indexOfPreviousSlideToPlayFrom(int32_t index) {
    // Can return -1 when started from the first slide, and stops at 0 even if that slide is
    // hidden. The caller has to test for both.
    int32_t j = index - 1;
    while (j > 0 && slideAt(j) && slideAt(j)->GetHidden()) --j;
    return j;
}

void PresentationViewController::showNextSlideInPlayList() {
    PresentationDocument* document = presentationDocument();
    if (!document || !_scrollingSlideList || !_singleSlideView) return;
    // The strip's selection is the show's only record of where it stands, so it must be moved with
    // each step or the next one starts from the wrong slide.
    const int32_t n = indexOfNextSlideToPlayFrom(_scrollingSlideList->selectedSlideIndex());
    if (n < int32_t(document->GetSlideCount())) {
        _scrollingSlideList->setSelectedSlideIndex(n);
        _singleSlideView->setSlideWidth(document->slideWidth());
        _singleSlideView->setSlideHeight(document->slideHeight());
        setPage(document->slideAtIndex(uint32_t(n)), _singleSlideView.get());
        _singleSlideView->setPlayMode(true);
    } else {
        // Past the last slide that is not hidden the show ends; it does not start over.
        exitPlayMode();
    }
}

void PresentationViewController::showPreviousSlideInPlayList() {
    PresentationDocument* document = presentationDocument();
    if (!document || !_scrollingSlideList || !_singleSlideView) return;
    const int32_t p = indexOfPreviousSlideToPlayFrom(_scrollingSlideList->selectedSlideIndex());
    Slide* slide = slideAt(p);
    // With no visible slide before this one the show stays where it is, unlike the forward step,
    // which ends it.
    if (p < 0 || !slide || slide->GetHidden()) return;
    _scrollingSlideList->setSelectedSlideIndex(p);
    _singleSlideView->setSlideWidth(document->slideWidth());
    _singleSlideView->setSlideHeight(document->slideHeight());
    setPage(slide, _singleSlideView.get());
    _singleSlideView->setPlayMode(true);
}

void PresentationViewController::showNextSlideInPlayList(SingleSlideView*) { showNextSlideInPlayList(); }

void PresentationViewController::showPreviousSlideInPlayList(SingleSlideView*) { showPreviousSlideInPlayList(); }

// --- the external screen --------------------------------------------------------------------------

void PresentationViewController::setPageInExternalScreen(SlideBase* slide) {
    UIWindow* external = currentExternalWindow();
    if (!external) {
        // The screen went away: what was put there goes with it.
        m_externalScreenView = nullptr;
        return;
    }
    m_externalWindow = WeakRef<UIWindow>(external);
    // Looked up by tag as well as through the member, so a copy on this window that the member no
    // longer holds is removed too.
    if (UIView* old = external->viewWithTag(kExternalScreenViewTag)) old->removeFromSuperview();
    if (m_externalScreenView) m_externalScreenView->removeFromSuperview();
    m_externalScreenView = nullptr;
    // Null means the external screen is no longer wanted, so the screen is released and not just
    // emptied.
    if (!slide) {
        disconnectCurrentExternalScreen();
        return;
    }
    PresentationDocument* document = presentationDocument();
    // Only a Slide can be copied. For another kind of page the old copy is already gone and the
    // external window stays without one.
    auto* source = dynamic_cast<Slide*>(slide);
    if (!document || !source || !_singleSlideView) return;
    // Showing a slide is no edit: the copy made for the second screen leaves the deck as clean as
    // it was.
    const bool wasDirty = document->isDirty();
    Ref<Slide> copy = document->ShallowCloneSlide(source);
    // The clean mark is restored only if the deck was clean before the copy, so edits not yet
    // saved keep it dirty.
    if (!wasDirty && document->isDirty()) document->setClean(true, false);
    if (!copy) return;
    const Rect e = external->bounds();
    const Rect main = _singleSlideView->frame();
    // Written as a negation so that a height that is not a number is turned away along with zero
    // and negative ones, before the division below.
    if (!(main.size.height > 0)) return;
    const double H = e.size.height;
    // Full screen height, with the width following the proportions of the slide on the device. For
    // a 1920 by 1080 screen and an 800 by 600 slide the width is 1440 and the view starts at x
    // 240. A slide wider in shape than the screen gives a negative x, and its sides are cut off.
    const double w = H * (main.size.width / main.size.height);
    Ref<SingleSlideView> view = make<SingleSlideView>(Rect{{(e.size.width - w) / 2, 0}, {w, H}});
    view->setTag(kExternalScreenViewTag);
    // Without a delegate the copy cannot steer the show; the slide view on the device does that.
    view->setViewDelegate(nullptr);
    view->setSlideWidth(document->slideWidth());
    view->setSlideHeight(document->slideHeight());
    view->setPage(copy.get());
    view->makeObjectsInteractive(false);
    external->addSubview(view);
    m_externalScreenView = view;
}

void PresentationViewController::observeExternalScreen() {
    // Zero means no observer, so a repeated call does not register a second one and a single
    // disconnect is handled once.
    if (m_externalScreenObserver) return;
    // The block holds a bare pointer to the editor, so the observer must be removed before the
    // editor goes. Ending the show and endShowForClosing both do that.
    m_externalScreenObserver = NotificationCenter::defaultCenter().addObserver(
        String::literal(UIScreenDidDisconnectNotification).get(),
        [this](const String*, const Dictionary*) { endShowOnExternalScreenLoss(); });
}

void PresentationViewController::stopObservingExternalScreen() {
    if (m_externalScreenObserver) NotificationCenter::defaultCenter().removeObserver(m_externalScreenObserver);
    m_externalScreenObserver = 0;
}

void PresentationViewController::endShowOnExternalScreenLoss() {
    // The show goes on on the device; the copy, its dot and the press in progress stop.
    if (m_externalScreenView) m_externalScreenView->removeFromSuperview();
    m_externalScreenView = nullptr;
    m_externalWindow = nullptr;
    // _playing is left alone, so the show continues on the device, and closing the editor later
    // does not try to disconnect a screen that has already gone.
    _playInExternalScreen = false;
    if (_singleSlideView) {
        _singleSlideView->stopLongPressTimer();
        _singleSlideView->removeLaserDot();
    }
}

// Ends the show without the animations and layout work of setPlayMode, since the editor is closing
// and there is nothing to bring back.
void PresentationViewController::endShowForClosing() {
    if (_singleSlideView) {
        _singleSlideView->stopLongPressTimer();
        _singleSlideView->removeLaserDot();
        // Delayed calls still waiting for the slide view are dropped so that they do not arrive
        // after the editor has closed.
        RunLoop::mainRunLoop().cancelPreviousPerformRequests(_singleSlideView.get());
    }
    if (m_externalScreenView) m_externalScreenView->removeFromSuperview();
    m_externalScreenView = nullptr;
    // Tested before the two flags are cleared below; in the other order the external screen would
    // never be released here.
    if (_playing && _playInExternalScreen) disconnectCurrentExternalScreen();
    _playing = false;
    _playInExternalScreen = false;
    stopObservingExternalScreen();
}

}  // namespace tsr
