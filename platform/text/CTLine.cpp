#include "platform/text/CTLine.h"

// Lines and runs once laid: their glyph arrays, moving a line along its string after an edit,
// carets and hit testing across runs of either direction, their bounds and their drawing. How
// lines are made (shaping, breaking, bands) is the framesetter's, in CTFramesetter*.cpp.
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <span>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr {

using text::FontFace;

namespace {

// A backward run's text and clusters made forward: each glyph's characters (from its cluster's
// start to the next larger start) appended in glyph order, a paragraph's or line's control
// characters left out of a cluster that holds others.
void visualOrderClusters(std::u16string& text, std::vector<uint32_t>& clusters) {
    std::vector<uint32_t> starts(clusters);
    std::sort(starts.begin(), starts.end());
    std::u16string visual;
    visual.reserve(text.size());
    std::vector<uint32_t> forward(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        if (i > 0 && clusters[i] == clusters[i - 1]) {
            forward[i] = forward[i - 1];
            continue;
        }
        const uint32_t begin = clusters[i];
        const auto next = std::upper_bound(starts.begin(), starts.end(), begin);
        const uint32_t end = next == starts.end() ? uint32_t(text.size()) : *next;
        forward[i] = uint32_t(visual.size());
        const std::u16string_view piece = std::u16string_view(text).substr(begin, end - begin);
        const bool printable = std::any_of(piece.begin(), piece.end(), [](char16_t c) { return c >= 0x20; });
        for (const char16_t c : piece)
            if (c >= 0x20 || !printable) visual.push_back(c);
    }
    text = std::move(visual);
    clusters = std::move(forward);
}

void drawRunGlyphs(graphics::Context* context, const CTRun* run, Point origin, const AttributedString* text) {
    const TextFont* font = run->font();
    if (!font || run->glyphs().empty()) return;
    // One run's arrays, refilled for each run a thread draws: a page's runs would otherwise make
    // and free two arrays each.
    thread_local graphics::GlyphRun glyphs;
    glyphs.face = font->face();
    glyphs.pointSize = font->pointSize();
    glyphs.glyphs.assign(run->glyphs().begin(), run->glyphs().end());
    // The characters for a recording, which keeps them, and for a right-to-left run: a PDF maps
    // each of its glyphs to its own characters, where from the face alone a reader would get the
    // shaped forms (U+FExx for Arabic) in place of the letters written. So too for a run with a
    // character its face has no glyph for (a symbol font's private-use code): the face maps the
    // missing glyph to no character. So too for a non-breaking hyphen, which the PDF reads as a
    // hyphen. Other runs' glyphs map back to their characters through the face, and a bitmap
    // drops the text.
    glyphs.text.clear();
    glyphs.clusters.clear();
    const CFRange range = run->stringRange();
    const auto holdsNonBreakingHyphen = [&] {
        if (!text || range.location < 0 || range.length <= 0 ||
            uint64_t(range.location) + uint64_t(range.length) > text->text().size())
            return false;
        const auto from = text->text().begin() + range.location;
        return std::find(from, from + range.length, u'\u2011') != from + range.length;
    };
    const bool withText = graphics::RecordingOf(context) || run->status() == kCTRunStatusRightToLeft ||
                          std::find(glyphs.glyphs.begin(), glyphs.glyphs.end(), 0u) != glyphs.glyphs.end() ||
                          holdsNonBreakingHyphen();
    if (text && withText && range.location >= 0 && range.length > 0 &&
        uint64_t(range.location) + uint64_t(range.length) <= text->text().size()) {
        glyphs.text.assign(text->text(), size_t(range.location), size_t(range.length));
        const std::span<const uint32_t> indices = run->stringIndices();
        if (indices.size() == run->glyphs().size()) {
            bool forward = true, backward = true, inside = true;
            for (const uint32_t index : indices) {
                const uint32_t at = index >= uint32_t(range.location) ? index - uint32_t(range.location) : 0;
                inside = inside && at < uint32_t(range.length);
                if (!glyphs.clusters.empty()) {
                    forward = forward && at >= glyphs.clusters.back();
                    backward = backward && at <= glyphs.clusters.back();
                }
                glyphs.clusters.push_back(at);
            }
            // Clusters run one way. A right-to-left run's run backward: its text is given in the
            // glyphs' order, each glyph with its own characters, so that a PDF maps each glyph
            // to the letters written rather than to the shaped forms a reader would guess from
            // the face, and places the glyphs left to right as drawn. Any other order leaves
            // them out (the text goes whole).
            if (!inside || !(forward || backward)) glyphs.clusters.clear();
            else if (!forward) visualOrderClusters(glyphs.text, glyphs.clusters);
        }
    }
    // The context draws glyphs upright in a y-down space: the line's y-up space flipped about its
    // baseline.
    const std::span<const float> xs = run->xPositions();
    glyphs.positions.resize(xs.size());
    Point* to = glyphs.positions.data();
    for (size_t i = 0; i < xs.size(); ++i) to[i] = {xs[i], -run->yPosition(i)};
    context->showGlyphRun(glyphs, {1, 0, 0, -1, origin.x, origin.y});
}

}  // namespace

CTRunGlyphs::CTRunGlyphs(const CTRunGlyphs& other) {
    allocate(other.m_count, other.m_sharedY ? std::optional<float>(other.m_y) : std::nullopt);
    const CTRunGlyphs& from = other;
    std::copy_n(from.indices().data(), m_count, indices());
    std::copy_n(from.xs().data(), m_count, xs());
    std::copy_n(from.advances().data(), m_count, advances());
    std::copy_n(from.glyphs().data(), m_count, glyphs());
    if (float* to = ys()) std::copy_n(const_cast<CTRunGlyphs&>(from).ys(), m_count, to);
}

// The block's offsets are worked out from these sizes: every array is of four-byte values.
static_assert(sizeof(float) == 4 && sizeof(uint32_t) == 4);

void CTRunGlyphs::allocate(size_t count, std::optional<float> sharedY) {
    // 16 bytes a glyph (an index, a pen's x, an advance and a glyph), 20 with the pen's y.
    m_sharedY = sharedY.has_value();
    m_y = sharedY.value_or(0);
    m_block = count ? std::make_unique_for_overwrite<std::byte[]>((m_sharedY ? 16 : 20) * count) : nullptr;
    m_count = uint32_t(count);
    m_capacity = uint32_t(count);
}

void CTLine::shiftInPlace(int64_t delta) {
    m_range.location += delta;
    for (const Ref<CTRun>& run : m_runs) {
        run->m_range.location += delta;
        // Indexes stay within the string, whichever way they move, so 32-bit arithmetic wrapping
        // gives the same sum. The count is read once: a store through the indexes could otherwise
        // be its own 32-bit count, read again after every one.
        uint32_t* indices = run->m_glyphs.indices();
        const size_t count = run->m_glyphs.size();
        const auto by = uint32_t(delta);
        for (size_t g = 0; g < count; ++g) indices[g] += by;
    }
}

Ref<CTLine> CTLine::shiftedBy(int64_t delta) const {
    if (delta == 0) return Ref<CTLine>(const_cast<CTLine*>(this));
    Ref<CTLine> line = make<CTLine>(*this);
    for (Ref<CTRun>& run : line->m_runs) run = make<CTRun>(*run);
    line->shiftInPlace(delta);
    return line;
}

Ref<CTLine> CTLine::shiftedInPlaceWhereAlone(Ref<CTLine> line, int64_t delta, int32_t callerHolds) {
    if (!line || delta == 0) return line;
    bool alone = line->retainCount() == callerHolds;
    for (const Ref<CTRun>& run : line->m_runs) alone = alone && run->retainCount() == 1;
    if (!alone) return line->shiftedBy(delta);
    line->shiftInPlace(delta);
    return line;
}


int64_t CTLine::glyphCount() const {
    int64_t count = 0;
    for (const Ref<CTRun>& run : m_runs) count += run->glyphCount();
    return count;
}

double CTLine::typographicBounds(double* ascent, double* descent, double* leading) const {
    if (ascent) *ascent = m_ascent;
    if (descent) *descent = m_descent;
    if (leading) *leading = m_leading;
    return m_width;
}

namespace {

// The caret's x before the character at index in the run: the run's advances before it, from its
// left edge, or from its right edge for a right-to-left run.
double runCaretEdge(const CTRun* run, double runX, double runWidth, int64_t index) {
    double before = 0;
    const auto& indices = run->stringIndices();
    for (size_t g = 0; g < indices.size(); ++g)
        if (indices[g] < index) before += run->advanceWidths()[g];
    return (run->status() & kCTRunStatusRightToLeft) ? runX + runWidth - before : runX + before;
}

}  // namespace

double CTLine::offsetForStringIndex(int64_t index, double* secondaryOffset) const {
    index = std::clamp<int64_t>(index, m_range.location, m_range.location + m_range.length);
    const CTRun* holding = nullptr;
    const CTRun* before = nullptr;
    for (const Ref<CTRun>& run : m_runs) {
        const CFRange r = run->m_range;
        if (index >= r.location && index < r.location + r.length) holding = run.get();
        if (index - 1 >= r.location && index - 1 < r.location + r.length) before = run.get();
    }
    double primary = 0;
    if (holding) primary = runCaretEdge(holding, holding->m_x, holding->m_width, index);
    else if (before) primary = runCaretEdge(before, before->m_x, before->m_width, index);
    else primary = m_runs.empty() ? 0 : (index <= m_range.location ? 0 : m_width);
    if (secondaryOffset)
        *secondaryOffset =
            before && index > m_range.location ? runCaretEdge(before, before->m_x, before->m_width, index) : primary;
    return primary;
}

int64_t CTLine::stringIndexForPosition(Point position) const {
    if (m_runs.empty()) return m_range.location;
    const double x = position.x;
    const CTRun* run = m_runs.front().get();
    for (const Ref<CTRun>& each : m_runs)
        if (x >= each->m_x) run = each.get();
    const bool rightToLeft = run->status() & kCTRunStatusRightToLeft;
    const auto& indices = run->stringIndices();
    // The run's characters that carry glyphs; the separator at a line's end is not one to land on.
    int64_t contentEnd = run->m_range.location;
    for (const int64_t index : indices) contentEnd = std::max(contentEnd, index + 1);
    if (indices.empty()) return run->m_range.location;
    if (x < run->m_x) return rightToLeft ? contentEnd : run->m_range.location;
    double gx = run->m_x;
    for (size_t g = 0; g < indices.size();) {
        // One cluster: the glyphs of one string index together.
        const int64_t cluster = indices[g];
        double width = 0;
        size_t h = g;
        while (h < indices.size() && indices[h] == cluster) width += run->advanceWidths()[h++];
        int64_t after = contentEnd;
        for (const int64_t index : indices)
            if (index > cluster) after = std::min(after, index);
        if (x < gx + width) {
            const bool firstHalf = x < gx + width / 2;
            return rightToLeft ? (firstHalf ? after : cluster) : (firstHalf ? cluster : after);
        }
        gx += width;
        g = h;
    }
    return rightToLeft ? run->m_range.location : contentEnd;
}

Rect CTLine::imageBounds(graphics::Context* context) const {
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Ref<CTRun>& run : m_runs) {
        const Rect r = run->imageBounds(context, {0, 0});
        if (!(r.size.width > 0 || r.size.height > 0)) continue;
        if (!any) {
            minX = r.origin.x, minY = r.origin.y, maxX = r.origin.x + r.size.width, maxY = r.origin.y + r.size.height;
        }
        any = true;
        minX = std::min(minX, double(r.origin.x));
        minY = std::min(minY, double(r.origin.y));
        maxX = std::max(maxX, double(r.origin.x) + r.size.width);
        maxY = std::max(maxY, double(r.origin.y) + r.size.height);
    }
    return {{float(minX), float(minY)}, {float(maxX - minX), float(maxY - minY)}};
}

