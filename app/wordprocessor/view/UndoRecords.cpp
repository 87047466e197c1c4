// The content records: typing, deletion, pasting, pictures and tables.
#include "app/wordprocessor/view/UndoRecords.h"

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/DocumentView.h"

namespace tsr {

// --- what the records share -----------------------------------------------------------------

DocumentView* UndoContainerRecord::documentView() const { return _documentView.get(); }
void UndoContainerRecord::setDocumentView(DocumentView* view) { _documentView = view; }

// The container is found afresh on each call, since undo may have replaced the object it was when
// the step was recorded. A container that is child 0 of the root's child 2 has the chain -1, 2, 0:
// the -1 link is skipped, then child 2 is taken, then its child 0. Null comes back when the caret
// is in no document, no chain was stored, or the path ends on something that holds no children.
DocumentObjectContainer* UndoContainerRecord::locateContainer() const {
    Document* root = caretDocument();
    return root && _documentRef ? _documentRef->GetContainer(root) : nullptr;
}

// The bounds check the records share before they touch a stored place. A character index equal to
// the paragraph's length still fits, as that is the place after its last character: a paragraph of
// 5 takes 0 to 5 and refuses 6. A child that is no paragraph passes with whatever character index
// is given. A null container gives null, so callers may take a result as proof that the container
// was found.
DocumentObject* UndoContainerRecord::childFitting(const DocumentObjectContainer* container, uint32_t position,
                                                  uint32_t characterIndex) {
    // Positions are stored unsigned but looked up signed; a larger one would turn negative in the
    // conversion below.
    if (!container || position > uint32_t(INT32_MAX)) return nullptr;
    auto* child = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(position)));
    if (const auto* paragraph = cast<Paragraph>(child);
        paragraph && int64_t(characterIndex) > int64_t(paragraph->getCharacterCount()))
        return nullptr;
    return child;
}

// On false the point is left as it was. True also means the container is not null, and callers
// such as UndoInsertText::PerformUndo use it afterwards with no check of their own.
bool UndoContainerRecord::positionPoint(const DocumentObjectContainer* container, InsertionPoint* point,
                                        uint32_t position, uint32_t characterIndex) {
    DocumentObject* child = childFitting(container, position, characterIndex);
    if (!child || !point) return false;
    point->setParagraph(child);
    child->updateInsertionPoint(point, int32_t(characterIndex));
    return true;
}

// The positions are copied into the selection's own two points, so callers can pass points that
// live only as long as their method. The selected flag is not set here; callers do that with
// setSelected.
void UndoContainerRecord::selectionTakes(const InsertionPoint* start, const InsertionPoint* end) const {
    SelectionRange* selection = selectionRange();
    if (!selection) return;
    selection->ipstart()->fromInsertionPoint(start);
    selection->ipend()->fromInsertionPoint(end);
}

void UndoContainerRecord::setSelected(bool selected) const {
    if (SelectionRange* selection = selectionRange()) selection->setSelected(selected);
}

// Moving the caret matters beyond what the user sees: caretDocument starts from the caret's
// paragraph, so a caret left outside the document would keep the next record that uses it from
// finding its container.
void UndoContainerRecord::caretTakes(const InsertionPoint* point) const {
    if (InsertionPoint* caret = insertionPoint()) caret->fromInsertionPoint(point);
}

// Both ends are included: 2 to 4 recalculates children 2, 3 and 4, and in a list of four it stops
// after child 3. The container must not be null.
void UndoContainerRecord::recalculateChildren(DocumentObjectContainer* container, uint32_t first, uint32_t last) {
    // The end is read again each round: the list may be shorter than when the record was made.
    for (uint32_t k = first; k <= last && container->objects() && k < container->objects()->count(); ++k)
        if (auto* child = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(k)))) child->recalculateLines();
}

