#pragma once
// The undo records of the light editor. Each keeps a chain to the container it edited, the
// positions of the children it touched and character indexes in them, and finds the container
// again from the document that holds the view's caret at every undo and redo. A record whose
// container, child or character is no longer there does nothing.
//
// Content records (typing, deletion, pasting, pictures, tables, character styles, table edits)
// keep copies of the content and put it back by deleting and pasting; formatting records
// (paragraph formats, cell colours) keep old values and exchange them with the live ones, so their
// undo and redo are one operation.
#include <cstdint>
#include <vector>

#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/UndoManager.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocumentObject;
class DocumentView;
class Paragraph;
class StyleChange;
class TableCell;

// What the records of one container share: the chain, the view, and where the edit lies.
class UndoContainerRecord : public UndoBase {
public:
    BaseChildObjectRef* documentRef() const { return _documentRef.get(); }
    void setDocumentRef(Ref<BaseChildObjectRef> chain) { _documentRef = std::move(chain); }
    DocumentView* documentView() const;
    void setDocumentView(DocumentView* view);
    uint32_t uiStartDocumentObjectIndex() const { return _uiStartDocumentObjectIndex; }
    void setUiStartDocumentObjectIndex(uint32_t index) { _uiStartDocumentObjectIndex = index; }
    uint32_t uiEndDocumentObjectIndex() const { return _uiEndDocumentObjectIndex; }
    void setUiEndDocumentObjectIndex(uint32_t index) { _uiEndDocumentObjectIndex = index; }
    uint32_t uiIndexIntoStartDocumentObject() const { return _uiIndexIntoStartDocumentObject; }
    void setUiIndexIntoStartDocumentObject(uint32_t index) { _uiIndexIntoStartDocumentObject = index; }
    uint32_t uiIndexIntoEndDocumentObject() const { return _uiIndexIntoEndDocumentObject; }
    void setUiIndexIntoEndDocumentObject(uint32_t index) { _uiIndexIntoEndDocumentObject = index; }
    // The four places at once: first child and character, last child and character.
    void setPositions(uint32_t startObject, uint32_t startIndex, uint32_t endObject, uint32_t endIndex) {
        _uiStartDocumentObjectIndex = startObject;
        _uiIndexIntoStartDocumentObject = startIndex;
        _uiEndDocumentObjectIndex = endObject;
        _uiIndexIntoEndDocumentObject = endIndex;
    }

protected:
    // The container the chain finds from the caret's document; none when it is gone.
    DocumentObjectContainer* locateContainer() const;
    // The child at the position when it is there and, for a paragraph, holds the character index.
    static DocumentObject* childFitting(const DocumentObjectContainer* container, uint32_t position,
                                        uint32_t characterIndex);
    // The point in the child at the position, at the character index.
    static bool positionPoint(const DocumentObjectContainer* container, InsertionPoint* point, uint32_t position,
                              uint32_t characterIndex);
    // The view's selection takes the two ends.
    void selectionTakes(const InsertionPoint* start, const InsertionPoint* end) const;
    void setSelected(bool selected) const;
    void caretTakes(const InsertionPoint* point) const;
    // Each child from the first to the last position that is there re-breaks its lines.
    static void recalculateChildren(DocumentObjectContainer* container, uint32_t first, uint32_t last);
    // Pastes what a deletion took back at the point, the point's paragraph split as a paste
    // splits it, but no paragraph left behind that the deletion never took (see the .cpp).
    static void pasteDeletedContent(DocumentObjectContainer* container, const Array* blocks, InsertionPoint* point);
    // Kept content that begins and ends with a table, put back where a table now stands at the
    // position: a paste at that table's start would land in its first cell, so copies go back as
    // children at their own place. Whatever stands between two tables the deletion took whole was
    // taken whole too. False (nothing done) for any other content or place.
    static bool putKeptTablesAtPlace(DocumentObjectContainer* container, const Array* blocks, uint32_t position);

private:
    Ref<BaseChildObjectRef> _documentRef;
    WeakRef<DocumentView> _documentView;
    uint32_t _uiStartDocumentObjectIndex = 0;
    uint32_t _uiEndDocumentObjectIndex = 0;
    uint32_t _uiIndexIntoStartDocumentObject = 0;
    uint32_t _uiIndexIntoEndDocumentObject = 0;
};

