// The light view's interaction around the text: word, paragraph and document selection, the
// dragged selection end, the shared edit menu, the loupe with scrolling at the edges, the timers
// (caret blink, keyboard, spelling, long press, auto-scroll, selection loupe), focus, the scroll
// delegate's calls and spelling corrections; and the system text input over the light text.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/view/UITextInputInsertionPoint.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/TextServices.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

// A zero stands for no character at the point, so it counts as outside a word. That lets the scans
// in selectRange stop at the end of the text without a separate length test.
bool isWordCharacterOfLightText(uint16_t c) { return c != 0 && text::IsAlphanumeric(c); }

// Null comes back for a null point and for one that names no paragraph, so callers must test the
// result. For a paragraph inside a table the container is the cell, not the document;
// deleteMarkedRange depends on that when it casts the result to TableCell.
DocumentObjectContainer* containerOfLightPoint(const InsertionPoint* point) {
    DocumentObject* paragraph = point ? point->paragraph() : nullptr;
    return paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
}

// A timer on the main loop that reaches the view only while it lives.
uint64_t scheduleViewTimer(DocumentView* view, double interval, bool repeats, void (*fire)(DocumentView*)) {
    // The timer's block holds a weak reference, so a pending timer does not keep the view alive.
    // The lock gives a strong one for the length of the call, so the view cannot be destroyed
    // while fire is running. Because fire is a plain function pointer, the lambdas passed in can
    // capture nothing.
    WeakRef<DocumentView> weak(view);
    return RunLoop::mainRunLoop().scheduleTimer(interval, repeats, [weak, fire] {
        if (Ref<DocumentView> alive = weak.lock()) fire(alive.get());
    });
}

// The handle is taken by reference and zeroed, so a second stop does nothing and longPressFired
// can read zero as "not running". A one-shot timer does not clear its handle by firing, so a
// non-zero value does not prove that one is still pending.
void stopViewTimer(uint64_t& timer) {
    if (timer == 0) return;
    RunLoop::mainRunLoop().invalidateTimer(timer);
    timer = 0;
}

// Unlike scheduleViewTimer this hands back nothing to cancel with. The view may have changed by
// the time the block runs, so the function passed should look at the current state, as showMenu
// and showSpellMenuAtInsertionPoint do.
void afterDelayOnView(DocumentView* view, double delay, void (*fire)(DocumentView*)) {
    WeakRef<DocumentView> weak(view);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        delay,
        [weak, fire] {
            if (Ref<DocumentView> alive = weak.lock()) fire(alive.get());
        },
        view);
}

// The position in this table ties an action to a menu item:
// showSpellCorrectionChoicesForErrorRange gives guess k the action k, and performAction turns the
// action back into k to find the item. If the constant grew without new names here, the extra
// entries would be null pointers, which the string comparisons cannot take.
const char* const kSpellCorrectionActions[DocumentView::kSpellCorrectionItems] = {
    "spellCorrectionChosen0:", "spellCorrectionChosen1:", "spellCorrectionChosen2:", "spellCorrectionChosen3:",
    "spellCorrectionChosen4:", "spellCorrectionChosen5:", "spellCorrectionChosen6:"};

}  // namespace

// --- selection and caret --------------------------------------------------------------------

void DocumentView::selectWordAtInsertionPoint(InsertionPoint* point) {
    selectionWillChange();
    selectRange(m_pSelectionRange.get(), point);
    selectionDidChange();
    m_bShowSelectionUntilKeyboardAppears = true;
}

// Grows a range around the point to a run of characters of one kind. In "one  two" a point at
// index 1 gives 0 to 3, the word "one". A point at index 3, the first space, gives 3 to 5: a run
// of non-word characters grows forwards from the point but not backwards. The end index lies just
// past the last character taken.
void DocumentView::selectRange(SelectionRange* range, InsertionPoint* point) {
    if (!range || !point) return;
    range->ipstart()->fromInsertionPoint(point);
    range->ipend()->fromInsertionPoint(point);
    auto* paragraph = cast<Paragraph>(point->paragraph());
    InsertionPoint* start = range->ipstart();
    InsertionPoint* end = range->ipend();
    if (paragraph && cast<TextBlock>(point->block())) {
        uint16_t c = paragraph->getCharacterAtInsertionPoint(start);
        // At the paragraph's end there is no character to judge by, so the one before it decides:
        // with the caret after "two", the word "two" is taken. If stepping back finds nothing
        // either, c stays zero, both scans are skipped and the range stays empty.
        if (c == 0) {
            paragraph->moveBackwards(start);
            c = paragraph->getCharacterAtInsertionPoint(start);
        }
        const bool word = isWordCharacterOfLightText(c);
        // The end starts where the start now stands: at the paragraph's end the start stepped
        // back onto its last character.
        end->fromInsertionPoint(start);
        if (word) {
            bool lastMoved = false;
            // The loop ends in one of two ways. It has stepped onto a non-word character, one
            // place too far, and lastMoved is true; or it could not move because the text begins
            // here, and lastMoved is false. The step forwards below corrects the first case and
            // must not be taken in the second, where it would drop the word's first letter.
            while ((lastMoved = paragraph->moveBackwards(start))) {
                if (!isWordCharacterOfLightText(paragraph->getCharacterAtInsertionPoint(start))) break;
            }
            if (lastMoved) paragraph->moveForwards(start);
        } else if (c != 0) {
            paragraph->moveForwards(end);
        }
        // Compared with the kind of the first character rather than with "is a letter", so the
        // same loop extends a word or a run of spaces and punctuation. It also ends when
        // moveForwards can go no further, which keeps it from looping for ever on the last place.
        bool lastMoved = true;
        while (lastMoved && c != 0) {
            const uint16_t at = paragraph->getCharacterAtInsertionPoint(end);
            if (at == 0 || isWordCharacterOfLightText(at) != word) break;
            lastMoved = paragraph->moveForwards(end);
        }
    } else if (point->block()) {
        // A picture: the whole block.
        start->setUiBlockIndex(0);
        end->setUiBlockIndex(uint32_t(point->block()->blockLength()));
    }
    // Changing an end's block or index does not bring its pt up to date; the container does that.
    // The menu and the loupe read pt, so both ends are placed before anyone is told of the change.
    if (auto* container = containerOfLightPoint(point)) {
        container->updateInsertionPointPosition(start);
        container->updateInsertionPointPosition(end);
    }
    // The steps from here act on the view whatever range was passed in.
    // rangeEnclosingPositionInDirection passes a range of its own and therefore takes the delegate
    // away during the call.
    range->setSelected(true);
    if (_documentViewDelegate) _documentViewDelegate->insertionPointChanged();
    setNeedsDisplay();
}

// Works on the DocumentObject the point names without casting it to Paragraph, so whatever object
// that is gets selected from its start to its end. A point without a paragraph leaves the old
// selection alone and sends no notice.
void DocumentView::selectParagraphAtInsertionPoint(InsertionPoint* point) {
    DocumentObject* paragraph = point ? point->paragraph() : nullptr;
    if (!paragraph) return;
    selectionWillChange();
    // The strong reference keeps the object alive while the two ends are pointed at it, even if
    // the point passed in is itself one of those ends.
    Ref<DocumentObject> keep = paragraph;
    m_pSelectionRange->ipstart()->setParagraph(keep);
    m_pSelectionRange->ipend()->setParagraph(keep);
    paragraph->moveInsertionPointToStart(m_pSelectionRange->ipstart());
    paragraph->moveInsertionPointToEnd(m_pSelectionRange->ipend());
    m_pSelectionRange->setSelected(true);
    if (auto* container = cast<DocumentObjectContainer>(paragraph->parent())) {
        container->updateInsertionPointPosition(m_pSelectionRange->ipstart());
        container->updateInsertionPointPosition(m_pSelectionRange->ipend());
    }
    setNeedsDisplay();
    selectionDidChange();
    showMenu();
}

