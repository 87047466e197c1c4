#pragma once
// What the framesetter's parts share, for its own files only (CTFramesetter*.cpp): the spans a
// string's attributes give, a paragraph shaped once (items, glyphs, advances, break marks), the
// breaks and shapings kept between layouts, a frame's region and a line's metrics, and the line
// builder. Each part's workings are in its own file: the runs and their shaping
// (CTFramesetter_Runs.cpp), break opportunities (CTFramesetter_Breaks.cpp), paragraphs, their
// bidi levels and items (CTFramesetter_Paragraphs.cpp), the frame's region across a band
// (CTFramesetter_Bands.cpp), lines (CTFramesetter_Lines.cpp) and frames (CTFramesetter.cpp).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/foundation/Number.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/CTRunDelegate.h"
#include "platform/text/FontFace.h"
#include "platform/text/ShapedPieces.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextScans.h"

namespace tsr {
// Named rather than anonymous: the line builder, a friend of the lines and runs, holds these.
namespace framesetting {

using text::FontFace;
using text::TextFont;

constexpr double kUnboundedExtent = 1e9;

String* frameFillRuleKey();

struct LayoutSpan {
    uint32_t start = 0, end = 0;
    Ref<Dictionary> attributes;
    Ref<TextFont> font;
    const CTParagraphStyle* paragraph = nullptr;
    const CTRunDelegate* delegate = nullptr;
    double kern = 0;
    bool kerningOff = false;
    bool ligaturesOff = false;
    double baselineOffset = 0;
    graphics::Color color = graphics::Color::blackColor();
    int32_t underline = 0, strikethrough = 0;
    graphics::Color underlineColor;
    bool hasUnderlineColor = false;
};

const Ref<TextFont>& layoutDefaultFont();

const CTParagraphStyle* layoutDefaultParagraph();

double layoutNumber(Object* attribute, double otherwise, bool* present = nullptr);

graphics::Color layoutColor(Object* value, bool* present);

// The attributes a span reads, in the order of layoutSpanKeys.
enum LayoutSpanKey : size_t {
    kSpanFont,
    kSpanParagraph,
    kSpanDelegate,
    kSpanKern,
    kSpanLigature,
    kSpanBaselineOffset,
    kSpanSuperscript,
    kSpanColor,
    kSpanUnderline,
    kSpanStrikethrough,
    kSpanUnderlineColor,
    kSpanKeyCount
};

using LayoutSpanValues = std::array<Object*, kSpanKeyCount>;

const std::array<String*, kSpanKeyCount>& layoutSpanKeys();

// A run's values of the attributes above. Its keys are nearly always the names themselves (the
// strings' own edits store them so): one pass over its few entries then finds them, where a
// look-up of each name would compare every entry's key by value for each name it lacks (most of
// them). A key that is not one of the names themselves may equal one: then each is looked up.
LayoutSpanValues layoutSpanValues(const Dictionary* attributes);

std::vector<LayoutSpan> layoutSpans(const AttributedString* string);

// Trivial, as DesignGlyph is: copied by memmove (members left out of the braces are zero).
struct LayoutGlyph {
    uint32_t glyph;
    uint32_t cluster;  // string index
    double advance;
    double xOffset, yOffset;
};

static_assert(std::is_trivial_v<LayoutGlyph>);

struct LayoutItem {
    uint32_t start = 0, end = 0;  // string indexes
    size_t span = 0;
    Ref<TextFont> font;
    uint8_t level = 0;
    std::vector<LayoutGlyph> glyphs;  // visual order
    // Known to have no glyph placed off the baseline, found as the glyphs were made, so that each
    // line's runs need not look through them again at every keystroke. False where not known.
    bool onBaseline = false;
};

inline bool isParagraphSeparator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }

// Asked of the characters of each line, most of them letters between the space and U+2028.
inline bool isLayoutWhitespace(char16_t c) {
    if (c > u' ' && c < 0x2028) return false;
    return c == u' ' || c == u'\t' || c == 0x3000 || isParagraphSeparator(c) || c == 0x2028;
}

inline uint32_t layoutCodePointAt(std::u16string_view text, size_t i, size_t* next) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        *next = i + 2;
        return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
    }
    *next = i + 1;
    return unit;
}

// ICU's iterators are costly to make: one of each per thread, given each paragraph in turn.
icu::BreakIterator* layoutBreakIterator(bool lines);

