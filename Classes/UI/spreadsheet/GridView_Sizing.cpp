// Row heights and column widths by hand and by the grid itself: the header separator under a
// held finger, the arrows that show sizing has begun, the drag that sets the size, and the
// fitting of columns and rows to the values a change put in them.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

// Without a worksheet a separator is looked for this far.
constexpr float kSizingRowReachWithoutSheet = 20;
constexpr float kSizingColReachWithoutSheet = 84;
constexpr float kSizingArrowStart = 5;
constexpr float kSizingArrowEnd = 80;
constexpr double kSizingArrowDuration = 0.25;
constexpr int32_t kSizingSmallest = 10;
// Values are measured in the cell's font at this many times its size, plus a margin.
constexpr double kSizingFontMagnification = 1.4;
constexpr float kSizingWidthMargin = 5;
constexpr float kSizingArrowSide = 16;

enum class SizingArrow { Up, Down, Left, Right };

// The arrows' artwork: a dark triangle pointing away from the separator, in the pixels of the
// screen it shows on (at one pixel a point a two-pixel screen would show it coarse).
Ref<UIImage> sizingArrowImage(SizingArrow arrow, double pixelScale) {
    const double k = pixelScale >= 2 ? 2 : 1;
    Ref<graphics::Context> c =
        graphics::CreateBitmapContext(uint32_t(kSizingArrowSide * k), uint32_t(kSizingArrowSide * k));
    if (!c) return nullptr;
    c->scaleCTM(k, k);
    const double s = kSizingArrowSide, m = 2;
    c->setFillColor(graphics::Color::grey(0.2));
    c->beginPath();
    switch (arrow) {
        case SizingArrow::Up:
            c->moveToPoint(s / 2, m), c->addLineToPoint(s - m, s - m), c->addLineToPoint(m, s - m);
            break;
        case SizingArrow::Down:
            c->moveToPoint(m, m), c->addLineToPoint(s - m, m), c->addLineToPoint(s / 2, s - m);
            break;
        case SizingArrow::Left:
            c->moveToPoint(m, s / 2), c->addLineToPoint(s - m, m), c->addLineToPoint(s - m, s - m);
            break;
        case SizingArrow::Right:
            c->moveToPoint(m, m), c->addLineToPoint(s - m, s / 2), c->addLineToPoint(m, s - m);
            break;
    }
    c->closePath();
    c->fillPath();
    Ref<graphics::Image> image = c->makeImage();
    return image ? UIImage::imageWithCGImage(image, k) : nullptr;
}

Ref<UIImageView> sizingArrowView(SizingArrow arrow, Point centre, double pixelScale) {
    Ref<UIImageView> view = make<UIImageView>(sizingArrowImage(arrow, pixelScale));
    view->setFrame(RectMake(0, 0, kSizingArrowSide, kSizingArrowSide));
    view->setCenter(centre);
    view->setUserInteractionEnabled(false);
    return view;
}

// The whole points a drag sets: at least the smallest size, no upper limit.
uint32_t sizingDragSize(float distance) {
    if (!(distance >= float(kSizingSmallest))) return uint32_t(kSizingSmallest);
    return uint32_t(std::min<double>(std::trunc(double(distance)), 4294967295.0));
}

// What a cell's text is measured in when its row or column is fitted to it: the face its format
// names (none: the grid's default), its size and style; a cell without a format takes the defaults'.
struct SizingFace {
    String* name = nullptr;  // the format's own: empty where it names none
    int32_t size = 0;
    bool bold = false, italic = false;

    explicit SizingFace(CellFormat* format) {
        if (!format) return;
        name = format->GetFormatStringValue(CellFormat::AttrFontName);
        size = format->GetFormatIntValue(CellFormat::AttrFontSize);
        bold = format->GetFormatBooleanValue(CellFormat::AttrBold);
        italic = format->GetFormatBooleanValue(CellFormat::AttrItalic);
    }
};