void DocumentView::selectDocument() {
    // The check on the first object covers the last one too, since a document that has a first
    // object has a last one. An empty document keeps its selection and sends no notice.
    if (!m_pDocument || !m_pDocument->firstDocumentObject()) return;
    selectionWillChange();
    DocumentObject* first = m_pDocument->firstDocumentObject();
    DocumentObject* last = m_pDocument->lastDocumentObject();
    m_pSelectionRange->ipstart()->setParagraph(first);
    first->moveInsertionPointToStart(m_pSelectionRange->ipstart());
    m_pSelectionRange->ipend()->setParagraph(last);
    last->moveInsertionPointToEnd(m_pSelectionRange->ipend());
    m_pSelectionRange->setSelected(true);
    selectionDidChange();
    placePointInItsContainer(m_pSelectionRange->ipstart());
    placePointInItsContainer(m_pSelectionRange->ipend());
    setNeedsDisplay();
}

void DocumentView::select(Object*) {
    selectWordAtInsertionPoint(m_pInsertionPoint.get());
    // The menu is chosen when the delay runs out, not now: showMenu looks at the selection again,
    // so if it was cleared within the 0.4 seconds the menu comes up at the caret instead.
    afterDelayOnView(this, 0.4, [](DocumentView* view) { view->showMenu(); });
}

void DocumentView::selectAll(Object*) {
    selectDocument();
    afterDelayOnView(this, 0.4, [](DocumentView* view) { view->showMenu(); });
}

void DocumentView::setInsertionPointToSelectionStart() {
    m_pInsertionPoint->fromInsertionPoint(m_pSelectionRange->ipstart());
}

void DocumentView::updateInsertionPointFromPoint(Point point) {
    if (m_pDocument) m_pDocument->updateInsertionPoint(m_pInsertionPoint.get(), point);
}

// Setting a point's paragraph, block or index leaves its pt as it was until the container works it
// out again. Code that moves a point and then reads pt, for a menu, a rectangle or
// lastPointTouched, has to call this in between. A point without a container is left unchanged.
void DocumentView::placePointInItsContainer(InsertionPoint* point) const {
    if (auto* container = containerOfLightPoint(point)) container->updateInsertionPointPosition(point);
}

void DocumentView::updateInsertionPointOrSelectionRangePosition() {
    if (m_pSelectionRange->selected()) {
        placePointInItsContainer(m_pSelectionRange->ipstart());
        placePointInItsContainer(m_pSelectionRange->ipend());
    } else {
        placePointInItsContainer(m_pInsertionPoint.get());
    }
}

// Moves the end being dragged and keeps the range in document order. selectedRangeStartOrEnd goes
// on naming the same object after a trade, so the finger keeps hold of the same point although it
// now plays the other part. Without an end being dragged this does nothing, which lets the
// auto-scroll call it during a plain long press.
void DocumentView::updateSelectionFromUpdatedPoint(Point point) {
    if (!m_pDocument || !selectedRangeStartOrEnd) return;
    m_pDocument->updateInsertionPoint(selectedRangeStartOrEnd.get(), point);
    // The dragged end follows the finger across the other end: the two trade names.
    Ref<InsertionPoint> start = m_pSelectionRange->ipstart();
    // Both ends are held locally because setIpstart replaces the range's own reference to the old
    // start, which is still needed for setIpend.
    Ref<InsertionPoint> end = m_pSelectionRange->ipend();
    if (selectedRangeStartOrEnd == end && m_pDocument->insertionPoint1(end.get(), start.get())) {
        // insertionPoint1 answers whether its first point comes before its second, so this is the
        // case of an end that lies before the start. With the start at 5 and the end dragged back
        // to 2, the two objects trade places and the range reads 2 to 5.
        m_pSelectionRange->setIpstart(end);
        m_pSelectionRange->setIpend(start);
    } else if (selectedRangeStartOrEnd == start && m_pDocument->insertionPoint1(end.get(), start.get())) {
        m_pSelectionRange->setIpstart(end);
        m_pSelectionRange->setIpend(start);
    }
    setNeedsDisplay();
}

// The caret is 2 points wide and lies to the left of the point: for an x of 100 it covers 98 to
// 100. The blink redraws just this rectangle, so a caret drawn wider or elsewhere would leave
// traces behind.
Rect DocumentView::caretRectForInsertionPoint(InsertionPoint* point) const {
    if (!point) return {};
    const Point at = point->pt();
    return RectMake(at.x - 2, at.y, 2, heightOfLineAtInsertionPoint(point));
}

void DocumentView::caretTimerFired() {
    if (caretEnabled) caretOn = !caretOn;
    setNeedsDisplayInRect(caretRectForInsertionPoint(m_pInsertionPoint.get()));
}

// --- the edit menu --------------------------------------------------------------------------

bool DocumentView::canPerformAction(const std::string& action, Object*) const {
    // A selected misspelling takes over the menu: while it lasts, the correction items and the "no
    // replacements" item are offered and the clipboard and selection items are refused. Otherwise
    // select and selectAll need no shown selection, copy and cut need one, and paste is allowed
    // either way.
    if (spellErrorSelectionRange->selected()) {
        for (const char* item : kSpellCorrectionActions)
            if (action == item) return true;
        return action == "noReplacementsFound:";
    }
    const bool shown = m_pSelectionRange->selected();
    if (action == "select:" || action == "selectAll:") return !shown;
    if (action == "copy:" || action == "cut:") return shown;
    return action == "paste:";
}

bool DocumentView::performAction(const std::string& action, Object* sender) {
    if (action == "select:") {
        select(sender);
        return true;
    }
    if (action == "selectAll:") {
        selectAll(sender);
        return true;
    }
    // The menu's clipboard items.
    if (action == "copy:" || action == "cut:" || action == "paste:") {
        // Asked again here because an action can arrive by another way than the menu. A refused
        // clipboard action returns false and does not go on to the base class.
        if (!canPerformAction(action, sender)) return false;
        if (action == "copy:") copy(sender);
        else if (action == "cut:") cut(sender);
        else paste(sender);
        return true;
    }
    if (action == "noReplacementsFound:") {
        noReplacementsFound(sender);
        return true;
    }
    for (int k = 0; k < kSpellCorrectionItems; ++k) {
        if (action != kSpellCorrectionActions[k]) continue;
        // The action carries no text, so the chosen item is found by its index among the menu's
        // current items. The size test covers a menu that holds fewer items than there are
        // actions; the action then counts as handled but changes nothing.
        const auto& items = UIMenuController::sharedMenuController()->menuItems();
        if (size_t(k) < items.size()) spellCorrectionChosen(items[size_t(k)].get());
        return true;
    }
    return UIScrollView::performAction(action, sender);
}

void DocumentView::showMenu() {
    // A menu needs a first responder to act on. The base class is called directly because this
    // class's own becomeFirstResponder runs didBecomeFirstResponder, which would start the caret
    // timer, mark the keyboard as visible and call back into showMenu when a selection is shown.
    if (!keyboardVisible) UIScrollView::becomeFirstResponder();
    if (m_pSelectionRange->selected()) showMenuAtSelectedRange();
    else showMenuAtInsertionPoint();
}

