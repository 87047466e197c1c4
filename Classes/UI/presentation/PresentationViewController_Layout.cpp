// Where the presentation editor's views go on the phone and the tablet in both orientations: the
// strip at the left (landscape) or the bottom (portrait), the slide as large as the space left
// allows and centred in it, and pinch zooming folded into the slide view's own scale after each
// pinch, with "Fit" (1.0) and, on a landscape tablet, "Full Screen" (1.18) attracting it.
#include <cmath>
#include <optional>
#include <string>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ZoomLabel.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "Classes/UI/presentation/PresentationViewController.h"
#include "engine/presentation/PresentationDocument.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// Both ends are excluded: 0.91 and 1.04 are in the band, 0.9 and 1.05 are not. The zoom label and
// the correction after a pinch share this test, so a label reading "Fit" means that letting go
// there settles the slide at 1.0.
bool inFitBand(double scale) { return scale > 0.9 && scale < 1.05; }

}  // namespace

bool PresentationViewController::isLandscape() const {
    auto* self = const_cast<PresentationViewController*>(this);
    // The view is asked for its window only once it is loaded. Before that, or while it is in no
    // window, the key window decides; with no window at all the answer is portrait.
    UIWindow* window = self->isViewLoaded() && self->view()->window() ? self->view()->window() : UIWindow::keyWindow();
    return window && UIInterfaceOrientationIsLandscape(window->interfaceOrientation());
}

// --- rectangles -----------------------------------------------------------------------------------

Rect PresentationViewController::iPhoneAppRect() const {
    Rect frame = UIScreen::mainScreen()->applicationFrame();
    double w = frame.size.width, h = frame.size.height;
    // The sides are swapped only when the frame is still given upright: 320 by 460 becomes 460 by
    // 320 in landscape, while a frame that is already wide stays as it is. The origin is dropped
    // in both cases.
    if (isLandscape() && w < h) std::swap(w, h);
    return RectMake(0, 0, w, h);
}

Rect PresentationViewController::mainScreenRect() {
    if (IsIPhone()) return iPhoneAppRect();
    const Rect app = appRect();
    const Rect frame = UIScreen::mainScreen()->applicationFrame();
    const double longSide = std::max(frame.size.width, frame.size.height);
    const double shortSide = std::min(frame.size.width, frame.size.height);
    // On a tablet only the width comes from the screen, as its longer or shorter side by
    // orientation; the origin and height are those of the app rectangle. It gives the slide's
    // width while there is no scroll view to measure.
    return RectMake(app.origin.x, app.origin.y, isLandscape() ? longSide : shortSide, app.size.height);
}

Rect PresentationViewController::parentFrame() {
    if (IsIPad()) {
        if (UINavigationController* navigation = navigationController()) return navigation->view()->frame();
    }
    // A tablet without a navigation controller ends here too, and gets the same rectangle as a
    // phone.
    return iPhoneAppRect();
}

// The strip's thickness in both orientations: its width when it stands at the left, its height
// when it lies at the bottom.
float PresentationViewController::scrollingSlideListWidth() const { return IsIPad() ? 140 : 80; }

// The height with the navigation bar in its wanted state, whatever its present one. A bar still
// hidden but wanted is taken off, a bar still showing but unwanted is added, and when the two
// agree nothing changes. The strip's place in portrait is measured from this.
float PresentationViewController::availableScreenHeight() {
    const double height = _scrollView ? _scrollView->frame().size.height : appRect().size.height;
    UINavigationController* navigation = navigationController();
    const bool barHidden = !navigation || navigation->isNavigationBarHidden();
    const double bar = UINavigationBar::kHeight;
    double b = 0;
    if (barHidden) b = _navBarAndScrollBarShouldBeVisible ? -bar : 0;
    else b = _navBarAndScrollBarShouldBeVisible ? 0 : bar;
    // A bar that is not there takes no room away.
    if (!navigation) b = 0;
    const double t = (IsIPhone() && _navBarAndScrollBarShouldBeVisible) ? kToolbarHeight : 0;
    return float(height + b - t);
}

// The strip's height is always taken off; room for the bar and the phone's toolbar only outside a
// show. On a phone in portrait with a 460 point scroll view and the bars wanted: 460 - 80 - 44 =
// 336.
float PresentationViewController::availableScreenHeightForSlideView() {
    const double height = _scrollView ? _scrollView->frame().size.height : appRect().size.height;
    const double n = (!_playing && !_navBarAndScrollBarShouldBeVisible) ? UINavigationBar::kHeight : 0;
    const double p = (IsIPhone() && !_playing) ? kToolbarHeight : 0;
    return float(height - _scrollingSlideHeight - n - p);
}

