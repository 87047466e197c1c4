#pragma once
// The word processor's horizontal ruler above the pages: the page on screen measured in inches
// (numbered 0 to the paper width in eighths), with the indents and tab stops of the paragraph at
// the start of the selection as draggable markers. Dragging a marker edits the paragraph's style
// object in place and tells the delegate (the editor), which applies the change to the selection
// and lays the pages out again. A double tap on a tab stop cycles its alignment, dragging one down
// off the ruler deletes it, and a double tap on the ruler itself inserts one.
//
// Units: logical units are inches (the paper, the indents, the tab positions), text units points
// (the paragraph's frame), pixels the ruler's own coordinates.
#include <cstdint>
#include <vector>

#include "Classes/UI/foundation/RulerBase.h"
#include "Classes/iPhone/MoverBase.h"

namespace tsr {

class DocumentRuler;
class ParagraphStyle1;
class TabStop1;

class DocumentRulerDelegate {
public:
    virtual ~DocumentRulerDelegate() = default;
    virtual void paragraphFirstLineIndentStyleChangedByRuler(DocumentRuler* ruler) = 0;
    virtual void paragraphLeftIndentStyleChangedByRuler(DocumentRuler* ruler) = 0;
    virtual void paragraphRightIndentStyleChangedByRuler(DocumentRuler* ruler) = 0;
    virtual void paragraphTabStyleChangedByRuler(DocumentRuler* ruler, TabStop1* stop) = 0;
    virtual void tabStopInsertedAt(double position) = 0;
    virtual void rulerBarWillChange() = 0;
    virtual void rulerBarDidChange() = 0;
};

class DocumentRuler : public RulerBase, public RulerBarMoverViewDelegate, public TabStopMoverViewDelegate {
public:
    // Positions closer than this to zero snap onto it.
    static constexpr float kSnapDistance = 0.1f;
    static constexpr float kTextUnitsPerLogicalUnit = 72;

    DocumentRuler(const Rect& frame, uint32_t drawOptions);  // initWithFrame:drawOptions:
    ~DocumentRuler() override;
    static Ref<DocumentRuler> viewWithFrame(const Rect& frame, uint32_t drawOptions) {
        return make<DocumentRuler>(frame, drawOptions);
    }
    // Refused as the base's is: reports the failed check and makes none.
    static Ref<DocumentRuler> initWithFrame(const Rect& frame);

    Point GetViewOffset() const override;
    Rect GetAssociatedViewFrame() const override;
    void SetUnscaledAssociatedViewOffset(Point offset) { m_associatedViewOffset = offset; }
    void SetUnscaledAssociatedViewFrame(const Rect& frame) { m_associatedViewFrame = frame; }

    float logicalUnitsToPixels(float value) const { return value * m_zoomScale * m_pixelsPerLogicalUnit; }
    float pixelsToLogicalUnits(float value) const { return value / (m_zoomScale * m_pixelsPerLogicalUnit); }
    float textUnitsToPixels(float value) const { return logicalUnitsToPixels(value / kTextUnitsPerLogicalUnit); }

    void SetZoomScale(float scale);
    float zoomScale() const { return m_zoomScale; }
    void SetScrollOffset(Point offset);
    void SetCurrentParagraphRect(const Rect& rect);
    const Rect& currentParagraphRect() const { return m_paragraphRect; }
    void SetParagraphStyle(ParagraphStyle1* style);
    ParagraphStyle1* GetParagraphStyle() const { return m_pParagraphStyle.get(); }
    float pixelsPerLogicalUnit() const { return m_pixelsPerLogicalUnit; }
    void setPixelsPerLogicalUnit(float pixels) { m_pixelsPerLogicalUnit = pixels; }
    // The page's right edge in logical units: tab stops dragged past it are deleted, and indents
    // are kept within it. 0 (the default) leaves them unbounded on that side.
    void setPageWidth(float inches) { m_pageWidth = inches; }

    void rulerWasShown();
    void rulerWillHide();
    void PositionMoverViews();
    void SetupTabStops();
    void SetupAndPositionTabStops();

    DocumentRulerDelegate* delegate() const { return m_delegate; }
    void setDelegate(DocumentRulerDelegate* delegate) { m_delegate = delegate; }
    UIView* loopParentView() const override { return m_loopParentView; }
    void setLoopParentView(UIView* view) { m_loopParentView = view; }

    RulerBarMoverView* leftIndent() const { return m_leftIndent.get(); }
    RulerBarMoverView* rightIndent() const { return m_rightIndent.get(); }
    RulerBarMoverView* firstLineLeftIndent() const { return m_firstLineLeftIndent.get(); }
    const std::vector<Ref<TabStopMoverView>>& tabs() const { return m_tabs; }

    // The markers' delegate.
    void positionWillChange() override;
    void positionDidChange() override;
    void positionChanged(RulerBarMoverView* marker) override;
    void tabStopPositionChanged(TabStopMoverView* marker) override;
    void tabStopTypeChanged(TabStopMoverView* marker) override;
    void tabStopRemoved(TabStopMoverView* marker) override;

    // The loupe's source: it draws the ruler as it stands.
    void drawCaretInContext(graphics::Context*) {}
    void drawSelection() { setNeedsDisplay(); }
    void setCaretOn(bool) {}
    Point offsetOfDocumentViewFromViewRef() const { return {0, 0}; }
    void clearCache() {}

    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

    // The paragraph's edges on the ruler, in pixels.
    float leftEdge() const;
    float rightEdge() const;
    // A tab marker's position in logical units.
    float tabPositionOfMarker(const TabStopMoverView* marker) const;

private:
    // Within the page and finite: what the ruler may write into a style.
    float boundedLogical(float value) const;
    void renumberTabMarkers(TabStopMoverView* moved);
    void removeTabMarker(TabStopMoverView* marker);

    float m_zoomScale = 1.0f;
    float m_pixelsPerLogicalUnit = 1.0f;
    float m_pageWidth = 0;
    Rect m_paragraphRect;
    Ref<ParagraphStyle1> m_pParagraphStyle;
    Point m_containerScrollOffset;
    Rect m_associatedViewFrame;
    Point m_associatedViewOffset;
    DocumentRulerDelegate* m_delegate = nullptr;
    UIView* m_loopParentView = nullptr;
    Ref<RulerBarMoverView> m_leftIndent;
    Ref<RulerBarMoverView> m_rightIndent;
    Ref<RulerBarMoverView> m_firstLineLeftIndent;
    std::vector<Ref<TabStopMoverView>> m_tabs;
};

}  // namespace tsr