void DocumentView::showMenuAtInsertionPoint() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    const Point p = m_pInsertionPoint->pt();
    const double o = contentOffset().y;
    Rect target = RectMake(p.x, p.y, 0, 0);
    if (IsIPad()) {
        // Within 40 points of the visible top there is no room above the caret. With p.y at 530
        // and the content scrolled by 500, the distance is 30, so the menu goes below with its
        // arrow up. The target then needs the line's height, or the menu would cover the line;
        // lineFromY wants a y measured from the paragraph's top, hence the subtraction.
        if (std::trunc(p.y - o) < 40) {
            auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
            auto* container = containerOfLightPoint(m_pInsertionPoint.get());
            Line* line = paragraph && container
                             ? paragraph->lineFromY(float(p.y - container->YFromDocumentObject(paragraph)))
                             : nullptr;
            target.size.height = line ? line->height() : 0;
            menu->setArrowDirection(UIMenuController::ArrowDirection::Up);
        } else {
            menu->setArrowDirection(UIMenuController::ArrowDirection::Default);
        }
    }
    menu->setTargetRect(target, this);
    menu->setMenuVisible(true, true);
}

// Builds the target from the stored pt of both ends, so they must have been placed beforehand. The
// tops of the two lines give the basic height, and the height of the end's line is added where the
// target must reach the bottom of the selection.
void DocumentView::showMenuAtSelectedRange() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    const Point s = m_pSelectionRange->ipstart()->pt();
    const Point e = m_pSelectionRange->ipend()->pt();
    const double o = contentOffset().y;
    const double F = frame().size.height;
    Rect target = RectMake(s.x, s.y, e.x - s.x, e.y - s.y);
    const double L = heightOfLineAtInsertionPoint(m_pSelectionRange->ipend());
    if (IsIPad()) {
        if (s.y - o < 40) {
            target.size.height += L;
            // A selection that runs below the visible part is cut at its bottom edge, so that a
            // menu placed under the target stays on screen. With an offset of 1000, a height of
            // 400 and a start at 1020, the target becomes 380 high and ends at 1400.
            if (e.y - o > F) target.size.height = o + F - s.y;
            menu->setArrowDirection(UIMenuController::ArrowDirection::Up);
        } else {
            menu->setArrowDirection(UIMenuController::ArrowDirection::Default);
        }
    } else {
        target.size.height += L;
        // With the start near or above the top and the end below the bottom, neither edge has room
        // for the menu. The target is made to end at mid-view: with an offset of 1000, a height of
        // 400 and a start at 1020 it is 180 high and ends at 1200.
        if (s.y - o < 40 && e.y - o > F) target.size.height = o + F * 0.5 - s.y;
    }
    menu->setTargetRect(target, this);
    menu->setMenuVisible(true, true);
}

