// The drawing backend over Cairo: image, PDF and SVG surfaces.
#include <cairo-ft.h>
#include <freetype/ftadvanc.h>
#include <freetype/tttables.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/crypto/Crypto.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/UnhintedFont.h"

namespace tsr::graphics {
namespace {

cairo_matrix_t cairoMatrixOf(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Cairo font faces over our FreeType faces, made once per face: the face is kept alive by the
// catalogue for the process, and Cairo keeps scaled fonts of the face it knows.
cairo_font_face_t* cairoFaceFor(const GlyphFace* face) {
    static std::mutex lock;
    static auto* faces = new std::unordered_map<const GlyphFace*, cairo_font_face_t*>;
    std::lock_guard<std::mutex> guard(lock);
    auto found = faces->find(face);
    if (found != faces->end()) return found->second;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face->freetypeFace(), 0);
    faces->emplace(face, cairoFace);
    return cairoFace;
}

// The face a PDF draws a typeface with: the same outlines from a copy of its font without the
// hinting programs (FontWithoutHinting), which the PDF would otherwise embed in every subset
// though its glyphs are drawn unhinted. Made once per face and kept for the process, in a
// FreeType library of its own (the text layer's opens faces on other threads); the original
// face where the font is not one that can be rewritten so.
cairo_font_face_t* pdfCairoFaceFor(const GlyphFace* face) {
    static std::mutex lock;
    static auto* faces = new std::unordered_map<const GlyphFace*, cairo_font_face_t*>;
    std::lock_guard<std::mutex> guard(lock);
    auto found = faces->find(face);
    if (found != faces->end()) return found->second;
    std::vector<uint8_t> file;
    {
        std::lock_guard<std::mutex> faceGuard(face->faceLock());
        FT_ULong length = 0;
        // Tag 0 is the whole font file.
        if (FT_Load_Sfnt_Table(face->freetypeFace(), 0, 0, nullptr, &length) == 0 && length > 0) {
            file.resize(length);
            if (FT_Load_Sfnt_Table(face->freetypeFace(), 0, 0, file.data(), &length) != 0) file.clear();
        }
    }
    cairo_font_face_t* cairoFace = nullptr;
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    // FreeType reads each face's tables from its bytes for as long as the face lives; a node of
    // the map keeps its vector, and the vector its bytes, in place.
    static auto* fonts = new std::unordered_map<const GlyphFace*, std::vector<uint8_t>>;
    if (std::optional<std::vector<uint8_t>> unhinted = FontWithoutHinting(file.data(), file.size());
        unhinted && library) {
        const std::vector<uint8_t>& bytes = (*fonts)[face] = std::move(*unhinted);
        FT_Face copy = nullptr;
        if (FT_New_Memory_Face(library, bytes.data(), FT_Long(bytes.size()), 0, &copy) == 0)
            cairoFace = cairo_ft_font_face_create_for_ft_face(copy, 0);
        else fonts->erase(face);
    }
    if (!cairoFace) cairoFace = cairoFaceFor(face);
    faces->emplace(face, cairoFace);
    return cairoFace;
}

// Three box blurs in each direction, which come within a few percent of a Gaussian of that
// standard deviation (the widths as W3C's filter effects give them: for an even width, two boxes
// leaning half a sample either way and one a sample wider, so that nothing shifts). A box's
// average, rounded, is read from a table of every sum it can have: a division a pixel and pass
// was most of a blur's time.
void blurAlphaRuns(uint8_t* first, int count, int before, int after, const uint8_t* average,
                   std::vector<uint8_t>& scratch) {
    scratch.resize(size_t(count));
    // Through a plain pointer: the checked vector index cost a third of every shadow in a debug
    // build, where the headless tests compose many.
    uint8_t* const run = scratch.data();
    std::memcpy(run, first, size_t(count));
    uint32_t sum = 0;
    for (int i = -before; i <= after; ++i)
        if (i >= 0 && i < count) sum += run[i];
    for (int i = 0; i < count; ++i) {
        first[i] = average[sum];
        const int leaving = i - before, entering = i + after + 1;
        if (leaving >= 0 && leaving < count) sum -= run[leaving];
        if (entering >= 0 && entering < count) sum += run[entering];
    }
}

// The same box down every column at once, row by row: the sums of all columns move together,
// each row read and written whole, where a column at a time crossed a row's worth of memory for
// every pixel.
void blurAlphaColumns(uint8_t* pixels, int width, int height, int stride, int before, int after, const uint8_t* average,
                      std::vector<uint8_t>& source, std::vector<uint32_t>& sums) {
    const size_t rowBytes = size_t(width);
    source.resize(rowBytes * size_t(height));
    sums.assign(rowBytes, 0);
    uint8_t* const src = source.data();
    uint32_t* const sum = sums.data();
    for (int y = 0; y < height; ++y) std::memcpy(src + rowBytes * y, pixels + size_t(stride) * y, rowBytes);
    for (int y = std::max(0, -before); y <= std::min(after, height - 1); ++y) {
        const uint8_t* row = src + rowBytes * y;
        for (int x = 0; x < width; ++x) sum[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = pixels + size_t(stride) * y;
        for (int x = 0; x < width; ++x) out[x] = average[sum[x]];
        const int leaving = y - before, entering = y + after + 1;
        if (leaving >= 0 && leaving < height) {
            const uint8_t* row = src + rowBytes * leaving;
            for (int x = 0; x < width; ++x) sum[x] -= row[x];
        }
        if (entering >= 0 && entering < height) {
            const uint8_t* row = src + rowBytes * entering;
            for (int x = 0; x < width; ++x) sum[x] += row[x];
        }
    }
}

// The three boxes of a blur of that deviation, each with its table of rounded averages; none
// (passes 0) when the deviation is too small to move anything.
struct BoxBlurPasses {
    double deviation = 0;
    int passes = 0;
    int befores[3] = {}, afters[3] = {};
    std::vector<uint8_t> averages[3];

    explicit BoxBlurPasses(double deviationOfBlur) : deviation(deviationOfBlur) {
        if (!(deviation > 0)) return;
        const int box = std::max(1, int(std::floor(deviation * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)));
        if (box == 1) return;
        const int half = box / 2;
        const bool even = box % 2 == 0;
        const int befores3[3] = {half, even ? half - 1 : half, half};
        const int afters3[3] = {even ? half - 1 : half, half, half};
        // Each pass's box holds before + after + 1 samples (the third of an even width one more),
        // and a sum of them is at most 255 a sample.
        for (int pass = 0; pass < 3; ++pass) {
            befores[pass] = befores3[pass], afters[pass] = afters3[pass];
            const size_t samples = size_t(befores[pass] + afters[pass] + 1);
            averages[pass].resize(255 * samples + 1);
            for (size_t sum = 0; sum < averages[pass].size(); ++sum)
                averages[pass][sum] = uint8_t((sum + samples / 2) / samples);
        }
        passes = 3;
    }

    // One run of samples (a row, or a column gathered into one), all three boxes in turn.
    void blurRun(uint8_t* run, int count, std::vector<uint8_t>& scratch) const {
        for (int pass = 0; pass < passes; ++pass)
            blurAlphaRuns(run, count, befores[pass], afters[pass], averages[pass].data(), scratch);
    }
};

}  // namespace

void BlurAlphaPlane(uint8_t* pixels, int width, int height, int stride, double deviation) {
    if (width <= 0 || height <= 0) return;
    const BoxBlurPasses boxes(deviation);
    if (boxes.passes == 0) return;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t> unblurred(static_cast<size_t>(width));
    // Rows are blurred each on its own, all three boxes in turn; a row as it was before is blurred
    // as the one above it was (the shadow of a rectangle is its rows over and over).
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + size_t(stride) * y;
        if (y > 0 && std::memcmp(row, unblurred.data(), size_t(width)) == 0) {
            std::memcpy(row, row - stride, size_t(width));
            continue;
        }
        std::memcpy(unblurred.data(), row, size_t(width));
        boxes.blurRun(row, width, scratch);
    }
    std::vector<uint32_t> sums;
    for (int pass = 0; pass < 3; ++pass)
        blurAlphaColumns(pixels, width, height, stride, boxes.befores[pass], boxes.afters[pass],
                         boxes.averages[pass].data(), scratch, sums);
}

// Three box passes each way, each reaching at most a box's width, plus a pixel for the offset's
// fraction.
double ShadowBlurReach(double blur) {
    const double deviation = blur / 2;
    return deviation > 0 ? 3 * std::ceil(deviation * 3 * std::sqrt(2 * M_PI) / 4 + 1) + 1 : 1;
}

namespace {

// The blurred planes of recent shadows, by the exact plane they were made from: the alpha of what
// casts the shadow, from its first to its last covered pixel each way with the blur's reach around
// it. A window redrawing a shadowed view (a page under the caret, a thumbnail beside one being
// dragged, a popover) blurs the same alpha again and again: the view's content changes, its
// coverage does not, and where the view or the clip lies changes neither. Kept per thread, as the
// contexts are, and within a budget, since a plane is two bytes a pixel of the shadow.
struct BlurredShadowPlane {
    int width = 0, height = 0;
    double deviation = 0;
    std::vector<uint8_t> source, blurred;
    uint64_t lastUse = 0;
};

constexpr size_t kKeptShadowPlanes = 24;
constexpr size_t kKeptShadowPlaneBytes = size_t(32) << 20;

// How far three box passes of that deviation carry alpha each way, in pixels.
int shadowBlurReach(double deviation) {
    if (!(deviation > 0)) return 0;
    const int box = std::max(1, int(std::floor(deviation * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)));
    return box == 1 ? 0 : 3 * (box / 2 + 1);
}

bool shadowPlaneMatches(const BlurredShadowPlane& plane, const uint8_t* pixels, int width, int height, int stride,
                        double deviation) {
    if (plane.width != width || plane.height != height || plane.deviation != deviation) return false;
    const size_t rowBytes = size_t(width);
    for (int y = 0; y < height; ++y)
        if (std::memcmp(plane.source.data() + rowBytes * y, pixels + size_t(stride) * y, rowBytes) != 0) return false;
    return true;
}

// Blurs the plane in place, as BlurAlphaPlane does, from a plane kept when the same alpha was
// blurred before. Only the covered part and its reach are looked at: beyond them the plane is
// clear before and after, and a blur of the part alone gives the same pixels as one of the whole,
// since both take what lies outside as clear.
void BlurAlphaPlaneKept(uint8_t* pixels, int width, int height, int stride, double deviation) {
    const int reach = shadowBlurReach(deviation);
    // Too small a deviation leaves the plane as it is.
    if (reach == 0 || width <= 0 || height <= 0) return;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(stride) * y;
        int first = 0;
        while (first < width && row[first] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first), right = std::max(right, last);
        top = std::min(top, y), bottom = y;
    }
    // A clear plane blurs to a clear plane.
    if (right < 0) return;
    left = std::max(0, left - reach), top = std::max(0, top - reach);
    right = std::min(width - 1, right + reach), bottom = std::min(height - 1, bottom + reach);
    uint8_t* const part = pixels + size_t(stride) * top + left;
    const int partWidth = right - left + 1, partHeight = bottom - top + 1;
    const size_t rowBytes = size_t(partWidth), size = rowBytes * size_t(partHeight);