// Typed text: undo deletes as many characters from where it began, redo types it again.
class UndoInsertText : public UndoContainerRecord {
public:
    static Ref<UndoInsertText> initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                uint32_t position, uint32_t characterIndex, const String* text);
    const String* text() const { return _text.get(); }
    void setText(const String* text);

    void PerformUndo() override;
    void PerformRedo() override;

private:
    Ref<String> _text;
};

// A deleted range: undo pastes the kept content back and selects it, redo deletes it again.
class UndoDeleteRange : public UndoContainerRecord {
public:
    static Ref<UndoDeleteRange> initWithDocumentViewBlocks(const DocumentObjectContainer* container, DocumentView* view,
                                                           const Array* blocks);
    const Array* deletedBlocks() const { return _deletedBlocks.get(); }
    void setDeletedBlocks(Ref<Array> blocks) { _deletedBlocks = std::move(blocks); }
    // Kept for their callers; nothing sets or reads them.
    InsertionPoint* ipStart() const { return _ipStart.get(); }
    void setIpStart(Ref<InsertionPoint> point) { _ipStart = std::move(point); }
    uint32_t uiCharactersDeleted() const { return _uiCharactersDeleted; }
    void setUiCharactersDeleted(uint32_t count) { _uiCharactersDeleted = count; }

    void PerformUndo() override { putContentBack(); }
    void PerformRedo() override { deleteRangeAgain(); }

protected:
    void putContentBack();
    void deleteRangeAgain();

private:
    Ref<Array> _deletedBlocks;
    Ref<InsertionPoint> _ipStart;
    uint32_t _uiCharactersDeleted = 0;
};

// Pasted content, the mirror of a deletion: the kept list is what was pasted. Undo deletes the
// pasted range and gives the paragraph it leaves the formatting the paragraph pasted into had: a
// deletion from a paragraph's start keeps its last paragraph's, which for a paste across a mark
// is the copied paragraph's.
class UndoPasteBlocks : public UndoDeleteRange {
public:
    static Ref<UndoPasteBlocks> initWithDocumentViewBlocks(const DocumentObjectContainer* container, DocumentView* view,
                                                           const Array* blocks);
    // Keeps the formatting of the paragraph the paste goes into, as it is before the paste.
    void keepFormattingOf(const DocumentObject* paragraph);
    void PerformUndo() override;
    void PerformRedo() override { putContentBack(); }

private:
    Ref<Paragraph> _pastedInto;
};

// A picture put in a paragraph: undo removes the one character, redo inserts the picture again.
class UndoInsertImage : public UndoContainerRecord {
public:
    static Ref<UndoInsertImage> initWithDocument(const DocumentObjectContainer* container, const ImageBlock* block);
    ImageBlock* imageBlock() const { return _imageBlock.get(); }

    void PerformUndo() override;
    void PerformRedo() override;

private:
    Ref<ImageBlock> _imageBlock;
};

// A table put in a container: undo removes it, redo pastes the kept copy again and selects it.
class UndoInsertTable : public UndoContainerRecord {
public:
    static Ref<UndoInsertTable> initWithDocumentViewBlocks(const DocumentObjectContainer* container, DocumentView* view,
                                                           const Array* blocks);
    const Array* blocks() const { return _blocks.get(); }

    void PerformUndo() override;
    void PerformRedo() override;

private:
    Ref<Array> _blocks;
};

// A return at the very start of a table that opens its container: the model puts an empty
// paragraph in front of the table there, the only place to write before it. Undo takes that
// paragraph away again (typing can empty it but never remove it), redo puts it back.
class UndoParagraphBeforeTable : public UndoContainerRecord {
public:
    static Ref<UndoParagraphBeforeTable> initWithDocument(const DocumentObjectContainer* container);

    void PerformUndo() override;
    void PerformRedo() override;
};