// A deletion whose range ended inside a table took the table whole and left nothing after the
// point in the paragraph where the range began. Pasting its copy back splits that paragraph all
// the same, and the empty paragraph the split leaves behind the table was never there: it goes.
void UndoContainerRecord::pasteDeletedContent(DocumentObjectContainer* container, const Array* blocks,
                                              InsertionPoint* point) {
    if (!container || !blocks || !point) return;
    Ref<Paragraph> paragraph = cast<Paragraph>(point->paragraph());
    const uint32_t n = blocks->count();
    auto* owner = paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
    // This has to be judged before the paste, which splits the paragraph and moves the point. It
    // holds for blocks such as a paragraph followed by a table, with the point after the
    // paragraph's last character.
    const bool endsInTable = owner && n > 1 && cast<Paragraph>(blocks->objectAtIndex(0)) &&
                             !cast<Paragraph>(blocks->objectAtIndex(n - 1)) &&
                             paragraph->charIndexOfInsertionPoint(point) == paragraph->getCharacterCount();
    // The index doubles as the flag for the clean-up at the end: kLightNotFound means there is no
    // tail to look for.
    const int32_t at = endsInTable ? owner->hintedIndexOf(paragraph.get()) : kLightNotFound;
    // A deletion that emptied a run left it in place; the runs put back make it a run of nothing
    // that the paragraph never had. Content that neither opens nor ends with a paragraph puts no
    // runs there, and an empty run the paragraph had before stays.
    const bool runsAtPoint =
        n > 0 && (cast<Paragraph>(blocks->objectAtIndex(0)) || cast<Paragraph>(blocks->objectAtIndex(n - 1)));
    // The reference keeps the run alive through the paste, after which the point may name another
    // one. A run that still has characters is dropped from consideration on the next line.
    Ref<TextBlock> emptied = runsAtPoint ? cast<TextBlock>(point->block()) : nullptr;
    if (emptied && emptied->blockLength() != 0) emptied = nullptr;
    container->pasteArray(const_cast<Array*>(blocks), point);
    // The paste may have filled the run or taken it out of its paragraph, so its state is read
    // again. Asking for more than one run keeps the removal from leaving a paragraph with none.
    if (auto* holder = emptied ? cast<Paragraph>(emptied->parent()) : nullptr;
        holder && emptied->blockLength() == 0 && holder->blockCount() > 1 &&
        holder->indexOfObject(emptied.get()) != kLightNotFound) {
        // A point that names the run must be turned into a character index before the run goes,
        // and set again from that index afterwards. The run is empty, so its removal shifts no
        // characters and the index still means the same place.
        const bool pointThere = point->block() == emptied.get();
        const int32_t characterIndex = pointThere ? holder->charIndexOfInsertionPoint(point) : 0;
        holder->objects()->removeObjectIdenticalTo(emptied.get());
        if (pointThere) holder->updateInsertionPointFromCharIndex(point, characterIndex);
        // The lines named the run that went.
        holder->recalculateLines();
    }
    // The sum is taken in 64 bits because the lines below compute at + n as a signed 32-bit
    // number.
    if (at == kLightNotFound || int64_t(at) + n > int64_t(INT32_MAX)) return;
    // With the paragraph at 3 and two blocks, a paragraph and a table, the first block joins
    // paragraph 3, the table lands at 4 and the tail at 5, which is at + n. It is removed only if
    // it is an empty paragraph right behind a table; anything else there stays.
    auto* tail = cast<Paragraph>(owner->GetObjectAtIndex(at + int32_t(n)));
    if (!tail || tail->getCharacterCount() != 0 || !cast<Table>(owner->GetObjectAtIndex(at + int32_t(n) - 1))) return;
    owner->objects()->removeObjectAtIndex(uint32_t(at) + n);
    owner->invalidateLayoutFrom(uint32_t(at) + n);
    // The paste left the point in the paragraph that went.
    if (auto* next = cast<DocumentObject>(owner->GetObjectAtIndex(at + int32_t(n)))) {
        // After the removal, index at + n names what used to follow the tail. If the tail was the
        // last child, the point goes to the end of the table instead.
        point->setParagraph(next);
        next->moveInsertionPointToStart(point);
    } else if (auto* table = cast<Table>(owner->GetObjectAtIndex(at + int32_t(n) - 1))) {
        table->moveInsertionPointToEnd(point);
    }
}

