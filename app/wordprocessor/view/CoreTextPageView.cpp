/*
 * Sets up the view of one page and paints it, each painter drawing over the ones before it. The
 * scroll view supplies the document info, the unit conversion and the printing state. Without a
 * scroll view the units come from the base class, no document counts as loaded, and painting stops
 * after the inherited frame.
 */
#include "app/wordprocessor/view/CoreTextPageView.h"

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/ui/UIColor.h"

namespace tsr {

CoreTextPageView::CoreTextPageView(CoreTextScrollView* scrollView)
    : FloatingItemContainerView(Rect{}), m_parent(scrollView) {
    setBackgroundColor(UIColor::whiteColor());
    setTopLevelView(true);
    setCallSuperTouchesEnded(true);
    const DocumentInfo* info = documentInfo();
    // A view without document info gets the shadow too; only a layout known to wrap goes without.
    if (!info || !info->wrapToScreenWidth()) SetPageShadow(true);
}

CoreTextPageView::~CoreTextPageView() = default;

DocumentInfo* CoreTextPageView::documentInfo() const { return m_parent ? m_parent->documentInfo() : nullptr; }

bool CoreTextPageView::IsDocumentLoaded() const {
    const DocumentInfo* info = documentInfo();
    return info && !RirizoReruzu::IsNull(info->document());
}

void CoreTextPageView::SetPageShadow(bool on) {
    CALayer* pageLayer = layer();
    if (!pageLayer) return;
    pageLayer->shadowColor = on ? graphics::Color::blackColor() : graphics::Color::clearColor();
    pageLayer->shadowRadius = on ? 8.0 : 0.0;
    // Opacity is 1.0 with the shadow off, so it is the clear colour that hides it.
    pageLayer->shadowOpacity = on ? 0.7 : 1.0;
}

float CoreTextPageView::UnitFromLogicalUnit(double value) const {
    return m_parent ? m_parent->LogicalUnitToUnit(value) : FloatingItemContainerView::UnitFromLogicalUnit(value);
}

double CoreTextPageView::LogicalUnitFromUnit(float value) const {
    return m_parent ? m_parent->UnitToLogicalUnit(value) : FloatingItemContainerView::LogicalUnitFromUnit(value);
}

void CoreTextPageView::drawRect(const Rect& rect, graphics::Context* context) {
    (void)rect;
    drawLayer(layer(), context);
}

void CoreTextPageView::drawLayer(CALayer* layer, graphics::Context* context) {
    (void)layer;
    if (!context) return;
    // The inherited frame drawing: a page view's frame kind 0 draws nothing, but a subclass may.
    FloatingItemContainerView::drawRect(bounds(), context);
    // Past this point the scroll view was present and its info held a document, as
    // IsDocumentLoaded reaches both through m_parent.
    if (!IsDocumentLoaded()) return;
    // Printing is asked anew at each step: a painter may be the one that changes it.
    const auto printing = [this] { return m_parent && m_parent->IsPrinting(); };
    drawPageHeader(context);
    drawPageContents(context);
    drawInlineItems(context);
    drawCheckBoxes(context);
    if (!printing() && m_parent && m_parent->GetDrawParagraphMarkers()) {
        drawPageBreaks(context);
        drawColumnBreaks(context);
    }
    // A view may have no page yet, so the page is tested before its footnotes; the endnote painter
    // is called either way.
    if (m_pageInfo && !m_pageInfo->GetFootnotes().empty()) drawFootnotes(context);
    drawEndnotes(context);
    if (!printing()) {
        // Painted after the text, so the selection lies over the glyphs, which show through fills
        // such as SelectionFillColor with its alpha of 0.3.
        drawSelectionForContent(context);
        drawSpellErrors(context);
        drawSelectedTrackChange(context);
        DrawSelectionForMarkedText(context);
    }
    if (documentInfo() && documentInfo()->GetShouldShowTrackChanges() && !printing()) drawTrackChangesMarkup(context);
    drawPageFooter(context);
}

}  // namespace tsr
