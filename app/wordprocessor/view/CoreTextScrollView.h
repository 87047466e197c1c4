#pragma once
// The word processor's document scroll view, in the least form its page views draw with: the
// layout it shows, its pixels per logical unit and scale factor with the unit conversions, the
// printing state, the paragraph-marker setting and the selected inline picture; and the printing
// protocol through which a client draws its pages into another context (CoreTextScrollView_Printing.cpp).
// Scrolling, zooming, the three page slots, editing and the delegate are not here yet: printing
// draws through one page view of its own.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/UIScrollView.h"

namespace tsr {

class CoreTextPageInfo;
class CoreTextPageView;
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
    bool GetShowCommentsPanel() const { return false; }

    // --- page views and page geometry (CoreTextScrollView_Pages.cpp): three recycled page views,
    // slot 1 the displayed page and slots 0 and 2 its neighbours; pages stacked in the content
    // view with a gap below each, centred across the scroll view.
    static constexpr int32_t kNoPage = 2147483647;
    void reset();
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
    void recalculateContentSize();
    CoreTextPageView* pageViewInSlot(uint32_t slot) const { return slot < 3 ? m_pageViews[slot].get() : nullptr; }
    uint32_t displayedPage() const { return m_uiDisplayedPage; }
    int32_t pageCount() const { return m_iPageCount; }
    UIView* contentView() const { return m_pContentView.get(); }

    InlineImageInfo* GetSelectedInlineImage() const { return m_pSelectedInlineImage; }
    void SetSelectedInlineImage(InlineImageInfo* image) { m_pSelectedInlineImage = image; }

private:
    Ref<DocumentInfo> m_pDocumentInfo;
    float m_fPixelsPerLogicalUnit = 72;
    float m_fScaleFactor = 1;
    bool m_bIsPrinting = false;
    int32_t m_iPrintPageHeight = 0;
    float m_fPreviousPixelsPerLogicalUnit = 0;
    Ref<CoreTextPageView> m_pPrintPageView;
    Ref<CoreTextPageView> m_pageViews[3];
    uint32_t m_uiDisplayedPage = 0;
    int32_t m_iPageCount = 0;
    Ref<UIView> m_pContentView;
    bool m_bCanBecomeFirstResponder = true;
    bool m_bDrawParagraphMarkers = false;
    bool m_bReadOnly = false;
    InlineImageInfo* m_pSelectedInlineImage = nullptr;  // the page layout owns it
};

}  // namespace tsr