void DocumentView::showMenuForTable(Table* table) {
    if (!table) return;
    table->moveInsertionPointToStart(m_pSelectionRange->ipstart());
    table->moveInsertionPointToEnd(m_pSelectionRange->ipend());
    // The caret goes to the table's start and is placed there because showMenuAtInsertionPoint
    // takes its position from the caret, not from the selection that now spans the table.
    table->moveInsertionPointToStart(m_pInsertionPoint.get());
    placePointInItsContainer(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(true);
    showMenuAtInsertionPoint();
    setNeedsDisplay();
}

void DocumentView::hideMenu(bool animated) {
    UIMenuController::sharedMenuController()->setMenuVisible(false, animated);
}

void DocumentView::hideMenuIfShowing() {
    if (UIMenuController::sharedMenuController()->isMenuVisible()) hideMenu(false);
}

// --- the loupe and auto-scroll --------------------------------------------------------------

TextLoupeView* DocumentView::loop() {
    if (!_loop) _loop = TextLoupeView::Make();
    return _loop.get();
}

void DocumentView::willShowLoupe() {
    if (TextLoupeView* loupe = loop()) loupe->setViewref(this);
}

void DocumentView::didHideLoupe() {
    if (TextLoupeView* loupe = loop()) loupe->setViewref(nullptr);
}

void DocumentView::showLoupeWithStyle(bool rectangular) {
    TextLoupeView* loupe = loop();
    if (!loupe) return;
    loupe->clearCache();
    // The style has to be set before updateLoopWithLastTouchPoint runs at the end, since that
    // method reads it to decide between the finger's position and the dragged end's line. The
    // cache goes first, so that nothing drawn for an earlier showing is used again.
    loupe->setSelectionStyle(rectangular);
    loupe->setOrientation(int32_t(textInputOrientation));
    willShowLoupe();
    // The loupe goes into loopParentView if one is set, otherwise beside this view in its
    // superview. It is added just when it is not there yet, because this method also runs while
    // the loupe is already up. With no parent at all it is set up but not shown.
    UIView* parent = loopParentView ? loopParentView : superview();
    if (parent && loupe->superview() != parent) parent->addSubview(Ref<UIView>(loupe));
    updateLoopWithLastTouchPoint(lastPointTouched);
}

// Turns a held touch into caret dragging. User scrolling is switched off so that the finger moves
// the caret and not the content; the scroll timer moves the content at the edges instead. The
// caret is taken from the touch first, then the hidden selection is collapsed onto it, then the
// loupe is shown.
void DocumentView::longPressFired() {
    m_pSelectionRange->setSelected(false);
    spellErrorSelectionRange->setSelected(false);
    longPress = true;
    setScrollEnabled(false);
    setNeedsDisplay();
    if (scrollTimer == 0) startScrollTimer();
    updateInsertionPointFromPoint(lastPointTouched);
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    showLoupeWithStyle(false);
}

void DocumentView::showSelectionLoop(bool show) {
    if (show) {
        showLoupeWithStyle(true);
        return;
    }
    // Tests _loop directly, so hiding a loupe that was never made does not create one, and hiding
    // it twice does nothing the second time. Once it is off the screen it lets go of the view it
    // was magnifying.
    if (_loop && _loop->superview()) {
        _loop->removeFromSuperview();
        didHideLoupe();
    }
}

void DocumentView::updateLoopWithLastTouchPoint(Point point) {
    TextLoupeView* loupe = loop();
    if (!loupe) return;
    // The offsets first: the loupe places itself by them as its point is set.
    const Point offset = GetLoupeOffset();
    loupe->setXOffset(float(offset.x));
    loupe->setYOffset(float(offset.y));
    // Clears the height left by an earlier rectangular showing. The plain style keeps zero; the
    // rectangular one sets the height of the dragged end's line below.
    loupe->setLineHeight(0);
    if (loupe->selectionStyle() && selectedRangeStartOrEnd) {
        // The rectangular loupe sits on the dragged end's line, not on the finger.
        loupe->setTouchPoint({point.x, selectedRangeStartOrEnd->pt().y});
        loupe->setLineHeight(heightOfLineAtInsertionPoint(selectedRangeStartOrEnd.get()));
    } else {
        loupe->setTouchPoint(point);
    }
    loupe->setNeedsDisplay();
}

// Runs on each tick of the scroll timer, ten times a second. lastPointTouched is in content
// coordinates, so a resting finger has to be moved along with the content: both shift by 15 and
// their distance stays the same. That is why scrolling goes on while the finger is held still near
// an edge, at up to 150 points a second.
void DocumentView::checkForAutoScroll() {
    const double F = frame().size.height;
    Point o = contentOffset();
    const double y = lastPointTouched.y;
    // The loupe's cached picture was made for the old offset, so it is dropped before the loupe is
    // updated. _loop is tested directly because this call has no need to create one.
    auto follow = [this] {
        updateSelectionFromUpdatedPoint(lastPointTouched);
        if (_loop) _loop->clearCache();
        updateLoopWithLastTouchPoint(lastPointTouched);
    };
    // With an offset of 100, a view height of 400 and a touch at 475, the finger is 25 points
    // above the bottom edge, within the 29 that start scrolling. The offset becomes 115 and the
    // touch 490, which is again 25 from the edge.
    if (std::trunc(o.y + F - y) <= 29 && o.y < contentSize().height) {
        setContentOffset({o.x, o.y + 15}, false);
        lastPointTouched.y += 15;
        follow();
    }
    // Read again because the branch above may just have moved the content; the old value would
    // measure the top edge wrongly.
    o = contentOffset();
    if (std::trunc(lastPointTouched.y - o.y) <= -1 && o.y > 0) {
        // Near the top the step shrinks so that the offset does not go below zero: from 8 it goes
        // back by 8 to 0, and the test on o.y then ends the scrolling. Further down the step is
        // the full 15.
        const double step = o.y < 15 ? std::trunc(o.y) : 15;
        setContentOffset({o.x, o.y - step}, false);
        lastPointTouched.y -= step;
        follow();
    }
}

// --- timers and focus -----------------------------------------------------------------------

void DocumentView::startCaretTimer() {
    // The old timer is stopped before its handle is overwritten. Otherwise a second start would
    // leave the first timer repeating with no handle to stop it by, and the caret would blink out
    // of step.
    stopViewTimer(caretTimer);
    caretTimer = scheduleViewTimer(this, 0.5, true, [](DocumentView* view) { view->caretTimerFired(); });
}

void DocumentView::stopCaretTimer() { stopViewTimer(caretTimer); }

void DocumentView::startKeyboardTimer() {
    stopViewTimer(keyboardTimer);
    keyboardTimer = scheduleViewTimer(this, 0.5, false, [](DocumentView* view) { view->keyboardTimerFired(); });
}

void DocumentView::stopKeyboardTimer() { stopViewTimer(keyboardTimer); }

// Each call cancels the pending check and waits another 0.2 seconds, so a run of calls in quick
// succession leads to one check after the last of them.
void DocumentView::restartSpellTimer() {
    stopSpellTimer();
    spellTimer = scheduleViewTimer(this, 0.2, false, [](DocumentView* view) { view->spellCheckCurrentParagraph(); });
}

void DocumentView::stopSpellTimer() { stopViewTimer(spellTimer); }

// This is the long press: a touch that lasts half a second reaches longPressFired. The scroll
// delegate calls below stop it, so a touch that turns into scrolling does not also become a caret
// drag.
void DocumentView::startRangeTimer() {
    stopRangeTimer();
    rangeTimer = scheduleViewTimer(this, 0.5, false, [](DocumentView* view) { view->longPressFired(); });
}

void DocumentView::stopRangeTimer() { stopViewTimer(rangeTimer); }

void DocumentView::startScrollTimer() {
    stopScrollTimer();
    scrollTimer = scheduleViewTimer(this, 0.1, true, [](DocumentView* view) { view->checkForAutoScroll(); });
}

void DocumentView::stopScrollTimer() { stopViewTimer(scrollTimer); }

// The rectangular loupe waits 0.2 seconds, and scrolling within that time cancels it in the same
// way as the long press.
void DocumentView::startSelectionTimer() {
    stopSelectionTimer();
    selectionTimer = scheduleViewTimer(this, 0.2, false, [](DocumentView* view) { view->showSelectionLoop(true); });
}

void DocumentView::stopSelectionTimer() { stopViewTimer(selectionTimer); }

bool DocumentView::becomeFirstResponder() {
    const bool became = UIScrollView::becomeFirstResponder();
    didBecomeFirstResponder();
    return became;
}

void DocumentView::didBecomeFirstResponder() {
    startCaretTimer();
    caretEnabled = true;
    // Set before showMenu is called further down, which would otherwise take the keyboard for
    // hidden and ask the base class for first responder again.
    keyboardVisible = true;
    scrollCaretIntoView(true);
    if (m_pSelectionRange->selected()) showMenu();
    m_bShowSelectionUntilKeyboardAppears = false;
    setNeedsDisplay();
}

// Stops the blink and clears caretOn, so that the caret is not left standing in its lit phase.
// keyboardVisible is not touched here; didResignFirstResponder clears it and hides the menu.
bool DocumentView::resignFirstResponder() {
    stopCaretTimer();
    const bool resigned = UIScrollView::resignFirstResponder();
    caretEnabled = false;
    caretOn = false;
    setNeedsDisplay();
    return resigned;
}

void DocumentView::didResignFirstResponder() {
    caretEnabled = false;
    caretOn = false;
    keyboardVisible = false;
    hideMenu(false);
    setNeedsDisplay();
}

void DocumentView::scrollViewDidScroll(UIScrollView*) {
    stopRangeTimer();
    stopSelectionTimer();
    setNeedsDisplay();
}

void DocumentView::scrollViewDidEndDragging(UIScrollView*, bool willDecelerate) {
    // When the content will go on moving after the finger lifts, the menu is left to
    // scrollViewDidEndDecelerating. Showing it now would put it at a place the selection is about
    // to leave.
    if (m_pSelectionRange->selected() && !willDecelerate && isFirstResponder()) showMenu();
    stopRangeTimer();
    stopSelectionTimer();
}

void DocumentView::scrollViewDidEndDecelerating(UIScrollView*) {
    if (m_pSelectionRange->selected() && isFirstResponder()) showMenu();
}

void DocumentView::scrollViewDidEndScrollingAnimation(UIScrollView*) {
    // The flag is a single request: it is set before an animated scroll that should bring the menu
    // back and is cleared once that is done, so later animations do not raise a menu.
    if (!m_bReshowMenuAfterScroll) return;
    showMenu();
    m_bReshowMenuAfterScroll = false;
}

// --- spelling corrections -------------------------------------------------------------------

void DocumentView::handlePossibleSpellErrorTouched() {
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    const bool wasSelected = spellErrorSelectionRange->selected();
    spellErrorSelectionRange->setSelected(false);
    SelectionRange* error = paragraph ? paragraph->spellErrorFromInsertionPoint(m_pInsertionPoint.get()) : nullptr;
    if (!error) {
        if (m_pDocument && m_pDocument->firstDocumentObject()) {
            // With no misspelling here the range is left unselected and empty at the document's
            // start, so that it no longer names text from an earlier tap.
            DocumentObject* first = m_pDocument->firstDocumentObject();
            spellErrorSelectionRange->ipstart()->setParagraph(first);
            first->moveInsertionPointToStart(spellErrorSelectionRange->ipstart());
            spellErrorSelectionRange->ipend()->fromInsertionPoint(spellErrorSelectionRange->ipstart());
        }
        return;
    }
    // The paragraph keeps its misspellings by block: their ends name no paragraph of their own.
    Ref<SelectionRange> found = error->copy();
    // The paragraph is filled in on the copy, not on the range the paragraph keeps. The ends need
    // it for the comparison with the previous range and later, when spellCorrectionChosen makes
    // this range the selection to be replaced.
    for (InsertionPoint* end : {found->ipstart(), found->ipend()})
        if (!end->paragraph()) end->setParagraph(paragraph);
    // A second tap on the misspelling whose menu is up dismisses it.
    const bool same = wasSelected && found->ipstart()->isSameAs(spellErrorSelectionRange->ipstart()) &&
                      found->ipend()->isSameAs(spellErrorSelectionRange->ipend());
    // Stored after the comparison above, which needs the earlier ends. Moved up, this line would
    // make the tapped word equal to itself, and a tap on a different misspelling would dismiss the
    // menu instead of showing its guesses.
    spellErrorSelectionRange->fromSelectionRange(found.get());
    spellErrorSelectionRange->setSelected(!same);
    if (!same) showSpellCorrectionChoicesForErrorRange(found.get(), paragraph);
}

// Fills the shared menu with the guesses and shows it after a short delay. The item's title is the
// replacement itself, since spellCorrectionChosen writes the title into the text, so it must not
// be shortened or decorated. Guesses beyond kSpellCorrectionItems are dropped: of ten, the first
// seven are offered.
void DocumentView::showSpellCorrectionChoicesForErrorRange(SelectionRange* error, Paragraph* paragraph) {
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container || !error) return;
    const std::vector<std::u16string> guesses = container->guessesForErrorRange(error, paragraph);
    std::vector<Ref<UIMenuItem>> items;
    if (guesses.empty()) {
        const std::u16string title(stringtable::Lookup(u"NO_REPLACEMENTS_FOUND").value_or(u""));
        items.push_back(make<UIMenuItem>(String::create(title), "noReplacementsFound:"));
    } else {
        for (size_t k = 0; k < guesses.size() && k < size_t(kSpellCorrectionItems); ++k)
            items.push_back(make<UIMenuItem>(String::create(guesses[k]), kSpellCorrectionActions[k]));
    }
    UIMenuController::sharedMenuController()->setMenuItems(std::move(items));
    UIScrollView::becomeFirstResponder();
    afterDelayOnView(this, 0.2, [](DocumentView* view) { view->showSpellMenuAtInsertionPoint(); });
}

