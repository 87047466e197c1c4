// Printing the document: each page laid out again for the client's rectangle (its paper width
// filling the rectangle's width, the printable height as a fixed paper height), drawn through a
// page view into the client's context, and the layout given back its own geometry at the end.
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"

namespace tsr {

void CoreTextScrollView::prepareForPrintRendering(const Rect&) {
    m_bIsPrinting = true;
    m_bPrintMovedPages = false;
    m_fPreviousPixelsPerLogicalUnit = m_fPixelsPerLogicalUnit;
}

int32_t CoreTextScrollView::numberOfPrintPages() { return int32_t(CalculatePageCount()); }

void CoreTextScrollView::prepareForPrintPage(int32_t n, const Rect& rect) {
    DocumentInfo* info = documentInfo();
    CoreTextPageInfo* page = info && n >= 0 ? DocumentLayoutHelper::EnsurePageSetup(n, info) : nullptr;
    if (!page) return;
    // A paper without width would make the scale infinite: the scale stays as it was.
    const double paperWidth = page->GetPaperWidth();
    if (paperWidth > 0) m_fPixelsPerLogicalUnit = float(double(rect.size.width) / paperWidth);
    if (m_iPrintPageHeight > 0 && m_fPixelsPerLogicalUnit > 0)
        page->SetFixedPaperHeight(double(float(m_iPrintPageHeight) / m_fPixelsPerLogicalUnit));
    // The layout is made in points whatever the print's scale: a page already laid out for this
    // paper, after pages that all kept their layouts, would come out of a new layout as it is.
    // Most prints give each page its own paper (the PDF of a page of whole points).
    if (!m_bPrintMovedPages && page->IsLaidOutForPaper(page->GetPaperWidth(), page->GetPaperHeight())) return;
    m_bPrintMovedPages = true;
    // The page is laid out again at the print's height; its paragraphs that held all their text
    // are offered to that layout, which places their lines again where they still fit instead of
    // shaping them once more (most pages of a long document: the same width and height).
    info->clearTextFramesToReuse();
    info->offerTextFramesOfPageForReuse(page);
    page->setNeedsLayout(false);
    page->invalidatePageContinuationInfo();
    DocumentLayoutHelper::EnsurePageSetup(n, info);
    info->clearTextFramesToReuse();
}

void CoreTextScrollView::drawPage(int32_t n, const Rect&, graphics::Context* context) {
    DocumentInfo* info = documentInfo();
    if (!info || !context || n < 0 || n >= info->GetPageCount()) return;
    CoreTextPageInfo* page = info->pageInfos()[size_t(n)].get();
    if (!m_pPrintPageView) m_pPrintPageView = make<CoreTextPageView>(this);
    m_pPrintPageView->setPageInfo(page);
    m_pPrintPageView->setFrame(
        {{0, 0}, {LogicalUnitToUnit(page->GetPaperWidth()), LogicalUnitToUnit(page->GetPaperHeight())}});
    m_pPrintPageView->UpdateFloatingObjectsFromAnchor();
    m_pPrintPageView->drawLayer(m_pPrintPageView->layer(), context);
    // The floating objects' views, each at its frame's origin on the page.
    for (const Ref<UIView>& subview : m_pPrintPageView->subviews()) {
        context->saveGState();
        context->translateCTM(subview->frame().origin.x, subview->frame().origin.y);
        subview->layer()->renderInContext(context);
        context->restoreGState();
    }
}

int32_t CoreTextScrollView::pageContentHeight() const {
    return m_pPrintPageView ? int32_t(m_pPrintPageView->frame().size.height) : 0;
}

void CoreTextScrollView::finishPrintRendering() {
    m_fPixelsPerLogicalUnit = m_fPreviousPixelsPerLogicalUnit;
    if (DocumentInfo* info = documentInfo())
        for (const Ref<CoreTextPageInfo>& page : info->pageInfos()) page->SetFixedPaperHeight(0);
    if (m_pPrintPageView) m_pPrintPageView->setPageInfo(nullptr);
    m_bIsPrinting = false;
}

Size CoreTextScrollView::GetPageSize(uint32_t n) {
    DocumentInfo* info = documentInfo();
    CoreTextPageInfo* page = info && n < uint32_t(DocumentLayoutHelper::kMostPages)
                                 ? DocumentLayoutHelper::EnsurePageSetup(int(n), info)
                                 : nullptr;
    if (!page) return {0, 0};
    return {float(page->GetPaperWidth()), float(page->GetPaperHeight())};
}

}  // namespace tsr
