// The formatting records: character styles, table edits, paragraph formats and cell colours.
#include <algorithm>

#include "app/wordprocessor/view/UndoRecords.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"

namespace tsr {

// --- character styles -----------------------------------------------------------------------

namespace {

// Sets what style and table records share at creation; the indexes of the range and the kept
// blocks are set separately. The container is kept as a reference by position rather than as a
// pointer, because an edit may replace the object and the record has to find the one standing
// there later.
template <class Record>
Ref<Record> newStyleRecord(const DocumentObjectContainer* container, DocumentView* view, bool selected) {
    Ref<Record> record = make<Record>();
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    record->setRangeSelected(selected);
    record->setDocumentView(view);
    return record;
}

}  // namespace

Ref<UndoStyleChange> UndoStyleChange::initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                       bool selected) {
    return newStyleRecord<UndoStyleChange>(container, view, selected);
}

// The record gets an array of its own, so adding to or removing from the caller's array later does
// not reach it. No array becomes an empty one, which matters because doUndoRedoWithBlocks gives up
// on null but goes on with an empty list.
void UndoStyleChange::setOriginalBlocks(const Array* blocks) {
    _originalBlocks = Array::create(blocks ? blocks->objects() : std::vector<Ref<Object>>());
}

void UndoStyleChange::setFinalBlocks(const Array* blocks) {
    _finalBlocks = Array::create(blocks ? blocks->objects() : std::vector<Ref<Object>>());
}

// Both indexes must have passed childFitting first, since the objects found are used without a
// null test. The character indexes mean nothing for a table, so a range that starts or ends at one
// takes it from its very start or to its very end.
void UndoStyleChange::placeRangeEnds(const DocumentObjectContainer* container, SelectionRange* range) const {
    auto* first = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())));
    auto* last = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiEndDocumentObjectIndex())));
    range->ipstart()->setParagraph(first);
    if (auto* table = cast<Table>(first)) table->moveInsertionPointToStart(range->ipstart());
    else first->updateInsertionPoint(range->ipstart(), int32_t(uiIndexIntoStartDocumentObject()));
    range->ipend()->setParagraph(last);
    if (auto* table = cast<Table>(last)) table->moveInsertionPointToEnd(range->ipend());
    else last->updateInsertionPoint(range->ipend(), int32_t(uiIndexIntoEndDocumentObject()));
}

// The deletion leaves the view's caret where the removed content was, and that is where the kept
// blocks have to go in.
void UndoStyleChange::placeStartAfterDeletion(const DocumentObjectContainer*, InsertionPoint* start) const {
    if (DocumentView* view = documentView()) start->fromInsertionPoint(view->insertionPoint());
}

// Works on the view's selection, so the caller has to select the widened range first; without that
// there would be only the character before the caret to delete.
void UndoStyleChange::deleteKeptRange(DocumentObjectContainer*, DocumentView* view) const {
    view->deleteCharacterBeforeCurrentInsertionPoint(false, false, false);
}

namespace {

// Stops at the paragraph's ends and does not cross into a neighbour: in a paragraph of 5
// characters, a step forwards from 5 stays at 5 and a step back from 0 stays at 0. Other objects,
// such as tables, move the point by their own rule.
void stepOneCharacter(InsertionPoint* point, bool forwards) {
    DocumentObject* object = point->paragraph();
    auto* paragraph = cast<Paragraph>(object);
    if (!paragraph) {
        if (object && forwards) object->moveForwards(point);
        else if (object) object->moveBackwards(point);
        return;
    }
    const int32_t at = paragraph->charIndexOfInsertionPoint(point);
    const int32_t to = forwards ? std::min(at + 1, paragraph->getCharacterCount()) : std::max(at - 1, 0);
    if (to != at) paragraph->updateInsertionPointFromCharIndex(point, to);
}

}  // namespace

// Ends at 3 and 6 become 2 and 7. A bare caret at 4 becomes 3 to 5, so a style change without a
// selection also has something to replace.
void UndoStyleChange::widenByOneCharacter(SelectionRange* range) {
    if (!range) return;
    stepOneCharacter(range->ipstart(), false);
    stepOneCharacter(range->ipend(), true);
}

