// What the keyboard, the input methods and the format bars do to the text through the view:
// each edit goes to the model's own steps, then the view groups its undo records into steps a
// person would undo at once, re-lays out only what changed, keeps the caret on screen and marks
// the document dirty.
#include <cmath>
#include <string_view>

#include "app/wordprocessor/view/UndoRecords.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

namespace {

// Null comes back for a null point as well as for one without a paragraph, so callers test only
// the result.
DocumentObjectContainer* parentContainerOfPoint(const InsertionPoint* point) {
    DocumentObject* paragraph = point ? point->paragraph() : nullptr;
    return paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
}

// The caret's vertical place as the write compares it, a whole number (0 without a caret).
int32_t caretLineTop(const InsertionPoint* point) {
    // Truncation lets small fractions drop out of the comparison: a caret at 120.2 before the
    // write and 120.9 after it counts as still on the same line.
    return point && point->paragraph() ? int32_t(std::trunc(point->pt().y)) : 0;
}

}  // namespace

// A true result would end writeCharacterAtCurrentInsertionPoint before the menu is hidden or a
// character written. Here no text is claimed, so the write goes ahead.
bool DocumentView::handleSpecialCharacters(const String*) { return false; }

bool DocumentView::handleTab() { return false; }

void DocumentView::writeCharacterAtCurrentInsertionPoint(const String* text) {
    if (handleSpecialCharacters(text)) return;
    hideMenuIfShowing();
    writeCharacterAtCurrentInsertionPoint(text, true);
}

// caretTopBefore has to be read before the text goes in, because the caret's new place is compared
// with it to decide whether to scroll. The text may be null, which counts as an empty write: no
// undo boundary, no new paragraphs.
void DocumentView::finishWrite(const String* text, int32_t caretTopBefore) {
    const std::u16string_view written = text ? text->view() : std::u16string_view();
    // Only a lone space ends a word here; a longer text that merely contains or ends in a space
    // does not. For a return the first character decides, so "\nabc" sets the boundary and "abc\n"
    // does not.
    const bool endsWord = written == u" ";
    const bool breaksParagraph = !written.empty() && written[0] == u'\n';
    if (endsWord || breaksParagraph) {
        // The word together with the space or return that ends it is one step.
        setUndoBoundary();
        // A space only restarts the timer, while a return has the document checked at once.
        if (spellCheckEnabled && endsWord) restartSpellTimer();
        else if (spellCheckEnabled && m_pDocument) m_pDocument->spellCheck();
    } else if (spellCheckEnabled) {
        // In the middle of a word the marked error may no longer match the text, so its selection
        // is dropped and the check waits for the timer.
        spellErrorSelectionRange->setSelected(false);
        restartSpellTimer();
    }
    // The whole text is searched, not just its start: "abc\ndef" skips the boundary above but
    // still makes a paragraph, so the document must be laid out again.
    const bool newParagraphs = written.find(u'\n') != std::u16string_view::npos;
    if (newParagraphs && m_pDocument && m_bLaysOutDocument) {
        m_pDocument->layoutDocumentObjects();
        if (spellCheckEnabled) m_pDocument->spellCheck();
        setNeedsDisplay();
    }
    // Only the caret is placed: the selection collapses onto it below.
    if (DocumentObjectContainer* container = parentContainerOfPoint(m_pInsertionPoint.get()))
        container->updateInsertionPointPosition(m_pInsertionPoint.get());
    // This runs after the caret has been placed, since before that its y would still be the old
    // one and a move to another line would go unnoticed.
    if (caretLineTop(m_pInsertionPoint.get()) != caretTopBefore && m_bLaysOutDocument) {
        scrollCaretIntoView();
        updateDocumentSize();
        if (_documentViewDelegate) _documentViewDelegate->caretLineChanged();
    }
    dirty = true;
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    textChanged();
    setNeedsDisplay();
}

// Pass true when the deletion may have removed or joined lines. With false the caret is still
// placed again, but the document size and the scroll position are left alone.
void DocumentView::finishDelete(bool lineCountMayChange) {
    if (m_bLaysOutDocument && m_pDocument) {
        updateInsertionPointPosition();
        if (lineCountMayChange) {
            updateDocumentSize();
            scrollCaretIntoView();
        }
    }
    dirty = true;
    textChanged();
    setNeedsDisplay();
}

