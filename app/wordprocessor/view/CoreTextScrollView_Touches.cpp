// Fingers on the word-processing pages: a tap places the caret, a double tap selects a word and
// hands its nearer end to the finger, a touch held still brings the round loupe over a caret that
// follows the finger, and a finger on a selection handle drags that end under the rectangular
// loupe. The decisions are made here from the tap count and one-shot timers, not by gesture
// recognisers; a finger resting near the top or bottom edge scrolls the document a line at a
// time. A dragged end snaps to whole fields, keeps to its table cell, takes a whole table it
// reaches into and, three paragraphs or more from the other end, moves by whole paragraphs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/UI/foundation/TextLoupe.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CursorController.h"
#include "app/wordprocessor/view/SelectionRangeController.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

constexpr double kSelectionHoldSeconds = 0.3;
constexpr double kLongPressSeconds = 0.3;
constexpr double kAutoScrollSeconds = 0.1;
constexpr double kKeyboardRequestSeconds = 0.25;
constexpr double kLoupeGrowthSeconds = 0.1;
// Within this many view pixels of an edge a resting finger scrolls.
constexpr int kAutoScrollEdge = 29;
// A finger this close to the right edge brings no loupe: it would have no room to show.
constexpr float kLoupeRightMargin = 40;

void stopTouchTimer(uint64_t& timer) {
    if (timer == 0) return;
    RunLoop::mainRunLoop().invalidateTimer(timer);
    timer = 0;
}

// The slot's timer stopped and a new one scheduled; it fires into the view only while it lives.
void restartTouchTimer(CoreTextScrollView* view, uint64_t& slot, double seconds, bool repeats,
                       void (*fire)(CoreTextScrollView*)) {
    stopTouchTimer(slot);
    WeakRef<CoreTextScrollView> weak(view);
    slot = RunLoop::mainRunLoop().scheduleTimer(seconds, repeats, [weak, fire] {
        if (Ref<CoreTextScrollView> alive = weak.lock()) fire(alive.get());
    });
}

// A selection end moved to an absolute glyph offset, never past the document's last glyph.
void moveDraggedEndToGlyph(DocumentPosition* position, int64_t offset, Document1* document) {
    if (!position) return;
    int64_t last = document ? int64_t(document->GetGlyphLength()) - 1 : offset;
    if (last < 0) last = 0;
    position->MoveToStart();
    position->Move(int32_t(std::clamp<int64_t>(offset, 0, last)));
}

// The field selected whole, without the handles a whole field does not show.
void selectWholeFieldUnderTouch(CoreTextScrollView* view, Tsr_Field* field) {
    DocumentInfo* info = view->documentInfo();
    DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
    if (!selection || !field) return;
    moveDraggedEndToGlyph(selection->GetStart(), field->GetGlyphOffset(), info->document());
    moveDraggedEndToGlyph(selection->GetEnd(), field->GetGlyphAfterOffset(), info->document());
    Ref<CoreTextRange> whole = CoreTextRange::initWithDocumentRange(selection);
    view->doSetSelectedTextRange(whole.get(), false);
    if (SelectionRangeController* handles = view->selectionRangeController()) handles->ShowHandles(false);
    view->SetFieldSelected(true);
}

float touchPointDistance(Point a, Point b) { return float(std::hypot(a.x - b.x, a.y - b.y)); }

bool systemMajorVersionAtLeastSeven() {
    UIDevice* device = UIDevice::currentDevice();
    String* version = device ? device->systemVersion() : nullptr;
    if (!version) return true;
    const std::string text = version->toUTF8();
    return std::atoi(text.c_str()) >= 7;
}

}  // namespace

// --- finger points -------------------------------------------------------------------------

