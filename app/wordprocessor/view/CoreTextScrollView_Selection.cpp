// The document view's selection commands (a range, the word or paragraph at the insertion point,
// the whole document, the insertion point under a touch), the input system told around every
// selection change, and the view's life as first responder: a panel that takes the focus for a
// while can leave the selection standing, and a shape's text being edited gives up the focus
// without the document view taking it back meanwhile.
#include <cstdint>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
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

namespace tsr {

namespace {

// The model's words run from space to space, so "here." holds its full stop and "(see" its
// bracket; a person's double tap means the word without them. Punctuation inside ("dog's") stays,
// and a run of nothing but punctuation is kept whole.
Ref<DocumentRange> withoutPunctuationAtItsEnds(Document1* document, const Ref<DocumentRange>& word) {
    uint32_t start = word->GetStart()->GetGlyphOffset(), end = word->GetEnd()->GetGlyphOffset();
    const auto punctuation = [&](uint32_t at) {
        return DocumentPosition::CharIsSpace(document->GetCharacterAtOffset(at), true);
    };
    // Both ends are glyph offsets with the end exclusive, so the last character is read at e - 1.
    // "(see)." at 10 to 16 has e fall to 14 and s rise to 11, which leaves "see" at 11 to 14.
    uint32_t s = start, e = end;
    while (e > s && punctuation(e - 1)) --e;
    while (s < e && punctuation(s)) ++s;
    // A word of punctuation alone, such as "..." at 5 to 8, has e fall to 5 and meet s, and the
    // word comes back whole. An untouched word comes back as the same range object.
    if (s == e || (s == start && e == end)) return word;
    Ref<DocumentRange> trimmed = document->newRange(s, e);
    if (!trimmed) return word;
    // The new range is made from offsets alone, so each end takes over the table level of the
    // word's own end.
    trimmed->GetStart()->SetTableLevel(word->GetStart()->GetTableLevel());
    trimmed->GetEnd()->SetTableLevel(word->GetEnd()->GetTableLevel());
    return trimmed;
}

}  // namespace

// Goes before a change of the selection, with selectionDidChange after it; without an input
// delegate both do nothing.
void CoreTextScrollView::selectionWillChange() {
    if (UITextInputDelegate* delegate = inputDelegate()) delegate->selectionWillChange(this);
}

void CoreTextScrollView::selectionDidChange() {
    if (UITextInputDelegate* delegate = inputDelegate()) delegate->selectionDidChange(this);
}

void CoreTextScrollView::SelectRange(const DocumentRange* range) {
    DocumentInfo* info = documentInfo();
    if (!info || !range) return;
    Ref<CoreTextRange> wrapped = CoreTextRange::initWithDocumentRange(range);
    doSetSelectedTextRange(wrapped.get(), false);
    // GetPointFromDocumentPosition reads this flag when its caller passes none, so it is set
    // before the cursor is placed.
    info->setFavoursStartOfLine(true);
    updateCursorPosition();
}

void CoreTextScrollView::SelectWordAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint() || !info->document()) return;
    // The cache is cleared and the word looked up on a copy, which leaves the document's own
    // insertion point as it was.
    Ref<DocumentPosition> at = info->insertionPoint()->copy();
    at->ClearCache();
    Ref<DocumentRange> word = at->GetWordRange(true, false);
    if (word) word = withoutPunctuationAtItsEnds(info->document(), word);
    // With no word here the selection becomes an empty range at the insertion point: offset 12
    // gives 12 to 12.
    if (!word) {
        const uint32_t offset = at->GetGlyphOffset();
        word = info->document()->newRange(offset, offset);
    }
    if (!word) return;
    Ref<CoreTextRange> wrapped = CoreTextRange::initWithDocumentRange(word.get());
    doSetSelectedTextRange(wrapped.get(), false);
    info->setFavoursStartOfLine(true);
    updateCursorPosition();
}

void CoreTextScrollView::SelectParagraphAtInsertionPoint() {
    DocumentInfo* info = documentInfo();
    if (!info || !info->insertionPoint() || !info->document()) return;
    // Starts as an empty range at the insertion point, whose two ends are then moved apart, the
    // start backwards and the end forwards.
    const uint32_t offset = info->insertionPoint()->GetGlyphOffset();
    Ref<DocumentRange> paragraph = info->document()->newRange(offset, offset);
    if (!paragraph) return;
    // The table level is set before the moves, so that both ends set out from the same table
    // nesting as the insertion point.
    paragraph->GetStart()->SetTableLevel(info->insertionPoint()->GetTableLevel());
    paragraph->GetEnd()->SetTableLevel(info->insertionPoint()->GetTableLevel());
    paragraph->GetStart()->MoveToParagraphEnd(true);
    paragraph->GetEnd()->MoveToParagraphEnd(false);
    Ref<CoreTextRange> wrapped = CoreTextRange::initWithDocumentRange(paragraph.get());
    setSelectedTextRange(wrapped.get());
    info->setFavoursStartOfLine(true);
    updateCursorPosition();
}

void CoreTextScrollView::SelectDocument() {
    DocumentInfo* info = documentInfo();
    Document1* document = info ? info->document() : nullptr;
    // An empty document is left alone: the end computed below would lie one before its start.
    if (!document || document->GetGlyphLength() == 0) return;
    Ref<DocumentRange> all =
        document->newRange(document->GetGlyphOffset(), document->GetGlyphOffset() + document->GetGlyphLength() - 1);
    if (!all) return;
    all->GetStart()->MoveToStart();
    all->GetEnd()->MoveToEnd();
    // Set directly and ahead of the selection; the loupe and the visible pages are not touched
    // here, as they would be by SetParagraphBasedSelection with updateLoupe on.
    m_bParagraphBasedSelection = true;
    Ref<CoreTextRange> wrapped = CoreTextRange::initWithDocumentRange(all.get());
    setSelectedTextRange(wrapped.get());
    info->setFavoursStartOfLine(true);
    updateCursorPosition();
}