// Deletes what now stands in the range, puts the given blocks in its place, and sets the caret and
// selection again. The view, the blocks and both ends are tested before the first edit, so a
// record that no longer fits the document leaves it as it is.
void UndoStyleChange::doUndoRedoWithBlocks(const Array* blocks) {
    DocumentObjectContainer* container = locateContainer();
    DocumentView* view = documentView();
    if (!view || !blocks || !childFitting(container, uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject()) ||
        !childFitting(container, uiEndDocumentObjectIndex(), uiIndexIntoEndDocumentObject()) ||
        uiStartDocumentObjectIndex() > uiEndDocumentObjectIndex())
        return;
    Ref<SelectionRange> range = make<SelectionRange>();
    placeRangeEnds(container, range.get());
    range->setSelected(true);
    // Asked now, because after the deletion the table is no longer there to be seen.
    const bool startsAtTable = cast<Table>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())));
    // The kept content was copied from the range widened by one character on each side.
    widenByOneCharacter(range.get());
    selectionTakes(range->ipstart(), range->ipend());
    setSelected(true);
    deleteKeptRange(container, view);
    // The deletion may have taken the container with it: it is found again by its positions.
    container = locateContainer();
    if (!container) return;
    placeStartAfterDeletion(container, range->ipstart());
    // A range that began at a table took it, and left the caret at the end of the object before
    // it: the kept table goes back in front of what now stands in its place, not in front of that
    // object.
    auto* following = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())));
    // Kept tables go straight into the container where that works. Where it does not, a range that
    // began at a table pastes at the start of the object now at its index; if there is none, the
    // start stays where placeStartAfterDeletion put it.
    if (!startsAtTable || !putKeptTablesAtPlace(container, blocks, uiStartDocumentObjectIndex())) {
        if (startsAtTable && following) {
            range->ipstart()->setParagraph(following);
            following->moveInsertionPointToStart(range->ipstart());
        }
        pasteDeletedContent(container, blocks, range->ipstart());
    }
    recalculateChildren(container, uiStartDocumentObjectIndex(), uiEndDocumentObjectIndex());
    // Back on the characters the change covered, where they are after the paste.
    positionPoint(container, range->ipstart(), uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject());
    positionPoint(container, range->ipend(), uiEndDocumentObjectIndex(), uiIndexIntoEndDocumentObject());
    const DocumentObject* startParagraph = range->ipstart()->paragraph();
    const DocumentObject* endParagraph = range->ipend()->paragraph();
    // The caret normally goes to the start. It goes to the end only when the start lies in a table
    // cell and the end has another parent, for example a range from a cell to a paragraph after
    // the table.
    const bool startsInCellEndsOutside = startParagraph && endParagraph &&
                                         startParagraph->parent() != endParagraph->parent() &&
                                         cast<TableCell>(startParagraph->parent());
    caretTakes(startsInCellEndsOutside ? range->ipend() : range->ipstart());
    selectionTakes(range->ipstart(), range->ipend());
    // The selection was switched on for the deletion whatever the user had; this puts back the
    // recorded state.
    setSelected(_rangeSelected);
}

// Runs of 3, 0 and 4 characters are kept as (0, 3), (3, 0) and (3, 4): an empty run shares its
// start with the run after it. Passing null leaves the list empty, which turns off the run repair
// in PerformUndo.
void UndoStyleChange::setParagraphBefore(const Paragraph* paragraph) {
    _runsBefore.clear();
    if (!paragraph) return;
    int32_t start = 0;
    for (int32_t k = 0; k < paragraph->blockCount(); ++k) {
        const Block* block = paragraph->blockAtIndex(k);
        const int32_t length = block->blockLength();
        // The style is copied, so a later change to the live one does not alter what the record
        // remembers.
        _runsBefore.push_back({start, length, block->style() ? CopyOfStyle(block->style()) : nullptr});
        start += length;
    }
}

namespace {

// Two missing styles count as the same; a missing one and a present one do not.
bool sameRunStyle(const StyleChange* a, const StyleChange* b) { return a == b || (a && b && a->isEqualTo(b)); }

}  // namespace