CoreTextPageInfo* CoreTextScrollView::pageAndPointForTouch(Point pixels, Point* onPage) {
    DocumentInfo* info = documentInfo();
    if (!info) return nullptr;
    const int32_t index = PageFromY(pixels.y);
    if (index == kNoPage) return nullptr;
    CoreTextPageInfo* page = info->GetPageInfo(index);
    if (!page) return nullptr;
    const CoreTextPageView* middle = pageViewInSlot(1);
    const float left = middle ? middle->frame().origin.x : 0;
    Point point = PixelPointToTextPoint({pixels.x - left, pixels.y - YFromPage(index)});
    const float paper = float(page->GetPaperHeight() * 72.0);
    if (point.y > paper) {
        // Below the last page counts as on it; in the gap between two pages the finger is on
        // neither, and whatever it drags stays where it last was.
        if (index + 1 < DocumentLayoutHelper::GetPageCount(info)) return nullptr;
        point.y = paper;
    }
    if (onPage) *onPage = point;
    return page;
}

// --- touch handlers --------------------------------------------------------------------------

void CoreTextScrollView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesBegan(touches, event);
    if (isFirstResponder()) hideMenu(true);
    // A second finger landing after the first comes alone in its set: the fingers are the event's
    // on this view and on the pages inside it.
    size_t onThisView = 0;
    if (event)
        for (const Ref<UITouch>& each : event->allTouches())
            if (each && each->view() && (each->view() == this || each->view()->isDescendantOfView(this))) ++onThisView;
    const size_t fingers = std::max(touches.size(), onThisView);
    if (fingers != 1 || touches.empty()) {
        // A second finger is no hold of the first.
        StopLongPressTimer();
        StopSelectionTimer();
        return;
    }
    DocumentInfo* info = documentInfo();
    UITouch* touch = touches.front().get();
    const Point p = touch->locationInView(this);
    m_lastTouchedPoint = PixelPointToTextPoint(p);
    m_bTouchMovedOrHeld = false;
    RemoveCarousel();
    bool dragging = false;
    const uint32_t taps = touch->tapCount();
    if (taps == 2) {
        if (!m_bFieldSelected) {
            SelectWordAtInsertionPoint();
            HandlePointWithinSelectionStartOrEnd(p, true);
            StartSelectionTimer();
            StopKeyboardTimer();
            dragging = true;
        }
    } else if (taps == 1) {
        if (downOnAlreadySelectedInlineImage(p)) {
            m_bDownOnInlineImage = true;
            m_ptDownOnInlineImage = p;
        } else if (HandlePointWithinSelectionStartOrEnd(p, false)) {
            if (TextLoupeView* loupe = loop()) loupe->setSelectionStyle(true);
            showSelectionLoop(!m_bParagraphBasedSelection);
            dragging = true;
        } else if (info && info->GetSelectionRange() && info->insertionPoint()) {
            Point onPage;
            CoreTextPageInfo* page = pageAndPointForTouch(p, &onPage);
            if (page && info->GetSelectionRange()->IsEmpty()) {
                SetInsertionPointFromPoint(onPage, page, false);
                DocumentPosition* pageEnd = page->GetEndingDocumentPosition(info);
                info->SetFavourEarlierPage(pageEnd && pageEnd->Compare(info->insertionPoint()) == 0);
            }
            if (!info->insertionPoint()->GetFieldAtDocumentPosition(0)) StartLongPressTimer();
        }
    }
    StartScrollTimer();
    setScrollEnabled(!dragging);
    if (dragging) {
        m_bSelectionDragging = true;
        updateVisiblePages();
    }
}

void CoreTextScrollView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesMoved(touches, event);
    if (touches.empty()) return;
    m_bTouchMovedOrHeld = true;
    // A paragraph-based selection shows no loupe, yet its taken end still follows the finger; a
    // finger that took nothing (scrolling past a selected document) moves no end.
    if (!IsLoupeVisible() && !(m_bParagraphBasedSelection && m_bSelectionDragging)) return;
    const Point p = touches.front()->locationInView(this);
    m_lastTouchedPoint = PixelPointToTextPoint(p);
    if (m_pDraggedSelectionStartOrEnd) UpdateSelectionRangeFromDraggedSelectionStartOrEnd(p);
    else UpdateDraggedInsertionPointFromPoint(p);
    updateLoopWithLastTouchPoint(p);
}