float PresentationViewController::availableScreenWidthForSlideView() {
    const double width = _scrollView ? _scrollView->frame().size.width : mainScreenRect().size.width;
    if (isLandscape() && _navBarAndScrollBarShouldBeVisible) return float(width - _scrollingSlideWidth);
    return float(width);
}

// The slide takes 95% of the free width, then shrinks if that makes it too tall. With 884 points
// free the width is 839.8; at a height ratio of 0.75 that needs about 630 points, so with 600
// available it becomes 800. The scale goes in before this limit, so the limit holds for enlarged
// slides as well.
float PresentationViewController::slideWidthForScale(float scale) {
    double w = scale * (availableScreenWidthForSlideView() * 0.95);
    if (PresentationDocument* document = presentationDocument(); document && document->m_slideWidth > 0) {
        const double h = w * (document->m_slideHeight / document->m_slideWidth);
        const double available = availableScreenHeightForSlideView();
        if (h > available && h > 0) w = w * (available / h);
    }
    return float(w);
}

float PresentationViewController::slideHeightForScale(float scale) {
    PresentationDocument* document = presentationDocument();
    // Without a usable deck the slide is taken as 4:3, and its width has then not been limited by
    // the height.
    const double ratio =
        (document && document->m_slideWidth > 0) ? document->m_slideHeight / document->m_slideWidth : 0.75;
    return float(slideWidthForScale(scale) * ratio);
}

// Records the strip's room as for a strip that is showing, without consulting the visibility flag.
// One member is always zeroed when the other is set, since isScrollingSlideListVisible and the
// slide's size read both.
void PresentationViewController::initializeAvailableScreenWidthMembers() {
    if (isLandscape()) {
        _scrollingSlideWidth = scrollingSlideListWidth();
        _scrollingSlideHeight = 0;
    } else {
        _scrollingSlideWidth = 0;
        _scrollingSlideHeight = scrollingSlideListWidth();
    }
}

// --- the strip ------------------------------------------------------------------------------------

void PresentationViewController::showScrollingSlideList(bool show, bool animate) {
    // The two room members below are set at once, even when the strip itself moves later, so a
    // layout done right after this call already uses the final room. Without a strip they keep
    // their values.
    if (!_scrollingSlideList) return;
    const float thickness = scrollingSlideListWidth();
    const Rect app = appRect();
    Rect frame;
    if (isLandscape()) {
        // The laid-out view is the room: the screen's application frame leaves out a status bar the
        // window does not draw, which stopped the strip 20 points above the window's foot.
        const double room =
            isViewLoaded() && view()->bounds().size.height > 0 ? view()->bounds().size.height : app.size.height;
        double height = room - (IsIPhone() ? kToolbarHeight : 0);
        // Hidden, the strip stands just past the left edge, at x = -140 on a tablet, so showing it
        // slides it in from the side.
        frame = RectMake(show ? 0 : -thickness, app.origin.y, thickness, height);
        _scrollingSlideWidth = show ? thickness : 0;
        _scrollingSlideHeight = 0;
    } else {
        const double width = isViewLoaded() ? view()->bounds().size.width : app.size.width;
        // The top edge is one thickness above the foot of the available height when shown, and
        // exactly at that foot when hidden. This relies on _navBarAndScrollBarShouldBeVisible
        // being up to date, because availableScreenHeight reads it.
        frame = RectMake(0, availableScreenHeight() - (show ? thickness : 0), width, thickness);
        _scrollingSlideHeight = show ? thickness : 0;
        _scrollingSlideWidth = 0;
    }
    Ref<ScrollingSlideList> strip = _scrollingSlideList;
    if (animate)
        UIView::animateWithDurationDelay(kStripAnimationDuration, show ? kStripShowDelay : 0,
                                         [strip, frame] { strip->setFrame(frame); });
    else strip->setFrame(frame);
}

