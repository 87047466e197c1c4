// The grid as the printable object: every worksheet on a page of its own scaled down to fit, or a
// selection of more than one cell on one page scaled to fill it.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/PageHeaderFooter.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

bool gridPrintsSelection(const GridRegion& s) { return s.colExtent > 1 || s.rowExtent > 1; }

// A ratio for the scale: a page or an extent of no size (or not a number) leaves it alone, so
// that no division by 0 and no scale that is not finite reaches the drawing.
double gridFitRatio(double page, double extent) {
    if (!(page > 0) || !(extent > 0) || !std::isfinite(page) || !std::isfinite(extent)) return 1;
    const double ratio = page / extent;
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}

// Half a unit in the last place of a single-precision sum, relative to it.
constexpr double kGridPrintSumRounding = 1.0 / (1 << 24);

// Merged blocks over more bands of rows than this are kept apart and looked at for every cell.
constexpr uint32_t kGridPrintMergeBandsMost = 256;
constexpr uint32_t kGridPrintMergeBandShift = 6;

// A page's header and footer: in the face cells take without one of their own, at 10 points
// where the code names no size, the margins the file's page has where it gives them (else the
// ones a new sheet gets).
constexpr float kGridPrintHeaderPoints = 10;
constexpr double kPointsPerInch = 72;
constexpr double kGridPrintSideMargin = 0.7, kGridPrintEndMargin = 0.75, kGridPrintHeaderMargin = 0.3;
// A section's text past this many characters is not drawn: a page shows a few lines of it.
constexpr size_t kGridPrintHeaderTextMost = 4096;

double marginPoints(double inches, double otherwise) { return (inches >= 0 ? inches : otherwise) * kPointsPerInch; }

PageHeaderFooter::Sections printSections(const std::u16string& code, const PageHeaderFooter::Fields& fields) {
    return code.empty()
               ? PageHeaderFooter::Sections{}
               : PageHeaderFooter::Read(std::u16string_view(code).substr(0, 3 * kGridPrintHeaderTextMost), fields);
}

std::vector<std::u16string_view> printSectionLines(const PageHeaderFooter::Section& section) {
    std::vector<std::u16string_view> lines;
    const std::u16string_view text = std::u16string_view(section.text).substr(0, kGridPrintHeaderTextMost);
    if (text.empty()) return lines;
    for (size_t start = 0;;) {
        const size_t end = text.find(u'\n', start);
        std::u16string_view line =
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        // A line the file ends with a carriage return before its line feed shows no mark for it.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool GridView::printsHeadings() {
    Worksheet* sheet = currentWorksheet();
    return m_renderingForPrint && sheet && sheet->GetPagePrint_().headings;
}

// The part of the page the sheet is fitted into: all of it, or between the margins the file's
// header and footer stand in (the header's top margin, the footer's bottom one).
Rect GridView::printBodyOfPage(const Rect& page) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return page;
    const Worksheet::PagePrint& print = sheet->GetPagePrint_();
    const PageHeaderFooter::Fields none;
    const bool header = !printSections(print.PrintedHeader(), none).Empty();
    const bool footer = !printSections(print.PrintedFooter(), none).Empty();
    if (!header && !footer) return page;
    const double top = header ? marginPoints(print.topMargin, kGridPrintEndMargin) : 0;
    const double bottom = footer ? marginPoints(print.bottomMargin, kGridPrintEndMargin) : 0;
    if (!(top + bottom < page.size.height / 2)) return page;
    return RectMake(page.origin.x, page.origin.y + float(top), page.size.width, page.size.height - float(top + bottom));
}

