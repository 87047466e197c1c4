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
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIScrollView.h"
// A touch names its window inline: the window must be a whole type wherever a view is.
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace text {
class TextFont;
}
namespace graphics {
class Context;
}
class Array;
class HiddenField;
class ImageBlock;
class Line;
class TableRow;
class UITextInputSelectionRange;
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

// What the owner of a view (the editor, a shape's text box) answers it.
class DocumentViewProtocol {
public:
    virtual ~DocumentViewProtocol() = default;
    virtual void fontChanged() {}
    virtual void insertionPointChanged() {}
    virtual void tapped() {}
    virtual void caretLineChanged() {}
    virtual void viewDidEndZooming(UIView* view) { (void)view; }
    virtual void showKeyboard() {}
    // The application's rectangle; a phone view takes its width from it.
    virtual Rect getAppRect() { return {}; }
    // The view a pinch scales while it lasts.
    virtual UIView* documentScrollView() { return nullptr; }
};

class DocumentView : public UIScrollView, public UIScrollViewDelegate, public UndoManagerDelegate {
public:
    // The headless model form: no frame, and attaching a document neither lays it out nor sizes
    // the content; the caller breaks the lines.
    explicit DocumentView(float scaleFactor = 1.0f);
    // The view on screen (initWithFrame): zoom 1.5, its own scroll delegate, and a document
    // attached to it is given the view's width and laid out.
    explicit DocumentView(const Rect& frame);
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
    virtual void setDocument(Ref<Document> document);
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

    // --- geometry (the view on screen) ---
    DocumentViewProtocol* documentViewDelegate() const { return _documentViewDelegate; }
    void setDocumentViewDelegate(DocumentViewProtocol* delegate) { _documentViewDelegate = delegate; }
    Document* document123() const { return document(); }
    bool DocumentIsLoaded() const { return document() != nullptr; }
    SelectionRange* selectedRange() const { return selectionRange(); }
    virtual bool StartCaretTimerOnInit() const { return true; }
    static float initialZoomFactor() { return 1.5f; }
    static float getInitialScaleFactor() { return 1.5f; }
    virtual float GetDefaultTopMargin() const { return 5.0f; }
    virtual float GetDefaultScreenwrapLeftMargin() const { return 10.0f; }
    // Margins 10, 10 and 5 and the width the view leaves between them.
    void SetupDocumentDimensions();
    void relayoutView();
    void orientationChanged() { relayoutView(); }
    // The content: the frame's width, the document's height and half the frame more.
    virtual void updateDocumentSize();
    Rect getFrameRect() const;
    Rect getFrameRectFromRect(const Rect&) const { return getFrameRect(); }
    void UpdateParagraphAlignmentForRTL();
    void rightAlignForRTL();
    // Caret and selection ends placed again by the laid-out lines.
    void updateInsertionPointPosition();

    // --- drawing ---
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawDocument(DocumentObjectContainer* container, const Rect& rect);
    void drawDocumentObject(BaseChildObject* object, int32_t x, int32_t y);
    virtual void drawParagraph(Paragraph* paragraph, int32_t x, int32_t y);
    void drawLinesForParagraph(Paragraph* paragraph, float top, int32_t left, int32_t width);
    void drawLine(Line* line, Paragraph* paragraph, const Rect& rect);
    void drawText(const String* text, Line* line, int32_t startIndex, Point point, int32_t width,
                  const text::TextFont* font);
    void drawUnderlineFrom(Point from, Point to, uint32_t colour);
    void drawImageBlock(ImageBlock* block, const Rect& imageRect, const Rect& clipRect);
    void drawBulletForParagraph(Paragraph* paragraph, int32_t top, int32_t left);
    static Ref<String> numberStringFromBulletNumber(int32_t number, int32_t level);
    void drawTable(Table* table, int32_t x, int32_t y);
    void drawTableRow(TableRow* row, int32_t x, int32_t y);
    virtual MutableArray* GetThreadSafeArray(MutableArray* array) const { return array; }