// Uses the same truncated measure as finishWrite, so the value can be handed to it as
// caretTopBefore and compares equal when the caret has not changed lines.
int32_t DocumentView::caretTopForWrite() const { return caretLineTop(m_pInsertionPoint.get()); }

// Widens the container an undo record will name. With the caret at the very start of the top left
// cell of a table that opens its parent, container is changed from the cell to that parent; in the
// other cases it keeps the value it came in with.
void DocumentView::handleSpecialUndoInsertTextCases(DocumentObjectContainer*& container) {
    auto* cell = cast<TableCell>(container);
    Table* table = cell ? cell->parentTable() : nullptr;
    auto* outer = table ? cast<DocumentObjectContainer>(table->parent()) : nullptr;
    // outer is non-null only if both table and cell were found, so the tests after it can use them
    // without checking again.
    if (!outer || !table->isTopLeftCell(cell) || outer->firstDocumentObject() != table) return;
    if (!cell->insertionPointIsAtBeginning(m_pInsertionPoint.get())) return;
    container = outer;
}

// Call this while the text is still in place: the record is built from a copy of the selection and
// from its end positions, and neither can be had once the characters are gone.
void DocumentView::createUndoForDelete(bool closeStep, bool characterWise, DocumentObjectContainer* container,
                                       DocumentObjectContainer* endContainer) {
    if (!m_pDocument || !container) return;
    SelectionRange* selection = m_pSelectionRange.get();
    if (characterWise) {
        // A backspace that only reaches into a cell, or out of one into the document, removes
        // nothing that undo would have to bring back.
        auto* endCell = cast<TableCell>(endContainer);
        // The range starts outside the cell and ends at the cell's very beginning, so it covers
        // none of the cell's own text.
        if (endCell && endCell->insertionPointIsAtBeginning(selection->ipend()) &&
            parentContainerOfPoint(selection->ipstart()) != endCell)
            return;
        // The opposite crossing: the range starts inside a cell and the end container is the
        // document itself.
        if (cast<TableCell>(parentContainerOfPoint(selection->ipstart())) && cast<Document>(endContainer)) return;
    }
    // The boundary comes before the new record, so earlier typing stays in a step of its own.
    if (closeStep) setUndoBoundary();
    Ref<MutableArray> copied = MutableArray::create();
    // An empty range copies nothing: the copy of the place before a picture holds the picture,
    // which undo would then put in a second time.
    if (!selection->isEmpty()) m_pDocument->copySelectionToArray(selection, copied.get());
    // The record is made even when nothing was copied; it then holds an empty array along with the
    // positions.
    Ref<UndoDeleteRange> record = UndoDeleteRange::initWithDocumentViewBlocks(container, this, copied.get());
    storeRangePositions(record.get(), container, selection);
    AddUndoObject(record, closeStep);
}

// A negative count is the number of characters to take away before the caret; zero or a positive
// count takes none. With count -3 and "the" inserted, three characters are deleted and "the" goes
// in their place. A null inserted text leaves just the deletions.
void DocumentView::replaceChars(const String*, const String* inserted, int32_t count) {
    for (int32_t k = 0; k < -count; ++k) deleteCharacterBeforeCurrentInsertionPoint(true, false, true);
    // Looked up after the deletions, so that the insertion goes into the paragraph the caret is in
    // now.
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    if (!container || !inserted) return;
    uint32_t child = 0, index = 0;
    // The place is measured and recorded before the insertion moves the caret, so the record
    // points at where the new text begins.
    positionInContainer(container, m_pInsertionPoint.get(), child, index);
    AddUndoObject(UndoInsertText::initWithDocument(container, this, child, index, inserted), false);
    paragraph->insertString(inserted, m_pInsertionPoint.get());
    paragraph->recalculateLines();
    // The caret is set by character index because the insertion may have changed the blocks. If
    // the text went in at index 5 and has 3 characters, the caret ends at 8.
    paragraph->updateInsertionPointFromCharIndex(m_pInsertionPoint.get(), int32_t(index) + int32_t(inserted->length()));
    updateInsertionPointPosition();
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
}