void CoreTextScrollView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesEnded(touches, event);
    DocumentInfo* info = documentInfo();
    UITouch* touch = touches.empty() ? nullptr : touches.front().get();
    // A touch that was held, moved or took a selection end is no tap, whatever count it began
    // with: its release must leave the selection it made.
    const uint32_t taps = !touch || m_bTouchMovedOrHeld || m_bSelectionDragging ? 0 : touch->tapCount();
    if (taps == 1 && info && info->GetSelectionRange() && info->insertionPoint()) {
        Point onPage;
        if (CoreTextPageInfo* page = pageAndPointForTouch(touch->locationInView(this), &onPage)) {
            const bool hadSelection = !info->GetSelectionRange()->IsEmpty();
            SetInsertionPointFromPoint(onPage, page, false);
            // A table or picture under the tap takes it, then a misspelling, then a tracked change.
            const bool taken = handleObjectSelected(page) ||
                               (info->IsSpellCheckEnabled() && SpellErrorTouchHandled(page, hadSelection)) ||
                               TrackChangeTouchHandled(page, hadSelection);
            if (!taken) {
                SetSelectedTrackChange(nullptr, page);
                SetSelectedSpellError(nullptr, page);
                // A field the tap fell inside is taken whole, as one it began on already is.
                if (!m_bFieldSelected)
                    selectWholeFieldUnderTouch(this, info->insertionPoint()->GetFieldAtDocumentPosition(0));
                redrawPages();
                if (isFirstResponder()) showCaretIfSelectionEmpty();
                else StartKeyboardTimer();
            }
        }
    }
    StopScrollTimer();
    StopSelectionTimer();
    StopLongPressTimer();
    if (IsLoupeVisible()) {
        showSelectionLoop(false);
        showMenuWithDelay();
    }
    setScrollEnabled(true);
    if (m_bSelectionDragging) {
        m_bSelectionDragging = false;
        updateVisiblePages();
        showMenuWithDelay();
    }
    if (m_bFieldSelected && info && info->insertionPoint()) {
        Tsr_Field* field = info->insertionPoint()->GetFieldAtDocumentPosition(0);
        if (field && field->GetType() == Tsr_Field::kTypeHyperlink) showMenuWithDelay();
    }
    m_bDownOnInlineImage = false;
    m_bTouchMovedOrHeld = false;
    if (m_viewDelegate) m_viewDelegate->touched();
}

void CoreTextScrollView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesCancelled(touches, event);
    StopScrollTimer();
    StopLongPressTimer();
    StopSelectionTimer();
    showSelectionLoop(false);
}

bool CoreTextScrollView::HandlePointWithinSelectionStartOrEnd(Point point, bool nearest) {
    DocumentInfo* info = documentInfo();
    DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
    if (!selection || selection->IsEmpty()) return false;
    if (nearest) {
        // Both ends and the finger in text units of the whole content.
        const CoreTextPageView* middle = pageViewInSlot(1);
        const float left = PixelsToTextUnits(middle ? middle->frame().origin.x : 0);
        auto inContent = [&](DocumentPosition* end) {
            Point at = info->GetPointFromDocumentPosition(end, true, info->GetFavourStartOfLine());
            CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(end, true);
            const float top = PixelsToTextUnits(YFromPage(page ? page->pageNumber() : 0));
            return Point{at.x + left, at.y + top};
        };
        const Point t = PixelPointToTextPoint(point);
        const float toStart = touchPointDistance(t, inContent(selection->GetStart()));
        const float toEnd = touchPointDistance(t, inContent(selection->GetEnd()));
        m_pDraggedSelectionStartOrEnd = toStart < toEnd ? selection->GetStart() : selection->GetEnd();
        return false;
    }
    SelectionRangeController* handles = selectionRangeController();
    if (!handles) return false;
    if (handles->PointOverSelectionStart(point)) {
        m_pDraggedSelectionStartOrEnd = selection->GetStart();
        return true;
    }
    if (handles->PointOverSelectionEnd(point)) {
        m_pDraggedSelectionStartOrEnd = selection->GetEnd();
        return true;
    }
    return false;
}

