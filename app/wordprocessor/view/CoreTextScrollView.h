#pragma once
// The word processor's document scroll view: the pages of one bound document one below the other
// in a content view that a pinch scales, through three recycled page views
// (CoreTextScrollView_Pages.cpp); the three units it measures in and their conversions; the
// committed scale factor; the caret and selection controllers; the zooms, rotation and caret
// scrolling (CoreTextScrollView_Zoom.cpp); and the printing protocol through which a client draws
// its pages into another context (CoreTextScrollView_Printing.cpp). Its owner feeds it scroll and
// zoom events and hears from it through the delegate.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextInput.h"

namespace tsr {

class CoreTextPageInfo;
class CTFrame;
class ParagraphFrame;
class CoreTextPageView;
class CoreTextPosition;
class CoreTextRange;
class DocumentPosition;
class DocumentRange;
class ShapeFrameView;
class TableFrame;
class CharacterStyle;
class CursorController;
class Document1;
class ParagraphStyle1;
class DocumentInfo;
struct RelaidOut;
class InlineImageInfo;
class NamedStyle;
class SelectionRangeController;
class TableCell1;
class TableProperties;
class TableRow1;
class TableSelectionOverlayView;
class TrackChangeInfo;
class UIMenuItem;
class UIContentView;
class InlineItem;
class Table1;
class TableCell1;
class TableRow1;
class TableSelectionOverlayView;
class TrackChangeInfo;
class Tsr_Field;

class CoreTextScrollView : public UIScrollView,
                           public UITextInput,
                           public UITextInputTokenizer,
                           public TableSelectionOverlayViewDelegate {
public:
    explicit CoreTextScrollView(const Rect& frame);
    ~CoreTextScrollView() override;

    // The layout shown; held while it is bound.
    DocumentInfo* documentInfo() const { return m_pDocumentInfo.get(); }
    void setDocumentInfo(Ref<DocumentInfo> info) { m_pDocumentInfo = std::move(info); }
    // A new layout for the document (none: a layout without pages), with the screen-wrapping
    // margins at 0.2 inches, handed to both controllers. Nothing is laid out or shown.
    void SetDocument(Document1* document);

    // View pixels per logical unit (inch) at scale 1, and the zoom over it. Both divide the
    // conversions from pixels: a value that is not within (0, 10000] is refused and the one
    // before kept.
    static constexpr float kMostScale = 10000;
    float pixelsPerLogicalUnit() const { return m_fPixelsPerLogicalUnit; }
    void setPixelsPerLogicalUnit(float pixels);
    float scaleFactor() const { return m_fScaleFactor; }
    void setScaleFactor(float scale) { SetScaleFactor(scale); }
    // Stores the committed zoom and hands it to the content view; lays out nothing.
    void SetScaleFactor(float scale);
    // The scale in effect: the committed one times the platform's zoom while a pinch or its
    // spring back runs.
    float GetScaleFactor() const;
    // A length in points at the current zoom, for fonts shown at the page's scale.
    float naturalScaleFactorForPoint(float points) const;

    // Logical units (inches) to view pixels: v x pixels per unit x scale, in double precision.
    float LogicalUnitToUnit(double value) const;
    double UnitToLogicalUnit(float value) const;
    float TextUnitsToPixels(float value) const;
    float PixelsToTextUnits(float value) const;
    Point TextPointToPixelPoint(Point point) const;
    Point PixelPointToTextPoint(Point point) const;
    Rect TextRectToPixelRect(const Rect& rect) const;
    Rect PixelRectToTextRect(const Rect& rect) const;
    Rect LogicalRectToRect(const Rect& rect) const;
    Rect RectToLogicalRect(const Rect& rect) const;
    Point LogicalPointToPoint(Point point) const;
    Point PointToLogicalPoint(Point point) const;

    // --- owner and controllers
    CoreTextScrollViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(CoreTextScrollViewDelegate* delegate) { m_viewDelegate = delegate; }
    // The page views' container that a pinch scales; the view itself for a subclass without one.
    virtual UIView* GetContentWrapperView() const;
    static constexpr uint32_t kPageViewCount = 3;
    virtual uint32_t GetNumberOfCoreTextViews() const { return kPageViewCount; }
    // Made on first use; their views are the scroll view's own subviews, outside the content
    // view, so that a pinch does not scale them.
    CursorController* GetOrCreateCursorController();
    CursorController* cursorController() const { return m_pCursorController.get(); }
    SelectionRangeController* makeSelectionRangeController();
    SelectionRangeController* selectionRangeController() const { return m_pSelectionRangeController.get(); }
    // Nothing before a caret controller exists.
    void SetCaretVisible(bool visible);
    bool paragraphBasedSelection() const { return m_bParagraphBasedSelection; }
    // Places the caret (an empty selection) or the handles (a range) from the layout's selection.
    void updateCursorPosition();

    // The application area in content coordinates: the owner's application rectangle times the
    // committed scale; pages are centred in its width (the view's own width while it is empty).
    const Rect& outerframe() const { return m_outerframe; }
    void setOuterframe(const Rect& frame) { m_outerframe = frame; }
    float keyboardHeight() const { return m_fKeyboardHeight; }
    void setKeyboardHeight(float height) { m_fKeyboardHeight = height; }
    // The frame given shortened by the keyboard's height. A name of its own: UIView::setFrame is
    // not virtual, and a frame set through a plain view (a superview's resizing) is not shortened.
    void setFrameAboveKeyboard(const Rect& frame);
    void setFrame(const Rect& frame) = delete;
    float yOffset() const { return m_fYOffset; }
    void setYOffset(float offset) { m_fYOffset = offset; }
    // Where the loupe is shown; only stored.
    UIView* loopParentView() const { return m_loopParentView; }
    void setLoopParentView(UIView* view) { m_loopParentView = view; }

    // --- zoom, rotation and caret scrolling (CoreTextScrollView_Zoom.cpp)
    static constexpr float kOwnZoomFactor = 2.5f;
    static constexpr double kOwnZoomDuration = 0.4;
    bool autoZooming() const { return m_bAutoZooming; }
    void setAutoZooming(bool zooming) { m_bAutoZooming = zooming; }
    // The view's frame size divided by the scale, centred on the point, never starting left of
    // or above the content's origin.
    Rect zoomRectForScrollView(const UIScrollView* view, float scale, Point centre) const;
    void zoomToCGRect(const Rect& rect);
    void zoomToSelectedObject();
    void zoomToCaret();
    void zoomCaretToTopLeftOfView();
    void ZoomRightOut();
    void zoomToCaretFinished();
    void didZoom();
    void didFinishZooming();
    // What the owner does at the end of every zoom, whoever started it: the platform's scale,
    // brought within its zoom limits first, folded into the committed scale factor; the limits
    // kept relative to it; the platform's zoom put back to 1; the content size and the pages
    // laid out at the new scale. appRect is the owner's application rectangle.
    void CommitZoom(double platformScale, const Rect& appRect);
    void willRotate();
    void didRotate();
    int32_t pageBeforeRotation() const { return m_iPageBeforeRotation; }
    // The caret (or one end of the selection) scrolled into view with a margin; a range only
    // when forced, never during one of the view's own zooms. The horizontal part on a phone only.
    void scrollCaretIntoView(bool force, bool animated, bool useStart, float margin);
    void scrollCaretIntoView() { scrollCaretIntoView(false, false, true, 20); }
    // The position's point in the content: x from its page's left edge, y from the top.
    Point GetPointFromDocumentPosition(const DocumentPosition* position);
    Point GetPointFromDocumentPosition(const DocumentPosition* position, bool favourStartOfLine);
    // The page view commands act on: one with a selected floating object, else the page of the
    // selection's start while first responder, else the page at the top edge (the next one once
    // more than half of it has scrolled away).
    CoreTextPageView* GetActivePageView();
    bool isPhone() const;
    bool canBecomeFirstResponder() const override { return m_bCanBecomeFirstResponder && !m_bReadOnly; }

    bool IsPrinting() const { return m_bIsPrinting; }
    void SetPrinting(bool printing) { m_bIsPrinting = printing; }

    // --- the printing protocol (CoreTextScrollView_Printing.cpp), in the order a client calls it:
    // SetPageHeight, prepareForPrintRendering, numberOfPrintPages, then for each page GetPageSize,
    // prepareForPrintPage and drawPage, and finishPrintRendering at the end.
    void SetPageHeight(int32_t height) { m_iPrintPageHeight = height; }
    void prepareForPrintRendering(const Rect& rect);
    // Lays out every page.
    int32_t numberOfPrintPages();
    // Page n laid out again so that its paper width fills the rectangle's width and its height is
    // the printable height at that scale.
    void prepareForPrintPage(int32_t n, const Rect& rect);
    // Page n's layer and its floating objects' views into the context; the rectangle is not used.
    void drawPage(int32_t n, const Rect& rect, graphics::Context* context);
    bool newPageBeginsScrolledToTop() const { return true; }
    int32_t pageContentHeight() const;
    void finishPrintRendering();
    // Inches, after page n is laid out; (0, 0) past the last page.
    Size GetPageSize(uint32_t n);
    // The page view printing draws through; none before the first page is drawn.
    CoreTextPageView* printPageView() const { return m_pPrintPageView.get(); }
    // The formatting-mark setting; always off while printing.
    bool GetDrawParagraphMarkers() const { return m_bDrawParagraphMarkers && !m_bIsPrinting; }
    void SetDrawParagraphMarkers(bool draw) { m_bDrawParagraphMarkers = draw; }
    // The debug overlays' switch: always off.
    bool DrawDebugStuff() const { return false; }
    bool readOnly() const { return m_bReadOnly; }
    void setReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool GetShowCommentsPanel() const { return m_bShowCommentsPanel; }

    // --- page views and page geometry (CoreTextScrollView_Pages.cpp): three recycled page views,
    // slot 1 the displayed page and slots 0 and 2 its neighbours; pages stacked in the content
    // view with a gap below each, centred across the scroll view.
    static constexpr int32_t kNoPage = 2147483647;
    void reset();
    // Adds a loaded page view where the pages live (the content view, or the subclass itself).
    virtual void AddPageToWrapperView(CoreTextPageView* view);
    void SetPageShadow(bool on);
    CoreTextPageView* loadPage(uint32_t n);
    void setPage(uint32_t n);
    void updateVisiblePages(bool updateFloatingObjects = true);
    void removeOrphanedPages();
    void removeAllPages();
    void addPageToScrollView();
    void positionPage(CoreTextPageView* view);
    void layoutPages();
    void redrawPages();
    void loadAllPages();
    uint32_t CalculatePageCount();
    CoreTextPageView* GetPageViewFromPageInfo(const CoreTextPageInfo* page) const;
    float getPageSeparation() const;
    float YFromPage(int32_t n);
    int32_t PageFromY(float y);
    float GetPageWidth(const CoreTextPageView* view) const;
    float GetPageHeight(const CoreTextPageView* view) const;
    float GetMaxPageWidth();
    virtual void recalculateContentSize();
    CoreTextPageView* pageViewInSlot(uint32_t slot) const { return slot < 3 ? m_pageViews[slot].get() : nullptr; }
    uint32_t displayedPage() const { return m_uiDisplayedPage; }
    int32_t pageCount() const { return m_iPageCount; }
    UIView* contentView() const;

    InlineImageInfo* GetSelectedInlineImage() const { return m_pSelectedInlineImage; }
    void SetSelectedInlineImage(InlineImageInfo* image) { m_pSelectedInlineImage = image; }

    // --- the text input (CoreTextScrollView_TextInput.cpp). The view is its own tokenizer.
    // Directions and granularities as the input system numbers them.
    enum : int32_t {
        kDirectionForward = 0,
        kDirectionBackward = 1,
        kDirectionRight = 2,
        kDirectionLeft = 3,
        kDirectionUp = 4,
        kDirectionDown = 5
    };
    enum : int32_t {
        kGranularityCharacter = 0,
        kGranularityWord = 1,
        kGranularitySentence = 2,
        kGranularityParagraph = 3,
        kGranularityLine = 4,
        kGranularityDocument = 5
    };
    // The selected location an input method gives when it names none.
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;
    bool isTextInputResponder() const override { return true; }
    bool hasText() const override;
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    Ref<UITextRange> selectedTextRange() override;
    void setSelectedTextRange(UITextRange* range) override;
    std::u16string textInRange(UITextRange* range) override;
    void replaceRange(UITextRange* range, const std::u16string& text) override;
    void setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) override;
    void unmarkText() override;
    Ref<UITextRange> markedTextRange() override;
    CoreTextRange* rangeOfMarkedText() const { return m_pRangeOfMarkedText.get(); }
    const std::u16string& markedTextString() const { return m_markedTextString; }
    void setMarkedTextString(const std::u16string& text) { m_markedTextString = text; }
    Object* markedTextStyle() const { return m_pMarkedTextStyleDictionary.get(); }
    void setMarkedTextStyle(Ref<Object> style) { m_pMarkedTextStyleDictionary = std::move(style); }
    Ref<UITextPosition> beginningOfDocument() override;
    Ref<UITextPosition> endOfDocument() override;
    Ref<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    Ref<UITextPosition> positionFromPosition(UITextPosition* position, int32_t offset) override;
    Ref<UITextPosition> positionFromPositionInDirectionOffset(UITextPosition* position, int32_t direction,
                                                              int32_t offset);
    int comparePosition(UITextPosition* position, UITextPosition* other) override;
    int32_t offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    Rect caretRectForPosition(UITextPosition* position);
    Rect firstRectForRange(UITextRange* range);
    // The styling the input system shows typed text with: the font family as the font list names
    // it (the default family for one the list lacks), its size on screen at the current zoom (of
    // 11 points when the style gives none), the text colour as 0xRRGGBBAA (opaque black when
    // none is set), and a clear background. The direction is not used.
    struct TextStyling {
        Ref<String> fontName;
        float fontSize = 0;
        uint32_t textColor = 0x000000FF;
        uint32_t backgroundColor = 0;
    };
    TextStyling textStylingAtPosition(UITextPosition* position, int32_t direction);
    // 0 forward, 1 backward.
    int32_t selectionAffinity();
    void setSelectionAffinity(int32_t) {}
    Ref<UITextPosition> closestPositionToPoint(Point) { return nullptr; }
    Ref<UITextPosition> closestPositionToPoint(Point, UITextRange*) { return nullptr; }
    Ref<UITextRange> characterRangeAtPoint(Point) { return nullptr; }
    Ref<UITextPosition> positionWithinRangeAtCharacterOffset(UITextRange*, int32_t) { return nullptr; }
    int32_t characterOffsetOfPosition(UITextPosition*, UITextRange*) { return 0; }
    Ref<UITextPosition> positionWithinRangeFarthestInDirection(UITextRange*, int32_t) { return nullptr; }
    Ref<UITextRange> characterRangeByExtendingPosition(UITextPosition*, int32_t) { return nullptr; }
    void setBaseWritingDirection(int32_t, UITextRange*) {}
    int32_t baseWritingDirectionForPosition(UITextPosition*, int32_t) { return 0; }
    UITextInputTokenizer* tokenizer() override { return m_textInputTokenizer; }
    UIView* textInputView() { return this; }
    // The tokenizer, with every direction the input system has (layout directions too).
    bool isPositionAtBoundaryInDirection(UITextPosition* position, int32_t granularity, int32_t direction);
    bool isPositionWithinTextUnitInDirection(UITextPosition* position, int32_t granularity, int32_t direction);
    Ref<UITextPosition> positionFromPositionToBoundaryInDirection(UITextPosition* position, int32_t granularity,
                                                                  int32_t direction);
    Ref<UITextRange> rangeEnclosingPosition(UITextPosition* position, int32_t granularity, int32_t direction);
    bool isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                              UITextStorageDirection direction) override;
    bool isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                  UITextStorageDirection direction) override;
    Ref<UITextPosition> positionFromPositionToBoundary(UITextPosition* position, UITextGranularity granularity,
                                                       UITextStorageDirection direction) override;
    Ref<UITextRange> rangeEnclosingPosition(UITextPosition* position, UITextGranularity granularity,
                                            UITextStorageDirection direction) override;
    // The keyboard traits, as the input system numbers them.
    UITextInputTraits& textInputTraits() { return m_traits; }
    void setSecureTextEntry(bool secure) { m_traits.secureTextEntry = secure; }
    bool isSecureTextEntry() const { return false; }
    // An external keyboard's arrows (with Shift, the selection's far end), its return, backspace
    // and forward delete.
    bool keyPressed(UIEvent* event) override;
    void motionEnded(UIEvent::Subtype motion, UIEvent* event) override;

    // --- the editing primitives (CoreTextScrollView_Editing.cpp): each has the layout change the
    // document, then redraws, places the caret, remembers its point, scrolls it into view and
    // tells the owner, in that order.
    void insertTextAtCurrentInsertionPoint(const String* text);
    void deleteContentInRange(const DocumentRange* range);
    void deleteBackwardFromInsertionPoint();
    // The forward Delete key: a selection goes as a backspace takes it, else the character after
    // the caret (at a paragraph's end its mark, which joins the next paragraph to it).
    void deleteForward();
    void ReplaceTextInRange(const DocumentRange* range, const String* text);
    void deleteSelectedTable();
    // The paragraph frame at the caret drawn again whole, as a keystroke whose lines cannot be
    // matched has it drawn (the typing bench draws it alone).
    void redrawParagraphFrameAtInsertionPoint();
    // The one follow-up of an edit, whoever made it (a primitive, an undo step): what the layout
    // laid out again is drawn again (the band of lines a keystroke changed, else the shown pages,
    // laid out afresh first where the edit was not the layout's own), then the caret or the
    // handles are placed and the owner hears the selection. Answers what was laid out again. A
    // keystroke leaves the floating objects' views where they are.
    RelaidOut showEdit(bool updateFloatingObjects = true);
    // Every page forgets its layout, and the shown ones are laid out and drawn again.
    void relayOutShownPages();
    void UpdateTableBeingEdited();
    TableFrame* tableBeingEdited() const { return m_pTableBeingEdited; }
    void SetCursorPosition(const DocumentRange* range, bool show, bool tellDelegate);
    void updateCursorPositionWithoutInformingDelegate();
    void doSetSelectedTextRange(CoreTextRange* range, bool scroll);
    void SetLastTouchedPoint(Point point) { m_lastTouchedPoint = point; }
    Point GetLastTouchedPoint() const { return m_lastTouchedPoint; }
    ParagraphStyle1* GetActiveParagraphStyle();
    Rect GetActiveParagraphFrameRect();
    // Closes the undo step open since the last boundary and opens the next.
    void SetUndoBoundary();
    void hideMenuIfShowing();
    void hideMenu(bool animated);
    void CollapseSelectionRange();

    // --- selection commands and first responder (CoreTextScrollView_Selection.cpp)
    void SelectRange(const DocumentRange* range);
    void SelectWordAtInsertionPoint();
    void SelectParagraphAtInsertionPoint();
    void SelectDocument();
    void SetInsertionPointFromPoint(Point point, CoreTextPageInfo* page, bool show);
    void SetInsertionPointFromPoint(Point point, CoreTextPageInfo* page) {
        SetInsertionPointFromPoint(point, page, true);
    }
    void SetParagraphBasedSelection(bool on, bool redraw);
    void selectionWillChange();
    void selectionDidChange();
    // The loupe's three questions.
    void drawCaretInContext(graphics::Context*) {}
    void drawSelection() { updateVisiblePages(); }
    void setCaretOn(bool on) { SetCaretVisible(on); }
    bool GetSelectionDragging() const { return m_bSelectionDragging; }
    void SetSelectionDragging(bool dragging, DocumentPosition* end) {
        m_bSelectionDragging = dragging;
        m_pDraggedSelectionStartOrEnd = end;
    }
    bool GetDraggingSelectionEnd() const;
    void setReshowMenuAfterScroll(bool reshow) { m_bReshowMenuAfterScroll = reshow; }
    bool GetReshowMenuAfterScroll() const { return m_bReshowMenuAfterScroll; }
    void SetHideSelectionOnNextResignation(bool hide) { m_bHideSelectionOnNextResignation = hide; }
    bool GetHideSelectionOnNextResignation() const { return m_bHideSelectionOnNextResignation; }
    bool becomeFirstResponder() override;
    void didBecomeFirstResponder();
    bool resignFirstResponder() override;
    bool resignFirstResponderOrSubObjects();
    void keyboardWasShown();
    void ScrollToCaretInShapeFrameView(ShapeFrameView* view);

    // Clipboard, edit menu and objects
    // --- copy, cut and paste (CoreTextScrollView_Clipboard.cpp). The three own pasteboard types
    // carry the model's clipboard data in its document form; a range also goes out as plain text.
    static constexpr std::u16string_view kDocumentPasteboardType = u"com.veltrane.scrivel.2";
    static constexpr std::u16string_view kTableRowPasteboardType = u"com.veltrane.scrivel.2.tablerow";
    static constexpr std::u16string_view kTableCellPasteboardType = u"com.veltrane.scrivel.2.tablecell";
    // The edit menu's standard actions; the sender is not used. `delete` is a keyword here.
    void copy(Object* sender);
    void cut(Object* sender);
    void paste(Object* sender);
    void delete_(Object* sender);
    void select(Object* sender);
    void selectAll(Object* sender);
    // Copies what is selected: the overlay's row, cell or table, a floating object's anchor, or
    // the selected range; nothing (the pasteboard kept as it was) otherwise. False when nothing
    // was written.
    bool DoCopyContent();
    bool CopyTextRange(DocumentRange* range);
    bool CopyTable(Table1* table);
    bool CopyRow(TableRow1* row);
    bool CopyCell(TableCell1* cell);
    // Pastes the pasteboard at the position (or at the overlay's selected row or cell), which
    // the document's paste moves past what it inserts. False when nothing was inserted.
    bool PasteAtDocumentPosition(DocumentPosition* position);
    void DeleteSelection();
    // The overlay's selection in its least form, read by the clipboard and the menu.
    bool TableSelectionOverlayVisible() const;
    TableSelectionOverlayView* tableSelectionOverlay() const;

    // --- the edit menu, writing direction and the insert commands (CoreTextScrollView_Menu.cpp)
    static constexpr double kMenuDelay = 0.4;
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    // Asked first about every action and for performing it, before the spelling part's own
    // answer (spellingMenuAllowsAction): what a test sets stands in for the spelling part.
    std::function<std::optional<bool>(const std::string& action)> spellingMenuQuery;
    std::function<bool(const std::string& action, Object* sender)> spellingMenuAction;
    void showMenu();
    void showMenuWithDelay();
    void showMenuAtInsertionPoint();
    void showMenuAtSelectedRange();
    void showMenuForTable(Object* sender);
    void hideMenu() { hideMenu(false); }
    bool willShowMenu() const { return m_bWillShowMenu; }
    // The owner forwards its scroll events.
    void scrollViewDidScroll();
    void scrollViewDidEndDragging(bool willDecelerate);
    void scrollViewDidEndDecelerating();
    void scrollViewDidEndScrollingAnimation();
    void insertFootnote();
    void insertEndnote();
    void insertComment();
    void insertTab();
    void insertPageBreak();
    void insertColumnBreak();
    void insertSectionBreak();
    void openFieldURL();
    void acceptSelectedChange();
    void rejectSelectedChange();
    void SetRTLForDocumentRange(DocumentRange* range, bool rightToLeft);
    void makeTextWritingDirectionRightToLeft(Object* sender);
    void makeTextWritingDirectionLeftToRight(Object* sender);
    // The selected tracked change (the review part sets it); not held.
    void setSelectedTrackChange(TrackChangeInfo* change) { m_pSelectedTrackChange = change; }

    // --- object selection (CoreTextScrollView_Objects.cpp)
    // Whether a table or an inline picture is now selected at the tapped position.
    bool SelectObjectAtDocumentPosition(DocumentPosition* position, CoreTextPageInfo* page);
    bool handleObjectSelected(CoreTextPageInfo* page);
    void selectInlineImageInfo(InlineImageInfo* image);
    void deselectSelectedInlineImage();
    void SetSelectedInlineImage1(InlineItem* item);
    bool IsInlineImageSelected() const;
    void deselectActiveFrame();
    bool IsFieldSelected() const { return m_bFieldSelected; }
    bool IsBreakSelected() const { return m_bBreakSelected; }
    TableFrame* selectedTable() const { return m_pSelectedTable; }
    // Selects the table under the position and shows its overlay, unless text is being edited
    // inside that very table.
    void selectTable(TableFrame* table, DocumentPosition* position);
    // Animated: the overlay fades out and is removed when the fade ends.
    void hideSelectionOverlayForTable(bool animated);
    static Tsr_Field* GetFieldAtDocumentPosition(DocumentPosition* position);
    // Formatting and spelling (CoreTextScrollView_Formatting.cpp, CoreTextScrollView_Spelling.cpp).
    // The character commands act on the selection, or on the table overlay's row, column or cell
    // while the overlay is shown; the tri-state queries answer 1 on, 0 off, -1 mixed.
    void SetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style);
    void characterStyleDidChange();
    // Every page info needs layout again; their continuations stay.
    void invalidateAllPages();
    // The visible page views' pages laid out again where they need it, and redrawn.
    void ReLayOututVisiblePages();
    void performBold();
    void performItalic();
    void performUnderline();
    // The size is held within 1 to 1638 points, as the saved formats keep it.
    void setFontSize(float size);
    void setFontFace(const String* name);
    void setFontIndex(int32_t index);
    void setTextColor(uint32_t color);
    void setTextBackgroundColor(uint32_t color);
    int32_t boldFromInsertionPoint();
    int32_t italicFromInsertionPoint();
    int32_t underlineFromInsertionPoint();
    int32_t CharacterTraitFromInsertionPoint(bool (CharacterStyle::*getter)(bool*) const);
    int32_t fontSizeFromInsertionPoint();
    int32_t fontIndexFromInsertionPoint();
    uint32_t textColorFromInsertionPoint();
    uint32_t backgroundColorFromInsertionPoint();
    CharacterStyle* GetCharacterStyleFromTableOverlaySelection();
    // The row operation and the cell operation of one name, sent to the overlay's target.
    template <class Argument>
    void PerformActionOnTable(void (TableRow1::*onRow)(Argument), void (TableCell1::*onCell)(Argument),
                              Argument argument);
    void SetTableOverlayStyle(CharacterStyle* style);

    void leftAlign();
    void centerAlign();
    void rightAlign();
    void justifyAlign();
    void topAlign() {}
    void middleAlign() {}
    void bottomAlign() {}
    int32_t verticalAlignment() { return -1; }
    int32_t textAlignmentFromInsertionPoint();
    void setLineSpacingMultiplier(float multiplier);
    float lineSpacingMultiplierFromInsertionPoint();
    void setParagraphTopMargin(float points);
    void setParagraphBottomMargin(float points);
    float paragraphTopMarginFromInsertionPoint();
    float paragraphBottomMarginFromInsertionPoint();
    void indentLeft(bool changeLevel);
    void indentRight(bool changeLevel);
    void indentLeft() { indentLeft(true); }
    void indentRight() { indentRight(true); }
    void resetIndent();
    void bulletWithToggle(bool toggle);
    void numberingWithToggle(bool toggle);
    void bullet() { bulletWithToggle(true); }
    void numbering() { numberingWithToggle(true); }
    void clearBulleting();
    int32_t GetListType();
    uint32_t columnCountAtInsertionPoint();
    void setColumnCountAtInsertionPoint(uint32_t count);
    void paragraphStyleChooserViewDidChooseNamedStyle(NamedStyle* style);
    void paragraphStyleDidChange();

    // The overlay table's header and footer counts; 0 without the overlay.
    uint32_t GetHeaderRowCount();
    uint32_t GetHeaderColumnCount();
    uint32_t GetFooterRowCount();
    uint32_t GetTableRowCount();
    uint32_t GetTableColumnCount();
    void SetHeaderRowCount(uint32_t count);
    void SetHeaderColumnCount(uint32_t count);
    void SetFooterRowCount(uint32_t count);
    void tableWasSelected(TableProperties* properties);
    void tableChooserViewContentSizeDidChange(Size) {}

    static constexpr int kSpellCorrectionItems = 7;
    static const char* const kSpellCorrectionActions[kSpellCorrectionItems];
    DocumentRange* spellErrorSelectionRange() const { return m_pSpellErrorSelectionRange.get(); }
    // None once the page's layout dropped the change it listed.
    TrackChangeInfo* selectedTrackChange() const;
    bool SpellErrorTouchHandled(CoreTextPageInfo* page, bool hadSelection);
    bool TrackChangeTouchHandled(CoreTextPageInfo* page, bool hadSelection);
    void SetSelectedSpellError(DocumentRange* range, CoreTextPageInfo* page);
    void SetSelectedTrackChange(TrackChangeInfo* change, CoreTextPageInfo* page);
    std::vector<std::u16string> guessesForErrorRange(const DocumentRange* range);
    void showSpellCorrectionChoicesForErrorRange(const DocumentRange* range);
    void showSpellMenuAtInsertionPoint();
    void spellCorrectionChosen0(Object* sender) { spellCorrectionChosenAt(0, sender); }
    void spellCorrectionChosen1(Object* sender) { spellCorrectionChosenAt(1, sender); }
    void spellCorrectionChosen2(Object* sender) { spellCorrectionChosenAt(2, sender); }
    void spellCorrectionChosen3(Object* sender) { spellCorrectionChosenAt(3, sender); }
    void spellCorrectionChosen4(Object* sender) { spellCorrectionChosenAt(4, sender); }
    void spellCorrectionChosen5(Object* sender) { spellCorrectionChosenAt(5, sender); }
    void spellCorrectionChosen6(Object* sender) { spellCorrectionChosenAt(6, sender); }
    void spellCorrectionChosen(UIMenuItem* item);
    void noReplacementsFound(Object* sender);
    // The edit menu's filter and dispatch ask these first. While a misspelling is selected the
    // filter answers true and allows only the guesses and the no-replacements item; otherwise it
    // answers false and leaves the action to the ordinary menu. performSpellingMenuAction is true
    // when the action was one of the spelling items.
    bool spellingMenuAllowsAction(const std::string& action, bool* allowed) const;
    bool performSpellingMenuAction(const std::string& action, Object* sender);
    // Touches (CoreTextScrollView_Touches.cpp): taps, double taps, holds and drags on the text,
    // the caret and selection ends they move, the loupe, auto-scroll and the gesture timers.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // nearest false: whether the point (view pixels) is over a handle, which becomes the dragged
    // end; nearest true: the end nearer the point becomes the dragged end, answering false.
    bool HandlePointWithinSelectionStartOrEnd(Point point, bool nearest);
    bool downOnAlreadySelectedInlineImage(Point point);
    void selectionTimerFired();
    void longPressTimerFired();
    void scrollTimerFired() { checkForAutoScroll(); }
    void keyboardTimerFired() { becomeFirstResponder(); }
    void showCaretIfSelectionEmpty();
    void FloatingObjectSelected(BaseOfficeDocumentFrameView* frame, CoreTextPageView* pageView);
    void subObjectDidBeginRotating();
    void subObjectDidFinishRotating();
    // The loupe: round over the caret, rectangular over a dragged selection end. None while the
    // application has installed no loupe maker (TextLoupeView::SetMaker).
    class TextLoupeView* loop();
    void showSelectionLoop(bool show);
    void showSelectionLoop() { showSelectionLoop(true); }
    bool IsLoupeVisible() const;
    void AnimateLoupeGrowth(bool grow);
    void LoupeDidFinishShrinking();
    void willShowLoupe();
    void didHideLoupe();
    Point GetLoupeOffset() const;
    void updateLoopWithLastTouchPoint(Point point);
    // Each Start stops its timer first; each Stop lets go of it.
    void StartSelectionTimer();
    void StopSelectionTimer();
    void StartLongPressTimer();
    void StopLongPressTimer();
    void StartScrollTimer();
    void StopScrollTimer();
    void StartKeyboardTimer();
    void StopKeyboardTimer();
    // Every gesture timer: a view that resigns or loses its document keeps none running.
    void StopGestureTimers();
    bool selectionTimerRunning() const { return m_selectionTimer != 0; }
    bool longPressTimerRunning() const { return m_longPressTimer != 0; }
    bool scrollTimerRunning() const { return m_scrollTimer != 0; }
    bool keyboardTimerRunning() const { return m_keyboardTimer != 0; }
    // One step of the scrolling a finger resting near the top or bottom edge makes.
    void checkForAutoScroll();
    void RemoveCarousel() { m_bShowingPageCarousel = false; }
    // Dragging a selection end or the insertion point; points in view pixels of the content.
    void UpdateSelectionRangeFromDraggedSelectionStartOrEnd(Point point);
    void ModifyRangeForDragging(DocumentRange* range, bool draggingEnd);
    void UpdateDraggedInsertionPointFromPoint(Point point);
    DocumentPosition* draggedSelectionStartOrEnd() const { return m_pDraggedSelectionStartOrEnd; }
    void SetFieldSelected(bool selected) { m_bFieldSelected = selected; }
    bool downOnInlineImage() const { return m_bDownOnInlineImage; }

