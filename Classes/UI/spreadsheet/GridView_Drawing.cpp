// The grid's drawing pass: header row and column, grid lines and the cells, in view coordinates.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

using graphics::Color;
using graphics::Context;

// Without a worksheet the headers and grid lines still show columns and rows of these sizes.
constexpr float kGridBareColumnWidth = 84;
constexpr float kGridBareRowHeight = 20;
// Cell text is drawn this much larger than the format's size, and 11 points without a format.
constexpr double kGridCellTextMagnification = 1.4;
constexpr float kGridDefaultTextSize = 11;
constexpr float kGridTextInset = 5;
// The headers' titles' larger face, in points before the zoom.
constexpr float kGridHeaderTitleSize = 16;
constexpr uint32_t kGridNoFill = 0xFFFFFF00u;
constexpr uint32_t kGridOpaqueBlack = 0x000000FFu;

// The pass's frozen panes: the first shown and the first scrolling column and row.
struct GridPanes {
    int32_t fcs = 0, frs = 0, fc = 0, fr = 0;
};

GridPanes gridPanesOf(Worksheet* sheet) {
    GridPanes p;
    if (!sheet) return p;
    auto narrow = [](uint32_t v) { return int32_t(std::min<uint32_t>(v, INT32_MAX)); };
    p.fcs = narrow(sheet->GetFrozenColStart());
    p.frs = narrow(sheet->GetFrozenRowStart());
    p.fc = narrow(sheet->GetFrozenCols());
    p.fr = narrow(sheet->GetFrozenRows());
    return p;
}

// A clip costs the rasteriser a path of its own. Where the clip already lies within the
// rectangle, clipping to it would leave the same pixels: it is left as it is. A clip that is
// not a rectangle still lies within its box.
void clipGridPassToRect(Context* context, const Rect& rect) {
    if (!RectContainsRect(rect, context->getClipBoundingBox())) context->clipToRect(rect);
}

// The cells' clip of a printed page with its left and top edges moved out, over the headers'
// place (left blank in print), to the device's whole units before them. The PDF surface measures
// what is drawn in whole units: a drawing whose measure crosses an edge of the clip gets a clip
// of its own in the file, as the texts of the cells within a unit of those edges did; the
// smaller a page's scale, the more cells that is.
Rect gridPrintCellClipOnWholeUnits(const Context* context, const Rect& rect) {
    const graphics::Transform& m = context->state().ctm;
    if (m.b != 0 || m.c != 0 || !(m.a > 0) || m.d == 0 || !m.isFinite()) return rect;
    const double right = double(RectGetMaxX(rect)), bottom = double(RectGetMaxY(rect));
    const double left = (std::floor(m.a * double(RectGetMinX(rect)) + m.tx) - m.tx) / m.a;
    const double deviceTop = m.d * double(RectGetMinY(rect)) + m.ty;
    const double top = ((m.d > 0 ? std::floor(deviceTop) : std::ceil(deviceTop)) - m.ty) / m.d;
    if (!(left <= double(RectGetMinX(rect))) || !(top <= double(RectGetMinY(rect)))) return rect;
    return RectMake(float(left), float(top), float(std::max(0.0, right - left)), float(std::max(0.0, bottom - top)));
}

// A cell text's clip is set with antialiasing on, as the text is drawn: set without it, the clip's
// edges go to whole device units, and on a printed page whose rows are under a unit tall most cut
// texts lost their clip's whole height and were not drawn at all. The state is the caller's
// saved one, and antialiasing goes off again for what the text's step strokes.
void clipGridTextToRect(Context* context, const Rect& rect, bool passClip = false) {
    context->setShouldAntialias(true);
    if (passClip) clipGridPassToRect(context, rect);
    else context->clipToRect(rect);
    context->setShouldAntialias(false);
}

void strokeGridLine(Context* context, double x1, double y1, double x2, double y2) {
    context->beginPath();
    context->moveToPoint(x1, y1);
    context->addLineToPoint(x2, y2);
    context->strokePath();
}

// The cells' grid lines, opaque and of one width, stroked together: a stroke costs the
// rasteriser's setting up more than its pixels. One path paints the same pixels as a stroke a
// line only while every end and the clip's edges lie on whole pixels of the device (the clip a
// rectangle, as every view around the grid clips to its bounds): a clip off them composites its
// edges partly, twice where separate strokes cross. A line off them, or any line under such a
// clip, is stroked on its own as before.
class GridLineBatch {
public:
    explicit GridLineBatch(Context* context) : m_context(context) {}
    ~GridLineBatch() { flush(); }
    void add(double x1, double y1, double x2, double y2) {
        if (!m_lines) {
            m_ctm = m_context->getCTM();
            const Rect box = m_context->getClipBoundingBox();
            m_whole = m_ctm.b == 0 && m_ctm.c == 0 && onDevicePixel(RectGetMinX(box), RectGetMinY(box)) &&
                      onDevicePixel(RectGetMaxX(box), RectGetMaxY(box));
        }
        if (!m_whole || !onDevicePixel(x1, y1) || !onDevicePixel(x2, y2)) {
            flush();
            strokeGridLine(m_context, x1, y1, x2, y2);
            return;
        }
        if (!m_lines) m_context->beginPath();
        m_context->moveToPoint(x1, y1);
        m_context->addLineToPoint(x2, y2);
        ++m_lines;
    }
    // Before the clip, the transform or the line's state changes.
    void flush() {
        if (m_lines) m_context->strokePath();
        m_lines = 0;
    }

private:
    bool onDevicePixel(double x, double y) const {
        const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
        return whole(m_ctm.a * x + m_ctm.tx) && whole(m_ctm.d * y + m_ctm.ty);
    }
    Context* m_context;
    Transform m_ctm;
    bool m_whole = false;
    int m_lines = 0;
};

// One line of text in the rectangle, placed by the alignment, from its top; clipped, not wrapped.
// Where a line of the given width starts in its rectangle.
float gridTextLineLeft(const Rect& rect, float width, text::TextAlignment alignment) {
    float x = rect.origin.x;
    if (alignment == text::TextAlignment::Center) x += (rect.size.width - width) / 2;
    if (alignment == text::TextAlignment::Right) x += rect.size.width - width;
    return x;
}

// A line's width, when the caller has measured it, spares measuring it again.
void drawGridText(Context* context, const String* text, const text::TextFont* font, const Rect& rect, bool wrap,
                  text::TextAlignment alignment, std::optional<float> measuredWidth = std::nullopt) {
    context->setShouldAntialias(true);
    if (wrap) {
        text::DrawStringInRect(context, text->view(), font, rect, text::LineBreakMode::WordWrap, alignment);
    } else {
        const float width = measuredWidth ? *measuredWidth : text::SizeWithFont(text->view(), font).width;
        text::DrawStringAtPoint(context, text->view(), font, {gridTextLineLeft(rect, width, alignment), rect.origin.y});
    }
    context->setShouldAntialias(false);
}

// A laid line's ink where the line is drawn from at, grown by what antialiasing and the
// rasteriser's rounding may touch around the outlines.
Rect gridLineInkAt(const text::LaidLine& line, Point at) {
    constexpr float kGridInkSlack = 2;
    return RectInset(
        RectMake(line.ink.origin.x + at.x, line.ink.origin.y + at.y, line.ink.size.width, line.ink.size.height),
        -kGridInkSlack, -kGridInkSlack);
}

void drawGridLaidLine(Context* context, const text::LaidLine& line, Point at) {
    context->setShouldAntialias(true);
    text::DrawLaidLine(context, line, at);
    context->setShouldAntialias(false);
}

text::TextAlignment gridAlignment(int32_t effective) {
    return effective == 1   ? text::TextAlignment::Center
           : effective == 2 ? text::TextAlignment::Right
                            : text::TextAlignment::Left;
}

// Raises an entry of a reach array (whole points, fraction dropped); an index past the array is
// ignored.
void raiseGridReach(std::vector<uint32_t>& reach, int64_t index, float value) {
    if (index < 0 || size_t(index) >= reach.size() || !(value > 0)) return;
    const uint32_t whole = value >= float(UINT32_MAX) ? UINT32_MAX : uint32_t(value);
    reach[size_t(index)] = std::max(reach[size_t(index)], whole);
}

uint32_t gridReachAt(const std::vector<uint32_t>& reach, int64_t index) {
    return index >= 0 && size_t(index) < reach.size() ? reach[size_t(index)] : 0;
}

// A fill or any border.
bool gridFormatDraws(CellFormat* format) {
    if (RirizoReruzu::IsNull(format)) return false;
    return uint32_t(format->GetFormatIntValue(CellFormat::AttrBackgroundColor)) != kGridNoFill ||
           format->GetTopBorderStyle() != 0 || format->GetBottomBorderStyle() != 0 ||
           format->GetLeftBorderStyle() != 0 || format->GetRightBorderStyle() != 0;
}

