#pragma once
// The view of one laid-out page of the word-processing document: it paints its page into its
// layer with a fixed order of painters (header, body, inline pictures, formatting marks, notes,
// the screen-only marks, footer) and is the container of the page's floating objects. The body
// is painted in text units (points) over a context scaled by pixelsPerTextUnit; break marks and
// inline pictures in the layer's own view pixels. Painters only read the page's layout.
//
// The painters are virtual so that a view can be watched painting; each is one step of drawLayer.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::text {
class FontFace;
}

namespace tsr {

class CALayer;
class ColumnInfo;
class ObjectAnchor;
class Table1;
class TableProperties;
class CoreTextPageInfo;
class CoreTextScrollView;
class DocumentInfo;
class DocumentPosition;
class DocumentRange;
class FloatingItemInfo;
class TessaryObjectBase;
class InlineImageInfo;
class Paragraph1;
class ParagraphFrame;
class TableFrame;
class TextRun;
class Tsr_Field;
class TrackChangeInfo;
class TrackChangesViewContainer;
class Object;
class CTLine;
class DocumentRange;

// How a range is painted on a page: the selection, the composed text, misspellings and tracked
// changes each with their own. lineStyle: 0 none, 4 a line through the band, 5 dashed and 6
// dotted below it, 2 a line below it and the band's outline, any other a line below it in the
// context's dash. No fill colour fills nothing.
struct _selection_style {
    int32_t lineStyle = 0;
    std::optional<graphics::Color> fillColor;
    graphics::Color lineColor = graphics::Color::clearColor();
    float lineWidth = 1.0f;
};

// One line of text drawn upright with its baseline's left end at (x, y) of a y-down context.
void DrawPageViewTextLine(graphics::Context* context, const CTLine* line, float x, float y);
// What a list bullet written in the font shows: each symbol-font private-use code (U+F000 to
// U+F0FF) that neither the face nor any fallback face holds becomes the ordinary character that
// font draws for it (a bullet where the font's table has no entry); other text stays as written.
std::u16string ShownListBulletText(std::u16string_view written, std::u16string_view fontName,
                                   const text::FontFace* face);

class CoreTextPageView : public FloatingItemContainerView {
public:
    // The tag of the comments panel beside the page.
    static constexpr int32_t kCommentsPanelTag = 30001;

    // initWithScrollView: a page view without a page, white, casting the page shadow unless the
    // scroll view's layout wraps to the screen width.
    explicit CoreTextPageView(CoreTextScrollView* scrollView);
    ~CoreTextPageView() override;

    // --- page and appearance
    CoreTextPageInfo* pageInfo() const { return m_pageInfo.get(); }
    // A page shown while the scroll view shows comments panels opens its own panel.
    void setPageInfo(CoreTextPageInfo* page);
    CoreTextScrollView* GetCoreTextScrollView() const { return m_parent; }
    DocumentInfo* documentInfo() const;
    bool IsDocumentLoaded() const;
    void SetPageShadow(bool on);
    float UnitFromLogicalUnit(double value) const override;
    double LogicalUnitFromUnit(float value) const override;
    Point lastTouchPoint() const { return m_lastTouchPoint; }

    // --- drawing (CoreTextPageView.cpp)
    // The whole page in its painters' order; the context in view pixels, as the layer hands it.
    virtual void drawLayer(CALayer* layer, graphics::Context* context);
    // The view layer's drawing pass comes here.
    void drawRect(const Rect& rect, graphics::Context* context) override;

