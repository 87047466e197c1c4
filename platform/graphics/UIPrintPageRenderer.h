#pragma once
// Printing as the platform offers it: a page renderer that knows its paper and printable
// rectangles, how many pages it has and how to draw each (header, content, footer and the print
// formatters it holds), print information for the job, and printing to PDF, a renderer's pages
// drawn one after another into a PDF of the paper's size. The application's renderers subclass
// the renderer; the print panel (UIPrintInteractionController.h) hands the PDF to the host. Drawing goes to the current
// context (graphics::GetCurrentContext), as on the platform.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

enum class UIPrintInfoOrientation : uint8_t { Portrait, Landscape };
enum class UIPrintInfoDuplex : uint8_t { None, LongEdge, ShortEdge };
enum class UIPrintInfoOutputType : uint8_t { General, Photo, Grayscale };

class UIPrintInfo : public Object {
public:
    static Ref<UIPrintInfo> printInfo() { return make<UIPrintInfo>(); }
    std::string jobName;
    UIPrintInfoOrientation orientation = UIPrintInfoOrientation::Portrait;
    UIPrintInfoDuplex duplex = UIPrintInfoDuplex::None;
    UIPrintInfoOutputType outputType = UIPrintInfoOutputType::General;
};

class UIPrintPageRenderer;

// A formatter lays out content of its own over pages from its starting page on.
class UIPrintFormatter : public Object {
public:
    // The pages the content needs; 1 unless a subclass knows better.
    virtual int64_t pageCount() const { return 1; }
    // Draws the part of the content that falls on the page (an index from the formatter's first).
    virtual void drawInRectForPageAtIndex(Rect rect, int64_t pageIndex) { (void)rect, (void)pageIndex; }
    // Content that flows from page to page (each page taking what fits of the rest) is counted
    // only by laying its pages out in order, so that counting first and then drawing lays every
    // page out twice. Such a formatter answers true here and lays out and draws each page once in
    // drawInRectForNextPage; printing takes that where nothing else needs the count beforehand.
    virtual bool drawsPagesAsItLaysThemOut() const { return false; }
    // Draws the page after the ones drawn so far in this pass (pageIndex counts from 0, one more
    // each call) and answers whether the content goes on past it. The pages are those
    // drawInRectForPageAtIndex draws, pageCount() of them.
    virtual bool drawInRectForNextPage(Rect rect, int64_t pageIndex) {
        drawInRectForPageAtIndex(rect, pageIndex);
        return pageIndex + 1 < pageCount();
    }
    int64_t startPage() const { return m_startPage; }
    UIPrintPageRenderer* printPageRenderer() const { return m_renderer; }

private:
    friend class UIPrintPageRenderer;
    int64_t m_startPage = 0;
    UIPrintPageRenderer* m_renderer = nullptr;
};

class UIPrintPageRenderer : public Object {
public:
    // Heights of the bands at the top and bottom of the printable rectangle.
    double headerHeight = 0;
    double footerHeight = 0;

    // The sheet and the part of it a printer reaches, in points with the origin at the top-left
    // corner; the print panel sets them for the paper chosen.
    Rect paperRect() const { return m_paperRect; }
    Rect printableRect() const { return m_printableRect; }
    void setPaperRect(const Rect& rect) { m_paperRect = rect; }
    void setPrintableRect(const Rect& rect) { m_printableRect = rect; }

    // The pages the formatters reach unless a subclass counts its own.
    virtual int64_t numberOfPages() const;
    // Told once the pages are counted, before the first is drawn, with the range to be drawn.
    virtual void prepareForDrawingPages(int64_t location, int64_t length) { (void)location, (void)length; }
    // Draws the header, the content, the formatters of the page and the footer, in that order.
    virtual void drawPageAtIndex(int64_t pageIndex, Rect printableRect);
    virtual void drawHeaderForPageAtIndex(int64_t pageIndex, Rect headerRect) { (void)pageIndex, (void)headerRect; }
    virtual void drawContentForPageAtIndex(int64_t pageIndex, Rect contentRect) { (void)pageIndex, (void)contentRect; }
    virtual void drawFooterForPageAtIndex(int64_t pageIndex, Rect footerRect) { (void)pageIndex, (void)footerRect; }
    virtual void drawPrintFormatterForPageAtIndex(UIPrintFormatter* formatter, int64_t pageIndex);
    // Why the pages drawn so far cannot make the job (content they could not hold), in words for
    // the person printing; empty while they can. PrintRendererToPDF draws no page after one that
    // fails, and the print panel hands such a job to no host but tells its completion the reason.
    virtual std::string printFailure() const { return {}; }

    void addPrintFormatterStartingAtPageAtIndex(Ref<UIPrintFormatter> formatter, int64_t pageIndex);
    const std::vector<Ref<UIPrintFormatter>>& printFormatters() const { return m_formatters; }
    std::vector<UIPrintFormatter*> printFormattersForPageAtIndex(int64_t pageIndex) const;

    // The rectangle a formatter's page is drawn in: the printable one less the header and footer.
    Rect formatterRect() const;
    // The formatter PrintRendererToPDF draws in one pass, if it can: see there.
    UIPrintFormatter* formatterDrawnInOnePass() const;

private:
    Rect m_paperRect{{0, 0}, {612, 792}};
    Rect m_printableRect{{18, 18}, {576, 756}};
    std::vector<Ref<UIPrintFormatter>> m_formatters;
};

// The renderer's pages, each at the paper's size (the print panel has chosen the paper for the
// job's orientation), drawn into a PDF titled with the job's name; false when there are no pages, the paper has no
// size, or the PDF could not be written. A renderer of this class itself (no subclass, which
// may count or draw pages of its own) holding one formatter from page 0 that lays its pages out as
// it draws them has them drawn in one pass, without their count asked first.
bool PrintRendererToPDF(UIPrintPageRenderer& renderer, const UIPrintInfo& info, graphics::VectorWriter writer);

}  // namespace tsr
