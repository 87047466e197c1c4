#pragma once
// The word processor's document scroll view, in the least form its page views draw with: the
// layout it shows, its pixels per logical unit and scale factor with the unit conversions, the
// printing state, the paragraph-marker setting and the selected inline picture. Scrolling,
// zooming, the page slots, editing and the delegate are not here yet.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class DocumentInfo;
class InlineImageInfo;

class CoreTextScrollView : public UIScrollView {
public:
    explicit CoreTextScrollView(const Rect& frame);
    ~CoreTextScrollView() override;

    // The layout shown; held while it is bound.
    DocumentInfo* documentInfo() const { return m_pDocumentInfo.get(); }
    void setDocumentInfo(Ref<DocumentInfo> info) { m_pDocumentInfo = std::move(info); }

    // View pixels per logical unit (inch) at scale 1, and the zoom over it.
    float pixelsPerLogicalUnit() const { return m_fPixelsPerLogicalUnit; }
    void setPixelsPerLogicalUnit(float pixels) { m_fPixelsPerLogicalUnit = pixels; }
    float scaleFactor() const { return m_fScaleFactor; }
    void setScaleFactor(float scale) { m_fScaleFactor = scale; }

    // Logical units (inches) to view pixels: v x pixels per unit x scale, in double precision.
    float LogicalUnitToUnit(double value) const;
    double UnitToLogicalUnit(float value) const;
    float TextUnitsToPixels(float value) const;
    float PixelsToTextUnits(float value) const;
    Point TextPointToPixelPoint(Point point) const;
    Point PixelPointToTextPoint(Point point) const;
    Rect TextRectToPixelRect(const Rect& rect) const;
    Rect PixelRectToTextRect(const Rect& rect) const;

    bool IsPrinting() const { return m_bPrinting; }
    void SetPrinting(bool printing) { m_bPrinting = printing; }
    // The formatting-mark setting; always off while printing.
    bool GetDrawParagraphMarkers() const { return m_bDrawParagraphMarkers && !m_bPrinting; }
    void SetDrawParagraphMarkers(bool draw) { m_bDrawParagraphMarkers = draw; }
    // The debug overlays' switch: always off.
    bool DrawDebugStuff() const { return false; }
    bool GetShowCommentsPanel() const { return false; }

    InlineImageInfo* GetSelectedInlineImage() const { return m_pSelectedInlineImage; }
    void SetSelectedInlineImage(InlineImageInfo* image) { m_pSelectedInlineImage = image; }

private:
    Ref<DocumentInfo> m_pDocumentInfo;
    float m_fPixelsPerLogicalUnit = 72;
    float m_fScaleFactor = 1;
    bool m_bPrinting = false;
    bool m_bDrawParagraphMarkers = false;
    InlineImageInfo* m_pSelectedInlineImage = nullptr;  // the page layout owns it
};

}  // namespace tsr
