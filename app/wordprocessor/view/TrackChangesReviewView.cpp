/*
 * Builds, draws and closes the review pane of one tracked change or comment, together with its
 * round close button and the backing view behind it. The change has to be set before didLoad,
 * which reads it once to fill the text view, colour the buttons and choose between the comment and
 * change controls. Until didLoad runs, drawRect paints the body itself. Accept, reject and delete
 * all go through sendAndClose, which calls the stored action and then removes the pane's
 * superview. The close button and a tap outside the pane remove that same view without calling an
 * action.
 */
#include "app/wordprocessor/view/TrackChangesReviewView.h"

#include <algorithm>
#include <string>

#include "Classes/BuildConfiguration.h"
#include "app/wordprocessor/layout/ReviewRecords.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

std::u16string reviewPaneTextOf(const Ref<String>& text) {
    return text ? std::u16string(text->view()) : std::u16string();
}

Ref<text::TextFont> reviewPaneHeaderFont() { return text::TextFont::fontWithName(u"ArialMT", 18); }
Ref<text::TextFont> reviewPaneBodyFont() { return text::TextFont::fontWithName(u"ArialMT", 16); }

Ref<UIColor> reviewPaneUIColor(const graphics::Color& c) {
    return UIColor::colorWithRedGreenBlueAlpha(c.red, c.green, c.blue, c.alpha);
}

// A rectangle whose corners are quadratic curves through the corner points; the bottom corners
// are square when only the top is rounded.
void addReviewPanePath(graphics::Context* context, float W, float H, float r, bool roundBottom) {
    // The path starts on the left edge, r below the top corner, and closePath draws the left side
    // back up to that point.
    context->beginPath();
    context->moveToPoint(0, r);
    context->addQuadCurveToPoint(0, 0, r, 0);
    context->addLineToPoint(W - r, 0);
    context->addQuadCurveToPoint(W, 0, W, r);
    if (roundBottom) {
        context->addLineToPoint(W, H - r);
        context->addQuadCurveToPoint(W, H, W - r, H);
        context->addLineToPoint(r, H);
        context->addQuadCurveToPoint(0, H, 0, H - r);
    } else {
        context->addLineToPoint(W, H);
        context->addLineToPoint(0, H);
    }
    context->closePath();
}

}  // namespace

// ---- the round close button

RoundCancelButton::RoundCancelButton() : UIView(Rect{{0, 0}, {26, 26}}) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void RoundCancelButton::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    if (!context) return;
    const Rect r = bounds();
    const double w = r.size.width, h = r.size.height;
    context->saveGState();
    context->setShouldAntialias(true);
    context->beginPath();
    context->addEllipseInRect(r);
    // Clipping uses up the current path, as filling and stroking do, so the ellipse is added again
    // for each step. The 3-wide ring is centred 1 inside the bounds and would reach 0.5 past them;
    // the clip trims that.
    context->clip();
    const Rect inset{{1, 1}, {w - 2, h - 2}};
    context->beginPath();
    context->addEllipseInRect(inset);
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 0.4));
    context->fillPath();
    context->beginPath();
    context->addEllipseInRect(inset);
    context->setStrokeColor(graphics::Color::whiteColor());
    context->setLineWidth(3);
    context->strokePath();
    // The cross runs between the corners of the bounds and relies on the clip to end it at the
    // circle. It keeps the white stroke colour set for the ring.
    context->beginPath();
    context->moveToPoint(0, 0);
    context->addLineToPoint(w, h);
    context->moveToPoint(w, 0);
    context->addLineToPoint(0, h);
    context->setLineWidth(2);
    context->strokePath();
    context->restoreGState();
}

void RoundCancelButton::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // The delegate may take this button's view tree down during the call, so a reference is held
    // until the method returns.
    Ref<RoundCancelButton> keep(this);
    UIView::touchesEnded(touches, event);
    if (m_delegate) m_delegate->roundCancelButtonTouched(this);
}

// ---- the backing view

TrackChangeReviewViewBackingView::TrackChangeReviewViewBackingView(const Rect& frame) : UIView(frame) {}

void TrackChangeReviewViewBackingView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    (void)event;
    // Taps do nothing until setReady(true). The first subview is taken to be the pane, and only
    // the first touch is tested against its frame, which is in this view's coordinates.
    if (!m_ready || touches.empty() || !touches.front() || subviews().empty()) return;
    const Point at = touches.front()->locationInView(this);
    if (RectContainsPoint(subviews().front()->frame(), at)) return;
    Ref<TrackChangeReviewViewBackingView> keep(this);
    removeFromSuperview();
}