// Whether a cell that stores nothing draws nothing: its fill and borders would come from the
// default format (the row's, else the column's, else the sheet's), and its top and left edges from
// the cells above and to its left. A page holding every cell of a large, nearly empty sheet then
// walks its blank cells for little more than their count.
bool gridBlankCellDrawsNothing(Worksheet* sheet, int32_t column, int32_t row) {
    const auto blank = [sheet](int32_t c, int32_t r) {
        return !sheet->GetCell(uint32_t(c), uint32_t(r)) &&
               !gridFormatDraws(sheet->GetDefaultFormat(uint32_t(c), uint32_t(r)));
    };
    return blank(column, row) && (row < 1 || blank(column, row - 1)) && (column < 1 || blank(column - 1, row));
}

}  // namespace

// The style's width and dash for one edge: widths grow with the zoom; styles that set neither
// keep what the previous edge of the same cell left.
void ApplyBorderLineStyle(Context* context, int32_t style, uint32_t color, float scale) {
    context->setStrokeColor(CGColorFromRGBA(color));
    switch (style) {
        case 1: context->setLineWidth(scale); break;
        case 2:
            context->setLineDash(0, {1, 1});
            context->setLineWidth(scale);
            break;
        case 3:
            context->setLineDash(0, {3, 3});
            context->setLineWidth(scale);
            break;
        case 11: context->setLineWidth(2 * scale); break;
        case 12: context->setLineWidth(3 * scale); break;
        default: break;
    }
}

float GridView::drawnColWidth(int32_t col) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return kGridBareColumnWidth;
    return float(sheet->GetColWidth(uint32_t(std::max(col, 0))) * double(m_scaleFactor));
}

float GridView::drawnRowHeight(int32_t row) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return kGridBareRowHeight;
    return float(sheet->GetRowHeight(uint32_t(std::max(row, 0))) * double(m_scaleFactor));
}

const float* GridView::GridRowWalks::heightsTo(int32_t row) {
    const size_t wanted = size_t(std::max(row, 0)) + 1;
    if (heights.size() < wanted) {
        heights.reserve(wanted);
        while (heights.size() < wanted)
            heights.push_back(sheet ? float(sheet->GetRowHeight(uint32_t(heights.size())) * double(scale))
                                    : kGridBareRowHeight);
    }
    return heights.data();
}

float GridView::GridRowWalk::bottomOf(int32_t row) {
    const size_t wanted = size_t(std::max<int64_t>(int64_t(row) - first + 1, 0));
    if (edges.size() <= wanted) {
        const float* heights = rows->heightsTo(first + int32_t(wanted) - 1);
        size_t k = edges.size();
        edges.resize(wanted + 1);
        float next = edges[k - 1];
        for (; k <= wanted; ++k) {
            // The same addition the passes made row by row.
            const float before = next;
            next += heights[size_t(first) + k - 1];
            if (!(next >= before)) growing = false;
            edges[k] = next;
        }
    }
    return edges[wanted];
}

template <class Skipped>
int32_t GridView::GridRowWalk::firstKept(int32_t end, const Skipped& skipped) {
    const auto passed = [&](int32_t row) { return skipped(row, topOf(row), bottomOf(row)); };
    // Where the edges grow, skipped holds for a run of rows and no row after it: the rows are
    // summed in ever longer runs (those summed before first), and the first kept one is found
    // in the run that holds it by halving. Otherwise each row is tried, as the passes tried them.
    int32_t lo = first;
    int64_t run = std::max<int64_t>(64, firstRun);
    while (lo < end) {
        const int64_t summed = int64_t(first) + int64_t(edges.size()) - 1;
        const int32_t hi = int32_t(std::min<int64_t>(end, std::max<int64_t>(summed, int64_t(lo) + run)));
        bottomOf(hi - 1);
        if (!growing) break;
        if (!passed(hi - 1)) {
            int32_t top = hi - 1;
            while (lo < top) {
                const int32_t mid = lo + (top - lo) / 2;
                if (passed(mid)) lo = mid + 1;
                else top = mid;
            }
            return lo;
        }
        lo = hi;
        run *= 2;
    }
    while (lo < end && passed(lo)) ++lo;
    return lo;
}

GridView::GridRowWalk& GridView::rowWalkFrom(float start, int32_t first) {
    GridRowWalks& rows = m_rowWalks;
    const Worksheet* sheet = currentWorksheet();
    const uint64_t stamp = sheet ? sheet->GetSizesStamp() : 0;
    if (rows.sheet != sheet || rows.scale != m_scaleFactor || rows.stamp != stamp) {
        rows.sheet = sheet;
        rows.scale = m_scaleFactor;
        rows.stamp = stamp;
        rows.heights.clear();
        for (GridRowWalk& kept : rows.walks) kept.edges.clear();
    }
    GridRowWalk* walk = nullptr;
    for (GridRowWalk& kept : rows.walks)
        if (kept.start == start && kept.first == first && !kept.edges.empty()) walk = &kept;
    if (!walk) {
        walk = &rows.walks[0];
        for (GridRowWalk& kept : rows.walks)
            if (kept.lastUse < walk->lastUse) walk = &kept;
        // A new start is most often the same view scrolled a little: the rows the walk it
        // replaces summed are about as many as this one will need.
        walk->firstRun = int64_t(walk->edges.size());
        walk->rows = &rows;
        walk->start = start;
        walk->first = first;
        walk->edges.assign(1, start);
        walk->growing = true;
    }
    walk->lastUse = ++rows.uses;
    return *walk;
}

// Enough for every cell and title a window shows many times over; a sheet scrolled through lays
// out more than that, and they are let go together.
constexpr size_t kGridLaidLinesKept = 4096;

// Lines longer than this are cut where they pass what the view can show (see shownGridLine).
constexpr size_t kGridLineCutFrom = 4096;

// A text's characters one to a line, a line break in it kept as the one break between its
// neighbours and a surrogate pair kept whole.
std::u16string stackedGridText(std::u16string_view text) {
    std::u16string lines;
    lines.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') continue;
        if (!lines.empty()) lines += u'\n';
        lines += c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            lines += text[++i];
    }
    return lines;
}

// The part of a long unwrapped line drawn from its left edge at `left` that can show before
// `right`: prefixes doubling in length until one is wider than the room or the line ends. A
// package can repeat a megabyte string in thousands of cells; every glyph of each went into the
// page before the clip hid it, and one page held gigabytes. Cut past the view, the line draws
// as before; the cost follows what shows. A right-aligned line, drawn back from its right edge at
// `right`, keeps the suffix that reaches past `left` likewise. Centred lines are kept whole.
std::u16string_view shownGridLine(std::u16string_view line, const text::TextFont* font, float left, float right,
                                  bool fromRight = false) {
    if (line.size() <= kGridLineCutFrom || !font || !(right > left)) return line;
    for (size_t length = 64; length < line.size(); length *= 2) {
        // A cut inside a surrogate pair would leave half a character.
        size_t end = length;
        if (fromRight) {
            size_t start = line.size() - length;
            if ((line[start] & 0xFC00) == 0xDC00) --start;
            const std::u16string_view suffix = line.substr(start);
            if (text::SizeWithFont(suffix, font).width > right - left + font->lineHeight()) return suffix;
            continue;
        }
        if (end < line.size() && (line[end] & 0xFC00) == 0xDC00) ++end;
        const std::u16string_view prefix = line.substr(0, end);
        // A line height to spare: the ink of a glyph just past the edge still touches it.
        if (text::SizeWithFont(prefix, font).width > right - left + font->lineHeight()) return prefix;
    }
    return line;
}

// Lines at least this long are measured once while they stay the last measured.
constexpr size_t kGridMeasuredLineKeptFrom = 1024;

// The part of a long wrapped text that fills a cell of `height` laid out `width` wide: prefixes
// doubling in length until one's lines pass the cell's bottom by two lines (a cut inside a word
// can change only the last line it leaves) or the text ends. The lines that show are the whole
// text's.
std::u16string_view shownGridWrappedText(std::u16string_view textView, const text::TextFont* font, float width,
                                         float height) {
    if (textView.size() <= kGridLineCutFrom || !font || !(width > 0) || !(height >= 0)) return textView;
    for (size_t length = 64; length < textView.size(); length *= 2) {
        size_t end = length;
        if ((textView[end] & 0xFC00) == 0xDC00) ++end;
        const std::u16string_view prefix = textView.substr(0, end);
        const Size laid = text::SizeWithFontConstrainedToWidth(prefix, font, width, text::LineBreakMode::WordWrap);
        if (laid.height > height + 2 * font->lineHeight()) return prefix;
    }
    return textView;
}

