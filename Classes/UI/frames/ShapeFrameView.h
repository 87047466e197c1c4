#pragma once
// The frame view of a drawing shape: the model's outline paths mapped into the shape's
// rectangle, filled by its fill style and stroked by its line style through a PathAction, at the
// shape's opacity; hooks before and after the selection frame for what a kind draws beyond its
// outline; and the place of the shape's text (an empty view until the text view draws it). The
// selection frame is drawn while the container has the shape selected, thicker and without
// handles for a member of a group.
#include <cstdint>
#include <string>

#include "Classes/UI/foundation/TextLoupe.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

namespace tsr {

class PathAction;

// What the shape view needs of the text view it places (the shape text view answers it): the
// top margin and content height of its document, and its document's width to follow the text
// rectangle.
class ShapeTextPlacement {
public:
    virtual ~ShapeTextPlacement() = default;
    virtual int32_t PlacedDocumentTopMargin() const = 0;
    virtual float PlacedDocumentContentHeight() const = 0;
    virtual void SetPlacedDocumentWidth(int32_t width) = 0;
    // While the text is edited, the caret follows the new place.
    virtual void PlacedViewMoved() = 0;
    // The text's scale follows the shape view's: its lines are measured again at it.
    virtual void SetPlacedScaleFactor(float scale) { (void)scale; }
    // The lines wrapped again to a new width and resized.
    virtual void RewrapPlacedDocument(int32_t width) { (void)width; }
    // For text that does not wrap: the least width, from the one given up, at which no paragraph
    // breaks a line it does not break itself, the text laid out at it; the alignment (0 left, 1
    // centred, 2 right) of its first paragraph, which says which way the wider text grows.
    virtual int32_t WidenPlacedDocumentUntilUnbroken(int32_t width) { return width; }
    virtual int32_t PlacedDocumentAlignment() const { return 0; }
    // The text drawn at another autofit: its sizes from one font scale to the other, its multiple
    // line spacings from one reduction to the other, and its lines laid out again.
    virtual void RescalePlacedText(double fromScale, double toScale, double fromReduction, double toReduction) {
        (void)fromScale, (void)toScale, (void)fromReduction, (void)toReduction;
    }
    // The shape view is going: the text view must no longer ask it anything.
    virtual void PlacedOwnerGone() {}
    // The caret to the point, in the text view's coordinates (editing starts there).
    virtual void PlaceCaretAtPoint(Point point) { (void)point; }
    // Where the caret stands (a selection's start), in the text view's coordinates, and the
    // height of its line; false without a text to edit.
    virtual bool PlacedCaretLine(Point& caret, float& lineHeight) const {
        (void)caret, (void)lineHeight;
        return false;
    }
    // The text's menu hidden while its container scrolls, and shown again when the scroll ends.
    virtual void HideMenuUntilScrolled() {}
    // The selection shown or hidden (the loupe of a selection end hides it while it looks).
    virtual void ShowPlacedSelection(bool show) { (void)show; }
};

class ShapeFrameView : public BaseOfficeDocumentFrameView, public NewMagnifierViewDelegate {
public:
    explicit ShapeFrameView(const Rect& frame) : BaseOfficeDocumentFrameView(frame) {}
    ~ShapeFrameView() override;

    void SetQuilletObjectBase(TessaryObjectBase* object) override;
    // Makes the view that shows and edits a shape's text, filled from the model object's text.
    // That view lives above the frames, so the application registers the maker; without one an
    // empty view keeps the text's place.
    using ShapeTextViewMaker = Ref<UIView> (*)(ShapeFrameView* owner, TessaryObjectBase* object);
    static void SetShapeTextViewMaker(ShapeTextViewMaker maker);
    // The text view thrown away and built again from the model's text (after an undo or a redo).
    void ReloadEmbeddedText();
    void layoutSubviews() override;
    void SetTextScaleFactor(float factor);
    float GetTextScaleFactor() const { return m_fTextScaleFactor; }
    void setScaleFactor(float scale) override;