void CTLine::draw(graphics::Context* context, Point origin, const AttributedString* text) const {
    if (!context) return;
    // A run changes the fill colour and nothing else of the state, so the colour is put back
    // after it: saving and restoring the whole state around each run was a page's drawing's
    // largest cost outside the surface.
    const graphics::Color given = context->state().fillColor;
    for (const Ref<CTRun>& run : m_runs) {
        if (run->m_isDelegate) continue;
        context->setFillColor(run->m_color);
        drawRunGlyphs(context, run.get(), origin, text);
        const TextFont* font = run->font();
        if (font && (run->m_underline || run->m_strikethrough) && run->m_width > 0) {
            FT_Face face = font->face()->freetypeFace();
            const double scale = font->pointSize() / font->face()->unitsPerEm();
            double thickness =
                face && face->underline_thickness > 0 ? face->underline_thickness * scale : font->pointSize() / 14;
            const double position =
                face && face->underline_position ? face->underline_position * scale : -font->pointSize() / 10;
            if (run->m_underline) {
                context->setFillColor(run->m_hasUnderlineColor ? run->m_underlineColor : run->m_color);
                const double lineThickness =
                    (run->m_underline & 0x0F) == kCTUnderlineStyleThick ? thickness * 2 : thickness;
                const double y = origin.y + run->m_baselineOffset + position;
                context->fillRect({{float(origin.x + run->m_x), float(y - lineThickness / 2)},
                                   {float(run->m_width), float(lineThickness)}});
                if ((run->m_underline & 0x0F) == kCTUnderlineStyleDouble)
                    context->fillRect({{float(origin.x + run->m_x), float(y - lineThickness * 2.5)},
                                       {float(run->m_width), float(lineThickness)}});
            }
            if (run->m_strikethrough) {
                context->setFillColor(run->m_color);
                const double y = origin.y + run->m_baselineOffset + font->xHeight() / 2;
                context->fillRect(
                    {{float(origin.x + run->m_x), float(y - thickness / 2)}, {float(run->m_width), float(thickness)}});
            }
        }
        context->setFillColor(given);
    }
}