size_t GridView::GridLineKeyHash::operator()(const GridLineKey& key) const {
    size_t h = std::hash<std::u16string>()(key.text);
    h ^= std::hash<const void*>()(key.face) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<float>()(key.size) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

const GridView::GridLine* GridView::laidGridLine(std::u16string_view text, const text::TextFont* font) {
    if (m_renderingForPrint || !font || text.empty()) return nullptr;
    GridLineKey key{font->face(), font->pointSize(), std::u16string(text)};
    if (auto found = m_laidLines.find(key); found != m_laidLines.end()) return &found->second;
    if (m_laidLines.size() >= kGridLaidLinesKept) m_laidLines.clear();
    GridLine& laid = m_laidLines[std::move(key)];
    laid.font = Ref<text::TextFont>(const_cast<text::TextFont*>(font));
    laid.line = text::LayOutLine(text, font, true);
    laid.measured = text::SizeWithFont(text, font).width;
    return &laid;
}

std::u16string_view GridView::shownLine(std::u16string_view line, const text::TextFont* font, float left, float right,
                                        bool fromRight) {
    if (line.size() <= kGridLineCutFrom || !font) return shownGridLine(line, font, left, right, fromRight);
    // The cut depends on the face, the edges, and the units it read: a line longer than the piece
    // that reads the same there is cut the same.
    if (const auto& last = m_lastShownLine; last && last->font.get() == font && last->left == left &&
                                            last->right == right && last->fromRight == fromRight &&
                                            line.size() > last->shownLength && line.size() >= last->read.size()) {
        const size_t n = last->read.size();
        if ((fromRight ? line.substr(line.size() - n) : line.substr(0, n)) == last->read)
            return fromRight ? line.substr(line.size() - last->shownLength) : line.substr(0, last->shownLength);
    }
    const std::u16string_view shown = shownGridLine(line, font, left, right, fromRight);
    if (shown.size() < line.size()) {
        const size_t n = fromRight ? shown.size() : shown.size() + 1;
        m_lastShownLine = ShownLineAnswer{Ref<text::TextFont>(const_cast<text::TextFont*>(font)),
                                          left,
                                          right,
                                          fromRight,
                                          std::u16string(fromRight ? line.substr(line.size() - n) : line.substr(0, n)),
                                          shown.size()};
    }
    return shown;
}

Size GridView::measuredLine(std::u16string_view line, const text::TextFont* font) {
    if (line.size() < kGridMeasuredLineKeptFrom || !font) return text::SizeWithFont(line, font);
    if (const auto& last = m_lastMeasuredLongLine; last && last->font.get() == font && last->text == line)
        return last->size;
    const Size size = text::SizeWithFont(line, font);
    m_lastMeasuredLongLine =
        MeasuredLine{Ref<text::TextFont>(const_cast<text::TextFont*>(font)), std::u16string(line), size};
    return size;
}

void GridView::drawGridTitle(Context* context, const String* title, const text::TextFont* font, const Rect& rect,
                             const Rect& clip) {
    const GridLine* laid = laidGridLine(title->view(), font);
    if (!laid) {
        drawGridText(context, title, font, rect, false, text::TextAlignment::Center);
        return;
    }
    const Point at{gridTextLineLeft(rect, laid->measured, text::TextAlignment::Center), rect.origin.y};
    // A part drawn away from the headers shows none of their titles.
    if (!RectIntersectsRect(gridLineInkAt(laid->line, at), clip)) return;
    drawGridLaidLine(context, laid->line, at);
}

Ref<text::TextFont> GridView::FontWithNameSizeBoldItalic(const String* name, float size, bool bold, bool italic) {
    // Asked for every cell drawn: the name is compared where it lies, not copied for it.
    const std::u16string_view key = name ? name->view() : std::u16string_view();
    for (const auto& [k, font] : m_fonts)
        if (k.size == size && k.bold == bold && k.italic == italic && k.name == key) return font;
    Ref<String> face = GetStyledFontName(GetFontFamilyIndex(name), bold, italic);
    Ref<text::TextFont> font =
        text::TextFont::fontWithName(face ? face->view() : std::u16string_view(u"Helvetica"), size);
    if (m_fonts.size() > 64) m_fonts.clear();
    m_fonts.push_back({FontKey{std::u16string(key), size, bold, italic}, font});
    return font;
}

// The steps lay out from the view's origin (the headers sit at its top and left edges), so they
// are given the whole bounds; the part asked for is the clip, which bounds their walks.
void GridView::drawRect(const Rect& rect, graphics::Context* context) {
    m_additionalContentOffset = {};
    m_renderingForPrint = false;
    // A pass over the whole view learns afresh whether merged blocks are on view.
    if (RectContainsRect(rect, bounds())) m_mergesOnView = false;
    context->saveGState();
    clipGridPassToRect(context, rect);
    drawPass(bounds(), context);
    context->restoreGState();
}

void GridView::doDrawRect(const Rect& rect) {
    if (Context* context = graphics::GetCurrentContext()) drawPass(rect, context);
}

void GridView::drawPass(const Rect& rect, Context* context) {
    // The handles draw into the current context, as the platform's drawing functions do.
    const bool pushed = graphics::GetCurrentContext() != context;
    if (pushed) graphics::PushContext(context);
    // The steps read the clip's box to bound their walks: a context with no clip of its own (a
    // recording, a fresh page) is bounded by the rectangle drawn. Whatever the steps clip stays
    // for the later steps and goes with the pass.
    context->saveGState();
    clipGridPassToRect(context, rect);
    context->setShouldAntialias(false);
    if (!m_renderingForPrint) {
        // A part away from a header draws none of it: the rows and columns walked there, their
        // lines and titles, all cut by the clip, cost as much as the cells. Besides its band and
        // the line along its inner edge, a header paints only its titles, in the larger face (at
        // most 16 points a size): a column's letters lie within twice that size below the band's
        // top, a row's number within four sizes either side of the column's middle, which holds
        // eight figures each narrower than the size. Neither pass leaves a clip the cells need.
        const Rect clip = context->getClipBoundingBox();
        const float titleSize = kGridHeaderTitleSize * m_scaleFactor;
        if (RectGetMinY(clip) < rect.origin.y + std::max(getHeaderRowHeight() + 1, 2 * titleSize))
            drawHeaderRowKeptOrDrawn(rect, context);
        if (RectGetMinX(clip) <
            rect.origin.x + getHeaderColumnWidth() / 2 + std::max(getHeaderColumnWidth() / 2 + 1, 4 * titleSize))
            drawHeaderColumnUsingContext(rect, context);
    } else if (printsHeadings()) {
        // The file asks its printed page for the column letters and row numbers: drawn in the
        // header bands the page leaves empty otherwise, over the printed columns and rows only,
        // without the screen's fill.
        drawHeaderRowCellsUsingContext(rect, context);
        drawHeaderColumnCellsUsingContext(rect, context);
    }
    drawCellsUsingContext(rect, context);
    drawCellOrRowHeightChangingDividersUsingContext(rect, context);
    context->restoreGState();
    if (pushed) graphics::PopContext();
}

void GridView::drawHeaderRowUsingContext(const Rect& rect, Context* context) {
    context->setFillColor(Color::rgb(0.8, 0.8, 0.8));
    context->fillRect(RectMake(rect.origin.x, rect.origin.y, rect.size.width, getHeaderRowHeight()));
    drawHeaderRowCellsUsingContext(rect, context);
}

bool GridView::headerBandKeyFor(const Rect& rect, const Context* context, HeaderBandKey* key) {
    const graphics::GraphicsState& state = context->state();
    const graphics::Transform& ctm = state.ctm;
    // Only a surface of pixels drawn at a whole-pixel scale, straight, with nothing over the
    // drawing (alpha, blend, shadow) that would treat kept pixels otherwise than the row's own.
    if (!context->backend() || !context->backend()->isPixelSurface() || ctm.b != 0 || ctm.c != 0 || !(ctm.a > 0) ||
        ctm.d != -ctm.a || ctm.a != std::floor(ctm.a) || ctm.a > 4 || state.alpha != 1 ||
        state.blend != graphics::BlendMode::Normal || state.shadow.casts())
        return false;
    Worksheet* sheet = currentWorksheet();
    const GridPanes panes = gridPanesOf(sheet);
    if (!sheet || !m_viewController || m_headerRowHeight <= 0 || panes.fcs != 0 || panes.fc != 0 ||
        !(m_additionalContentOffset == Point{}))
        return false;
    key->sheet = sheet;
    key->x = float(rect.origin.x);
    key->y = float(rect.origin.y);
    key->width = float(rect.size.width);
    key->headerRow = getHeaderRowHeight();
    key->headerColumn = getHeaderColumnWidth();
    key->scaleFactor = m_scaleFactor;
    key->deviceScale = ctm.a;
    // The columns the row draws, walked as it walks them over the whole width.
    const int32_t nc = GetColumnCount();
    float left = key->headerColumn - m_contentOffset.x;
    for (int32_t i = 0; i <= nc; ++i) {
        const float w = drawnColWidth(i);
        if (left + w <= rect.origin.x) {
            left += w;
            continue;
        }
        if (left >= rect.origin.x + rect.size.width) break;
        const uint8_t highlight = colSelected(i) ? 2 : colInCurrentSelection(i) ? 1 : 0;
        Ref<String> title = m_viewController->columnTitleAtIndex(i);
        key->columns.push_back({i, left, w, highlight, title ? std::u16string(title->view()) : std::u16string()});
        left += w;
    }
    return true;
}

Ref<graphics::Image> GridView::drawHeaderBandPixels(const Rect& rect, double deviceScale, float height) {
    const double w = std::ceil(rect.size.width * deviceScale), h = std::ceil(height * deviceScale);
    Ref<Context> band = graphics::CreateBitmapContext(uint32_t(w), uint32_t(h));
    if (!band) return nullptr;
    band->scaleCTM(deviceScale, deviceScale);
    band->translateCTM(-rect.origin.x, -rect.origin.y);
    band->setShouldAntialias(false);
    drawHeaderRowUsingContext(rect, band.get());
    Ref<graphics::Image> pixels = band->makeImage();
    if (!pixels || pixels->format() != graphics::ImageFormat::ARGB32) return nullptr;
    // Painted over the screen's pixels, a pixel the row left partly covered would blend with
    // what lies under it, which the band did not hold: kept only when each is opaque or empty.
    // The rows it covers wholly come first (the band, then at two pixels a point its edge line's
    // lower half); when those below are empty, the band is kept as those rows without alpha,
    // which the rasteriser copies rather than blends.
    uint32_t opaqueRows = 0;
    bool emptyBelow = true;
    for (uint32_t y = 0; y < pixels->height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels->bytes() + size_t(y) * pixels->bytesPerRow());
        bool opaque = true, empty = true;
        for (uint32_t x = 0; x < pixels->width(); ++x) {
            const uint32_t alpha = row[x] >> 24;
            if (alpha != 0 && alpha != 255) return nullptr;
            opaque = opaque && alpha == 255;
            empty = empty && alpha == 0;
        }
        if (opaque && opaqueRows == y) ++opaqueRows;
        else if (y >= opaqueRows) emptyBelow = emptyBelow && empty;
    }
    if (!emptyBelow || opaqueRows == 0) return pixels;
    return graphics::Image::create(pixels->width(), opaqueRows, graphics::ImageFormat::RGB24, pixels->bytesPerRow(),
                                   pixels->bytes(), size_t(pixels->bytesPerRow()) * opaqueRows);
}