protected:
    // A subclass without a content view lays its pages into itself.
    CoreTextScrollView(const Rect& frame, bool contentWrapper);

private:
    void SetupContentWrapper();

    Ref<DocumentInfo> m_pDocumentInfo;
    float m_fPixelsPerLogicalUnit = 72;
    float m_fScaleFactor = 1;
    bool m_bIsPrinting = false;
    // A page of this print was laid out again at another size than its own layout's: every later
    // page starts elsewhere and is laid out again too.
    bool m_bPrintMovedPages = false;
    int32_t m_iPrintPageHeight = 0;
    float m_fPreviousPixelsPerLogicalUnit = 0;
    Ref<CoreTextPageView> m_pPrintPageView;
    Ref<CoreTextPageView> m_pageViews[3];
    uint32_t m_uiDisplayedPage = 0;
    int32_t m_iPageCount = 0;
    Ref<UIContentView> m_pContentView;
    bool m_bUsesContentWrapper = true;
    CoreTextScrollViewDelegate* m_viewDelegate = nullptr;  // the owner; not held
    Ref<CursorController> m_pCursorController;
    Ref<SelectionRangeController> m_pSelectionRangeController;
    bool m_bParagraphBasedSelection = false;
    Rect m_outerframe;
    float m_fKeyboardHeight = 0;
    float m_fYOffset = 0;
    UIView* m_loopParentView = nullptr;  // not held
    bool m_bAutoZooming = false;
    bool m_bWillShowMenu = false;
    bool m_bReshowMenuAfterScroll = false;
    int32_t m_iPageBeforeRotation = 0;
    bool m_bCanBecomeFirstResponder = true;
    bool m_bDrawParagraphMarkers = false;
    bool m_bReadOnly = false;
    InlineImageInfo* m_pSelectedInlineImage = nullptr;  // the page layout owns it
    Ref<CoreTextRange> m_pRangeOfMarkedText;
    std::u16string m_markedTextString;
    Ref<Object> m_pMarkedTextStyleDictionary;
    UITextInputTokenizer* m_textInputTokenizer = this;
    UITextInputTraits m_traits{UITextInputTraits::Autocapitalization::Sentences,
                               UITextInputTraits::Autocorrection::Yes};
    Point m_lastTouchedPoint;
    TableFrame* m_pTableBeingEdited = nullptr;  // the page layout owns it
    bool m_bHideSelectionOnNextResignation = true;
    bool m_bSelectionDragging = false;
    DocumentPosition* m_pDraggedSelectionStartOrEnd = nullptr;  // the selection range's own end
    Ref<DocumentPosition> m_pKeyboardSelectionAnchor;

    // Clipboard, edit menu and objects
    void selectGlyphsWithoutHandles(uint32_t start, uint32_t length);
    bool m_bFieldSelected = false;
    bool m_bBreakSelected = false;
    TableFrame* m_pSelectedTable = nullptr;  // the page layout owns it
    // Formatting and spelling
    void spellCorrectionChosenAt(int index, Object* sender);
    Ref<DocumentRange> m_pSpellErrorSelectionRange;
    // The page's list of changes owns it; forgotten with the page's layout.
    TrackChangeInfo* m_pSelectedTrackChange = nullptr;
    // The misspelt word as it stood when its guesses were offered.
    std::u16string m_spellErrorWord;
    // Touches
    // A page and the point on it, in text units, under a point in view pixels; none without pages.
    CoreTextPageInfo* pageAndPointForTouch(Point pixels, Point* onPage);
    Ref<class TextLoupeView> m_loop;
    uint64_t m_selectionTimer = 0;
    uint64_t m_longPressTimer = 0;
    uint64_t m_scrollTimer = 0;
    uint64_t m_keyboardTimer = 0;
    bool m_bDownOnInlineImage = false;
    Point m_ptDownOnInlineImage;
    bool m_bShowingPageCarousel = false;
    // The touch was held into a loupe or moved: its release is no tap.
    bool m_bTouchMovedOrHeld = false;
    // Counts the loupe's animations, so that a shrink overtaken by a show removes nothing.
    uint32_t m_uiLoupeAnimation = 0;
    // Tables and review marks (CoreTextScrollView_Tables.cpp, CoreTextScrollView_Review.cpp)