// The point is in text units measured from the page's own corner, not from the document's top.
void CoreTextScrollView::SetInsertionPointFromPoint(Point point, CoreTextPageInfo* page, bool show) {
    DocumentInfo* info = documentInfo();
    if (!info || !page || !info->insertionPoint()) return;
    selectionWillChange();
    info->UpdateInsertionPointFromPointOnPage(point, page);
    selectionDidChange();
    // Kept relative to the whole document: the page's top is converted from view units to text
    // units and added. A touch at y 50 on a page whose top lies at 800 text units is stored as
    // 850; x stays relative to the page.
    m_lastTouchedPoint = {point.x, point.y + PixelsToTextUnits(YFromPage(page->pageNumber()))};
    SetParagraphBasedSelection(false, false);
    if (info->GetSelectionRange()) SetCursorPosition(info->GetSelectionRange(), show, true);
}

void CoreTextScrollView::SetParagraphBasedSelection(bool on, bool updateLoupe) {
    // An unchanged mode returns here even with updateLoupe on, so repeated calls cause no redraw.
    if (m_bParagraphBasedSelection == on) return;
    m_bParagraphBasedSelection = on;
    if (!updateLoupe) return;
    // Whole paragraphs show their block and knobs instead of the loupe's line.
    showSelectionLoop(!on);
    updateVisiblePages();
}

// Compares the dragged position object itself with the selection's end, not their offsets, so the
// two ends stay distinct even when they meet at one offset.
bool CoreTextScrollView::GetDraggingSelectionEnd() const {
    const DocumentInfo* info = documentInfo();
    return info && info->GetSelectionRange() && m_pDraggedSelectionStartOrEnd &&
           m_pDraggedSelectionStartOrEnd == info->GetSelectionRange()->GetEnd();
}

bool CoreTextScrollView::becomeFirstResponder() {
    // Asked before the base class call, since afterwards a focus just gained looks the same as one
    // already held.
    const bool was = isFirstResponder();
    const bool became = UIScrollView::becomeFirstResponder();
    if (m_viewDelegate) m_viewDelegate->coreTextScrollViewDidBecomeFirstResponder();
    // Armed again on each call, so a caller that cleared it to keep the selection standing does so
    // only until this view is next asked to take the focus.
    m_bHideSelectionOnNextResignation = true;
    // Taking the keys shows the caret again (resigning hid it) and ends a floating object's
    // selection; a view that held them already keeps what it shows.
    if (became && !was) didBecomeFirstResponder();
    return became;
}

void CoreTextScrollView::didBecomeFirstResponder() {
    if (!isFirstResponder()) return;
    DocumentInfo* info = documentInfo();
    // Only an empty selection gets the caret back.
    if (info && info->GetSelectionRange() && info->GetSelectionRange()->IsEmpty()) SetCaretVisible(true);
    for (uint32_t i = 0; i < GetNumberOfCoreTextViews(); ++i)
        if (CoreTextPageView* page = pageViewInSlot(i)) page->deselectAllOtherFrames(nullptr);
    if (m_viewDelegate) m_viewDelegate->FloatingObjectSelected(nullptr);
}

bool CoreTextScrollView::resignFirstResponder() {
    const bool resigned = UIScrollView::resignFirstResponder();
    if (resigned) StopGestureTimers();
    DocumentInfo* info = documentInfo();
    if (info && info->document() && resigned) {
        if (m_viewDelegate) m_viewDelegate->coreTextScrollViewDidResignFirstResponder();
        // With the flag cleared, the range, its knobs and the caret stay as they are; the menu is
        // hidden either way.
        if (m_bHideSelectionOnNextResignation) {
            CollapseSelectionRange();
            if (m_pSelectionRangeController) m_pSelectionRangeController->SetVisible(false);
            SetCaretVisible(false);
        }
        hideMenu(true);
    }
    return resigned;
}

bool CoreTextScrollView::resignFirstResponderOrSubObjects() {
    if (resignFirstResponder()) return true;
    // The document view may not take the focus while the active frame gives it up; the flag is set
    // back whether or not the frame resigned.
    m_bCanBecomeFirstResponder = false;
    CoreTextPageView* page = GetActivePageView();
    BaseOfficeDocumentFrameView* active = page ? page->activeFrameView() : nullptr;
    const bool resigned = active && active->resignFirstResponder();
    m_bCanBecomeFirstResponder = true;
    return resigned;
}

void CoreTextScrollView::keyboardWasShown() {
    if (isFirstResponder()) {
        scrollCaretIntoView(true, true, true, 20);
        return;
    }
    CoreTextPageView* page = GetActivePageView();
    // A missing page, no active frame or a frame that is not a shape all give null here, and
    // nothing scrolls.
    if (auto* shape = dynamic_cast<ShapeFrameView*>(page ? page->activeFrameView() : nullptr))
        ScrollToCaretInShapeFrameView(shape);
}

void CoreTextScrollView::ScrollToCaretInShapeFrameView(ShapeFrameView* view) {
    if (!view) return;
    UIView* text = view->GetShapeTextView();
    // The text view's whole bounds, converted to this view's coordinates, are scrolled to, not
    // just the caret's line.
    const Rect r = text ? text->convertRectToView(text->bounds(), this) : Rect{};
    scrollRectToVisible(r, true);
}

}  // namespace tsr
