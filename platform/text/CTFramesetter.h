#pragma once
// Attributed text laid out into frames, lines and runs, as the platform's text framework does it.
// A framesetter fills a frame from a path: the path's interior (by the even-odd rule when the
// frame's attributes ask for it, so that shapes inside are holes) is cut into bands a line high
// from the top down, and each band into the segments of the interior across it; text flows
// through the segments left to right, each a line of its own. Coordinates are the path's: y grows
// upwards, and line origins (the left end of the baseline) are given from the bottom-left corner
// of the path's bounding box. Indexes and ranges are UTF-16 units of the attributed string.
//
// Text is shaped by HarfBuzz over FreeType, broken by ICU's line breaks (between graphemes where
// a word is wider than the line), ordered by the Unicode bidirectional algorithm, and characters
// the font lacks are drawn from a fallback face.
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

// Frame attributes: kCTFramePathFillRuleAttributeName takes a Number of CTFramePathFillRule.
String* kCTFramePathFillRuleAttributeName();
enum CTFramePathFillRule : int32_t { kCTFramePathFillEvenOdd = 0, kCTFramePathFillWindingNumber = 1 };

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
    double m_trailingWhitespaceWidth = 0;
};

class CTFrame : public Object {
public:
    CFRange stringRange() const { return m_range; }
    CFRange visibleStringRange() const { return m_visible; }
    const std::vector<Ref<CTLine>>& lines() const { return m_lines; }
    const std::vector<Point>& lineOrigins() const { return m_origins; }
    const graphics::Path& path() const { return m_path; }
    // Draws every line at its origin plus the path's bottom-left corner, in the context's user space
    // taken as y-up.
    void draw(graphics::Context* context) const;

    // How the lines were placed, kept so that the frame can be laid out again after an edit.
    struct Layout;
    // The text the frame was laid out from where it keeps its layout (a frame of a framesetter);
    // none otherwise.
    const AttributedString* layoutString() const;

private:
    friend class CTFramesetter;
    CFRange m_range;
    CFRange m_visible;
    std::vector<Ref<CTLine>> m_lines;
    std::vector<Point> m_origins;
    graphics::Path m_path;
    std::shared_ptr<const Layout> m_layout;
    Ref<AttributedString> m_source;  // the string of the framesetter that made it
};

class CTFramesetter : public Object {
public:
    explicit CTFramesetter(const AttributedString* string);
    ~CTFramesetter() override;

    const AttributedString* attributedString() const { return m_string.get(); }
    // The text from range.location (to its end for a zero length) laid out in the path.
    Ref<CTFrame> createFrame(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes) const;
    // The frame createFrame gives, made from previous: a frame of another framesetter whose string
    // had replaced's characters where this one has newLength others at replaced.location (a
    // keystroke in a long paragraph). The lines before the one ahead of the edit are kept; lines
    // are laid out again from there until one begins after the edit where an old one began, at
    // the same height, and the old lines from there on are kept with their indexes moved. Where
    // that cannot be shown to give the same frame (another path or range, the text or its
    // attributes differing outside the edit, more than one paragraph, right-to-left text, an edit
    // in the paragraph's first line), the frame is laid out whole.
    Ref<CTFrame> createFrameAfterEdit(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes,
                                      const CTFrame* previous, CFRange replaced, int64_t newLength) const;
    // The same for a previous frame handed over, which is dropped on return. Where nothing else
    // holds it, the old lines kept past the edit that it alone holds are moved into the new frame
    // with their indexes shifted in place, not copied and then freed with it.
    Ref<CTFrame> createFrameAfterEdit(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes,
                                      Ref<CTFrame> previous, CFRange replaced, int64_t newLength) const;
    // The frame createFrame gives, made from previous: a frame of another framesetter with the
    // same text and attributes, laid out whole in a rectangle as wide as this path's (a paragraph
    // whose place on the page moved, its text unchanged). Its lines are kept and placed in this
    // path when every one of them fits its height; otherwise, or for any other path or text, the
    // frame is laid out.
    Ref<CTFrame> createFrameReusing(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes,
                                    const CTFrame* previous) const;
    // The size the range takes within the constraints (a constraint that is not positive or not
    // finite is none): the widest line and the height down to the last line's bottom. fitRange
    // receives what fits.
    Size suggestFrameSizeWithConstraints(CFRange range, const Dictionary* frameAttributes, Size constraints,
                                         CFRange* fitRange) const;