bool CoreTextScrollView::downOnAlreadySelectedInlineImage(Point point) {
    DocumentInfo* info = documentInfo();
    if (!info || !m_pSelectedInlineImage || !info->insertionPoint()) return false;
    CoreTextPageInfo* page =
        info->GetPageContainingDocumentPosition(info->insertionPoint(), info->GetFavourEarlierPage());
    Point onPage;
    if (!page || pageAndPointForTouch(point, &onPage) != page) return false;
    return page->GetInlineImageInfoFromPoint(onPage) == m_pSelectedInlineImage;
}

void CoreTextScrollView::selectionTimerFired() {
    m_bTouchMovedOrHeld = true;
    if (TextLoupeView* loupe = loop()) loupe->setSelectionStyle(true);
    showSelectionLoop(true);
    updateLoopWithLastTouchPoint(TextPointToPixelPoint(m_lastTouchedPoint));
    becomeFirstResponder();
}

void CoreTextScrollView::longPressTimerFired() {
    const Point p = TextPointToPixelPoint(m_lastTouchedPoint);
    if (p.x - contentOffset().x > frame().size.width - kLoupeRightMargin) return;
    m_bTouchMovedOrHeld = true;
    if (TextLoupeView* loupe = loop()) loupe->setSelectionStyle(false);
    m_pDraggedSelectionStartOrEnd = nullptr;
    if (m_pSelectedInlineImage) {
        SetSelectedInlineImage(nullptr);
        redrawPages();
    }
    showSelectionLoop(true);
    CollapseSelectionRange();
    setScrollEnabled(false);
    Point onPage;
    if (CoreTextPageInfo* page = pageAndPointForTouch(p, &onPage)) SetInsertionPointFromPoint(onPage, page);
    updateLoopWithLastTouchPoint(p);
    becomeFirstResponder();
}

void CoreTextScrollView::showCaretIfSelectionEmpty() {
    DocumentInfo* info = documentInfo();
    if (info && info->GetSelectionRange() && info->GetSelectionRange()->IsEmpty()) SetCaretVisible(true);
}

void CoreTextScrollView::FloatingObjectSelected(BaseOfficeDocumentFrameView* frame, CoreTextPageView* pageView) {
    for (uint32_t i = 0; i < GetNumberOfCoreTextViews(); ++i)
        if (CoreTextPageView* page = pageViewInSlot(i); page && page != pageView) page->deselectAllOtherFrames(nullptr);
    if (m_viewDelegate) m_viewDelegate->FloatingObjectSelected(frame);
    if (!frame) return;
    if (m_pSelectedInlineImage) {
        SetSelectedInlineImage(nullptr);
        redrawPages();
    }
}

void CoreTextScrollView::subObjectDidBeginRotating() {
    if (m_viewDelegate) m_viewDelegate->subObjectDidBeginRotating();
}

void CoreTextScrollView::subObjectDidFinishRotating() {
    if (m_viewDelegate) m_viewDelegate->subObjectDidFinishRotating();
}

// --- the loupe -------------------------------------------------------------------------------

TextLoupeView* CoreTextScrollView::loop() {
    if (!m_loop) m_loop = TextLoupeView::Make();
    return m_loop.get();
}

bool CoreTextScrollView::IsLoupeVisible() const { return m_loop && m_loop->superview(); }

void CoreTextScrollView::showSelectionLoop(bool show) {
    if (!show) {
        if (IsLoupeVisible()) AnimateLoupeGrowth(false);
        return;
    }
    TextLoupeView* loupe = loop();
    if (!loupe) return;
    loupe->clearCache();
    if (UIDevice* device = UIDevice::currentDevice()) loupe->setOrientation(int32_t(device->orientation()));
    willShowLoupe();
    // Without a parent of its own the loupe floats in the view's window.
    UIView* parent = m_loopParentView ? m_loopParentView : static_cast<UIView*>(window());
    if (!parent) parent = this;
    if (loupe->superview() == parent) parent->bringSubviewToFront(loupe);
    else parent->addSubview(Ref<UIView>(loupe));
    updateLoopWithLastTouchPoint(TextPointToPixelPoint(m_lastTouchedPoint));
    AnimateLoupeGrowth(true);
}

