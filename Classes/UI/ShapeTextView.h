#pragma once
// The text inside a shape: a note view set up to sit in the shape (scale 1 rather than 1.5, a
// 22-point default style, no top margin and a 2-point screen-wrap margin, Tab typed as a
// character), which keeps its own light document while the user types and writes it back into
// the shape's embedded rich text when a style or alignment is applied and when editing ends.
#include <map>
#include <memory>
#include <optional>

#include "Classes/UI/EncapsulatedDocumentView.h"
#include "Classes/UI/frames/ShapeFrameView.h"

namespace tsr {

class ShapeTextView;
class StyleObject;
class TessaryGraphicObjectBase;

// What the shape view answers its text view.
class ShapeTextViewDelegate : public DocumentNoteViewDelegate {
public:
    virtual void shapeTextViewDidResignFirstResponder(ShapeTextView* view) { (void)view; }
    // 0 top, 1 middle, 2 bottom.
    virtual int32_t GetVerticalAlign() { return 0; }
    virtual void SetVerticalAlign(int32_t alignment) { (void)alignment; }
    virtual void textChangedInShapeTextView() {}
    // The model object whose embedded text the view edits; none for none.
    virtual TessaryGraphicObjectBase* GetShapeModelObject() { return nullptr; }
    // The shape view itself, which the loupe copies; none for none.
    virtual UIView* GetShapeView() { return nullptr; }
};

class ShapeTextView : public DocumentNoteView, public ShapeTextPlacement {
public:
    explicit ShapeTextView(const Rect& frame);

    ShapeTextViewDelegate* delegate() const {
        return static_cast<ShapeTextViewDelegate*>(DocumentNoteView::delegate());
    }
    void setDelegate(ShapeTextViewDelegate* delegate) { DocumentNoteView::setDelegate(delegate); }

    float noteInitialScaleFactor() const override { return 1.0f; }
    Ref<StyleChange> defaultParagraphStyle() const override;
    float GetDefaultTopMargin() const override { return 0.0f; }
    float GetDefaultScreenwrapLeftMargin() const override { return 2.0f; }
    Point GetLoupeOffset() const override { return {0, 80}; }
    bool handleTab() override { return false; }
    bool pointInside(Point point, UIEvent* event) const override;
    // The note view's, then the caret at the document's end.
    void setDocument(Ref<Document> document) override;
    void drawParagraph(Paragraph* paragraph, int32_t x, int32_t y) override;
    void textChanged() override;
    // A paste changes the text as typing does: the shape places the text again.
    void pasteFinished() override;
    using DocumentView::applyStyle;
    // Over the whole text while not editing (nothing left selected), else over the selection;
    // then written back.
    void applyStyle(StyleChange* style);
    void leftAlign() { alignAll(0, true); }
    void centerAlignInternal() { alignAll(1, false); }
    void centerAlign() { alignAll(1, true); }
    void rightAlign() { alignAll(2, true); }
    void justifyAlign() { alignAll(3, true); }
    int32_t verticalAlignment() const;
    void topAlign() { setVertical(0); }
    void middleAlign() { setVertical(1); }
    void bottomAlign() { setVertical(2); }
    // The light document converted into the model object's embedded text; the view is clean.
    void UpdateDocument();
    // UpdateDocument when something changed since.
    void applyUnsavedChanges();
    bool resignFirstResponder() override;
    // The loupe copies the shape view unturned: its turn moves onto a wrapper while it shows.
    void willShowLoupe() override;
    void didHideLoupe() override;

    // The shape view's questions when it places the view.
    int32_t PlacedDocumentTopMargin() const override;
    float PlacedDocumentContentHeight() const override;
    void SetPlacedDocumentWidth(int32_t width) override;
    void PlacedViewMoved() override;
    void SetPlacedScaleFactor(float scale) override;
    void RewrapPlacedDocument(int32_t width) override;
    int32_t WidenPlacedDocumentUntilUnbroken(int32_t width) override;
    int32_t PlacedDocumentAlignment() const override;
    void RescalePlacedText(double fromScale, double toScale, double fromReduction, double toReduction) override;
    void PlacedOwnerGone() override;
    void PlaceCaretAtPoint(Point point) override;
    bool PlacedCaretLine(Point& caret, float& lineHeight) const override;
    void HideMenuUntilScrolled() override;
    void ShowPlacedSelection(bool show) override { showSelection(show); }

    // A text view for the shape view, filled from the model object's text: what the shape views
    // build once RegisterShapeTextView has run.
    static Ref<ShapeTextView> MakeForShapeFrame(ShapeFrameView* owner, TessaryObjectBase* object);
    // The delegate the view keeps itself (the shape view's answers, for a view it made).
    void setOwnedDelegate(std::unique_ptr<ShapeTextViewDelegate> delegate);

private:
    std::unique_ptr<ShapeTextViewDelegate> m_ownedDelegate;
    // What the caret was last placed again for by PlacedViewMoved: the view's frame, the text's
    // width, scale and height. None while not editing, and after the text is wrapped or scaled.
    struct CaretPlacement {
        Rect frame;
        int32_t width = 0;
        float scale = 0, height = 0;
        bool operator==(const CaretPlacement&) const = default;
    };
    // The sizes and line spacings from one autofit to the other, without laying the lines out.
    void rescaleText(double fromScale, double toScale, double fromReduction, double toReduction);

    std::optional<CaretPlacement> m_caretPlacedFor;
    // Each style's size before the autofit scaled it, with the size it was scaled to: sizes are
    // whole points, so one taken back from its scaled size would drift at every step.
    std::map<const StyleObject*, std::pair<float, float>> m_unscaledFontSizes;

    // The change over the whole text while not editing, else over the selection.
    template <class Change>
    void overWholeTextUnlessEditing(Change change);
    void alignAll(int32_t alignment, bool update);
    void setVertical(int32_t alignment);
};

// Lets the shape views build their text views from the model (called by everything that shows
// slides or drawings; a static registration covers the rest).
void RegisterShapeTextView();

}  // namespace tsr