// Handles kept content that begins and ends with a table when another table now stands at the
// place: pasting there would put it inside that table's first cell, so the blocks are inserted in
// front of it as siblings. Three blocks put back at 1 move the table that was there to 4. False
// means nothing was changed, and putContentBack then pastes instead.
bool UndoContainerRecord::putKeptTablesAtPlace(DocumentObjectContainer* container, const Array* blocks,
                                               uint32_t position) {
    if (!container || !blocks || blocks->count() == 0 || position > uint32_t(INT32_MAX) ||
        !cast<Table>(container->GetObjectAtIndex(int32_t(position))))
        return false;
    const uint32_t n = blocks->count();
    if (!cast<Table>(blocks->objectAtIndex(0)) || !cast<Table>(blocks->objectAtIndex(n - 1))) return false;
    // The whole list is checked before the first copy is made, so a bad entry changes nothing and
    // the cast in the copying loop cannot come back null.
    for (uint32_t k = 0; k < n; ++k)
        if (!cast<DocumentObject>(blocks->objectAtIndex(k))) return false;
    std::vector<Ref<DocumentObject>> copies;
    for (uint32_t k = 0; k < n; ++k) {
        // Copies go into the document and the kept blocks stay with the record, which needs them
        // again if the deletion is redone and then undone once more.
        Ref<DocumentObject> copy = cast<DocumentObject>(blocks->objectAtIndex(k))->copy();
        copy->setParent(container);
        copy->recalculateLines();
        copies.push_back(std::move(copy));
    }
    container->insertDocumentObjects(copies, int32_t(position));
    return true;
}

// --- typing ---------------------------------------------------------------------------------

Ref<UndoInsertText> UndoInsertText::initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                     uint32_t position, uint32_t characterIndex, const String* text) {
    // The chain is built from the container's present place, so the container must still be listed
    // in its parent at this moment. The character index is the place in front of the first typed
    // character, where undo starts to delete and redo writes again.
    Ref<UndoInsertText> record = make<UndoInsertText>();
    record->setUiStartDocumentObjectIndex(position);
    record->setUiIndexIntoStartDocumentObject(characterIndex);
    record->setText(text);
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    record->setDocumentView(view);
    return record;
}

// The record gets a string of its own, and null becomes an empty one. PerformUndo reads the length
// without a null check and relies on that.
void UndoInsertText::setText(const String* text) {
    _text = String::create(text ? text->view() : std::u16string_view());
}

// Takes the typed text out by selecting it and having the view delete the selection. Nothing
// happens if the view is gone or the stored start no longer fits.
void UndoInsertText::PerformUndo() {
    DocumentObjectContainer* container = locateContainer();
    DocumentView* view = documentView();
    Ref<SelectionRange> range = make<SelectionRange>();
    if (!view ||
        !positionPoint(container, range->ipstart(), uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject()))
        return;
    range->ipend()->fromInsertionPoint(range->ipstart());
    // The end starts on the start and takes one step per unit of the text's length: "abc" typed at
    // index 4 gives a range from 4 to 7.
    for (uint32_t k = 0, n = _text->length(); k < n; ++k) container->moveForwards(range->ipend());
    selectionTakes(range->ipstart(), range->ipend());
    // The delete call is given no range; the selection set above, marked as selected, is what
    // tells the view which characters to take.
    setSelected(true);
    view->deleteCharacterBeforeCurrentInsertionPoint(false, false, false);
    setSelected(false);
}

void UndoInsertText::PerformRedo() {
    DocumentObjectContainer* container = locateContainer();
    DocumentView* view = documentView();
    Ref<InsertionPoint> point = make<InsertionPoint>();
    if (!view || !positionPoint(container, point.get(), uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject()))
        return;
    // The write call takes no position, so the caret must stand at the stored start first. The
    // selection is switched off before it so that the text goes in at the caret alone.
    caretTakes(point.get());
    setSelected(false);
    view->writeCharacterAtCurrentInsertionPoint(_text.get(), false);
    if (DocumentObject* paragraph = point->paragraph()) paragraph->recalculateLines();
    setSelected(false);
}

// --- a paragraph in front of a table ---

Ref<UndoParagraphBeforeTable> UndoParagraphBeforeTable::initWithDocument(const DocumentObjectContainer* container) {
    Ref<UndoParagraphBeforeTable> record = make<UndoParagraphBeforeTable>();
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    return record;
}

// The record stores no position, because the paragraph is always child 0 of its container and the
// table child 1. If either is not found there, or the paragraph has text by now, undo leaves
// everything as it is.
void UndoParagraphBeforeTable::PerformUndo() {
    DocumentObjectContainer* container = locateContainer();
    // Only an empty paragraph in front of the table is the one the return made.
    auto* paragraph = cast<Paragraph>(childFitting(container, 0, 0));
    auto* table = cast<Table>(childFitting(container, 1, 0));
    if (!paragraph || !table || paragraph->getCharacterCount() != 0) return;
    container->objects()->removeObjectAtIndex(0);
    container->invalidateLayoutFrom(0);
    container->recalculateLines();
    setSelected(false);
    // The caret may still stand in the paragraph just removed. Putting it into the table, now
    // child 0, keeps it in the document, where the next record looks for its root.
    if (InsertionPoint* caret = insertionPoint()) table->moveInsertionPointToStart(caret);
}

