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
#include "platform/text/CTLine.h"

namespace tsr::graphics {
class Context;
}
namespace tsr::text {
class TextFont;
}

namespace tsr {

// Frame attributes: kCTFramePathFillRuleAttributeName takes a Number of CTFramePathFillRule.
String* kCTFramePathFillRuleAttributeName();
enum CTFramePathFillRule : int32_t { kCTFramePathFillEvenOdd = 0, kCTFramePathFillWindingNumber = 1 };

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
    // Moves the frame's path, and every line with it, by dy: a laid-out frame placed lower as a
    // whole (a table cell's text set to its middle or bottom). A frame made later reusing this
    // one's lines stands on the path it is given.
    void offsetBy(double dy);

    // How the lines were placed, kept so that the frame can be laid out again after an edit.
    struct Layout;
    // The text the frame was laid out from where it keeps its layout (a frame of a framesetter);
    // none otherwise.
    const AttributedString* layoutString() const;
    // How far below the path's top its last band ends, where the frame keeps its layout: at its
    // lines' descent, or where a line grid ends it (0 otherwise).
    double layoutBottom() const;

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
}  // namespace tsr