    thread_local std::vector<BlurredShadowPlane> kept;
    thread_local uint64_t uses = 0;
    for (BlurredShadowPlane& plane : kept)
        if (shadowPlaneMatches(plane, part, partWidth, partHeight, stride, deviation)) {
            for (int y = 0; y < partHeight; ++y)
                std::memcpy(part + size_t(stride) * y, plane.blurred.data() + rowBytes * y, rowBytes);
            plane.lastUse = ++uses;
            return;
        }
    BlurredShadowPlane made{partWidth, partHeight, deviation, std::vector<uint8_t>(size), std::vector<uint8_t>(size),
                            ++uses};
    for (int y = 0; y < partHeight; ++y)
        std::memcpy(made.source.data() + rowBytes * y, part + size_t(stride) * y, rowBytes);
    BlurAlphaPlane(part, partWidth, partHeight, stride, deviation);
    for (int y = 0; y < partHeight; ++y)
        std::memcpy(made.blurred.data() + rowBytes * y, part + size_t(stride) * y, rowBytes);
    // A plane larger than the whole budget is blurred each time; otherwise the least recently
    // used go until the new one fits.
    if (2 * size > kKeptShadowPlaneBytes) return;
    size_t held = 2 * size;
    for (const BlurredShadowPlane& plane : kept) held += 2 * plane.source.size();
    while (!kept.empty() && (kept.size() >= kKeptShadowPlanes || held > kKeptShadowPlaneBytes)) {
        auto oldest = std::min_element(
            kept.begin(), kept.end(),
            [](const BlurredShadowPlane& a, const BlurredShadowPlane& b) { return a.lastUse < b.lastUse; });
        held -= 2 * oldest->source.size();
        kept.erase(oldest);
    }
    kept.push_back(std::move(made));
}

// The blurred plane of an opaque rectangle's filled coverage, pixel for pixel what BlurAlphaPlane
// makes of a plane holding only that coverage, without blurring the rectangle's whole area: such
// a plane has few distinct rows (the rows crossing its top and bottom edges and one inside) and,
// once they are blurred, few distinct columns (those within the blur's reach of its left and right
// edges and one inside), so each distinct one is blurred once. A page's shadow is then work in
// its edges, not its area, whatever its size. The coverage is Cairo's own, filled on a small
// rectangle whose edges lie at the same fractions of a pixel: an edge's coverage depends only on
// where it crosses its pixels.
class RectangleShadowPlane {
public:
    // The rectangle on the device (pixels, y down); false for one that is empty, not finite or
    // larger than a bitmap can be.
    bool make(double x0, double y0, double x1, double y1, double deviation) {
        if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) ||
            !std::isfinite(y1) || std::fabs(x0) > 1e7 || std::fabs(y0) > 1e7 || std::fabs(x1) > 1e7 ||
            std::fabs(y1) > 1e7)
            return false;
        const double fx = std::floor(x0), fy = std::floor(y0);
        const int columns = int(std::ceil(x1) - fx), rows = int(std::ceil(y1) - fy);
        if (columns > int(kMaximumImageSide) || rows > int(kMaximumImageSide)) return false;
        // The proxy keeps the first and last few pixels each way, a pixel of clear around them.
        const int keptColumns = std::min(columns, 8), keptRows = std::min(rows, 8);
        const int droppedColumns = columns - keptColumns, droppedRows = rows - keptRows;
        const int proxyWidth = keptColumns + 2, proxyHeight = keptRows + 2;
        cairo_surface_t* proxy = cairo_image_surface_create(CAIRO_FORMAT_A8, proxyWidth, proxyHeight);
        if (cairo_surface_status(proxy) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(proxy);
            return false;
        }
        cairo_t* cr = cairo_create(proxy);
        // Whole pixels taken off, the fractions unchanged (both exact in doubles).
        const double px0 = x0 - fx + 1, py0 = y0 - fy + 1;
        const double px1 = x1 - fx + 1 - droppedColumns, py1 = y1 - fy + 1 - droppedRows;
        cairo_move_to(cr, px0, py0);
        cairo_line_to(cr, px1, py0);
        cairo_line_to(cr, px1, py1);
        cairo_line_to(cr, px0, py1);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(proxy);
        const uint8_t* coverage = cairo_image_surface_get_data(proxy);
        const int proxyStride = cairo_image_surface_get_stride(proxy);
        // The proxy's column (row) for each of the rectangle's: the first and last four are its
        // own, those between are all the one inside.
        const auto proxyIndex = [](int i, int count, int dropped) {
            if (dropped == 0 || i < 4) return i + 1;
            return i >= count - 4 ? i - dropped + 1 : 4;
        };

        // The tables of the last deviation, kept: a window's pages share one.
        thread_local std::unique_ptr<BoxBlurPasses> lastBoxes;
        if (!lastBoxes || lastBoxes->deviation != deviation) lastBoxes = std::make_unique<BoxBlurPasses>(deviation);
        const BoxBlurPasses& boxes = *lastBoxes;
        const int reach = boxes.passes ? 3 * std::max({boxes.befores[0], boxes.afters[0], boxes.befores[1],
                                                       boxes.afters[1], boxes.befores[2], boxes.afters[2]})
                                       : 0;
        m_left = int(fx) - reach, m_top = int(fy) - reach;
        m_width = columns + 2 * reach, m_height = rows + 2 * reach;
        std::vector<uint8_t> scratch;
        // Each distinct row of coverage across the plane's width, blurred.
        std::vector<std::vector<uint8_t>> blurredRows(static_cast<size_t>(proxyHeight));
        for (int k = 0; k < proxyHeight; ++k) {
            std::vector<uint8_t>& row = blurredRows[size_t(k)];
            const uint8_t* source = coverage + size_t(proxyStride) * k;
            // A row of coverage as the one above it (the rows inside) is blurred as that one was.
            if (k > 0 && std::memcmp(source, source - proxyStride, size_t(proxyWidth)) == 0) {
                row = blurredRows[size_t(k - 1)];
                continue;
            }
            row.assign(size_t(m_width), 0);
            for (int c = 0; c < columns; ++c) row[size_t(reach + c)] = source[proxyIndex(c, columns, droppedColumns)];
            boxes.blurRun(row.data(), m_width, scratch);
        }
        // The proxy row each of the plane's rows holds; -1 for the clear ones.
        std::vector<int> rowKind(static_cast<size_t>(m_height), -1);
        for (int r = 0; r < rows; ++r) rowKind[size_t(reach + r)] = proxyIndex(r, rows, droppedRows);
        // Down a column, the rows whose blur reaches neither edge row all take the value inside,
        // so a column is blurred over its ends and one such row between: plane rows from m_keptTop
        // to m_keptBottom are the row before them.
        m_keptTop = m_keptBottom = m_height;
        if (droppedRows > 0) {
            const int insideFrom = reach + 4, insideTo = reach + rows - 4;
            if (insideTo - insideFrom > 2 * reach + 2)
                m_keptTop = insideFrom + reach + 1, m_keptBottom = insideTo - reach - 1;
        }
        const int keptHeight = m_height - (m_keptBottom - m_keptTop);
        // Each run of alike columns, blurred once down the plane's height.
        m_runs.clear();
        m_columns.clear();
        std::vector<uint8_t> column(static_cast<size_t>(keptHeight));
        for (int c = 0; c < m_width; ++c) {
            bool alike = !m_runs.empty();
            for (int k = 0; alike && k < proxyHeight; ++k)
                alike = blurredRows[size_t(k)][size_t(c)] == blurredRows[size_t(k)][size_t(c - 1)];
            if (alike) {
                ++m_runs.back().end;
                continue;
            }
            for (int k = 0; k < keptHeight; ++k) {
                const int kind = rowKind[size_t(k < m_keptTop ? k : k + m_keptBottom - m_keptTop)];
                column[size_t(k)] = kind < 0 ? 0 : blurredRows[size_t(kind)][size_t(c)];
            }
            boxes.blurRun(column.data(), keptHeight, scratch);
            m_runs.push_back({c, c + 1, m_columns.size()});
            m_columns.insert(m_columns.end(), column.begin(), column.end());
        }
        cairo_surface_destroy(proxy);
        return true;
    }

    // Where the plane has alpha, on the device.
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_left + m_width; }
    int bottom() const { return m_top + m_height; }

    // The plane's pixels from (x, y) of the device, width by height, into rows stride bytes apart;
    // clear beyond the plane.
    void fill(uint8_t* out, int stride, int x, int y, int width, int height) const {
        // The runs the columns from x cross.
        const auto first = std::upper_bound(m_runs.begin(), m_runs.end(), x - m_left,
                                            [](int column, const Run& run) { return column < run.end; });
        int previous = -1;
        for (int j = 0; j < height; ++j) {
            uint8_t* row = out + size_t(stride) * j;
            int r = y + j - m_top;
            if (r < 0 || r >= m_height) {
                std::memset(row, 0, size_t(width));
                previous = -1;
                continue;
            }
            r = r < m_keptTop ? r : r < m_keptBottom ? m_keptTop - 1 : r - (m_keptBottom - m_keptTop);
            // The rows between the edges' reaches are one row over and over.
            if (r == previous) {
                std::memcpy(row, row - stride, size_t(width));
                continue;
            }
            previous = r;
            std::memset(row, 0, size_t(width));
            for (auto at = first; at != m_runs.end() && at->begin + m_left < x + width; ++at) {
                const Run& run = *at;
                const int from = std::max(run.begin + m_left, x), to = std::min(run.end + m_left, x + width);
                if (to > from) std::memset(row + (from - x), m_columns[run.column + size_t(r)], size_t(to - from));
            }
        }
    }

private:
    struct Run {
        int begin, end;  // plane columns
        size_t column;  // where its blurred column starts in m_columns
    };
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_keptTop = 0, m_keptBottom = 0;
    std::vector<Run> m_runs;
    std::vector<uint8_t> m_columns;
};

// The planes of the last few rectangles, by the rectangle and deviation they were made for: a
// window draws the same slide's or page's shadow afresh each time what it shows changes, and the
// plane depends only on where the rectangle lies. Per thread, as the contexts are.
std::shared_ptr<const RectangleShadowPlane> RectangleShadowPlaneFor(double x0, double y0, double x1, double y1,
                                                                    double deviation) {
    struct Kept {
        double x0, y0, x1, y1, deviation;
        std::shared_ptr<const RectangleShadowPlane> plane;
    };
    constexpr size_t kPlanesKept = 8;
    thread_local std::vector<Kept> kept;
    for (size_t i = 0; i < kept.size(); ++i) {
        const Kept& k = kept[i];
        if (k.x0 == x0 && k.y0 == y0 && k.x1 == x1 && k.y1 == y1 && k.deviation == deviation) {
            // The most recently asked for last, the oldest first out.
            std::rotate(kept.begin() + long(i), kept.begin() + long(i) + 1, kept.end());
            return kept.back().plane;
        }
    }
    auto plane = std::make_shared<RectangleShadowPlane>();
    if (!plane->make(x0, y0, x1, y1, deviation)) return nullptr;
    if (kept.size() >= kPlanesKept) kept.erase(kept.begin());
    kept.push_back({x0, y0, x1, y1, deviation, plane});
    return plane;
}

bool vectorSizeAllowed(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 && width <= 1e6 && height <= 1e6;
}

// UTF-16 to UTF-8, appended; a lone surrogate becomes U+FFFD.
void appendUtf8Of(std::string& out, const char16_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

std::string utf8Of(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    appendUtf8Of(out, text.data(), text.size());
    return out;
}

bool isRunBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The run's text as UTF-8 and its clusters in order. By the run's clusters where it has a valid
// set: each glyph's characters run to the next glyph's in the text, blanks at their end (the gap
// to the next word, which the glyphs' places show) and before the first character left out. A
// right-to-left run's glyphs stand in visual order, their characters' starts never increasing:
// its clusters go through the text forwards and through the glyphs from the last (backward is
// set), so that each glyph is mapped to its own characters as a left-to-right run's are and a
// reader of the PDF orders them as any right-to-left text. Else the whole text goes with every
// glyph, which a reader lays out left to right: a right-to-left text came out reversed.
void glyphTextClusters(const GlyphRun& run, std::string& utf8, std::vector<cairo_text_cluster_t>& clusters,
                       bool& backward) {
    const std::vector<uint32_t>& at = run.clusters;
    // A non-breaking hyphen reads as a hyphen, one for one: a reader looking for the word types
    // one, and other programs' PDFs of the same text hold one.
    std::u16string readable;
    if (run.text.find(u'\u2011') != std::u16string::npos) {
        readable = run.text;
        std::replace(readable.begin(), readable.end(), u'\u2011', u'-');
    }
    const std::u16string& text = readable.empty() ? run.text : readable;
    const size_t n = run.glyphs.size();
    backward = n > 1 && at.size() == n && at.front() > at.back();
    bool valid = at.size() == n && n > 0 && std::max(at.front(), at.back()) < text.size();
    for (size_t i = 1; valid && i < n; ++i) valid = backward ? at[i] <= at[i - 1] : at[i] >= at[i - 1];
    const uint32_t first = valid ? std::min(at.front(), at.back()) : 0;
    for (uint32_t i = 0; valid && i < first; ++i) valid = isRunBlank(text[i]);
    // A cluster beginning inside a surrogate pair would split its character.
    for (size_t i = 0; valid && i < n; ++i)
        valid = !(at[i] > 0 && text[at[i]] >= 0xDC00 && text[at[i]] < 0xE000 && text[at[i] - 1] >= 0xD800 &&
                  text[at[i] - 1] < 0xDC00);
    if (!valid) {
        backward = false;
        utf8 = utf8Of(text);
        clusters.assign(1, {int(utf8.size()), int(n)});
        return;
    }
    utf8.clear();
    utf8.reserve(text.size());
    clusters.clear();
    // The glyphs in the text's order: from the first for a left-to-right run, from the last for a
    // right-to-left one.
    const auto glyphAt = [&](size_t k) { return backward ? n - 1 - k : k; };
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && at[glyphAt(j)] == at[glyphAt(i)]) ++j;
        const uint32_t begin = at[glyphAt(i)];
        uint32_t end = j < n ? at[glyphAt(j)] : uint32_t(text.size());
        // A line's or paragraph's end after the last glyph is no glyph's text either (a line
        // holding a character of a face the text lacks carries its paragraph's end).
        while (end > begin + 1 && (isRunBlank(text[end - 1]) || text[end - 1] == u'\r' || text[end - 1] == u'\n' ||
                                   text[end - 1] == u'\u2028' || text[end - 1] == u'\u2029'))
            --end;
        const size_t before = utf8.size();
        appendUtf8Of(utf8, text.data() + begin, end - begin);
        clusters.push_back({int(utf8.size() - before), int(j - i)});
        i = j;
    }
}

// The alpha of an ARGB32 pixel: the top byte of its native-endian word.
uint32_t argb32Alpha(const uint8_t* line, int column) { return reinterpret_cast<const uint32_t*>(line)[column] >> 24; }