// Zero stands for no line: a null point, a point outside a Paragraph, or a block whose line is not
// found.
float DocumentView::heightOfLineAtInsertionPoint(InsertionPoint* point) const {
    auto* paragraph = point ? cast<Paragraph>(point->paragraph()) : nullptr;
    Line* line = paragraph ? paragraph->getLineFromBlock(point->block(), point->uiBlockIndex()) : nullptr;
    return line ? line->height() : 0.0f;
}

// Moves the view vertically just far enough to show the caret's line and leaves the horizontal
// offset as it is. A selection blocks the scroll unless evenWithSelection is true.
void DocumentView::scrollCaretIntoView(bool evenWithSelection) {
    if (m_pSelectionRange->selected() && !evenWithSelection) return;
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    Block* block = m_pInsertionPoint->block();
    Line* line = paragraph ? paragraph->getLineFromBlock(block, m_pInsertionPoint->uiBlockIndex()) : nullptr;
    auto* container = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    // A caret whose line cannot be found is not scrolled to.
    if (!line || !container) return;
    const double y = container->YFromLine(line);
    const double top = contentOffset().y;
    const double H = frame().size.height;
    const double T = frame().origin.y;
    // own is the height of the block itself and h the room to leave for it. For text, h is one and
    // a half times own, so a block 20 high gets 30; for a picture both are its display height.
    // Without a block both stay 0.
    double h = 0, own = 0;
    if (auto* image = cast<ImageBlock>(block)) {
        h = std::trunc(image->GetDisplayHeight());
        own = h;
    } else if (block) {
        own = block->height();
        h = std::trunc(own * 1.5);
    }
    // The targets worked out below are never under 0, so -1 can only mean that the line is already
    // in view.
    double target = -1;
    if (IsIPad()) {
        // With H 800, top 0, own 20 and h 30, the iPad scrolls once y passes 770, and a line at
        // 790 gives 790 - 800 + 30 + 20 = 40. Elsewhere the limit is 780 and the same line gives
        // 20, so the iPad moves sooner and leaves 20 more below.
        if (y > top + H - h) target = std::max(0.0, y - H + h + 20);
        else if (y < top) target = std::max(0.0, y - T - h);
    } else {
        if (y > top + H - own) target = std::max(0.0, y - H + h);
        else if (y < top) target = std::max(0.0, y - T - h);
    }
    // An infinite line position would otherwise be passed on as a scroll offset.
    if (target < 0 || !std::isfinite(target)) return;
    setContentOffset({contentOffset().x, target}, true);
    // A visible menu would stay behind while the text moves under it, so it is hidden and the flag
    // asks for it to come back after the scroll.
    if (UIMenuController::sharedMenuController()->isMenuVisible()) {
        hideMenu(false);
        m_bReshowMenuAfterScroll = true;
    }
}

void DocumentView::recalculateLinesForParagraph(Paragraph* paragraph) {
    if (paragraph) paragraph->recalculateLines();
}

// Works in the container of the selection's start, or of the caret when nothing is selected. The
// document size and the scroll are touched only if the container reports a change through the
// flag.
void DocumentView::recalculateLines(const Rect& rect, bool scrollIfNeeded, bool allLines) {
    InsertionPoint* at = m_pSelectionRange->selected() ? m_pSelectionRange->ipstart() : m_pInsertionPoint.get();
    DocumentObjectContainer* container = parentContainerOfPoint(at);
    if (!container) return;
    bool changed = false;
    container->recalculateLines(rect, at, &changed, allLines);
    if (!changed) return;
    updateDocumentSize();
    if (scrollIfNeeded) scrollCaretIntoView();
}

void DocumentView::resizeLines() {
    if (m_pDocument) m_pDocument->resizeLines(Rect{});
}

// --- formatting -----------------------------------------------------------------------------

InsertionPoint* DocumentView::formatSourcePoint() const {
    // The start of a selection speaks for all of it. If the first character is bold and the rest
    // is not, performBold reads bold and turns the whole selection plain.
    return m_pSelectionRange->selected() ? m_pSelectionRange->ipstart() : m_pInsertionPoint.get();
}

StyleObject* DocumentView::formatSource() const {
    Block* block = formatSourcePoint()->block();
    return block ? block->style() : nullptr;
}