void PresentationViewController::showNavigationBarAndScrollingSlideList(bool show, bool animate) {
    // Set before anything moves: the strip's frame and the slide's free space are both worked out
    // from this flag.
    _navBarAndScrollBarShouldBeVisible = show;
    UINavigationController* navigation = navigationController();
    if (!animate) {
        // The bar goes first, so that its state already agrees with the flag when the strip's
        // place is computed and availableScreenHeight has nothing to make up for.
        if (navigation) navigation->setNavigationBarHidden(!show, false);
        showScrollingSlideList(show, false);
        return;
    }
    Ref<PresentationViewController> self(this);
    UIView::animateWithDurationDelay(
        kStripAnimationDuration, kStripShowDelay,
        [self, show, navigation] {
            if (navigation) navigation->setNavigationBarHidden(!show, true);
            // Not animated on its own, since it already runs inside this animation's block, which
            // carries the frame change.
            self->showScrollingSlideList(show, false);
        },
        [self](bool) {
            // The slide is centred again only after the bar and the strip have reached their
            // places. finishZoomingScrollView counts on this and skips its own centring when the
            // strip has changed.
            if (self->_scrollView) self->positionSlideViewCentrally(self->_scrollView.get(), true);
            self->repositionToolbar();
            if (self->_scrollingSlideList) self->_scrollingSlideList->setNeedsDisplay();
        });
}

// --- placement ------------------------------------------------------------------------------------

void PresentationViewController::repositionScrollView() {
    if (!_scrollView) return;
    const Rect app = appRect();
    const Rect parent = parentFrame();
    // The left edge and width are the app rectangle's, the top and height the parent's, which on a
    // tablet is the navigation controller's view.
    _scrollView->setFrame(RectMake(app.origin.x, parent.origin.y, app.size.width, parent.size.height));
}

void PresentationViewController::layoutSubviews() {
    repositionViews();
    if (_scrollingSlideList) {
        // A strip at the left runs up beneath the navigation bar, so its content starts below the
        // bar's bottom edge. A strip lying at the bottom needs no such margin.
        if (_scrollingSlideList->isVertical())
            _scrollingSlideList->setContentInset({NavigationBarBottomIn(navigationController(), view()), 0, 0, 0});
        else _scrollingSlideList->setContentInset({0, 0, 0, 0});
    }
}

// The order matters: the slide's size is computed from the scroll view's frame, and the centring
// from the slide's new size.
void PresentationViewController::handleViewDimensionsChange() {
    repositionScrollView();
    sizeSlideViewToScrollView();
    if (_singleSlideView) _singleSlideView->updateTextScaleFactorForFrames();
    if (_scrollView) positionSlideViewCentrally(_scrollView.get(), false);
}

void PresentationViewController::sizeSlideViewToScrollView() {
    // The strip's room must be known first, because the width and height below subtract it.
    initializeAvailableScreenWidthMembers();
    if (!_singleSlideView) return;
    const float k = _singleSlideView->getScaleFactor();
    // The slide's own scale is kept, so an enlarged slide stays enlarged. The x of 0 is
    // provisional; callers centre the slide afterwards.
    _singleSlideView->setFrame(
        RectMake(0, _singleSlideView->frame().origin.y, slideWidthForScale(k), slideHeightForScale(k)));
}

void PresentationViewController::positionSlideViewCentrally(UIScrollView* scrollView, bool animate) {
    if (!_singleSlideView || !scrollView) return;
    const Size size = _singleSlideView->frame().size;
    const double aw = availableScreenWidthForSlideView();
    const double ah = availableScreenHeightForSlideView();
    // Free space is split evenly beside the strip: 1024 points wide with a 140 point strip leaves
    // 884, so an 800 point slide starts at 140 + 42 = 182. A slide wider than the space starts
    // right at the strip's edge.
    const double x = _scrollingSlideWidth + (size.width < aw ? (aw - size.width) / 2 : 0);
    double y = size.height < ah ? (ah - size.height) / 2 : 0;
    // On a tablet the navigation bar covers the top of this space; half its bottom edge moves the
    // slide to the middle of what is left below it.
    if (size.height < ah && IsIPad()) y += NavigationBarBottomIn(navigationController(), view()) / 2;
    // Moved by its centre: while a zoom is applied as a transform, setting the frame would resize
    // the view's bounds instead.
    const Point centre{float(x + size.width / 2), float(y + size.height / 2)};
    Ref<SingleSlideView> slideView = _singleSlideView;
    if (animate) UIView::animateWithDuration(kRecentreDuration, [slideView, centre] { slideView->setCenter(centre); });
    else slideView->setCenter(centre);
    // The bottom and right margins let a large slide be scrolled clear of the strip and the
    // keyboard. This also replaces the wide margins set for a pinch.
    scrollView->setContentInset({0, 0, _scrollingSlideHeight + _keyboardHeight, _scrollingSlideWidth});
}

