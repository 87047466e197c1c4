#pragma once
// Lines and runs of laid text: what a framesetter's frame holds, and what a line made on its own
// is. A line is a row of runs in visual order, each run the glyphs of one font and one direction
// with their pen positions and the string indexes they show. Coordinates are the line's: y grows
// upwards from the baseline. Indexes and ranges are UTF-16 units of the attributed string. Lines
// are made by the framesetter (CTFramesetter.h) or, one alone, by CTLine::createWithAttributedString.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/graphics/DrawingTypes.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"

namespace tsr::graphics {
class Context;
}
namespace tsr::text {
class TextFont;
}

namespace tsr {

struct CFRange {
    int64_t location = 0;
    int64_t length = 0;
    bool operator==(const CFRange&) const = default;
};
inline CFRange CFRangeMake(int64_t location, int64_t length) { return {location, length}; }

enum CTRunStatus : uint32_t { kCTRunStatusNoStatus = 0, kCTRunStatusRightToLeft = 1, kCTRunStatusNonMonotonic = 2 };

// A run's glyphs, their pen positions, advances and string indexes, in one block: a long
// document's lines make runs by the thousand, and a few more at every keystroke, where four
// arrays of their own took four allocations a run and four releases. The lines of a 300-page
// document hold about a million glyphs, and their arrays were most of what its layout kept: each
// value is held in four bytes, an advance by its width (a run is horizontal), an index in 32 bits
// (as the layout's own clusters are), and the pens' y once for the run where every glyph shares
// it (only marks placed above or below their base differ).
class CTRunGlyphs {
public:
    CTRunGlyphs() = default;
    CTRunGlyphs(const CTRunGlyphs& other);
    CTRunGlyphs& operator=(const CTRunGlyphs&) = delete;

    // Room for count glyphs, their values left to be written; what was held is dropped. With
    // sharedY the pens' y are all that one and ys() has no room; otherwise each is written there.
    void allocate(size_t count, std::optional<float> sharedY);
    // Only the first count glyphs kept (no fewer than are held).
    void truncate(size_t count) { m_count = count < m_count ? uint32_t(count) : m_count; }
    size_t size() const { return m_count; }

    uint32_t* indices() { return reinterpret_cast<uint32_t*>(m_block.get()); }
    float* xs() { return reinterpret_cast<float*>(m_block.get() + 4 * m_capacity); }
    float* advances() { return reinterpret_cast<float*>(m_block.get() + 8 * m_capacity); }
    uint32_t* glyphs() { return reinterpret_cast<uint32_t*>(m_block.get() + 12 * m_capacity); }
    // Null where the y is shared.
    float* ys() { return m_sharedY ? nullptr : reinterpret_cast<float*>(m_block.get() + 16 * m_capacity); }
    std::span<const uint32_t> glyphs() const { return {const_cast<CTRunGlyphs*>(this)->glyphs(), m_count}; }
    std::span<const float> xs() const { return {const_cast<CTRunGlyphs*>(this)->xs(), m_count}; }
    float y(size_t index) const {
        return m_sharedY ? m_y : reinterpret_cast<const float*>(m_block.get() + 16 * m_capacity)[index];
    }
    std::span<const float> advances() const { return {const_cast<CTRunGlyphs*>(this)->advances(), m_count}; }
    std::span<const uint32_t> indices() const { return {const_cast<CTRunGlyphs*>(this)->indices(), m_count}; }

private:
    // The indexes, the pens' x, the advances, the glyphs and (unless shared) the pens' y, each
    // array capacity long.
    std::unique_ptr<std::byte[]> m_block;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    float m_y = 0;
    bool m_sharedY = true;
};

// A run of glyphs of one font and one set of attributes, in one direction.
class CTRun : public Object {
public:
    // Runs and lines are made and dropped by the thousand as a text is laid out and edited.
    TSR_SMALL_OBJECT_POOLED
    CFRange stringRange() const { return m_range; }
    Dictionary* attributes() const { return m_attributes.get(); }
    uint32_t status() const { return m_rightToLeft ? kCTRunStatusRightToLeft : kCTRunStatusNoStatus; }
    int64_t glyphCount() const { return int64_t(m_glyphs.size()); }
    std::span<const uint32_t> glyphs() const { return m_glyphs.glyphs(); }
    // Each glyph's pen position from the line's origin (y: the baseline offset), in visual order.
    Point position(size_t glyph) const { return {m_glyphs.xs()[glyph], m_glyphs.y(glyph)}; }
    std::span<const float> xPositions() const { return m_glyphs.xs(); }
    float yPosition(size_t glyph) const { return m_glyphs.y(glyph); }
    // Each glyph's advance along the line.
    std::span<const float> advanceWidths() const { return m_glyphs.advances(); }
    // The string index each glyph stands for.
    std::span<const uint32_t> stringIndices() const { return m_glyphs.indices(); }
    const text::TextFont* font() const { return m_font.get(); }
    graphics::Color color() const { return m_color; }
    // The run's width (of the glyphs in range; all of them for a zero length), with its ascent,
    // descent and leading written where given.
    double typographicBounds(CFRange range, double* ascent, double* descent, double* leading) const;
    // The inked extent of the glyphs in range, from the line's origin, y up; the context is not
    // needed for it.
    Rect imageBounds(graphics::Context* context, CFRange range) const;

private:
    friend class CTLineBuilder;
    CFRange m_range;
    Ref<Dictionary> m_attributes;
    Ref<text::TextFont> m_font;
    bool m_rightToLeft = false;
    bool m_isDelegate = false;
    CTRunGlyphs m_glyphs;
    double m_x = 0;  // the run's left edge from the line's origin
    double m_width = 0;
    double m_ascent = 0, m_descent = 0, m_leading = 0;
    double m_baselineOffset = 0;
    graphics::Color m_color = graphics::Color::blackColor();
    int32_t m_underline = 0, m_strikethrough = 0;
    graphics::Color m_underlineColor = graphics::Color::blackColor();
    bool m_hasUnderlineColor = false;