void GridView::drawPrintHeaderFooter(graphics::Context* context, const Rect& page, int32_t pageIndex) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !context) return;
    const Worksheet::PagePrint& print = sheet->GetPagePrint_();
    if (print.PrintedHeader().empty() && print.PrintedFooter().empty()) return;
    const String* name = sheet->GetNameBorrowed();
    PageHeaderFooter::Fields fields;
    fields.page = int64_t(pageIndex) + 1;
    // Asked here, not kept from the caller's count: a picture of one sheet's page asks none.
    fields.pages = std::max(numberOfPrintPages(), 1);
    if (name) fields.sheet = std::u16string(name->view());
    fields.file = m_printDocumentName;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    RirizoReruzu::GetDateTimeInfo(RirizoReruzu::CurrentDateTime().get(), &year, &month, &day, &hour, &minute, &second,
                                  false);
    fields.date = PageHeaderFooter::DateText(year, month, day);
    fields.time = PageHeaderFooter::TimeText(hour, minute, second);
    const double left = page.origin.x + marginPoints(print.leftMargin, kGridPrintSideMargin);
    const double right = RectGetMaxX(page) - marginPoints(print.rightMargin, kGridPrintSideMargin);
    const auto drawBand = [&](const std::u16string& code, bool isHeader) {
        const PageHeaderFooter::Sections sections = printSections(code, fields);
        const std::pair<const PageHeaderFooter::Section*, text::TextAlignment> placed[] = {
            {&sections.left, text::TextAlignment::Left},
            {&sections.centre, text::TextAlignment::Center},
            {&sections.right, text::TextAlignment::Right}};
        for (const auto& [section, alignment] : placed) {
            const std::vector<std::u16string_view> lines = printSectionLines(*section);
            if (lines.empty()) continue;
            const float points = section->points > 0 ? std::min(section->points, 409.0f) : kGridPrintHeaderPoints;
            Ref<text::TextFont> font = FontWithNameSizeBoldItalic(nullptr, points, section->bold, section->italic);
            if (!font) continue;
            const double lineHeight = font->lineHeight();
            // A header's first line starts at its margin, a footer's last line ends at its own.
            double y = isHeader ? page.origin.y + marginPoints(print.headerMargin, kGridPrintHeaderMargin)
                                : RectGetMaxY(page) - marginPoints(print.footerMargin, kGridPrintHeaderMargin) -
                                      lineHeight * double(lines.size());
            for (const std::u16string_view line : lines) {
                const double width = font->widthOfString(line);
                const double x = alignment == text::TextAlignment::Left ? left
                                 : alignment == text::TextAlignment::Right
                                     ? right - width
                                     : page.origin.x + (page.size.width - width) / 2;
                context->setShouldAntialias(true);
                text::DrawStringAtPoint(context, line, font.get(), {float(x), float(y)});
                context->setShouldAntialias(false);
                y += lineHeight;
            }
        }
    };
    context->saveGState();
    context->setFillColor(graphics::Color::blackColor());
    drawBand(print.PrintedHeader(), true);
    drawBand(print.PrintedFooter(), false);
    context->restoreGState();
}

const GridView::GridPrintMerges::Block* GridView::GridPrintMerges::CoveringBlock(uint32_t col, uint32_t row) const {
    const auto covers = [&](uint32_t index) -> const Block* {
        const Block& b = blocks[index];
        const bool inside = col >= b.firstCol && col <= b.lastCol && row >= b.firstRow && row <= b.lastRow;
        return inside && !(col == b.firstCol && row == b.firstRow) ? &b : nullptr;
    };
    if (const auto band = byBand.find(row >> kGridPrintMergeBandShift); band != byBand.end())
        for (const uint32_t index : band->second)
            if (const Block* block = covers(index)) return block;
    for (const uint32_t index : tall)
        if (const Block* block = covers(index)) return block;
    return nullptr;
}