// A character style over a range (or at the caret): the range widened by one character each side,
// before and after, swapped in by deleting the range and pasting the kept copy.
class UndoStyleChange : public UndoContainerRecord {
public:
    static Ref<UndoStyleChange> initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                 bool selected);
    bool rangeSelected() const { return _rangeSelected; }
    void setRangeSelected(bool selected) { _rangeSelected = selected; }
    const Array* originalBlocks() const { return _originalBlocks.get(); }
    void setOriginalBlocks(const Array* blocks);
    const Array* finalBlocks() const { return _finalBlocks.get(); }
    void setFinalBlocks(const Array* blocks);

    void doUndoRedoWithBlocks(const Array* blocks);
    void PerformUndo() override;
    // The runs of the caret's paragraph before a change at a bare caret, for its undo to give the
    // paragraph back as it was (see the .cpp).
    void setParagraphBefore(const Paragraph* paragraph);
    // The start one character back and the end one forwards, each within its paragraph. By
    // character, not by run: a step from an empty run into the next empty run passes no character,
    // and the change's copy and its undo's range must cover the same characters.
    static void widenByOneCharacter(SelectionRange* range);
    void PerformRedo() override { doUndoRedoWithBlocks(_finalBlocks.get()); }

protected:
    // Step 2: the ends of the range to delete, from the stored positions.
    virtual void placeRangeEnds(const DocumentObjectContainer* container, SelectionRange* range) const;
    // Step 4: the range goes, through the view.
    virtual void deleteKeptRange(DocumentObjectContainer* container, DocumentView* view) const;
    // Step 5: where the kept content goes once the range is deleted.
    virtual void placeStartAfterDeletion(const DocumentObjectContainer* container, InsertionPoint* start) const;

private:
    struct RunBefore {
        int32_t start = 0;
        int32_t length = 0;
        Ref<StyleChange> style;  // a copy; none for a run that draws in its paragraph's style
    };
    void restoreParagraphRuns(Paragraph* paragraph) const;

    bool _rangeSelected = false;
    Ref<Array> _originalBlocks;
    Ref<Array> _finalBlocks;
    std::vector<RunBefore> _runsBefore;
};

// An edit of a table's structure: the whole table before and after.
class UndoTableChange : public UndoStyleChange {
public:
    static Ref<UndoTableChange> initWithDocument(const DocumentObjectContainer* container, DocumentView* view,
                                                 bool selected);
    void PerformUndo() override;
    void PerformRedo() override;

protected:
    void placeRangeEnds(const DocumentObjectContainer* container, SelectionRange* range) const override;
    void deleteKeptRange(DocumentObjectContainer* container, DocumentView* view) const override;
    void placeStartAfterDeletion(const DocumentObjectContainer* container, InsertionPoint* start) const override;

private:
    void tableStepDone() const;
};

// Paragraph formats of a run of children: one attribute holder per child, exchanged with the
// live values on undo and on redo alike.
class UndoDocumentObjectStyle : public UndoContainerRecord {
public:
    static Ref<UndoDocumentObjectStyle> initWithDocument(const DocumentObjectContainer* container, uint32_t first,
                                                         uint32_t characterIndex, uint32_t last);
    MutableArray* documentObjectList() const { return _documentObjectList.get(); }
    void setDocumentObjectList(Ref<MutableArray> list) { _documentObjectList = std::move(list); }

    void PerformUndo() override { exchange(); }
    void PerformRedo() override { exchange(); }

private:
    void exchange();

    Ref<MutableArray> _documentObjectList;
};

// A cell's background colour, exchanged with the live one on undo and on redo alike.
class UndoCellStyle : public UndoBase {
public:
    static Ref<UndoCellStyle> initWithDocument(const TableCell* cell);
    BaseChildObjectRef* documentRef() const { return _documentRef.get(); }
    void setDocumentRef(Ref<BaseChildObjectRef> chain) { _documentRef = std::move(chain); }
    uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(uint32_t colour) { _backgroundColor = colour; }

    void PerformUndo() override { exchange(); }
    void PerformRedo() override { exchange(); }

private:
    void exchange();

    Ref<BaseChildObjectRef> _documentRef;
    uint32_t _backgroundColor = 0;
};

}  // namespace tsr