// A style set at a bare caret makes a run of nothing there for typing to go on in, splitting the
// run it stood in; the undo's delete and paste leave that empty run and the split behind. The
// paragraph gets back the runs it had: a run of nothing that was not there before goes, and two
// runs of one style join where no run boundary was. The caret and selection keep their characters.
void UndoStyleChange::restoreParagraphRuns(Paragraph* paragraph) const {
    if (!paragraph || _runsBefore.empty()) return;
    // The style has to match as well as the place: an empty run of another style at the same index
    // is a new one.
    auto hadEmptyRunAt = [&](int32_t at, const StyleChange* style) {
        return std::any_of(_runsBefore.begin(), _runsBefore.end(), [&](const RunBefore& run) {
            return run.length == 0 && run.start == at && sameRunStyle(run.style.get(), style);
        });
    };
    // Only runs with text count. After runs of 3 and 4 characters the boundaries are 0 and 3,
    // while an empty run at the end, at 7, makes none.
    auto hadBoundaryAt = [&](int32_t at) {
        return std::any_of(_runsBefore.begin(), _runsBefore.end(),
                           [&](const RunBefore& run) { return run.start == at && run.length > 0; });
    };
    // Taken down as character indexes before any run is touched, since removing or joining blocks
    // may leave a point in a block that is gone. Character indexes survive, because neither step
    // adds or removes a character.
    std::vector<std::pair<InsertionPoint*, int32_t>> points;
    SelectionRange* selection = selectionRange();
    for (InsertionPoint* point :
         {insertionPoint(), selection ? selection->ipstart() : nullptr, selection ? selection->ipend() : nullptr})
        if (point && point->paragraph() == paragraph)
            points.emplace_back(point, paragraph->charIndexOfInsertionPoint(point));
    bool changed = false;
    // Goes from the last run to the first, so a removal does not shift the runs still to be
    // visited; start comes down by each run's length and so is always the index where the current
    // run begins.
    int32_t start = paragraph->getCharacterCount();
    for (int32_t k = paragraph->blockCount() - 1; k >= 0; --k) {
        Block* block = paragraph->blockAtIndex(k);
        start -= block->blockLength();
        // The last remaining run is kept even when empty, so the paragraph is not left without
        // one.
        if (paragraph->blockCount() > 1 && block->blockLength() == 0 && cast<TextBlock>(block) &&
            !hadEmptyRunAt(start, block->style())) {
            paragraph->objects()->removeObjectIdenticalTo(block);
            changed = true;
        }
    }
    for (int32_t k = paragraph->blockCount() - 1, end = paragraph->getCharacterCount(); k > 0; --k) {
        Block* later = paragraph->blockAtIndex(k);
        Block* earlier = paragraph->blockAtIndex(k - 1);
        const int32_t boundary = end - later->blockLength();
        end = boundary;
        if (!cast<TextBlock>(earlier) || !cast<TextBlock>(later) || earlier->blockLength() == 0 ||
            later->blockLength() == 0 || !sameRunStyle(earlier->style(), later->style()) || hadBoundaryAt(boundary))
            continue;
        changed = paragraph->combineBlocksBetweenBlockIndex(k - 1, k) || changed;
    }
    // With nothing changed, the lines and the points are still good and are left alone.
    if (!changed) return;
    paragraph->recalculateLines();
    for (const auto& [point, at] : points) paragraph->updateInsertionPointFromCharIndex(point, at);
}

// The run repair is only for a style set at a bare caret: a record with a selected range, or with
// no runs taken down, is done after the swap. The container is located again because the swap may
// have replaced it.
void UndoStyleChange::PerformUndo() {
    doUndoRedoWithBlocks(_originalBlocks.get());
    if (_rangeSelected || _runsBefore.empty()) return;
    DocumentObjectContainer* container = locateContainer();
    if (!container) return;
    restoreParagraphRuns(cast<Paragraph>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex()))));
}

// --- table edits ----------------------------------------------------------------------------

Ref<UndoTableChange> UndoTableChange::initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                       bool selected) {
    return newStyleRecord<UndoTableChange>(container, view, selected);
}

// Takes the objects whole, from the start of the first to the end of the last, and ignores the
// recorded character indexes. As in the base class, both objects must be known to exist.
void UndoTableChange::placeRangeEnds(const DocumentObjectContainer* container, SelectionRange* range) const {
    auto* first = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())));
    auto* last = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiEndDocumentObjectIndex())));
    range->ipstart()->setParagraph(first);
    first->moveInsertionPointToStart(range->ipstart());
    range->ipend()->setParagraph(last);
    last->moveInsertionPointToEnd(range->ipend());
}