struct KeptParagraphShaping;

struct LayoutParagraph {
    uint32_t start = 0;  // string index of the first character
    uint32_t contentEnd = 0;  // before the paragraph separator
    uint32_t end = 0;  // after it
    const CTParagraphStyle* style = nullptr;
    bool rightToLeft = false;
    std::vector<LayoutItem> items;
    std::vector<double> advance;  // per character (relative index), the whole cluster on its first
    // The part of it that is the glyphs' own (tracking aside); empty where no span is tracked, as
    // it is then advance itself.
    std::vector<double> glyphAdvance;
    std::vector<uint8_t> lineBreakBefore;  // 1 where a line may begin
    std::vector<uint8_t> graphemeBefore;
    // The two above are found only when a line of the paragraph would not fit (most paragraphs of
    // a long text fit on one): until then, where they are to be found from.
    bool marksPending = false;
    CTFramesetter::KeptBreaks* kept = nullptr;
    // A plain paragraph spliced after an edit of [editFrom, newTo) (from its start), whose text
    // before the edit had its line breaks found: they are found again only about the edit.
    struct MarksBeforeEdit {
        const KeptParagraphShaping* before = nullptr;
        uint32_t editFrom = 0, newTo = 0;
    } marksBeforeEdit;
    // Every character of its content is below 0x80 (no line separator among them): found as its
    // items are, and false until then.
    bool belowASCII = false;
    std::vector<double> tabAdvance;  // per tab character, set as its line is laid out; empty for none
    // A spliced paragraph: its glyphs and advances before this index are copies of those laid out
    // before the edit.
    uint32_t copiedBeforeEdit = 0;
};

// A paragraph typed into is shaped again at every key. What its items were shaped into is kept
// with the frame, so that the next key puts together again only the pieces about the edit and
// takes the others as they were (their clusters moved past it).
struct KeptParagraphShaping {
    struct Item {
        uint32_t start = 0, end = 0;  // from the paragraph's start
        const FontFace* face = nullptr;  // none: not shaped (a run delegate's)
        hb_script_t script = HB_SCRIPT_COMMON;
        bool kerningOff = false, ligaturesOff = false;
        Ref<TextFont> font;  // holds the face
        std::vector<text::DesignGlyph> glyphs;  // clusters from the paragraph's start
        std::vector<uint32_t> pieceStarts;
        // Its glyphs are kept in points alone, as the laid item of its index (a spliced paragraph's):
        // glyphs is empty, and an edit that does not splice shapes the item afresh.
        bool glyphsLaid = false;
    };
    uint32_t start = 0;  // in its string
    std::vector<Item> items;
    // Where the paragraph is plain text (every character below 0x80, each span's font holding all
    // its characters, no run delegate, no tracking, left to right), what it was laid out from as
    // well: its items' glyphs in points and its advances. The next edit copies them but for the
    // pieces about the edit, which it puts together again.
    bool plain = false;
    uint32_t contentEnd = 0;
    std::vector<LayoutItem> laidItems;  // their spans are the old string's
    std::vector<double> advance;  // untracked: the glyphs' own
    // Its line-break opportunities, where its lines needed them (every place in plain text is a
    // grapheme boundary).
    bool marksFound = false;
    // Whether a tab may be among its characters (false: none is); only such a paragraph has room
    // for the tabs' advances, which its lines set.
    bool mayHoldTab = true;
    std::vector<uint8_t> lineBreakBefore;
};

// The paragraph's shaping after an edit of [editStart, oldEditEnd) of the old text into
// [editStart, newEditEnd) of the new: what the old frame kept of it, and what this one keeps.
struct ParagraphShapingAfterEdit {
    const KeptParagraphShaping* before = nullptr;
    uint32_t editStart = 0, newEditEnd = 0;
    int64_t shift = 0;
    KeptParagraphShaping* keep = nullptr;
    // The paragraph is spliced from before's laid items and advances (see KeptParagraphShaping).
    bool splice = false;
    // before itself where nothing else holds it (the old frame handed over and dropped after the
    // relayout): its laid glyphs and advances are then taken and edited in place, not copied.
    KeptParagraphShaping* takeable = nullptr;
};