void GridView::drawHeaderRowKeptOrDrawn(const Rect& rect, Context* context) {
    HeaderBandKey key;
    if (!headerBandKeyFor(rect, context, &key)) {
        m_headerBand = {};
        return drawHeaderRowUsingContext(rect, context);
    }
    // The row's lowest paint is the line along its lower edge, half a point below it.
    const float height = getHeaderRowHeight() + 1;
    // A pass over the whole view draws it, and lets go of what was kept: a window drawn whole
    // is then the row's own drawing, which what is kept is compared with.
    if (RectContainsRect(context->getClipBoundingBox(), rect)) {
        m_headerBand = {};
        return drawHeaderRowUsingContext(rect, context);
    }
    if (!(m_headerBand.key == key) || m_headerBand.height != height) {
        m_headerBand.key = std::move(key);
        m_headerBand.height = height;
        m_headerBand.pixels = drawHeaderBandPixels(rect, m_headerBand.key.deviceScale, height);
    }
    if (!m_headerBand.pixels) return drawHeaderRowUsingContext(rect, context);
    const graphics::Image& pixels = *m_headerBand.pixels;
    const double s = m_headerBand.key.deviceScale;
    const Rect at = RectMake(rect.origin.x, rect.origin.y, float(pixels.width() / s), float(pixels.height() / s));
    // Laid on the same grid of pixels as the row would be drawn: the band's first pixel at the
    // view's, which must fall on a whole pixel of the screen.
    const Point corner = context->getCTM().apply(Point{at.origin.x, at.origin.y});
    if (corner.x != std::floor(corner.x) || corner.y != std::floor(corner.y))
        return drawHeaderRowUsingContext(rect, context);
    context->saveGState();
    context->setInterpolationQuality(graphics::InterpolationQuality::None);
    context->translateCTM(0, RectGetMinY(at) + RectGetMaxY(at));
    context->scaleCTM(1, -1);
    context->drawImage(at, pixels);
    context->restoreGState();
}

void GridView::drawHeaderRowCellsUsingContext(const Rect& rect, Context* context) {
    const Rect clip = context->getClipBoundingBox();
    const Point off = m_contentOffset, addl = m_additionalContentOffset;
    const float hcw = getHeaderColumnWidth(), hrh = getHeaderRowHeight();
    // A printed page's headings reach as far as its columns.
    const bool printed = m_renderingForPrint && m_printExtentKnown;
    const float end =
        printed ? std::min<double>(RectGetMaxX(clip), XFromCol(m_printColumns) + addl.x) : addl.x + RectGetMaxX(clip);
    context->setLineWidth(1);
    strokeGridLine(context, addl.x, rect.origin.y + hrh, end, rect.origin.y + hrh);
    strokeGridLine(context, addl.x, rect.origin.y + 1, end, rect.origin.y + 1);
    if (m_headerRowHeight <= 0) return;
    Ref<text::TextFont> font = text::TextFont::fontWithName(u"Helvetica", kGridHeaderTitleSize * m_scaleFactor);
    const GridPanes panes = gridPanesOf(currentWorksheet());
    const int32_t nc = printed ? std::min(GetColumnCount(), m_printColumns - 1) : GetColumnCount();
    bool saved = false;
    float left = hcw - off.x;
    for (int32_t i = panes.fcs; i <= nc; ++i) {
        if (i == panes.fc && panes.fc >= 1) {
            context->saveGState();
            saved = true;
            context->clipToRect(RectMake(XFromCol(panes.fc), rect.origin.y, clip.size.width, clip.size.height));
        }
        const float shift = i < panes.fc ? rect.origin.x + off.x : 0;
        const float w = drawnColWidth(i);
        if (left + w + addl.x <= clip.origin.x - shift) {
            left += w;
            continue;
        }
        if (left + addl.x >= clip.origin.x + clip.size.width - shift) break;
        const float x = left + shift + addl.x;
        Color title = Color::blackColor();
        if (!m_renderingForPrint && (colSelected(i) || colInCurrentSelection(i))) {
            const bool whole = colSelected(i);
            context->setFillColor(whole ? Color::rgb(0.3, 0.3, 0.3) : Color::rgb(1.0, 0.75, 0.43));
            context->fillRect(RectMake(x + 1, rect.origin.y + 1, w - 1, hrh - 2));
            title = whole ? Color::whiteColor() : Color::blackColor();
        }
        context->setStrokeColor(Color::blackColor());
        strokeGridLine(context, x, rect.origin.y, x, rect.origin.y + hrh);
        // A hidden column (one of no width) shows no title: it would stand over its neighbours'.
        if (m_viewController && w > 0) {
            if (Ref<String> text = m_viewController->columnTitleAtIndex(i)) {
                context->setFillColor(title);
                drawGridTitle(context, text.get(), font.get(), RectMake(x, rect.origin.y, w, hrh), clip);
            }
        }
        left += w;
    }
    if (saved) context->restoreGState();
}

void GridView::drawHeaderColumnUsingContext(const Rect& rect, Context* context) {
    context->setFillColor(Color::rgb(0.8, 0.8, 0.8));
    context->fillRect(RectMake(rect.origin.x, rect.origin.y + 1, getHeaderColumnWidth(), rect.size.height));
    drawHeaderColumnCellsUsingContext(rect, context);
}

