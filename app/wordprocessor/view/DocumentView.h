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
#include <string>
#include <vector>

#include "Classes/UI/foundation/TextLoupe.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "app/wordprocessor/view/UndoManager.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInput.h"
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
class TableCell;
class UITextInputSelectionRange;
class UITextInputInsertionPoint;
class UIMenuItem;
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
class TableProperties;
class UIImage;
class UndoContainerRecord;
class UndoTableChange;
class DocumentView;

// The light view's table overlay: the word processor's table overlay over the table selected as a
// whole, found by its tag. The overlay reads its rows and cells from table frames this view builds
// from the light table's laid-out rows and cells (each frame the cell's place in the grid), and
// answers the overlay's questions and reports for the view, in the light table's own objects.
class LightTableOverlayView : public TableSelectionOverlayView, public TableSelectionOverlayViewDelegate {
public:
    explicit LightTableOverlayView(const Rect& frame);
    ~LightTableOverlayView() override;
    // Not held: the document owns its tables, and the view hides the overlay before one goes.
    Table* table() const { return m_pTable; }
    void setTable(Table* table);
    DocumentView* delegate() const { return m_pDelegate; }
    void setDelegate(DocumentView* view) { m_pDelegate = view; }
    // The frames again from the table as it is laid out now (after a row or column change).
    void rebuildTableFrames();
    // The selected cells of the light table, in rows then columns.
    std::vector<TableCell*> selectedCells() const;

    // --- what the overlay asks of its host
    bool tableOverlayAnswers(Optional question) const override { return question == Optional::tableTouched; }
    Rect TextRectToPixelRect(const Rect& rect) const override { return rect; }
    uint32_t GetColumnCount(TableFrame* table) override;
    float GetColumnWidth(TableFrame* table, uint32_t column) override;
    float GetCellWidth(TableCellFrame* cell) override;
    float GetRowHeight(TableRowFrame* row) override;
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void tableChangedByOverlayView(TableSelectionOverlayView* overlay) override;
    float GetMaximumWidthForTableFrame() override;
    void tableSelectionOverlayViewShouldStartEditingAtPoint(Point point) override;
    void tableSelectorTapped(TableSelectionOverlayView* overlay) override;
    void tableTouched() override;

private:
    TableCell* lightCellOf(const TableCellFrame* frame) const;
    TableRow* lightRowOf(const TableRowFrame* frame) const;

    Table* m_pTable = nullptr;
    DocumentView* m_pDelegate = nullptr;
    // The light rows and cells behind each frame, in the frames' order.
    std::vector<TableRow*> m_rows;
    std::vector<std::vector<TableCell*>> m_cells;
};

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