void DocumentView::showSpellMenuAtInsertionPoint() {
    // Checked when the delay is over, because a second tap, a correction or a long press may have
    // cleared the misspelling in the meantime.
    if (spellErrorSelectionRange->selected()) showMenuAtInsertionPoint();
}

void DocumentView::spellCorrectionChosen(UIMenuItem* item) {
    if (!item || !item->title()) return;
    Ref<String> replacement = item->title();
    // The correction is written as if typed over a selection: the misspelling becomes the
    // selection, so the write replaces it instead of inserting at the caret. Both ranges are
    // unselected afterwards, which also gives the menu back its ordinary items.
    m_pSelectionRange->fromSelectionRange(spellErrorSelectionRange.get());
    m_pSelectionRange->setSelected(true);
    writeCharacterAtCurrentInsertionPoint(replacement.get());
    m_pSelectionRange->setSelected(false);
    spellErrorSelectionRange->setSelected(false);
}

void DocumentView::noReplacementsFound(Object*) {
    spellErrorSelectionRange->setSelected(false);
    setNeedsDisplay();
}

// --- the system text input ------------------------------------------------------------------

Ref<InsertionPoint> DocumentView::pointOfPosition(UITextPosition* position) {
    auto* wrapped = dynamic_cast<UITextInputInsertionPoint*>(position);
    return wrapped ? wrapped->insertionPoint() : nullptr;
}

Ref<UITextPosition> DocumentView::positionAt(const InsertionPoint* point) const {
    return make<UITextInputInsertionPoint>(point);
}

namespace {

// The point, clamped to the document it names: a position the input system kept while the text
// changed under it may name a paragraph that has gone, or an index past its block's end. Such a
// point is taken to the document's end.
bool clampLightPointToDocument(Document* document, InsertionPoint* point) {
    if (!document || !point) return false;
    DocumentObject* paragraph = point->paragraph();
    bool attached = paragraph != nullptr;
    // Climbs from the paragraph to the document and asks at each level whether the parent still
    // lists the child. A parent pointer alone is not enough, since a removed object may still hold
    // one. Reaching an object without a parent before the document also counts as detached.
    for (const BaseChildObject* node = paragraph; attached && node && node != document; node = node->parent())
        attached = node->parent() && node->parent()->indexOfObject(node) != kLightNotFound;
    Block* block = point->block();
    auto* text = cast<Paragraph>(paragraph);
    // An index equal to the block's length is valid, being the place after its last character. In
    // a block of 5 characters an index of 5 is kept, while 6 sends the point to the end of the
    // document, not to the end of the block.
    if (attached && text && block && text->indexOfObject(block) != kLightNotFound &&
        point->uiBlockIndex() <= uint32_t(block->blockLength()))
        return true;
    // An empty paragraph has no block for a point to name, so such a point is good as it stands
    // and must not be sent to the document's end.
    if (attached && text && !block && text->blockCount() == 0) return true;
    DocumentObject* last = document->lastDocumentObject();
    if (!last) return false;
    point->setParagraph(last);
    last->moveInsertionPointToEnd(point);
    return true;
}

}  // namespace

bool DocumentView::hasText() const { return m_pDocument && !m_pDocument->isEmpty(); }

void DocumentView::insertText(const std::u16string& text) {
    Ref<String> written = String::create(text);
    // Special characters get the first say; when they are handled there, nothing is written and
    // any provisional text is left as it is.
    if (text.empty() || handleSpecialCharacters(written.get())) {
        setNeedsDisplay();
        return;
    }
    // Typed text takes the place of the provisional text. Marking an empty string deletes it and
    // clears the range, so there is nothing left for unmarkText to commit; without this the
    // provisional text would stay in front of the typed text.
    if (rangeOfMarkedText) {
        setMarkedText(u"", UINT32_MAX, 0);
        unmarkText();
    }
    writeCharacterAtCurrentInsertionPoint(written.get());
    rememberCaretX();
    setNeedsDisplay();
}

void DocumentView::deleteBackward() {
    deleteCharacterBeforeCurrentInsertionPoint(true, true);
    rememberCaretX();
    setNeedsDisplay();
}

void DocumentView::deleteForward() {
    if (!m_pSelectionRange->selected()) {
        // The character after the caret as the selection Backspace takes, so that its undo is a
        // deletion's. At a paragraph's end that is its mark, and the next paragraph joins it; a
        // step into a table, out of a cell or past the document's end takes nothing.
        DocumentObject* paragraph = m_pInsertionPoint->paragraph();
        auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
        if (!container || !cast<Paragraph>(paragraph)) return;
        Ref<InsertionPoint> after = m_pInsertionPoint->copy();
        // The step is tried on a copy, so the caret does not move when the deletion is refused.
        if (!container->moveForwards(after.get()) || !after->paragraph() || after->paragraph()->parent() != container ||
            !cast<Paragraph>(after->paragraph()))
            return;
        // With the selection set, deleteBackward removes it. A selection that was shown already
        // skips this block, so both delete keys then do the same.
        selectRange(m_pInsertionPoint.get(), after.get());
    }
    deleteBackward();
}

void DocumentView::selectionWillChange() {
    if (UITextInputDelegate* delegate = inputDelegate()) delegate->selectionWillChange(this);
}

void DocumentView::selectionDidChange() {
    if (UITextInputDelegate* delegate = inputDelegate()) delegate->selectionDidChange(this);
}

Ref<UITextPosition> DocumentView::beginningOfDocument() {
    // Without a document the position is still returned, but its point names no paragraph. Callers
    // get an object in either case, and clampLightPointToDocument sorts such a point out when it
    // comes back.
    Ref<InsertionPoint> point = make<InsertionPoint>();
    if (DocumentObject* first = m_pDocument ? m_pDocument->firstDocumentObject() : nullptr) {
        point->setParagraph(first);
        first->moveInsertionPointToStart(point.get());
        placePointInItsContainer(point.get());
    }
    return positionAt(point.get());
}

Ref<UITextPosition> DocumentView::endOfDocument() {
    Ref<InsertionPoint> point = make<InsertionPoint>();
    if (DocumentObject* last = m_pDocument ? m_pDocument->lastDocumentObject() : nullptr) {
        point->setParagraph(last);
        last->moveInsertionPointToEnd(point.get());
        placePointInItsContainer(point.get());
    }
    return positionAt(point.get());
}

Ref<UITextPosition> DocumentView::positionFromPosition(UITextPosition* position, int32_t offset) {
    Ref<InsertionPoint> point = pointOfPosition(position);
    // A position this view cannot read, or cannot bring back into the document, gives the
    // document's end instead of null.
    if (!point || !clampLightPointToDocument(m_pDocument.get(), point.get())) return endOfDocument();
    DocumentObjectContainer* container = containerOfLightPoint(point.get());
    if (container) {
        // One of the two loops runs, depending on the sign of the offset; for zero neither does.
        // Either stops early when the container cannot move further, so an offset that is too
        // large gives the last place reached. The steps are made by the container, not the
        // paragraph, so they can cross from one paragraph to the next.
        for (int32_t k = 0; k < offset && container->moveForwards(point.get()); ++k) {
        }
        for (int32_t k = 0; k > offset && container->moveBackwards(point.get()); --k) {
        }
        container->updateInsertionPointPosition(point.get());
    }
    return positionAt(point.get());
}