void GridView::drawHeaderColumnCellsUsingContext(const Rect& rect, Context* context) {
    if (m_headerColumnWidth <= 0) return;
    const Point off = m_contentOffset, addl = m_additionalContentOffset;
    const float hcw = getHeaderColumnWidth(), hrh = getHeaderRowHeight();
    context->setStrokeColor(Color::blackColor());
    context->setLineWidth(1);
    const Rect clip = context->getClipBoundingBox();
    // Kept for the rest of the pass: nothing below paints over the header row.
    clipGridPassToRect(context, RectMake(clip.origin.x, rect.origin.y + hrh - 1, clip.size.width,
                                         std::max(0.0, RectGetMaxY(clip) - (rect.origin.y + hrh - 1))));
    const Rect shown = context->getClipBoundingBox();
    const bool printed = m_renderingForPrint && m_printExtentKnown;
    strokeGridLine(
        context, rect.origin.x + hcw, hrh + addl.y, rect.origin.x + hcw,
        printed ? std::min<double>(RectGetMaxY(clip), YFromRow(m_printRows) + addl.y) : addl.y + RectGetMaxY(clip));
    Ref<text::TextFont> large = text::TextFont::fontWithName(u"Helvetica", kGridHeaderTitleSize * m_scaleFactor);
    Ref<text::TextFont> small = text::TextFont::fontWithName(u"Helvetica", 13 * m_scaleFactor);
    const GridPanes panes = gridPanesOf(currentWorksheet());
    const int32_t nr = printed ? std::min(GetRowCount(), m_printRows - 1) : GetRowCount();
    bool saved = false;
    float top = hrh - off.y;
    int32_t j = panes.frs;
    // Without frozen rows the rows above the clip are found in the kept walk (the cells' own,
    // which starts at the same place), not walked over again for every part drawn.
    if (panes.fr < 1) {
        GridRowWalk& walk = rowWalkFrom(top, j);
        const float shift = 0;
        j = walk.firstKept(nr + 1,
                           [&](int32_t, float, float bottom) { return bottom + addl.y <= clip.origin.y - shift; });
        top = walk.topOf(j);
    }
    for (; j <= nr; ++j) {
        if (j == panes.fr && panes.fr >= 1) {
            context->saveGState();
            saved = true;
            context->clipToRect(RectMake(clip.origin.x, YFromRow(panes.fr), clip.size.width, clip.size.height));
        }
        const float shift = j < panes.fr ? rect.origin.y + off.y : 0;
        const float h = drawnRowHeight(j);
        // A row that reaches into the clip from above is drawn: its title may show there. So is
        // one that starts within half a point below it: the line along its top paints the
        // pixels above its edge, which a part ending there holds.
        if (top + h + addl.y <= clip.origin.y - shift) {
            top += h;
            continue;
        }
        if (top + addl.y >= clip.origin.y + clip.size.height + 0.5f - shift) break;
        const float y = top + shift + addl.y;
        // Titles of four digits and more in the smaller face.
        const text::TextFont* font = j < 999 ? large.get() : small.get();
        Ref<String> title = m_viewController ? m_viewController->rowTitleAtIndex(j) : nullptr;
        const float titleHeight = title && font ? font->lineHeight() : 0;
        context->setStrokeColor(Color::blackColor());
        strokeGridLine(context, rect.origin.x, y, rect.origin.x + hcw, y);
        Color colour = Color::blackColor();
        if (!m_renderingForPrint && (rowSelected(j) || rowInCurrentSelection(j))) {
            const bool whole = rowSelected(j);
            context->setFillColor(whole ? Color::rgb(0.3, 0.3, 0.3) : Color::rgb(1.0, 0.75, 0.43));
            context->fillRect(RectMake(rect.origin.x, y, hcw, h - 1));
            colour = whole ? Color::whiteColor() : Color::blackColor();
        }
        // A hidden row (one of no height) shows no title, as a hidden column shows none.
        if (title && h > 0) {
            context->setFillColor(colour);
            drawGridTitle(context, title.get(), font, RectMake(rect.origin.x, y + (h - titleHeight) / 2, hcw, h),
                          shown);
        }
        top += h;
    }
    if (saved) context->restoreGState();
}

void GridView::drawCellsUsingContext(const Rect& rect, Context* context) {
    const Point off = m_contentOffset, addl = m_additionalContentOffset;
    const float hcw = getHeaderColumnWidth(), hrh = getHeaderRowHeight();
    context->setStrokeColor(Color::rgb(0.9, 0.9, 0.9));
    context->setLineWidth(1);
    const Rect clip = context->getClipBoundingBox();
    // The point kept clear beside the headers.
    const float clear = fixedPointsOnPage(1);
    const float e = m_headerRowHeight == 0 ? clear : 0;
    // Kept for the rest of the pass: nothing below paints over the header column.
    const Rect cells = RectMake(rect.origin.x + hcw + clear, rect.origin.y + hrh + e,
                                std::max(0.0, RectGetMaxX(clip) - (rect.origin.x + hcw + clear)),
                                std::max(0.0, RectGetMaxY(clip) - (rect.origin.y + hrh + e)));
    clipGridPassToRect(context, m_renderingForPrint ? gridPrintCellClipOnWholeUnits(context, cells) : cells);
    if (!m_renderingForPrint) {
        const GridPanes panes = gridPanesOf(currentWorksheet());
        const int32_t nc = GetColumnCount(), nr = GetRowCount();
        GridLineBatch lines(context);
        bool saved = false;
        float left = hcw;
        for (int32_t i = panes.fcs; i <= nc; ++i) {
            if (i == panes.fc && panes.fc >= 1) {
                lines.flush();
                context->saveGState();
                saved = true;
                context->clipToRect(
                    RectMake(rect.origin.x + left, rect.origin.y + hrh, clip.size.width, clip.size.height));
            }
            const float shift = i < panes.fc ? rect.origin.x : -off.x;
            const float w = drawnColWidth(i);
            if (left < clip.origin.x - shift) {
                left += w;
                continue;
            }
            // A line up to half a point past the clip still paints pixels within it.
            if (left >= clip.origin.x + clip.size.width + 0.5f - shift) break;
            const float x = left + shift + addl.x;
            lines.add(x, hrh + addl.y, x, RectGetMaxY(clip) + addl.y);
            left += w;
        }
        lines.flush();
        if (saved) context->restoreGState();
        saved = false;
        float top = hrh;
        int32_t j = panes.frs;
        // Summed from the header row whatever the scroll: the kept walk serves every scroll.
        if (panes.fr < 1) {
            GridRowWalk& walk = rowWalkFrom(top, j);
            const float shift = -off.y;
            j = walk.firstKept(nr + 1, [&](int32_t, float rowTop, float) { return rowTop < clip.origin.y - shift; });
            top = walk.topOf(j);
        }
        for (; j <= nr; ++j) {
            if (j == panes.fr && panes.fr >= 1) {
                lines.flush();
                context->saveGState();
                saved = true;
                context->clipToRect(
                    RectMake(rect.origin.x + hcw, rect.origin.y + top, clip.size.width, clip.size.height));
            }
            const float shift = j < panes.fr ? rect.origin.y : -off.y;
            const float h = drawnRowHeight(j);
            if (top < clip.origin.y - shift) {
                top += h;
                continue;
            }
            if (top >= clip.origin.y + clip.size.height + 0.5f - shift) break;
            const float y = top + shift + addl.y;
            lines.add(hcw + addl.x, y, RectGetMaxX(clip) + addl.x, y);
            top += h;
        }
        lines.flush();
        if (saved) context->restoreGState();
    }
    drawCellValues(context);
    if (!m_renderingForPrint) {
        drawSelectedRegion(context);
        drawSelectedFormulaRegion(context);
    }
    drawFrozenPanesOnRect(context, rect);
}

