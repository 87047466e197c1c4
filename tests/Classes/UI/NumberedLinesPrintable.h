#pragma once
// A printable view for the PDF export and printing tests: pages of numbered lines ("Line 1",
// "Line 2", ...) at known positions and a framed rectangle on every page, drawn through the text
// and drawing layers. Paged, every page is drawn from the top (the export passes offset 0); as one
// long scrolling view, the band asked for is drawn where it lies in the view. It notes what it was
// asked, so tests can check the order and the rectangles.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/OfficeDocumentPrintingProtocol.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIView.h"

namespace tsr::testing {

class NumberedLinesPrintable : public UIView, public OfficeDocumentPrintingProtocol {
public:
    static constexpr double kLineX = 50, kFirstLineY = 40, kLineStep = 20;
    static constexpr Rect kFrame{{300, 100}, {120, 60}};

    NumberedLinesPrintable(int32_t pages, int32_t linesPerPage, bool paged)
        : m_pages(pages), m_linesPerPage(linesPerPage), m_paged(paged) {}

    std::vector<std::string> calls;
    std::vector<Rect> drawRects;
    std::optional<Size> pageSizeInches;
    int32_t pageHeight = 0;

    void SetPageHeight(int32_t height) override {
        pageHeight = height;
        calls.push_back("SetPageHeight " + std::to_string(height));
    }
    void prepareForPrintRendering(const Rect&) override { calls.push_back("prepare"); }
    int32_t numberOfPrintPages() override { return m_pages; }
    void drawPageIntoRect(int32_t page, const Rect& rect) override {
        drawRects.push_back(rect);
        graphics::Context* context = graphics::GetCurrentContext();
        if (!context) return;
        // Paged: this page's lines from the top; scrolling: the band from rect's top down.
        const int32_t band = m_paged ? page : (pageHeight > 0 ? int32_t(std::lround(rect.origin.y / pageHeight)) : 0);
        const double top = m_paged ? rect.origin.y : double(band) * pageHeight;
        context->setFillColor(graphics::Color::blackColor());
        for (int32_t k = 0; k < m_linesPerPage; ++k) {
            const std::string text = "Line " + std::to_string(band * m_linesPerPage + k + 1);
            text::DrawStringAtPoint(context, std::u16string(text.begin(), text.end()), m_font.get(),
                                    {float(kLineX), float(top + kFirstLineY + kLineStep * k)});
        }
        context->setStrokeColor(graphics::Color::blackColor());
        context->setLineWidth(2);
        context->strokeRect(RectMake(kFrame.origin.x, top + kFrame.origin.y, kFrame.size.width, kFrame.size.height));
    }
    bool newPageBeginsScrolledToTop() override { return m_paged; }
    int32_t pageContentHeight() override { return pageHeight * m_pages; }
    void finishPrintRendering() override { calls.push_back("finish"); }
    void prepareForPrintPageIntoRect(int32_t page, const Rect&) override {
        calls.push_back("page " + std::to_string(page));
    }
    std::optional<Size> GetPageSize(int32_t) override { return pageSizeInches; }
    void setPages(int32_t pages) { m_pages = pages; }

private:
    int32_t m_pages, m_linesPerPage;
    bool m_paged;
    Ref<text::TextFont> m_font = UISystemFont(12);
};

}  // namespace tsr::testing