// --- runs -------------------------------------------------------------------------------------

double CTRun::typographicBounds(CFRange range, double* ascent, double* descent, double* leading) const {
    if (ascent) *ascent = m_ascent;
    if (descent) *descent = m_descent;
    if (leading) *leading = m_leading;
    if (range.length == 0 && range.location == 0) return m_width;
    double width = 0;
    const int64_t end = range.length == 0 ? int64_t(m_glyphs.size()) : range.location + range.length;
    for (int64_t g = std::max<int64_t>(0, range.location); g < end && g < int64_t(m_glyphs.size()); ++g)
        width += m_glyphs.advances()[size_t(g)];
    return width;
}

Rect CTRun::imageBounds(graphics::Context* context, CFRange range) const {
    (void)context;
    if (!m_font || m_isDelegate) return {};
    const FontFace* face = m_font->face();
    const double scale = m_font->pointSize() / face->unitsPerEm();
    const int64_t count = int64_t(m_glyphs.size());
    const std::span<const uint32_t> glyphs = m_glyphs.glyphs();
    const int64_t from = std::clamp<int64_t>(range.location, 0, count);
    const int64_t to = range.length <= 0 ? count : std::min(count, from + range.length);
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::lock_guard<std::mutex> guard(face->faceLock());
    for (int64_t g = from; g < to; ++g) {
        hb_glyph_extents_t extents{};
        if (!hb_font_get_glyph_extents(face->shapingFont(), glyphs[size_t(g)], &extents)) continue;
        if (extents.width == 0 || extents.height == 0) continue;
        const Point p = position(size_t(g));
        const double left = p.x + extents.x_bearing * scale, right = left + extents.width * scale;
        const double top = p.y + extents.y_bearing * scale, bottom = top + extents.height * scale;
        if (!any) minX = left, maxX = right, minY = bottom, maxY = top;
        any = true;
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minY = std::min(minY, bottom);
        maxY = std::max(maxY, top);
    }
    return {{float(minX), float(minY)}, {float(maxX - minX), float(maxY - minY)}};
}

}  // namespace tsr