DocumentObject* DocumentView::paragraphSource() const { return formatSourcePoint()->paragraph(); }

// With table cells selected, the text selection and the caret are ignored and the change goes to
// the cells' contents.
void DocumentView::applyStyle(StyleChange* change) {
    if (!change) return;
    if (TableSelectionOverlayVisible()) {
        // Each selected cell whole, one record each.
        for (const Ref<TableCell>& cell : std::vector<Ref<TableCell>>(m_selectedCells)) {
            Ref<SelectionRange> whole = make<SelectionRange>();
            cell->moveInsertionPointToStart(whole->ipstart());
            cell->moveInsertionPointToEnd(whole->ipend());
            // The range must be marked selected, because the call below passes no point and would
            // return at once without either.
            whole->setSelected(true);
            applyStyle(change, whole.get(), nullptr);
        }
        return;
    }
    applyStyle(change, m_pSelectionRange.get(), m_pInsertionPoint.get());
}

// Takes a copy of the affected blocks, applies the change, takes a second copy and stores both in
// one record, for undo and for redo. A selected range wins over the point; with neither, nothing
// happens.
void DocumentView::applyStyle(StyleChange* change, SelectionRange* range, InsertionPoint* point) {
    const bool selected = range && range->selected();
    if (!change || !m_pDocument || (!selected && !point)) return;
    Ref<SelectionRange> work = make<SelectionRange>();
    if (selected) work->fromSelectionRange(range);
    else work->fromInsertionPoint(point);
    if (!work->ipstart()->paragraph() || !work->ipend()->paragraph()) return;
    DocumentObjectContainer* container = containerOfRange(work.get());
    uint32_t startChild = 0, startIndex = 0, endChild = 0, endIndex = 0;
    // The ends are noted as child and character indexes because a style change can replace runs
    // but moves no characters, so these numbers still hold afterwards.
    positionInContainer(container, work->ipstart(), startChild, startIndex);
    positionInContainer(container, work->ipend(), endChild, endIndex, true);
    Ref<UndoStyleChange> record = UndoStyleChange::initWithDocument(container, this, selected);
    work->setSelected(true);
    // The same widening is repeated after the change, so that the two copies cover the same
    // stretch of text.
    UndoStyleChange::widenByOneCharacter(work.get());
    Ref<MutableArray> before = MutableArray::create();
    m_pDocument->copySelectionToArray(work.get(), before.get());
    record->setOriginalBlocks(before.get());
    if (!selected) record->setParagraphBefore(cast<Paragraph>(point->paragraph()));
    // The change splits and joins runs: the caret, unless it is the place changed, keeps its
    // character rather than a run that may be gone.
    auto* caretParagraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    // Must be read before the change, while the caret's run still exists.
    const int32_t caretIndex =
        caretParagraph ? caretParagraph->charIndexOfInsertionPoint(m_pInsertionPoint.get()) : kLightNotFound;
    // The change is given the caller's range rather than the working copy, since the working copy
    // is filled again from that range below.
    if (selected) m_pDocument->applyStyle(change, range);
    else container->applyStyleAtInsertionPoint(change, point);
    if ((selected || point != m_pInsertionPoint.get()) && caretParagraph && caretIndex != kLightNotFound)
        caretParagraph->updateInsertionPointFromCharIndex(m_pInsertionPoint.get(), caretIndex);
    // The same characters, wherever the change has put their runs.
    if (selected) {
        work->fromSelectionRange(range);
    } else {
        // Without a selection the place is found again from the saved indexes, and both ends are
        // put on it.
        if (auto* first = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(startChild)))) {
            work->ipstart()->setParagraph(first);
            first->updateInsertionPoint(work->ipstart(), int32_t(startIndex));
        }
        work->ipend()->fromInsertionPoint(work->ipstart());
    }
    work->setSelected(true);
    UndoStyleChange::widenByOneCharacter(work.get());
    Ref<MutableArray> after = MutableArray::create();
    m_pDocument->copySelectionToArray(work.get(), after.get());
    record->setFinalBlocks(after.get());
    record->setPositions(startChild, startIndex, endChild, endIndex);
    // The step is left open, so the records of several selected cells can be undone together.
    AddUndoObject(record, false);
    if (m_bLaysOutDocument) m_pDocument->layoutDocumentObjects();
    updateInsertionPointPosition();
    if (_documentViewDelegate) _documentViewDelegate->fontChanged();
    SetDirty(true);
    setNeedsDisplay();
}

