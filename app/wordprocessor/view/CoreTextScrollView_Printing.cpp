// Printing the document: each page laid out again for the client's rectangle (its paper width
// filling the rectangle's width, the printable height as a fixed paper height), drawn through a
// page view into the client's context, and the layout given back its own geometry at the end.
#include <algorithm>
#include <utility>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr {

namespace {

// Adds the column's paragraphs' heights on the page; false where its text may stand beside other
// text: a table's cells, or a list's number, drawn beside its paragraph's first line.
bool addPrintedParagraphHeights(ColumnInfo* column, std::vector<std::pair<double, double>>& heights) {
    if (!column) return true;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        auto* paragraph = cast<ParagraphFrame>(frame.get());
        if (!paragraph) return false;
        DocumentPosition* start = paragraph->startPosition();
        Paragraph1* text = start ? start->GetParagraph() : nullptr;
        ParagraphStyle1* style = text ? text->GetParagraphStyle() : nullptr;
        bool list = false;
        if (style && style->GetList(&list) && list) return false;
        const Rect rect = paragraph->GetRect();
        heights.emplace_back(double(rect.origin.y), double(rect.origin.y) + double(rect.size.height));
    }
    return true;
}

// Whether two lines of the page's text may share a baseline. Asked conservatively: anything but
// one column of plain paragraphs, one above the other and clear of the header's and footer's, may.
bool pageMayHoldTextSideBySide(CoreTextPageInfo* page, const UIView* view) {
    if (page->columnInfos().size() > 1 || !page->floatingObjects().empty() || !view->subviews().empty() ||
        !page->inlineItems().empty() || !page->GetFootnotes().empty() || !page->GetEndnotes().empty())
        return true;
    std::vector<std::pair<double, double>> heights;
    for (ColumnInfo* column : {static_cast<ColumnInfo*>(page->headerInfo()),
                               page->columnInfos().empty() ? nullptr : page->columnInfos().front().get(),
                               static_cast<ColumnInfo*>(page->footerInfo())})
        if (!addPrintedParagraphHeights(column, heights)) return true;
    std::sort(heights.begin(), heights.end());
    for (size_t i = 1; i < heights.size(); ++i)
        if (heights[i].first < heights[i - 1].second) return true;
    return false;
}

}  // namespace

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
    context->setTextSideBySide(pageMayHoldTextSideBySide(page, m_pPrintPageView.get()));
    m_pPrintPageView->drawLayer(m_pPrintPageView->layer(), context);
    // The floating objects' views, each placed and turned as its transform puts it on the page (a
    // turned view's frame is the box round it, not where its drawing starts).
    for (const Ref<UIView>& subview : m_pPrintPageView->subviews()) {
        context->saveGState();
        context->concatCTM(subview->transformToSuperview());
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