void CoreTextScrollView::AnimateLoupeGrowth(bool grow) {
    TextLoupeView* loupe = loop();
    if (!loupe) return;
    const uint32_t generation = ++m_uiLoupeAnimation;
    const Transform small = Transform::scaling(0.1, 0.1), full = Transform::scaling(1, 1);
    loupe->setTransform(grow ? small : full);
    WeakRef<CoreTextScrollView> weak(this);
    UIView::animateWithDuration(
        kLoupeGrowthSeconds, [loupe, grow, small, full] { loupe->setTransform(grow ? full : small); },
        [weak, grow, generation](bool) {
            Ref<CoreTextScrollView> view = weak.lock();
            // A show that came while the loupe shrank keeps it.
            if (view && !grow && view->m_uiLoupeAnimation == generation) view->LoupeDidFinishShrinking();
        });
}

void CoreTextScrollView::LoupeDidFinishShrinking() {
    if (m_loop) m_loop->removeFromSuperview();
    didHideLoupe();
}

void CoreTextScrollView::willShowLoupe() {
    if (TextLoupeView* loupe = loop()) loupe->setViewref(this);
}

void CoreTextScrollView::didHideLoupe() {
    if (m_loop) m_loop->setViewref(nullptr);
}

Point CoreTextScrollView::GetLoupeOffset() const {
    const Point o = contentOffset();
    return {o.x, o.y + (systemMajorVersionAtLeastSeven() ? 70.0f : 0.0f)};
}

void CoreTextScrollView::updateLoopWithLastTouchPoint(Point point) {
    TextLoupeView* loupe = loop();
    if (!loupe) return;
    UIView* ref = loupe->viewref();
    auto toRef = [&](Point p) { return ref && ref != this ? convertPointToView(p, ref) : p; };
    const Point o = GetLoupeOffset();
    loupe->setXOffset(float(o.x));
    loupe->setYOffset(float(o.y));
    loupe->setTouchPoint(toRef(point));
    loupe->setLineHeight(0);
    DocumentInfo* info = documentInfo();
    if (loupe->selectionStyle() && m_pDraggedSelectionStartOrEnd && info) {
        // The rectangular loupe stays on the dragged end's line, over the finger sideways.
        const int32_t index = PageFromY(point.y);
        CoreTextPageInfo* page = index == kNoPage ? nullptr : info->GetPageInfo(index);
        if (page) {
            const Point q = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(
                m_pDraggedSelectionStartOrEnd, page, true);
            const Point current = loupe->touchPoint();
            loupe->setTouchPoint(toRef({current.x, TextUnitsToPixels(q.y) + YFromPage(index)}));
            loupe->setLineHeight(
                TextUnitsToPixels(DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                    m_pDraggedSelectionStartOrEnd, page, true)));
        }
    }
    loupe->setNeedsDisplay();
}

// --- timers ----------------------------------------------------------------------------------

void CoreTextScrollView::StartSelectionTimer() {
    restartTouchTimer(this, m_selectionTimer, kSelectionHoldSeconds, false,
                      [](CoreTextScrollView* v) { v->selectionTimerFired(); });
}

void CoreTextScrollView::StopSelectionTimer() { stopTouchTimer(m_selectionTimer); }

void CoreTextScrollView::StartLongPressTimer() {
    restartTouchTimer(this, m_longPressTimer, kLongPressSeconds, false,
                      [](CoreTextScrollView* v) { v->longPressTimerFired(); });
}

void CoreTextScrollView::StopLongPressTimer() { stopTouchTimer(m_longPressTimer); }

