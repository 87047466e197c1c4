#include "Classes/UI/OfficeDocumentPrintPageRenderer.h"

#include <cmath>

#include "Classes/UI/Analytics.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {
constexpr int64_t kRendererPageCap = 100000;
}  // namespace

OfficeDocumentPrintPageRenderer::OfficeDocumentPrintPageRenderer(Object* printView)
    : m_printView(printView), m_printing(dynamic_cast<OfficeDocumentPrintingProtocol*>(printView)) {}

int64_t OfficeDocumentPrintPageRenderer::numberOfPages() const {
    if (!m_printing) return UIPrintPageRenderer::numberOfPages();
    const Rect printable = printableRect();
    const double height = std::trunc(printable.size.height - footerHeight - headerHeight);
    // A page with no height, or a count past any document's, prints as one page.
    if (!(height > 0) || !std::isfinite(height)) return 1;
    m_printing->SetPageHeight(int32_t(height));
    if (!m_prepared) {
        m_printing->prepareForPrintRendering(printable);
        m_prepared = true;
    }
    const int64_t pages = m_printing->numberOfPrintPages();
    return (pages < 1 || pages > kRendererPageCap) ? 1 : pages;
}

void OfficeDocumentPrintPageRenderer::prepareForDrawingPages(int64_t, int64_t) {
    SendAnalyticsEvent(String::literal(u"Action").get(), String::literal(u"Office document printed").get(), nullptr, 0);
    if (m_printing && !m_prepared) {
        m_printing->prepareForPrintRendering(printableRect());
        m_prepared = true;
    }
}

void OfficeDocumentPrintPageRenderer::drawContentForPageAtIndex(int64_t pageIndex, Rect contentRect) {
    if (!m_printing || pageIndex < 0 || pageIndex > kRendererPageCap) return;
    m_printing->prepareForPrintPageIntoRect(int32_t(pageIndex), contentRect);
    m_printing->drawPageIntoRect(int32_t(pageIndex), contentRect);
}

std::string OfficeDocumentPrintPageRenderer::printFailure() const {
    return m_printing && m_prepared ? m_printing->printFailure() : std::string();
}

void OfficeDocumentPrintPageRenderer::finishedPrinting() {
    if (m_printing && m_prepared) m_printing->finishPrintRendering();
    m_prepared = false;
}

}  // namespace tsr