void GridView::preparePrintExtent() {
    m_printMerges = GridPrintMerges();
    m_printExtentKnown = false;
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return;
    uint64_t columns = 0, rows = 0;
    ForEachStoredCell(sheet, [&](uint32_t column, uint32_t row, Cell* cell) {
        if (cell->GetCellType() == CellBase::CellTypeEmpty) return;
        columns = std::max<uint64_t>(columns, uint64_t(column) + 1);
        rows = std::max<uint64_t>(rows, uint64_t(row) + 1);
    });
    MutableArray* anchors = sheet->GetMergeInfo();
    for (uint32_t i = 0; anchors && i < anchors->count(); ++i) {
        auto* anchor = static_cast<CellHolder*>(anchors->objectAtIndex(i));
        CellFormat* format = anchor && anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        if (!format) continue;
        const uint64_t lastCol = anchor->m_uiCol + uint64_t(std::max<int32_t>(0, format->GetMergeCols()));
        const uint64_t lastRow = anchor->m_uiRow + uint64_t(std::max<int32_t>(0, format->GetMergeRows()));
        const GridPrintMerges::Block block{anchor->m_uiCol, anchor->m_uiRow,
                                           uint32_t(std::min<uint64_t>(lastCol, UINT32_MAX)),
                                           uint32_t(std::min<uint64_t>(lastRow, UINT32_MAX))};
        const uint32_t index = uint32_t(m_printMerges.blocks.size());
        m_printMerges.blocks.push_back(block);
        const uint32_t firstBand = block.firstRow >> kGridPrintMergeBandShift;
        const uint32_t lastBand = block.lastRow >> kGridPrintMergeBandShift;
        if (lastBand - firstBand >= kGridPrintMergeBandsMost) {
            m_printMerges.tall.push_back(index);
        } else {
            for (uint32_t band = firstBand; band <= lastBand; ++band) m_printMerges.byBand[band].push_back(index);
        }
        columns = std::max<uint64_t>(columns, uint64_t(block.lastCol) + 1);
        rows = std::max<uint64_t>(rows, uint64_t(block.lastRow) + 1);
    }
    m_printColumns = int32_t(std::min<uint64_t>(columns, INT32_MAX));
    m_printRows = int32_t(std::min<uint64_t>(rows, INT32_MAX));
    m_printExtentKnown = true;
}

int32_t GridView::numberOfPrintPages() {
    if (gridPrintsSelection(m_selectedRegion)) return 1;
    Workbook* book = m_gridController ? m_gridController->workbook() : nullptr;
    return book ? int32_t(std::min<uint32_t>(book->GetWorksheetCount(), INT32_MAX)) : 0;
}

void GridView::prepareForPrintRendering(const Rect&) {
    m_previousContentOffset = GetContentOffset();
    m_previousWorksheetIndex = m_gridController ? int32_t(m_gridController->currentWorksheetIndex()) : 0;
    m_previousScaleFactor = getScaleFactor();
    m_printJobTextLeftOut = false;
    // The editor's print names the document it has open; the command line names its workbook.
    if (Ref<String> name = m_viewController ? m_viewController->printedDocumentName() : nullptr)
        m_printDocumentName = std::u16string(name->view());
    SetContentOffset({0, 0});
}

std::string GridView::printFailure() {
    static_assert(kPrintPageTextMost == 16'000'000, "the text names the limit");
    if (!m_printJobTextLeftOut) return {};
    return String::create(stringtable::Lookup(u"PRINT_PAGE_TEXT_TOO_LARGE").value_or(u""))->toUTF8();
}

void GridView::prepareForPrintPageIntoRect(int32_t page, const Rect& rect) {
    if (!gridPrintsSelection(m_selectedRegion) && m_gridController && page >= 0) {
        m_gridController->SetWorksheetIndex(uint32_t(page));
        resetExtraClipWidth();
        m_iAnyBorders = -1;
    }
    preparePrintExtent();
    m_printBody = printBodyOfPage(rect);
    preparePrintDrawings(m_printBody);
    fitPrintRenderToRect(m_printBody);
    m_printPageTextCounted = true;
    m_printPageTextUnits = 0;
    m_printPageTextLeftOut = false;
}