public:
    // --- the overlay's host
    uint32_t GetColumnCount(TableFrame* table) override;
    float GetColumnWidth(TableFrame* table, uint32_t column) override;
    float GetCellWidth(TableCellFrame* cell) override;
    float GetRowHeight(TableRowFrame* row) override;
    float GetMaximumWidthForTableFrame() override;
    void tableChangedByOverlayView(TableSelectionOverlayView* overlay) override;
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) override;
    bool tableOverlayAnswers(Optional message) const override;
    void SetHeight(float height, int32_t row, TableSelectionOverlayView* overlay) override;
    // No when the width is refused: too narrow, a neighbour squeezed too narrow, a last column of
    // a table with cells of no fixed width, or one already at the table's maximum width.
    bool SetWidth(float width, int32_t column, TableSelectionOverlayView* overlay) override;
    void DisableScrolling() override { setScrollEnabled(false); }
    void EnableScrolling() override { setScrollEnabled(true); }
    void tableSelectionOverlayViewShouldStartEditingAtPoint(Point point) override;
    void tableSelectorTapped(TableSelectionOverlayView* overlay) override;
    void tappedOnCurrentSelectionInTableOverlay(TableSelectionOverlayView* overlay) override;
    void tableTouched() override;

    void deselectSelectedTable(bool animated = true);
    void cancelTableEdit() { m_pTableBeingEdited = nullptr; }
    void showSelectionOverlayForTable(TableFrame* table, CoreTextPageInfo* page);
    Rect GetTableOverlayRectForTableFrame(TableFrame* table, CoreTextPageInfo* page);
    void updateTableOverlayPosition();
    bool IsTableColumnSelected() const;
    bool IsTableCellRowOrColumnSelected() const;
    void tableChanged(TableFrame* table);
    // Percentage widths become the absolute widths they stand for in the laid-out table.
    void MakeTableCellWidthsAbsolute(TableFrame* table);