Ref<UITextPosition> DocumentView::positionFromPositionInDirectionOffset(UITextPosition* position, int32_t direction,
                                                                        int32_t offset) {
    Ref<InsertionPoint> point = pointOfPosition(position);
    if (!point || !clampLightPointToDocument(m_pDocument.get(), point.get())) return endOfDocument();
    DocumentObjectContainer* container = containerOfLightPoint(point.get());
    if (!container) return positionAt(point.get());
    switch (direction) {
        case 2:  // right
        case 3:  // left
            for (int32_t k = 0; k < offset; ++k)
                if (!(direction == 2 ? container->moveForwards(point.get()) : container->moveBackwards(point.get())))
                    break;
            placePointInItsContainer(point.get());
            // Moving sideways records the new x in lastPointTouched, while the vertical cases
            // leave that value as it was. The point is placed first, since its pt would otherwise
            // still be that of the old character.
            lastPointTouched.x = point->pt().x;
            break;
        case 4:  // up
        case 5:  // down
            for (int32_t k = 0; k < offset; ++k) {
                if (direction == 4) moveInsertionPointUp(point.get());
                else moveInsertionPointDown(point.get());
            }
            placePointInItsContainer(point.get());
            break;
        default: break;
    }
    return positionAt(point.get());
}

// The ends are taken in the order given and are not sorted. A position that cannot be read leaves
// its end as a new SelectionRange has it.
Ref<UITextRange> DocumentView::textRangeFromPosition(UITextPosition* from, UITextPosition* to) {
    Ref<SelectionRange> range = make<SelectionRange>();
    if (Ref<InsertionPoint> start = pointOfPosition(from)) range->ipstart()->fromInsertionPoint(start.get());
    if (Ref<InsertionPoint> end = pointOfPosition(to)) range->ipend()->fromInsertionPoint(end.get());
    return make<UITextInputSelectionRange>(range.get());
}

// Gives -1 when the first position comes earlier, 1 when it comes later and 0 when they are the
// same or one cannot be read. The cheapest test that can decide is used: indexes within one block,
// so 3 against 7 gives -1, then the paragraph's own comparison, then the document's order.
int DocumentView::comparePosition(UITextPosition* position, UITextPosition* other) {
    Ref<InsertionPoint> a = pointOfPosition(position);
    Ref<InsertionPoint> b = pointOfPosition(other);
    if (!a || !b || a->isSameAs(b.get())) return 0;
    if (a->paragraph() == b->paragraph()) {
        auto* paragraph = cast<Paragraph>(a->paragraph());
        if (a->block() == b->block()) return b->uiBlockIndex() <= a->uiBlockIndex() ? 1 : -1;
        if (paragraph) return paragraph->compareInsertionPoint(a.get(), b.get());
    }
    if (!m_pDocument) return 0;
    // The document's order of the two places.
    return m_pDocument->insertionPoint1(a.get(), b.get()) ? -1 : 1;
}

int32_t DocumentView::offsetFromPosition(UITextPosition* from, UITextPosition* to) {
    Ref<InsertionPoint> a = pointOfPosition(from);
    Ref<InsertionPoint> b = pointOfPosition(to);
    if (!a || !b || !clampLightPointToDocument(m_pDocument.get(), a.get()) ||
        !clampLightPointToDocument(m_pDocument.get(), b.get()))
        return 0;
    if (a->paragraph() == b->paragraph()) {
        auto* paragraph = cast<Paragraph>(a->paragraph());
        // Within a paragraph the result is signed and counts across its blocks: from character 7
        // to character 3 it is -4.
        return paragraph ? paragraph->charIndexOfInsertionPoint(b.get()) - paragraph->charIndexOfInsertionPoint(a.get())
                         : 0;
    }
    DocumentObjectContainer* container = containerOfLightPoint(a.get());
    if (!container) return 0;
    Ref<SelectionRange> range = make<SelectionRange>();
    range->ipstart()->fromInsertionPoint(a.get());
    range->ipend()->fromInsertionPoint(b.get());
    // The range handed to charactersInSelectionRange is put in document order first, whichever way
    // round the positions came.
    if (m_pDocument->insertionPoint1(b.get(), a.get())) {
        range->ipstart()->fromInsertionPoint(b.get());
        range->ipend()->fromInsertionPoint(a.get());
    }
    // The count is unsigned, so it is capped before the conversion; a larger value would otherwise
    // turn negative.
    return int32_t(std::min<uint32_t>(container->charactersInSelectionRange(range.get()), INT32_MAX));
}

std::u16string DocumentView::textInRange(UITextRange* range) {
    auto* wrapped = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!wrapped || !m_pDocument) return {};
    Ref<SelectionRange> selection = wrapped->GetSelectionRange();
    // The input system may ask about a range it stored before an edit, so both ends are brought
    // back into the document before the text is read. If that is impossible, the answer is an
    // empty string.
    if (!clampLightPointToDocument(m_pDocument.get(), selection->ipstart()) ||
        !clampLightPointToDocument(m_pDocument.get(), selection->ipend()))
        return {};
    Ref<String> text = m_pDocument->textFromSelection(selection.get());
    return text ? std::u16string(text->view()) : std::u16string();
}

// Makes the range the view's selection and writes over it. An empty range is not marked as
// selected, so the text is inserted at the caret, which has been moved to the range's start. The
// selection is switched off again afterwards in both cases.
void DocumentView::replaceRange(UITextRange* range, const std::u16string& text) {
    auto* wrapped = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!wrapped || !m_pDocument) return;
    Ref<SelectionRange> selection = wrapped->GetSelectionRange();
    if (!clampLightPointToDocument(m_pDocument.get(), selection->ipstart()) ||
        !clampLightPointToDocument(m_pDocument.get(), selection->ipend()))
        return;
    m_pSelectionRange->fromSelectionRange(selection.get());
    m_pSelectionRange->setSelected(!selection->isEmpty());
    m_pInsertionPoint->fromInsertionPoint(selection->ipstart());
    Ref<String> written = String::create(text);
    writeCharacterAtCurrentInsertionPoint(written.get());
    m_pSelectionRange->setSelected(false);
}

// Returned even when no selection is shown, in which case the range should stand collapsed at the
// caret. That is why methods such as setMarkedText and unmarkText copy the caret into
// m_pSelectionRange as well as unselecting it.
Ref<UITextRange> DocumentView::selectedTextRange() { return make<UITextInputSelectionRange>(m_pSelectionRange.get()); }

void DocumentView::setSelectedTextRange(UITextRange* range) {
    auto* wrapped = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!wrapped || !m_pDocument) return;
    Ref<SelectionRange> next = wrapped->GetSelectionRange();
    if (!clampLightPointToDocument(m_pDocument.get(), next->ipstart()) ||
        !clampLightPointToDocument(m_pDocument.get(), next->ipend()))
        return;
    selectionWillChange();
    // Copied before it is overwritten, because the caret's place below depends on which end
    // differs from the earlier selection.
    Ref<SelectionRange> previous = m_pSelectionRange->copy();
    m_pSelectionRange->fromSelectionRange(next.get());
    if (!next->ipstart()->isSameAs(next->ipend())) {
        m_pSelectionRange->setSelected(true);
        placePointInItsContainer(m_pSelectionRange->ipstart());
        placePointInItsContainer(m_pSelectionRange->ipend());
        // The caret goes to the end that moved.
        const bool startStayed = previous->ipstart()->isSameAs(next->ipstart());
        // Going from 3–8 to 3–10 leaves the start in place, so the caret goes to 10. Going from
        // 3–8 to 1–8 puts it at 1. When both ends have moved, the start is used.
        m_pInsertionPoint->fromInsertionPoint(startStayed ? m_pSelectionRange->ipend() : m_pSelectionRange->ipstart());
    } else {
        m_pInsertionPoint->fromInsertionPoint(next->ipstart());
        m_pSelectionRange->setSelected(false);
        hideMenu(false);
    }
    placePointInItsContainer(m_pInsertionPoint.get());
    selectionDidChange();
    scrollCaretIntoView(true);
    setNeedsDisplay();
}

