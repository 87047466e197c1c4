// Touches on the light text: a tap places the caret, a double tap selects a word and a triple tap
// a paragraph; a finger near a selection end drags it; a finger held still brings the loupe. And
// the caret moved by character, line and screen from the keys.
#include <algorithm>
#include <cmath>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

double touchDistanceBetween(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A null point, or one without a paragraph, gives null, so the caret methods can call this first
// and test only the result.
DocumentObjectContainer* containerHoldingLightPoint(const InsertionPoint* point) {
    DocumentObject* paragraph = point ? point->paragraph() : nullptr;
    return paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
}

// The paragraph finds the line from the point's block and the index within that block. A null
// point, or one that does not sit in a Paragraph, gives null.
Line* lineHoldingLightPoint(const InsertionPoint* point) {
    auto* paragraph = point ? cast<Paragraph>(point->paragraph()) : nullptr;
    return paragraph ? paragraph->getLineFromBlock(point->block(), point->uiBlockIndex()) : nullptr;
}

}  // namespace

// Scrolling is on only while neither the standing switch nor a selection drag forbids it. Nothing
// watches the two flags, so code that changes bSelectionDragging calls this afterwards; otherwise
// the view would keep its earlier scroll state.
void DocumentView::applyScrollingRule() { setScrollEnabled(!m_bScrollingDisabled && !bSelectionDragging); }

// A null point or a block that is not an ImageBlock clears the selected image, so a stale one does
// not outlive the call.
void DocumentView::selectImageAtInsertionPoint(InsertionPoint* point) {
    selectedImageBlock = point ? cast<ImageBlock>(point->block()) : nullptr;
}

void DocumentView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesBegan(touches, event);
    movedSinceLastTouchStart = false;
    viewTouched();
    if (isFirstResponder()) hideMenu(true);
    // A second finger landing after the first comes alone in its set: the fingers on the view
    // are the event's.
    const size_t fingers = event ? std::max(touches.size(), event->touchesForView(this).size()) : touches.size();
    // With one touch in the set and two on the event, fingers is 2, and the newcomer is not read
    // as a tap: neither caret nor selection changes here.
    if (fingers > 1 || touches.empty()) {
        stopSelectionTimer();
        return;
    }
    UITouch* touch = touches.front().get();
    lastPointTouched = touch->locationInView(this);
    const uint32_t taps = touch->tapCount();
    if (taps == 3) {
        updateInsertionPointFromPoint(lastPointTouched);
        selectParagraphAtInsertionPoint(m_pInsertionPoint.get());
    } else if (taps == 2) {
        spellErrorSelectionRange->setSelected(false);
        updateInsertionPointFromPoint(lastPointTouched);
        selectWordAtInsertionPoint(m_pInsertionPoint.get());
        if (cast<ImageBlock>(m_pInsertionPoint->block())) {
            selectImageAtInsertionPoint(m_pInsertionPoint.get());
        } else {
            // The second tap's finger is still down, so the word selection runs straight into a
            // drag of its end. touchesMoved wants both this flag and selectedRangeStartOrEnd,
            // which is set below once the word's range exists.
            bSelectionDragging = true;
            selectedImageBlock = nullptr;
        }
        applyScrollingRule();
        selectedRangeStartOrEnd = m_pSelectionRange->ipend();
        if (m_bStopKeyboardTimerOnDoubleTap) stopKeyboardTimer();
        startScrollTimer();
    } else if (taps == 1) {
        InsertionPoint* end = m_pSelectionRange->ipend();
        const double L = heightOfLineAtInsertionPoint(end);
        // The end is grabbed a line height below its point, the start at its point. With L 20 and
        // the end at (100, 50), the handle is (100, 70); a touch at (110, 85) is 18 away after
        // truncation and so within reach.
        const Point endHandle{end->pt().x, end->pt().y + L};
        const double toEnd = std::trunc(touchDistanceBetween(lastPointTouched, endHandle));
        const double toStart = std::trunc(touchDistanceBetween(lastPointTouched, m_pSelectionRange->ipstart()->pt()));
        imageResizeHandle = selectedImageBlock ? imageResizeHandleFromPoint(lastPointTouched) : 0;
        const bool shown = m_pSelectionRange->selected() && !(hideSelectionWhenLostFocus() && !isFirstResponder());
        bool grabbed = false;
        if (shown) {
            // The end is tested before the start, so when a short selection puts both within a
            // line height of the finger, the end is the one dragged.
            if (toEnd < L) {
                selectedRangeStartOrEnd = m_pSelectionRange->ipend();
                grabbed = true;
            } else if (toStart < L) {
                selectedRangeStartOrEnd = m_pSelectionRange->ipstart();
                grabbed = true;
            } else {
                selectedRangeStartOrEnd = nullptr;
            }
            // While an image is selected, a touch near a selection end does not start a text drag,
            // which leaves the finger to the image's resize handle.
            bSelectionDragging = grabbed && !selectedImageBlock;
            applyScrollingRule();
        }
        // The wait for a held finger begins only when the touch has no other use; touchesMoved
        // stops it at the first movement.
        if (!bSelectionDragging && !selectedImageBlock) startRangeTimer();
        // applyScrollingRule knows nothing of the resize handle, so scrolling is switched off
        // separately, and after it, or the rule could switch it back on.
        if (imageResizeHandle != 0) setScrollEnabled(false);
        if (grabbed) startScrollTimer();
    }
    if (bSelectionDragging) startSelectionTimer();
}

