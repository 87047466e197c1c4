/*
 * Counts a job's pages from the formatters a renderer holds, divides each page into bands and
 * drives the drawing into a PDF. PrintRendererToPDF takes one of two paths: a lone formatter that
 * flows its content is drawn until it says the content has ended, while any other renderer is
 * counted, prepared and then drawn page by page. On both paths drawing reaches the PDF through the
 * current context, pushed before the first page and popped before the document is finished.
 */
#include "platform/graphics/UIPrintPageRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace tsr {

int64_t UIPrintPageRenderer::numberOfPages() const {
    int64_t pages = 0;
    // Formatters may overlap, so the furthest end counts and not the sum: 3 pages from page 0 and
    // 4 from page 2 give max(3, 6) = 6. Without formatters the result is 0, which
    // PrintRendererToPDF refuses.
    for (const Ref<UIPrintFormatter>& formatter : m_formatters)
        pages = std::max(pages, formatter->startPage() + std::max<int64_t>(0, formatter->pageCount()));
    return pages;
}

void UIPrintPageRenderer::addPrintFormatterStartingAtPageAtIndex(Ref<UIPrintFormatter> formatter, int64_t pageIndex) {
    if (!formatter) return;
    formatter->m_startPage = std::max<int64_t>(0, pageIndex);
    formatter->m_renderer = this;
    m_formatters.push_back(std::move(formatter));
}

std::vector<UIPrintFormatter*> UIPrintPageRenderer::printFormattersForPageAtIndex(int64_t pageIndex) const {
    std::vector<UIPrintFormatter*> found;
    for (const Ref<UIPrintFormatter>& formatter : m_formatters)
        if (pageIndex >= formatter->startPage() && pageIndex < formatter->startPage() + formatter->pageCount())
            found.push_back(formatter.get());
    return found;
}

Rect UIPrintPageRenderer::formatterRect() const {
    const Rect& p = m_printableRect;
    return {{p.origin.x, float(p.origin.y + headerHeight)},
            {p.size.width, float(std::max(0.0, p.size.height - headerHeight - footerHeight))}};
}

void UIPrintPageRenderer::drawPrintFormatterForPageAtIndex(UIPrintFormatter* formatter, int64_t pageIndex) {
    // The formatter counts from its own first page: page 5 of the job is page 2 of a formatter
    // starting at page 3.
    formatter->drawInRectForPageAtIndex(formatterRect(), pageIndex - formatter->startPage());
}

void UIPrintPageRenderer::drawPageAtIndex(int64_t pageIndex, Rect printable) {
    const float header = float(std::max(0.0, headerHeight)), footer = float(std::max(0.0, footerHeight));
    // A printable height of 756 with a header of 36 and a footer of 18 leaves 702; bands taller
    // than the rectangle leave 0, not a negative height.
    const float contentHeight = std::max(0.0f, printable.size.height - header - footer);
    if (header > 0) drawHeaderForPageAtIndex(pageIndex, {printable.origin, {printable.size.width, header}});
    drawContentForPageAtIndex(
        pageIndex, {{printable.origin.x, printable.origin.y + header}, {printable.size.width, contentHeight}});
    for (UIPrintFormatter* formatter : printFormattersForPageAtIndex(pageIndex))
        drawPrintFormatterForPageAtIndex(formatter, pageIndex);
    if (footer > 0)
        drawFooterForPageAtIndex(pageIndex, {{printable.origin.x, printable.origin.y + printable.size.height - footer},
                                             {printable.size.width, footer}});
}

UIPrintFormatter* UIPrintPageRenderer::formatterDrawnInOnePass() const {
    // A subclass may count its own pages, draw its own content or ask the count while drawing.
    if (typeid(*this) != typeid(UIPrintPageRenderer) || m_formatters.size() != 1) return nullptr;
    UIPrintFormatter* formatter = m_formatters.front().get();
    // The one-pass loop hands out pages from 0 on, so a formatter starting later would lose the
    // empty pages before it.
    return formatter->startPage() == 0 && formatter->drawsPagesAsItLaysThemOut() ? formatter : nullptr;
}

namespace {

// Pages drawn as the formatter lays them out, until its content ends.
bool printFormatterPagesToPDF(UIPrintPageRenderer& renderer, UIPrintFormatter& formatter, const UIPrintInfo& info,
                              graphics::VectorWriter writer, Rect content) {
    const Size paper = renderer.paperRect().size;
    // The negated comparison refuses a NaN size as well as zero and negative ones.
    if (!(paper.width > 0) || !(paper.height > 0)) return false;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(std::move(writer), {info.jobName, "", ""});
    if (!context) return false;
    graphics::PushContext(context.get());
    bool ok = true, more = true;
    for (int64_t page = 0; more && ok; ++page) {
        ok = context->beginPage({{0, 0}, paper});
        // The page is begun before the formatter is asked, so even empty content yields one page.
        if (ok) more = formatter.drawInRectForNextPage(content, page);
        ok = ok && context->endPage();
    }
    graphics::PopContext();
    // finish() stands first so that it runs even after a page has failed.
    return context->finish() && ok;
}

}  // namespace

bool PrintRendererToPDF(UIPrintPageRenderer& renderer, const UIPrintInfo& info, graphics::VectorWriter writer) {
    if (UIPrintFormatter* formatter = renderer.formatterDrawnInOnePass())
        return printFormatterPagesToPDF(renderer, *formatter, info, std::move(writer), renderer.formatterRect());
    const int64_t pages = renderer.numberOfPages();
    const Size paper = renderer.paperRect().size;
    if (pages <= 0 || !(paper.width > 0) || !(paper.height > 0)) return false;
    Ref<graphics::Context> context = graphics::CreatePDFDocumentContext(std::move(writer), {info.jobName, "", ""});
    if (!context) return false;
    renderer.prepareForDrawingPages(0, pages);
    graphics::PushContext(context.get());
    bool ok = true;
    for (int64_t page = 0; page < pages && ok; ++page) {
        ok = context->beginPage({{0, 0}, paper});
        if (ok) renderer.drawPageAtIndex(page, renderer.printableRect());
        // Looked at after each page: the page that raised the failure is still ended, and no later
        // one is begun.
        ok = ok && context->endPage() && renderer.printFailure().empty();
    }
    graphics::PopContext();
    return context->finish() && ok;
}

}  // namespace tsr