// The face's font at the grid's magnified size, the grid's default face standing for an empty name.
Ref<text::TextFont> sizingFont(GridView& grid, const SizingFace& face, String* defaultName) {
    String* name = RirizoReruzu::IsEmptySafe(face.name) ? defaultName : face.name;
    return grid.FontWithNameSizeBoldItalic(name, float(face.size * kSizingFontMagnification), face.bold, face.italic);
}

Ref<text::TextFont> sizingFontOfCell(GridView& grid, Worksheet* sheet, uint32_t col, uint32_t row) {
    return sizingFont(grid, SizingFace(sheet->GetCellFormat(col, row)), GridController::GetDefaultFontName().get());
}

// The widths one fit measures, in the cells' own fonts. Cells of a selection share a few formats
// and often their texts: a font is looked up again only where a cell's face, size or style differs
// from the last cell's, and a width is kept per text and font, up to a bound past which the kept
// widths start again.
class SizingWidths {
public:
    explicit SizingWidths(GridView& grid) : m_grid(grid), m_defaultName(GridController::GetDefaultFontName()) {}

    // The text's width on one line in the font a cell of this format (none: the defaults') is
    // fitted in: the format's face (the grid's default when it names none), magnified.
    float widthOf(std::u16string_view text, CellFormat* format) {
        text::TextFont* font = fontOf(format);
        Kept& kept = m_widths[font];
        if (!kept.font) kept.font = font;
        if (auto found = kept.widths.find(text); found != kept.widths.end()) return found->second;
        const float width = float(text::SizeWithFont(text, font).width);
        if (++m_kept > kKeptWidths) {
            for (auto& [_, each] : m_widths) each.widths.clear();
            m_kept = 1;
        }
        kept.widths.emplace(std::u16string(text), width);
        return width;
    }

private:
    static constexpr size_t kKeptWidths = 4096;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
    };
    struct Kept {
        Ref<text::TextFont> font;  // held, so that no other font takes its address while kept
        std::unordered_map<std::u16string, float, TextHash, std::equal_to<>> widths;
    };

    text::TextFont* fontOf(CellFormat* format) {
        const SizingFace face(format);
        const std::u16string_view name =
            RirizoReruzu::IsEmptySafe(face.name) ? m_defaultName->view() : face.name->view();
        // Cells of a selection mostly have formats of their own that say the same as the last
        // cell's.
        if (m_font && face.size == m_size && face.bold == m_bold && face.italic == m_italic && name == m_name)
            return m_font.get();
        m_font = sizingFont(m_grid, face, m_defaultName.get());
        m_name = name;
        m_size = face.size;
        m_bold = face.bold;
        m_italic = face.italic;
        return m_font.get();
    }

    GridView& m_grid;
    Ref<String> m_defaultName;
    // The last cell's font and what it was made from.
    Ref<text::TextFont> m_font;
    std::u16string m_name;
    int32_t m_size = 0;
    bool m_bold = false, m_italic = false;
    std::unordered_map<const text::TextFont*, Kept> m_widths;
    size_t m_kept = 0;
};

}  // namespace

bool GridView::overColumnSeparatorOrRowSeparatorOverRowSeparatorIndex(Point point, bool* isRow, int32_t* index) {
    Worksheet* sheet = currentWorksheet();
    const float s = m_scaleFactor;
    // One direction: the reach is the zoomed size of the next row (column) past the one under
    // the finger; the edge nearest the finger within it is the separator.
    const auto search = [&](bool rows, float at) {
        const int32_t under = rows ? rowFromY(at) : colFromX(at);
        const uint32_t next = uint32_t(std::max(0, under) + 1);
        const float t = sheet ? float((rows ? sheet->GetRowHeight(next) : sheet->GetColWidth(next)) * double(s))
                              : (rows ? kSizingRowReachWithoutSheet : kSizingColReachWithoutSheet);
        const int32_t edge = rows ? rowFromY(at + t / 2) : colFromX(at + t / 2);
        const float b = rows ? YFromRow(edge) : XFromCol(edge);
        if (edge < 1 || !(std::fabs(at - b) < t)) return false;
        if (isRow) *isRow = rows;
        if (index) *index = edge;
        return true;
    };
    if (headerColumnClicked(point) && !m_selectedRegion.rowSelected) return search(true, float(point.y));
    if (headerRowClicked(point) && !m_selectedRegion.colSelected) return search(false, float(point.x));
    return false;
}