void CoreTextScrollView::StartScrollTimer() {
    restartTouchTimer(this, m_scrollTimer, kAutoScrollSeconds, true,
                      [](CoreTextScrollView* v) { v->scrollTimerFired(); });
}

void CoreTextScrollView::StopScrollTimer() { stopTouchTimer(m_scrollTimer); }

void CoreTextScrollView::StartKeyboardTimer() {
    restartTouchTimer(this, m_keyboardTimer, kKeyboardRequestSeconds, false,
                      [](CoreTextScrollView* v) { v->keyboardTimerFired(); });
}

void CoreTextScrollView::StopKeyboardTimer() { stopTouchTimer(m_keyboardTimer); }

void CoreTextScrollView::StopGestureTimers() {
    StopSelectionTimer();
    StopLongPressTimer();
    StopScrollTimer();
    StopKeyboardTimer();
}

// --- auto-scroll -----------------------------------------------------------------------------

void CoreTextScrollView::checkForAutoScroll() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint()) return;
    const float oy = contentOffset().y;
    const float vh = frame().size.height;
    const float ty = TextUnitsToPixels(m_lastTouchedPoint.y);
    const Point tp = TextPointToPixelPoint(m_lastTouchedPoint);
    CoreTextPageInfo* caretPage = info->GetPageContainingDocumentPosition(info->insertionPoint(), false);
    const float lh = caretPage ? DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                                     info->insertionPoint(), caretPage, info->GetFavourStartOfLine())
                               : 0;
    const float lhP = TextUnitsToPixels(lh);
    if (!(lhP > 0)) return;
    auto follow = [this](Point at) {
        // Placing the caret records its own point; the finger's, moved with the content, stays.
        const Point finger = m_lastTouchedPoint;
        if (m_pDraggedSelectionStartOrEnd) UpdateSelectionRangeFromDraggedSelectionStartOrEnd(at);
        else UpdateDraggedInsertionPointFromPoint(at);
        m_lastTouchedPoint = finger;
        updateLoopWithLastTouchPoint(at);
    };
    if (int(oy + vh - ty) <= kAutoScrollEdge && oy < contentSize().height) {
        // Never past the end of the content: the last page's bottom stops at the view's bottom.
        const float bottom = std::max(0.0f, float(contentSize().height + contentInset().bottom - vh));
        const float to = std::min(oy + lhP, bottom);
        if (to > oy) {
            setContentOffset({contentOffset().x, to});
            m_lastTouchedPoint.y += PixelsToTextUnits(to - oy);
            if (PageFromY(tp.y) != kNoPage) follow(tp);
        }
    }
    const float top = oy + contentInset().top;
    if (int(ty - top) <= kAutoScrollEdge && top > 0) {
        const float step = std::min(lhP, top);
        setContentOffset({contentOffset().x, oy - step});
        m_lastTouchedPoint.y -= PixelsToTextUnits(step);
        follow(tp);
    }
}

// --- dragging a selection end ----------------------------------------------------------------

void CoreTextScrollView::UpdateSelectionRangeFromDraggedSelectionStartOrEnd(Point point) {
    DocumentInfo* info = documentInfo();
    DocumentRange* range = info ? info->GetSelectionRange() : nullptr;
    if (!range || !m_pDraggedSelectionStartOrEnd) return;
    Point onPage;
    CoreTextPageInfo* page = pageAndPointForTouch(point, &onPage);
    if (!page) return;
    bool favourStart = false;
    DocumentLayoutHelper::UpdateDocumentPositionFromPointOnPage(m_pDraggedSelectionStartOrEnd, onPage, page,
                                                                &favourStart);
    DocumentPosition* start = range->GetStart();
    DocumentPosition* end = range->GetEnd();
    if (end->Compare(start) >= 1) {
        // The ends crossed: swap their places, and the finger goes on with the other object,
        // which now holds the place under it.
        const uint32_t was = start->GetGlyphOffset();
        moveDraggedEndToGlyph(start, end->GetGlyphOffset(), info->document());
        moveDraggedEndToGlyph(end, was, info->document());
        m_pDraggedSelectionStartOrEnd = m_pDraggedSelectionStartOrEnd == end ? start : end;
    }
    ModifyRangeForDragging(range, m_pDraggedSelectionStartOrEnd == end);
    Ref<CoreTextRange> selected = CoreTextRange::initWithDocumentRange(range);
    doSetSelectedTextRange(selected.get(), false);
    // Selecting shows the handles again; a whole field has none.
    if (m_bFieldSelected)
        if (SelectionRangeController* handles = selectionRangeController()) handles->ShowHandles(false);
}

