#pragma once
// The view a light document registers: the model learns its zoom and measures text with the
// fonts it makes. This base makes them through the text layer by the face name of the style; a
// view that draws may make them otherwise.
//
// It is also the editor's model side, without drawing: it holds the document, its own caret and
// selection, and the undo manager whose delegate it is. Every user step below opens an undo group
// when none is open, stores the caret and selection in each record it registers, and closes the
// group when the step ends; undo and redo close any open group first.
#include <atomic>
#include <cstdint>

#include "app/wordprocessor/editor/UndoManager.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace text {
class TextFont;
}
class Array;
class BaseChildObject;
class Document;
class Paragraph;
class DocumentObject;
class DocumentObjectContainer;
class InsertionPoint;
class Picture;
class SelectionRange;
class StyleChange;
class StyleObject;
class Table;
class UndoContainerRecord;

class DocumentView : public Object, public UndoManagerDelegate {
public:
    explicit DocumentView(float scaleFactor = 1.0f);
    ~DocumentView() override;

    // The current zoom.
    virtual float getScaleFactor() const { return scaleFactor.load(std::memory_order_relaxed); }
    void setScaleFactor(float factor) { scaleFactor.store(factor, std::memory_order_relaxed); }
    // The face the style names (GetFontNameFromStyle) at the style's size times the zoom; none
    // for no style.
    virtual Ref<text::TextFont> FontFromStyle(const StyleObject* style) const;

    // --- the document being edited ---
    // Registers this view with the document, puts the caret at its start and forgets every undo
    // step of the document before.
    void setDocument(Ref<Document> document);
    Document* document() const { return m_pDocument.get(); }
    InsertionPoint* insertionPoint() const { return m_pInsertionPoint.get(); }
    SelectionRange* selectionRange() const { return m_pSelectionRange.get(); }
    UndoManager* undoManager() const { return m_pUndoManager.get(); }
    // The view's selection over the two places, shown.
    void selectRange(const InsertionPoint* start, const InsertionPoint* end);

    // --- editing ---
    // A shown selection goes (the caret where it began); otherwise the character before the
    // caret. The two further flags are passed on by callers and change nothing here.
    void deleteCharacterBeforeCurrentInsertionPoint(bool registerUndo, bool, bool);
    void deleteCharacterBeforeCurrentInsertionPoint(bool registerUndo, bool second) {
        deleteCharacterBeforeCurrentInsertionPoint(registerUndo, true, second);
    }
    // Writes the text at the caret, a shown selection deleted first; a line feed breaks the
    // paragraph there.
    void writeCharacterAtCurrentInsertionPoint(const String* text, bool registerUndo);
    // Copies of the objects at the caret, a shown selection deleted first.
    void pasteObjects(const Array* objects, bool registerUndo);
    // The picture at the caret, the caret after it.
    void insertImage(Picture* picture, uint16_t ratio, bool registerUndo);
    // A table of empty cells in front of the caret's paragraph, split at the caret first when the
    // caret is inside it; the caret goes to the table's first cell.
    Table* insertTable(int32_t rows, int32_t columns, bool registerUndo);
    // The style over the shown selection, or at the bare caret.
    void applyStyle(StyleChange* change, bool registerUndo);
    // A row of empty cells appended to the table that holds the caret.
    void addTableRow(bool registerUndo);
    // Paragraph formats over the shown selection, or of the caret's paragraph.
    void setAlignment(int32_t alignment, bool registerUndo);
    void indentRight(bool registerUndo);
    void indentLeft(bool registerUndo);
    // The background of the cell that holds the caret.
    void setCellBackgroundColour(uint32_t colour, bool registerUndo);
    // The table's lines broken again.
    void tableChanged(Table* table);

    // --- undo ---
    void undo();
    void redo();
    // Opens a group when none is open, stores the caret and selection in the record and registers it.
    void registerUndoRecord(Ref<UndoBase> record);
    // Closes the step's group.
    void endUndoStep();
    void didCompleteUndo(UndoBase* action) override;
    void didCompleteRedo(UndoBase* action) override;

protected:
    std::atomic<float> scaleFactor;

private:
    // The container that holds both ends of the range: their paragraphs' shared parent, else the
    // document.
    DocumentObjectContainer* containerOfRange(const SelectionRange* range) const;
    // Where the point lies in the container: the child holding it and the character index in
    // its paragraph. A range's end inside a table stands for the table's start (index 0) or, as
    // the range's end, its end (index 1): a table places a point so by those indexes.
    static void positionInContainer(const DocumentObjectContainer* container, const InsertionPoint* point,
                                    uint32_t& child, uint32_t& characterIndex, bool rangeEnd = false);
    // The record's start and end: the children holding the range's ends and the characters there.
    static void storeRangePositions(UndoContainerRecord* record, const DocumentObjectContainer* container,
                                    const SelectionRange* range);
    void deleteSelection(bool registerUndo);
    // The container of the table whose very start holds the caret, when the table opens it: a
    // return there puts a paragraph in front of the table.
    DocumentObjectContainer* containerBeforeOpeningTable() const;
    // A return at the caret, recorded as typing; the caret goes to the new paragraph's start.
    Paragraph* splitParagraphAtCaret(DocumentObjectContainer* container, Paragraph* paragraph, bool registerUndo);
    // The node is in the document's tree: each node up to the document is in its parent's list.
    bool attachedToDocument(const BaseChildObject* object) const;
    void formatParagraphs(bool registerUndo, void (*change)(DocumentObjectContainer*, DocumentView*, int32_t),
                          int32_t value);
    // Inwards for a direction above 0, outwards otherwise.
    void indent(int32_t direction, bool registerUndo);
    void recalculateCaretParagraph();
    // The paragraph's neighbouring runs of one style become one run.
    void joinRunsOf(DocumentObject* paragraph);
    void joinRunsAroundCaretAndSelection();

    Ref<Document> m_pDocument;
    Ref<InsertionPoint> m_pInsertionPoint;
    Ref<SelectionRange> m_pSelectionRange;
    Ref<UndoManager> m_pUndoManager;
};

// The face name of the style's family in its bold and italic.
Ref<String> GetFontNameFromStyle(const StyleObject* style);

}  // namespace tsr