void GridView::clearSizingImages() {
    for (Ref<UIImageView>* arrow : {&m_pUpImageView, &m_pDownImageView, &m_pLeftImageView, &m_pRightImageView}) {
        if (*arrow) (*arrow)->removeFromSuperview();
        *arrow = nullptr;
    }
}

void GridView::animateSizingImages() {
    clearSizingImages();
    const Point o = m_contentOffset;
    if (widthChangeCol != -1) {
        const float x = XFromCol(widthChangeCol) - float(o.x), y = getHeaderRowHeight() / 2;
        m_pLeftImageView = sizingArrowView(SizingArrow::Left, {x - kSizingArrowStart, y}, pixelScale());
        m_pRightImageView = sizingArrowView(SizingArrow::Right, {x + kSizingArrowStart, y}, pixelScale());
        addSubview(m_pLeftImageView);
        addSubview(m_pRightImageView);
        Ref<UIImageView> left = m_pLeftImageView, right = m_pRightImageView;
        UIView::animateWithDuration(kSizingArrowDuration, [left, right, x, y] {
            left->setCenter({x - kSizingArrowEnd, y});
            right->setCenter({x + kSizingArrowEnd, y});
        });
    } else if (heightChangeRow != -1) {
        const float x = getHeaderColumnWidth() / 2, y = YFromRow(heightChangeRow) - float(o.y);
        m_pUpImageView = sizingArrowView(SizingArrow::Up, {x, y - kSizingArrowStart}, pixelScale());
        m_pDownImageView = sizingArrowView(SizingArrow::Down, {x, y + kSizingArrowStart}, pixelScale());
        addSubview(m_pUpImageView);
        addSubview(m_pDownImageView);
        Ref<UIImageView> up = m_pUpImageView, down = m_pDownImageView;
        UIView::animateWithDuration(kSizingArrowDuration, [up, down, x, y] {
            up->setCenter({x, y - kSizingArrowEnd});
            down->setCenter({x, y + kSizingArrowEnd});
        });
    }
}

void GridView::sizingStep() {
    const Point p = touchDownPoint, o = m_contentOffset;
    const float s = m_scaleFactor;
    if (heightChangeRow != -1) {
        const int32_t m = heightChangeRow - 1;
        const uint32_t height = sizingDragSize((float(p.y) - YFromRow(m)) / s);
        if (m_gridController) m_gridController->SetRowHeightsAtRegion(GridRegionMake(m, 0, 1, 1, false, false), height);
        const float y = YFromRow(heightChangeRow) - float(o.y), x = getHeaderColumnWidth() / 2;
        if (m_pUpImageView) m_pUpImageView->setCenter({x, y - kSizingArrowEnd});
        if (m_pDownImageView) m_pDownImageView->setCenter({x, y + kSizingArrowEnd});
    } else if (widthChangeCol != -1) {
        const int32_t m = widthChangeCol - 1;
        const uint32_t width = sizingDragSize((float(p.x) - XFromCol(m)) / s);
        if (m_gridController) m_gridController->SetColWidthsAtRegion(GridRegionMake(0, m, 1, 1, false, false), width);
        const float x = XFromCol(widthChangeCol) - float(o.x), y = getHeaderRowHeight() / 2;
        if (m_pLeftImageView) m_pLeftImageView->setCenter({x - kSizingArrowEnd, y});
        if (m_pRightImageView) m_pRightImageView->setCenter({x + kSizingArrowEnd, y});
    }
    // The controller's notice of the new size has sized the content and drawn the grid again.
}