// Needs the table to be child 0 again, as undo left it. The paragraph is a new object, not the one
// undo removed, which is why later records have to find it by position.
void UndoParagraphBeforeTable::PerformRedo() {
    DocumentObjectContainer* container = locateContainer();
    if (!cast<Table>(childFitting(container, 0, 0))) return;
    Ref<Paragraph> before = Paragraph::initWithParent(container);
    container->insertDocumentObject(before, 0);
    container->recalculateLines();
    setSelected(false);
    if (InsertionPoint* caret = insertionPoint()) before->moveInsertionPointToStart(caret);
}

// --- deletion and pasting -------------------------------------------------------------------

Ref<UndoDeleteRange> UndoDeleteRange::initWithDocumentViewBlocks(const DocumentObjectContainer* container,
                                                                 DocumentView* view, const Array* blocks) {
    // The record builds its own list from the blocks, and null gives an empty one. The start and
    // end of the range are not set here: the registering code must set them before the record is
    // undone.
    Ref<UndoDeleteRange> record = make<UndoDeleteRange>();
    record->setDeletedBlocks(Array::create(blocks ? blocks->objects() : std::vector<Ref<Object>>()));
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    record->setDocumentView(view);
    return record;
}

// The mirror of a deletion: undo deletes the range and putContentBack pastes the blocks again.
// Despite the setter's name, the blocks held here are the pasted ones.
Ref<UndoPasteBlocks> UndoPasteBlocks::initWithDocumentViewBlocks(const DocumentObjectContainer* container,
                                                                 DocumentView* view, const Array* blocks) {
    Ref<UndoPasteBlocks> record = make<UndoPasteBlocks>();
    record->setDeletedBlocks(Array::create(blocks ? blocks->objects() : std::vector<Ref<Object>>()));
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    record->setDocumentView(view);
    return record;
}

// A blank paragraph serves as a carrier for the attributes, so the record holds no paragraph of
// the document. Null or a child that is no paragraph stores nothing, and undo then skips the
// formatting step.
void UndoPasteBlocks::keepFormattingOf(const DocumentObject* paragraph) {
    if (!dynamic_cast<const Paragraph*>(paragraph)) return;
    _pastedInto = make<Paragraph>();
    paragraph->copyAttributes(_pastedInto.get());
}

void UndoPasteBlocks::PerformUndo() {
    deleteRangeAgain();
    // The container and paragraph are looked up only after the deletion, which may have merged or
    // replaced children. Character index 0 is asked for because the length of what remains does
    // not matter here.
    DocumentObjectContainer* container = locateContainer();
    auto* paragraph = _pastedInto ? cast<Paragraph>(childFitting(container, uiStartDocumentObjectIndex(), 0)) : nullptr;
    if (!paragraph) return;
    _pastedInto->copyAttributes(paragraph);
    paragraph->recalculateLines();
}

namespace {

// A table takes the point to its start (end); a paragraph places it at the character index;
// anything else leaves the point on no paragraph.
void placeAtRangeEnd(DocumentObject* child, InsertionPoint* point, uint32_t characterIndex, bool atEnd) {
    if (auto* table = cast<Table>(child)) {
        if (atEnd) table->moveInsertionPointToEnd(point);
        else table->moveInsertionPointToStart(point);
    } else if (auto* paragraph = cast<Paragraph>(child)) {
        point->setParagraph(paragraph);
        paragraph->updateInsertionPoint(point, int32_t(characterIndex));
    } else {
        point->setParagraph(nullptr);
    }
}

}  // namespace