namespace {

// The mask says which attribute the change carries, and each caller pairs one bit with one setter:
// 0x01 bold, 0x02 italic, 0x04 underline, 0x08 size, 0x10 font, 0x20 text colour, 0x40 background.
// A new attribute needs a bit of its own.
Ref<StyleChange> styleChangeWithMask(int32_t mask) {
    Ref<StyleChange> change = make<StyleChange>();
    change->setMask(mask);
    return change;
}

}  // namespace

// The boundary comes first so that the toggle is not undone together with the typing before it.
void DocumentView::performBold() {
    setUndoBoundary();
    StyleObject* source = formatSource();
    Ref<StyleChange> change = styleChangeWithMask(0x01);
    // A place without a style counts as not bold, so the command turns bold on there.
    change->setBold(!(source && source->bold()));
    applyStyle(change.get());
}

void DocumentView::performItalic() {
    setUndoBoundary();
    StyleObject* source = formatSource();
    Ref<StyleChange> change = styleChangeWithMask(0x02);
    change->setItalic(!(source && source->italic()));
    applyStyle(change.get());
}

void DocumentView::performUnderline() {
    setUndoBoundary();
    StyleObject* source = formatSource();
    Ref<StyleChange> change = styleChangeWithMask(0x04);
    change->setUnderline(!(source && source->underline()));
    applyStyle(change.get());
}

void DocumentView::setFontSize(int32_t points) {
    setUndoBoundary();
    Ref<StyleChange> change = styleChangeWithMask(0x08);
    // Past the model's largest size a word's measure no longer fits layout's integers.
    change->setFontSize(LightFontSizeWithinModel(float(points)));
    applyStyle(change.get());
}

void DocumentView::setFontIndex(int32_t index) {
    setUndoBoundary();
    Ref<StyleChange> change = styleChangeWithMask(0x10);
    change->setFontNameIndex(index);
    applyStyle(change.get());
}

void DocumentView::setFontFace(const String* displayName) {
    Ref<StyleChange> change = styleChangeWithMask(0x10);
    // The name is turned into an index first, so both font setters make the same kind of change.
    change->setFontNameIndex(StyleObject::fontIndexOfDisplayName(displayName));
    applyStyle(change.get());
}

// Does nothing without a style, as there is no size to scale. The result is one size for the whole
// selection: if it starts at 20 and goes on at 10, all of it becomes 25.
void DocumentView::biggerFont() {
    StyleObject* source = formatSource();
    if (!source) return;
    Ref<StyleChange> change = styleChangeWithMask(0x08);
    change->setFontSize(LightFontSizeWithinModel(source->fontSize() * 1.25f));
    applyStyle(change.get());
}

void DocumentView::smallerFont() {
    StyleObject* source = formatSource();
    if (!source) return;
    Ref<StyleChange> change = styleChangeWithMask(0x08);
    // Dividing by the factor biggerFont multiplies by makes the two undo each other: 12 grows to
    // 15 and 15 shrinks to 12.
    change->setFontSize(source->fontSize() / 1.25f);
    applyStyle(change.get());
}

void DocumentView::setTextColor(uint32_t colour) {
    setUndoBoundary();
    Ref<StyleChange> change = styleChangeWithMask(0x20);
    change->setColor(colour);
    applyStyle(change.get());
}

void DocumentView::setTextBackgroundColor(uint32_t colour) {
    setUndoBoundary();
    if (TableSelectionOverlayVisible()) {
        // The cells themselves; the text keeps its own background.
        for (const Ref<TableCell>& cell : std::vector<Ref<TableCell>>(m_selectedCells)) {
            // The record is made from the cell before the new colour is set, while the cell still
            // has the old one.
            AddUndoObject(UndoCellStyle::initWithDocument(cell.get()), false);
            cell->setBackgroundColour(colour);
            SetDirty(true);
            setNeedsDisplay();
        }
        return;
    }
    Ref<StyleChange> change = styleChangeWithMask(0x40);
    change->setBackColor(colour);
    applyStyle(change.get());
}