    // One layout for both: the range in a frame of the width and of the height its lines take,
    // rounded up to a whole point, and that height as suggestFrameSizeWithConstraints gives it
    // for the width (with the widest line) in suggested. The frame is the one createFrame gives for
    // a rectangle of that size at the origin.
    Ref<CTFrame> createFrameFittingWidth(CFRange range, double width, Size* suggested) const;

    // Its paragraphs' break opportunities kept from its first layout on, not its second: for a
    // framesetter known to be laid out again (a text shown and then printed).
    void keepBreaksFromFirstLayout();
    // Later frames (not those made after an edit) take a paragraph's line from the frame, one of
    // this framesetter's, where the paragraph is one line there and fits on one line in theirs,
    // instead of shaping it again: a text shown at one width and printed at another. The frame is
    // held until another is lent (none: the frames lay out all their lines).
    void lendLinesOf(Ref<CTFrame> frame);

    struct Laid;
    struct KeptBreaks;

private:
    Ref<CTFrame> frameAfterEdit(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes,
                                const CTFrame* previous, bool previousAlone, CFRange replaced, int64_t newLength) const;
    // The lines laid out, placed in a region of that height, as the frame's.
    void adopt(CTFrame* frame, Laid&& laid, double regionHeight, bool evenOdd) const;

    Ref<AttributedString> m_string;
    std::unique_ptr<KeptBreaks> m_keptBreaks;
    Ref<CTFrame> m_lender;
};

namespace text {
// The width of the text as one line in the font, measured as lines are laid out (characters the
// font lacks in their fallback face; tabs as wide as the font's own), without making the line.
double MeasureLineWidth(std::u16string_view line, const TextFont* font);

// Shaped pieces of text, and the break opportunities of the last paragraphs, this thread keeps
// between layouts, so that a relayout shapes and breaks only what changed. Off, every item is
// shaped whole and every paragraph broken from its start: the frames are the same either way.
// TextFont::shapeString follows the same switch (the face's kept pieces, or the text whole).
struct ShapingCacheSize {
    size_t pieces = 0;
    size_t units = 0;  // what the bound counts: glyphs and key characters
    size_t bound = 0;
};
ShapingCacheSize ShapingCacheSizeNow();
void SetShapingCacheEnabled(bool enabled);
bool ShapingCacheEnabled();
void ClearShapingCache();
}  // namespace text

// The platform's calls, over the classes above.
Ref<CTFramesetter> CTFramesetterCreateWithAttributedString(const AttributedString* string);
Ref<CTFrame> CTFramesetterCreateFrame(const CTFramesetter* framesetter, CFRange range, const graphics::Path& path,
                                      const Dictionary* frameAttributes);
Size CTFramesetterSuggestFrameSizeWithConstraints(const CTFramesetter* framesetter, CFRange range,
                                                  const Dictionary* frameAttributes, Size constraints,
                                                  CFRange* fitRange);
inline CFRange CTFrameGetVisibleStringRange(const CTFrame* frame) { return frame->visibleStringRange(); }
inline CFRange CTFrameGetStringRange(const CTFrame* frame) { return frame->stringRange(); }
inline const std::vector<Ref<CTLine>>& CTFrameGetLines(const CTFrame* frame) { return frame->lines(); }
// Origins of the lines in range (all from range.location for a zero length) written to origins.
void CTFrameGetLineOrigins(const CTFrame* frame, CFRange range, Point* origins);
inline void CTFrameDraw(const CTFrame* frame, graphics::Context* context) { frame->draw(context); }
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