void GridView::fitPrintRenderToRect(const Rect& page) {
    setScaleFactor(1);
    const GridRegion s = m_selectedRegion;
    const double pw = page.size.width, ph = page.size.height;
    double scale = 1, widthScale = 1;
    float sh = 0;
    if (gridPrintsSelection(s)) {
        const float sw =
            XFromCol(int32_t(std::min<int64_t>(int64_t(s.col) + s.colExtent, INT32_MAX))) - XFromCol(s.col);
        sh = YFromRow(int32_t(std::min<int64_t>(int64_t(s.row) + s.rowExtent, INT32_MAX))) - YFromRow(s.row);
        scale = gridFitRatio(pw, double(sw) + getHeaderColumnWidth());
        widthScale = scale;
        const double heightFit = gridFitRatio(ph, double(sh) * scale);
        if (heightFit < 1) scale *= heightFit;
    } else {
        Worksheet* sheet = currentWorksheet();
        const int32_t columns = m_printExtentKnown
                                    ? m_printColumns
                                    : int32_t(std::min<uint32_t>(sheet ? sheet->GetColCount() : 0, INT32_MAX));
        const int32_t rows =
            m_printExtentKnown ? m_printRows : int32_t(std::min<uint32_t>(sheet ? sheet->GetRowCount() : 0, INT32_MAX));
        // The page holds the sheet's objects too, wherever they reach past the cells.
        const Size drawings = printDrawingsReach();
        const double tw = sheet ? std::max<double>(XFromCol(columns), XFromCol(0) + drawings.width) : 0;
        const double th = sheet ? std::max<double>(YFromRow(rows), YFromRow(0) + drawings.height) : 0;
        // Scaled down to fit, never up.
        scale = gridFitRatio(pw, std::max(tw, pw));
        const double heightFit = gridFitRatio(ph, std::max(ph, th * scale));
        if (heightFit < 1) scale *= heightFit;
        // The drawing adds the scaled sizes up one by one in single precision, each sum rounded
        // by up to half a unit in its last place: over tens of thousands of rows that came to more
        // than the height scaled, and a sheet to row 65,536 drew its last row just below the page.
        // The scale keeps that bound to spare (a few points on such a sheet, nothing to see on a
        // short one).
        if (scale < 1) scale /= 1 + double(std::max(columns, rows)) * kGridPrintSumRounding;
    }
    if (!std::isfinite(scale) || !(scale > 0)) scale = 1;
    SetContentOffset({0, 0});
    setScaleFactor(float(scale));
    m_additionalContentOffset = page.origin;
    if (gridPrintsSelection(s)) {
        SetContentOffset({XFromCol(s.col) - getHeaderColumnWidth(), YFromRow(s.row) - getHeaderRowHeight()});
        // Nothing below the selection's bottom edge shows.
        if (graphics::Context* context = graphics::GetCurrentContext()) {
            Rect clip = context->getClipBoundingBox();
            // Measured from the top of the part of the page the sheet is fitted into (below a
            // header, where the file gives one).
            const double height = double(sh) * widthScale + getHeaderRowHeight() + (page.origin.y - clip.origin.y);
            if (std::isfinite(height)) {
                clip.size.height = float(height);
                context->clipToRect(clip);
            }
        }
    }
}

void GridView::drawPageIntoRect(int32_t page, const Rect& rect) {
    m_renderingForPrint = true;
    if (graphics::Context* context = graphics::GetCurrentContext()) drawPrintHeaderFooter(context, rect, page);
    doDrawRect(m_printBody.size.width > 0 ? m_printBody : rect);
    drawPrintDrawings(graphics::GetCurrentContext());
}

void GridView::finishPrintRendering() {
    m_printPageTextCounted = false;
    m_printBody = Rect{};
    m_printExtentKnown = false;
    m_printMerges = GridPrintMerges();
    m_printFrames = nullptr;
    SetContentOffset(m_previousContentOffset);
    setScaleFactor(m_previousScaleFactor);
    if (m_gridController) m_gridController->SetWorksheetIndex(uint32_t(std::max(0, m_previousWorksheetIndex)));
    resetExtraClipWidth();
    m_iAnyBorders = -1;
}

}  // namespace tsr