Ref<UITextRange> DocumentView::markedTextRange() {
    // A null range means there is no provisional text. setMarkedText and unmarkText set the range
    // back to null when that text is gone, and insertText and deleteMarkedRange test it for the
    // same purpose.
    if (!rangeOfMarkedText) return nullptr;
    return make<UITextInputSelectionRange>(rangeOfMarkedText.get());
}

void DocumentView::deleteMarkedRange() {
    if (!rangeOfMarkedText || !m_pDocument) return;
    // The marked range may have been left stale by edits the input method did not see: it is cut
    // to the document and never reaches past the text it marks.
    clampLightPointToDocument(m_pDocument.get(), rangeOfMarkedText->ipstart());
    clampLightPointToDocument(m_pDocument.get(), rangeOfMarkedText->ipend());
    // Clamping moves each end on its own, so the end may now come before the start. The range is
    // then collapsed at its start and nothing is deleted, instead of removing text between two
    // places that no longer belong together.
    if (m_pDocument->insertionPoint1(rangeOfMarkedText->ipend(), rangeOfMarkedText->ipstart()))
        rangeOfMarkedText->ipend()->fromInsertionPoint(rangeOfMarkedText->ipstart());
    const bool showing = m_pSelectionRange->selected();
    Ref<SelectionRange> marked = rangeOfMarkedText->copy();
    if (!marked->isEmpty()) {
        DocumentObjectContainer* start = containerOfLightPoint(marked->ipstart());
        DocumentObjectContainer* end = containerOfLightPoint(marked->ipend());
        // Normally the start's container does the deletion. If the range begins in a table cell
        // and ends in another container, the cell cannot reach the end, so the container that
        // holds the table is used.
        DocumentObjectContainer* container = start;
        if (start != end)
            if (auto* cell = cast<TableCell>(start))
                if (Table* table = cell->parentTable()) container = cast<DocumentObjectContainer>(table->parent());
        if (container) container->deleteCharactersInRange(marked.get(), !showing);
        if (auto* paragraph = cast<Paragraph>(marked->ipend()->paragraph())) paragraph->recalculateLines();
        if (auto* paragraph = cast<Paragraph>(marked->ipstart()->paragraph())) paragraph->recalculateLines();
    }
    // Leaves the marked range in being but empty, with the caret at its start. The callers rely on
    // both: setMarkedText reads the start from the range to put the new text there, and unmarkText
    // writes at the caret. The view's selection is left to them.
    rangeOfMarkedText->fromInsertionPoint(marked->ipstart());
    m_pInsertionPoint->fromInsertionPoint(marked->ipstart());
}

// Replaces the provisional text of an input method, or starts it at the caret or over the
// selection. The last argument, the length of a selection inside the marked text, is not used, so
// there is a caret but no inner selection. An empty text ends the marking.
void DocumentView::setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t) {
    if (!m_pDocument) return;
    // A copy, because the write below moves the caret to the end of the new text while the marked
    // range must still begin here. It is taken again after a deletion, which may have moved the
    // place.
    Ref<InsertionPoint> start =
        (m_pSelectionRange->selected() ? m_pSelectionRange->ipstart() : m_pInsertionPoint.get())->copy();
    Ref<String> marked = String::create(text);
    const bool hadMarked = rangeOfMarkedText != nullptr;
    if (hadMarked) {
        // The old provisional text goes first, so that the new one takes its place.
        deleteMarkedRange();
        start = rangeOfMarkedText->ipstart()->copy();
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        m_pSelectionRange->setSelected(false);
    } else if (m_pSelectionRange->selected()) {
        // A shown selection is replaced: its deletion is a step of its own.
        deleteCharacterBeforeCurrentInsertionPoint(true, true, false);
        start = m_pInsertionPoint->copy();
    }
    if (!text.empty()) {
        writeCharacterAtCurrentInsertionPoint(marked.get(), false);
        recalculateLinesForParagraph(cast<Paragraph>(m_pInsertionPoint->paragraph()));
    }
    if (text.empty()) {
        rangeOfMarkedText = nullptr;
    } else {
        rangeOfMarkedText = make<SelectionRange>();
        rangeOfMarkedText->ipstart()->fromInsertionPoint(start.get());
        rangeOfMarkedText->ipend()->fromInsertionPoint(m_pInsertionPoint.get());
        placePointInItsContainer(rangeOfMarkedText->ipend());
        // The caret within the marked text; a location past its end stops at its end.
        if (selectedLocation != UINT32_MAX && selectedLocation < text.size()) {
            m_pInsertionPoint->fromInsertionPoint(start.get());
            if (auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph())) {
                for (uint32_t k = 0; k < selectedLocation && paragraph->moveForwards(m_pInsertionPoint.get()); ++k) {
                }
            }
        }
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        m_pSelectionRange->setSelected(false);
        placePointInItsContainer(m_pInsertionPoint.get());
    }
    // Kept because unmarkText takes the provisional text out of the document and writes this
    // string in its place.
    markedTextString = marked;
    setNeedsDisplay();
}

// Turns provisional text into final text by deleting it and writing the same string again.
// setMarkedText wrote it with false as the last argument and this write passes true; the boundary
// set first parts it from earlier undo steps.
void DocumentView::unmarkText() {
    if (!rangeOfMarkedText) return;
    setUndoBoundary();
    deleteMarkedRange();
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    // The string is taken into a local and the marked state is cleared before the write, so code
    // that runs during the write already finds no marked range.
    Ref<String> committed = markedTextString;
    markedTextString = nullptr;
    rangeOfMarkedText = nullptr;
    if (committed && committed->length() > 0) {
        writeCharacterAtCurrentInsertionPoint(committed.get(), true);
        recalculateLinesForParagraph(cast<Paragraph>(m_pInsertionPoint->paragraph()));
    }
}

Rect DocumentView::firstRectForRange(UITextRange* range) {
    auto* wrapped = dynamic_cast<UITextInputSelectionRange*>(range);
    if (!wrapped) return {};
    Ref<SelectionRange> selection = wrapped->GetSelectionRange();
    // The ends are placed first, since the range may have been made before the last layout. The
    // result reaches from the top of the start's line to the bottom of the end's line: with ends
    // at (10, 50) and (60, 50) and a line height of 20 it is 50 wide and 20 high.
    placePointInItsContainer(selection->ipstart());
    placePointInItsContainer(selection->ipend());
    const Point s = selection->ipstart()->pt();
    const Point e = selection->ipend()->pt();
    return RectMake(s.x, s.y, e.x - s.x, e.y - s.y + heightOfLineAtInsertionPoint(selection->ipend()));
}

Rect DocumentView::caretRectForPosition(UITextPosition* position) {
    Ref<InsertionPoint> point = pointOfPosition(position);
    return point ? caretRectForInsertionPoint(point.get()) : Rect{};
}