// --- zoom -----------------------------------------------------------------------------------------

UIView* PresentationViewController::viewForZoomingInScrollView(UIScrollView*) {
    // Returning no view is what keeps the scroll view from zooming.
    return _disableZooming ? nullptr : _singleSlideView.get();
}

void PresentationViewController::scrollViewWillBeginZooming(UIScrollView* scrollView, UIView*) {
    // A pinch during a show ends it.
    if (_playing && _singleSlideView) _singleSlideView->beginZooming();
    if (_disableZooming) return;
    // Wide margins on all sides let the slide follow the fingers during the pinch without being
    // held at the content's edges.
    scrollView->setContentInset({kPinchInset, kPinchInset, kPinchInset, kPinchInset});
}

void PresentationViewController::scrollViewDidZoom(UIScrollView* scrollView) {
    if (_disableZoomLabel || !_singleSlideView) return;
    // The scroll view knows only the zoom since the last fold, so the shown value is its product
    // with the slide's own scale: a slide at 1.5 pinched by 0.8 reads as 1.2.
    updateZoomLabel(float(scrollView->zoomScale() * _singleSlideView->getScaleFactor()));
}

void PresentationViewController::scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView*,
                                                                        double scale) {
    // At exactly 1 there is nothing to fold into the slide's scale.
    if (scale != 1) finishZoomingScrollView(scrollView, float(scale), true);
}

// Folds the scroll view's zoom into the slide view's own scale, so that the slide is drawn at its
// real size instead of being stretched. Zero, negative, infinite and not-a-number scales are
// refused, since the zoom limits are divided by the scale.
void PresentationViewController::finishZoomingScrollView(UIScrollView* scrollView, float scale, bool modify) {
    if (!_singleSlideView || !scrollView || !(scale > 0) || !std::isfinite(scale)) return;
    const bool stripWasVisible = isScrollingSlideListVisible();
    // Taken while the zoom's transform is still on, so it is the slide's enlarged frame. Set again
    // once the transform is gone, it becomes the view's real size.
    const Rect kept = _singleSlideView->frame();
    showZoomLabel(false);
    _singleSlideView->setTransform(Transform{});
    // The zoom now lives in the slide view's own scale: the scroll view goes back to 1 without
    // moving the slide.
    const bool labelWasDisabled = _disableZoomLabel;
    // Resetting the zoom can report a zoom back to this controller, which would bring the label
    // just hidden back.
    _disableZoomLabel = true;
    scrollView->setZoomScale(1.0);
    _disableZoomLabel = labelWasDisabled;
    _singleSlideView->setTransform(Transform{});
    _singleSlideView->setFrame(kept);
    // The limits are relative to the slide's new scale, so they shrink as it grows. After a pinch
    // of 1.25, limits of 2.0 and 0.5 become 1.6 and 0.4, and the totals stay 1.25 * 1.6 = 2.0 and
    // 1.25 * 0.4 = 0.5.
    scrollView->setMaximumZoomScale(scrollView->maximumZoomScale() / scale);
    scrollView->setMinimumZoomScale(scrollView->minimumZoomScale() / scale);
    float n = _singleSlideView->getScaleFactor() * scale;
    _singleSlideView->setScaleFactor(n);
    if (modify && modifyZoomIfNecessary(&n, scrollView)) {
        _zooming = true;
        // When the strip is coming or going, the correction waits longer: the strip starts after
        // 0.5 seconds and moves for 0.15, so it is done at 0.65, before the correction at 1.0.
        const double delay = stripWasVisible == isScrollingSlideListVisible() ? kCorrectiveZoomDelay
                                                                              : kCorrectiveZoomDelayAfterStripChange;
        scheduleOneShot(delay, [this, n] { zoomScrollViewToScaleNumber(n); });
        return;
    }
    _zooming = false;
    if (stripWasVisible == isScrollingSlideListVisible()) positionSlideViewCentrally(scrollView, true);
    _singleSlideView->setNeedsDisplay();
}