// Whether every pixel of an A8 or ARGB32 plane from (x0, y0) to before (x1, y1) is opaque.
bool opaqueWithin(cairo_surface_t* surface, int x0, int y0, int x1, int y1) {
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return false;
    const auto opaque = [&](auto alphaAt) {
        for (int row = y0; row < y1; ++row) {
            const uint8_t* line = data + size_t(stride) * row;
            for (int column = x0; column < x1; ++column)
                if (alphaAt(line, column) != 0xFF) return false;
        }
        return true;
    };
    if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8)
        return opaque([](const uint8_t* line, int column) { return uint32_t(line[column]); });
    return opaque(argb32Alpha);
}

// A shadowed drawing is at most this many pixels: a window's worth at twice the scale.
constexpr uint64_t kMostShadowedDrawingPixels = uint64_t(2048) * 1536 * 2;

}  // namespace

struct ShadowedDrawing::Pixels {
    Ref<Context> drawing;
    cairo_surface_t* plane = nullptr;  // the blurred alpha, A8, the box's size
    // For an opaque rectangle's drawing, the pixels of the box it covers whole, where its shadow
    // cannot show while it is composited opaque, and those it reaches at all, outside which the
    // drawing is clear (from the box's corner; empty when none).
    int hiddenX0 = 0, hiddenY0 = 0, hiddenX1 = 0, hiddenY1 = 0;
    int drawnX0 = 0, drawnY0 = 0, drawnX1 = 0, drawnY1 = 0;
    // Whether every hidden pixel of the drawing is opaque: composited opaque, it then replaces
    // what lies there, as compositing over it gives.
    bool hiddenOpaque = false;
    // The plane's pixels that hold any alpha (from the plane's corner; empty when none): the
    // shadow's colour through a clear pixel of the plane leaves the pixel under it as it was.
    int shadowX0 = 0, shadowY0 = 0, shadowX1 = 0, shadowY1 = 0;
    // The plane's pixels of full alpha (from its corner; empty when none), found when first asked:
    // through them the shadow is its colour alone, filled with no mask, the same pixels.
    mutable bool fullFound = false;
    mutable int fullX0 = 0, fullY0 = 0, fullX1 = 0, fullY1 = 0;
    void findFull(int width, int height) const {
        fullFound = true;
        fullX0 = fullY0 = fullX1 = fullY1 = 0;
        if (!plane || width <= 0 || height <= 0) return;
        cairo_surface_flush(plane);
        const uint8_t* data = cairo_image_surface_get_data(plane);
        const int stride = cairo_image_surface_get_stride(plane);
        if (!data) return;
        // The run of full pixels through the middle row and column, then every pixel they span checked.
        const uint8_t* row = data + size_t(stride) * size_t(height / 2);
        int x0 = width / 2, x1 = x0, y0 = height / 2, y1 = y0;
        if (row[x0] != 255) return;
        while (x0 > 0 && row[x0 - 1] == 255) --x0;
        while (x1 < width && row[x1] == 255) ++x1;
        const auto at = [&](int x, int y) { return data[size_t(stride) * size_t(y) + size_t(x)]; };
        while (y0 > 0 && at(width / 2, y0 - 1) == 255) --y0;
        while (y1 < height && at(width / 2, y1) == 255) ++y1;
        if (!opaqueWithin(plane, x0, y0, x1, y1)) return;
        fullX0 = x0, fullY0 = y0, fullX1 = x1, fullY1 = y1;
    }
    ~Pixels() {
        if (plane) cairo_surface_destroy(plane);
    }
};

ShadowedDrawing::~ShadowedDrawing() = default;

size_t ShadowedDrawing::byteCount() const {
    if (!pixels) return 0;
    return size_t(width) * size_t(height) * (pixels->plane ? 5 : 4);
}

namespace {

// The smallest rectangle of an A8 or ARGB32 plane's pixels outside which every pixel is clear;
// empty (all four 0) when every pixel is.
void alphaBounds(cairo_surface_t* plane, int width, int height, int& x0, int& y0, int& x1, int& y1) {
    const uint8_t* data = cairo_image_surface_get_data(plane);
    const int stride = cairo_image_surface_get_stride(plane);
    const auto bounds = [&](auto alphaAt) {
        x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (int row = 0; row < height; ++row) {
            const uint8_t* line = data + size_t(stride) * row;
            int first = 0;
            while (first < width && alphaAt(line, first) == 0) ++first;
            if (first == width) continue;
            int last = width;
            while (alphaAt(line, last - 1) == 0) --last;
            x0 = std::min(x0, first), x1 = std::max(x1, last);
            y0 = std::min(y0, row), y1 = row + 1;
        }
        if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
    };
    if (cairo_image_surface_get_format(plane) == CAIRO_FORMAT_A8)
        bounds([](const uint8_t* line, int column) { return line[column]; });
    else bounds(argb32Alpha);
}

class CairoBackend : public DrawingBackend {
    struct ActiveMask;

public:
    // base: from the context's base space (y up, as the platform's identity) to Cairo's device
    // space (y down).
    CairoBackend(cairo_surface_t* surface, double baseWidth, double baseHeight, bool isBitmap,
                 std::unique_ptr<VectorWriter> writer = nullptr, std::shared_ptr<bool> writeFailed = nullptr)
        : m_writer(std::move(writer)),
          m_writeFailed(std::move(writeFailed)),
          m_surface(surface),
          m_cairo(cairo_create(surface)),
          m_base{1, 0, 0, -1, 0, baseHeight},
          m_width(baseWidth),
          m_height(baseHeight),
          m_isBitmap(isBitmap),
          m_isPDF(cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_PDF) {
        cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    }
    ~CairoBackend() override {
        for (cairo_font_options_t* options : m_glyphOptions)
            if (options) cairo_font_options_destroy(options);
        for (ActiveMask& mask : m_masks) cairo_surface_destroy(mask.surface);
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }

    bool ok() const {
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS && cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
    }

    void save() override {
        cairo_save(m_cairo);
        m_savedAlphas.push_back(m_alpha);
    }
    void restore() override {
        // A mask set since the matching save ends here.
        while (!m_masks.empty() && m_masks.back().depth >= m_savedAlphas.size()) dropMask();
        cairo_restore(m_cairo);
        if (!m_savedAlphas.empty()) {
            m_alpha = m_savedAlphas.back();
            m_savedAlphas.pop_back();
        }
    }
    void setBlendMode(BlendMode mode) override { cairo_set_operator(m_cairo, cairoOperatorOf(mode)); }
    void setAlpha(double alpha) override { m_alpha = alpha; }

    void beginTransparencyLayer(double alpha, BlendMode mode) override {
        // A layer that is all a shadow's group holds (the context begins the two together) goes
        // into the group opaque, and the group takes the layer's alpha as it is composited, its
        // shadow with it: the shadow is then blurred from the layer's coverage whatever its
        // opacity, so that a layer fading in blurs one plane for every step, and a kept drawing
        // serves every opacity with the same pixels as this.
        if (mode == BlendMode::Normal && !m_shadows.empty() && m_shadows.back().level == m_groupLevel &&
            !m_shadows.back().holdsLayer) {
            m_shadows.back().holdsLayer = true;
            m_shadows.back().alpha = alpha;
            alpha = 1;
        }
        save();
        m_layers.push_back({alpha, mode});
        cairo_push_group(m_cairo);
        ++m_groupLevel;
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        m_alpha = 1;
    }
    void endTransparencyLayer() override {
        if (m_layers.empty()) return;
        const LayerComposite layer = m_layers.back();
        m_layers.pop_back();
        cairo_pattern_t* drawn = cairo_pop_group(m_cairo);
        --m_groupLevel;
        // The masks set inside the layer end with it (at the restore); those set outside it take
        // the layer as one drawing.
        if (masksApply()) {
            compositeThroughMasks(drawn, nullptr, layer.alpha, cairoOperatorOf(layer.mode));
        } else {
            cairo_set_source(m_cairo, drawn);
            cairo_set_operator(m_cairo, cairoOperatorOf(layer.mode));
            cairo_paint_with_alpha(m_cairo, layer.alpha);
            // The group's last reference goes below, not in the restore.
            cairo_set_source_rgb(m_cairo, 0, 0, 0);
        }
        cairo_pattern_destroy(drawn);
        restore();
    }

    void beginShadow(const Shadow& shadow) override {
        cairo_push_group(m_cairo);
        ++m_groupLevel;
        m_shadows.push_back({shadow, m_groupLevel});
    }

    void endShadow() override {
        if (m_shadows.empty()) return;
        const ShadowGroup group = m_shadows.back();
        m_shadows.pop_back();
        cairo_pattern_t* drawn = cairo_pop_group(m_cairo);
        --m_groupLevel;
        masked([&] { compositeShadow(group.shadow, drawn, group.alpha); });
        cairo_pattern_destroy(drawn);
    }

    // The device pixels of the drawing's alpha a shadow needs: those whose blurred and offset
    // alpha can land inside the clip, with room for the blur's reach so that the pixels under the
    // clip come out as a blur of the whole plane would give them.
    struct ShadowPlane {
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool shadowPlaneFor(const Shadow& shadow, ShadowPlane& plane) {
        const int fullWidth = int(std::ceil(m_width)), fullHeight = int(std::ceil(m_height));
        double x1 = 0, y1 = 0, x2 = fullWidth, y2 = fullHeight;
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        cairo_clip_extents(m_cairo, &x1, &y1, &x2, &y2);
        cairo_restore(m_cairo);
        // Where the shadow lands comes from the alpha an offset away.
        x1 -= shadow.offset.width;
        x2 -= shadow.offset.width;
        y1 += shadow.offset.height;
        y2 += shadow.offset.height;
        const double reach = ShadowBlurReach(shadow.blur);
        const double left = std::max(0.0, std::floor(x1 - reach)), top = std::max(0.0, std::floor(y1 - reach));
        const double right = std::min(double(fullWidth), std::ceil(x2 + reach));
        const double bottom = std::min(double(fullHeight), std::ceil(y2 + reach));
        if (!(right > left) || !(bottom > top)) return false;
        plane = {int(left), int(top), int(right - left), int(bottom - top)};
        return true;
    }

    // The alpha of what paint draws, on a clear plane of that size, blurred for a shadow of that
    // blur (an alpha blurred before is taken from the kept planes); null when no plane is made.
    cairo_surface_t* blurredAlphaPlane(int width, int height, double blur, const std::function<void(cairo_t*)>& paint) {
        cairo_surface_t* alpha = writableImageSurface(CAIRO_FORMAT_A8, width, height);
        if (!alpha) return nullptr;
        cairo_t* painter = cairo_create(alpha);
        paint(painter);
        cairo_destroy(painter);
        cairo_surface_flush(alpha);
        BlurAlphaPlaneKept(cairo_image_surface_get_data(alpha), width, height, cairo_image_surface_get_stride(alpha),
                           blur / 2);
        cairo_surface_mark_dirty(alpha);
        return alpha;
    }

    // The shadow's colour, at that alpha, through the blurred plane lying at (x, y) of the
    // device, moved by the offset (y up in base space, down on the device).
    void maskShadowColour(const Shadow& shadow, cairo_surface_t* plane, int x, int y, double alpha) {
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        const Color& c = shadow.color;
        cairo_set_source_rgba(m_cairo, c.red, c.green, c.blue, c.alpha * alpha);
        cairo_mask_surface(m_cairo, plane, x + shadow.offset.width, y - shadow.offset.height);
        cairo_restore(m_cairo);
    }

    // The shadow beneath, then the drawing over it, both at the alpha.
    void compositeShadow(const Shadow& shadow, cairo_pattern_t* drawn, double alpha) {
        // The drawing's alpha, on pixels of the device (a page's are points), blurred. Only the
        // part whose shadow can reach the clip is made: a window redrawing a small damaged band
        // of a shadowed page would otherwise blur the whole window's plane each time.
        ShadowPlane plane;
        if (shadowPlaneFor(shadow, plane)) {
            cairo_surface_t* blurred = blurredAlphaPlane(plane.width, plane.height, shadow.blur, [&](cairo_t* painter) {
                cairo_translate(painter, -plane.x, -plane.y);
                cairo_set_source(painter, drawn);
                cairo_paint(painter);
            });
            if (blurred) {
                maskShadowColour(shadow, blurred, plane.x, plane.y, alpha);
                cairo_surface_destroy(blurred);
            }
        }
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        cairo_set_source(m_cairo, drawn);
        cairo_paint_with_alpha(m_cairo, alpha);
        cairo_restore(m_cairo);
    }

    // The device rectangle of a rectangle's path in base space (y up), exactly as the path's
    // points reach Cairo; false for a path of no points.
    bool deviceRectOf(const Path& baseRect, double& x0, double& y0, double& x1, double& y1) const {
        bool any = false;
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (const PathElement& element : baseRect.elements()) {
            if (element.kind != PathElement::Kind::MoveTo && element.kind != PathElement::Kind::LineTo) continue;
            const Point p = heldInCairoRange(element.p[0]);
            if (!any) minX = maxX = p.x, minY = maxY = p.y, any = true;
            minX = std::min(minX, double(p.x)), maxX = std::max(maxX, double(p.x));
            minY = std::min(minY, double(p.y)), maxY = std::max(maxY, double(p.y));
        }
        // The base transform turns y over: the device's top is the base's largest y.
        x0 = minX, x1 = maxX, y0 = m_height - maxY, y1 = m_height - minY;
        return any;
    }