// The caret is no guide here, since the tables were taken straight out of the container; the
// object that has moved up to the first index is. If nothing stands there, the start is left as it
// was.
void UndoTableChange::placeStartAfterDeletion(const DocumentObjectContainer* container, InsertionPoint* start) const {
    if (auto* child = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())))) {
        start->setParagraph(child);
        child->moveInsertionPointToStart(start);
    }
}

// The kept content is the whole table. A range from its start to its end is deleted whole only
// when its ends lie in two cells: in a table of one cell it would empty the cell and leave the
// table, and the kept table would be pasted into that cell.
void UndoTableChange::deleteKeptRange(DocumentObjectContainer* container, DocumentView*) const {
    const uint32_t first = uiStartDocumentObjectIndex();
    // Counts down so that a removal leaves the lower indexes valid, and keeps k one above the
    // index so that the unsigned counter can stop at 0: for indexes 0 to 2 it looks at 2, 1 and 0.
    // Objects other than tables stay.
    for (uint32_t k = uiEndDocumentObjectIndex() + 1; k > first; --k)
        if (cast<Table>(childFitting(container, k - 1, 0))) {
            container->objects()->removeObjectAtIndex(k - 1);
            container->invalidateLayoutFrom(k - 1);
        }
    // The selection was set over the range just removed, so it is switched off before anything can
    // use it.
    setSelected(false);
    // The caret may have been in the table: it finds the container again from where it stands.
    InsertionPoint* caret = insertionPoint();
    auto* next = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(first)));
    auto* previous = first > 0 ? cast<DocumentObject>(container->GetObjectAtIndex(int32_t(first) - 1)) : nullptr;
    // The object that moved up into the gap is preferred, at its start; if the table was last, the
    // caret goes to the end of the object before it. With neither, the caret is not moved.
    if (caret && next) {
        caret->setParagraph(next);
        next->moveInsertionPointToStart(caret);
    } else if (caret && previous) {
        caret->setParagraph(previous);
        previous->moveInsertionPointToEnd(caret);
    }
}

// Ends an undo and a redo alike with nothing selected, even if the record was made with a
// selection. The view is told of a table only if one stands at the first index now; undoing an
// insertion may leave none.
void UndoTableChange::tableStepDone() const {
    setSelected(false);
    DocumentObjectContainer* container = locateContainer();
    auto* table = container ? cast<Table>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex()))) : nullptr;
    if (DocumentView* view = documentView(); view && table) view->tableChanged(table);
}

void UndoTableChange::PerformUndo() {
    UndoStyleChange::PerformUndo();
    tableStepDone();
}

void UndoTableChange::PerformRedo() {
    UndoStyleChange::PerformRedo();
    tableStepDone();
}

// --- paragraph formats ----------------------------------------------------------------------

Ref<UndoDocumentObjectStyle> UndoDocumentObjectStyle::initWithDocument(const DocumentObjectContainer* container,
                                                                       uint32_t first, uint32_t characterIndex,
                                                                       uint32_t last) {
    // Keeps formats only, no text: each child from first to last gets a bare object that carries
    // its attributes. The holder at place n belongs to the child at first + n, so the loop stops
    // at the first missing child instead of leaving a gap that would shift the rest.
    Ref<UndoDocumentObjectStyle> record = make<UndoDocumentObjectStyle>();
    record->setUiStartDocumentObjectIndex(first);
    record->setUiIndexIntoStartDocumentObject(characterIndex);
    record->setUiEndDocumentObjectIndex(last);
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    Ref<MutableArray> holders = MutableArray::create();
    // The second bound keeps k within what the cast to a signed index can hold.
    for (uint32_t k = first; container && k <= last && k <= uint32_t(INT32_MAX); ++k) {
        auto* child = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(k)));
        if (!child) break;
        Ref<DocumentObject> holder = make<DocumentObject>();
        child->copyAttributes(holder.get());
        // These are set on top of copyAttributes because exchange() swaps them as well, and the
        // holder must have the live values for all it swaps.
        holder->setRightMargin(child->rightMargin());
        holder->setTopMargin(child->topMargin());
        holder->bulletNumber.store(child->bulletNumber.load(std::memory_order_relaxed), std::memory_order_relaxed);
        holders->addObject(holder);
    }
    record->setDocumentObjectList(std::move(holders));
    return record;
}