// One finger does one job, chosen in this order: dragging a selection end, carrying the caret
// during a long press, resizing an image. Setting movedSinceLastTouchStart makes touchesEnded
// count no taps for this touch.
void DocumentView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    stopRangeTimer();
    movedSinceLastTouchStart = true;
    if (!touches.empty()) {
        const Point at = touches.front()->locationInView(this);
        if (bSelectionDragging && selectedRangeStartOrEnd) {
            lastPointTouched = at;
            updateSelectionFromUpdatedPoint(at);
            updateLoopWithLastTouchPoint(at);
        } else if (longPress) {
            lastPointTouched = at;
            updateInsertionPointFromPoint(at);
            m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
            setNeedsDisplay();
            updateLoopWithLastTouchPoint(at);
        } else if (imageResizeHandle != 0) {
            resizeSelectedImageFromPoint(at);
        }
    }
    UIScrollView::touchesMoved(touches, event);
}

void DocumentView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    stopScrollTimer();
    bool common = true;
    if (!touches.empty()) {
        UITouch* touch = touches.front().get();
        // A touch held into a long press or dragged is no tap, whatever count it began with.
        const uint32_t taps = longPress || movedSinceLastTouchStart ? 0 : touch->tapCount();
        // The count was forced to 0 for a long press, so the caret it placed stays and the menu
        // follows, instead of the touch being handled as a tap.
        if (taps == 0 && longPress) {
            afterDelayOnLightView(0.2);
        } else if (taps == 1) {
            // A single tap settles the drag flags itself, so it skips the shared ending below,
            // which would otherwise tell the delegate about the insertion point a second time.
            common = false;
            if (touches.size() == 1) {
                const Point at = touch->locationInView(this);
                updateInsertionPointFromPoint(at);
                // When the tap is taken by an object, the selection, drag state and delegate are
                // left alone here.
                if (!handleObjectSelected()) {
                    if (!(selectedRangeStartOrEnd && bSelectionDragging && movedSinceLastTouchStart)) {
                        selectionWillChange();
                        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
                        // Copying the point into the range and clearing selected turns any earlier
                        // selection into a bare caret. Both happen between the will and did calls,
                        // so listeners see one change.
                        m_pSelectionRange->setSelected(false);
                        selectionDidChange();
                    }
                    if (_documentViewDelegate) _documentViewDelegate->insertionPointChanged();
                    bSelectionDragging = false;
                    applyScrollingRule();
                    selectedRangeStartOrEnd = nullptr;
                    selectedImageBlock = nullptr;
                    if (spellCheckEnabled) handlePossibleSpellErrorTouched();
                }
            }
        }
    }
    if (common) {
        // The drag flag is read here before the next line clears it; a finished drag, or a caret
        // on an image, brings the menu.
        if (bSelectionDragging || cast<ImageBlock>(m_pInsertionPoint->block())) afterDelayOnLightView(0.2);
        bSelectionDragging = false;
        imageResizeHandle = 0;
        applyScrollingRule();
        if (_documentViewDelegate) _documentViewDelegate->insertionPointChanged();
    }
    setNeedsDisplay();
    if (_documentViewDelegate) _documentViewDelegate->tapped();
    // Typing before and after a touch are separate steps.
    setUndoBoundary();
    // Cleared only now, because the tap count and the menu decision above depend on it.
    longPress = false;
    stopRangeTimer();
    stopSelectionTimer();
    showSelectionLoop(false);
    UIScrollView::touchesEnded(touches, event);
}