    virtual bool SupportsEmbeddedText() const { return true; }
    // The units a point of the text the view draws itself in place of embedded text (a chart's);
    // 0 for none.
    virtual float DrawnTextUnitsPerPoint() const { return 0; }
    virtual bool ShapeMayBeFilled() const { return true; }
    // Where the shape's text goes, in the view's coordinates: the shape's own rectangle.
    virtual Rect GetTextFrame() const { return GetContainerRect(); }
    // The text frame moved in by the shape text's own insets, where the file gives them.
    Rect InsetTextFrame(const Rect& frame) const;
    // The view that stands where the text goes; none for kinds without text.
    UIView* GetShapeTextView() const { return m_pShapeTextView.get(); }
    // Puts the view in the text's place, in front of the empty one there: a view that answers
    // ShapeTextPlacement is placed by its document's height and the vertical alignment.
    void SetShapeTextView(Ref<UIView> view);
    // The text view in the text rectangle, its height that of its text, placed at the top, the
    // middle or the bottom by the vertical alignment (the arithmetic unrotated).
    virtual void DoPositionShapeTextView(bool adjustHeight);
    // Whether the text breaks its lines at the frame's width: always but for a slide's shape
    // whose text object says it does not wrap.
    bool ShapeTextWraps() const;
    bool ShapeGrowsToText() const;
    // Text whose file shrinks it on overflow is drawn at the largest of the autofit steps at which
    // it fits its inset frame (the smallest when none does), as its text object then records.
    void FitShapeTextToFrame();
    int32_t GetVerticalAlign() const { return m_eVerticalAlign; }

    // The object's rectangle in the view: its position and end point in view points, less the
    // view's own origin; the whole view without an object.
    Rect GetRectInner() const;
    Point GetFrameOffsetRelativeToParentOrigin() const override;

    virtual float GetOpacity() const;
    virtual void SetOpacity(float opacity);
    float GetShapeOpacity() const { return shapeOpacity; }
    float GetBorderWidth() const;

    // A member of a group that is not a control group, or of a diagram's shapes.
    bool IsGrouped() const;
    bool shouldDrawFrame() const override;
    bool shouldDrawHandles() const override;
    float GetFrameWidth() const override { return IsGrouped() ? 3.0f : 1.0f; }

    using BaseOfficeDocumentFrameView::drawRect;
    // Into the current context: the fill and outline passes at the shape's opacity, drawOther,
    // the selection frame and handles at full opacity, then drawOtherAfter.
    void drawRect(const Rect& rect) override;
    virtual void drawOther(const Rect& rect) { (void)rect; }
    virtual void drawOtherAfter(const Rect& rect) { (void)rect; }
    // The key of the prompt an empty placeholder of this shape's kind shows on screen (title,
    // subtitle or body text); none for other shapes.
    static const char16_t* PlaceholderPromptKey(int32_t shapeType);
    // Whether the shape shows its prompt now: a placeholder with no text, not being edited, in a
    // container that shows prompts (the editor's slide, never a page, picture or show).
    bool ShowsPlaceholderPrompt() const;
    virtual void constructPathForShape(graphics::Context* context, PathAction* action);
    void constructPathForPoints(graphics::Context* context, const Rect& rect, PathAction* action);

    int32_t m_eVerticalAlign = 1;
    float m_fTextScaleFactor = 1.0f;
    float shapeOpacity = 1.0f;

    // --- editing the shape's text (a double tap, or the editor's command) ---
    // The text view is first responder.
    bool IsEditingText() const;
    // The text view placed, made first responder and interactive, its caret at the point (in the
    // text view's coordinates).
    void EditShapeTextAtPoint(Point point);
    void EditShapeText() { EditShapeTextAtPoint({0, 0}); }
    // The text view's while it is being edited.
    bool becomeFirstResponder() override;
    // The text view resigns too (which writes its text into the model) and goes quiet.
    bool resignFirstResponder() override;
    // A second tap starts editing the text where it fell.
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // The typed text into the model: the text view resigns and takes first responder again.
    void applyUnsavedChanges() override;
    // The text view's caret scrolling: the container is told the content changed.
    void possibleScrollCaret();

    // --- the shape's edit menu: only Delete, and only while its text is not edited ---
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    // The container removes the shape (its object goes from the slide).
    void deleteShape();

    // --- the loupe: it magnifies the shape, whose text view draws the caret and selection ---
    // The text view's caret, at the text view's place in the shape.
    void drawCaretInContext(graphics::Context* context) override;
    void drawSelection() override;
    void setCaretOn(bool on) override;
    void showSelection(bool show);
    void SetLoopParentView(UIView* view) { m_pLoopParentView = view; }
    UIView* GetLoopParentView() const { return m_pLoopParentView; }

protected:
    // The move of the shape kinds: the position to (x, y), the end point by as much, so the
    // object keeps its size; nothing without a drawn object.
    void MoveObjectKeepingSize(double x, double y);

private:
    void drawPlaceholderPrompt(graphics::Context* context);

    Ref<UIView> m_pShapeTextView;
    UIView* m_pLoopParentView = nullptr;  // not held
};

}  // namespace tsr