    // --- page contents (CoreTextPageView_Contents.cpp)
    virtual void drawPageHeader(graphics::Context* context);
    virtual void drawPageContents(graphics::Context* context);
    virtual void drawPageFooter(graphics::Context* context);
    // A cell of a row of exact height shows only the lines that begin above textBottom, the row's
    // bottom edge: what its text needs past that is not drawn, as the documents' formats hide it.
    void drawColumnInfo(ColumnInfo* column, bool drawMarks, graphics::Context* context,
                        float textBottom = std::numeric_limits<float>::infinity());
    void drawParagraphFrame(ParagraphFrame* frame, bool drawMarks, graphics::Context* context,
                            float textBottom = std::numeric_limits<float>::infinity());
    void drawParagraphBordersAndShading(Paragraph1* paragraph, ParagraphFrame* frame, graphics::Context* context);
    void drawCharacterAttributes(ParagraphFrame* frame, graphics::Context* context);
    // The underlines, highlights and strikes of a field result's runs, results inside it too.
    void drawCharacterAttributesOfFieldResult(ParagraphFrame* frame, Tsr_Field* field, graphics::Context* context,
                                              uint32_t depth);
    void drawCharacterAttributesForTextRunInParagraphFrame(ParagraphFrame* frame, TextRun* run,
                                                           graphics::Context* context);
    // underline: 0 none, else the style the readers store (1 single); strike: 0 none, 1 a single
    // line through the text, 2 a double one.
    void drawCharacterAttributesForTextRunInLine(const CTLine* line, uint32_t runStart, uint32_t runEnd,
                                                 const Rect& lineRect, graphics::Context* context, int32_t underline,
                                                 bool highlight, uint32_t highlightColor, int32_t strike = 0);
    void drawTable(TableFrame* table, graphics::Context* context);
    float pixelsPerTextUnit() const;
    Rect TextUnitRectToPixelRect(const Rect& rect) const;
    void drawDebugStuff(graphics::Context* context);
    void drawDebugColumnInfo(ColumnInfo* column, graphics::Context* context);

    // --- lists, breaks and paragraph marks (CoreTextPageView_Marks.cpp)
    static Ref<String> GetNumberTextFromNumber(uint32_t number, uint32_t level);
    void drawListOrNumberingForParagraphFrame(ParagraphFrame* frame, graphics::Context* context);
    void drawParagraphEndMarker(float x, float y, bool endsCell, graphics::Context* context);
    static bool DocumentPositionIsAtEndOfCell(DocumentPosition* position);
    void drawBreak(const String* caption, const Rect& rect, bool doubleLine, float fontSize, float lineWidth,
                   graphics::Context* context);
    virtual void drawPageBreaks(graphics::Context* context);
    virtual void drawColumnBreaks(graphics::Context* context);
    void drawSectionBreaks(ColumnInfo* column, graphics::Context* context);

    // --- inline pictures (CoreTextPageView_InlineItems.cpp)
    virtual void drawInlineItems(graphics::Context* context);
    // Check-box form fields: each a square in its place, crossed when checked.
    void drawCheckBoxes(graphics::Context* context);
    void SetupCachedImageForTessaryImage(InlineImageInfo* record);
    void SetupCachedImageForTessaryObject(InlineImageInfo* record);
    // Draws the object at its own size in the view's units from the context's origin, or
    // stretched into the place given; false where it has no size to draw at.
    bool RenderInlineObject(TessaryObjectBase* object, graphics::Context* context, const Rect* place);
    // The text of the container's charts at a document's size.
    void SetChartTextSizes(FloatingItemContainerView* container) const;

    // --- floating objects (CoreTextPageView_FloatingObjects.cpp)
    // The hosted frame views brought in line with the page's records: views of objects no longer
    // on the page removed, the others placed from their records, new ones made.
    void UpdateFloatingObjectsFromAnchor();
    FloatingItemInfo* GetFloatingItemInfoFromTessaryObjectBase(const TessaryObjectBase* object) const;
    // No for an object anchored in a header or footer.
    bool shouldTransferFloatingItem(const FloatingItemInfo* record) const;
    // This page is gone and its text has moved to the target's page: the frame views of objects
    // anchored in the body go to the target, their records written back on the target's page.
    void transferFloatingItems(CoreTextPageView* target);
    // An object anchored in the document's body, in a view that is not read-only, may be made
    // first responder and moved; any object may be resized unless the view is read-only.
    bool frameCanBecomeFirstResponder(BaseOfficeDocumentFrameView* view);
    bool frameMayBeMoved(BaseOfficeDocumentFrameView* view) override;
    bool frameMayBeResized(BaseOfficeDocumentFrameView* view) override;
    // Only an object that may be moved is made active.
    void setActiveFrameView(BaseOfficeDocumentFrameView* view) override;