    friend class CTLine;
};

class CTLine : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    // One line of the whole string, never broken (line breaks in it stay characters of the line).
    static Ref<CTLine> createWithAttributedString(const AttributedString* string);

    CFRange stringRange() const { return m_range; }
    // In visual order, left to right.
    const std::vector<Ref<CTRun>>& glyphRuns() const { return m_runs; }
    int64_t glyphCount() const;
    // The width (trailing whitespace included), with the ascent, descent and leading where given.
    double typographicBounds(double* ascent, double* descent, double* leading) const;
    // The height of the line's text alone: its fonts' ascent, descent and leading, the inline
    // pictures and other delegates on it left out (their runs count their fonts).
    double textHeight() const { return m_textHeight; }
    double trailingWhitespaceWidth() const { return m_trailingWhitespaceWidth; }
    // The x from the line's origin of the caret before the character at the index: primary on the
    // side of the character's own direction; secondary, where given, on the side of the character
    // before it (the same unless the direction changes there). Indexes outside the line are
    // clamped to its ends.
    double offsetForStringIndex(int64_t index, double* secondaryOffset) const;
    // The index of the caret nearest the position (x from the line's origin): within a character,
    // before it in the half on its leading side and after it in the other.
    int64_t stringIndexForPosition(Point position) const;
    Rect imageBounds(graphics::Context* context) const;
    // Draws the line with its origin at the point, in the context's user space taken as y-up.
    // text: the string the line was laid out from, when the caller has it; a recording then keeps
    // each run's characters beside its glyphs (what a check of the drawn words reads).
    void draw(graphics::Context* context, Point origin, const AttributedString* text = nullptr) const;
    // The same line for the same text moved by delta in the string: its runs copied, the glyphs'
    // indexes moved with them.
    Ref<CTLine> shiftedBy(int64_t delta) const;
    // shiftedBy for a line the caller may change: where the caller's holds (the references it
    // has, among them line) are all the line has and its runs are its own alone, the line itself
    // is moved and given back; otherwise the copy shiftedBy makes.
    static Ref<CTLine> shiftedInPlaceWhereAlone(Ref<CTLine> line, int64_t delta, int32_t callerHolds);

private:
    friend class CTLineBuilder;
    // The line's and its runs' indexes moved by delta: the runs must be the line's alone.
    void shiftInPlace(int64_t delta);
    CFRange m_range;
    std::vector<Ref<CTRun>> m_runs;
    double m_width = 0;
    double m_ascent = 0, m_descent = 0, m_leading = 0;
    double m_textHeight = 0;
    double m_trailingWhitespaceWidth = 0;
};

// The platform's calls over lines and runs.
inline Ref<CTLine> CTLineCreateWithAttributedString(const AttributedString* string) {
    return CTLine::createWithAttributedString(string);
}
inline CFRange CTLineGetStringRange(const CTLine* line) { return line->stringRange(); }
inline const std::vector<Ref<CTRun>>& CTLineGetGlyphRuns(const CTLine* line) { return line->glyphRuns(); }
inline double CTLineGetTypographicBounds(const CTLine* line, double* ascent, double* descent, double* leading) {
    return line->typographicBounds(ascent, descent, leading);
}
inline double CTLineGetTrailingWhitespaceWidth(const CTLine* line) { return line->trailingWhitespaceWidth(); }
inline double CTLineGetOffsetForStringIndex(const CTLine* line, int64_t index, double* secondaryOffset) {
    return line->offsetForStringIndex(index, secondaryOffset);
}
inline int64_t CTLineGetStringIndexForPosition(const CTLine* line, Point position) {
    return line->stringIndexForPosition(position);
}
inline void CTLineDraw(const CTLine* line, graphics::Context* context, Point textPosition,
                       const AttributedString* text = nullptr) {
    line->draw(context, textPosition, text);
}
inline CFRange CTRunGetStringRange(const CTRun* run) { return run->stringRange(); }
inline Dictionary* CTRunGetAttributes(const CTRun* run) { return run->attributes(); }
inline double CTRunGetTypographicBounds(const CTRun* run, CFRange range, double* ascent, double* descent,
                                        double* leading) {
    return run->typographicBounds(range, ascent, descent, leading);
}
inline Rect CTRunGetImageBounds(const CTRun* run, graphics::Context* context, CFRange range) {
    return run->imageBounds(context, range);
}

}  // namespace tsr