    bool drawOpaqueRectShadow(const Shadow& shadow, const Path& baseRect) override {
        if (!m_isBitmap || masksApply() || !shadow.casts()) return false;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!deviceRectOf(baseRect, x0, y0, x1, y1)) return false;
        const std::shared_ptr<const RectangleShadowPlane> made =
            RectangleShadowPlaneFor(x0, y0, x1, y1, shadow.blur / 2);
        if (!made) return false;
        const RectangleShadowPlane& plane = *made;
        // Where the plane lands (a fraction of an offset samples between two of its pixels), within
        // the clip.
        const double dx = shadow.offset.width, dy = -shadow.offset.height;
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_save(m_cairo);
        cairo_identity_matrix(m_cairo);
        cairo_clip_extents(m_cairo, &cx0, &cy0, &cx1, &cy1);
        cairo_restore(m_cairo);
        const double sx0 = std::max(std::floor(plane.left() + dx) - 1, std::floor(cx0));
        const double sy0 = std::max(std::floor(plane.top() + dy) - 1, std::floor(cy0));
        const double sx1 = std::min(std::ceil(plane.right() + dx) + 1, std::ceil(cx1));
        const double sy1 = std::min(std::ceil(plane.bottom() + dy) + 1, std::ceil(cy1));
        if (!(sx1 > sx0) || !(sy1 > sy0)) return true;
        // The pixels the rectangle covers whole hide its shadow: it is opaque and drawn next.
        const double hx0 = std::clamp(std::ceil(x0), sx0, sx1), hx1 = std::clamp(std::floor(x1), hx0, sx1);
        const double hy0 = std::clamp(std::ceil(y0), sy0, sy1), hy1 = std::clamp(std::floor(y1), hy0, sy1);
        const bool hides = hx1 > hx0 && hy1 > hy0;
        const struct {
            double x0, y0, x1, y1;
        } strips[4] = {
            {sx0, sy0, sx1, hides ? hy0 : sy1},
            {sx0, hides ? hy1 : sy1, sx1, sy1},
            {sx0, hy0, hides ? hx0 : sx0, hy1},
            {hides ? hx1 : sx1, hy0, sx1, hy1},
        };
        for (const auto& strip : strips) {
            if (!(strip.x1 > strip.x0) || !(strip.y1 > strip.y0)) continue;
            // The plane's pixels the strip samples, a pixel more each way for a fraction.
            const int px = int(std::floor(strip.x0 - dx)) - 1, py = int(std::floor(strip.y0 - dy)) - 1;
            const int width = int(std::ceil(strip.x1 - dx)) + 1 - px, height = int(std::ceil(strip.y1 - dy)) + 1 - py;
            cairo_surface_t* alpha = writableImageSurface(CAIRO_FORMAT_A8, width, height);
            if (!alpha) return false;
            plane.fill(cairo_image_surface_get_data(alpha), cairo_image_surface_get_stride(alpha), px, py, width,
                       height);
            cairo_surface_mark_dirty(alpha);
            cairo_save(m_cairo);
            cairo_identity_matrix(m_cairo);
            cairo_rectangle(m_cairo, strip.x0, strip.y0, strip.x1 - strip.x0, strip.y1 - strip.y0);
            cairo_clip(m_cairo);
            maskShadowColour(shadow, alpha, px, py, 1);
            cairo_restore(m_cairo);
            cairo_surface_destroy(alpha);
        }
        return true;
    }

    // --- kept shadowed drawings ---

    // The surface's pixels that a shadowed drawing of the extent under the clip needs: all the
    // drawing can paint there, and all its shadow can reach, within the surface.
    bool shadowedDrawingBox(const Shadow& shadow, const Rect& baseExtent, const Rect& baseClip, int& x, int& y,
                            int& width, int& height) const {
        const double x0 = std::max(double(baseExtent.origin.x), double(baseClip.origin.x));
        const double y0 = std::max(double(baseExtent.origin.y), double(baseClip.origin.y));
        const double x1 = std::min(double(baseExtent.origin.x) + baseExtent.size.width,
                                   double(baseClip.origin.x) + baseClip.size.width);
        const double y1 = std::min(double(baseExtent.origin.y) + baseExtent.size.height,
                                   double(baseClip.origin.y) + baseClip.size.height);
        if (!(x1 > x0) || !(y1 > y0)) return false;
        const double margin = shadow.casts() ? ShadowBlurReach(shadow.blur) + std::fabs(shadow.offset.width) +
                                                   std::fabs(shadow.offset.height) + 2
                                             : 1;
        const double fullWidth = std::ceil(m_width), fullHeight = std::ceil(m_height);
        const double left = std::max(0.0, std::floor(x0 - margin));
        const double right = std::min(fullWidth, std::ceil(x1 + margin));
        const double top = std::max(0.0, std::floor(m_height - y1 - margin));
        const double bottom = std::min(fullHeight, std::ceil(m_height - y0 + margin));
        if (!(right > left) || !(bottom > top)) return false;
        x = int(left), y = int(top), width = int(right - left), height = int(bottom - top);
        return true;
    }

    void clipToPixelsAround(const Rect& baseExtent) override {
        if (!m_isBitmap) return;
        int x = 0, y = 0, width = 0, height = 0;
        const Rect surface{{0, 0}, {float(m_width), float(m_height)}};
        if (!shadowedDrawingBox(Shadow{}, baseExtent, surface, x, y, width, height)) return;
        cairo_matrix_t was;
        cairo_get_matrix(m_cairo, &was);
        cairo_identity_matrix(m_cairo);
        cairo_new_path(m_cairo);
        cairo_rectangle(m_cairo, x, y, width, height);
        cairo_clip(m_cairo);
        cairo_set_matrix(m_cairo, &was);
    }

    // The clip's part within the box, from the box's corner in base space.
    Rect clipInShadowedBox(const Rect& baseClip, int x, int y, int width, int height) const {
        const double bx0 = x, by0 = m_height - y - height;
        const double x0 = std::max(double(baseClip.origin.x), bx0), y0 = std::max(double(baseClip.origin.y), by0);
        const double x1 = std::min(double(baseClip.origin.x) + baseClip.size.width, bx0 + width);
        const double y1 = std::min(double(baseClip.origin.y) + baseClip.size.height, by0 + height);
        if (!(x1 > x0) || !(y1 > y0)) return {};
        return {{float(x0 - bx0), float(y0 - by0)}, {float(x1 - x0), float(y1 - y0)}};
    }

    Ref<ShadowedDrawing> makeShadowedDrawing(const GraphicsState& state, const Rect& baseExtent, const Rect& baseClip,
                                             const std::function<void(Context*)>& draw,
                                             const Path* opaqueRect) override {
        if (!m_isBitmap || masksApply()) return nullptr;
        int x = 0, y = 0, width = 0, height = 0;
        if (!shadowedDrawingBox(state.shadow, baseExtent, baseClip, x, y, width, height)) return nullptr;
        if (uint64_t(width) * uint64_t(height) > kMostShadowedDrawingPixels) return nullptr;
        // After the box's cheap checks, an opaque rectangle's plane, as drawOpaqueRectShadow makes it for the same
        // pixels.
        std::shared_ptr<const RectangleShadowPlane> madePlane;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (opaqueRect && state.shadow.casts()) {
            if (!deviceRectOf(*opaqueRect, x0, y0, x1, y1)) return nullptr;
            madePlane = RectangleShadowPlaneFor(x0, y0, x1, y1, state.shadow.blur / 2);
            if (!madePlane) return nullptr;
        }
        Ref<Context> drawing = CreateBitmapContext(uint32_t(width), uint32_t(height));
        if (!drawing) return nullptr;
        // The box's pixels are the surface's, moved to its corner: what is drawn there lands on
        // the pixels it would land on here.
        const Transform toBox = Transform::translation(-x, y + height - m_height);
        drawing->setCTM(toBox);
        drawing->clipToRect(baseClip);
        drawing->setCTM(state.ctm.concat(toBox));
        // The layer as beginTransparencyLayer makes it inside the shadow's group: on clear pixels,
        // opaque (the alpha in force is the compositing's, as the group's is).
        drawing->beginTransparencyLayer();
        draw(drawing.get());
        drawing->endTransparencyLayer();
        cairo_surface_t* drawn = static_cast<CairoBackend*>(drawing->backend())->surface();
        cairo_surface_flush(drawn);
        Ref<ShadowedDrawing> kept = make<ShadowedDrawing>();
        kept->pixels = std::make_unique<ShadowedDrawing::Pixels>();
        kept->pixels->drawing = drawing;
        ShadowedDrawing::Pixels& p = *kept->pixels;
        if (state.shadow.casts() && opaqueRect) {
            cairo_surface_t* alpha = writableImageSurface(CAIRO_FORMAT_A8, width, height);
            if (!alpha) return nullptr;
            madePlane->fill(cairo_image_surface_get_data(alpha), cairo_image_surface_get_stride(alpha), x, y, width,
                            height);
            cairo_surface_mark_dirty(alpha);
            kept->pixels->plane = alpha;
            const auto inBox = [](double v, int from, int size) {
                return int(std::clamp(v - from, 0.0, double(size)));
            };
            p.hiddenX0 = inBox(std::ceil(x0), x, width), p.hiddenX1 = inBox(std::floor(x1), x, width);
            p.hiddenY0 = inBox(std::ceil(y0), y, height), p.hiddenY1 = inBox(std::floor(y1), y, height);
            p.drawnX0 = inBox(std::floor(x0), x, width), p.drawnX1 = inBox(std::ceil(x1), x, width);
            p.drawnY0 = inBox(std::floor(y0), y, height), p.drawnY1 = inBox(std::ceil(y1), y, height);
            p.shadowX0 = inBox(madePlane->left(), x, width), p.shadowX1 = inBox(madePlane->right(), x, width);
            p.shadowY0 = inBox(madePlane->top(), y, height), p.shadowY1 = inBox(madePlane->bottom(), y, height);
            p.hiddenOpaque = p.hiddenX1 > p.hiddenX0 && p.hiddenY1 > p.hiddenY0 &&
                             opaqueWithin(drawn, p.hiddenX0, p.hiddenY0, p.hiddenX1, p.hiddenY1);
        } else {
            if (state.shadow.casts()) {
                // The blur of the whole box's alpha: the box holds all the drawing and the blur's
                // reach around it, so this is the plane compositeShadow would blur, whatever its clip.
                cairo_surface_t* alpha = blurredAlphaPlane(width, height, state.shadow.blur, [&](cairo_t* painter) {
                    cairo_set_source_surface(painter, drawn, 0, 0);
                    cairo_paint(painter);
                });
                if (!alpha) return nullptr;
                kept->pixels->plane = alpha;
                alphaBounds(alpha, width, height, p.shadowX0, p.shadowY0, p.shadowX1, p.shadowY1);
            }
            alphaBounds(drawn, width, height, p.drawnX0, p.drawnY0, p.drawnX1, p.drawnY1);
        }
        kept->ctm = state.ctm;
        kept->shadow = state.shadow;
        kept->blend = state.blend;
        kept->x = x, kept->y = y, kept->width = width, kept->height = height;
        kept->clipInBox = clipInShadowedBox(baseClip, x, y, width, height);
        return kept;
    }