    // --- selections, spelling marks and the caret ---
    void drawSelectionForRange(SelectionRange* range, bool drawHandles, bool drawOutline, uint32_t colour);
    void drawSelectionForRange(SelectionRange* range, bool drawHandles, bool drawOutline) {
        drawSelectionForRange(range, drawHandles, drawOutline, 0x1980F064u);
    }
    void drawSelection();
    void drawSelection(SelectionRange* range, Paragraph* paragraph, int32_t firstLine, int32_t lastLine,
                       graphics::Context* context);
    void drawSpellSelection();
    virtual void drawTextSelections();
    void AddTextSelection(Ref<SelectionRange> range);
    MutableArray* GetTextSelections() const { return textSelections.get(); }
    void ClearTextSelections();
    void drawSelectionForEntireLine(Line* line, graphics::Context* context);
    void drawSelectionForLineFromInsertionPointContext(Line* line, InsertionPoint* from, graphics::Context* context);
    void drawSelectionForLineToInsertionPointContext(Line* line, InsertionPoint* to, graphics::Context* context);
    void drawSelectionForEntireTable(Table* table, graphics::Context* context);
    void drawSelectionHandles(bool start, bool end);
    void drawSelectionHandleBlobAt(Point centre);
    void drawTableSelectionHandles(const Rect& rect);
    void drawSpellErrorsForParagraph(Paragraph* paragraph);
    void drawSpellErrorForSelectionRange(SelectionRange* range, graphics::Context* context);
    void drawCaret();
    void drawCaretInContext(graphics::Context* context);
    void setCaretOn(bool on) { caretOn = on; }
    void showSelection(bool show);
    void spellCheck();
    void spellCheckCurrentParagraph();
    void clearSpellingErrors();
    // The view became or stopped being the keyboard's first responder (told by its hidden field
    // when the field passes such changes on); subclasses react.
    virtual void didBecomeFirstResponder() {}
    // After each typed or deleted character; nothing here.
    virtual void textChanged() {}
    bool IsDirty() const { return dirty; }
    void SetDirty(bool value) { dirty = value; }
    virtual void didResignFirstResponder() {}
    // The selection is drawn while the view is not first responder.
    virtual bool hideSelectionWhenLostFocus() const { return false; }