Ref<Dictionary> DocumentView::textStylingAtPosition(UITextPosition* position) {
    Ref<MutableDictionary> styling = MutableDictionary::create();
    Ref<InsertionPoint> point = pointOfPosition(position);
    StyleObject* style = point && point->block() ? point->block()->style() : nullptr;
    // A position without a block, as in an empty paragraph, gives an empty dictionary and not
    // null. The font entry is left out when the style yields no name, so readers must not count on
    // it.
    if (!style) return styling;
    if (Ref<String> face = GetFontNameFromStyle(style)) styling->setObjectForKey(face, String::literal(u"font"));
    styling->setObjectForKey(make<Number>(double(style->fontSize())), String::literal(u"size"));
    styling->setObjectForKey(make<Number>(style->color()), String::literal(u"color"));
    styling->setObjectForKey(make<Number>(style->backColor()), String::literal(u"backgroundColor"));
    return styling;
}

// --- the tokenizer --------------------------------------------------------------------------

bool DocumentView::isPositionWithinTextUnitInDirection(UITextPosition* position, UITextGranularity granularity,
                                                       int32_t direction) {
    // Words are the one unit tested here; for other units the answer is true. Direction 0 is
    // forwards and 1 backwards, as in the system's storage directions: going forwards from a
    // word's end, or backwards from its start, leaves the word.
    if (granularity != UITextGranularity::Word) return true;
    Ref<InsertionPoint> point = pointOfPosition(position);
    auto* paragraph = point ? cast<Paragraph>(point->paragraph()) : nullptr;
    if (!paragraph || !clampLightPointToDocument(m_pDocument.get(), point.get())) return true;
    if (direction == 0) return !paragraph->insertionPointIsAtEndOfWord(point.get());
    if (direction == 1) return !paragraph->insertionPointIsAtStartOfWord(point.get());
    return true;
}

// Finds the boundary by the method below and compares places: a position is at the boundary when
// the search ends where it began. Units for which the search gives null, such as sentences,
// therefore answer false.
bool DocumentView::isPositionAtBoundaryInDirection(UITextPosition* position, UITextGranularity granularity,
                                                   int32_t direction) {
    Ref<UITextPosition> boundary = positionFromPositionToBoundaryInDirection(position, granularity, direction);
    Ref<InsertionPoint> a = pointOfPosition(position);
    Ref<InsertionPoint> b = pointOfPosition(boundary.get());
    return a && b && a->isSameAs(b.get());
}

Ref<UITextPosition> DocumentView::positionFromPositionToBoundaryInDirection(UITextPosition* position,
                                                                            UITextGranularity granularity,
                                                                            int32_t direction) {
    Ref<InsertionPoint> point = pointOfPosition(position);
    if (!point || !m_pDocument || !clampLightPointToDocument(m_pDocument.get(), point.get())) return nullptr;
    DocumentObject* object = point->paragraph();
    auto* paragraph = cast<Paragraph>(object);
    auto* container = containerOfLightPoint(point.get());
    switch (granularity) {
        case UITextGranularity::Word: {
            if (!paragraph || !container) return positionAt(point.get());
            if (direction == 0) {
                // When the paragraph has no further boundary, the search goes on into the next
                // object and stops at its start. With no next object the point stays where the
                // paragraph left it, at the end of the document.
                if (!paragraph->moveInsertionPointToNextWordBoundary(point.get()))
                    if (DocumentObject* next = m_pDocument->nextDocumentObject(paragraph)) {
                        point->setParagraph(next);
                        next->moveInsertionPointToStart(point.get());
                    }
            } else if (direction == 1) {
                if (!paragraph->moveInsertionPointToPreviousWordBoundary(point.get()))
                    if (DocumentObject* previous = m_pDocument->previousDocumentObject(paragraph)) {
                        point->setParagraph(previous);
                        previous->moveInsertionPointToEnd(point.get());
                        if (auto* text = cast<Paragraph>(previous)) text->moveToEndOfPreviousWord(point.get());
                    }
            }
            placePointInItsContainer(point.get());
            return positionAt(point.get());
        }
        case UITextGranularity::Sentence: return nullptr;
        case UITextGranularity::Paragraph: {
            // Forwards leads to the start of the next object, not to the end of this one; the last
            // object has no next, so its own end is used. Other directions count as backwards and
            // lead to the end of the previous object, or to the start of the first.
            if (direction == 0) {
                if (DocumentObject* next = m_pDocument->nextDocumentObject(object)) {
                    point->setParagraph(next);
                    next->moveInsertionPointToStart(point.get());
                } else if (object) {
                    object->moveInsertionPointToEnd(point.get());
                }
            } else {
                if (DocumentObject* previous = m_pDocument->previousDocumentObject(object)) {
                    point->setParagraph(previous);
                    previous->moveInsertionPointToEnd(point.get());
                } else if (object) {
                    object->moveInsertionPointToStart(point.get());
                }
            }
            placePointInItsContainer(point.get());
            return positionAt(point.get());
        }
        case UITextGranularity::Line: {
            Line* line = paragraph ? paragraph->getLineFromBlock(point->block(), point->uiBlockIndex()) : nullptr;
            if (!line || !container) return positionAt(point.get());
            // Forwards and right lead to the line's end, backwards and left to its start, and both
            // record the new x as sideways movement does.
            if (direction == 0 || direction == 2) {
                point->setBlock(line->endBlock());
                point->setUiBlockIndex(line->uiEndIndexWithinBlock());
                // A line closed by a hard break keeps the end block and index just set. For a
                // wrapped line the container finds the place within that line instead, and the
                // point then takes one step back.
                if (!line->endsWithHardBreak()) {
                    container->insertionPoint(point.get(), line, 100000);
                    paragraph->moveBackwards(point.get());
                }
                placePointInItsContainer(point.get());
                lastPointTouched.x = point->pt().x;
            } else if (direction == 1 || direction == 3) {
                point->setBlock(line->startBlock());
                point->setUiBlockIndex(line->uiStartIndexWithinBlock());
                placePointInItsContainer(point.get());
                lastPointTouched.x = point->pt().x;
            } else {
                // For the remaining directions the position names the paragraph but no block or
                // index, so it marks no exact place in the text.
                Ref<InsertionPoint> only = make<InsertionPoint>();
                only->setParagraph(paragraph);
                return positionAt(only.get());
            }
            return positionAt(point.get());
        }
        default: {
            Ref<InsertionPoint> none = make<InsertionPoint>();
            return positionAt(none.get());
        }
    }
}

Ref<UITextRange> DocumentView::rangeEnclosingPositionInDirection(UITextPosition* position,
                                                                 UITextGranularity granularity, int32_t direction) {
    Ref<SelectionRange> range = make<SelectionRange>();
    if (granularity != UITextGranularity::Word) return make<UITextInputSelectionRange>(range.get());
    Ref<InsertionPoint> point = pointOfPosition(position);
    auto* paragraph = point ? cast<Paragraph>(point->paragraph()) : nullptr;
    if (!paragraph || !clampLightPointToDocument(m_pDocument.get(), point.get())) return nullptr;
    // Null tells the caller that no word lies on that side: nothing follows a word's end going
    // forwards, and nothing precedes its start going backwards. For units other than words the
    // answer is an empty range instead.
    if (direction == 0 && paragraph->insertionPointIsAtEndOfWord(point.get())) return nullptr;
    if (direction == 1 && paragraph->insertionPointIsAtStartOfWord(point.get())) return nullptr;
    // The word's range without the view's own selection or its delegate's notice.
    DocumentViewProtocol* delegate = _documentViewDelegate;
    // The delegate is put back right after the call. A return added between these lines would
    // leave the view without its delegate, so the three steps have to stay together.
    _documentViewDelegate = nullptr;
    selectRange(range.get(), point.get());
    _documentViewDelegate = delegate;
    return make<UITextInputSelectionRange>(range.get());
}

}  // namespace tsr