void DocumentView::touchesCancelled(const UITouchSet&, UIEvent*) {
    stopScrollTimer();
    stopRangeTimer();
    stopSelectionTimer();
    showSelectionLoop(false);
}

void DocumentView::afterDelayOnLightView(double delay) {
    // The view may be gone before the delay runs out; the weak reference does not keep it alive,
    // and a failed lock then makes the block do nothing.
    WeakRef<DocumentView> weak(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        delay,
        [weak] {
            if (Ref<DocumentView> alive = weak.lock()) alive->showMenu();
        },
        this);
}

// --- caret movement -------------------------------------------------------------------------

void DocumentView::rememberCaretX() {
    // This x is the column that the up, down and page moves aim for. They do not store it again,
    // so a caret at x 300 that passes through a line ending at 120 aims for 300 on the next line.
    if (m_pInsertionPoint) lastPointTouched.x = m_pInsertionPoint->pt().x;
}

void DocumentView::afterCaretMove() {
    if (_documentViewDelegate) _documentViewDelegate->insertionPointChanged();
    scrollCaretIntoView();
    setNeedsDisplay();
}

// The position is refreshed after the step and before rememberCaretX, which would otherwise store
// the column the caret has left. Without a container the caret stays put, but a selection still
// collapses.
void DocumentView::cursorLeft() {
    if (auto* container = containerHoldingLightPoint(m_pInsertionPoint.get())) {
        container->moveBackwards(m_pInsertionPoint.get());
        updateInsertionPointPosition();
    }
    rememberCaretX();
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

// Follows the same order as cursorLeft: step, refresh the position, then remember the column.
void DocumentView::cursorRight() {
    if (auto* container = containerHoldingLightPoint(m_pInsertionPoint.get())) {
        container->moveForwards(m_pInsertionPoint.get());
        updateInsertionPointPosition();
    }
    rememberCaretX();
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

// The next line is found by hit testing just under the current one, not by its index, so the move
// can cross into the following paragraph.
void DocumentView::cursorDown() {
    Line* line = lineHoldingLightPoint(m_pInsertionPoint.get());
    if (!line || !m_pDocument) return;
    const double h = std::trunc(line->height());
    const double before = m_pInsertionPoint->pt().y;
    double probe = before + h;
    updateInsertionPointFromPoint({lastPointTouched.x, probe});
    // A line whose next one lies further down than its own height (space after a paragraph) is
    // found by probing on.
    for (int k = 0; k < 100 && m_pInsertionPoint->pt().y == before; ++k) {
        // For a line at y 100 and 20.6 high the first probe is 120; if the caret still reports y
        // 100, then 125, 130 and so on follow. The loop gives up after 100 steps, 500 units
        // further, as on the last line.
        probe += 5;
        updateInsertionPointFromPoint({lastPointTouched.x, probe});
    }
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

void DocumentView::cursorUp() {
    Line* line = lineHoldingLightPoint(m_pInsertionPoint.get());
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    if (!line || !paragraph || !m_pDocument) return;
    const int64_t index = paragraph->lines() ? paragraph->lines()->indexOfObjectIdenticalTo(line) : -1;
    // Read before the point may jump to the previous paragraph below, since the upward distance is
    // measured from the original line.
    const double top = m_pInsertionPoint->pt().y;
    Line* above = nullptr;
    if (index == 0) {
        auto* container = containerHoldingLightPoint(m_pInsertionPoint.get());
        DocumentObject* previous = container ? container->previousDocumentObject(paragraph) : nullptr;
        if (previous) {
            // From a paragraph's first line the line above belongs to the previous object, so the
            // point is parked at that object's end to find it. With no previous object the point
            // stays, and the current line's own height is used.
            m_pInsertionPoint->setParagraph(previous);
            previous->moveInsertionPointToEnd(m_pInsertionPoint.get());
            container->updateInsertionPointPosition(m_pInsertionPoint.get());
        }
        above = lineHoldingLightPoint(m_pInsertionPoint.get());
    } else if (index > 0) {
        above = cast<Line>(paragraph->lines()->objectAtIndex(uint32_t(index - 1)));
    }
    // Up from where the caret was, by the height of the line above it.
    const double h = above ? above->height() : 0;
    // With top 200 and a line above 18 high the lookup is at y 182. Without a line above, h is 0
    // and the lookup stays at the caret's own height.
    updateInsertionPointFromPoint({lastPointTouched.x, top - h});
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

// Moves by the view's height cut to a whole number, 640 for 640.5, and keeps the remembered
// column.
void DocumentView::pageDown() {
    updateInsertionPointFromPoint({lastPointTouched.x, m_pInsertionPoint->pt().y + std::trunc(frame().size.height)});
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

void DocumentView::pageUp() {
    updateInsertionPointFromPoint({lastPointTouched.x, m_pInsertionPoint->pt().y - std::trunc(frame().size.height)});
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    afterCaretMove();
}

// Moves the point passed in and leaves the caret, selection and scroll position alone. The
// position is refreshed first because the probes start from its y.
void DocumentView::moveInsertionPointDown(InsertionPoint* point) {
    auto* container = containerHoldingLightPoint(point);
    if (!container || !m_pDocument) return;
    container->updateInsertionPointPosition(point);
    Line* line = lineHoldingLightPoint(point);
    if (!line) return;
    // The column is the further right of the two: with 80 remembered and the point at 200, it
    // probes at 200.
    const double x = std::max(lastPointTouched.x, point->pt().x);
    const double before = point->pt().y;
    double probe = before + std::trunc(line->height());
    m_pDocument->updateInsertionPoint(point, {x, probe});
    for (int k = 0; k < 100 && point->pt().y == before; ++k) {
        probe += 5;
        m_pDocument->updateInsertionPoint(point, {x, probe});
    }
}

void DocumentView::moveInsertionPointUp(InsertionPoint* point) {
    auto* container = containerHoldingLightPoint(point);
    auto* paragraph = point ? cast<Paragraph>(point->paragraph()) : nullptr;
    if (!container || !paragraph || !m_pDocument) return;
    container->updateInsertionPointPosition(point);
    Line* line = lineHoldingLightPoint(point);
    if (!line) return;
    const int64_t index = paragraph->lines() ? paragraph->lines()->indexOfObjectIdenticalTo(line) : -1;
    // Saved before the point can be parked in the previous paragraph, as in cursorUp.
    const double top = point->pt().y;
    Line* above = nullptr;
    if (index == 0) {
        if (DocumentObject* previous = container->previousDocumentObject(paragraph)) {
            point->setParagraph(previous);
            previous->moveInsertionPointToEnd(point);
            container->updateInsertionPointPosition(point);
        }
        above = lineHoldingLightPoint(point);
    } else if (index > 0) {
        above = cast<Line>(paragraph->lines()->objectAtIndex(uint32_t(index - 1)));
    }
    const double x = std::max(lastPointTouched.x, point->pt().x);
    m_pDocument->updateInsertionPoint(point, {x, top - (above ? above->height() : 0)});
}

// Returns true for a key handled here, so the caller knows it is used up; other keys get the
// scroll view's answer, and a null event gives false.
bool DocumentView::keyPressed(UIEvent* event) {
    if (!event) return false;
    using Code = UIKey::Code;
    const UIKey& key = event->key();
    if (key.is(Code::Left)) cursorLeft();
    else if (key.is(Code::Right)) cursorRight();
    else if (key.is(Code::Up)) cursorUp();
    else if (key.is(Code::Down)) cursorDown();
    else if (key.is(Code::PageUp)) pageUp();
    else if (key.is(Code::PageDown)) pageDown();
    else if (key.is(Code::Backspace)) deleteBackward();
    else if (key.is(Code::Delete)) deleteForward();
    else if (key.is(Code::Enter)) insertText(u"\n");
    else return UIScrollView::keyPressed(event);
    return true;
}

}  // namespace tsr