void GridView::drawCellValues(Context* context) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return;
    std::map<std::pair<int32_t, uint32_t>, std::vector<std::array<float, 4>>> printBorders;
    struct PrintBordersScope {
        GridView* view;
        ~PrintBordersScope() { view->m_printBorders = nullptr; }
    } printBordersScope{this};
    GridPrintColumn printColumn;
    struct PrintColumnScope {
        GridView* view;
        ~PrintColumnScope() { view->m_printColumn = nullptr; }
    } printColumnScope{this};
    if (m_renderingForPrint) m_printBorders = &printBorders, m_printColumn = &printColumn;
    m_mergeAnchorsDrawnThisPass.clear();
    ensureExtraClipArrays();
    const int32_t bordersAtEntry = m_iAnyBorders;
    const Rect clip = context->getClipBoundingBox();
    // A part over the headers alone leaves no room for cells (the cell pass's clip is empty):
    // walking them would only draw what the clip takes away.
    if (!(clip.size.width > 0) || !(clip.size.height > 0)) return;
    const Point off = m_contentOffset, addl = m_additionalContentOffset;
    const GridPanes panes = gridPanesOf(sheet);
    int32_t nc = GetColumnCount(), nr = GetRowCount();
    // A printed sheet draws what its page fits: past it lie only blank cells of a formatted tail.
    if (m_renderingForPrint && m_printExtentKnown) nc = std::min(nc, m_printColumns), nr = std::min(nr, m_printRows);
    const float topStart = YFromRow(panes.frs) - off.y;
    bool reached = false, columnsClipped = false;
    float left = XFromCol(panes.fcs) - off.x;
    const float furthestLeftReach =
        m_extraClipLeftWidths.empty()
            ? 0.0f
            : float(*std::max_element(m_extraClipLeftWidths.begin(), m_extraClipLeftWidths.end()));
    // Without frozen rows every column walks the same rows: those above the clip are passed over
    // once for all of them, their heights added in the order each column's walk added them, so
    // the first drawn row lies where it did. The kept walk finds the rows no reach up can bring
    // into the clip; from there they are tried as the walk tried them.
    int32_t firstRow = panes.frs;
    float firstTop = topStart;
    if (panes.fr < 1) {
        GridRowWalk& walk = rowWalkFrom(topStart, firstRow);
        const float most = float(m_extraClipTopHeightsMost);
        const auto skipped = [&](int32_t row, float, float bottom) {
            return bottom + addl.y + float(gridReachAt(m_extraClipTopHeights, row)) <= clip.origin.y;
        };
        firstRow =
            walk.firstKept(nr, [&](int32_t, float, float bottom) { return bottom + addl.y + most <= clip.origin.y; });
        while (firstRow < nr && skipped(firstRow, walk.topOf(firstRow), walk.bottomOf(firstRow))) ++firstRow;
        firstTop = walk.topOf(firstRow);
    }
    for (int32_t i = panes.fcs; i < nc; ++i) {
        const float w = drawnColWidth(i);
        const float colShift = i < panes.fc ? off.x : 0;
        if (i == panes.fc && panes.fc >= 1) {
            context->saveGState();
            columnsClipped = true;
            context->clipToRect(RectMake(left + off.x, YFromRow(panes.frs), clip.size.width, clip.size.height));
        }
        if (left + w + float(gridReachAt(m_extraClipRightWidths, i)) + addl.x <= clip.origin.x - colShift) {
            left += w;
            continue;
        }
        // Past the clip, a column further on may still spill its text back into it: the walk ends
        // where no column's reach to the left comes back that far.
        if (left - float(gridReachAt(m_extraClipLeftWidths, i)) + addl.x >=
            clip.origin.x + clip.size.width - colShift) {
            if (left - furthestLeftReach + addl.x >= clip.origin.x + clip.size.width - colShift) break;
            left += w;
            continue;
        }
        bool rowsClipped = false;
        float top = firstTop;
        for (int32_t j = firstRow; j < nr; ++j) {
            const float h = drawnRowHeight(j);
            const float rowShift = j < panes.fr ? off.y : 0;
            if (j == panes.fr && panes.fr >= 1) {
                drawPrintColumn(context, clip);
                context->saveGState();
                rowsClipped = true;
                context->clipToRect(RectMake(left, top + off.y, clip.size.width + off.x, clip.size.height));
            }
            if (top + h + addl.y + float(gridReachAt(m_extraClipTopHeights, j)) <= clip.origin.y - rowShift) {
                top += h;
                continue;
            }
            if (top + addl.y >= clip.origin.y + clip.size.height - rowShift) break;
            if (gridBlankCellDrawsNothing(sheet, i, j)) {
                top += h;
                continue;
            }
            drawOneCell(context, i, j, left + colShift + addl.x, top + rowShift + addl.y, w, h, clip, &reached);
            top += h;
        }
        drawPrintColumn(context, clip);
        if (rowsClipped) context->restoreGState();
        left += w;
    }
    if (columnsClipped) context->restoreGState();
    if (!m_renderingForPrint) drawMergedBlocksFromOffView(context, clip, &reached);
    // No line on view says nothing of the rest of the sheet: the note becomes "none" only when
    // no format anywhere has a border, or a scroll to one would never draw it.
    if (bordersAtEntry == -1 && m_iAnyBorders == -1 && reached) m_iAnyBorders = sheet->HasAnyBorders() ? 1 : 0;
    strokePrintBorders(context);
}

// The walk reaches a merged block through its anchor, the top-left cell: the covered cells draw
// nothing. A block whose anchor lies above or left of the view (the sheet opened or moved there
// without the rows above ever drawn, any block reaching in from the left) would leave its part on
// view blank, so each block that reaches into the clip and was not drawn is drawn from its anchor.
void GridView::drawMergedBlocksFromOffView(Context* context, const Rect& clip, bool* reached) {
    Worksheet* sheet = currentWorksheet();
    const GridPanes panes = gridPanesOf(sheet);
    MutableArray* anchors = sheet ? sheet->GetMergeInfo() : nullptr;
    if (!anchors || anchors->count() == 0) return;
    const Point off = m_contentOffset;
    const auto shown = [&](uint32_t col, uint32_t row) {
        return std::find(m_mergeAnchorsDrawnThisPass.begin(), m_mergeAnchorsDrawnThisPass.end(),
                         std::pair<uint32_t, uint32_t>{col, row}) != m_mergeAnchorsDrawnThisPass.end();
    };
    for (uint32_t k = 0; k < anchors->count(); ++k) {
        auto* anchor = static_cast<CellHolder*>(anchors->objectAtIndex(k));
        CellFormat* format = anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        if (!format || anchor->m_uiCol >= uint32_t(INT32_MAX) || anchor->m_uiRow >= uint32_t(INT32_MAX)) continue;
        const int32_t col = int32_t(anchor->m_uiCol), row = int32_t(anchor->m_uiRow);
        if (col < panes.fcs || row < panes.frs || shown(anchor->m_uiCol, anchor->m_uiRow)) continue;
        const int32_t lastCol =
            int32_t(std::min<int64_t>(int64_t(col) + std::max(format->GetMergeCols(), 0), INT32_MAX));
        const int32_t lastRow =
            int32_t(std::min<int64_t>(int64_t(row) + std::max(format->GetMergeRows(), 0), INT32_MAX));
        const bool frozenCol = col < panes.fc, frozenRow = row < panes.fr;
        const float x = XFromCol(col) - (frozenCol ? 0 : off.x), y = YFromRow(row) - (frozenRow ? 0 : off.y);
        const float W = XFromCol(lastCol) + drawnColWidth(lastCol) - XFromCol(col);
        const float H = YFromRow(lastRow) + drawnRowHeight(lastRow) - YFromRow(row);
        if (!RectIntersectsRect(RectMake(x, y, W, H), clip)) continue;
        context->saveGState();
        // A block of the scrolling part stays off the frozen panes, as the walk keeps it.
        if (panes.fc >= 1 && !frozenCol)
            context->clipToRect(RectMake(XFromCol(panes.fc), clip.origin.y, clip.size.width, clip.size.height));
        if (panes.fr >= 1 && !frozenRow)
            context->clipToRect(RectMake(clip.origin.x, YFromRow(panes.fr), clip.size.width, clip.size.height));
        drawOneCell(context, col, row, x, y, drawnColWidth(col), drawnRowHeight(row), clip, reached);
        context->restoreGState();
    }
}

void GridView::strokePrintBorders(Context* context) {
    if (!m_printBorders) return;
    for (const auto& [kind, lines] : *m_printBorders) {
        context->saveGState();
        ApplyBorderLineStyle(context, kind.first, kind.second, m_scaleFactor);
        context->beginPath();
        for (const std::array<float, 4>& line : lines) {
            context->moveToPoint(line[0], line[1]);
            context->addLineToPoint(line[2], line[3]);
        }
        context->strokePath();
        context->restoreGState();
    }
    m_printBorders->clear();
}

void GridView::drawOneCell(Context* context, int32_t i, int32_t j, float x, float y, float w, float h, const Rect& clip,
                           bool* reached) {
    Worksheet* sheet = currentWorksheet();
    bool covered = false;
    int32_t mc = 0, mr = 0;
    uint32_t anchorCol = 0, anchorRow = 0;
    if (m_renderingForPrint && m_printExtentKnown) {
        if (const GridPrintMerges::Block* block = m_printMerges.CoveringBlock(uint32_t(i), uint32_t(j))) {
            covered = true;
            anchorCol = block->firstCol, anchorRow = block->firstRow;
        } else {
            sheet->GetCellMergeInfo(uint32_t(i), uint32_t(j), false, nullptr, &mc, &mr, nullptr, nullptr);
        }
    } else {
        sheet->GetCellMergeInfo(uint32_t(i), uint32_t(j), true, &covered, &mc, &mr, &anchorCol, &anchorRow);
    }
    mc = std::max(mc, 0), mr = std::max(mr, 0);
    if ((covered || mc != 0 || mr != 0) && !m_renderingForPrint) m_mergesOnView = true;
    if (!covered && (mc > 0 || mr > 0) && !m_renderingForPrint)
        m_mergeAnchorsDrawnThisPass.push_back({uint32_t(i), uint32_t(j)});
    float H = h, W = w;
    if (mr != 0) {
        const int32_t last = int32_t(std::min<int64_t>(int64_t(j) + mr, INT32_MAX));
        H = YFromRow(last) - YFromRow(j) + drawnRowHeight(last);
        for (int64_t k = j; k < int64_t(j) + mr && size_t(k) < m_extraClipTopHeights.size(); ++k) {
            raiseGridReach(m_extraClipTopHeights, k, H);
            m_extraClipTopHeightsMost = std::max(m_extraClipTopHeightsMost, m_extraClipTopHeights[size_t(k)]);
        }
    }
    if (mc != 0) {
        const int32_t last = int32_t(std::min<int64_t>(int64_t(i) + mc, INT32_MAX));
        W = XFromCol(last) - XFromCol(i) + drawnColWidth(last);
    }
    if (!covered) {
        const uint32_t fill = sheet->GetCellBackgroundColor(uint32_t(i), uint32_t(j));
        // Hides the grid lines inside the block, keeps its outline.
        if ((mc != 0 || mr != 0) && fill == kGridNoFill)
            fillCellRect(context, Color::whiteColor(), RectMake(x + 1, y + 1, W - 2, H - 2));
        if (fill != kGridNoFill) fillCellRect(context, CGColorFromRGBA(fill), RectMake(x, y, W, H));
    }
    if (covered) return;
    drawCellBordersRectColRow(context, RectMake(x, y, W, H), i, j);
    *reached = true;
    GridCellText text;
    if (!layOutCellText(i, j, RectMake(x, y, W, H), &text)) return;
    raiseCellTextReach(i, text);
    if (m_printColumn) {
        m_printColumn->texts.push_back(std::move(text));
        return;
    }
    drawCellText(context, text, clip);
}