// The script of the characters below 0x80 is asked of the Unicode functions once: every
// character of a paragraph is asked for again at each relayout.
inline const std::array<hb_script_t, 0x80>& layoutASCIIScripts() {
    static const std::array<hb_script_t, 0x80> ascii = [] {
        std::array<hb_script_t, 0x80> scripts{};
        for (uint32_t c = 0; c < 0x80; ++c) scripts[c] = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        return scripts;
    }();
    return ascii;
}

inline hb_script_t layoutScript(uint32_t codePoint) {
    if (codePoint < 0x80) return layoutASCIIScripts()[codePoint];
    return hb_unicode_script(hb_unicode_funcs_get_default(), codePoint);
}

// A character of script ends the item whose script so far is current: both name a script of their
// own and they differ. A neutral character joins whatever item it meets.
inline bool scriptBreaksItem(hb_script_t script, hb_script_t current) {
    return !text::IsNeutralScript(script) && !text::IsNeutralScript(current) && script != current;
}

text::PieceShaping layoutPieceShaping(const LayoutSpan& span, hb_script_t script, const FontFace* face,
                                      bool rightToLeft);

// edited: where given, the paragraph is left to right, cut into pieces at whitespace alone (no
// long stretch without it), and starts where the one kept before it did. Answers which of the
// item's glyphs were made again (the others copied from the item laid out before the edit) and
// the text they stand for, from the paragraph's start. unchangedTo, where given, receives where the
// glyphs (and so the advances) stop being, bit for bit, those laid out before the edit.
text::PiecesTakenAfterEdit shapeLayoutItem(const std::u16string& text, const LayoutParagraph& paragraph,
                                           const LayoutSpan& span, hb_script_t script, LayoutItem& item,
                                           const ParagraphShapingAfterEdit* edited = nullptr,
                                           uint32_t* unchangedTo = nullptr);

// A paragraph's break opportunities depend on its text alone: those of the last few paragraphs
// laid out are kept, as the same paragraph is laid out again and again (measured, then framed; a
// page's last paragraph again at the top of the next; each pass of a print).
struct LayoutBreaks {
    std::u16string text;
    bool lines = false;
    std::vector<uint8_t> lineBreakBefore, graphemeBefore;
};

// Below 0x80 no character extends a grapheme (marks, joiners and prefixes all lie above it), so
// every place is a boundary but the one inside a CR LF pair. Most paragraphs are such text, and
// the character iterator costs as much as the line iterator over them.
bool everyPlaceIsAGraphemeBoundary(std::u16string_view text);

void findLayoutBreaks(std::u16string_view text, bool lines, std::vector<uint8_t>& marks);

bool findLayoutBreaksAfterEdit(std::u16string_view text, std::u16string_view oldText,
                               const std::vector<uint8_t>& oldMarks, bool lines, std::vector<uint8_t>& marks);

// The marks up to this index (with it) are taken as they were by a search about a change after
// prefix: two of the old marks back from a little before the change.
size_t layoutBreaksKeptThrough(const std::vector<uint8_t>& oldMarks, size_t prefix);

bool findLayoutBreaksAboutChange(std::u16string_view text, const std::vector<uint8_t>& oldMarks, size_t prefix,
                                 size_t suffix, bool lines, std::vector<uint8_t>& marks);

constexpr size_t kLayoutBreaksKept = 8;

struct KeptLayoutBreaks {
    std::vector<LayoutBreaks> paragraphs;
    size_t next = 0;  // where the next goes once there are kLayoutBreaksKept
};

KeptLayoutBreaks& keptLayoutBreaks();

constexpr size_t kFramesetterBreaksBound = size_t(1) << 26;  // positions a framesetter keeps marks for

constexpr size_t kLayoutBreaksLongest = size_t(1) << 16;

// lines: line breaks as well as graphemes. The marks are sized one past the text, all clear.
// belowASCII: every character is known to be below 0x80, so every place is a grapheme boundary.
void layoutBreakOpportunitiesOnce(std::u16string_view text, bool lines, std::vector<uint8_t>& lineBreakBefore,
                                  std::vector<uint8_t>& graphemeBefore, bool belowASCII);

void layoutBreakOpportunities(CTFramesetter::KeptBreaks* kept, uint32_t start, std::u16string_view text, bool lines,
                              std::vector<uint8_t>& lineBreakBefore, std::vector<uint8_t>& graphemeBefore,
                              bool belowASCII);