    // --- zoom, scroll position and printing ---
    static float roundToNearestScaleFactor(float scale);
    UIView* viewForZoomingInScrollView(UIScrollView* scrollView) override;
    void scrollViewWillBeginZooming(UIScrollView* scrollView, UIView* view) override;
    void scrollViewDidZoom(UIScrollView* scrollView) override;
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, double scale) override;
    void rememberCurrentScrollOffsetWithinDocument();
    void restoreDocumentPosition();
    int32_t documentHeight() const;
    int32_t GetDocumentContentHeight() const;
    int32_t GetPageHeight() const;
    void SetPageHeight(int32_t height);
    int32_t pageContentHeight() const;
    bool newPageBeginsScrolledToTop() const { return false; }
    int32_t numberOfPrintPages() const;
    void prepareForPrintRendering(const Rect& printable);
    void drawPage(int32_t page, const Rect& rect);
    void finishPrintRendering();
    void handleSizeChanged();
    // One printed page from the print cursor (the content offset); usedHeight receives how far
    // down the document the page got.
    void drawDocumentLineByLine(Document* document, int32_t page, const Rect& pageRect, int32_t* usedHeight);

    // --- undo ---
    // Registers the record in the open step (opening one when none is), closing it when told.
    void AddUndoObject(Ref<UndoBase> record, bool closeStep);
    void setUndoBoundary();
    // Closes an open step first; a redo that raises is abandoned.
    void performUndo();
    void performRedo();
    void cleanupUndoRedoObjects();
    static bool undoNeedsRecalculateLines(UndoBase* record);
    bool searchForTextFromCurrentPosition(const String* text, bool forward, bool caseSensitive, bool wholeWord);

    // --- undo ---
    void undo();
    void redo();
    // Opens a group when none is open, stores the caret and selection in the record and registers it.
    void registerUndoRecord(Ref<UndoBase> record);
    // Closes the step's group.
    void endUndoStep();
    void didCompleteUndo(UndoBase* action) override;
    void didCompleteRedo(UndoBase* action) override;

    // The view's state, shared by its drawing, editing and input.
    HiddenField* hiddenField = nullptr;  // not retained
    Ref<SelectionRange> selectedRangeBuffer;
    Ref<SelectionRange> spellErrorSelectionRange;
    Ref<InsertionPoint> selectedRangeStartOrEnd;
    uint64_t caretTimer = 0;
    bool caretOn = false;
    bool caretEnabled = true;
    bool keyboardVisible = false;
    uint64_t rangeTimer = 0, scrollTimer = 0, selectionTimer = 0, keyboardTimer = 0, spellTimer = 0;
    int32_t keyboardHeight = 0;
    bool bSelectionDragging = false;
    int32_t imageResizeHandle = 0;
    Point lastPointTouched;
    bool longPress = false;
    bool movedSinceLastTouchStart = false;
    bool dirty = false;
    DocumentObject* documentObjectAtTopOfScreen = nullptr;  // not retained
    Ref<ImageBlock> selectedImageBlock;
    uint32_t charIndexIntoDocumentObjectAtTopOfScreen = 0;
    Ref<Table> selectedObject;
    Ref<Table> m_pTableBeingEdited;
    bool m_bReshowMenuAfterScroll = false;
    bool m_bShowSelectionUntilKeyboardAppears = false;
    bool m_bScrollingDisabled = false;
    bool m_bStopKeyboardTimerOnDoubleTap = true;
    bool spellCheckEnabled = false;
    float previousScaleFactor = 1.0f;
    Point offsetWhileZooming;
    Ref<MutableArray> textSelections = make<MutableArray>();
    UIView* loopParentView = nullptr;
    uint32_t hiddenFieldOffset = 0;
    int32_t autocapitalizationType = 2, autocorrectionType = 2;
    bool enablesReturnKeyAutomatically = true;
    int32_t keyboardAppearance = 0, keyboardType = 0, returnKeyType = 0;
    bool secureTextEntry = false;
    Ref<String> markedTextString;
    Ref<SelectionRange> rangeOfMarkedText;
    // Answers whether the view is on a tablet; a phone takes its width from the delegate.
    static bool IsIPad();

protected:
    std::atomic<float> scaleFactor;
    // The context the drawing routines draw into: the pass's own, else the current one.
    graphics::Context* drawingContext() const;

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

    // Where the page being printed stands; each top-level object is placed on it in turn, and
    // false ends the page.
    struct PrintPageWalk;
    bool printParagraph(Paragraph* paragraph, PrintPageWalk& walk);
    bool printTable(DocumentObject* table, PrintPageWalk& walk);
    // The left edge, width and top of a line as the highlights measure it.
    Rect selectionRectOfLine(Line* line) const;
    void fillSelectionRect(const Rect& rect, graphics::Context* context);
    // What a view on screen does after an undo or redo step: places, layout, content, redraw.
    void afterUndoOrRedo();
    // The rest of attaching a document to a view on screen: dimensions, lines, content size.
    void attachForDisplay();
    void drawRunsOfLine(Line* line, Paragraph* paragraph, const Rect& rect, float top);

    DocumentViewProtocol* _documentViewDelegate = nullptr;
    graphics::Context* m_pDrawingContext = nullptr;
    // Made by initWithFrame: a document attached is laid out for the view.
    bool m_bLaysOutDocument = false;
    Ref<Document> m_pDocument;
    Ref<InsertionPoint> m_pInsertionPoint;
    Ref<SelectionRange> m_pSelectionRange;
    Ref<UndoManager> m_pUndoManager;
};

// The face name of the style's family in its bold and italic.
Ref<String> GetFontNameFromStyle(const StyleObject* style);

}  // namespace tsr