    // --- notes (CoreTextPageView_Notes.cpp)
    virtual void drawFootnotes(graphics::Context* context);
    virtual void drawEndnotes(graphics::Context* context);

    // --- the screen-only painters of the selection, spelling and tracked changes.
    virtual void drawSelectionForContent(graphics::Context* context);
    virtual void drawSpellErrors(graphics::Context* context);
    virtual void drawSelectedTrackChange(graphics::Context* context);
    virtual void DrawSelectionForMarkedText(graphics::Context* context);
    virtual void drawTrackChangesMarkup(graphics::Context* context);

    // --- line numbering for the selection painter (CoreTextPageView_Lines.cpp). The page's
    // body lines are numbered from 0: its columns in order, in each its frames in order, a table's
    // lines cell by cell (rows, then cells, nested tables likewise). 2147483647 stands for a
    // position the page does not hold.
    static constexpr uint32_t kLineNumberNotFound = 2147483647u;
    uint32_t GetIndexOfLineOnPageAtDocumentPosition(const DocumentPosition* position, bool favourStart) const;
    // Adds the column's lines before the position to the counter; true when the column holds it.
    bool GetIndexOfLineOnPageAtDocumentPosition(const DocumentPosition* position, ColumnInfo* column, uint32_t* counter,
                                                bool favourStart) const;
    // The line with the number, or none; frame (when given) receives its paragraph frame.
    CTLine* GetLineFromIndexOnPage(uint32_t lineNumber, ParagraphFrame** frame) const;
    bool GetLineFromIndexOnPage(uint32_t lineNumber, ColumnInfo* column, uint32_t* counter, CTLine** line,
                                ParagraphFrame** frame) const;
    uint32_t GetCountOfLinesOnPageForColumnInfo(ColumnInfo* column) const;
    uint32_t GetCountOfLinesOnPage() const;

    // Formatting and spelling (CoreTextPageView_Spelling.cpp, which draws the misspellings): the
    // rectangles in view pixels that the range covers on this page, one a line.
    std::vector<Rect> spellRectsForRange(const DocumentRange* range) const;
    // Selection (CoreTextPageView_Selection.cpp): a range painted line by line in a style, the
    // whole-paragraph block of a paragraph-based selection and its drag outline, and the
    // composed text. Rectangles are in this view's pixels, relative to the page.
    static graphics::Color SelectionFillColor() { return graphics::Color::rgb(0.1, 0.5, 0.9, 0.3); }
    static graphics::Color FieldSelectionFillColor() { return graphics::Color::rgb(1.0, 0.5, 0.0, 0.3); }
    static graphics::Color SelectionOutlineColor() { return graphics::Color::rgb(0.08, 0.4, 0.75, 0.4); }
    static graphics::Color ParagraphDragOutlineColor() { return graphics::Color::rgb(0.08, 0.4, 0.75, 1.0); }
    void drawSelectionForRange(const DocumentRange* range, graphics::Context* context, const _selection_style& style);
    void drawParagraphSelectionForRange(const DocumentRange* range, graphics::Context* context);
    void drawSelectionForEntireLine(graphics::Context* context, uint32_t lineIndex, const _selection_style& style);
    void drawSelectionFromBeginningOfLine(uint32_t lineIndex, const DocumentPosition* end, graphics::Context* context,
                                          const _selection_style& style);
    void drawSelectionToEndOfLine(uint32_t lineIndex, const DocumentPosition* start, graphics::Context* context,
                                  const _selection_style& style);
    void drawSelectionToTailOfLine(uint32_t lineIndex, const DocumentPosition* position, graphics::Context* context,
                                   const _selection_style& style);
    void drawSelectionForSelectionStyle(graphics::Context* context, const Rect& rect, const _selection_style& style);
    void drawSelectionOutline(const Rect& rect, graphics::Context* context);