private:
    // A table edit from the overlay: the model and the laid-out table change together; a table
    // left without rows or columns goes as a whole.
    void performOverlayTableAction(TableSelectionOverlayView* overlay, void (*action)(TableFrame*));
    // The overlay and the selection moved from a table frame a relayout replaced to its successor.
    void followOverlayTable(TableSelectionOverlayView* overlay, TableFrame* old);

public:
    // --- review marks
    // The page views carry comments panels (tag 30001), one each at most.
    void SetShowCommentsPanel(bool show);
    // Tracked-change markup shown; the panels follow the same switch.
    void SetShowTrackChangesMarkup(bool show);
    bool GetShowTrackChangesMarkup() const { return m_bShowingCommentsPanel; }
    void RedrawTrackChanges();
    // Every page view places its panel beside its page.
    void RepositionCommentsPanel();
    float GetMinimumZoomForShowingCommentsPane() const { return 0.85f; }
    // The edit menu's "More...": the review pane of the selected change, from its page's panel.
    void ShowTrackChangeReviewPane();
    // The edit menu's "Accept" and "Reject" of the selected change.
    void reviewSelectedChange(bool accept);
    void trackChangeWillBeAcceptedOrRejected();
    // The clean-up after a change was accepted or rejected: the caret at the change's start.
    void trackChangeWasAcceptedOrRejected();

private:
    bool m_bShowCommentsPanel = false;
    bool m_bShowingCommentsPanel = false;

public:
    // --- floating objects: the frame view a long press is dragging, which the page views'
    // refresh neither removes nor makes twice while the drag lasts.
    // (CoreTextScrollView_Floating.cpp)
    void SetFrameViewBeingDragged(BaseOfficeDocumentFrameView* view);
    BaseOfficeDocumentFrameView* GetFrameViewBeingDragged() const;

private:
    Ref<BaseOfficeDocumentFrameView> m_pFrameViewBeingDragged;
};

}  // namespace tsr