// ---- the pane

TrackChangesReviewView::TrackChangesReviewView(const Rect& frame) : UIView(frame) {
    m_dateFormatter = make<RirizoReruzu::DateFormatter>(false);
    m_dateFormatter->setDateStyle(calendar::Style::Short);
    m_dateFormatter->setTimeStyle(calendar::Style::Short);
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

TrackChangesReviewView::~TrackChangesReviewView() = default;

void TrackChangesReviewView::setTrackChangeInfo(TrackChangeInfo* info) {
    // Only a redraw is asked for here: the text view and the buttons are not refilled from a
    // change set after didLoad.
    m_info = info;
    setNeedsDisplay();
}

void TrackChangesReviewView::SetPageShadow(bool on) {
    CALayer* paneLayer = layer();
    if (!paneLayer) return;
    // With the shadow off the opacity stays at 1, so it is the clear colour that hides it.
    paneLayer->shadowColor = on ? graphics::Color::blackColor() : graphics::Color::clearColor();
    paneLayer->shadowRadius = on ? 8.0 : 0.0;
    paneLayer->shadowOpacity = on ? 0.7 : 1.0;
}

float TrackChangesReviewView::headerHeight() const {
    // Measured with the same formatter and font that drawRect uses, since the header band and the
    // text view below it are both placed from this height. It is 0 without a change or with an
    // empty header.
    const std::u16string header =
        m_info ? reviewPaneTextOf(m_info->GetHeaderText(m_dateFormatter.get())) : std::u16string();
    return header.empty() ? 0.0f : float(text::SizeWithFont(header, reviewPaneHeaderFont().get()).height);
}

Rect TrackChangesReviewView::GetTextViewRect() const {
    const float W = float(frame().size.width), H = float(frame().size.height), hh = headerHeight();
    // The 80 is the 20 of padding in the header band plus 60 kept for the buttons. With H 400 and
    // a header height of 22, the text view runs from 42 to 340 and the buttons start at 345.
    return {{0, hh + 20}, {W, H - hh - 80}};
}

void TrackChangesReviewView::didLoad() {
    // A second call would add a second set of controls, so it returns at once.
    if (m_bLoaded) return;
    SetPageShadow(true);
    // From here on drawRect leaves out the body, which the text view shows instead.
    m_bLoaded = true;
    setNeedsDisplay();
    const float W = float(frame().size.width), H = float(frame().size.height);
    m_textView = make<UITextView>(GetTextViewRect());
    m_textView->setFont(reviewPaneBodyFont());
    m_textView->setText(m_info ? m_info->GetBodyText() : String::literal(u""));
    m_textView->setBackgroundColor(UIColor::clearColor());
    m_textView->setEditable(false);
    addSubview(m_textView);
    graphics::Color first, second;
    if (m_info) m_info->GetColors(first, second);
    // The pane owns the buttons and they own these handlers, so a strong reference would keep the
    // pane alive for good. Locking it also holds the pane while its handler runs.
    WeakRef<TrackChangesReviewView> weak(this);
    const auto makeButton = [&](const char16_t* key, Rect r, void (TrackChangesReviewView::*handler)()) {
        Ref<UIButton> button = UIButton::buttonWithType(UIButton::ButtonTypeRoundedRect);
        button->setFrame(r);
        button->setBackgroundColor(reviewPaneUIColor(first));
        button->setTitle(LocalizedText(String::literal(key).get()));
        button->addTarget(
            [weak, handler](UIControl*, UIEvent*) {
                if (Ref<TrackChangesReviewView> pane = weak.lock()) (pane.get()->*handler)();
            },
            UIControlEventTouchUpInside);
        return button;
    };
    // With W 300 the two buttons span 10 to 140 and 160 to 290, which leaves a gap of 20 between
    // them.
    m_reject = makeButton(u"Reject", {{10, H - 55}, {W / 2 - 20, 50}}, &TrackChangesReviewView::rejectChange);
    m_accept = makeButton(u"Accept", {{W / 2 + 10, H - 55}, {W / 2 - 20, 50}}, &TrackChangesReviewView::acceptChange);
    m_delete = make<UISegmentedControl>(std::vector<Ref<String>>{LocalizedText(String::literal(u"Delete").get())});
    // A momentary segment does not stay selected, so each tap reports a value change.
    m_delete->setMomentary(true);
    m_delete->setLegacyTintColor(UIColor::colorWithRedGreenBlueAlpha(0.8, 0.3, 0.3, 1));
    m_delete->setTitleFontSize(15);
    m_delete->setFrame({{10, H - 55}, {W - 20, 50}});
    m_delete->addTarget(
        [weak](UIControl*, UIEvent*) {
            if (Ref<TrackChangesReviewView> pane = weak.lock()) pane->deleteComment();
        },
        UIControlEventValueChanged);
    // All three controls exist by now, but only the fitting ones are added. Without a change the
    // pane gets Reject and Accept.
    if (m_info && cast<CommentX>(m_info->reviewObject())) {
        addSubview(m_delete);
    } else {
        addSubview(m_reject);
        addSubview(m_accept);
    }
    // Added last so that it lies above the other controls. The tag must be set before
    // layoutSubviews, which finds the button by it.
    Ref<RoundCancelButton> close = make<RoundCancelButton>();
    close->setTag(kCancelButtonTag);
    close->setDelegate(this);
    addSubview(close);
    layoutSubviews();
}

void TrackChangesReviewView::layoutSubviews() {
    // The 26-point button sticks out 7 past the pane's right edge and 6 above its top. Before
    // didLoad there is no such button and nothing happens.
    if (UIView* close = viewWithTag(kCancelButtonTag)) close->setFrame({{frame().size.width - 19, -6}, {26, 26}});
}

void TrackChangesReviewView::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    if (!context) return;
    const float W = float(frame().size.width), H = float(frame().size.height), hh = headerHeight();
    graphics::Color first, second;
    if (m_info) m_info->GetColors(first, second);
    context->saveGState();
    // The whole panel is filled first in the second colour; the header band is painted over its
    // top afterwards.
    addReviewPanePath(context, W, H, 20, true);
    context->setFillColor(second);
    context->fillPath();
    if (!m_bLoaded && m_info) {
        // While the pane grows the body is drawn in place of the text view that comes later.
        const std::u16string body = reviewPaneTextOf(m_info->GetBodyText());
        const float bh = float(text::SizeWithFontConstrainedToWidth(body, reviewPaneBodyFont().get(), W - 40,
                                                                    text::LineBreakMode::WordWrap)
                                   .height);
        context->setFillColor(graphics::Color::blackColor());
        text::DrawStringInRect(context, body, reviewPaneBodyFont().get(),
                               {{20, hh + 20}, {W - 40, std::min(bh, H - 100)}}, text::LineBreakMode::WordWrap,
                               text::TextAlignment::Left);
    }
    // The band's bottom corners are square so that it meets the body in a straight line. Its extra
    // 20 leaves 10 above and 10 below the header text.
    addReviewPanePath(context, W, hh + 20, 20, false);
    context->setFillColor(first);
    context->fillPath();
    if (m_info) {
        const std::u16string header = reviewPaneTextOf(m_info->GetHeaderText(m_dateFormatter.get()));
        context->setFillColor(graphics::Color::whiteColor());
        text::DrawStringInRect(context, header, reviewPaneHeaderFont().get(), {{20, 10}, {W - 40, hh}},
                               text::LineBreakMode::WordWrap, text::TextAlignment::Left);
    }
    context->restoreGState();
}

void TrackChangesReviewView::sendAndClose(const Action& action) {
    // Removing the backing view can drop the last reference to the pane, and the action may
    // replace the pane's change, so both are held here until the end.
    Ref<TrackChangesReviewView> keep(this);
    Ref<TrackChangeInfo> info = m_info;
    // The action runs before the pane closes. The target is held weakly, so the action receives
    // null once it is gone; with no action set the pane just closes.
    if (action) action(m_target.get(), info.get());
    if (UIView* backing = superview()) backing->removeFromSuperview();
}

void TrackChangesReviewView::acceptChange() { sendAndClose(m_acceptAction); }
void TrackChangesReviewView::rejectChange() { sendAndClose(m_rejectAction); }
void TrackChangesReviewView::deleteComment() { sendAndClose(m_deleteAction); }

void TrackChangesReviewView::roundCancelButtonTouched(RoundCancelButton*) {
    // Closes without calling any action. The pane is held because taking down its superview may
    // release it.
    Ref<TrackChangesReviewView> keep(this);
    if (UIView* backing = superview()) backing->removeFromSuperview();
}

}  // namespace tsr