    bool drawShadowedDrawing(const ShadowedDrawing& kept, const GraphicsState& state, const Rect& baseExtent,
                             const Rect& baseClip) override {
        if (!m_isBitmap || masksApply() || !kept.pixels || !kept.pixels->drawing) return false;
        const Transform& t = state.ctm;
        const Transform& k = kept.ctm;
        if (!t.movedWholeFrom(k)) return false;
        const double moveX = t.tx - k.tx, moveY = t.ty - k.ty;
        if (!(state.shadow == kept.shadow) || state.blend != kept.blend) return false;
        int x = 0, y = 0, width = 0, height = 0;
        if (!shadowedDrawingBox(state.shadow, baseExtent, baseClip, x, y, width, height)) return false;
        // Base space's y grows upwards, the pixels' downwards.
        if (double(x) != kept.x + moveX || double(y) != kept.y - moveY || width != kept.width || height != kept.height)
            return false;
        if (!(clipInShadowedBox(baseClip, x, y, width, height) == kept.clipInBox)) return false;
        cairo_surface_t* drawn = static_cast<CairoBackend*>(kept.pixels->drawing->backend())->surface();
        // As compositeShadow composites: the shadow's colour through the blurred alpha, moved by
        // the offset, then the drawing over it, both at the alpha in force.
        const ShadowedDrawing::Pixels& p = *kept.pixels;
        // Where an opaque rectangle covers its pixels whole and is composited opaque, it hides its
        // shadow: the shadow is composited only around those pixels.
        const bool hides = p.plane && state.alpha >= 1 && p.hiddenX1 > p.hiddenX0 && p.hiddenY1 > p.hiddenY0;
        const int hx0 = x + p.hiddenX0, hx1 = x + p.hiddenX1, hy0 = y + p.hiddenY0, hy1 = y + p.hiddenY1;
        // The clip to the pixels from (x0, y0) to before (x1, y1) that are not in the hole from
        // (holeX0, holeY0) to before (holeX1, holeY1).
        const auto clipAround = [&](double x0, double y0, double x1, double y1, double holeX0, double holeY0,
                                    double holeX1, double holeY1) {
            cairo_rectangle(m_cairo, x0, y0, x1 - x0, holeY0 - y0);
            cairo_rectangle(m_cairo, x0, holeY1, x1 - x0, y1 - holeY1);
            cairo_rectangle(m_cairo, x0, holeY0, holeX0 - x0, holeY1 - holeY0);
            cairo_rectangle(m_cairo, holeX1, holeY0, x1 - holeX1, holeY1 - holeY0);
            cairo_clip(m_cairo);
        };
        masked([&] {
            // The plane is clear outside its pixels with alpha: the shadow goes only over those.
            if (p.plane && p.shadowX1 > p.shadowX0 && p.shadowY1 > p.shadowY0) {
                cairo_save(m_cairo);
                cairo_identity_matrix(m_cairo);
                // Whole pixels, so that the clip cuts nothing: at a fraction of an offset, a pixel
                // more each way samples the plane's edge.
                const double sx = x + kept.shadow.offset.width, sy = y - kept.shadow.offset.height;
                const double sideX = sx == std::floor(sx) ? 0 : 1, sideY = sy == std::floor(sy) ? 0 : 1;
                const double cx0 = std::floor(sx + p.shadowX0) - sideX, cx1 = std::ceil(sx + p.shadowX1) + sideX;
                const double cy0 = std::floor(sy + p.shadowY0) - sideY, cy1 = std::ceil(sy + p.shadowY1) + sideY;
                cairo_rectangle(m_cairo, cx0, cy0, cx1 - cx0, cy1 - cy0);
                cairo_clip(m_cairo);
                if (hides) {
                    clipAround(x, y, x + width, y + height, hx0, hy0, hx1, hy1);
                    maskShadowColour(kept.shadow, p.plane, x, y, state.alpha);
                } else {
                    // Faded, the drawing hides none of its shadow: where the plane is full, on
                    // whole pixels, the colour is filled there and masked only around it.
                    if (!p.fullFound) p.findFull(width, height);
                    if (sideX == 0 && sideY == 0 && p.fullX1 - p.fullX0 > 2 && p.fullY1 - p.fullY0 > 2) {
                        const int fx0 = int(sx) + p.fullX0, fx1 = int(sx) + p.fullX1;
                        const int fy0 = int(sy) + p.fullY0, fy1 = int(sy) + p.fullY1;
                        cairo_save(m_cairo);
                        cairo_rectangle(m_cairo, fx0, fy0, fx1 - fx0, fy1 - fy0);
                        cairo_clip(m_cairo);
                        const Color& c = kept.shadow.color;
                        cairo_set_source_rgba(m_cairo, c.red, c.green, c.blue, c.alpha * state.alpha);
                        cairo_paint(m_cairo);
                        cairo_restore(m_cairo);
                        // The rest of the whole pixels the plane may reach (all within cx0 to cx1).
                        clipAround(cx0, cy0, cx1, cy1, fx0, fy0, fx1, fy1);
                    }
                    maskShadowColour(kept.shadow, p.plane, x, y, state.alpha);
                }
                cairo_restore(m_cairo);
            }
            // The drawing is clear outside the pixels it reaches: only those are painted.
            if (!(p.drawnX1 > p.drawnX0 && p.drawnY1 > p.drawnY0)) return;
            cairo_save(m_cairo);
            cairo_identity_matrix(m_cairo);
            cairo_rectangle(m_cairo, x + p.drawnX0, y + p.drawnY0, p.drawnX1 - p.drawnX0, p.drawnY1 - p.drawnY0);
            cairo_clip(m_cairo);
            cairo_set_source_surface(m_cairo, drawn, x, y);
            if (hides && p.hiddenOpaque && state.blend == BlendMode::Normal) {
                // Its opaque pixels copied, which is what compositing them opaque gives, and the
                // edges around them composited.
                cairo_save(m_cairo);
                cairo_rectangle(m_cairo, hx0, hy0, hx1 - hx0, hy1 - hy0);
                cairo_clip(m_cairo);
                cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
                cairo_paint(m_cairo);
                cairo_restore(m_cairo);
                clipAround(x + p.drawnX0, y + p.drawnY0, x + p.drawnX1, y + p.drawnY1, hx0, hy0, hx1, hy1);
            }
            cairo_paint_with_alpha(m_cairo, state.alpha);
            cairo_restore(m_cairo);
        });
        return true;
    }