// Puts the blocks back at the stored start, then selects them. With a range from child 2,
// character 5, to child 4, character 3, children 2 to 4 are recalculated and the selection runs
// between those two places. If the start no longer fits, nothing is changed.
void UndoDeleteRange::putContentBack() {
    DocumentObjectContainer* container = locateContainer();
    Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
    if (!positionPoint(container, a.get(), uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject())) return;
    // A paste that is redone makes what the paste made; only a deletion's copy is put back as
    // the deletion took it.
    if (cast<UndoPasteBlocks>(this)) container->pasteArray(_deletedBlocks.get(), a.get());
    else if (!putKeptTablesAtPlace(container, _deletedBlocks.get(), uiStartDocumentObjectIndex()))
        pasteDeletedContent(container, _deletedBlocks.get(), a.get());
    recalculateChildren(container, uiStartDocumentObjectIndex(), uiEndDocumentObjectIndex());
    auto* first = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex())));
    if (auto* table = cast<Table>(first)) {
        // When a table came back first, the selection starts at the table's start, but the caret
        // goes to the start of the child after it. With no such child the caret stays where it
        // was.
        table->moveInsertionPointToStart(a.get());
        if (auto* next = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(uiStartDocumentObjectIndex()) + 1)))
            if (InsertionPoint* caret = insertionPoint()) next->moveInsertionPointToStart(caret);
    } else {
        placeAtRangeEnd(first, a.get(), uiIndexIntoStartDocumentObject(), false);
        caretTakes(a.get());
    }
    DocumentObject* last = childFitting(container, uiEndDocumentObjectIndex(), uiIndexIntoEndDocumentObject());
    if (last) placeAtRangeEnd(last, b.get(), uiIndexIntoEndDocumentObject(), true);
    // Content that came back shorter than the range it left selects nothing past its start.
    else b->fromInsertionPoint(a.get());
    selectionTakes(a.get(), b.get());
    setSelected(true);
}

// Both ends are looked up and checked before the selection or caret moves, so a range that no
// longer fits leaves the view as it was. A table at either end is taken from its start or to its
// end, whatever character index is stored.
void UndoDeleteRange::deleteRangeAgain() {
    DocumentObjectContainer* container = locateContainer();
    DocumentView* view = documentView();
    DocumentObject* first = childFitting(container, uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject());
    DocumentObject* last = childFitting(container, uiEndDocumentObjectIndex(), uiIndexIntoEndDocumentObject());
    if (!view || !first || !last || uiStartDocumentObjectIndex() > uiEndDocumentObjectIndex()) return;
    Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
    placeAtRangeEnd(first, a.get(), uiIndexIntoStartDocumentObject(), false);
    placeAtRangeEnd(last, b.get(), uiIndexIntoEndDocumentObject(), true);
    selectionTakes(a.get(), b.get());
    caretTakes(a.get());
    setSelected(true);
    view->deleteCharacterBeforeCurrentInsertionPoint(false, false);
}

// --- pictures -------------------------------------------------------------------------------

Ref<UndoInsertImage> UndoInsertImage::initWithDocument(const DocumentObjectContainer* container,
                                                       const ImageBlock* block) {
    Ref<UndoInsertImage> record = make<UndoInsertImage>();
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    // The record makes its own block with its own copy of the style, so later changes to the block
    // in the document do not reach it. Without a block, redo does nothing, while undo still works,
    // as it needs only the stored place.
    if (block) record->_imageBlock = make<ImageBlock>(block, CopyOfStyle(block->style()));
    return record;
}

void UndoInsertImage::PerformUndo() {
    DocumentObjectContainer* container = locateContainer();
    Ref<SelectionRange> range = make<SelectionRange>();
    // The picture is the character at the index: an index at the paragraph's end has none to take.
    const uint32_t index = uiIndexIntoStartDocumentObject();
    // Asking for index + 1 makes sure a character follows the index: a picture at 4 needs a
    // paragraph of at least 5. The largest index is refused first, because adding 1 would wrap to
    // 0 and fit any paragraph.
    auto* paragraph = index < UINT32_MAX
                          ? cast<Paragraph>(childFitting(container, uiStartDocumentObjectIndex(), index + 1))
                          : nullptr;
    if (!paragraph) return;
    paragraph->updateInsertionPoint(range->ipstart(), int32_t(uiIndexIntoStartDocumentObject()));
    range->ipend()->fromInsertionPoint(range->ipstart());
    paragraph->moveForwards(range->ipend());
    paragraph->deleteCharactersInRange(range.get());
    paragraph->recalculateLines();
    // The deletion may have changed the paragraph's runs, so the point is placed anew from the
    // character index before the caret copies it.
    paragraph->updateInsertionPoint(range->ipstart(), int32_t(uiIndexIntoStartDocumentObject()));
    caretTakes(range->ipstart());
    setSelected(false);
}