// The face for each character: the span's own where it has the character, else a fallback that
// has it; marks, joiners and spaces stay with the character before, so clusters keep one face.
Ref<TextFont> layoutFontFor(const std::u16string& text, size_t i, const LayoutSpan& span, const Ref<TextFont>& before);

// The paragraph's break opportunities into its marks: line breaks where it is broken into lines,
// graphemes where it is or is tracked.
void findParagraphMarks(LayoutParagraph& paragraph, const std::u16string& text, bool breaking, bool tracked);

// The paragraph's extent and style alone, before anything of it is shaped or broken.
// contentEnd: where given, where the paragraph's separator is known to be (or limit, for none).
LayoutParagraph layoutParagraphBounds(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                      uint32_t limit, const CTParagraphStyle* style = nullptr,
                                      uint32_t contentEnd = UINT32_MAX);

// Whether no two characters below 0x80 end each other's item: their scripts are the neutral one
// and one other, so a plain paragraph's items are its spans.
bool asciiScriptsShareItems();

// Whether an edited paragraph whose text before the edit had no long stretch without whitespace
// (see shapeLayoutParagraph) has one now: only a stretch through the edited text can be one.
bool longStretchAboutEdit(const std::u16string& text, uint32_t start, uint32_t contentEnd, uint32_t editStart,
                          uint32_t newEditEnd);

// A plain paragraph (see KeptParagraphShaping) laid out again after an edit that keeps it plain:
// its items are its spans, and the glyphs and advances of every piece the edit leaves alone are
// copied from the layout before it. False, with nothing done, where the edit or the text do not
// allow it.
bool spliceLayoutParagraph(LayoutParagraph& paragraph, const std::u16string& text, const std::vector<LayoutSpan>& spans,
                           bool breaking, bool tracked, CTFramesetter::KeptBreaks* kept,
                           ParagraphShapingAfterEdit& edited);

// The rest of a paragraph layoutParagraphBounds gave: its direction, break opportunities, items
// and their glyphs.
// edited: for the paragraph a frame after an edit resumes, what the old frame kept of its shaping
// and where to keep this one's.
void shapeLayoutParagraph(LayoutParagraph& paragraph, const std::u16string& text, const std::vector<LayoutSpan>& spans,
                          bool breaking, CTFramesetter::KeptBreaks* kept, ParagraphShapingAfterEdit* edited = nullptr);

// breaking: whether the paragraph's lines are to be broken (a single line needs no break
// opportunities, only graphemes for tracking).
// style: the paragraph's where start lies within it (its lines laid out again from there).
LayoutParagraph layoutParagraph(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                uint32_t limit, bool breaking = true, CTFramesetter::KeptBreaks* kept = nullptr,
                                const CTParagraphStyle* style = nullptr);

struct LayoutInterval {
    double left = 0, right = 0;
};

class LayoutRegion {
public:
    LayoutRegion(const graphics::Path& path, bool evenOdd);
    LayoutRegion(double left, double bottom, double width, double height) {
        m_bounds = {left, bottom, left + width, bottom + height};
        m_isRectangle = true;
    }

    bool empty() const {
        return (!m_isRectangle && m_polygons.empty()) || !(height() > 0) || !(m_bounds.maxX - m_bounds.minX > 0);
    }
    bool isRectangle() const { return m_isRectangle; }
    double top() const { return m_bounds.maxY; }
    double bottom() const { return m_bounds.minY; }
    double left() const { return m_bounds.minX; }
    double height() const { return m_bounds.maxY - m_bounds.minY; }
    double width() const { return m_bounds.maxX - m_bounds.minX; }

    // The interior across the whole band from top down to bottom: what is inside at its top, its
    // middle and its bottom alike, left to right, written over result (whose room a layout keeps
    // from line to line: a rectangle, the common frame, then allocates nothing a line).
    void segments(double bandTop, double bandBottom, std::vector<LayoutInterval>& result) const;

private:
    // Whether each of the four corners shares its x or its y with the next, as an axis-aligned
    // rectangle's do.
    static bool axisAlignedCorners(const Point* p) {
        for (size_t k = 0; k < 4; ++k)
            if (p[k].x != p[(k + 1) % 4].x && p[k].y != p[(k + 1) % 4].y) return false;
        return true;
    }