void GridView::fillCellRect(Context* context, const Color& colour, const Rect& rect) {
    if (!m_printColumn) {
        context->setFillColor(colour);
        context->fillRect(rect);
        return;
    }
    auto& [kept, rects] = m_printColumn->fills[RGBAFromCGColor(colour)];
    if (rects.empty()) kept = colour;
    // The next cell down the column: its top is the last one's bottom as nearly as the walk's
    // sums of heights round.
    if (!rects.empty()) {
        Rect& last = rects.back();
        if (last.origin.x == rect.origin.x && last.size.width == rect.size.width &&
            std::fabs(RectGetMaxY(last) - rect.origin.y) < 0.001) {
            last.size.height = float(RectGetMaxY(rect) - last.origin.y);
            return;
        }
    }
    rects.push_back(rect);
}

void GridView::drawPrintColumn(Context* context, const Rect& clip) {
    if (!m_printColumn) return;
    for (const auto& [rgba, fill] : m_printColumn->fills) {
        const auto& [colour, rects] = fill;
        context->setFillColor(colour);
        context->beginPath();
        for (const Rect& rect : rects) context->addRect(rect);
        context->fillPath();
    }
    m_printColumn->fills.clear();
    for (const GridCellText& text : m_printColumn->texts) drawCellText(context, text, clip);
    m_printColumn->texts.clear();
}

void GridView::drawCellText(Context* context, const GridCellText& text, const Rect& clip) {
    context->setFillColor(CGColorFromRGBA(text.colour));
    if (text.wrap) {
        context->saveGState();
        clipGridTextToRect(context, text.clip);
        drawGridText(context, text.value.get(), text.font.get(), text.textRect, true, gridAlignment(text.alignment));
        context->restoreGState();
        return;
    }
    const float left = gridTextLineLeft(text.textRect, text.textSize.width, gridAlignment(text.alignment));
    // An underlined text's line runs under its one line of text, a tenth of the type below the
    // baseline, in the text's colour and clipped as the text is.
    const auto drawUnderline = [&] {
        if (!text.underline) return;
        const float baseline = float(text.textRect.origin.y) + text.font->ascender();
        const float gap = std::max(0.5f, text.font->pointSize() / 10);
        context->saveGState();
        clipGridTextToRect(context, text.clip, true);
        context->setStrokeColor(CGColorFromRGBA(text.colour));
        context->setLineWidth(std::max(0.25f, text.font->pointSize() / 16));
        strokeGridLine(context, left, baseline + gap, left + text.textSize.width, baseline + gap);
        context->restoreGState();
    };
    // A printed line that lies within its clip draws without one: a page holds a clip a cell, and
    // the PDF surface's work on them was as much as the texts'. Within a thousandth of a point: a
    // line set at the cell's bottom ends there only as near as the sum of its top and height is
    // rounded, and a clip on every such line of a long sheet's page grew faster than its rows.
    constexpr float slack = 0.001f;
    const bool inside = m_renderingForPrint && left >= RectGetMinX(text.clip) - slack &&
                        left + text.textSize.width <= RectGetMaxX(text.clip) + slack &&
                        text.textRect.origin.y >= RectGetMinY(text.clip) - slack &&
                        text.textRect.origin.y + text.textSize.height <= RectGetMaxY(text.clip) + slack;
    if (const GridLine* laid = laidGridLine(text.value->view(), text.font.get())) {
        // On the screen the line's ink tells: none of it in the part drawn, nothing to draw; all of
        // it within the reach, no clip to set (setting one cost as much as the text).
        const Point at{left, text.textRect.origin.y};
        const Rect ink = gridLineInkAt(laid->line, at);
        if (!RectIntersectsRect(ink, RectIntersection(clip, text.clip))) return;
        const bool within = RectContainsRect(text.clip, ink);
        if (!within) {
            context->saveGState();
            clipGridTextToRect(context, text.clip, true);
        }
        drawGridLaidLine(context, laid->line, at);
        if (!within) context->restoreGState();
        drawUnderline();
        return;
    }
    if (inside) {
        drawGridText(context, text.value.get(), text.font.get(), text.textRect, false, gridAlignment(text.alignment),
                     text.textSize.width);
        drawUnderline();
        return;
    }
    context->saveGState();
    clipGridTextToRect(context, text.clip);
    if (m_renderingForPrint) {
        // A text cut at its cell's edges (a date beside a filled cell) keeps on the page only the
        // glyphs that reach into its clip: those the clip hid were still the page's text, and
        // readers of it ran them into the neighbour's words. The pixels stay as they were.
        context->setShouldAntialias(true);
        text::DrawStringAtPointWithin(context, text.value->view(), text.font.get(), {left, text.textRect.origin.y},
                                      float(RectGetMinX(text.clip)), float(RectGetMaxX(text.clip)));
        context->setShouldAntialias(false);
    } else {
        drawGridText(context, text.value.get(), text.font.get(), text.textRect, false, gridAlignment(text.alignment),
                     text.textSize.width);
    }
    context->restoreGState();
    drawUnderline();
}