void UndoInsertImage::PerformRedo() {
    DocumentObjectContainer* container = locateContainer();
    Ref<InsertionPoint> point = make<InsertionPoint>();
    if (!_imageBlock ||
        !positionPoint(container, point.get(), uiStartDocumentObjectIndex(), uiIndexIntoStartDocumentObject()))
        return;
    auto* paragraph = cast<Paragraph>(point->paragraph());
    if (!paragraph) return;
    setSelected(false);
    // The caret stays between its characters. In this paragraph the picture splits the run the
    // caret may name, which would leave it pointing past that run's new end: typing there then
    // went in at one place and recorded another for its undo.
    InsertionPoint* caret = insertionPoint();
    // A character index outlasts the split of the run, which a point naming the run does not. -1
    // stands for a caret that is missing or in another paragraph and is left alone.
    const int32_t caretIndex =
        caret && caret->paragraph() == paragraph ? paragraph->charIndexOfInsertionPoint(caret) : -1;
    const int32_t pictureIndex = paragraph->charIndexOfInsertionPoint(point.get());
    const ImageAttributes* attributes = _imageBlock->imageAttributes();
    paragraph->insertImage(_imageBlock->image(), point.get(), attributes ? attributes->m_usXRatio : 0);
    paragraph->recalculateLines();
    // The picture counts as one character, so a caret at or after it moves on by one: with the
    // picture at 3, a caret at 3 goes to 4 and one at 5 to 6, while one at 2 stays.
    if (caretIndex >= 0)
        paragraph->updateInsertionPointFromCharIndex(caret, caretIndex + (caretIndex >= pictureIndex ? 1 : 0));
    setSelected(false);
}

// --- tables ---------------------------------------------------------------------------------

Ref<UndoInsertTable> UndoInsertTable::initWithDocumentViewBlocks(const DocumentObjectContainer* container,
                                                                 DocumentView* view, const Array* blocks) {
    Ref<UndoInsertTable> record = make<UndoInsertTable>();
    record->setDocumentRef(BaseChildObjectRef::fromContainer(container));
    record->setDocumentView(view);
    record->_blocks = Array::create(blocks ? blocks->objects() : std::vector<Ref<Object>>());
    return record;
}

void UndoInsertTable::PerformUndo() {
    DocumentObjectContainer* container = locateContainer();
    const uint32_t at = uiStartDocumentObjectIndex();
    // Only a table at the stored place is the one this record put there.
    if (!container || !cast<Table>(childFitting(container, at, 0))) return;
    // With the table at 2, the paragraph behind it moves from 3 to 2. The caret goes to its start,
    // and PerformRedo expects to find it at that same index.
    container->objects()->removeObjectAtIndex(at);
    container->invalidateLayoutFrom(at);
    container->recalculateLines();
    setSelected(false);
    if (auto* next = cast<DocumentObject>(container->GetObjectAtIndex(int32_t(at))))
        if (InsertionPoint* caret = insertionPoint()) next->moveInsertionPointToStart(caret);
}

void UndoInsertTable::PerformRedo() {
    DocumentObjectContainer* container = locateContainer();
    const uint32_t at = uiStartDocumentObjectIndex();
    // The table goes back in front of the paragraph that followed it; pasted at a table there, it
    // would land in that table's first cell.
    auto* following = cast<Paragraph>(childFitting(container, at, 0));
    if (!following || !_blocks) return;
    Ref<InsertionPoint> point = make<InsertionPoint>();
    point->setParagraph(following);
    following->moveInsertionPointToStart(point.get());
    container->pasteArray(_blocks.get(), point.get());
    auto* table = cast<Table>(container->GetObjectAtIndex(int32_t(at)));
    if (table) {
        table->recalculateLines();
        // The selection runs from the start of the first object in the top left cell to the start
        // of the first object in the bottom right cell, so it spans the table from corner to
        // corner.
        Ref<InsertionPoint> start = make<InsertionPoint>(), end = make<InsertionPoint>();
        if (TableCell* cell = table->topLeftCell()) {
            if (DocumentObject* object = cell->firstDocumentObject()) object->moveInsertionPointToStart(start.get());
        }
        if (TableCell* cell = table->bottomRightCell()) {
            if (DocumentObject* object = cell->firstDocumentObject()) object->moveInsertionPointToStart(end.get());
        }
        selectionTakes(start.get(), end.get());
        setSelected(true);
    }
    // The paste pushed the following paragraph from at to at + 1, and the caret goes there,
    // outside the selected table. If the stored character index no longer fits that paragraph, the
    // caret is not moved.
    if (positionPoint(container, point.get(), at + 1, uiIndexIntoStartDocumentObject())) caretTakes(point.get());
    setSelected(true);
}

}  // namespace tsr