    // A path of one axis-aligned rectangle of finite corners (moved to, three or four lines, the
    // last back at the start, closed or not): the common frame, a region at every paragraph laid
    // out, taken as the polygon below would take it, without making the polygon.
    bool takeRectangle(const graphics::Path& path);

    std::vector<LayoutInterval> crossingsAt(double y) const;

    static std::vector<LayoutInterval> intersected(const std::vector<LayoutInterval>& a,
                                                   const std::vector<LayoutInterval>& b);

    struct Bounds {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    std::vector<std::vector<Point>> m_polygons;
    Bounds m_bounds;
    bool m_evenOdd = true;
    bool m_isRectangle = false;
};

// Room a line needs: the ascent, descent and leading of the fonts and delegates on it, and the
// height of its text alone (its fonts' ascent, descent and leading, pictures and other delegates
// left out), which is what a line-height multiple above one adds to.
struct LayoutMetrics {
    double ascent = 0, descent = 0, leading = 0;
    double text = 0;
};

LayoutMetrics fontLayoutMetrics(const TextFont* font);

// The font whose metrics a run's line takes: the run's own where another face stands in for
// letters its face lacks (Arabic under Liberation Serif lines 18.4 points at 16, as the documents'
// other readers set them, not the 19.0 of the DejaVu Sans drawing them), unless the run's face is
// itself the stand-in for a name the machine does not know, or the letters (codePoint, the
// item's first) are wide East Asian ones.
const TextFont* lineHeightFont(const LayoutItem& item, const LayoutSpan& span, uint32_t codePoint);

// A line of an exact height (its least and most the same) has its baseline four fifths of the way
// down, in whole twips, whatever its fonts, as the documents' other readers place it: 9.6 points
// into a 12-point line, its descent the rest; other lines' metrics as they are (a line on a line
// grid, which follows no exact height, among them).
LayoutMetrics styledLineMetrics(const CTParagraphStyle* style, const LayoutMetrics& metrics);

// A multiple above one adds its part of the line's text height alone: a tall inline picture
// takes no more room under 1.15 or double lines than the text beside it would, as the documents'
// other readers lay such lines out. A multiple below one shrinks the whole line. On a line grid
// the line takes whole lines of the grid, as many as its height needs, and a multiple above one
// spaces those; neither a smaller multiple nor a least or most height applies.
double styledLineHeight(const CTParagraphStyle* style, const LayoutMetrics& metrics);

// The distance from a line's top to its baseline, as word processors place lines: the fonts' line
// gap lies above the ascent, so that a line's top-to-descent is its whole height, and so does
// what a minimum line height adds; what a smaller height (a multiple below one, a maximum) takes
// away comes off the top too. Only the room a multiple above one adds goes below the line, so a
// double-spaced paragraph's first baseline stands where a single-spaced one's does. On a line grid
// the line's natural height stands in the middle of the grid's lines it takes.
double styledBaselineDrop(const CTParagraphStyle* style, const LayoutMetrics& metrics);

// The room a line on a line grid takes when it is its paragraph's last: the grid's lines it
// takes and what a multiple above one adds to its text's own height (a line before it gets the
// multiple's part of the grid's lines instead), as the documents' other readers end such a
// paragraph. 0 off a grid, where the last line ends at its descent.
double styledGridBandRoom(const CTParagraphStyle* style, const LayoutMetrics& metrics);

}  // namespace framesetting

// A framesetter's string never changes: the marks of each of its paragraphs, found once, serve
// every frame made of it (the print of a long text counts its pages, then draws each), two bits a
// position.
struct CTFramesetter::KeptBreaks {
    struct Marks {
        bool lines = false;
        size_t at = 0;  // the paragraph's first word in bits
    };
    std::unordered_map<uint64_t, Marks> paragraphs;  // by start and length
    // Every paragraph's marks, each from a word of its own: its position p has the line break at
    // bit 2p, the grapheme at 2p + 1.
    std::vector<uint64_t> bits;
    size_t positions = 0;
    // Kept from the framesetter's second layout on: most make one frame and are dropped.
    size_t layouts = 0;
    std::mutex lock;
};

// The framesetter's own files name these without the namespace, as the framesetter always has.
using namespace framesetting;