void CoreTextScrollView::ModifyRangeForDragging(DocumentRange* range, bool draggingEnd) {
    DocumentInfo* info = documentInfo();
    if (!range || !info) return;
    Document1* document = info->document();
    DocumentPosition* s = range->GetStart();
    DocumentPosition* e = range->GetEnd();
    Paragraph1* sp = s->GetParagraph();
    Paragraph1* ep = e->GetParagraph();
    if (!sp || !ep) return;
    BaseChildObject1* sc = sp->GetParent();
    BaseChildObject1* ec = ep->GetParent();
    Table1* st = s->GetTable_(1);
    Table1* et = e->GetTable_(1);
    Tsr_Field* sf = s->GetFieldAtDocumentPosition(0);
    Tsr_Field* ef = e->GetFieldAtDocumentPosition(0);
    const bool sameTable = st && st == et;
    const int32_t d = ep->GetIndexInParent() - sp->GetIndexInParent();
    bool paragraphBased = d > 2;
    if (sf || ef) {
        m_bFieldSelected = true;
        DocumentRange* selection = info->GetSelectionRange();
        if (sf) moveDraggedEndToGlyph(selection->GetStart(), sf->GetGlyphOffset(), document);
        if (ef) moveDraggedEndToGlyph(selection->GetEnd(), ef->GetGlyphAfterOffset(), document);
        Ref<CoreTextRange> whole = CoreTextRange::initWithDocumentRange(selection);
        doSetSelectedTextRange(whole.get(), false);
        if (SelectionRangeController* handles = selectionRangeController()) handles->ShowHandles(false);
    } else {
        m_bFieldSelected = false;
        if (sameTable && sc != ec) {
            // The dragged end keeps to the cell the other end is in.
            if (draggingEnd) {
                if (auto* cell = cast<TableCell1>(sc))
                    moveDraggedEndToGlyph(e, int64_t(cell->GetGlyphAfterOffset()) - 1, document);
            } else if (auto* cell = cast<TableCell1>(ec)) {
                moveDraggedEndToGlyph(s, cell->GetGlyphOffset(), document);
            }
            paragraphBased = false;
        } else if (sc == ec) {
            if (d >= 3) {
                s->MoveToParagraphEnd(true);
                e->MoveToParagraphEnd(false);
            }
        } else {
            // Reaching into a table from outside takes the whole table.
            if (et) moveDraggedEndToGlyph(e, int64_t(et->GetGlyphAfterOffset()) + 1, document);
            else if (d >= 3) e->MoveToParagraphEnd(false);
            if (st) moveDraggedEndToGlyph(s, st->GetGlyphOffset(), document);
            else if (d >= 3) s->MoveToParagraphEnd(true);
        }
    }
    if (paragraphBased != m_bParagraphBasedSelection) SetParagraphBasedSelection(paragraphBased, true);
}

void CoreTextScrollView::UpdateDraggedInsertionPointFromPoint(Point point) {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint() || !info->GetSelectionRange()) return;
    Point onPage;
    CoreTextPageInfo* page = pageAndPointForTouch(point, &onPage);
    if (!page) return;
    CoreTextPageView* active = GetActivePageView();
    const bool showCaret = !(active && active->activeFrameView());
    SetInsertionPointFromPoint(onPage, page, showCaret);
    m_bFieldSelected = false;
    selectWholeFieldUnderTouch(this, info->insertionPoint()->GetFieldAtDocumentPosition(0));
}

}  // namespace tsr