class DocumentView : public UIScrollView,
                     public DocumentViewMetrics,
                     public UIScrollViewDelegate,
                     public UndoManagerDelegate,
                     public UITextInput,
                     public UITextInputTokenizer,
                     public NewMagnifierViewDelegate {
public:
    // The headless model form: no frame, and attaching a document neither lays it out nor sizes
    // the content; the caller breaks the lines.
    explicit DocumentView(float scaleFactor = 1.0f);
    // The view on screen (initWithFrame): zoom 1.5, its own scroll delegate, and a document
    // attached to it is given the view's width and laid out.
    explicit DocumentView(const Rect& frame);
    ~DocumentView() override;

    // The current zoom.
    float getScaleFactor() const override { return scaleFactor.load(std::memory_order_relaxed); }
    void setScaleFactor(float factor) { scaleFactor.store(factor, std::memory_order_relaxed); }
    // The face the style names (GetFontNameFromStyle) at the style's size times the zoom; none
    // for no style.
    Ref<text::TextFont> FontFromStyle(const StyleObject* style) const override;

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
    void drawSelection() override;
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
    void drawCaretInContext(graphics::Context* context) override;
    void setCaretOn(bool on) override { caretOn = on; }
    void showSelection(bool show);
    void spellCheck();
    void spellCheckCurrentParagraph();
    void clearSpellingErrors();
    // The view became or stopped being the keyboard's first responder (told by its hidden field
    // when the field passes such changes on, and by the editor as the keyboard comes and goes):
    // the caret blinks or stops, the menu comes back or goes.
    virtual void didBecomeFirstResponder();
    // After each typed or deleted character; nothing here.
    virtual void textChanged() {}
    bool IsDirty() const { return dirty; }
    void SetDirty(bool value) { dirty = value; }
    virtual void didResignFirstResponder();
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

    // --- typing and deletion as the keyboard and the menus do them ---
    // A character the view handles itself is offered first; otherwise a showing menu goes and
    // the text is written with its undo record.
    void writeCharacterAtCurrentInsertionPoint(const String* text);
    // Hooks: a subclass that consumes the text, or a tab, answers true.
    virtual bool handleSpecialCharacters(const String* text);
    virtual bool handleTab();
    // A return at the start of a table that opens its container makes its paragraph in front of
    // the table: the record then names that outer container.
    void handleSpecialUndoInsertTextCases(DocumentObjectContainer*& container);
    // The deletion record for the shown selection (none for a character-wise deletion that only
    // reaches into a cell or out of one), in its own step when told.
    void createUndoForDelete(bool closeStep, bool characterWise, DocumentObjectContainer* container,
                             DocumentObjectContainer* endContainer);
    // The count (minus the removed text's length) characters before the caret go and the
    // inserted text takes their place, joining the step being typed.
    void replaceChars(const String* removed, const String* inserted, int32_t count);
    void scrollCaretIntoView() { scrollCaretIntoView(false); }
    // The caret's line into the visible part; a shown selection keeps the view still unless told.
    // A view that never scrolls itself (the text in a shape) hands this to its owner.
    virtual void scrollCaretIntoView(bool evenWithSelection);
    float heightOfLineAtInsertionPoint(InsertionPoint* point) const;
    void setReshowMenuAfterScroll(bool reshow) { m_bReshowMenuAfterScroll = reshow; }
    bool GetReshowMenuAfterScroll() const { return m_bReshowMenuAfterScroll; }
    void recalculateLinesForParagraph(Paragraph* paragraph);
    void recalculateLines(const Rect& rect, bool scrollIfNeeded, bool allLines);
    void resizeLines();

    // --- formatting commands and the format at the caret ---
    void performBold();
    void performItalic();
    void performUnderline();
    void setFontSize(int32_t points);
    void setFontIndex(int32_t index);
    void setFontFace(const String* displayName);
    void biggerFont();
    void smallerFont();
    void setTextColor(uint32_t colour);
    void setTextBackgroundColor(uint32_t colour);
    // Over the selected cells while the table overlay shows, else over the selection or at the
    // caret; one record per range, joining the open step.
    void applyStyle(StyleChange* change);
    void applyStyle(StyleChange* change, SelectionRange* range, InsertionPoint* point);
    void leftAlign();
    void centerAlign();
    void rightAlign();
    void doRightAlign();
    void justifyAlign();
    void indentLeft();
    void indentRight();
    void bulletWithToggle(bool toggle);
    void numberingWithToggle(bool toggle);
    void bullet() { bulletWithToggle(true); }
    void numbering() { numberingWithToggle(true); }
    void clearBulleting();
    void setLineSpacingMultiplier(float multiplier);
    void setParagraphTopMargin(float points);
    void setParagraphBottomMargin(float points);
    // Closes the open step and makes the paragraph record a step of its own.
    void setupParagraphStyleUndoObject(DocumentObjectContainer* container);
    int32_t fontSizeFromInsertionPoint() const;
    int32_t fontIndexFromInsertionPoint() const;
    uint32_t textColorFromInsertionPoint() const;
    uint32_t backgroundColorFromInsertionPoint() const;
    // Mixed formats are not told apart: these answer -1.
    int32_t boldFromInsertionPoint() const { return -1; }
    int32_t italicFromInsertionPoint() const { return -1; }
    int32_t underlineFromInsertionPoint() const { return -1; }
    int32_t textAlignmentFromInsertionPoint() const;
    float lineSpacingMultiplierFromInsertionPoint() const;
    float paragraphTopMarginFromInsertionPoint() const;
    float paragraphBottomMarginFromInsertionPoint() const;
    // The table overlay with its selected cells; the table code shows it and keeps the cells as
    // the overlay reports them.
    virtual bool TableSelectionOverlayVisible() const { return !m_selectedCells.empty(); }
    std::vector<Ref<TableCell>> m_selectedCells;

    // --- touches and caret movement ---
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool touchesShouldCancelInContentView(UIView* view) const { return view != this; }
    bool keyPressed(UIEvent* event) override;
    void cursorLeft();
    void cursorRight();
    void cursorUp();
    void cursorDown();
    void pageUp();
    void pageDown();
    // The given place one line up or down, nobody told.
    void moveInsertionPointUp(InsertionPoint* point);
    void moveInsertionPointDown(InsertionPoint* point);
    // Hooks of the touch path; the table and picture code fills them in.
    virtual void viewTouched() {}
    virtual bool handleObjectSelected();
    virtual void selectImageAtInsertionPoint(InsertionPoint* point);
    virtual int32_t imageResizeHandleFromPoint(Point point) const;
    virtual void resizeSelectedImageFromPoint(Point point);

    // --- selection, edit menu, loupe, timers and spelling ---
    void selectWordAtInsertionPoint(InsertionPoint* point);
    // The word (or picture, or run of other characters) at the point, within its paragraph.
    void selectRange(SelectionRange* range, InsertionPoint* point);
    void selectParagraphAtInsertionPoint(InsertionPoint* point);
    void selectDocument();
    void select(Object* sender);
    void selectAll(Object* sender);
    void setInsertionPointToSelectionStart();
    void updateInsertionPointFromPoint(Point point);
    void updateInsertionPointOrSelectionRangePosition();
    void updateSelectionFromUpdatedPoint(Point point);
    Rect caretRectForInsertionPoint(InsertionPoint* point) const;
    void caretTimerFired();
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    void showMenu();
    void showMenuAtInsertionPoint();
    void showMenuAtSelectedRange();
    void showMenuForTable(Table* table);
    void hideMenu(bool animated);
    void hideMenu() { hideMenu(false); }
    void hideMenuIfShowing();
    void longPressFired();
    void showSelectionLoop(bool show);
    void showSelectionLoop() { showSelectionLoop(true); }
    void updateLoopWithLastTouchPoint(Point point);
    // Replaced by the text inside shapes, whose loupe copies the turned shape.
    virtual Point GetLoupeOffset() const { return {0, contentOffset().y}; }
    virtual void willShowLoupe();
    virtual void didHideLoupe();
    void checkForAutoScroll();
    void startCaretTimer();
    void stopCaretTimer();
    void startKeyboardTimer();
    void stopKeyboardTimer();
    void keyboardTimerFired() { becomeFirstResponder(); }
    bool keyboardTimerValid() const { return keyboardTimer != 0; }
    void restartSpellTimer();
    void stopSpellTimer();
    void startRangeTimer();
    void stopRangeTimer();
    void startScrollTimer();
    void stopScrollTimer();
    void startSelectionTimer();
    void stopSelectionTimer();
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isTextInputResponder() const override { return true; }
    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView* scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) override;
    void handlePossibleSpellErrorTouched();
    void showSpellCorrectionChoicesForErrorRange(SelectionRange* error, Paragraph* paragraph);
    void showSpellMenuAtInsertionPoint();
    void spellCorrectionChosen(UIMenuItem* item);
    void noReplacementsFound(Object* sender);
    // The loupe: made by the installed maker on first use unless one was given.
    TextLoupeView* loop();
    void setLoop(Ref<TextLoupeView> loupe) { _loop = std::move(loupe); }
    // The edit menu's custom items offered while a misspelling is selected.
    static constexpr int kSpellCorrectionItems = 7;

    // --- the system text input ---
    bool hasText() const override;
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    // The forward Delete key: a selection, else the character after the caret.
    void deleteForward();
    Ref<UITextPosition> beginningOfDocument() override;
    Ref<UITextPosition> endOfDocument() override;
    Ref<UITextPosition> positionFromPosition(UITextPosition* position, int32_t offset) override;
    // Directions: 0 forward, 1 backward, 2 right, 3 left, 4 up, 5 down.
    Ref<UITextPosition> positionFromPositionInDirectionOffset(UITextPosition* position, int32_t direction,
                                                              int32_t offset);
    Ref<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    int comparePosition(UITextPosition* position, UITextPosition* other) override;
    int32_t offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    std::u16string textInRange(UITextRange* range) override;
    void replaceRange(UITextRange* range, const std::u16string& text) override;
    Ref<UITextRange> selectedTextRange() override;
    void setSelectedTextRange(UITextRange* range) override;
    Ref<UITextRange> markedTextRange() override;
    void setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) override;
    void unmarkText() override;
    UITextInputTokenizer* tokenizer() override { return this; }
    UIView* textInputView() { return this; }
    void selectionWillChange();
    void selectionDidChange();
    int32_t selectionAffinity() const { return 1; }
    void setSelectionAffinity(int32_t) {}
    Rect firstRectForRange(UITextRange* range);
    Rect caretRectForPosition(UITextPosition* position);
    // The position's font and colours: "font" (the face name), "size", "color" and
    // "backgroundColor" (0xRRGGBBAA numbers).
    Ref<Dictionary> textStylingAtPosition(UITextPosition* position);
    // The protocol's questions this view has no answer to.
    Ref<UITextPosition> positionWithinRangeAtCharacterOffset(UITextRange*, int32_t) { return nullptr; }
    Ref<UITextPosition> positionWithinRangeFarthestInDirection(UITextRange*, int32_t) { return nullptr; }
    Ref<UITextRange> characterRangeByExtendingPosition(UITextPosition*, int32_t) { return nullptr; }
    Ref<UITextRange> characterRangeAtPoint(Point) { return nullptr; }
    Ref<UITextPosition> closestPositionToPoint(Point) { return nullptr; }
    Ref<UITextPosition> closestPositionToPoint(Point, UITextRange*) { return nullptr; }
    int32_t characterOffsetOfPosition(UITextPosition*, int32_t) { return 0; }
    int32_t baseWritingDirectionForPosition(UITextPosition*, int32_t) { return 0; }
    void setBaseWritingDirection(int32_t, UITextRange*) {}
    bool isSecureTextEntry() const { return false; }
    void setSecureTextEntry(bool secure) { secureTextEntry = secure; }
    int32_t columnCountAtInsertionPoint() const { return 0; }
    void setColumnCountAtInsertionPoint(int32_t) {}
    Dictionary* markedTextStyle() const { return markedTextStyleDictionary.get(); }
    void setMarkedTextStyle(Ref<Dictionary> style) { markedTextStyleDictionary = std::move(style); }
    // The tokenizer over the light text; the protocol's storage directions are 0 and 1 here.
    bool isPositionAtBoundaryInDirection(UITextPosition* position, UITextGranularity granularity, int32_t direction);
    bool isPositionWithinTextUnitInDirection(UITextPosition* position, UITextGranularity granularity,
                                             int32_t direction);
    Ref<UITextPosition> positionFromPositionToBoundaryInDirection(UITextPosition* position,
                                                                  UITextGranularity granularity, int32_t direction);
    Ref<UITextRange> rangeEnclosingPositionInDirection(UITextPosition* position, UITextGranularity granularity,
                                                       int32_t direction);
    bool isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                              UITextStorageDirection direction) override {
        return isPositionAtBoundaryInDirection(position, granularity, int32_t(direction));
    }
    bool isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                  UITextStorageDirection direction) override {
        return isPositionWithinTextUnitInDirection(position, granularity, int32_t(direction));
    }
    Ref<UITextPosition> positionFromPositionToBoundary(UITextPosition* position, UITextGranularity granularity,
                                                       UITextStorageDirection direction) override {
        return positionFromPositionToBoundaryInDirection(position, granularity, int32_t(direction));
    }
    Ref<UITextRange> rangeEnclosingPosition(UITextPosition* position, UITextGranularity granularity,
                                            UITextStorageDirection direction) override {
        return rangeEnclosingPositionInDirection(position, granularity, int32_t(direction));
    }
    Ref<Dictionary> markedTextStyleDictionary;
    uint32_t textInputOrientation = 0;

    // --- clipboard ---
    void copy(Object* sender);
    void cut(Object* sender);
    // The light item first, then a JPEG or PNG picture, then the first text type there is.
    void paste(Object* sender);
    void performCopy();
    // The light item at the caret as one undo step. A light item that does not read back
    // (damaged, or written by another version) gives way to the pasteboard's plain text, so
    // nothing partial goes in.
    void performPaste();
    // One paragraph per line; only the first line's writing is undoable.
    void pasteTextHandlingNewlines(const String* text);
    virtual void pasteFinished() {}

    // --- tables and pictures ---
    static constexpr int32_t kTableOverlayTag = 10001;
    // A new table at the caret, shown selected as a whole; one undo step.
    Table* tableWithRows(int32_t rows, int32_t columns, TableProperties* properties);
    Table* tableWithRows(int32_t rows, int32_t columns) { return tableWithRows(rows, columns, nullptr); }
    Table* tableWithProperties(TableProperties* properties);
    // The picture at the caret, at most half the text width wide at any zoom; one undo step.
    void insertImage(UIImage* image);
    int32_t GetAvailableWidthForImageInsert() const;
    bool insertionPointIsInTable() const;
    LightTableOverlayView* tableOverlay() const;
    bool tableOverlayShown() const { return tableOverlay() != nullptr; }
    void selectTable(Table* table);
    void editTable(Table* table, bool animated);
    void showSelectionOverlayForTable(Table* table);
    void hideSelectionOverlayForTable(bool animated);
    void hideSelectionOverlayForTable() { hideSelectionOverlayForTable(true); }
    void hideAnimationDidStop();
    void updateTableOverlayPosition();
    Rect overlayFrameForTable(Table* table) const;
    // A table operation over the table as one undo step. An operation that would leave the table
    // without a row or a column removes the table instead (also one undo step).
    enum class TableOperation : uint8_t { NewColumn, NewRow, DeleteLastColumn, DeleteLastRow };
    void performSelector(TableOperation operation, Table* table);
    Ref<UndoTableChange> BeginUndoTableChange(SelectionRange* range);
    void EndUndoTableChange(UndoTableChange* record, SelectionRange* range);
    // What the overlay reports.
    void tableSelectionOverlayViewShouldStartEditingAtPoint(Point point);
    void tableSelectorTapped(LightTableOverlayView* overlay);
    void tableTouched() {}
    void columnAddedFromtableSelectorOverlayView(LightTableOverlayView* overlay);
    void rowAddedFromtableSelectorOverlayView(LightTableOverlayView* overlay);
    void lastColumnDeletedFromtableSelectorOverlayView(LightTableOverlayView* overlay);
    void lastRowDeletedFromtableSelectorOverlayView(LightTableOverlayView* overlay);
    void tableChangedByOverlayView(LightTableOverlayView* overlay);
    static uint32_t GetColumnCount(Table* table);
    static float GetColumnWidth(Table* table, uint32_t column);
    static float GetCellWidth(TableCell* cell);
    static float GetRowHeight(TableRow* row);
    Point GetScrollOffset() const { return contentOffset(); }
    // The selected picture's rectangle in document points and its handle points 1 to 8.
    bool selectedImageRect(Rect& rect) const;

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
    void deleteSelection(bool registerUndo, bool closeStep = false, bool characterWise = false);
    // A backspace's one character, set before its deletion: the paragraph then lays out only the
    // lines about it, as typing does, not the whole paragraph (see the .cpp).
    struct BackspacedCharacter {
        Ref<BaseChildObject> paragraph;
        Ref<BaseChildObject> block;  // the text run it was in, none when it was no text
        int32_t widthBefore = 0;
        int32_t offset = -1;  // its character index in the paragraph
    };
    BackspacedCharacter m_backspaced;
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

    // What every write and every deletion does after the model's step: the step closed after a
    // space or a return, spelling, layout of new paragraphs, the caret kept in view, dirty.
    void finishWrite(const String* text, int32_t caretTopBefore);
    void finishDelete(bool lineCountMayChange);
    int32_t caretTopForWrite() const;
    // The formats the toggles and the queries read: the block (and its paragraph) at the
    // selection's start when one is shown, else at the caret.
    InsertionPoint* formatSourcePoint() const;
    StyleObject* formatSource() const;
    DocumentObject* paragraphSource() const;
    // Kind 0 alignment, 1 indent, 2 bullets; each its own undo step.
    void paragraphCommand(int32_t kind, int32_t value);
    // Kind 0 line spacing, 1 space above, 2 space below; not undoable.
    void paragraphSpacing(int32_t kind, float value);
    // The touch path's helpers: scrolling on exactly when no end is dragged and nothing turned
    // it off; the menu asked for after a delay; what every caret move ends with.
    void applyScrollingRule();
    void afterDelayOnLightView(double delay);
    void afterCaretMove();
    // Up and down go to the x the caret was last put at along its line: by a touch, an arrow
    // along the line, typing or a deletion.
    void rememberCaretX();
    // The loupe's steps shared by the long press and the selection drag.
    void showLoupeWithStyle(bool rectangular);
    // The marked text's range deleted; the caret at its start.
    void deleteMarkedRange();
    // The position's own point, none for a position of another kind.
    static Ref<InsertionPoint> pointOfPosition(UITextPosition* position);
    Ref<UITextPosition> positionAt(const InsertionPoint* point) const;
    void placePointInItsContainer(InsertionPoint* point) const;

    Ref<TextLoupeView> _loop;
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

float DistanceBetweenPoints(Point a, Point b);
// Radians in [0, 2 pi) clockwise from straight up.
float AngleBetweenPoints(Point a, Point b);

}  // namespace tsr