    bool moveBitmapPixels(int x, int y, int width, int height, int dx, int dy) override {
        if (!m_isBitmap) return false;
        cairo_surface_flush(m_surface);
        uint8_t* data = cairo_image_surface_get_data(m_surface);
        const int surfaceWidth = cairo_image_surface_get_width(m_surface);
        const int surfaceHeight = cairo_image_surface_get_height(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        if (!data) return false;
        // Where the moved pixels land: inside the surface, coming from inside the rectangle and
        // the surface.
        const int sx0 = std::max(0, x), sy0 = std::max(0, y);
        const int sx1 = std::min(surfaceWidth, x + width), sy1 = std::min(surfaceHeight, y + height);
        const int x0 = std::max(0, sx0 + dx), y0 = std::max(0, sy0 + dy);
        const int x1 = std::min(surfaceWidth, sx1 + dx), y1 = std::min(surfaceHeight, sy1 + dy);
        if (x1 <= x0 || y1 <= y0) return true;
        const size_t rowBytes = size_t(x1 - x0) * 4;
        const auto moveRow = [&](int row) {
            std::memmove(data + size_t(stride) * row + size_t(x0) * 4,
                         data + size_t(stride) * (row - dy) + size_t(x0 - dx) * 4, rowBytes);
        };
        // Whole rows of a surface without padding lie end to end: one move takes them all.
        if (dx == 0 && rowBytes == size_t(stride))
            std::memmove(data + size_t(stride) * y0, data + size_t(stride) * (y0 - dy), rowBytes * size_t(y1 - y0));
        // Rows taken before they are written over.
        else if (dy > 0)
            for (int row = y1 - 1; row >= y0; --row) moveRow(row);
        else
            for (int row = y0; row < y1; ++row) moveRow(row);
        cairo_surface_mark_dirty_rectangle(m_surface, x0, y0, x1 - x0, y1 - y0);
        return true;
    }

    void clipToMask(const Image& mask, const Transform& imageToBase, bool smooth, bool antialias) override {
        cairo_surface_t* surface = maskSurfaceOf(mask);
        if (!surface) return;
        // Cairo has no clip by a mask: each drawing made while it is set goes into a group of its
        // own, composited through the mask at once (see masked). A group held open until the
        // restore would keep what is drawn off the surface until then.
        m_masks.push_back({surface, imageToBase, m_savedAlphas.size(), m_groupLevel, smooth, antialias});
    }

    void drawImageMask(const Image& mask, const Transform& imageToBase, bool smooth, const Color& color, bool tiled,
                       bool antialias) override {
        if (tiled && m_isPDF && !m_coverageOnly) return paintTiledMaskInColour(mask, imageToBase, smooth, color);
        cairo_surface_t* surface = maskSurfaceOf(mask);
        if (!surface) return;
        masked([&] {
            cairo_save(m_cairo);
            setColor(color);
            setUserMatrix(imageToBase);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
            cairo_pattern_set_extend(pattern, tiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            if (!tiled) {
                cairo_rectangle(m_cairo, 0, 0, mask.width(), mask.height());
                clipWith(antialias);
            }
            cairo_mask(m_cairo, pattern);
            cairo_pattern_destroy(pattern);
            cairo_restore(m_cairo);
        });
        cairo_surface_destroy(surface);
    }

    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, const Transform& ctm, bool extendStart, bool extendEnd) override {
        cairo_pattern_t* pattern =
            cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
        addStops(pattern, gradient);
        // Cairo pads both ends or neither: one end alone is the unpadded gradient with that end's
        // colour filling the start circle, or everything outside the end circle.
        const bool both = extendStart && extendEnd;
        cairo_pattern_set_extend(pattern, both ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        masked([&] {
            paintRadialGradient(gradient, pattern, startCenter, startRadius, endCenter, endRadius, ctm, extendStart,
                                extendEnd);
        });
        cairo_pattern_destroy(pattern);
    }

    void paintRadialGradient(const Gradient& gradient, cairo_pattern_t* pattern, Point startCenter, double startRadius,
                             Point endCenter, double endRadius, const Transform& ctm, bool extendStart,
                             bool extendEnd) {
        const bool both = extendStart && extendEnd;
        cairo_save(m_cairo);
        setUserMatrix(ctm);
        cairo_set_source(m_cairo, pattern);
        paintWithAlpha();
        if (!both && (extendStart || extendEnd)) {
            const GradientStop& stop = extendStart ? gradient.stops.front() : gradient.stops.back();
            setColor(stop.color);
            cairo_new_path(m_cairo);
            if (extendStart) {
                cairo_arc(m_cairo, startCenter.x, startCenter.y, startRadius, 0, 2 * M_PI);
            } else {
                cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_rectangle(m_cairo, -4194304.0, -4194304.0, 8388608.0, 8388608.0);
                cairo_arc(m_cairo, endCenter.x, endCenter.y, endRadius, 0, 2 * M_PI);
            }
            cairo_fill(m_cairo);
        }
        cairo_restore(m_cairo);
    }

    void fill(const Path& path, FillRule rule, const Color& color, bool antialias) override {
        masked([&] {
            setPath(path);
            setColor(color);
            setAntialias(antialias);
            cairo_set_fill_rule(m_cairo,
                                rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(m_cairo);
        });
    }

    void stroke(const Path& path, const Transform& ctm, const LineStyle& line, const Color& color,
                bool antialias) override {
        masked([&] { strokePath(path, ctm, line, color, antialias); });
    }

    void strokePath(const Path& path, const Transform& ctm, const LineStyle& line, const Color& color, bool antialias) {
        setPath(path);
        setColor(color);
        setAntialias(antialias);
        // The pen is measured in user space: the path stays where it was put, the matrix in force
        // at the stroke shapes the pen.
        setUserMatrix(ctm);
        cairo_set_line_width(m_cairo, line.width);
        cairo_set_line_cap(m_cairo, line.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                    : line.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                  : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(m_cairo, line.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                     : line.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                    : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(m_cairo, line.miterLimit);
        cairo_set_dash(m_cairo, line.dashes.data(), int(line.dashes.size()), line.dashPhase);
        cairo_stroke(m_cairo);
        cairo_identity_matrix(m_cairo);
    }

    void setAntialias(bool antialias) {
        cairo_set_antialias(m_cairo, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    }

    // Every clip to a path goes through here with the context's antialiasing, never with what the
    // last fill or stroke left in Cairo's state: without it a clip's box goes to whole units, and a
    // page's cells drawn at a scale under a unit a row lost their cut texts after the first filled
    // cell of their column. (The clips of kept shadows lie on whole pixels, which either keeps.)
    void clipWith(bool antialias) {
        setAntialias(antialias);
        cairo_clip(m_cairo);
    }

    void clip(const Path& path, FillRule rule, bool antialias) override {
        setPath(path);
        cairo_set_fill_rule(m_cairo, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        clipWith(antialias);
    }

    void drawImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) override {
        // Edge pixels are held, not faded into transparency, when the image is scaled.
        paintImage(image, imageToBase, smooth, CAIRO_EXTEND_PAD, antialias);
    }

    void drawTiledImage(const Image& image, const Transform& imageToBase, bool smooth, bool antialias) override {
        paintImage(image, imageToBase, smooth, CAIRO_EXTEND_REPEAT, antialias);
    }

    void drawLinearGradient(const Gradient& gradient, Point start, Point end, const Transform& ctm, bool extendStart,
                            bool extendEnd, bool antialias) override {
        // Cairo extends both ends or neither: an end not extended is cut by a clip across it.
        cairo_pattern_t* pattern = linearPatternOf(gradient, start, end, extendStart || extendEnd);
        masked([&] {
            cairo_save(m_cairo);
            setUserMatrix(ctm);
            if (extendStart != extendEnd) clipToGradientSide(start, end, extendStart, antialias);
            cairo_set_source(m_cairo, pattern);
            paintWithAlpha();
            cairo_restore(m_cairo);
        });
        cairo_pattern_destroy(pattern);
    }

    void fillWithLinearGradient(const Path& path, FillRule rule, const Gradient& gradient, Point start, Point end,
                                const Transform& ctm, bool extendStart, bool extendEnd, bool antialias) override {
        // One end extended and not the other needs a clip across the gradient as well.
        if (extendStart != extendEnd) {
            DrawingBackend::fillWithLinearGradient(path, rule, gradient, start, end, ctm, extendStart, extendEnd,
                                                   antialias);
            return;
        }
        cairo_pattern_t* pattern = linearPatternOf(gradient, start, end, extendStart, m_alpha);
        masked([&] {
            setPath(path);
            setAntialias(antialias);
            cairo_set_fill_rule(m_cairo,
                                rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            // The pattern takes the user space in force when it is set; the path is already placed.
            setUserMatrix(ctm);
            cairo_set_source(m_cairo, pattern);
            cairo_fill(m_cairo);
            cairo_identity_matrix(m_cairo);
        });
        cairo_pattern_destroy(pattern);
    }

    void drawGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool antialias) override {
        if (!glyphSizeDrawable(ctm.concat(m_base), run.pointSize)) return;
        masked([&] { showGlyphs(run, ctm, color, antialias); });
    }

    void showGlyphs(const GlyphRun& run, const Transform& ctm, const Color& color, bool antialias) {
        // Refilled for each run: a page's runs would otherwise make and free an array each. Only
        // grown, never cut to the run: each run longer than the one before had its new glyphs
        // zeroed before they were written.
        const size_t count = run.glyphs.size();
        if (m_glyphs.size() < count) m_glyphs.resize(count);
        const uint32_t* ids = run.glyphs.data();
        const Point* places = run.positions.data();
        cairo_glyph_t* to = m_glyphs.data();
        double shiftY = 0;
        const double size = runFontSize(run, ctm, shiftY);
        // Cairo records a run under any matrix but the identity at a cost of its own (about 850
        // instructions a run of a page's text). A run only moved, as each line of a page is, is
        // given in the base space instead, moved as Cairo's own translation moves glyphs: the
        // same numbers reach the surface.
        const Transform userToBase = ctm.concat(m_base);
        const bool moved = userToBase.a == 1 && userToBase.b == 0 && userToBase.c == 0 && userToBase.d == 1;
        if (moved) {
            const double dx = 0.0 + userToBase.tx, dy = 0.0 + userToBase.ty;
            for (size_t i = 0; i < count; ++i) to[i] = {ids[i], places[i].x + dx, (places[i].y + shiftY) + dy};
        } else {
            for (size_t i = 0; i < count; ++i) to[i] = {ids[i], places[i].x, places[i].y + shiftY};
        }
        // Nothing saved around the run: every other operation sets the source and the matrix it
        // draws with, and none reads the font. The font is left set from run to run, which lets
        // Cairo keep the scaled font it found for the last run where the next has the same face,
        // size and options (each setter returns early on what is already set; the size goes as a
        // matrix, whose setter does, and is the matrix the size would make).
        if (moved) cairo_identity_matrix(m_cairo);
        else setUserMatrix(ctm);
        setColor(color);
        cairo_set_font_face(m_cairo, m_isPDF ? pdfCairoFaceFor(run.face) : cairoFaceFor(run.face));
        cairo_matrix_t fontMatrix;
        cairo_matrix_init_scale(&fontMatrix, size, size);
        cairo_set_font_matrix(m_cairo, &fontMatrix);
        cairo_set_font_options(m_cairo, glyphFontOptions(antialias));
        {
            // HarfBuzz shapes with the same FreeType face on other threads.
            std::lock_guard<std::mutex> guard(run.face->faceLock());
            if (!m_isBitmap && !run.text.empty() && cairo_surface_has_show_text_glyphs(m_surface)) {
                // The run's text goes with its glyphs, so that a reader of the PDF finds it as it
                // was written (ligatures, fallbacks and all) rather than guessing from the face.
                // The PDF writes a cluster of one glyph for its own characters as that glyph and
                // wraps any other in a replacement text, which costs it many times more: a run
                // that says where each glyph's characters begin is written glyph by glyph.
                std::string utf8;
                std::vector<cairo_text_cluster_t> clusters;
                bool backward = false;
                glyphTextClusters(run, utf8, clusters, backward);
                if (m_isPDF) placeForPDFReaders(run, to, count, size, clusters, backward);
                cairo_show_text_glyphs(m_cairo, utf8.data(), int(utf8.size()), to, int(count), clusters.data(),
                                       int(clusters.size()),
                                       backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0));
            } else {
                if (m_isPDF) placeForPDFReaders(run, to, count, size, {}, false);
                cairo_show_glyphs(m_cairo, to, int(count));
            }
        }
        if (!moved) cairo_identity_matrix(m_cairo);
    }

    // A PDF reader places each glyph after the one before by the glyph's width in the font's
    // widths, which the PDF surface writes cut down to whole thousandths of the em (a 12-point
    // DejaVu Sans dot of 0.31787 em as 0.317), while it counts the glyph's exact advance when it
    // works out the moves between glyphs. Along a string of glyphs the reader's places so fall
    // behind the drawn ones, about a point over a contents line's hundred dots, and pdftotext
    // reads a space between the leader and its page number. Each glyph of a run is given the
    // shortfall of the glyphs before it, so that the move the surface writes brings the reader
    // (and a viewer, which draws the glyphs where the reader places them) to the glyph's own
    // place. The count starts again where the surface writes a place whole: at the run's start
    // (a run on one line after another may go on from the last one's string, whose shortfall is
    // left) and where a glyph lies more than ten ems from the end of the one before. The glyphs
    // are counted in the order the surface writes them: a run whose clusters go backward
    // (right-to-left text) is written cluster by cluster from its last glyphs, each cluster's
    // glyphs in their own order. Only TrueType outlines: their widths are written so. A face's
    // advances and whether it is TrueType are looked up once a document: asked of FreeType for
    // every glyph, they took nearly a tenth of a long document's conversion.
    struct WrittenWidths {
        bool trueType = false;
        // Of each glyph, in ems: its advance and what the surface's width for it falls short by;
        // a negative advance until asked for.
        std::vector<std::pair<double, double>> advance;
    };

    WrittenWidths* writtenWidthsOf(FT_Face face) {
        auto found = m_writtenWidths.find(face);
        if (found != m_writtenWidths.end()) return &found->second;
        WrittenWidths& widths = m_writtenWidths[face];
        FT_ULong length = 0;
        widths.trueType = (face->face_flags & FT_FACE_FLAG_SCALABLE) && face->units_per_EM != 0 &&
                          FT_Load_Sfnt_Table(face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &length) == 0 &&
                          length != 0;
        if (widths.trueType) widths.advance.assign(size_t(std::max<FT_Long>(face->num_glyphs, 0)), {-1.0, 0.0});
        return &widths;
    }

    void placeForPDFReaders(const GlyphRun& run, cairo_glyph_t* glyphs, size_t count, double size,
                            const std::vector<cairo_text_cluster_t>& clusters, bool backward) {
        FT_Face face = run.face->freetypeFace();
        if (!face || count < 2) return;
        WrittenWidths* widths = writtenWidthsOf(face);
        if (!widths->trueType) return;
        std::vector<size_t>& order = m_writtenOrder;
        order.clear();
        if (backward) {
            size_t end = count;
            for (const cairo_text_cluster_t& cluster : clusters) {
                const size_t glyphsOf = std::min(size_t(std::max(cluster.num_glyphs, 0)), end);
                for (size_t i = end - glyphsOf; i < end; ++i) order.push_back(i);
                end -= glyphsOf;
            }
            if (order.size() != count) return;
        }
        const double em = double(face->units_per_EM), far = 10 * size;
        std::pair<double, double>* const table = widths->advance.data();
        const size_t tableSize = widths->advance.size();
        double behind = 0;
        for (size_t n = 0; n < count; ++n) {
            cairo_glyph_t& glyph = glyphs[backward ? order[n] : n];
            std::pair<double, double> known{-1.0, 0.0};
            if (glyph.index < tableSize) known = table[glyph.index];
            if (known.first < 0) {
                FT_Fixed units = 0;
                if (FT_Get_Advance(face, FT_UInt(glyph.index), FT_LOAD_NO_SCALE, &units) != 0) return;
                const double advance = double(units) / em;
                known = {advance, advance - std::floor(advance * 1000.0 + 1e-9) / 1000.0};
                if (glyph.index < tableSize) table[glyph.index] = known;
            }
            // Whether the surface writes the next glyph's place whole.
            bool fresh = n + 1 == count;
            if (!fresh) {
                const cairo_glyph_t& next = glyphs[backward ? order[n + 1] : n + 1];
                fresh = std::fabs(next.x - (glyph.x + known.first * size)) > far || next.y != glyph.y;
            }
            glyph.x += behind;
            behind = fresh ? 0 : behind + known.second * size;
        }
    }

    // The PDF surface places a run relative to the text position it wrote last, at six decimals
    // of the size, unless the run's font scale differs from the last run's: then it writes the
    // run's position whole. Relative moves lose up to 5e-7 of the size each, and down a page of
    // two columns the losses differ, so lines on one baseline come out 1e-5 pt apart; a reader
    // that orders lines by their height then reads the second column's line first. A run that
    // starts on another line than the last run ended on is given the other of two sizes, the
    // size or one larger by 1e-12 of it, which the surface writes as the same number: so each
    // line stands where it was drawn, and runs along one line stay in one string of glyphs. One
    // face keeps one embedded font, its outlines shared by every size.
    //
    // Written whole, a line costs the surface a text matrix of six numbers; moved from the line
    // before, two. A reader adds the moves in binary, though, so a line reached by moves stands a
    // unit in the last place from one written whole at the same height: only where no two lines
    // share a baseline (the page's drawer says so) may a line be moved to. There the baseline is
    // put on a grid (shiftY, in user space) on which both its height, at six decimals of a point,
    // and the move, at six decimals of the size, are written exactly, so each line still stands
    // within the grid's step of where it was drawn; a line that begins elsewhere across than the
    // last one began is written whole.
    double runFontSize(const GlyphRun& run, const Transform& ctm, double& shiftY) {
        shiftY = 0;
        if (!m_isPDF || run.positions.empty()) return run.pointSize;
        const Point start = ctm.apply(run.positions.front()), end = ctm.apply(run.positions.back());
        const double startY = start.y, endY = end.y;
        const bool newLine = !m_lastRunEndY || std::fabs(startY - *m_lastRunEndY) > 1e-9;
        m_lastRunEndY = endY;
        const double step = m_textSideBySide ? 0 : baselineGridStep(run, ctm);
        if (step > 0) shiftY = (std::round(startY / step) * step - startY) / ctm.d;
        if (newLine) {
            const bool movable = step > 0 && m_lastLineStartX && *m_lastLineStartX == start.x;
            if (!movable) m_nudgeRunSize = !m_nudgeRunSize;
            if (step > 0) m_lastLineStartX = start.x;
            else m_lastLineStartX.reset();
        }
        return m_nudgeRunSize ? run.pointSize * (1 + 1e-12) : run.pointSize;
    }

    // The finest step k * size / 1,000,000 pt, k one of a few small whole numbers, that is itself
    // a whole number of millionths of a point; none (0) for a size no such k makes whole, or for
    // a run that is turned, slanted or stretched, whose moves are not the baseline's alone.
    static double baselineGridStep(const GlyphRun& run, const Transform& ctm) {
        if (ctm.b != 0 || ctm.c != 0 || ctm.d == 0 || std::fabs(ctm.a) != std::fabs(ctm.d)) return 0;
        const double size = run.pointSize * std::fabs(ctm.d);
        for (const int k : {1, 2, 4, 5, 8, 10}) {
            const double millionths = size * k;
            if (std::fabs(millionths - std::round(millionths)) < 1e-9 && millionths >= 1)
                return std::round(millionths) / 1e6;
        }
        return 0;
    }

    // Unhinted glyphs, grey or unsmoothed; made once, as every run sets them.
    const cairo_font_options_t* glyphFontOptions(bool antialias) {
        cairo_font_options_t*& options = m_glyphOptions[antialias ? 1 : 0];
        if (!options) {
            options = cairo_font_options_create();
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        }
        return options;
    }

    Ref<Image> makeImage() override {
        if (!m_isBitmap) return nullptr;
        cairo_surface_flush(m_surface);
        const int width = cairo_image_surface_get_width(m_surface);
        const int height = cairo_image_surface_get_height(m_surface);
        const int stride = cairo_image_surface_get_stride(m_surface);
        const uint8_t* data = cairo_image_surface_get_data(m_surface);
        if (!data || width <= 0 || height <= 0) return nullptr;
        return Image::create(uint32_t(width), uint32_t(height), ImageFormat::ARGB32, uint32_t(stride), data,
                             size_t(stride) * height);
    }

    bool pictureBounds(Rect& bounds) const override {
        bounds = {{0, 0}, {float(m_width), float(m_height)}};
        return true;
    }
    bool isPixelSurface() const override { return m_isBitmap; }

    bool beginPage(double width, double height) override {
        if (!m_isDocument || !vectorSizeAllowed(width, height)) return false;
        if (m_pageOpen) endPage();
        cairo_pdf_surface_set_size(m_surface, width, height);
        m_width = width;
        m_height = height;
        m_base = {1, 0, 0, -1, 0, height};
        m_pageOpen = true;
        m_textSideBySide = true;
        m_lastLineStartX.reset();
        return ok();
    }

    void setTextSideBySide(bool sideBySide) override { m_textSideBySide = sideBySide; }

    bool endPage() override {
        if (!m_pageOpen) return false;
        unwindState();
        cairo_show_page(m_cairo);
        m_pageOpen = false;
        return ok();
    }

    // A document's pages end with the surface; a page not ended is ended here.
    void setDocument() { m_isDocument = true; }
    cairo_surface_t* surface() const { return m_surface; }

    bool finish() override {
        if (m_pageOpen) endPage();
        unwindState();
        cairo_surface_finish(m_surface);
        return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS && !(m_writeFailed && *m_writeFailed);
    }

private:
    // What is still open is composited, and every save restored.
    void unwindState() {
        while (!m_shadows.empty()) endShadow();
        while (!m_layers.empty()) endTransparencyLayer();
        while (!m_masks.empty()) dropMask();
        while (!m_savedAlphas.empty()) restore();
    }

    bool drawWithCairo(const Transform& ctm, const std::function<void(void* cairo)>& draw) override {
        masked([&] {
            cairo_save(m_cairo);
            setUserMatrix(ctm);
            cairo_new_path(m_cairo);
            draw(m_cairo);
            cairo_restore(m_cairo);
        });
        return true;
    }

    void setUserMatrix(const Transform& ctm) {
        const cairo_matrix_t m = cairoMatrixOf(ctm.concat(m_base));
        cairo_set_matrix(m_cairo, &m);
    }

    // Cairo keeps device coordinates in 24.8 fixed point: a point past 2^23 pixels wraps to the
    // other side, and a clip of such wrapped figures has crashed its filling. Points are held
    // within 2^22 pixels of the base space's origin, far outside any surface: a figure reaching
    // that far is bent out there, where wrapping made it another figure.
    static Point heldInCairoRange(Point p) {
        static constexpr float kFarthest = 4194304.0f;
        const auto hold = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kFarthest, kFarthest); };
        return {hold(p.x), hold(p.y)};
    }

    void setPath(const Path& path) {
        const cairo_matrix_t m = cairoMatrixOf(m_base);
        cairo_set_matrix(m_cairo, &m);
        cairo_new_path(m_cairo);
        Point current;
        for (const PathElement& element : path.elements()) {
            PathElement e = element;
            for (Point& p : e.p) p = heldInCairoRange(p);
            switch (e.kind) {
                case PathElement::Kind::MoveTo:
                    cairo_move_to(m_cairo, e.p[0].x, e.p[0].y);
                    current = e.p[0];
                    break;
                case PathElement::Kind::LineTo:
                    cairo_line_to(m_cairo, e.p[0].x, e.p[0].y);
                    current = e.p[0];
                    break;
                case PathElement::Kind::QuadTo: {
                    // The cubic that traces the quadratic exactly.
                    const double c1x = current.x + 2.0 / 3 * (e.p[0].x - current.x);
                    const double c1y = current.y + 2.0 / 3 * (e.p[0].y - current.y);
                    const double c2x = e.p[1].x + 2.0 / 3 * (e.p[0].x - e.p[1].x);
                    const double c2y = e.p[1].y + 2.0 / 3 * (e.p[0].y - e.p[1].y);
                    cairo_curve_to(m_cairo, c1x, c1y, c2x, c2y, e.p[1].x, e.p[1].y);
                    current = e.p[1];
                    break;
                }
                case PathElement::Kind::CurveTo:
                    cairo_curve_to(m_cairo, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
                    current = e.p[2];
                    break;
                case PathElement::Kind::Close: cairo_close_path(m_cairo); break;
            }
        }
        cairo_identity_matrix(m_cairo);
    }

    // FreeType holds a size in whole pixels per em below 65,536; Cairo, refused a larger one, puts
    // the context in error (nothing more draws on it) and loses the scaled font's glyph table. An
    // em that large is far wider than any page, so such a run is left out. The sizes are the ones
    // Cairo asks for: the length of the em's x axis on the device and the em's area over it.
    static bool glyphSizeDrawable(const Transform& userToDevice, double pointSize) {
        constexpr double kLargestEmPixels = 65535.0;
        const double across = std::hypot(userToDevice.a, userToDevice.b) * std::fabs(pointSize);
        const double area = std::fabs(userToDevice.determinant()) * pointSize * pointSize;
        if (!std::isfinite(across) || !std::isfinite(area) || across >= kLargestEmPixels) return false;
        return across == 0 || area / across < kLargestEmPixels;
    }

    // The image placed in user space; padded, it covers its own rectangle, repeated the clip.
    void paintImage(const Image& image, const Transform& imageToBase, bool smooth, cairo_extend_t extend,
                    bool antialias) {
        cairo_surface_t* source = imageSurfaceOf(image);
        if (!source) return;
        if (m_isPDF && !image.encodedOrigin()) keyByPixels(source, image);
        masked([&] { paintImageSurface(source, image, imageToBase, smooth, extend, antialias); });
        cairo_surface_destroy(source);
    }

    void paintImageSurface(cairo_surface_t* source, const Image& image, const Transform& imageToBase, bool smooth,
                           cairo_extend_t extend, bool antialias) {
        cairo_save(m_cairo);
        setUserMatrix(imageToBase);
        cairo_set_source_surface(m_cairo, source, 0, 0);
        cairo_pattern_t* pattern = cairo_get_source(m_cairo);
        // A PDF viewer samples the picture itself, inside the same clip: padding there gains
        // nothing, and Cairo writes a padded picture as a new image of its own, pixels and not the
        // JPEG, once for every use.
        if (m_isPDF && extend == CAIRO_EXTEND_PAD) extend = CAIRO_EXTEND_NONE;
        cairo_pattern_set_extend(pattern, extend);
        cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        if (extend != CAIRO_EXTEND_REPEAT) {
            cairo_rectangle(m_cairo, 0, 0, image.width(), image.height());
            clipWith(antialias);
        }
        paintWithAlpha();
        cairo_restore(m_cairo);
    }

    void paintWithAlpha() {
        if (m_alpha >= 1 || m_coverageOnly) cairo_paint(m_cairo);
        else cairo_paint_with_alpha(m_cairo, m_alpha);
    }

    // Each stop's own alpha, and the state's when it is a fill's pattern.
    void addStops(cairo_pattern_t* pattern, const Gradient& gradient, double alpha = 1) const {
        for (const GradientStop& stop : gradient.stops)
            cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.red,
                                              stop.color.green, stop.color.blue, stop.color.alpha * alpha);
    }

    cairo_pattern_t* linearPatternOf(const Gradient& gradient, Point start, Point end, bool extend,
                                     double alpha = 1) const {
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        addStops(pattern, gradient, alpha);
        cairo_pattern_set_extend(pattern, extend ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        return pattern;
    }

    void setColor(const Color& c) {
        cairo_set_source_rgba(m_cairo, c.red, c.green, c.blue, m_coverageOnly ? 1 : c.alpha * m_alpha);
    }

    static cairo_operator_t cairoOperatorOf(BlendMode mode) {
        switch (mode) {
            case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
            case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
            case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
            case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
            case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
            case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
            case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
            case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
            case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        }
        return CAIRO_OPERATOR_OVER;
    }

    void dropMask() {
        cairo_surface_destroy(m_masks.back().surface);
        m_masks.pop_back();
    }

    // Whether masks apply to what is drawn now: those set at the level of groups (layers and
    // shadows) that drawing goes into. A group begun under a mask takes it as a whole when it ends.
    bool masksApply() const {
        for (const ActiveMask& mask : m_masks)
            if (mask.level == m_groupLevel) return true;
        return false;
    }

    // Runs draw, through the masks that apply: into a group of its own, composited through them
    // with the operator in force.
    template <class Draw>
    void masked(Draw draw) {
        if (!masksApply()) {
            draw();
            return;
        }
        cairo_push_group(m_cairo);
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        draw();
        cairo_pattern_t* drawn = cairo_pop_group(m_cairo);
        const cairo_operator_t op = cairo_get_operator(m_cairo);
        cairo_pattern_t* coverage = nullptr;
        if (op == CAIRO_OPERATOR_SOURCE || op == CAIRO_OPERATOR_CLEAR) {
            // What a copy or a clear replaces is where the drawing reaches, whatever its alpha:
            // the drawing again with its colours opaque.
            cairo_push_group(m_cairo);
            cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
            m_coverageOnly = true;
            draw();
            m_coverageOnly = false;
            coverage = cairo_pop_group(m_cairo);
        }
        compositeThroughMasks(drawn, coverage, 1, op);
        cairo_pattern_destroy(drawn);
        if (coverage) cairo_pattern_destroy(coverage);
    }

    // The drawn group at that alpha through every mask that applies, onto the target with the
    // operator. A copy or a clear replaces what is there only where the coverage (the drawn group
    // when none is given) and the masks reach, as it would without a mask.
    void compositeThroughMasks(cairo_pattern_t* drawn, cairo_pattern_t* coverage, double alpha, cairo_operator_t op) {
        std::vector<const ActiveMask*> masks;
        for (const ActiveMask& mask : m_masks)
            if (mask.level == m_groupLevel) masks.push_back(&mask);
        // Every mask but the last, and the alpha, are taken into the patterns first.
        // One group through a mask, or at an alpha, into another; the pattern is released after the
        // group it was painted into (Cairo's SVG surface loses memory when the last reference to a
        // group goes inside cairo_pop_group).
        const auto narrowedOnce = [&](cairo_pattern_t* pattern, const ActiveMask* mask, double by) {
            cairo_push_group(m_cairo);
            cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
            cairo_set_source(m_cairo, pattern);
            if (mask) maskWith(*mask);
            else cairo_paint_with_alpha(m_cairo, by);
            cairo_pattern_t* result = cairo_pop_group(m_cairo);
            cairo_pattern_destroy(pattern);
            return result;
        };
        const auto narrowed = [&](cairo_pattern_t* pattern, double by) {
            cairo_pattern_t* result = cairo_pattern_reference(pattern);
            if (by < 1) result = narrowedOnce(result, nullptr, by);
            for (size_t i = 0; i + 1 < masks.size(); ++i) result = narrowedOnce(result, masks[i], 1);
            return result;
        };
        cairo_pattern_t* source = narrowed(drawn, alpha);
        cairo_save(m_cairo);
        if (op == CAIRO_OPERATOR_SOURCE || op == CAIRO_OPERATOR_CLEAR) {
            cairo_pattern_t* reach = narrowed(coverage ? coverage : drawn, coverage ? 1 : alpha);
            cairo_set_source(m_cairo, reach);
            cairo_set_operator(m_cairo, CAIRO_OPERATOR_DEST_OUT);
            maskWith(*masks.back());
            cairo_pattern_destroy(reach);
            if (op == CAIRO_OPERATOR_SOURCE) {
                cairo_set_source(m_cairo, source);
                cairo_set_operator(m_cairo, CAIRO_OPERATOR_ADD);
                maskWith(*masks.back());
            }
        } else {
            cairo_set_source(m_cairo, source);
            cairo_set_operator(m_cairo, op);
            maskWith(*masks.back());
        }
        cairo_restore(m_cairo);
        cairo_pattern_destroy(source);
    }

    // The source painted through the mask, placed where it was set. As an image drawn, its edge
    // pixels are held to its rectangle rather than faded when it is scaled.
    void maskWith(const ActiveMask& mask) {
        cairo_save(m_cairo);
        const cairo_matrix_t m = cairoMatrixOf(mask.imageToBase.concat(m_base));
        cairo_set_matrix(m_cairo, &m);
        cairo_rectangle(m_cairo, 0, 0, cairo_image_surface_get_width(mask.surface),
                        cairo_image_surface_get_height(mask.surface));
        clipWith(mask.antialias);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.surface);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, mask.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_mask(m_cairo, pattern);
        cairo_pattern_destroy(pattern);
        cairo_restore(m_cairo);
    }

    // A new image surface ready for its pixels to be written; none when Cairo makes none.
    static cairo_surface_t* writableImageSurface(cairo_format_t format, int width, int height) {
        cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
        cairo_surface_flush(surface);
        return surface;
    }

    // An alpha-only surface of what the image lets through as a mask.
    // A PDF's repeated mask (a pattern fill's cells) as the colour over each cell's coverage, a
    // picture repeated as a source: the PDF surface writes a mask repeated by cairo_mask as
    // nothing a reader shows.
    void paintTiledMaskInColour(const Image& mask, const Transform& imageToBase, bool smooth, const Color& color) {
        const int width = int(mask.width()), height = int(mask.height());
        cairo_surface_t* cell = writableImageSurface(CAIRO_FORMAT_ARGB32, width, height);
        if (!cell) return;
        uint8_t* target = cairo_image_surface_get_data(cell);
        const int stride = cairo_image_surface_get_stride(cell);
        const double alpha = std::clamp(color.alpha, 0.0, 1.0);
        const auto channel = [](double value, double coverage) {
            return uint32_t(std::lround(std::clamp(value, 0.0, 1.0) * coverage * 255));
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Premultiplied, as Cairo's pixels are.
                const double coverage = alpha * mask.maskCoverageAt(uint32_t(x), uint32_t(y)) / 255.0;
                const uint32_t pixel = channel(1, coverage) << 24 | channel(color.red, coverage) << 16 |
                                       channel(color.green, coverage) << 8 | channel(color.blue, coverage);
                std::memcpy(target + size_t(stride) * y + size_t(x) * 4, &pixel, 4);
            }
        cairo_surface_mark_dirty(cell);
        masked([&] {
            cairo_save(m_cairo);
            setUserMatrix(imageToBase);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_set_source(m_cairo, pattern);
            paintWithAlpha();
            cairo_pattern_destroy(pattern);
            cairo_restore(m_cairo);
        });
        cairo_surface_destroy(cell);
    }

    static cairo_surface_t* maskSurfaceOf(const Image& image) {
        const int width = int(image.width()), height = int(image.height());
        cairo_surface_t* surface = writableImageSurface(CAIRO_FORMAT_A8, width, height);
        if (!surface) return nullptr;
        uint8_t* target = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                target[size_t(stride) * y + x] = image.maskCoverageAt(uint32_t(x), uint32_t(y));
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    // The half-plane on the extended side of the gradient's far end (or near end), so that a pad
    // shows on that side only.
    void clipToGradientSide(Point start, Point end, bool keepStartSide, bool antialias) {
        const double dx = end.x - start.x, dy = end.y - start.y;
        const double length = std::hypot(dx, dy);
        if (length == 0) return;
        const double ux = dx / length, uy = dy / length, far = 1e6;
        // Everything up to the end (when the start is extended) or from the start on.
        const Point anchor = keepStartSide ? end : start;
        const double sign = keepStartSide ? -1 : 1;
        const double ax = anchor.x, ay = anchor.y;
        cairo_new_path(m_cairo);
        cairo_move_to(m_cairo, ax - uy * far, ay + ux * far);
        cairo_line_to(m_cairo, ax + uy * far, ay - ux * far);
        cairo_line_to(m_cairo, ax + uy * far + sign * ux * far, ay - ux * far + sign * uy * far);
        cairo_line_to(m_cairo, ax - uy * far + sign * ux * far, ay + ux * far + sign * uy * far);
        cairo_close_path(m_cairo);
        clipWith(antialias);
    }

    // The image's encoded picture, where it has one, as the surface's MIME data: the PDF surface
    // writes the pixels of every surface with the same unique id once, whichever pages draw them,
    // and a JPEG's own bytes in place of the pixels. The image is held while the surface lives.
    static cairo_surface_t* withEncodedOrigin(cairo_surface_t* surface, const Image& image) {
        const Image::EncodedOrigin* origin = image.encodedOrigin();
        if (!surface || !origin) return surface;
        const auto attach = [&](const char* type, const uint8_t* bytes, size_t length) {
            image.retain();
            if (cairo_surface_set_mime_data(
                    surface, type, bytes, length, [](void* held) { static_cast<Image*>(held)->release(); },
                    const_cast<Image*>(&image)) != CAIRO_STATUS_SUCCESS)
                image.release();
        };
        attach(CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const uint8_t*>(origin->key.data()), origin->key.size());
        if (origin->jpeg) attach(CAIRO_MIME_TYPE_JPEG, origin->bytes.data(), origin->bytes.size());
        return surface;
    }

    // A picture made while drawing (a metafile's bitmap, played again for each page that shows
    // it) has no encoded origin to be known by: the PDF holds it once all the same, known by its
    // pixels' SHA-256 with its size and layout.
    static void keyByPixels(cairo_surface_t* surface, const Image& image) {
        const size_t length = size_t(image.bytesPerRow()) * image.height();
        if (!image.bytes() || length == 0) return;
        const std::array<uint8_t, 32> digest = crypto::SHA256(image.bytes(), length);
        auto* key = new std::string("tsr-pixels-");
        static const char* const kHex = "0123456789abcdef";
        for (const uint8_t byte : digest) *key += {kHex[byte >> 4], kHex[byte & 15]};
        *key += "-" + std::to_string(image.width()) + "x" + std::to_string(image.height()) + "-" +
                std::to_string(image.bytesPerRow()) + "-" + std::to_string(int(image.format()));
        if (cairo_surface_set_mime_data(
                surface, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const uint8_t*>(key->data()), key->size(),
                [](void* held) { delete static_cast<std::string*>(held); }, key) != CAIRO_STATUS_SUCCESS)
            delete key;
    }

    static cairo_surface_t* imageSurfaceOf(const Image& image) {
        return withEncodedOrigin(pixelSurfaceOf(image), image);
    }

    static cairo_surface_t* pixelSurfaceOf(const Image& image) {
        const int width = int(image.width()), height = int(image.height());
        const cairo_format_t format = image.format() == ImageFormat::ARGB32 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
        const bool cairoWords = image.format() == ImageFormat::ARGB32 || image.format() == ImageFormat::RGB24;
        if (cairoWords && int(image.bytesPerRow()) == cairo_format_stride_for_width(format, width)) {
            // An image's pixels never change: Cairo reads them where they are rather than from a
            // copy made for each drawing, and the surface keeps the image as long as Cairo keeps
            // the surface (a PDF page, until it ends).
            static cairo_user_data_key_t imageKey;
            cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(image.bytes()), format,
                                                                           width, height, int(image.bytesPerRow()));
            image.retain();
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                cairo_surface_set_user_data(surface, &imageKey, const_cast<Image*>(&image), [](void* held) {
                    static_cast<Image*>(held)->release();
                }) == CAIRO_STATUS_SUCCESS)
                return surface;
            image.release();
            cairo_surface_destroy(surface);
        }
        cairo_surface_t* surface = writableImageSurface(format, width, height);
        if (!surface) return nullptr;
        uint8_t* target = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const uint8_t* source = image.bytes() + size_t(image.bytesPerRow()) * y;
            uint8_t* row = target + size_t(stride) * y;
            if (cairoWords) {
                std::memcpy(row, source, size_t(width) * 4);
                continue;
            }
            for (int x = 0; x < width; ++x) {
                uint8_t rgba[4];
                image.pixelAt(uint32_t(x), uint32_t(y), rgba);
                const uint32_t word = 0xFF000000u | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
                std::memcpy(row + size_t(x) * 4, &word, 4);
            }
        }
        cairo_surface_mark_dirty(surface);
        return surface;
    }

    // Declared first, so that the surface, which may write when destroyed, goes before them.
    std::unique_ptr<VectorWriter> m_writer;
    std::shared_ptr<bool> m_writeFailed;
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    Transform m_base;
    double m_width;
    double m_height;
    bool m_isBitmap;
    bool m_isPDF;
    bool m_nudgeRunSize = false;
    std::optional<double> m_lastRunEndY;
    bool m_textSideBySide = true;
    std::optional<double> m_lastLineStartX;  // where the last line moved to began, across
    bool m_isDocument = false;
    bool m_pageOpen = false;
    cairo_font_options_t* m_glyphOptions[2] = {nullptr, nullptr};
    std::vector<cairo_glyph_t> m_glyphs;  // the run being shown, in Cairo's form
    std::unordered_map<FT_Face, WrittenWidths> m_writtenWidths;  // the faces a PDF's runs were set in
    std::vector<size_t> m_writtenOrder;
    double m_alpha = 1;
    std::vector<double> m_savedAlphas;
    struct ActiveMask {
        cairo_surface_t* surface;
        Transform imageToBase;
        size_t depth;  // the saves in force when it was set
        int level;  // the groups open when it was set
        bool smooth;
        bool antialias;  // the context's when it was set: its rectangle's clip takes it
    };
    std::vector<ActiveMask> m_masks;
    int m_groupLevel = 0;
    // Set while a drawing is made again for where it reaches: colours are opaque.
    bool m_coverageOnly = false;
    struct LayerComposite {
        double alpha;
        BlendMode mode;
    };
    std::vector<LayerComposite> m_layers;
    // A shadow's group, at the level it opened, and the alpha of the layer it holds (see
    // beginTransparencyLayer), which it is composited with.
    struct ShadowGroup {
        Shadow shadow;
        int level = 0;
        double alpha = 1;
        bool holdsLayer = false;
    };
    std::vector<ShadowGroup> m_shadows;
};

Ref<Context> contextOverSurface(std::unique_ptr<CairoBackend> backend, double height) {
    if (!backend->ok()) return nullptr;
    return make<Context>(std::move(backend), FlippedTransform(height));
}

// What a vector surface's stream callback holds: the caller's writer and whether it failed.
struct VectorStream {
    VectorWriter* writer;
    bool* failed;
};

cairo_status_t writeVectorBytes(void* closure, const unsigned char* bytes, unsigned int length) {
    auto* stream = static_cast<VectorStream*>(closure);
    if (*stream->failed || !(*stream->writer)(bytes, length)) {
        *stream->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

template <class MakeSurface>
Ref<Context> vectorContext(VectorWriter writer, double width, double height, MakeSurface makeSurface) {
    if (!vectorSizeAllowed(width, height) || !writer) return nullptr;
    auto ownedWriter = std::make_unique<VectorWriter>(std::move(writer));
    auto failed = std::make_shared<bool>(false);
    // The stream's closure lives as long as the surface: it is given to the surface as user data.
    auto* stream = new VectorStream{ownedWriter.get(), failed.get()};
    cairo_surface_t* surface = makeSurface(writeVectorBytes, stream, width, height);
    static cairo_user_data_key_t streamKey;
    if (cairo_surface_set_user_data(surface, &streamKey, stream, [](void* data) {
            delete static_cast<VectorStream*>(data);
        }) != CAIRO_STATUS_SUCCESS)
        delete stream;
    return contextOverSurface(
        std::make_unique<CairoBackend>(surface, width, height, false, std::move(ownedWriter), std::move(failed)),
        height);
}

// A bitmap of a window's size or more on pages of 2 MB where the system gives them: drawn whole, as
// a window's first frame is, its 4 KB pages were each a fault of their own, 768 of the launch's
// 2,000. Fresh mappings are zero, as Cairo's own bitmaps start. Smaller bitmaps, and any the system
// does not map so, are Cairo's own.
constexpr size_t kLargePageBytes = size_t(2) << 20;

struct LargePageMapping {
    void* base;
    size_t length;
};

cairo_surface_t* largePageBitmapSurface(uint32_t width, uint32_t height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, int(width));
    const size_t bytes = size_t(stride) * height;
    if (stride <= 0 || bytes < kLargePageBytes) return nullptr;
    const size_t length = bytes + kLargePageBytes;
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kLargePageBytes - 1) &
                                               ~uintptr_t(kLargePageBytes - 1));
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(aligned, CAIRO_FORMAT_ARGB32, int(width), int(height), stride);
    static cairo_user_data_key_t mappingKey;
    auto* mapping = new LargePageMapping{base, length};
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &mappingKey, mapping, [](void* held) {
            auto* owned = static_cast<LargePageMapping*>(held);
            ::munmap(owned->base, owned->length);
            delete owned;
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ::munmap(base, length);
        delete mapping;
        return nullptr;
    }
    return surface;
}

}  // namespace

