// Printing: the document laid out once at print scale and margins, then drawn a page at a time
// from the print cursor (the content offset), each page reporting how far down the document it
// got. Only lines, bullets and tables reach paper.
#include <algorithm>
#include <mutex>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/PageLayoutObject.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

struct DocumentView::PrintPageWalk {
    Rect page;
    double scale = 1;
    double xL = 0;
    double pageTop = 0;
    double pageY = 0;  // where the next thing goes on the page
    double docY = 0;  // the same place in the document's own vertical space
    double start = 0;  // everything above it was printed on earlier pages
    double end = 0;
    bool placed = false;
    // The document's place the next page starts from, once the page is full.
    double nextStart = -1;
};

int32_t DocumentView::documentHeight() const { return m_pDocument ? TruncateToInt32(m_pDocument->height()) : 0; }

int32_t DocumentView::GetDocumentContentHeight() const {
    return m_pDocument ? TruncateToInt32(m_pDocument->contentHeight()) : 0;
}

int32_t DocumentView::GetPageHeight() const { return m_pDocument ? m_pDocument->pageHeight() : 0; }

void DocumentView::SetPageHeight(int32_t height) {
    if (m_pDocument) m_pDocument->setPageHeight(height);
}

int32_t DocumentView::pageContentHeight() const {
    PageLayoutObject* layout = m_pDocument ? m_pDocument->pageLayout() : nullptr;
    const int64_t margins = layout ? int64_t(layout->topMargin()) + layout->bottomMargin() : 0;
    return int32_t(std::clamp<int64_t>(int64_t(GetPageHeight()) - margins, INT32_MIN, INT32_MAX));
}

int32_t DocumentView::numberOfPrintPages() const {
    const int32_t content = pageContentHeight();
    // A page with no room for content still prints what fits on one page.
    if (content <= 0) return 1;
    return documentHeight() / content + 1;
}

void DocumentView::prepareForPrintRendering(const Rect& printable) {
    setContentOffset(Point{0, 0});
    previousScaleFactor = getScaleFactor();
    setScaleFactor(1.0f);
    if (!m_pDocument) return;
    if (!m_pDocument->pageLayout()) m_pDocument->setPageLayout(make<PageLayoutObject>());
    PageLayoutObject* layout = m_pDocument->pageLayout();
    layout->setLeftMargin(50);
    layout->setRightMargin(50);
    m_pDocument->setWidth(TruncateToInt32(printable.size.width - 50 - 50));
    layout->setTopMargin(40);
    layout->setBottomMargin(40);
    m_pDocument->recalculateLines();
}

void DocumentView::drawPage(int32_t page, const Rect& rect) {
    int32_t used = 0;
    drawDocumentLineByLine(m_pDocument.get(), page, Rect{rect.origin, {rect.size.width, double(pageContentHeight())}},
                           &used);
    setContentOffset(Point{0, contentOffset().y + used});
}

void DocumentView::finishPrintRendering() {
    setScaleFactor(previousScaleFactor);
    SetupDocumentDimensions();
    if (m_pDocument) m_pDocument->recalculateLines();
}

bool DocumentView::printParagraph(Paragraph* paragraph, PrintPageWalk& walk) {
    const double t = double(paragraph->topMargin()) * walk.scale;
    const double b = double(paragraph->bottomMargin()) * walk.scale;
    double lineY = walk.docY + t;
    if (walk.placed) walk.pageY += t;
    bool full = false;
    std::lock_guard<std::recursive_mutex> guard(paragraph->linesLock());
    MutableArray* lines = GetThreadSafeArray(paragraph->lines());
    Line* first = paragraph->firstLine();
    for (const Ref<Object>& each : lines ? lines->objects() : std::vector<Ref<Object>>()) {
        auto* line = cast<Line>(each.get());
        if (!line) continue;
        const double h = line->height();
        if (lineY < walk.start) {
            lineY += h;
            continue;
        }
        // A line taller than the whole page goes on a page of its own, clipped, so that every
        // page takes some of the document and printing ends.
        if ((walk.pageY - walk.pageTop) + h + b > walk.page.size.height && walk.placed) {
            walk.pageY -= t;
            walk.nextStart = lineY;
            full = true;
            break;
        }
        const auto x = int32_t(walk.xL + double(paragraph->leftMarginScaled()));
        drawLine(line, paragraph, Rect{{double(x), walk.pageY + contentOffset().y}, {double(paragraph->width()), h}});
        if (paragraph->isBulleted() && line == first) drawBulletForParagraph(paragraph, int32_t(walk.pageY), x);
        walk.pageY += h;
        lineY += h;
        walk.placed = true;
    }
    walk.docY = lineY + b;
    if (walk.placed && !full) walk.pageY += b;
    return !full;
}