bool GridView::layOutCellText(int32_t i, int32_t j, const Rect& cellRect, GridCellText* out) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return false;
    const float x = float(cellRect.origin.x), y = float(cellRect.origin.y);
    const float W = float(cellRect.size.width), H = float(cellRect.size.height);
    Ref<String> value = sheet->cellValueForColumn(uint32_t(i), uint32_t(j));
    if (!value || value->empty()) return false;
    // A text its format hides shows nothing, as in the comma-separated text; the cell still holds
    // its value, and stops a neighbour's text as any cell that holds one does.
    if (sheet->CellTextIsHidden(uint32_t(i), uint32_t(j))) return false;

    CellFormat* format = sheet->GetCellFormat(uint32_t(i), uint32_t(j));
    float size = kGridDefaultTextSize * m_scaleFactor;
    uint32_t colour = kGridOpaqueBlack;
    int32_t valign = 2, halign = 0;
    bool wrap = false, bold = false, italic = false, underline = false;
    Ref<String> fontName;
    if (!RirizoReruzu::IsNull(format)) {
        underline = format->GetUnderlineStyle() != 0;
        bold = format->GetBold();
        italic = format->GetItalic();
        halign = format->GetHAlign();
        valign = format->GetVAlign();
        colour = format->GetTextColor();
        wrap = format->GetWrap();
        size = float(format->GetFontSize_()) * m_scaleFactor;
        fontName = format->GetFontName();
        // Stacked text stands one character under another: its lines are its characters.
        if (format->GetStackedText_()) {
            value = String::create(stackedGridText(value->view()));
            wrap = true;
        }
    }
    if (RirizoReruzu::IsEmptySafe(fontName.get())) fontName = GridController::GetDefaultFontName();
    Ref<text::TextFont> font =
        FontWithNameSizeBoldItalic(fontName.get(), float(double(size) * kGridCellTextMagnification), bold, italic);

    const int32_t dataType = sheet->GetCellDataType(uint32_t(i), uint32_t(j));
    int32_t alignment = 0;
    if (halign == 2) alignment = 2;
    else if (halign == 1) alignment = 1;
    else if (halign == 0) alignment = sheet->GetCellDisplayType(uint32_t(i), uint32_t(j)) == 7 || dataType == 1 ? 0 : 2;

    const float inset = fixedPointsOnPage(kGridTextInset);
    // Where a left-aligned line is first cut: the view's right edge, or nearer, where the next
    // cell that holds a value stops it. A sheet fitted to a page is shown small, so its right edge
    // lies far across the sheet; cut there, every cell of a column beside a full one measured
    // thousands of characters its neighbour hides, more the more rows the page held.
    float firstCutRight = m_additionalContentOffset.x + float(bounds().size.width);
    if (!wrap && alignment == 0) {
        firstCutRight = std::min(firstCutRight, textOverflowRight(i, j, cellRect, dataType, firstCutRight));
        const std::u16string_view shown = shownLine(value->view(), font.get(), x + inset, firstCutRight);
        if (shown.size() < value->length()) value = String::create(shown);
    } else if (!wrap && alignment == 2) {
        const std::u16string_view shown =
            shownLine(value->view(), font.get(), m_additionalContentOffset.x, x + W - inset, true);
        if (shown.size() < value->length()) value = String::create(shown);
    } else if (wrap) {
        const std::u16string_view shown = shownGridWrappedText(value->view(), font.get(), W - inset, H);
        if (shown.size() < value->length()) value = String::create(shown);
    }
    const GridLine* laid = wrap ? nullptr : laidGridLine(value->view(), font.get());
    const Size textSize =
        wrap ? text::SizeWithFontConstrainedToWidth(value->view(), font.get(), W - inset, text::LineBreakMode::WordWrap)
        : laid ? Size{laid->measured, font->lineHeight()}
               : measuredLine(value->view(), font.get());
    float textTop = y + std::max(0.0f, H - textSize.height);
    if (valign == 0) textTop = y;
    if (valign == 1) textTop = y + std::max(0.0f, (H - textSize.height) / 2);
    const Rect reach = getTextRectIncludingOverflow(textSize, i, j, cellRect, textTop, dataType, alignment);

    const float excess = textSize.width - W;
    float textX = x, textWidth = textSize.width, clipWidth = reach.size.width;
    if (alignment == 0) {
        textX = x + inset;
        if (!(excess + inset > 0)) clipWidth = 2000;
    } else if (alignment == 1) {
        if (excess > 0) {
            textX = x - excess / 2;
        } else {
            textWidth = W;
            clipWidth = 2000;
        }
    } else {
        if (excess + inset > 0) {
            textX = x - excess - inset;
        } else {
            textX = x - inset;
            textWidth = W;
            clipWidth = 2000;
        }
    }
    // Its own reach known, a long line is cut again where that ends: beside a filled cell that is
    // its own column.
    // A right-aligned line stays as its first cut left it: it is placed by its width.
    // A reach that ends at or past the first cut cuts nothing more (the same prefixes measured
    // against more room), and is not measured again.
    const float reachRight = float(reach.origin.x + reach.size.width);
    if (!wrap && alignment == 0 && reachRight < firstCutRight) {
        const std::u16string_view shown = shownLine(value->view(), font.get(), textX, reachRight);
        if (shown.size() < value->length()) value = String::create(shown);
    }
    if (m_renderingForPrint && m_printPageTextCounted) {
        if (m_printPageTextLeftOut || m_printPageTextUnits + value->length() > m_printPageTextMost) {
            m_printPageTextLeftOut = true;
            m_printJobTextLeftOut = true;
            return false;
        }
        m_printPageTextUnits += value->length();
    }
    out->value = value;
    out->font = font;
    out->colour = colour;
    out->wrap = wrap;
    out->underline = underline;
    out->alignment = alignment;
    out->reach = reach;
    out->textRect = RectMake(textX, textTop, textWidth, H);
    out->clip = RectMake(reach.origin.x, y, clipWidth, H);
    out->textSize = textSize;
    return true;
}

void GridView::raiseCellTextReach(int32_t col, const GridCellText& text) {
    if (text.alignment == 0 || text.alignment == 1) raiseGridReach(m_extraClipRightWidths, col, text.reach.size.width);
    if (text.alignment == 1 || text.alignment == 2) raiseGridReach(m_extraClipLeftWidths, col, text.reach.size.width);
}

namespace {

bool gridCellShowsNoValue(Worksheet* sheet, int32_t col, int32_t row) {
    Ref<String> value = sheet->cellValueForColumn(uint32_t(col), uint32_t(row));
    return !value || value->empty();
}

}  // namespace

float GridView::textOverflowRight(int32_t col, int32_t row, const Rect& cellRect, int32_t dataType, float limit) {
    float right = float(cellRect.origin.x + cellRect.size.width);
    Worksheet* sheet = currentWorksheet();
    if (!sheet || dataType != 1) return right;
    // The same walk as the reach's below, not knowing the text's width yet.
    const int32_t fc = gridPanesOf(sheet).fc;
    const int32_t nc = GetColumnCount();
    for (int32_t k = col + 1; right < limit && (fc == 0 || k < fc) && k < nc; ++k) {
        if (!gridCellShowsNoValue(sheet, k, row)) break;
        right += drawnColWidth(k);
    }
    return right;
}

Rect GridView::getTextRectIncludingOverflow(Size textSize, int32_t col, int32_t row, const Rect& cellRect,
                                            float textTop, int32_t dataType, int32_t alignment) {
    float total = cellRect.size.width, leftEdge = cellRect.origin.x;
    Worksheet* sheet = currentWorksheet();
    if (sheet && textSize.width > cellRect.size.width && dataType == 1) {
        const int32_t fc = gridPanesOf(sheet).fc;
        // The walk stops at the last displayed column: columns of no width cannot end it.
        const int32_t nc = GetColumnCount();
        auto empty = [&](int32_t k) { return gridCellShowsNoValue(sheet, k, row); };
        if (alignment == 0 || alignment == 1) {
            for (int32_t k = col + 1; (fc == 0 || k < fc) && k < nc; ++k) {
                if (!empty(k)) break;
                total += drawnColWidth(k);
                if (total >= textSize.width) break;
            }
        }
        if ((alignment == 1 || alignment == 2) && col >= 1) {
            const float grown = total - cellRect.size.width;
            for (int32_t k = col - 1; total - grown < textSize.width; --k) {
                if (k < 0 || (fc != 0 && k >= fc) || !empty(k)) break;
                const float w = drawnColWidth(k);
                total += w;
                leftEdge -= w;
            }
        }
    }
    const float x = alignment == 0 ? cellRect.origin.x : leftEdge;
    return RectMake(x, textTop, total, cellRect.size.height);
}

void GridView::drawCellBordersRectColRow(Context* context, const Rect& r, int32_t i, int32_t j) {
    if (m_iAnyBorders == 0) return;
    Worksheet* sheet = currentWorksheet();
    CellFormat* own = sheet->GetCellFormat(uint32_t(i), uint32_t(j));
    CellFormat* leftOf = i >= 1 ? sheet->GetCellFormat(uint32_t(i - 1), uint32_t(j)) : nullptr;
    CellFormat* above = j >= 1 ? sheet->GetCellFormat(uint32_t(i), uint32_t(j - 1)) : nullptr;
    auto isNull = [](CellFormat* f) { return RirizoReruzu::IsNull(f); };
    struct Edge {
        int32_t style;
        uint32_t color;
        float x1, y1, x2, y2;
    };
    const float x = r.origin.x, y = r.origin.y, W = r.size.width, H = r.size.height;
    CellFormat* topSource = j >= 1 ? above : own;
    CellFormat* leftSource = i >= 1 ? leftOf : own;
    const Edge edges[4] = {
        {isNull(topSource) ? 0 : (j >= 1 ? topSource->GetBottomBorderStyle() : topSource->GetTopBorderStyle()),
         isNull(topSource) ? kGridOpaqueBlack
                           : (j >= 1 ? topSource->GetBottomBorderColor() : topSource->GetTopBorderColor()),
         x, y, x + W, y},
        {isNull(own) ? 0 : own->GetBottomBorderStyle(), isNull(own) ? kGridOpaqueBlack : own->GetBottomBorderColor(), x,
         y + H, x + W, y + H},
        {isNull(leftSource) ? 0 : (i >= 1 ? leftSource->GetRightBorderStyle() : leftSource->GetLeftBorderStyle()),
         isNull(leftSource) ? kGridOpaqueBlack
                            : (i >= 1 ? leftSource->GetRightBorderColor() : leftSource->GetLeftBorderColor()),
         x, y, x, y + H},
        {isNull(own) ? 0 : own->GetRightBorderStyle(), isNull(own) ? kGridOpaqueBlack : own->GetRightBorderColor(),
         x + W, y, x + W, y + H},
    };
    // Most cells have no border: they leave no saved state behind, which a recording (and a page
    // of every cell of a large sheet) would otherwise keep two operations a cell for.
    if (std::all_of(std::begin(edges), std::end(edges), [](const Edge& edge) { return edge.style == 0; })) return;
    if (m_printBorders) {
        for (const Edge& edge : edges)
            if (edge.style != 0)
                (*m_printBorders)[{edge.style, edge.color}].push_back({edge.x1, edge.y1, edge.x2, edge.y2});
        m_iAnyBorders = 1;
        return;
    }
    context->saveGState();
    for (const Edge& edge : edges) {
        if (edge.style == 0) continue;
        ApplyBorderLineStyle(context, edge.style, edge.color, m_scaleFactor);
        strokeGridLine(context, edge.x1, edge.y1, edge.x2, edge.y2);
        m_iAnyBorders = 1;
    }
    context->restoreGState();
}

}  // namespace tsr