class CTLineBuilder {
public:
    CTLineBuilder(const std::u16string& text, const std::vector<LayoutSpan>& spans, LayoutParagraph& paragraph)
        : m_text(text), m_spans(spans), m_paragraph(paragraph) {
        // The pens' room is the thread's, lent to one builder at a time: a paragraph laid out at
        // each keystroke takes no allocation for it.
        SparePens& spare = sparePens();
        m_filledPens = std::move(spare.pens);
        m_filledRoom = spare.room;
        spare.room = 0;
    }
    ~CTLineBuilder() {
        SparePens& spare = sparePens();
        if (spare.room < m_filledRoom) {
            spare.pens = std::move(m_filledPens);
            spare.room = m_filledRoom;
        }
    }
    CTLineBuilder(const CTLineBuilder&) = delete;
    CTLineBuilder& operator=(const CTLineBuilder&) = delete;

    // Where the line that starts at start within this width ends: after the last break
    // opportunity whose text (trailing whitespace aside) fits, else after the graphemes that fit,
    // at least one. leadingEdge: the line's distance from the segment's leading edge, which tab
    // stops count from. fits receives whether the first grapheme fitted.
    uint32_t fill(uint32_t start, double width, double leadingEdge, bool* fits);

    // The line from start while its ink (trailing whitespace aside) fits the width: where it ends
    // (the paragraph's content or a line separator), or 0 with the index of the character whose
    // ink passed the room in overflow.
    uint32_t fillWhileInkFits(uint32_t start, double width, double leadingEdge, uint32_t* overflow);

    // One past the last character the last filling read.
    uint32_t filledTo() const { return m_filledTo; }
    // Whether the last filling placed a tab: a tab to a stop measures the text after it, which may
    // lie past filledTo.
    bool filledTab() const { return m_filledTab; }

    uint32_t nextGrapheme(uint32_t at) const {
        uint32_t i = at + 1;
        while (i < m_paragraph.contentEnd && !m_paragraph.graphemeBefore[i - m_paragraph.start]) ++i;
        return std::min(i, m_paragraph.contentEnd);
    }

    // The tab at index i, its pen at x from the leading edge: up to the next stop after it, less
    // what lines up there for right, centred and decimal stops.
    // *defaultStop: whether the tab goes to a default stop, there being no stop of the style's past x.
    double tabAdvance(uint32_t i, double x, double room, bool* defaultStop);

    // The line of [start, end) (end may run over the paragraph's separator), spaces widened by
    // extraPerSpace.
    Ref<CTLine> build(uint32_t start, uint32_t end, double extraPerSpace);

    const LayoutSpan* spanAt(uint32_t index) const {
        if (m_spans.empty()) return nullptr;
        auto found = std::upper_bound(m_spans.begin(), m_spans.end(), index,
                                      [](uint32_t i, const LayoutSpan& span) { return i < span.end; });
        if (found == m_spans.end()) --found;
        return &*found;
    }

    // The natural width of [start, end) without its trailing whitespace (with keepTabs, without
    // its trailing spaces only: a centred or right-aligned line is placed by its tabs too), and,
    // where spaces is given, its spaces. A line just filled from start has it already: the pen
    // the filling had after the line's last ink, summed in the same order.
    double inkWidth(uint32_t start, uint32_t end, uint32_t* spaces, bool keepTabs = false) const;

    // The hyphen a line ending at end shows where it breaks at an optional hyphen (U+00AD) inside
    // the paragraph's text: the glyph of "-" in the face of the run it ends, and its advance; a
    // zero advance for a line that ends otherwise.
    struct BreakHyphen {
        uint32_t glyph = 0;
        double advance = 0;
    };
    BreakHyphen breakHyphen(uint32_t start, uint32_t end) const;

private:
    struct SparePens {
        std::unique_ptr<double[]> pens;
        size_t room = 0;
    };
    static SparePens& sparePens() {
        thread_local SparePens spare;
        return spare;
    }

    const std::u16string& m_text;
    const std::vector<LayoutSpan>& m_spans;
    LayoutParagraph& m_paragraph;
    // The pen after each character of [m_filledFrom, m_filledTo), as the last filling left it.
    std::unique_ptr<double[]> m_filledPens;
    size_t m_filledRoom = 0;
    uint32_t m_filledFrom = UINT32_MAX, m_filledTo = 0;
    bool m_filledTab = false;  // whether the last filling read a tab
};

}  // namespace tsr