namespace {

// Each load and store is atomic but the swap as a whole is not: a reader on another thread sees an
// old or a new value, while a second writer in between could lose its value. Relaxed order means
// the swap publishes no other data.
template <class T>
void exchangeAtomicField(std::atomic<T>& a, std::atomic<T>& b) {
    const T kept = a.load(std::memory_order_relaxed);
    a.store(b.load(std::memory_order_relaxed), std::memory_order_relaxed);
    b.store(kept, std::memory_order_relaxed);
}

}  // namespace

// Swaps the live formats with the kept ones, so one step serves both directions. With a live left
// margin of 0 and a kept one of 36, the first call leaves 36 live and 0 kept, and a second call
// puts both back.
void UndoDocumentObjectStyle::exchange() {
    DocumentObjectContainer* container = locateContainer();
    if (!container || !_documentObjectList) return;
    const uint32_t first = uiStartDocumentObjectIndex();
    // Only the places both the container and the kept list still have.
    for (uint32_t k = first; k <= uiEndDocumentObjectIndex() && k <= uint32_t(INT32_MAX); ++k) {
        auto* live = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(k)));
        auto* holder = k - first < _documentObjectList->count()
                           ? cast<DocumentObject>(_documentObjectList->objectAtIndex(k - first))
                           : nullptr;
        if (!live || !holder) break;
        const int32_t alignment = live->alignment();
        live->setAlignment(holder->alignment());
        holder->setAlignment(alignment);
        exchangeAtomicField(live->bulletNumber, holder->bulletNumber);
        exchangeAtomicField(live->m_bBulleted, holder->m_bBulleted);
        const int32_t left = live->leftMargin(), right = live->rightMargin(), top = live->topMargin();
        live->setLeftMargin(holder->leftMargin());
        holder->setLeftMargin(left);
        live->setRightMargin(holder->rightMargin());
        holder->setRightMargin(right);
        live->setTopMargin(holder->topMargin());
        holder->setTopMargin(top);
        exchangeAtomicField(live->level, holder->level);
        const int32_t width = live->width();
        live->setWidth(holder->width());
        holder->setWidth(width);
        // Comes after the margins and the width are swapped, since the line breaks depend on them.
        live->recalculateLines();
    }
    auto* paragraph = cast<Paragraph>(container->GetObjectAtIndex(int32_t(first)));
    // The caret moves only when the first object is a paragraph, as the recorded index counts
    // characters; at a table it stays where it is.
    if (InsertionPoint* caret = insertionPoint(); caret && paragraph) {
        caret->setParagraph(paragraph);
        paragraph->updateInsertionPoint(caret, int32_t(uiIndexIntoStartDocumentObject()));
    }
}

// --- cell colours ---------------------------------------------------------------------------

Ref<UndoCellStyle> UndoCellStyle::initWithDocument(const TableCell* cell) {
    // The cell is kept by position, like the containers of the other records. Without a cell, the
    // record holds the value for no background.
    Ref<UndoCellStyle> record = make<UndoCellStyle>();
    record->setDocumentRef(BaseChildObjectRef::fromContainer(cell));
    record->setBackgroundColor(cell ? cell->m_colBackground() : kContainerNoBackground);
    return record;
}

// The cell is looked up from the caret's document each time. If the document is missing or the
// place no longer holds a cell, nothing changes and the kept colour stays for a later call;
// otherwise live and kept colour trade places, so calling it twice restores both.
void UndoCellStyle::exchange() {
    Document* root = caretDocument();
    auto* cell = root && _documentRef ? cast<TableCell>(_documentRef->GetObject(root)) : nullptr;
    if (!cell) return;
    // Read before the kept colour overwrites it, or the way back would be lost.
    const uint32_t live = cell->m_colBackground();
    cell->setBackgroundColour(_backgroundColor);
    _backgroundColor = live;
}

}  // namespace tsr