// Returns true when a further zoom is needed, with its target left in scale. It can show or hide
// the bars even when it returns false, so callers compare the strip's visibility before and after.
bool PresentationViewController::modifyZoomIfNecessary(float* scale, UIScrollView*) {
    if (!scale || !_singleSlideView) return false;
    const double sh = _singleSlideView->frame().size.height;
    const double vh = isViewLoaded() ? view()->bounds().size.height : appRect().size.height;
    const bool landscape = isLandscape();
    const bool visible = isScrollingSlideListVisible();
    // A scale of 0.95 is pulled to 1. Exactly 1 needs no zoom and goes on to the checks below.
    if (inFitBand(*scale) && *scale != 1) {
        *scale = 1.0f;
        if (!visible) showNavigationBarAndScrollingSlideList(true, true);
        return true;
    }
    // A slide slightly taller than the view is taken to fill the screen. In a view 768 points
    // high, that means heights between 768 and about 906.
    if (IsIPad() && landscape && sh > vh && sh < vh * kFullScreenScale) {
        *scale = float(kFullScreenScale);
        if (visible) showNavigationBarAndScrollingSlideList(false, true);
        return true;
    }
    if (landscape) {
        // Away from the attracting scales, a landscape slide lower than the view gets the bars and
        // a taller one loses them. Equal heights change nothing.
        if (!visible && sh < vh) showNavigationBarAndScrollingSlideList(true, true);
        else if (visible && sh > vh) showNavigationBarAndScrollingSlideList(false, true);
    }
    return false;
}

void PresentationViewController::zoomScrollViewToScaleNumber(float target) {
    _zooming = true;
    zoomScrollViewToScale(target, float(kCorrectiveZoomDuration));
}

void PresentationViewController::zoomScrollViewToScale(float target, float duration, bool correct) {
    if (!_singleSlideView || !_scrollView) return;
    _disableZoomLabel = true;
    const float current = _singleSlideView->getScaleFactor();
    if (!(current > 0)) {
        _disableZoomLabel = false;
        return;
    }
    Ref<PresentationViewController> self(this);
    Ref<UIScrollView> scroll = _scrollView;
    // The scroll view's zoom counts from the slide's present scale, so going from 1.25 to 1.0
    // takes a zoom of 0.8. The check above keeps this from dividing by zero.
    const double zoom = double(target) / current;
    UIView::animateWithDuration(
        duration, [scroll, zoom] { scroll->setZoomScale(zoom); },
        [self, target, correct](bool) { self->finishZoomingScrollViewToScale(target, correct); });
    positionSlideViewCentrally(_scrollView.get(), true);
    // The completion folds the finished zoom into the slide's scale.
    _disableZoomLabel = false;
}

void PresentationViewController::finishZoomingScrollViewToScale(float target, bool modify) {
    if (!_singleSlideView || !_scrollView) return;
    const float current = _singleSlideView->getScaleFactor();
    if (!(current > 0)) return;
    const float relative = target / current;
    // The slide already has the target scale, so there is nothing to fold; the zooming flag is
    // cleared here because finishZoomingScrollView is not reached.
    if (relative == 1) {
        _zooming = false;
        positionSlideViewCentrally(_scrollView.get(), true);
        return;
    }
    finishZoomingScrollView(_scrollView.get(), relative, modify);
}

void PresentationViewController::zoomToAppropriateScale(bool modify) {
    if (!_scrollView || !_singleSlideView) return;
    // Unlike the end of a pinch, this goes ahead at a zoom of 1 too, so that with modify the bars
    // and the scale are still checked, as after a turn to landscape.
    finishZoomingScrollView(_scrollView.get(), float(_scrollView->zoomScale()), modify);
    _singleSlideView->setNeedsDisplay();
}

void PresentationViewController::createZoomLabel() {
    if (!isViewLoaded()) return;
    Ref<ZoomLabel> label = make<ZoomLabel>(RectMake(0, 0, 80, 30));
    label->setTag(kZoomLabelTag);
    label->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.2, 0.7));
    label->setHidden(true);
    view()->addSubview(label);
    if (_scrollView) {
        // This recognizer does nothing itself. Its delegate call, gestureRecognizerShouldBegin, is
        // used to learn where the fingers are. The scroll view has to exist by now, or the label
        // is never placed between them.
        Ref<UIPinchGestureRecognizer> pinch = make<UIPinchGestureRecognizer>([](UIGestureRecognizer*) {});
        pinch->setDelegate(this);
        _scrollView->addGestureRecognizer(pinch);
    }
}

void PresentationViewController::showZoomLabel(bool show) {
    if (ZoomLabel* label = zoomLabel()) label->setHidden(!show);
}