// Call before the paragraphs change. The boundary in front and the closing flag on the record keep
// a paragraph command apart from its neighbours in the undo history.
void DocumentView::setupParagraphStyleUndoObject(DocumentObjectContainer* container) {
    setUndoBoundary();
    if (!container) return;
    InsertionPoint* start = m_pSelectionRange->selected() ? m_pSelectionRange->ipstart() : m_pInsertionPoint.get();
    InsertionPoint* end = m_pSelectionRange->selected() ? m_pSelectionRange->ipend() : m_pInsertionPoint.get();
    uint32_t first = 0, index = 0, last = 0, unused = 0;
    positionInContainer(container, start, first, index);
    // Paragraph styles cover whole paragraphs, so only the last child matters and the character
    // index at the end is dropped.
    positionInContainer(container, end, last, unused);
    AddUndoObject(UndoDocumentObjectStyle::initWithDocument(container, first, index, last), true);
}

// Shared path of the alignment, indent and bullet commands; the meaning of value depends on kind.
// While the table selection overlay is visible no paragraph is changed, though the spell check at
// the end still runs.
void DocumentView::paragraphCommand(int32_t kind, int32_t value) {
    if (!TableSelectionOverlayVisible() && m_pDocument && m_pInsertionPoint->paragraph()) {
        Ref<SelectionRange> range = make<SelectionRange>();
        const bool selected = m_pSelectionRange->selected();
        if (selected) range->fromSelectionRange(m_pSelectionRange.get());
        else range->fromInsertionPoint(m_pInsertionPoint.get());
        // The record must hold every paragraph the command reaches: the container both ends share.
        DocumentObjectContainer* container = containerOfRange(range.get());
        setupParagraphStyleUndoObject(container);
        SelectionRange* selection = m_pSelectionRange.get();
        InsertionPoint* caret = m_pInsertionPoint.get();
        switch (kind) {
            case 0:  // alignment
                if (selected) container->setAlignmentAtSelectionRange(value, selection);
                else container->setAlignment(value, caret);
                // Value 3 is what justifyAlign passes. Justifying changes the spacing inside
                // lines, so they are recalculated first and the selection ends or the caret placed
                // on them afterwards.
                if (value == 3 && selected) {
                    container->recalculateLines();
                    container->updateInsertionPointPosition(selection->ipstart());
                    container->updateInsertionPointPosition(selection->ipend());
                } else if (value == 3) {
                    recalculateLinesForParagraph(cast<Paragraph>(caret->paragraph()));
                    updateInsertionPointPosition();
                }
                break;
            case 1:  // indent: value > 0 inwards
                if (selected && value > 0) container->indentRightAtSelectionRange(selection);
                else if (selected) container->indentLeftAtSelectionRange(selection);
                else if (value > 0) container->indentRightAtInsertionPoint(caret);
                else container->indentLeftAtInsertionPoint(caret);
                // Indenting changes the width left for text, so lines may wrap differently and the
                // document height may change.
                if (m_bLaysOutDocument) m_pDocument->layoutDocumentObjects();
                updateDocumentSize();
                break;
            default: {  // bullets: value bit 0 bullet, bit 1 numbering, bit 2 toggle
                // bulletWithToggle(true) passes 5, giving on and toggle without numbering;
                // numberingWithToggle(true) passes 7, which sets all three; clearBulleting passes
                // 0, which sets none.
                const bool on = value & 1, numbered = value & 2, toggle = value & 4;
                if (selected) container->bullet(on, selection, numbered, toggle);
                else container->bulletAtInsertionPointNumberingToggle(on, caret, numbered, toggle);
                if (m_bLaysOutDocument) m_pDocument->layoutDocumentObjects();
                updateDocumentSize();
                break;
            }
        }
        updateInsertionPointPosition();
        SetDirty(true);
        setNeedsDisplay();
    }
    if (spellCheckEnabled) spellCheckCurrentParagraph();
}