    // Touches: a touch on the page goes on to the document view, which keeps the focus; the page
    // itself never takes it (its frame views may).
    bool canBecomeFirstResponder() const override { return false; }

    // Review marks (CoreTextPageView_Review.cpp): the comments panel beside the page (tag 30001,
    // found by its tag, never held), placed against the page's right margin and reaching to the
    // page's width at the comments zoom; its accept and reject reports go on to the scroll view.
    static graphics::Color SelectedTrackChangeFillColor() { return graphics::Color::rgb(0.8, 0.1, 0.4, 0.3); }
    void SetShowCommentsPanel(bool show);
    TrackChangesViewContainer* commentsPanel() const;
    void ShowTrackChangeReviewPane(TrackChangeInfo* change);
    void beginEditingComment(Object* object);
    void trackChangeWillBeAcceptedOrRejected();
    void trackChangeWasAcceptedOrRejected();
    void InvalidateCommentsPane();
    void RepositionCommentsPanel();
    UIView* hitTest(Point point, UIEvent* event) override;

    // --- floating objects: inserting, deleting, writing moves back, dragging
    // (CoreTextPageView_FloatingObjects.cpp). Points are this view's pixels, rectangles on the
    // page text units (points), the model's extents inches.
    // The new table at the layout's insertion point; none where the model refuses one.
    Table1* insertTableWithProperties(TableProperties* properties);
    // A square floating shape of the template's kind and properties, a quarter of the view's
    // width a side, centred on the view; its frame view, none when it landed on another page.
    BaseOfficeDocumentFrameView* InsertShape(TessaryObjectBase* shapeTemplate);
    BaseOfficeDocumentFrameView* insertImage(graphics::Image* image);
    // A floating picture centred at the point, at most 0.4 of the view's width wide; one undo
    // step. None for a picture without pixels or one that landed on another page.
    BaseOfficeDocumentFrameView* NewImageFrameAtPoint(Point point, graphics::Image* image);
    Point GetAppropriatePositionForNewObject() const;
    bool IsDiagramSelected() const;
    bool IsChartSelected() const;
    BaseOfficeDocumentFrameView* GetFrameFromOfficeAnchor(const ObjectAnchor* anchor) const;
    // The point of the record's anchor on its page; its container offset when that has none.
    Point GetAnchorOffset(const FloatingItemInfo* record) const;
    void frameViewShouldBeRemoved(BaseOfficeDocumentFrameView* view) override;
    void framePositionModified(BaseOfficeDocumentFrameView* view) override;
    void frameExtentModified(BaseOfficeDocumentFrameView* view) override;
    void downOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void upOnDraggable(BaseOfficeDocumentFrameView* view) override;
    void touchesEndedOnSubObject() override;
    bool RespondsToFrameViewMessage(FrameViewMessage message) const override;
    // dropped: the end of a long-press drag, which may take the object to the page under the
    // finger; otherwise a move, resize or turn in place, anchored within this page's text.
    void HandleFloatingObjectPositionExtentChanged(BaseOfficeDocumentFrameView* view, bool dropped);
    // The rectangle (text units) whose edges, as the model stores them relative to the reference
    // rectangle, fit signed 16-bit twips, with at least one twip of width and height.
    static Rect ClampFloatingRectToTwips(const Rect& rect, Point reference);
    // Touches a hosted frame view passes up: where the finger is, and whether a drag moved.
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    bool movedDraggable() const { return m_bMovedDraggable; }
    bool downOnDraggableFlag() const { return m_bDownOnDraggableFlag; }

    // Touches on the page itself: a shape whose text is being edited is active.
    bool IsActiveFrameEditingText() const;

private:
    bool m_bDownOnDraggableFlag = false;
    // Kept while shown: the layout drops the pages past the text's end (a page laid out ends it), and
    // a view still showing one must not read freed memory before it is given another page.
    Ref<CoreTextPageInfo> m_pageInfo;
    CoreTextScrollView* m_parent = nullptr;  // the scroll view owns this view
    Point m_lastTouchPoint;
    bool m_bMovedDraggable = false;
};

}  // namespace tsr