bool DocumentView::printTable(DocumentObject* table, PrintPageWalk& walk) {
    graphics::Context* context = drawingContext();
    const double h = table->height();
    const double t = double(table->topMargin()) * walk.scale;
    const double b = double(table->bottomMargin()) * walk.scale;
    if (walk.docY + t + h <= walk.start) {
        walk.docY += t + h + b;
        return true;
    }
    if (walk.docY > walk.end) {
        walk.nextStart = walk.docY;
        return false;
    }
    const double objDocTop = walk.docY + t;
    const double earlier = walk.start > objDocTop ? double(int32_t(walk.start - objDocTop)) : 0;
    // A table continued from the page before starts at the page's top, shifted up by what was
    // printed of it there.
    const double objPageTop = earlier > 0 ? walk.pageTop : walk.pageY + t;
    const auto room = double(int32_t(walk.page.size.height - (objPageTop - walk.pageTop)));
    const double rest = h - earlier;
    const bool clipped = rest > room;
    if (context && clipped) {
        context->saveGState();
        context->clipToRect(Rect{{walk.page.origin.x, walk.pageTop}, walk.page.size});
    }
    drawDocumentObject(table, int32_t(walk.xL), int32_t(objPageTop - earlier));
    if (context && clipped) context->restoreGState();
    walk.placed = true;
    if (clipped) {
        // The page shows the table down to its bottom edge; the next page goes on from there.
        walk.nextStart = objDocTop + earlier + std::max(room, 1.0);
        walk.pageY = walk.pageTop + walk.page.size.height;
        return false;
    }
    walk.docY = objDocTop + h + b;
    walk.pageY = objPageTop + rest + b;
    return true;
}

void DocumentView::drawDocumentLineByLine(Document* document, int32_t page, const Rect& pageRect, int32_t* usedHeight) {
    (void)page;
    if (usedHeight) *usedHeight = 0;
    if (!document || !document->objects()) return;
    PageLayoutObject* layout = document->pageLayout();
    const double tm = layout ? layout->topMargin() : 0, lm = layout ? layout->leftMargin() : 0;
    PrintPageWalk walk;
    walk.page = pageRect;
    walk.scale = getScaleFactor();
    const Point offset = contentOffset();
    walk.xL = pageRect.origin.x - offset.x + lm * walk.scale;
    walk.pageTop = pageRect.origin.y + tm * walk.scale;
    walk.pageY = walk.pageTop;
    walk.docY = tm * walk.scale;
    walk.start = tm * walk.scale + offset.y;
    walk.end = walk.start + pageRect.size.height;
    for (const Ref<Object>& each : document->objects()->objects()) {
        bool goesOn = true;
        if (auto* paragraph = cast<Paragraph>(each.get())) goesOn = printParagraph(paragraph, walk);
        else if (auto* object = cast<DocumentObject>(each.get())) goesOn = printTable(object, walk);
        if (!goesOn) break;
    }
    // How far down the document the page got: where the next page starts, or the end of what was
    // printed. Measured in the document, so that margins a page leaves out are not printed twice.
    const double reached = walk.nextStart >= 0 ? walk.nextStart : walk.docY;
    if (usedHeight) *usedHeight = std::max<int32_t>(TruncateToInt32(reached - walk.start), 0);
}

}  // namespace tsr