void PresentationViewController::positionZoomLabel(Point p1, Point p2) {
    ZoomLabel* label = zoomLabel();
    if (!label) return;
    Rect frame = label->frame();
    // The label's top left corner goes midway between the fingers: touches at (100, 200) and (300,
    // 240) put it at (200, 220).
    frame.origin = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    label->setFrame(frame);
}

void PresentationViewController::updateZoomLabel(float scale) {
    ZoomLabel* label = zoomLabel();
    if (!label) return;
    label->setHidden(false);
    const double sh = _singleSlideView ? _singleSlideView->frame().size.height : 0;
    const double vh = view()->bounds().size.height;
    Ref<String> text;
    // These tests mirror those in modifyZoomIfNecessary, so the label names the scale the slide
    // will be drawn to. Other scales are cut, not rounded, to whole percents: 1.236 reads 123%.
    if (inFitBand(scale)) text = presentationText(u"Fit");
    else if (IsIPad() && isLandscape() && sh > vh && sh < vh * kFullScreenScale)
        text = presentationText(u"Full Screen");
    else {
        const std::string percent = std::to_string(int64_t(std::trunc(double(scale) * 100))) + "%";
        text = String::create(std::u16string(percent.begin(), percent.end()));
    }
    label->setText(text.get());
    label->sizeToFit();
    label->setNeedsDisplay();
}

bool PresentationViewController::gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) {
    if (recognizer && recognizer->numberOfTouches() >= 2 && isViewLoaded())
        positionZoomLabel(recognizer->locationOfTouch(0, view()), recognizer->locationOfTouch(1, view()));
    // Always refused, so this recognizer never starts and the scroll view's own pinch does the
    // zooming.
    return false;
}

// --- rotation -------------------------------------------------------------------------------------

void PresentationViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) {
    AbstractOfficeDocumentViewController::willRotateToInterfaceOrientation(orientation, duration);
    // The strip leaves by its old edge before the turn; didRotateFromInterfaceOrientation brings
    // it in at the new one.
    showScrollingSlideList(false, true);
}

void PresentationViewController::willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                                           double duration) {
    AbstractOfficeDocumentViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    // The size comes first because centring reads the slide's frame. Neither step animates by
    // itself, as this runs within the rotation's own animation.
    sizeSlideViewToScrollView();
    if (_scrollView) positionSlideViewCentrally(_scrollView.get(), false);
    if (_scrollingSlideList) _scrollingSlideList->setVertical(UIInterfaceOrientationIsLandscape(orientation));
}

void PresentationViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation previous) {
    AbstractOfficeDocumentViewController::didRotateFromInterfaceOrientation(previous);
    layoutSubviews();
    const bool wasLandscape = UIInterfaceOrientationIsLandscape(previous);
    // Hiding the bars for a large slide belongs to landscape, so leaving it makes them wanted
    // again, before the strip is placed.
    if (wasLandscape) _navBarAndScrollBarShouldBeVisible = true;
    // Puts the strip out of sight at its new edge without animation, so that the animated showing
    // below starts from there and not from its place before the turn.
    showScrollingSlideList(false, false);
    if (_scrollingSlideList) _scrollingSlideList->setNeedsDisplay();
    showScrollingSlideList(true, true);
    // Coming from portrait, the zoom is checked again, which may hide the bars for a slide taller
    // than the turned view. Coming from landscape, the bar is simply brought back.
    if (!wasLandscape) zoomToAppropriateScale(true);
    else if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    if (_scrollView) positionSlideViewCentrally(_scrollView.get(), true);
    if (_singleSlideView) _singleSlideView->updateTextScaleFactorForFrames();
    popSemiModalViewController();
    if (isViewLoaded()) {
        // The search by tag can return the view itself, which must not be resized here.
        if (UIView* overlay = view()->viewWithTag(kActivityScreenTag); overlay && overlay != view()) {
            Rect bounds = view()->bounds();
            bounds.size.height -= 44;
            overlay->setFrame(bounds);
        }
    }
}

bool PresentationViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) {
    // The orientation is locked while the slide view plays; without a slide view, turning is
    // allowed.
    return !(_singleSlideView && _singleSlideView->playMode());
}

bool PresentationViewController::shouldAutorotate() { return !(_singleSlideView && _singleSlideView->playMode()); }

}  // namespace tsr