void DocumentView::leftAlign() { paragraphCommand(0, 0); }
void DocumentView::centerAlign() { paragraphCommand(0, 1); }
void DocumentView::rightAlign() { doRightAlign(); }
void DocumentView::doRightAlign() { paragraphCommand(0, 2); }
void DocumentView::justifyAlign() { paragraphCommand(0, 3); }
void DocumentView::indentLeft() { paragraphCommand(1, -1); }
void DocumentView::indentRight() { paragraphCommand(1, 1); }
void DocumentView::bulletWithToggle(bool toggle) { paragraphCommand(2, 1 | (toggle ? 4 : 0)); }
void DocumentView::numberingWithToggle(bool toggle) { paragraphCommand(2, 1 | 2 | (toggle ? 4 : 0)); }
void DocumentView::clearBulleting() { paragraphCommand(2, 0); }

// kind 0 sets the line spacing multiplier, 1 the top margin and any other value the bottom margin.
// Each has one form for a selection and one for a single point.
void DocumentView::paragraphSpacing(int32_t kind, float value) {
    if (!m_pDocument) return;
    const bool selected = m_pSelectionRange->selected();
    InsertionPoint* at = selected ? m_pSelectionRange->ipstart() : m_pInsertionPoint.get();
    DocumentObjectContainer* container = parentContainerOfPoint(at);
    if (!container) return;
    SelectionRange* selection = m_pSelectionRange.get();
    if (kind == 0 && selected) container->setLineSpacingMultiplier(value, selection);
    else if (kind == 0) container->setLineSpacingMultiplierAtInsertionPoint(value, at);
    else if (kind == 1 && selected) container->setParagraphTopMargin(value, selection);
    else if (kind == 1) container->setParagraphTopMarginAtInsertionPoint(value, at);
    else if (selected) container->setParagraphBottomMargin(value, selection);
    else container->setParagraphBottomMarginAtInsertionPoint(value, at);
    // All three settings move the lines below them, so layout comes before the caret is placed
    // again.
    if (m_bLaysOutDocument) m_pDocument->layoutDocumentObjects();
    updateInsertionPointPosition();
    SetDirty(true);
    setNeedsDisplay();
}

void DocumentView::setLineSpacingMultiplier(float multiplier) { paragraphSpacing(0, multiplier); }
void DocumentView::setParagraphTopMargin(float points) { paragraphSpacing(1, points); }
void DocumentView::setParagraphBottomMargin(float points) { paragraphSpacing(2, points); }

// Fractions are cut off, not rounded: 12.5 is shown as 12. Zero means there is no style to read.
int32_t DocumentView::fontSizeFromInsertionPoint() const {
    StyleObject* source = formatSource();
    return source ? int32_t(std::trunc(source->fontSize())) : 0;
}

int32_t DocumentView::fontIndexFromInsertionPoint() const {
    StyleObject* source = formatSource();
    return source ? source->fontNameIndex() : 0;
}

uint32_t DocumentView::textColorFromInsertionPoint() const {
    StyleObject* source = formatSource();
    // Without a style the text counts as opaque black, whereas backgroundColorFromInsertionPoint
    // answers with no colour.
    return source ? source->color() : kLightOpaqueBlack;
}

uint32_t DocumentView::backgroundColorFromInsertionPoint() const {
    StyleObject* source = formatSource();
    return source ? source->backColor() : kLightNoColor;
}

int32_t DocumentView::textAlignmentFromInsertionPoint() const {
    DocumentObject* paragraph = paragraphSource();
    // The fallback 0 is the value leftAlign uses, so a missing paragraph reads as left aligned.
    return paragraph ? paragraph->alignment() : 0;
}

float DocumentView::lineSpacingMultiplierFromInsertionPoint() const {
    // Only a Paragraph has a line spacing multiplier, hence the cast; other objects answer with 1,
    // single spacing. The two margins below are read from any DocumentObject.
    auto* paragraph = cast<Paragraph>(paragraphSource());
    return paragraph ? paragraph->GetLineSpacingMultiplier() : 1.0f;
}

float DocumentView::paragraphTopMarginFromInsertionPoint() const {
    DocumentObject* paragraph = paragraphSource();
    return paragraph ? float(paragraph->topMargin()) : 0.0f;
}

float DocumentView::paragraphBottomMarginFromInsertionPoint() const {
    DocumentObject* paragraph = paragraphSource();
    return paragraph ? float(paragraph->bottomMargin()) : 0.0f;
}

}  // namespace tsr