void GridView::endSizing() {
    heightChangeRow = widthChangeCol = -1;
    setScrollEnabled(true);
    clearSizingImages();
    redraw();
}

void GridView::ensureColumnWidthAfterCellChange(const GridRegion& region) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || region.colExtent < 1 || region.rowExtent < 1 || region.col < 0 || region.row < 0) return;
    // A command over a whole selection fits every one of its cells: each cell's kind, text and
    // format are read once, its font is looked up once per distinct face and size, and a text
    // repeated in the same font is shaped once. A column is set once, to the widest it needs.
    SizingWidths widths(*this);
    Ref<MutableArray> stack = MutableArray::create();
    bool changed = false;
    for (int64_t k = region.col; k < int64_t(region.col) + region.colExtent; ++k) {
        const uint32_t col = uint32_t(k);
        const double before = sheet->GetColWidth(col);
        double width = before;
        for (int64_t r = region.row; r < int64_t(region.row) + region.rowExtent; ++r) {
            const uint32_t row = uint32_t(r);
            Ref<Cell> cell = sheet->GetCell(col, row);
            if (!cell) continue;  // no cell shows no text
            // Text runs over its neighbours; a cell whose kind cannot be found is measured.
            WorksheetError error;
            const int32_t type = cell->GetBaseType(stack.get(), &error);
            stack->removeAllObjects();
            if (type == CellBase::CellTypeText && !error.HasError()) continue;
            Ref<String> value = sheet->cellValueForColumn(col, row);
            if (!value || value->empty()) continue;
            const float needed = widths.widthOf(value->view(), sheet->GetCellFormat(col, row)) + kSizingWidthMargin;
            if (width < needed) width = needed;
        }
        if (width != before) {
            sheet->SetColWidths(col, 1, width);
            changed = true;
        }
    }
    if (changed) {
        recalculateContentSize();
        redraw();
    }
}

void GridView::ensureColumnHeightAfterCellChange(const GridRegion& region) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || region.row < 0 || region.col < 0) return;
    Ref<String> system = GridController::GetDefaultFontName();
    const auto heightOfX = [&](uint32_t col, uint32_t row) {
        Ref<text::TextFont> font = FontWithNameSizeBoldItalic(
            system.get(), float(sheet->GetCellFontSize(col, row) * kSizingFontMagnification), false, false);
        return float(text::SizeWithFont(u"X", font.get()).height);
    };
    bool changed = false;
    if (region.rowSelected) {
        const float h = heightOfX(0, uint32_t(region.row));
        if (sheet->GetRowHeight(uint32_t(region.row)) < h) {
            sheet->SetRowHeights(uint32_t(region.row), 1, h);
            changed = true;
        }
    } else if (region.colSelected) {
        const float h = heightOfX(uint32_t(region.col), 0);
        if (sheet->GetRowHeight(uint32_t(region.col)) < h) {
            sheet->SetRowHeights(0, uint32_t(std::max(0, GetRowCount())), h);
            changed = true;
        }
    } else {
        for (int64_t k = region.col; k < int64_t(region.col) + region.colExtent; ++k) {
            for (int64_t r = region.row; r < int64_t(region.row) + region.rowExtent; ++r) {
                const uint32_t col = uint32_t(k), row = uint32_t(r);
                Ref<String> value = sheet->cellValueForColumn(col, row);
                if (!value || value->empty()) continue;
                Ref<text::TextFont> font = sizingFontOfCell(*this, sheet, col, row);
                const float needed = float(text::SizeWithFont(value->view(), font.get()).height);
                if (sheet->GetRowHeight(row) < needed) {
                    sheet->SetRowHeights(row, 1, needed);
                    changed = true;
                }
            }
        }
    }
    if (changed) {
        recalculateContentSize();
        redraw();
    }
}

}  // namespace tsr