Ref<Context> CreateBitmapContext(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kMaximumImageSide || height > kMaximumImageSide ||
        uint64_t(width) * height > kMaximumImagePixels)
        return nullptr;
    cairo_surface_t* surface = largePageBitmapSurface(width, height);
    if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    return contextOverSurface(std::make_unique<CairoBackend>(surface, width, height, true), height);
}

Ref<Context> CreatePDFContext(VectorWriter writer, double width, double height) {
    return vectorContext(std::move(writer), width, height, cairo_pdf_surface_create_for_stream);
}

Ref<Context> CreatePDFDocumentContext(VectorWriter writer, const PDFDocumentInfo& info) {
    // Pages get their sizes as they begin; the surface is made at the size of the first page
    // most documents have, which beginPage changes.
    Ref<Context> context = CreatePDFContext(std::move(writer), 612, 792);
    if (!context) return nullptr;
    auto* backend = static_cast<CairoBackend*>(context->backend());
    backend->setDocument();
    cairo_surface_t* surface = backend->surface();
    const std::pair<cairo_pdf_metadata_t, const std::string*> fields[] = {
        {CAIRO_PDF_METADATA_TITLE, &info.title},
        {CAIRO_PDF_METADATA_AUTHOR, &info.author},
        {CAIRO_PDF_METADATA_CREATOR, &info.creator},
    };
    for (const auto& [field, value] : fields)
        if (!value->empty()) cairo_pdf_surface_set_metadata(surface, field, value->c_str());
    return context;
}

Ref<Context> CreateSVGContext(VectorWriter writer, double width, double height) {
    return vectorContext(std::move(writer), width, height,
                         [](cairo_write_func_t write, void* closure, double w, double h) {
                             cairo_surface_t* surface = cairo_svg_surface_create_for_stream(write, closure, w, h);
                             // Sized in pixels, as the bitmap of the same picture is.
                             cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
                             return surface;
                         });
}

}  // namespace tsr::graphics
