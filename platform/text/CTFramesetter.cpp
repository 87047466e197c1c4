#include "platform/text/CTFramesetter.h"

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

String* frameFillRuleKey() {
    static Ref<String>* key = new Ref<String>(String::literal(u"CTFramePathFillRule"));
    return key->get();
}

// --- the attributes the layout reads, once per run of the string --------------------------------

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

const Ref<TextFont>& layoutDefaultFont() {
    // The platform's default: Helvetica at 12 points, here its metric-compatible face.
    static Ref<TextFont>* font = new Ref<TextFont>(TextFont::fontWithName(u"Helvetica", 12));
    return *font;
}

const CTParagraphStyle* layoutDefaultParagraph() {
    static Ref<CTParagraphStyle>* style = new Ref<CTParagraphStyle>(make<CTParagraphStyle>());
    return style->get();
}

double layoutNumber(Object* attribute, double otherwise, bool* present = nullptr) {
    const auto* number = dynamic_cast<const Number*>(attribute);
    if (present) *present = number != nullptr;
    if (!number) return otherwise;
    const double value = number->doubleValue();
    return std::isfinite(value) ? value : otherwise;
}

graphics::Color layoutColor(Object* value, bool* present) {
    const auto* color = dynamic_cast<const TextColor*>(value);
    *present = color != nullptr;
    if (!color) return graphics::Color::blackColor();
    return graphics::Color::rgb(color->red(), color->green(), color->blue(), color->alpha());
}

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

const std::array<String*, kSpanKeyCount>& layoutSpanKeys() {
    static const std::array<String*, kSpanKeyCount> keys = {
        kCTFontAttributeName(),           kCTParagraphStyleAttributeName(),
        kCTRunDelegateAttributeName(),    kCTKernAttributeName(),
        kCTLigatureAttributeName(),       kCTBaselineOffsetAttributeName(),
        kCTSuperscriptAttributeName(),    kCTForegroundColorAttributeName(),
        kCTUnderlineStyleAttributeName(), kCTStrikethroughStyleAttributeName(),
        kCTUnderlineColorAttributeName()};
    return keys;
}

// A run's values of the attributes above. Its keys are nearly always the names themselves (the
// strings' own edits store them so): one pass over its few entries then finds them, where a
// look-up of each name would compare every entry's key by value for each name it lacks (most of
// them). A key that is not one of the names themselves may equal one: then each is looked up.
LayoutSpanValues layoutSpanValues(const Dictionary* attributes) {
    const std::array<String*, kSpanKeyCount>& keys = layoutSpanKeys();
    LayoutSpanValues values{};
    for (const auto& [key, value] : attributes->entries()) {
        const auto found = std::find(keys.begin(), keys.end(), key.get());
        if (found == keys.end()) {
            for (size_t k = 0; k < kSpanKeyCount; ++k) values[k] = attributes->objectForKey(keys[k]);
            return values;
        }
        values[size_t(found - keys.begin())] = value.get();
    }
    return values;
}

std::vector<LayoutSpan> layoutSpans(const AttributedString* string) {
    std::vector<LayoutSpan> spans;
    uint32_t start = 0;
    for (const AttributedString::AttributeRun& run : string->attributeRuns()) {
        LayoutSpan span;
        span.start = start;
        span.end = run.end;
        start = run.end;
        const LayoutSpanValues values = layoutSpanValues(run.attributes.get());
        span.attributes = run.attributes;
        auto* font = dynamic_cast<TextFont*>(values[kSpanFont]);
        span.font = font ? Ref<TextFont>(font) : layoutDefaultFont();
        if (span.font && !(span.font->pointSize() >= 0 && std::isfinite(span.font->pointSize())))
            span.font = span.font->fontWithSize(12);
        auto* paragraph = dynamic_cast<CTParagraphStyle*>(values[kSpanParagraph]);
        span.paragraph = paragraph ? paragraph : layoutDefaultParagraph();
        span.delegate = dynamic_cast<CTRunDelegate*>(values[kSpanDelegate]);
        bool kernSet = false;
        span.kern = layoutNumber(values[kSpanKern], 0, &kernSet);
        span.kerningOff = kernSet && span.kern == 0;
        span.ligaturesOff = layoutNumber(values[kSpanLigature], 1) == 0;
        const double size = span.font ? span.font->pointSize() : 12;
        span.baselineOffset =
            layoutNumber(values[kSpanBaselineOffset], 0) + layoutNumber(values[kSpanSuperscript], 0) * size / 3;
        bool colorSet = false;
        span.color = layoutColor(values[kSpanColor], &colorSet);
        span.underline = int32_t(layoutNumber(values[kSpanUnderline], 0));
        span.strikethrough = int32_t(layoutNumber(values[kSpanStrikethrough], 0));
        span.underlineColor = layoutColor(values[kSpanUnderlineColor], &span.hasUnderlineColor);
        spans.push_back(std::move(span));
    }
    return spans;
}

// --- a paragraph shaped once: glyphs by item, advances by character -----------------------------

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

bool isParagraphSeparator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2029; }
// Asked of the characters of each line, most of them letters between the space and U+2028.
bool isLayoutWhitespace(char16_t c) {
    if (c > u' ' && c < 0x2028) return false;
    return c == u' ' || c == u'\t' || c == 0x3000 || isParagraphSeparator(c) || c == 0x2028;
}

uint32_t layoutCodePointAt(std::u16string_view text, size_t i, size_t* next) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        *next = i + 2;
        return 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
    }
    *next = i + 1;
    return unit;
}

// ICU's iterators are costly to make: one of each per thread, given each paragraph in turn.
icu::BreakIterator* layoutBreakIterator(bool lines) {
    thread_local std::unique_ptr<icu::BreakIterator> lineIterator, characterIterator;
    std::unique_ptr<icu::BreakIterator>& iterator = lines ? lineIterator : characterIterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(lines ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                             : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) iterator.reset();
    }
    return iterator.get();
}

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
const std::array<hb_script_t, 0x80>& layoutASCIIScripts() {
    static const std::array<hb_script_t, 0x80> ascii = [] {
        std::array<hb_script_t, 0x80> scripts{};
        for (uint32_t c = 0; c < 0x80; ++c) scripts[c] = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        return scripts;
    }();
    return ascii;
}
hb_script_t layoutScript(uint32_t codePoint) {
    if (codePoint < 0x80) return layoutASCIIScripts()[codePoint];
    return hb_unicode_script(hb_unicode_funcs_get_default(), codePoint);
}
// A character of script ends the item whose script so far is current: both name a script of their
// own and they differ. A neutral character joins whatever item it meets.
bool scriptBreaksItem(hb_script_t script, hb_script_t current) {
    return !text::IsNeutralScript(script) && !text::IsNeutralScript(current) && script != current;
}

// --- shaping an item --------------------------------------------------------------------------
//
// A paragraph is laid out again after every keystroke: its items are shaped from the thread's kept
// pieces (ShapedPieces.h), so a relayout shapes only the pieces that changed. Positions are kept
// in the face's units, scaled as the whole item is, so the result does not depend on which way it
// was shaped.

text::PieceShaping layoutPieceShaping(const LayoutSpan& span, hb_script_t script, const FontFace* face,
                                      bool rightToLeft) {
    static const hb_language_t english = hb_language_from_string("en", -1);
    text::PieceShaping shaping;
    shaping.face = face;
    shaping.script = script;
    shaping.language = english;
    shaping.rightToLeft = rightToLeft;
    shaping.kerningOff = span.kerningOff;
    shaping.ligaturesOff = span.ligaturesOff;
    return shaping;
}

// edited: where given, the paragraph is left to right, cut into pieces at whitespace alone (no
// long stretch without it), and starts where the one kept before it did. Answers which of the
// item's glyphs were made again (the others copied from the item laid out before the edit) and
// the text they stand for, from the paragraph's start. unchangedTo, where given, receives where the
// glyphs (and so the advances) stop being, bit for bit, those laid out before the edit.
text::PiecesTakenAfterEdit shapeLayoutItem(const std::u16string& text, const LayoutParagraph& paragraph,
                                           const LayoutSpan& span, hb_script_t script, LayoutItem& item,
                                           const ParagraphShapingAfterEdit* edited = nullptr,
                                           uint32_t* unchangedTo = nullptr) {
    const FontFace* face = item.font->face();
    const double scale = item.font->pointSize() / face->unitsPerEm();
    thread_local std::vector<text::DesignGlyph> glyphs;
    glyphs.clear();
    // The paragraph's content is the shaper's context; clusters come from its start.
    const std::u16string_view content =
        std::u16string_view(text).substr(paragraph.start, paragraph.contentEnd - paragraph.start);
    const text::PieceShaping shaping = layoutPieceShaping(span, script, face, item.level & 1);
    const uint32_t start = item.start - paragraph.start, end = item.end - paragraph.start;
    if (unchangedTo) *unchangedTo = start;
    if (edited && !(item.level & 1)) {
        KeptParagraphShaping::Item kept;
        kept.start = start;
        kept.end = end;
        kept.face = face;
        kept.script = script;
        kept.kerningOff = span.kerningOff;
        kept.ligaturesOff = span.ligaturesOff;
        kept.font = item.font;
        // The old item of the same start and shaping, if any.
        const KeptParagraphShaping::Item* old = nullptr;
        if (edited->before) {
            const auto& items = edited->before->items;
            const auto found =
                std::lower_bound(items.begin(), items.end(), start,
                                 [](const KeptParagraphShaping::Item& i, uint32_t s) { return i.start < s; });
            if (found != items.end() && found->start == start && found->face == face && found->script == script &&
                found->kerningOff == span.kerningOff && found->ligaturesOff == span.ligaturesOff)
                old = &*found;
        }
        // The old item's glyphs in points, laid out from it: a spliced paragraph takes the pieces
        // the edit leaves alone from them, and keeps its glyphs in points alone for the next edit.
        const LayoutItem* laid = nullptr;
        size_t laidIndex = 0;
        if (old && edited->splice) {
            laidIndex = size_t(old - edited->before->items.data());
            const std::vector<LayoutItem>& laidItems = edited->before->laidItems;
            const uint32_t was = edited->before->start;
            if (laidIndex < laidItems.size() && laidItems[laidIndex].start == was + old->start &&
                laidItems[laidIndex].end == was + old->end &&
                (old->glyphsLaid || laidItems[laidIndex].glyphs.size() == old->glyphs.size()) &&
                laidItems[laidIndex].font && laidItems[laidIndex].font->face() == face &&
                laidItems[laidIndex].font->pointSize() == item.font->pointSize())
                laid = &laidItems[laidIndex];
        }
        // An item kept in points alone cannot be taken in the face's units.
        if (old && old->glyphsLaid && !laid) old = nullptr;
        text::PiecesBeforeEdit before;
        if (old) {
            before.glyphs = laid ? nullptr : old->glyphs.data();
            before.glyphCount = laid ? 0 : old->glyphs.size();
            before.pieceStarts = old->pieceStarts.data();
            before.pieceCount = old->pieceStarts.size();
            before.end = old->end;
            before.editStart = edited->editStart - paragraph.start;
            before.newEditEnd = edited->newEditEnd - paragraph.start;
            before.shift = edited->shift;
        }
        text::PiecesTakenAfterEdit taken;
        std::vector<LayoutGlyph>& out = item.glyphs;
        out.clear();
        if (laid) {
            // Only the pieces about the edit are shaped; the glyphs before and after them are the
            // laid item's, those after moved past the edit.
            glyphs.clear();
            text::ShapeTextInPiecesAfterEdit(shaping, content, start, end, &before, glyphs, kept.pieceStarts, &taken);
            const std::vector<LayoutGlyph>& was = laid->glyphs;
            const auto byCluster = [](const LayoutGlyph& glyph, uint32_t cluster) { return glyph.cluster < cluster; };
            const auto first = std::lower_bound(was.begin(), was.end(), paragraph.start + taken.shapedFrom, byCluster);
            const auto rest =
                taken.shapedTo < end
                    ? std::lower_bound(first, was.end(),
                                       uint32_t(int64_t(paragraph.start + taken.shapedTo) - edited->shift), byCluster)
                    : was.end();
            const auto inPoints = [&](const text::DesignGlyph& glyph) {
                return LayoutGlyph{glyph.glyph, paragraph.start + glyph.cluster, glyph.xAdvance * scale,
                                   glyph.xOffset * scale, glyph.yOffset * scale};
            };
            taken.glyphsBefore = size_t(first - was.begin());
            taken.glyphsAfter = size_t(was.end() - rest);
            const size_t replaced = size_t(rest - first);
            // How far the glyphs put together again before the edit are the old ones, bit for bit
            // (a glyph is two indexes and three doubles, with no padding between).
            static_assert(sizeof(LayoutGlyph) == 2 * sizeof(uint32_t) + 3 * sizeof(double));
            if (unchangedTo) {
                size_t k = 0;
                for (; k < glyphs.size() && k < replaced; ++k) {
                    const LayoutGlyph now = inPoints(glyphs[k]);
                    if (now.cluster >= edited->editStart || std::memcmp(&now, &first[ptrdiff_t(k)], sizeof now) != 0)
                        break;
                }
                uint32_t to = edited->editStart;
                if (k < glyphs.size()) to = std::min(to, paragraph.start + glyphs[k].cluster);
                if (k < replaced) to = std::min(to, first[ptrdiff_t(k)].cluster);
                *unchangedTo = std::max(to, paragraph.start + taken.shapedFrom) - paragraph.start;
            }
            if (edited->takeable == edited->before) {
                // Edited in place: the glyphs before stay where they are, those after move once.
                out = std::move(edited->takeable->laidItems[laidIndex].glyphs);
                const size_t at = taken.glyphsBefore, after = taken.glyphsAfter;
                if (glyphs.size() > replaced) out.resize(at + glyphs.size() + after);
                std::memmove(static_cast<void*>(out.data() + at + glyphs.size()), out.data() + at + replaced,
                             after * sizeof(LayoutGlyph));
                if (glyphs.size() < replaced) out.resize(at + glyphs.size() + after);
                for (size_t k = 0; k < glyphs.size(); ++k) out[at + k] = inPoints(glyphs[k]);
                text::MoveClusters(out.data() + at + glyphs.size(), out.data() + out.size(), edited->shift);
            } else {
                out.reserve(taken.glyphsBefore + glyphs.size() + taken.glyphsAfter);
                out.insert(out.end(), was.begin(), first);
                for (const text::DesignGlyph& glyph : glyphs) out.push_back(inPoints(glyph));
                const size_t after = out.size();
                out.insert(out.end(), rest, was.end());
                text::MoveClusters(out.data() + after, out.data() + out.size(), edited->shift);
            }
            // The glyphs kept are the laid item's: what it knew of them holds for them still.
            int32_t offsets = 0;
            for (const text::DesignGlyph& glyph : glyphs) offsets |= glyph.yOffset;
            item.onBaseline = laid->onBaseline && offsets == 0;
            kept.glyphsLaid = true;
        } else {
            kept.glyphs.reserve(old ? old->glyphs.size() + 16 : 0);
            text::ShapeTextInPiecesAfterEdit(shaping, content, start, end, old ? &before : nullptr, kept.glyphs,
                                             kept.pieceStarts, &taken);
            // Nothing is copied in points: every glyph is made from the face's units.
            taken = {0, 0, start, end};
            out.reserve(kept.glyphs.size());
            int32_t offsets = 0;
            for (const text::DesignGlyph& glyph : kept.glyphs) {
                out.push_back({glyph.glyph, paragraph.start + glyph.cluster, glyph.xAdvance * scale,
                               glyph.xOffset * scale, glyph.yOffset * scale});
                offsets |= glyph.yOffset;
            }
            item.onBaseline = offsets == 0;
        }
        edited->keep->items.push_back(std::move(kept));
        return taken;
    } else if (!(item.level & 1)) {
        // Each piece's glyphs go into points as they come from the kept pieces: a long text's
        // glyphs pass here by the million, and collecting them first copied each once more.
        struct Taking {
            std::vector<LayoutGlyph>* out;
            uint32_t base;
            double scale;
            int32_t offsets;
        } taking{&item.glyphs, paragraph.start, scale, 0};
        item.glyphs.reserve(end - start);  // a glyph a character, ligatures and marks aside
        // Marks still to be found are all clear: no long stretch is cut at them.
        text::ShapeTextInPiecesTaking(
            shaping, content, start, end, paragraph.marksPending ? nullptr : paragraph.lineBreakBefore.data(),
            [](void* context, const text::DesignGlyph* first, size_t count, uint32_t from) {
                Taking& into = *static_cast<Taking*>(context);
                const uint32_t base = into.base + from;
                for (const text::DesignGlyph* glyph = first; glyph != first + count; ++glyph) {
                    into.out->push_back({glyph->glyph, base + glyph->cluster, glyph->xAdvance * into.scale,
                                         glyph->xOffset * into.scale, glyph->yOffset * into.scale});
                    into.offsets |= glyph->yOffset;
                }
            },
            &taking);
        item.onBaseline = taking.offsets == 0;
        return {0, 0, start, end};
    } else {
        text::ShapeTextInPieces(shaping, content, start, end, paragraph.lineBreakBefore.data(), glyphs);
    }
    item.glyphs.reserve(glyphs.size());
    int32_t offsets = 0;
    for (const text::DesignGlyph& glyph : glyphs) {
        item.glyphs.push_back({glyph.glyph, paragraph.start + glyph.cluster, glyph.xAdvance * scale,
                               glyph.xOffset * scale, glyph.yOffset * scale});
        offsets |= glyph.yOffset;
    }
    item.onBaseline = offsets == 0;
    return {0, 0, start, end};
}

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
bool everyPlaceIsAGraphemeBoundary(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 0x80 || (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) return false;
    return true;
}

void findLayoutBreaks(std::u16string_view text, bool lines, std::vector<uint8_t>& marks) {
    if (!lines && everyPlaceIsAGraphemeBoundary(text)) {
        std::fill(marks.begin(), marks.end(), 1);
        return;
    }
    if (lines && text::MarkLetterAndSpaceBreaks(text, marks)) return;
    if (icu::BreakIterator* iterator = layoutBreakIterator(lines)) {
        const icu::UnicodeString unicode(false, text.data(), int32_t(text.size()));
        iterator->setText(unicode);
        for (int32_t b = iterator->first(); b != icu::BreakIterator::DONE; b = iterator->next())
            if (b >= 0 && size_t(b) <= text.size()) marks[size_t(b)] = 1;
    } else {
        std::fill(marks.begin(), marks.end(), 1);
    }
}

// The marks of a text edited from one whose marks are known: found again from a little before
// the change until, after it, they fall in step with the old text's again (two marks in a row
// where the old text had them, with none of its own between), and the rest taken from the old.
// A paragraph typed into is broken again at every key; only the words about the edit need it.
// False where the texts share too little for it to pay: more than half of the text changed, or
// more than a few lines of it. A short text pays too: the lines a keystroke lays out again from
// the line before it are often the last few hundred characters of their paragraph.
// The same where the edit is known: the new text's first prefix and last suffix characters are the
// old text's (whose marks are one past its length).
bool findLayoutBreaksAboutChange(std::u16string_view text, const std::vector<uint8_t>& oldMarks, size_t prefix,
                                 size_t suffix, bool lines, std::vector<uint8_t>& marks);

bool findLayoutBreaksAfterEdit(std::u16string_view text, std::u16string_view oldText,
                               const std::vector<uint8_t>& oldMarks, bool lines, std::vector<uint8_t>& marks) {
    const size_t shorter = std::min(text.size(), oldText.size());
    size_t prefix = 0;
    while (prefix < shorter && text[prefix] == oldText[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && text[text.size() - 1 - suffix] == oldText[oldText.size() - 1 - suffix])
        ++suffix;
    return findLayoutBreaksAboutChange(text, oldMarks, prefix, suffix, lines, marks);
}

// The marks up to this index (with it) are taken as they were by a search about a change after
// prefix: two of the old marks back from a little before the change.
size_t layoutBreaksKeptThrough(const std::vector<uint8_t>& oldMarks, size_t prefix) {
    size_t start = prefix > 8 ? prefix - 8 : 0;
    for (int seen = 0; start > 0;) {
        --start;
        if (oldMarks[start] && ++seen == 2) break;
    }
    return start;
}

bool findLayoutBreaksAboutChange(std::u16string_view text, const std::vector<uint8_t>& oldMarks, size_t prefix,
                                 size_t suffix, bool lines, std::vector<uint8_t>& marks) {
    if (oldMarks.empty() || prefix + suffix > text.size() || prefix + suffix > oldMarks.size() - 1 ||
        marks.size() != text.size() + 1)
        return false;
    const size_t changed = text.size() - prefix - suffix;
    if (changed > 256 || 2 * changed > text.size()) return false;
    icu::BreakIterator* iterator = layoutBreakIterator(lines);
    if (!iterator) return false;
    const size_t start = layoutBreaksKeptThrough(oldMarks, prefix);
    std::copy(oldMarks.begin(), oldMarks.begin() + ptrdiff_t(start) + 1, marks.begin());
    // Asked for the breaks after an index, ICU backs up to a place its rules call safe and walks
    // forward again, most of the cost of a keystroke's breaks. It begins each break's search afresh
    // at the break before, reading no text before it, so from a break its rules found the breaks
    // after it are those of the text cut there: the iterator is given the text from start on.
    // Where a dictionary divides the text (scripts written without spaces) a break may be the
    // dictionary's, not the rules', and it is not where they resume: a break between two
    // characters below 0x80 (which no dictionary reads) is always the rules'.
    const bool cutAtStart = start > 0 && start < text.size() && text[start - 1] < 0x80 && text[start] < 0x80;
    const ptrdiff_t shift = ptrdiff_t(text.size()) - ptrdiff_t(oldMarks.size() - 1);
    const size_t changeEnd = text.size() - suffix;
    size_t lastInStep = SIZE_MAX;
    // Each break after start in turn; true once the marks fall in step with the old ones, the rest
    // then copied from them.
    const auto found = [&](size_t b) {
        marks[b] = 1;
        if (b < changeEnd + 8) return false;
        const size_t old = size_t(ptrdiff_t(b) - shift);
        if (!oldMarks[old]) {
            lastInStep = SIZE_MAX;
            return false;
        }
        if (lastInStep != SIZE_MAX &&
            std::find(oldMarks.begin() + ptrdiff_t(lastInStep) + 1, oldMarks.begin() + ptrdiff_t(old), 1) ==
                oldMarks.begin() + ptrdiff_t(old)) {
            std::copy(oldMarks.begin() + ptrdiff_t(old), oldMarks.end(), marks.begin() + ptrdiff_t(b));
            return true;
        }
        lastInStep = old;
        return false;
    };
    // Text of ASCII letters and spaces alone, from a letter on, is what most keys walk through
    // (see TextScans.h). Walked so while the text is such; at any other character the rules'
    // walk starts again from start.
    if (lines && (start == 0 || cutAtStart) && start < text.size() && text::IsASCIILetter(text[start])) {
        if (text::WalkLetterAndSpaceBreaks(text, start, found) >= text.size()) return true;
        lastInStep = SIZE_MAX;
    }
    const size_t from = cutAtStart ? start : 0;
    const icu::UnicodeString unicode(false, text.data() + from, int32_t(text.size() - from));
    iterator->setText(unicode);
    for (int32_t cut = iterator->following(int32_t(start - from)); cut != icu::BreakIterator::DONE;
         cut = iterator->next()) {
        const int32_t b = cut + int32_t(from);
        if (cut < 0 || size_t(b) > text.size()) continue;
        if (found(size_t(b))) return true;
    }
    return true;
}

constexpr size_t kLayoutBreaksKept = 8;

struct KeptLayoutBreaks {
    std::vector<LayoutBreaks> paragraphs;
    size_t next = 0;  // where the next goes once there are kLayoutBreaksKept
};

KeptLayoutBreaks& keptLayoutBreaks() {
    thread_local KeptLayoutBreaks kept;
    return kept;
}
constexpr size_t kFramesetterBreaksBound = size_t(1) << 26;  // positions a framesetter keeps marks for
constexpr size_t kLayoutBreaksLongest = size_t(1) << 16;

// lines: line breaks as well as graphemes. The marks are sized one past the text, all clear.
// belowASCII: every character is known to be below 0x80, so every place is a grapheme boundary.
void layoutBreakOpportunitiesOnce(std::u16string_view text, bool lines, std::vector<uint8_t>& lineBreakBefore,
                                  std::vector<uint8_t>& graphemeBefore, bool belowASCII) {
    std::vector<LayoutBreaks>& kept = keptLayoutBreaks().paragraphs;
    size_t& next = keptLayoutBreaks().next;
    if (!text::ShapedPiecesEnabled() || text.size() > kLayoutBreaksLongest) {
        if (lines) findLayoutBreaks(text, true, lineBreakBefore);
        if (belowASCII) std::fill(graphemeBefore.begin(), graphemeBefore.end(), 1);
        else findLayoutBreaks(text, false, graphemeBefore);
        return;
    }
    for (const LayoutBreaks& each : kept)
        if ((each.lines || !lines) && each.text == text) {
            if (lines) lineBreakBefore = each.lineBreakBefore;
            graphemeBefore = each.graphemeBefore;
            return;
        }
    // The paragraph laid out last, if this is it edited.
    const LayoutBreaks* edited = kept.empty() ? nullptr : &kept[(next + kept.size() - 1) % kept.size()];
    if (kept.size() < kLayoutBreaksKept) edited = kept.empty() ? nullptr : &kept.back();
    if (edited && !(edited->lines || !lines)) edited = nullptr;
    if (lines &&
        !(edited && findLayoutBreaksAfterEdit(text, edited->text, edited->lineBreakBefore, true, lineBreakBefore)))
        findLayoutBreaks(text, true, lineBreakBefore);
    if (belowASCII || everyPlaceIsAGraphemeBoundary(text)) {
        std::fill(graphemeBefore.begin(), graphemeBefore.end(), 1);
    } else if (!(edited &&
                 findLayoutBreaksAfterEdit(text, edited->text, edited->graphemeBefore, false, graphemeBefore))) {
        findLayoutBreaks(text, false, graphemeBefore);
    }
    // Into the oldest entry's storage: a long text passes through here paragraph after paragraph.
    LayoutBreaks* entry = nullptr;
    if (kept.size() < kLayoutBreaksKept) {
        entry = &kept.emplace_back();
    } else {
        entry = &kept[next];
        next = (next + 1) % kLayoutBreaksKept;
    }
    entry->text.assign(text);
    entry->lines = lines;
    if (lines) entry->lineBreakBefore.assign(lineBreakBefore.begin(), lineBreakBefore.end());
    else entry->lineBreakBefore.clear();
    entry->graphemeBefore.assign(graphemeBefore.begin(), graphemeBefore.end());
}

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

namespace framesetting {

void layoutBreakOpportunities(CTFramesetter::KeptBreaks* kept, uint32_t start, std::u16string_view text, bool lines,
                              std::vector<uint8_t>& lineBreakBefore, std::vector<uint8_t>& graphemeBefore,
                              bool belowASCII) {
    if (!kept || !text::ShapedPiecesEnabled()) {
        layoutBreakOpportunitiesOnce(text, lines, lineBreakBefore, graphemeBefore, belowASCII);
        return;
    }
    const uint64_t key = (uint64_t(start) << 32) | uint64_t(text.size());
    std::lock_guard<std::mutex> guard(kept->lock);
    if (auto found = kept->paragraphs.find(key); found != kept->paragraphs.end() && (found->second.lines || !lines)) {
        const uint64_t* bits = kept->bits.data() + found->second.at;
        for (size_t p = 0; p <= text.size(); ++p) {
            const uint64_t word = bits[(2 * p) / 64] >> ((2 * p) % 64);
            if (lines) lineBreakBefore[p] = word & 1;
            graphemeBefore[p] = (word >> 1) & 1;
        }
        return;
    }
    layoutBreakOpportunitiesOnce(text, lines, lineBreakBefore, graphemeBefore, belowASCII);
    if (kept->layouts == 0 || kept->positions + text.size() + 1 > kFramesetterBreaksBound) return;
    CTFramesetter::KeptBreaks::Marks marks;
    marks.lines = lines;
    marks.at = kept->bits.size();
    kept->bits.resize(marks.at + (2 * (text.size() + 1) + 63) / 64, 0);
    uint64_t* bits = kept->bits.data() + marks.at;
    for (size_t p = 0; p <= text.size(); ++p) {
        const uint64_t pair = uint64_t(lines && lineBreakBefore[p] ? 1 : 0) | uint64_t(graphemeBefore[p] ? 2 : 0);
        bits[(2 * p) / 64] |= pair << ((2 * p) % 64);
    }
    kept->positions += text.size() + 1;
    kept->paragraphs[key] = marks;
}

// The face for each character: the span's own where it has the character, else a fallback that
// has it; marks, joiners and spaces stay with the character before, so clusters keep one face.
Ref<TextFont> layoutFontFor(const std::u16string& text, size_t i, const LayoutSpan& span, const Ref<TextFont>& before) {
    size_t next = 0;
    const uint32_t codePoint = layoutCodePointAt(text, i, &next);
    const hb_unicode_general_category_t category =
        hb_unicode_general_category(hb_unicode_funcs_get_default(), codePoint);
    const bool sticks = category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
                        category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
                        category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || codePoint == 0x200D ||
                        codePoint == 0x200C || (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || codePoint == ' ';
    if (sticks && before && before->face()->hasGlyphFor(codePoint)) return before;
    if (!span.font) return span.font;
    // A line separator draws nothing: taken from another face, that face's ascent and descent
    // would make the line it ends taller than its neighbours.
    if (codePoint < 0x20 || codePoint == 0x2028 || span.font->face()->hasGlyphFor(codePoint)) return span.font;
    Ref<FontFace> fallback = text::FallbackFaceFor(codePoint);
    if (!fallback || fallback.get() == span.font->face()) return span.font;
    if (before && before->face() == fallback.get() && before->pointSize() == span.font->pointSize()) return before;
    return make<TextFont>(fallback, span.font->pointSize());
}

// The paragraph's break opportunities into its marks: line breaks where it is broken into lines,
// graphemes where it is or is tracked.
void findParagraphMarks(LayoutParagraph& paragraph, const std::u16string& text, bool breaking, bool tracked) {
    const uint32_t start = paragraph.start, length = paragraph.contentEnd - start;
    paragraph.marksPending = false;
    if (const LayoutParagraph::MarksBeforeEdit& edit = paragraph.marksBeforeEdit; edit.before && breaking && !tracked) {
        // Plain text: no character extends a grapheme, and no line separator or character
        // wrapping adds line breaks (see spliceLayoutParagraph).
        if (findLayoutBreaksAboutChange(std::u16string_view(text).substr(start, length), edit.before->lineBreakBefore,
                                        edit.editFrom, length - edit.newTo, true, paragraph.lineBreakBefore)) {
            std::fill(paragraph.graphemeBefore.begin(), paragraph.graphemeBefore.end(), 1);
            return;
        }
    }
    if (breaking || tracked)
        layoutBreakOpportunities(paragraph.kept, start, std::u16string_view(text).substr(start, length), breaking,
                                 paragraph.lineBreakBefore, paragraph.graphemeBefore, paragraph.belowASCII);
    if (paragraph.style->lineBreakMode == kCTLineBreakByCharWrapping)
        paragraph.lineBreakBefore = paragraph.graphemeBefore;
    if (!paragraph.belowASCII)
        for (uint32_t i = 0; i < length; ++i)
            if (text[start + i] == 0x2028) paragraph.lineBreakBefore[i + 1] = 1;
}

// The paragraph's extent and style alone, before anything of it is shaped or broken.
// contentEnd: where given, where the paragraph's separator is known to be (or limit, for none).
LayoutParagraph layoutParagraphBounds(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                      uint32_t limit, const CTParagraphStyle* style = nullptr,
                                      uint32_t contentEnd = UINT32_MAX) {
    LayoutParagraph paragraph;
    paragraph.start = start;
    uint32_t at = contentEnd != UINT32_MAX ? contentEnd : start;
    // Every character of the text passes here: the few at or below CR are looked at closer, and
    // the text up to the first of them or a paragraph separator is passed four units at a time.
    if (at < limit)
        at += uint32_t(text::UnitsAboveAndNot(std::u16string_view(text).substr(at, limit - at), u'\r', 0x2029));
    while (at < limit && (text[at] > u'\r' ? text[at] != 0x2029 : !isParagraphSeparator(text[at]))) ++at;
    paragraph.contentEnd = at;
    if (at < limit) at += (text[at] == u'\r' && at + 1 < limit && text[at + 1] == u'\n') ? 2 : 1;
    paragraph.end = at;
    const auto firstSpan =
        size_t(std::upper_bound(spans.begin(), spans.end(), std::min(start, uint32_t(text.size() - 1)),
                                [](uint32_t i, const LayoutSpan& span) { return i < span.end; }) -
               spans.begin());
    paragraph.style = style ? style : spans.empty() ? layoutDefaultParagraph() : spans[firstSpan].paragraph;
    return paragraph;
}

// Whether no two characters below 0x80 end each other's item: their scripts are the neutral one
// and one other, so a plain paragraph's items are its spans.
bool asciiScriptsShareItems() {
    static const bool share = [] {
        const std::array<hb_script_t, 0x80>& scripts = layoutASCIIScripts();
        for (hb_script_t a : scripts)
            for (hb_script_t b : scripts)
                if (scriptBreaksItem(a, b)) return false;
        return true;
    }();
    return share;
}

// Whether an edited paragraph whose text before the edit had no long stretch without whitespace
// (see shapeLayoutParagraph) has one now: only a stretch through the edited text can be one.
bool longStretchAboutEdit(const std::u16string& text, uint32_t start, uint32_t contentEnd, uint32_t editStart,
                          uint32_t newEditEnd) {
    const auto cut = [&](uint32_t i) {
        return text::IsPieceWhitespace(text[i]) && !text::IsPieceWhitespace(text[i - 1]);
    };
    uint32_t last = start;
    for (uint32_t i = editStart; i > start + 1;)
        if (cut(--i)) {
            last = i;
            break;
        }
    // Past a cut after the edit the stretches are the old text's.
    for (uint32_t i = std::max(editStart, start + 1); i < contentEnd; ++i) {
        if (cut(i)) {
            if (i > newEditEnd) return false;
            last = i;
        }
        if (i - last >= text::kLongPieceStretch) return true;
    }
    return false;
}

// A plain paragraph (see KeptParagraphShaping) laid out again after an edit that keeps it plain:
// its items are its spans, and the glyphs and advances of every piece the edit leaves alone are
// copied from the layout before it. False, with nothing done, where the edit or the text do not
// allow it.
bool spliceLayoutParagraph(LayoutParagraph& paragraph, const std::u16string& text, const std::vector<LayoutSpan>& spans,
                           bool breaking, bool tracked, CTFramesetter::KeptBreaks* kept,
                           ParagraphShapingAfterEdit& edited) {
    const KeptParagraphShaping* before = edited.before;
    const uint32_t start = paragraph.start, end = paragraph.contentEnd;
    if (!before || !before->plain || before->start != start || tracked || !text::ShapedPiecesEnabled() ||
        !asciiScriptsShareItems() || paragraph.style->baseWritingDirection == kCTWritingDirectionRightToLeft ||
        int64_t(before->contentEnd) + edited.shift != int64_t(end) || edited.editStart < start ||
        edited.newEditEnd > end || edited.newEditEnd < edited.editStart)
        return false;
    bool mayHoldTab = before->mayHoldTab;
    for (uint32_t i = edited.editStart; i < edited.newEditEnd; ++i) {
        if (text[i] >= 0x80) return false;
        mayHoldTab = mayHoldTab || text[i] == u'\t';
    }
    if (longStretchAboutEdit(text, start, end, edited.editStart, edited.newEditEnd)) return false;
    std::vector<LayoutItem> items;
    size_t span = size_t(std::upper_bound(spans.begin(), spans.end(), start,
                                          [](uint32_t i, const LayoutSpan& each) { return i < each.end; }) -
                         spans.begin());
    for (uint32_t at = start; at < end; ++span) {
        if (span >= spans.size()) return false;
        const LayoutSpan& each = spans[span];
        const uint32_t itemEnd = std::min(each.end, end);
        if (each.delegate || !each.font) return false;
        // The characters outside the edit kept their attributes, so their span's font still holds
        // them; the typed ones are asked for.
        const uint32_t from = std::max(at, edited.editStart), to = std::min(itemEnd, edited.newEditEnd);
        if (from < to && !each.font->face()->coversText(std::u16string_view(text).substr(from, to - from)))
            return false;
        if (itemEnd > at) items.push_back({at, itemEnd, span, each.font, 0, {}});
        at = std::max(itemEnd, at);
    }

    const uint32_t length = end - start;
    const uint32_t editFrom = edited.editStart - start, newTo = edited.newEditEnd - start;
    const auto oldTo = uint32_t(int64_t(newTo) - edited.shift);
    if (before->advance.size() != before->contentEnd - start || oldTo > before->advance.size()) return false;
    // The advances before the edit and after it as they were; what is shaped again is summed below.
    std::vector<double>& advance = paragraph.advance;
    if (edited.takeable == before) {
        // In place: those after the edit move once.
        advance = std::move(edited.takeable->advance);
        const size_t after = advance.size() - oldTo, typed = newTo - editFrom, replaced = oldTo - editFrom;
        if (typed > replaced) advance.resize(editFrom + typed + after);
        std::memmove(advance.data() + editFrom + typed, advance.data() + oldTo, after * sizeof(double));
        if (typed < replaced) advance.resize(editFrom + typed + after);
        std::fill(advance.begin() + editFrom, advance.begin() + editFrom + typed, 0.0);
    } else {
        // Appended part by part: sized at once, the whole paragraph would be cleared only to be
        // copied over.
        advance.clear();
        advance.reserve(length);
        advance.insert(advance.end(), before->advance.begin(), before->advance.begin() + editFrom);
        advance.insert(advance.end(), newTo - editFrom, 0.0);
        advance.insert(advance.end(), before->advance.begin() + oldTo, before->advance.end());
    }
    // Never tracked here: glyphAdvance stays empty, as the paragraph was made, and the advances
    // serve for the glyphs too.
    paragraph.lineBreakBefore.assign(length + 1, 0);
    paragraph.graphemeBefore.assign(length + 1, 0);
    paragraph.tabAdvance.assign(mayHoldTab ? length : 0, 0);
    paragraph.rightToLeft = false;
    paragraph.kept = kept;
    const bool charWrapping = paragraph.style->lineBreakMode == kCTLineBreakByCharWrapping;
    if (!charWrapping && before->marksFound && before->lineBreakBefore.size() == before->contentEnd - start + 1)
        paragraph.marksBeforeEdit = {before, editFrom, newTo};
    if (breaking && !charWrapping) paragraph.marksPending = true;
    else findParagraphMarks(paragraph, text, breaking, false);

    edited.keep->start = start;
    edited.keep->items.clear();
    edited.keep->plain = true;
    edited.keep->mayHoldTab = mayHoldTab;
    edited.splice = true;
    paragraph.items = std::move(items);
    uint32_t copied = length;
    for (LayoutItem& item : paragraph.items) {
        hb_script_t script = HB_SCRIPT_COMMON;
        for (uint32_t c = item.start; c < item.end && text::IsNeutralScript(script); ++c)
            script = layoutScript(text[c]);
        uint32_t unchanged = 0;
        const text::PiecesTakenAfterEdit taken =
            shapeLayoutItem(text, paragraph, spans[item.span], script, item, &edited, &unchanged);
        // The glyphs before shapedFrom were taken from the item laid out before (none where it was
        // shaped whole, which starts it at the item's start), and so were their advances; those
        // put together again may be the same for a while.
        copied = std::min(copied, unchanged);
        std::fill(paragraph.advance.begin() + taken.shapedFrom, paragraph.advance.begin() + taken.shapedTo, 0.0);
        for (size_t g = taken.glyphsBefore; g + taken.glyphsAfter < item.glyphs.size(); ++g)
            paragraph.advance[item.glyphs[g].cluster - start] += item.glyphs[g].advance;
    }
    paragraph.copiedBeforeEdit = start + std::min(copied, editFrom);
    return true;
}

// The rest of a paragraph layoutParagraphBounds gave: its direction, break opportunities, items
// and their glyphs.
// edited: for the paragraph a frame after an edit resumes, what the old frame kept of its shaping
// and where to keep this one's.
void shapeLayoutParagraph(LayoutParagraph& paragraph, const std::u16string& text, const std::vector<LayoutSpan>& spans,
                          bool breaking, CTFramesetter::KeptBreaks* kept, ParagraphShapingAfterEdit* edited = nullptr) {
    const uint32_t start = paragraph.start;
    auto spanAt = [&](uint32_t index) {
        return size_t(std::upper_bound(spans.begin(), spans.end(), index,
                                       [](uint32_t i, const LayoutSpan& span) { return i < span.end; }) -
                      spans.begin());
    };
    const bool tracked = std::any_of(spans.begin(), spans.end(), [](const LayoutSpan& span) { return span.kern != 0; });
    if (edited && spliceLayoutParagraph(paragraph, text, spans, breaking, tracked, kept, *edited)) return;
    const uint32_t length = paragraph.contentEnd - start;
    paragraph.advance.assign(length, 0);
    paragraph.glyphAdvance.assign(tracked ? length : 0, 0);
    paragraph.lineBreakBefore.assign(length + 1, 0);
    paragraph.graphemeBefore.assign(length + 1, 0);
    paragraph.tabAdvance.assign(length, 0);

    // Levels by the bidirectional algorithm, the base direction from the style or the first
    // strong character.
    std::vector<UBiDiLevel> levels(length, 0);
    UBiDiLevel baseLevel = 0;
    const CTWritingDirection direction = paragraph.style->baseWritingDirection;
    // Every character at level 0: the algorithm was not run.
    bool oneLevel = true;
    if (length > 0 && (direction == kCTWritingDirectionRightToLeft ||
                       text::MayHoldRightToLeft(std::u16string_view(text).substr(start, length)))) {
        oneLevel = false;
        UErrorCode status = U_ZERO_ERROR;
        UBiDi* bidi = ubidi_openSized(int32_t(length), 0, &status);
        const UBiDiLevel requested = direction == kCTWritingDirectionRightToLeft   ? 1
                                     : direction == kCTWritingDirectionLeftToRight ? 0
                                                                                   : UBIDI_DEFAULT_LTR;
        if (U_SUCCESS(status))
            ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data() + start), int32_t(length), requested,
                          nullptr, &status);
        if (U_SUCCESS(status)) {
            const UBiDiLevel* got = ubidi_getLevels(bidi, &status);
            if (U_SUCCESS(status) && got) std::copy(got, got + length, levels.begin());
            baseLevel = ubidi_getParaLevel(bidi);
        }
        if (bidi) ubidi_close(bidi);
    } else if (direction == kCTWritingDirectionRightToLeft) {
        baseLevel = 1;
    }
    paragraph.rightToLeft = baseLevel & 1;

    // Break opportunities: now where tracking or the cutting into pieces below reads them (a
    // stretch of text without a space), else when a line first needs them.
    const bool longStretch =
        text::HasStretchWithoutCut(std::u16string_view(text).substr(start, paragraph.contentEnd - start),
                                   text::kLongPieceStretch, [](char16_t c) { return text::IsPieceWhitespace(c); });
    paragraph.kept = kept;
    // Kept pieces reused across an edit need the same cuts either side of it, which marks found
    // about the edit would move; and right-to-left runs reverse their pieces.
    if (edited) {
        edited->keep->start = start;
        edited->keep->items.clear();
        edited->keep->plain = false;
        edited->splice = false;
        if (edited->before && edited->before->start != start) edited->before = nullptr;
        if (longStretch || paragraph.rightToLeft || !text::ShapedPiecesEnabled()) edited = nullptr;
    }
    // Whether the paragraph is plain (see KeptParagraphShaping), found as its items are.
    bool plain = edited && !tracked && direction != kCTWritingDirectionRightToLeft && asciiScriptsShareItems();
    if (breaking && !tracked && !longStretch && paragraph.style->lineBreakMode != kCTLineBreakByCharWrapping)
        paragraph.marksPending = true;
    else findParagraphMarks(paragraph, text, breaking, tracked);

    // Items of one span, level, script and face.
    Ref<TextFont> previousFont;
    hb_script_t currentScript = HB_SCRIPT_COMMON;
    size_t i = start;
    // A span whose font holds all its characters here takes no look-up character by character.
    const bool asciiJoinsLatin = oneLevel && asciiScriptsShareItems();
    bool belowASCII = true;
    size_t span = SIZE_MAX;
    uint32_t spanEnd = 0;
    bool spanCovered = false;
    Ref<TextFont> fallbackFont;
    while (i < paragraph.contentEnd) {
        // The span is looked up again only past its end: characters by the million pass here.
        if (span == SIZE_MAX || i >= spanEnd) {
            span = spanAt(uint32_t(i));
            spanEnd = spans[span].end;
            const size_t to = std::min<size_t>(spanEnd, paragraph.contentEnd);
            spanCovered =
                spans[span].font && spans[span].font->face()->coversText(std::u16string_view(text).substr(i, to - i));
            plain = plain && spanCovered && !spans[span].delegate;
        }
        size_t next = 0;
        const uint32_t codePoint = layoutCodePointAt(text, i, &next);
        plain = plain && codePoint < 0x80;
        belowASCII = belowASCII && codePoint < 0x80;
        next = std::min<size_t>(next, paragraph.contentEnd);
        const hb_script_t script = layoutScript(codePoint);
        const Ref<TextFont>* font = &spans[span].font;
        if (!(spans[span].delegate || spanCovered)) {
            fallbackFont = layoutFontFor(text, i, spans[span], previousFont);
            font = &fallbackFont;
        }
        const UBiDiLevel level = levels[i - start];
        LayoutItem* item = paragraph.items.empty() ? nullptr : &paragraph.items.back();
        if (!item || item->span != span || item->level != level || item->font.get() != font->get() ||
            scriptBreaksItem(script, currentScript) || spans[span].delegate) {
            paragraph.items.push_back({uint32_t(i), uint32_t(next), span, *font, level, {}});
            currentScript = script;
        } else {
            item->end = uint32_t(next);
            if (text::IsNeutralScript(currentScript)) currentScript = script;
        }
        if (previousFont.get() != font->get()) previousFont = *font;
        i = next;
        // The ASCII that follows in a span whose font holds it joins this item as it would one
        // character at a time, while its level stays and no letter of another script meets it:
        // most of a long plain text passes here, and the look-ups above cost more than the text.
        if (spanCovered && !spans[span].delegate) {
            LayoutItem& last = paragraph.items.back();
            const std::array<hb_script_t, 0x80>& scripts = layoutASCIIScripts();
            const size_t stretchEnd = std::min<size_t>(spanEnd, paragraph.contentEnd);
            while (i < stretchEnd && text[i] < 0x80 && levels[i - start] == last.level) {
                if (asciiJoinsLatin && currentScript == scripts[u'a']) {
                    // Below 0x80 every character is Latin or of no script of its own, so none
                    // ends a Latin item at one level: only the stretch's end does.
                    i += text::UnitsBelowASCIILimit(std::u16string_view(text).substr(i, stretchEnd - i), 0x80);
                    break;
                }
                const hb_script_t ascii = scripts[text[i]];
                if (scriptBreaksItem(ascii, currentScript)) break;
                if (text::IsNeutralScript(currentScript)) currentScript = ascii;
                ++i;
            }
            last.end = uint32_t(i);
        }
    }
    paragraph.belowASCII = belowASCII;
    // Shaped item by item; a run delegate's character takes the room its delegate asks for.
    currentScript = HB_SCRIPT_COMMON;
    for (LayoutItem& item : paragraph.items) {
        const LayoutSpan& span = spans[item.span];
        if (span.delegate) {
            const double width = span.delegate->width();
            for (uint32_t c = item.start; c < item.end; ++c) item.glyphs.push_back({0, c, width, 0, 0});
        } else if (item.font) {
            hb_script_t script = HB_SCRIPT_COMMON;
            for (size_t c = item.start; c < item.end && text::IsNeutralScript(script);) {
                size_t after = 0;
                script = layoutScript(layoutCodePointAt(text, c, &after));
                c = after;
            }
            shapeLayoutItem(text, paragraph, span, script, item, edited);
        }
        // A tab's room is set where its line is laid out (its own glyph's where no stop applies).
        double* advances = paragraph.advance.data();
        if (belowASCII && !tracked) {
            // No line separator among the characters: each glyph's advance is only summed.
            for (const LayoutGlyph& glyph : item.glyphs) advances[glyph.cluster - start] += glyph.advance;
        } else {
            for (LayoutGlyph& glyph : item.glyphs) {
                if (text[glyph.cluster] == 0x2028) glyph.advance = 0;
                advances[glyph.cluster - start] += glyph.advance;
                if (tracked) paragraph.glyphAdvance[glyph.cluster - start] += glyph.advance;
            }
        }
        // Tracking after each cluster.
        if (span.kern != 0)
            for (uint32_t c = item.start; c < item.end; ++c)
                if (paragraph.graphemeBefore[c - start + 1]) paragraph.advance[c - start] += span.kern;
    }
    if (edited) {
        edited->keep->plain = plain;
        edited->keep->mayHoldTab =
            !plain || std::u16string_view(text).substr(start, length).find(u'\t') != std::u16string_view::npos;
    }
}

// breaking: whether the paragraph's lines are to be broken (a single line needs no break
// opportunities, only graphemes for tracking).
// style: the paragraph's where start lies within it (its lines laid out again from there).
LayoutParagraph layoutParagraph(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                uint32_t limit, bool breaking = true, CTFramesetter::KeptBreaks* kept = nullptr,
                                const CTParagraphStyle* style = nullptr) {
    LayoutParagraph paragraph = layoutParagraphBounds(text, spans, start, limit, style);
    shapeLayoutParagraph(paragraph, text, spans, breaking, kept);
    return paragraph;
}

// --- the frame's region: the interior of the path across a band --------------------------------

struct LayoutInterval {
    double left = 0, right = 0;
};

class LayoutRegion {
public:
    LayoutRegion(const graphics::Path& path, bool evenOdd) : m_evenOdd(evenOdd) {
        if (takeRectangle(path)) return;
        std::vector<Point> polygon;
        // A frame's path is mostly one rectangle: its corners in one allocation, moved, not copied.
        polygon.reserve(path.elements().size() + 1);
        Point current{0, 0}, start{0, 0};
        auto closePolygon = [&] {
            if (polygon.size() >= 2) m_polygons.push_back(std::move(polygon));
            polygon.clear();
        };
        for (const graphics::PathElement& element : path.elements()) {
            switch (element.kind) {
                case graphics::PathElement::Kind::MoveTo:
                    closePolygon();
                    current = start = element.p[0];
                    polygon.push_back(current);
                    break;
                case graphics::PathElement::Kind::LineTo:
                    current = element.p[0];
                    polygon.push_back(current);
                    break;
                case graphics::PathElement::Kind::QuadTo:
                case graphics::PathElement::Kind::CurveTo: {
                    const bool cubic = element.kind == graphics::PathElement::Kind::CurveTo;
                    const Point p0 = current;
                    for (int step = 1; step <= 16; ++step) {
                        const double t = step / 16.0, u = 1 - t;
                        Point p;
                        if (cubic) {
                            p.x = float(u * u * u * p0.x + 3 * u * u * t * element.p[0].x +
                                        3 * u * t * t * element.p[1].x + t * t * t * element.p[2].x);
                            p.y = float(u * u * u * p0.y + 3 * u * u * t * element.p[0].y +
                                        3 * u * t * t * element.p[1].y + t * t * t * element.p[2].y);
                        } else {
                            p.x = float(u * u * p0.x + 2 * u * t * element.p[0].x + t * t * element.p[1].x);
                            p.y = float(u * u * p0.y + 2 * u * t * element.p[0].y + t * t * element.p[1].y);
                        }
                        polygon.push_back(p);
                    }
                    current = polygon.back();
                    break;
                }
                case graphics::PathElement::Kind::Close:
                    closePolygon();
                    current = start;
                    break;
            }
        }
        closePolygon();
        bool any = false;
        for (const auto& each : m_polygons)
            for (const Point& p : each) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                    m_polygons.clear();
                    return;
                }
                if (!any) m_bounds = {p.x, p.y, p.x, p.y};
                any = true;
                m_bounds.minX = std::min(m_bounds.minX, double(p.x));
                m_bounds.maxX = std::max(m_bounds.maxX, double(p.x));
                m_bounds.minY = std::min(m_bounds.minY, double(p.y));
                m_bounds.maxY = std::max(m_bounds.maxY, double(p.y));
            }
        // A lone rectangle, the common frame, needs no crossings.
        if (m_polygons.size() == 1) {
            const auto& p = m_polygons[0];
            size_t corners = p.size();
            if (corners == 5 && p[4].x == p[0].x && p[4].y == p[0].y) corners = 4;
            if (corners == 4) m_isRectangle = axisAlignedCorners(p.data());
        }
    }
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
    void segments(double bandTop, double bandBottom, std::vector<LayoutInterval>& result) const {
        result.clear();
        if (m_isRectangle) {
            if (bandBottom < m_bounds.minY - 1e-6 || bandTop > m_bounds.maxY + 1e-6) return;
            result.push_back({m_bounds.minX, m_bounds.maxX});
            return;
        }
        const double inset = std::min(1e-3, (bandTop - bandBottom) / 4);
        result = crossingsAt(bandTop - inset);
        for (double y : {(bandTop + bandBottom) / 2, bandBottom + inset}) {
            if (result.empty()) break;
            result = intersected(result, crossingsAt(y));
        }
    }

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
    bool takeRectangle(const graphics::Path& path) {
        const std::vector<graphics::PathElement>& elements = path.elements();
        size_t count = elements.size();
        if (count > 0 && elements[count - 1].kind == graphics::PathElement::Kind::Close) --count;
        if ((count != 4 && count != 5) || elements[0].kind != graphics::PathElement::Kind::MoveTo) return false;
        Point corners[5];
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && elements[k].kind != graphics::PathElement::Kind::LineTo) return false;
            corners[k] = elements[k].p[0];
            if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y)) return false;
        }
        if (count == 5 && !(corners[4].x == corners[0].x && corners[4].y == corners[0].y)) return false;
        if (!axisAlignedCorners(corners)) return false;
        m_bounds = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (size_t k = 1; k < 4; ++k) {
            m_bounds.minX = std::min(m_bounds.minX, double(corners[k].x));
            m_bounds.maxX = std::max(m_bounds.maxX, double(corners[k].x));
            m_bounds.minY = std::min(m_bounds.minY, double(corners[k].y));
            m_bounds.maxY = std::max(m_bounds.maxY, double(corners[k].y));
        }
        m_isRectangle = true;
        return true;
    }

    std::vector<LayoutInterval> crossingsAt(double y) const {
        std::vector<std::pair<double, int>> crossings;
        for (const auto& polygon : m_polygons)
            for (size_t k = 0; k < polygon.size(); ++k) {
                const Point& a = polygon[k];
                const Point& b = polygon[(k + 1) % polygon.size()];
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y)) {
                    const double x = a.x + (y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
                    crossings.push_back({x, b.y > a.y ? 1 : -1});
                }
            }
        std::sort(crossings.begin(), crossings.end());
        std::vector<LayoutInterval> inside;
        int winding = 0;
        for (size_t k = 0; k < crossings.size(); ++k) {
            const bool wasInside = m_evenOdd ? (winding & 1) : winding != 0;
            winding += m_evenOdd ? 1 : crossings[k].second;
            const bool isInside = m_evenOdd ? (winding & 1) : winding != 0;
            if (!wasInside && isInside) inside.push_back({crossings[k].first, crossings[k].first});
            if (wasInside && !isInside && !inside.empty()) inside.back().right = crossings[k].first;
        }
        std::erase_if(inside, [](const LayoutInterval& i) { return !(i.right > i.left); });
        return inside;
    }

    static std::vector<LayoutInterval> intersected(const std::vector<LayoutInterval>& a,
                                                   const std::vector<LayoutInterval>& b) {
        std::vector<LayoutInterval> out;
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            const double left = std::max(a[i].left, b[j].left), right = std::min(a[i].right, b[j].right);
            if (right > left) out.push_back({left, right});
            if (a[i].right < b[j].right) ++i;
            else ++j;
        }
        return out;
    }

    struct Bounds {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    std::vector<std::vector<Point>> m_polygons;
    Bounds m_bounds;
    bool m_evenOdd = true;
    bool m_isRectangle = false;
};

// Room a line needs: the ascent, descent and leading of the fonts and delegates on it.
struct LayoutMetrics {
    double ascent = 0, descent = 0, leading = 0;
};

LayoutMetrics fontLayoutMetrics(const TextFont* font) {
    if (!font) return {};
    return {font->ascender(), font->descender(),
            double(font->lineHeight()) - double(font->ascender()) - double(font->descender())};
}

double styledLineHeight(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    double height = metrics.ascent + metrics.descent + metrics.leading;
    if (style->lineHeightMultiple > 0) height *= style->lineHeightMultiple;
    if (style->minimumLineHeight > 0) height = std::max(height, style->minimumLineHeight);
    if (style->maximumLineHeight > 0) height = std::min(height, style->maximumLineHeight);
    return std::max(height, 0.0);
}

// The distance from a line's top to its baseline, as word processors place lines: the fonts' line
// gap lies above the ascent, so that a line's top-to-descent is its whole height, and so does
// what a minimum line height adds; what a smaller height (a multiple below one, a maximum) takes
// away comes off the top too. Only the room a multiple above one adds goes below the line, so a
// double-spaced paragraph's first baseline stands where a single-spaced one's does.
double styledBaselineDrop(const CTParagraphStyle* style, const LayoutMetrics& metrics) {
    const double natural = metrics.ascent + metrics.descent + metrics.leading;
    const double multiple = style->lineHeightMultiple > 0 ? natural * style->lineHeightMultiple : natural;
    return metrics.leading + metrics.ascent + std::min(0.0, multiple - natural) +
           (styledLineHeight(style, metrics) - multiple);
}

}  // namespace framesetting

using namespace framesetting;

// --- lines from a paragraph's range -----------------------------------------------------------

namespace framesetting {

// What placing a line's glyphs reads besides the glyphs.
struct LayoutGlyphPlacing {
    const char16_t* text = nullptr;
    uint32_t start = 0;  // the paragraph's: the arrays below are from there
    uint32_t contentEnd = 0;  // the line's, before any separator
    // Read for each cluster's first glyph: a cluster's advance, and the part of it its glyphs
    // hold (the same array where no span is tracked).
    const double* advance = nullptr;
    const double* glyphAdvance = nullptr;
    const double* tabAdvance = nullptr;
    double extraPerSpace = 0;  // widened spaces' (none where not above 0)
    double shift = 0;  // the run's baseline offset
};

// The count glyphs of a piece whose clusters lie in [pieceStart, pieceEnd) written into the run's
// arrays from the pen on; a cluster's extra (tracking, tab, widened space) on its first glyph in
// visual order. Answers how many were written, the pen moved past them.
//
// Every glyph of every line passes here. A function of its own, so that what the loop reads is
// held in registers (in the line's builder they were spilled and read again a glyph); and
// untracked, where a cluster's advance is its glyphs' own, only a tab or a widened space changes
// a glyph's advance (the other clusters' difference of the two is zero), so only they read more.
// own: untracked, and the line holds no tab and widens no space, so that each glyph's advance is
// its own and no cluster's character is read.
template <bool tracked, bool own = false>
[[gnu::noinline]] size_t placeLayoutGlyphs(const LayoutGlyph* glyph, size_t count, uint32_t pieceStart,
                                           uint32_t pieceEnd, const LayoutGlyphPlacing& placing, CTRunGlyphs& run,
                                           double& pen) {
    static_assert(!(tracked && own));
    uint32_t* glyphs = run.glyphs();
    float* xs = run.xs();
    float* ys = run.ys();  // none where the run's glyphs share one y
    float* advances = run.advances();
    uint32_t* indices = run.indices();
    const char16_t* text = placing.text;
    const uint32_t start = placing.start, contentEnd = placing.contentEnd;
    const uint32_t pieceLength = pieceEnd - pieceStart;
    const double shift = placing.shift, extraPerSpace = placing.extraPerSpace;
    double x = pen;
    if constexpr (own) {
        // Written by one index, and the shared y's test made once for the run.
        const auto placeAll = [&](auto offBaseline) {
            size_t made = 0;
            for (const LayoutGlyph* end = glyph + count; glyph != end; ++glyph) {
                const uint32_t cluster = glyph->cluster;
                if (cluster - pieceStart >= pieceLength) continue;
                const double advance = glyph->advance;
                glyphs[made] = glyph->glyph;
                xs[made] = float(x + glyph->xOffset);
                if constexpr (decltype(offBaseline)::value) ys[made] = float(shift + glyph->yOffset);
                advances[made] = float(advance);
                indices[made] = cluster;
                x += advance;
                ++made;
            }
            return made;
        };
        const size_t made = ys ? placeAll(std::true_type{}) : placeAll(std::false_type{});
        pen = x;
        return made;
    }
    uint32_t lastCluster = UINT32_MAX;
    uint32_t* const glyphsFrom = glyphs;
    for (const LayoutGlyph* end = glyph + count; glyph != end; ++glyph) {
        // Each glyph's fields read before the arrays are written, which could otherwise be taken
        // to change them.
        const uint32_t cluster = glyph->cluster;
        if (cluster - pieceStart >= pieceLength) continue;
        const uint32_t id = glyph->glyph;
        const double xOffset = glyph->xOffset, yOffset = glyph->yOffset;
        double advance = glyph->advance;
        if (cluster != lastCluster) {
            lastCluster = cluster;
            const char16_t c = text[cluster];
            const uint32_t r = cluster - start;
            if constexpr (tracked)
                advance += (c == u'\t' ? placing.tabAdvance[r] : placing.advance[r]) - placing.glyphAdvance[r];
            if (c <= u' ') {
                if (!tracked && c == u'\t') advance += placing.tabAdvance[r] - placing.advance[r];
                if (c == u' ' && extraPerSpace > 0 && cluster + 1 < contentEnd) advance += extraPerSpace;
            }
        }
        *glyphs++ = id;
        *xs++ = float(x + xOffset);
        if (ys) *ys++ = float(shift + yOffset);
        *advances++ = float(advance);
        *indices++ = cluster;
        x += advance;
    }
    pen = x;
    return size_t(glyphs - glyphsFrom);
}

}  // namespace framesetting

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
    uint32_t fill(uint32_t start, double width, double leadingEdge, bool* fits) {
        *fits = true;
        uint32_t overflow = 0;
        if (const uint32_t end = fillWhileInkFits(start, width, leadingEdge, &overflow); end != 0) return end;
        // Every place up to the character whose ink passed the room had its ink within it, so the
        // line ends at the last break opportunity up to there. The marks are read only here, and
        // found only now where they were left for a line that would not fit: most lines of a
        // long text end in it.
        if (m_paragraph.marksPending) findParagraphMarks(m_paragraph, m_text, true, false);
        const uint32_t base = m_paragraph.start;
        for (uint32_t i = overflow; i > start; --i)
            if (m_paragraph.lineBreakBefore[i - base]) return i;
        // The first word does not fit: broken between graphemes, without walking on through a
        // word that may be the whole text.
        for (uint32_t i = overflow; i > start; --i)
            if (m_paragraph.graphemeBefore[i - base]) return i;
        *fits = false;
        return nextGrapheme(start);
    }

    // The line from start while its ink (trailing whitespace aside) fits the width: where it ends
    // (the paragraph's content or a line separator), or 0 with the index of the character whose
    // ink passed the room in overflow.
    uint32_t fillWhileInkFits(uint32_t start, double width, double leadingEdge, uint32_t* overflow) {
        const uint32_t base = m_paragraph.start;
        const uint32_t end = m_paragraph.contentEnd;
        // A width measured from these same advances, summed in another order and kept in single
        // precision, must still hold its text.
        const double room = width;
        width = room + 1e-3;
        double x = 0, xInk = 0;
        // The pen after each character, which the line's ink width is read from (see inkWidth).
        // Room left as it is: a pen is read only where this filling wrote it.
        if (m_filledRoom < end - start) {
            m_filledPens.reset(new double[end - start]);
            m_filledRoom = end - start;
        }
        double* penAfter = m_filledPens.get();
        m_filledFrom = start;
        m_filledTab = false;
        // Every character of every line passes here: what the loop reads is held in locals (read
        // through the builder's members, it was read again at each character).
        const char16_t* text = m_text.data() + start;
        const double* advances = m_paragraph.advance.data() + (start - base);
        const uint32_t count = end - start;
        for (uint32_t k = 0; k < count; ++k) {
            const char16_t c = text[k];
            if (c > u' ' && c < 0x2028) {
                // Most characters: ink, and neither a tab nor a separator.
                x += advances[k];
                penAfter[k] = x;
                xInk = x;
                if (xInk > width) {
                    m_filledTo = start + k + 1;
                    *overflow = start + k;
                    return 0;
                }
                continue;
            }
            const uint32_t i = start + k;
            if (c == u' ') {
                // Whitespace: the ink stays where it was.
                x += advances[k];
                penAfter[k] = x;
                if (xInk > width) {
                    m_filledTo = i + 1;
                    *overflow = i;
                    return 0;
                }
                continue;
            }
            if (c == 0x2028) {
                m_filledTo = i;
                return i + 1;
            }
            double advance = advances[k];
            if (c == u'\t') {
                advance = tabAdvance(i, leadingEdge + x, room - x);
                m_paragraph.tabAdvance[i - base] = advance;
                m_filledTab = true;
            }
            x += advance;
            penAfter[k] = x;
            if (!isLayoutWhitespace(c)) xInk = x;
            if (xInk > width) {
                m_filledTo = i + 1;
                *overflow = i;
                return 0;
            }
        }
        m_filledTo = end;
        return end;
    }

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
    double tabAdvance(uint32_t i, double x, double room) {
        const CTParagraphStyle* style = m_paragraph.style;
        const CTTextTab* stop = nullptr;
        for (const CTTextTab& tab : style->tabStops)
            if (tab.location > x + 1e-6) {
                stop = &tab;
                break;
            }
        double location = 0;
        CTTextAlignment alignment = kCTTextAlignmentLeft;
        if (stop) {
            location = stop->location;
            alignment = stop->alignment;
        } else if (style->defaultTabInterval > 0) {
            location = (std::floor((x + 1e-6) / style->defaultTabInterval) + 1) * style->defaultTabInterval;
        } else {
            return m_paragraph.advance[i - m_paragraph.start];
        }
        double advance = location - x;
        if (alignment != kCTTextAlignmentLeft && alignment != kCTTextAlignmentNatural) {
            // The text after the tab, to the next tab or the end of the paragraph (no further
            // than the line can hold).
            double after = 0;
            for (uint32_t k = i + 1; k < m_paragraph.contentEnd && after <= room; ++k) {
                const char16_t c = m_text[k];
                if (c == u'\t' || c == 0x2028) break;
                if (alignment == kCTTextAlignmentJustified && (c == u'.' || c == u',')) break;
                after += m_paragraph.advance[k - m_paragraph.start];
            }
            // Justified stands for decimal here: the separator at the stop.
            if (alignment == kCTTextAlignmentRight || alignment == kCTTextAlignmentJustified) advance -= after;
            else if (alignment == kCTTextAlignmentCenter) advance -= after / 2;
        }
        return std::max(advance, 0.0);
    }

    // The line of [start, end) (end may run over the paragraph's separator), spaces widened by
    // extraPerSpace.
    Ref<CTLine> build(uint32_t start, uint32_t end, double extraPerSpace) {
        Ref<CTLine> line = make<CTLine>();
        line->m_range = {start, int64_t(end) - start};
        uint32_t contentEnd = std::min(end, m_paragraph.contentEnd);
        // A line separator ending the line draws nothing and has no character to show for it in
        // a page's text: as a paragraph's separator does, it joins the last run's range without a
        // glyph.
        if (contentEnd > start && m_text[contentEnd - 1] == 0x2028) --contentEnd;
        struct Piece {
            const LayoutItem* item;
            uint32_t start, end;
        };
        // A line crosses a few items: their pieces held here, on the heap only past that. The
        // items run in the text's order, so the line's are found from the first ending after its
        // start (a paragraph of a thousand runs is not walked whole, nor room made for all of
        // them, at each of its lines).
        const std::vector<LayoutItem>& items = m_paragraph.items;
        const auto firstItem = std::partition_point(items.begin(), items.end(),
                                                    [start](const LayoutItem& item) { return item.end <= start; });
        auto lastItem = firstItem;
        while (lastItem != items.end() && lastItem->start < contentEnd) ++lastItem;
        std::array<Piece, 8> heldPieces;
        std::vector<Piece> morePieces;
        Piece* piecesAt = heldPieces.data();
        if (size_t(lastItem - firstItem) > heldPieces.size()) {
            morePieces.resize(size_t(lastItem - firstItem));
            piecesAt = morePieces.data();
        }
        size_t pieceCount = 0;
        for (auto item = firstItem; item != lastItem; ++item)
            piecesAt[pieceCount++] = {&*item, std::max(item->start, start), std::min(item->end, contentEnd)};
        const std::span<const Piece> pieces(piecesAt, pieceCount);
        line->m_runs.reserve(pieceCount);
        // Visual order by the pieces' levels (left-to-right pieces keep their logical order).
        std::vector<int32_t> order;
        if (std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) { return piece.item->level != 0; })) {
            std::vector<UBiDiLevel> levels;
            levels.reserve(pieces.size());
            for (const Piece& piece : pieces) levels.push_back(piece.item->level);
            order.resize(pieces.size());
            std::iota(order.begin(), order.end(), 0);
            ubidi_reorderVisual(levels.data(), int32_t(levels.size()), order.data());
        }
        LayoutMetrics lineMetrics;
        double x = 0;
        LayoutGlyphPlacing placing;
        placing.text = m_text.data();
        placing.start = m_paragraph.start;
        placing.contentEnd = contentEnd;
        placing.advance = m_paragraph.advance.data();
        placing.glyphAdvance = m_paragraph.glyphAdvance.empty() ? placing.advance : m_paragraph.glyphAdvance.data();
        placing.tabAdvance = m_paragraph.tabAdvance.data();
        placing.extraPerSpace = extraPerSpace;
        const bool untracked = placing.glyphAdvance == placing.advance;
        // Untracked, no space widened, and no tab in the line: the filling that ended the line read
        // all of it (and found no tab), or the paragraph has no room kept for tabs.
        const bool ownAdvances =
            untracked && !(extraPerSpace > 0) &&
            (m_paragraph.tabAdvance.empty() || (start == m_filledFrom && contentEnd <= m_filledTo && !m_filledTab));
        for (size_t visual = 0; visual < pieces.size(); ++visual) {
            const Piece& piece = pieces[order.empty() ? visual : size_t(order[visual])];
            const LayoutItem& item = *piece.item;
            const LayoutSpan& span = m_spans[item.span];
            Ref<CTRun> run = make<CTRun>();
            run->m_range = {piece.start, int64_t(piece.end) - piece.start};
            run->m_attributes = span.attributes;
            run->m_font = item.font;
            run->m_rightToLeft = item.level & 1;
            run->m_isDelegate = span.delegate != nullptr;
            run->m_x = x;
            run->m_baselineOffset = span.baselineOffset;
            run->m_color = span.color;
            run->m_underline = span.underline;
            run->m_strikethrough = span.strikethrough;
            run->m_underlineColor = span.underlineColor;
            run->m_hasUnderlineColor = span.hasUnderlineColor;
            LayoutMetrics metrics = fontLayoutMetrics(item.font.get());
            if (span.delegate) metrics = {span.delegate->ascent(), span.delegate->descent(), 0};
            run->m_ascent = metrics.ascent;
            run->m_descent = metrics.descent;
            run->m_leading = metrics.leading;
            const double shift = span.baselineOffset;
            lineMetrics.ascent = std::max(lineMetrics.ascent, metrics.ascent + shift);
            lineMetrics.descent = std::max(lineMetrics.descent, metrics.descent - shift);
            lineMetrics.leading = std::max(lineMetrics.leading, metrics.leading);
            // The piece's glyphs lie together: clusters rise through a left-to-right item and fall
            // through a right-to-left one.
            const bool falling = item.level & 1;
            auto before = [&](const LayoutGlyph& glyph, uint32_t index) {
                return falling ? glyph.cluster >= index : glyph.cluster < index;
            };
            auto first = std::partition_point(item.glyphs.begin(), item.glyphs.end(), [&](const LayoutGlyph& glyph) {
                return before(glyph, falling ? piece.end : piece.start);
            });
            auto last = std::partition_point(first, item.glyphs.end(), [&](const LayoutGlyph& glyph) {
                return before(glyph, falling ? piece.start : piece.end);
            });
            // Sized once and written in place: a line's runs are made by the thousand in a long
            // document, a few at every keystroke.
            const size_t glyphCount = size_t(last - first);
            // The pens' y is the baseline's shift for the whole run unless a glyph is placed off
            // it (a mark above or below its base).
            const bool offBaseline = !item.onBaseline && std::any_of(first, last, [&](const LayoutGlyph& glyph) {
                return glyph.yOffset != first->yOffset;
            });
            const float sharedY = first == last ? float(shift) : float(shift + first->yOffset);
            run->m_glyphs.allocate(glyphCount, offBaseline ? std::nullopt : std::optional<float>(sharedY));
            placing.shift = shift;
            const LayoutGlyph* glyphs = item.glyphs.data() + (first - item.glyphs.begin());
            const size_t made =
                ownAdvances ? placeLayoutGlyphs<false, true>(glyphs, glyphCount, piece.start, piece.end, placing,
                                                             run->m_glyphs, x)
                : untracked
                    ? placeLayoutGlyphs<false>(glyphs, glyphCount, piece.start, piece.end, placing, run->m_glyphs, x)
                    : placeLayoutGlyphs<true>(glyphs, glyphCount, piece.start, piece.end, placing, run->m_glyphs, x);
            run->m_glyphs.truncate(made);
            run->m_width = x - run->m_x;
            line->m_runs.push_back(std::move(run));
        }
        // The separator belongs to the last run in logical order.
        if (end > contentEnd && !line->m_runs.empty()) {
            CTRun* last = line->m_runs.front().get();
            for (const Ref<CTRun>& run : line->m_runs)
                if (run->m_range.location + run->m_range.length > last->m_range.location + last->m_range.length)
                    last = run.get();
            last->m_range.length = int64_t(end) - last->m_range.location;
        }
        if (line->m_runs.empty()) {
            // An empty line still has the height of its font.
            const LayoutSpan* span = spanAt(start);
            lineMetrics = fontLayoutMetrics(span ? span->font.get() : layoutDefaultFont().get());
        }
        line->m_width = x;
        line->m_ascent = lineMetrics.ascent;
        line->m_descent = lineMetrics.descent;
        line->m_leading = lineMetrics.leading;
        double trailing = 0;
        for (uint32_t i = contentEnd; i > start && isLayoutWhitespace(m_text[i - 1]); --i) {
            const uint32_t r = i - 1 - m_paragraph.start;
            trailing += m_text[i - 1] == u'\t' ? m_paragraph.tabAdvance[r] : m_paragraph.advance[r];
        }
        line->m_trailingWhitespaceWidth = std::min(trailing, x);
        return line;
    }

    const LayoutSpan* spanAt(uint32_t index) const {
        if (m_spans.empty()) return nullptr;
        auto found = std::upper_bound(m_spans.begin(), m_spans.end(), index,
                                      [](uint32_t i, const LayoutSpan& span) { return i < span.end; });
        if (found == m_spans.end()) --found;
        return &*found;
    }

    // The natural width of [start, end) without its trailing whitespace, and, where spaces is
    // given, its spaces. A line just filled from start has it already: the pen the filling had
    // after the line's last ink, summed in the same order.
    double inkWidth(uint32_t start, uint32_t end, uint32_t* spaces) const {
        const uint32_t contentEnd = std::min(end, m_paragraph.contentEnd);
        uint32_t last = contentEnd;
        while (last > start && isLayoutWhitespace(m_text[last - 1])) --last;
        if (spaces) *spaces = uint32_t(std::count(m_text.begin() + start, m_text.begin() + last, u' '));
        if (last == start) return 0;
        if (start == m_filledFrom && last <= m_filledTo) return m_filledPens[last - 1 - start];
        double width = 0;
        for (uint32_t i = start; i < last; ++i) {
            const uint32_t r = i - m_paragraph.start;
            width += m_text[i] == u'\t' ? m_paragraph.tabAdvance[r] : m_paragraph.advance[r];
        }
        return width;
    }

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

// --- frames -----------------------------------------------------------------------------------

struct CTFramesetter::Laid {
    struct PlacedLine {
        Ref<CTLine> line;
        double x = 0;  // from the region's left
        double baselineFromTop = 0;
        double bandTop = 0;  // where the band of the line began, from the region's top
        bool bandStart = false;  // the band's first line
        // How far from the line's start its filling read the text, its advances and its break
        // marks (0: not known).
        uint32_t filledLength = 0;
        // The least region height in which the band is placed as it is: its guessed ink and its
        // lines' own bottom both within it.
        double fitsIn = 0;
    };
    std::vector<PlacedLine> lines;
    // Where a relayout moved lines of the old frame, that frame's list, taken from it: the new
    // frame's list takes over its references to them instead of one of its own. The lines before
    // movedHead are at the same index in both; from movedTailAt on, line i was the old frame's
    // i - movedTailAt + movedTailFrom.
    std::vector<Ref<CTLine>> oldFrameLines;
    size_t movedHead = 0;
    size_t movedTailAt = SIZE_MAX;
    size_t movedTailFrom = 0;
    uint32_t visibleEnd = 0;
    double bottomFromTop = 0;  // of the last line
    std::shared_ptr<const KeptParagraphShaping> keptShaping;  // a resumed paragraph's
};

struct CTFrame::Layout {
    Ref<AttributedString> string;  // the framesetter's, which never changes
    bool evenOdd = false;
    std::vector<CTFramesetter::Laid::PlacedLine> placed;
    double bottomFromTop = 0;
    // Found by a relayout after an edit: the frame's range is one paragraph (its separator, if
    // any, last) with nothing that could be right-to-left. The next keystroke then checks only
    // the characters it types instead of the paragraph again.
    bool oneLeftToRightParagraph = false;
    // The shaping of the paragraph a relayout after an edit resumed, for the next edit's.
    std::shared_ptr<const KeptParagraphShaping> keptShaping;
};

namespace {

// A paragraph laid out again after an edit, from a line of the old frame whose text before it
// is unchanged (the edit lies after it), which layOutInRegion takes as it took the old one.
struct LayoutResume {
    const CTFrame::Layout* old = nullptr;
    size_t fromLine = 0;  // the first old line laid out again, a band's first
    uint32_t at = 0;  // where it begins, in both strings
    uint32_t editStart = 0;
    uint32_t newEditEnd = 0;  // the edit's end in the new string
    int64_t shift = 0;  // the new string's indexes after the edit less the old ones
    const std::u16string* oldText = nullptr;
    const CTParagraphStyle* style = nullptr;  // the paragraph's, from its first character
    const std::vector<LayoutSpan>* spans = nullptr;  // the string's, already found
    uint32_t contentEnd = 0;  // the frame is that one paragraph: where its separator is
    // The old frame is held by nothing but the relayout and dropped after it: an old line it alone
    // holds may be shifted in place rather than copied.
    bool linesMayMove = false;
    // Then the old frame's list of its lines, which the layout may take: of a line moved, the
    // reference moves with it.
    std::vector<Ref<CTLine>>* oldFrameLines = nullptr;
};

// The lender's line that is the whole paragraph from start to end, when it is the very line this
// layout would build for the paragraph wherever the paragraph fits on one line: the paragraph
// starts there in both (the lender's line made from the paragraph's first character), and nothing
// of the line depends on the room it had (no tab, whose advance does; left to right with the lines
// placed from the left, so that its ink width alone places it).
const Ref<CTLine>* lentParagraphLine(const CTFrame* lender, const std::u16string& text,
                                     const LayoutParagraph& paragraph) {
    if (!lender) return nullptr;
    const uint32_t start = paragraph.start;
    if (start > 0 && !isParagraphSeparator(text[start - 1])) return nullptr;
    const std::vector<Ref<CTLine>>& lines = lender->lines();
    const auto found = std::partition_point(lines.begin(), lines.end(), [start](const Ref<CTLine>& line) {
        return line->stringRange().location < int64_t(start);
    });
    if (found == lines.end() || (*found)->stringRange() != CFRange{start, int64_t(paragraph.end) - start})
        return nullptr;
    const CTParagraphStyle* style = paragraph.style;
    if (style->baseWritingDirection == kCTWritingDirectionRightToLeft ||
        !(style->alignment == kCTTextAlignmentNatural || style->alignment == kCTTextAlignmentLeft ||
          style->alignment == kCTTextAlignmentJustified))
        return nullptr;
    const std::u16string_view content = std::u16string_view(text).substr(start, paragraph.contentEnd - start);
    if (content.find(u'\t') != std::u16string_view::npos || text::MayHoldRightToLeft(content)) return nullptr;
    // Filling stops where the ink first passes the room; with no advance backwards, the ink at the
    // line's end is the most it reaches.
    for (const Ref<CTRun>& run : (*found)->glyphRuns())
        for (const float advance : run->advanceWidths())
            if (advance < 0) return nullptr;
    return &*found;
}

// lender: a frame of the same string whose lines may stand for the lines laid out here (see
// lentParagraphLine); none lays every paragraph out.
CTFramesetter::Laid layOutInRegion(const AttributedString* string, uint32_t start, uint32_t limit,
                                   const LayoutRegion& region, CTFramesetter::KeptBreaks* kept,
                                   const LayoutResume* resume = nullptr, const CTFrame* lender = nullptr) {
    CTFramesetter::Laid laid;
    laid.visibleEnd = start;
    if (region.empty() || start >= limit) return laid;
    const std::u16string& text = string->text();
    std::vector<LayoutSpan> ownSpans;
    if (!resume || !resume->spans) ownSpans = layoutSpans(string);
    const std::vector<LayoutSpan>& spans = resume && resume->spans ? *resume->spans : ownSpans;
    const double height = region.height();
    double top = 0;  // from the region's top, downwards
    bool firstLine = true;
    uint32_t at = start;
    size_t oldLine = 0;  // the old line a resumed layout may fall in step with next
    // The old frame's placed lines, where it is dropped after the relayout and nothing else holds
    // its layout: those kept are moved out of it rather than copied, sparing a reference taken
    // now and one dropped with the old frame, each an atomic step.
    std::vector<CTFramesetter::Laid::PlacedLine>* oldLines =
        resume && resume->linesMayMove ? const_cast<std::vector<CTFramesetter::Laid::PlacedLine>*>(&resume->old->placed)
                                       : nullptr;
    // And that frame's list, where it has a line for each.
    std::vector<Ref<CTLine>>* oldFrameLines = nullptr;
    if (oldLines && resume->oldFrameLines && resume->oldFrameLines->size() == oldLines->size()) {
        laid.oldFrameLines = std::move(*resume->oldFrameLines);
        oldFrameLines = &laid.oldFrameLines;
    }
    if (resume) {
        const auto& old = resume->old->placed;
        // Mostly as many lines as before: room for them at once, not grown line by line.
        laid.lines.reserve(old.size() + 1);
        // The lines before the one laid out again are read no more.
        if (oldLines) {
            laid.lines.assign(std::make_move_iterator(oldLines->begin()),
                              std::make_move_iterator(oldLines->begin() + ptrdiff_t(resume->fromLine)));
            laid.movedHead = resume->fromLine;
        } else {
            laid.lines.assign(old.begin(), old.begin() + ptrdiff_t(resume->fromLine));
        }
        // The kept lines run in text order, so the last one ends furthest; and the bottom is the
        // last band's, which only the lines from that band's first one on can set.
        if (!laid.lines.empty()) {
            const CFRange range = laid.lines.back().line->stringRange();
            laid.visibleEnd = std::max(laid.visibleEnd, uint32_t(range.location + range.length));
        }
        size_t band = laid.lines.size();
        while (band > 0 && !laid.lines[band - 1].bandStart) --band;
        for (size_t i = band > 0 ? band - 1 : 0; i < laid.lines.size(); ++i) {
            const auto& placed = laid.lines[i];
            double descent = 0;
            placed.line->typographicBounds(nullptr, &descent, nullptr);
            const double bottom = placed.baselineFromTop + descent;
            laid.bottomFromTop = placed.bandStart ? bottom : std::max(laid.bottomFromTop, bottom);
        }
        top = old[resume->fromLine].bandTop;
        firstLine = false;
        at = resume->at;
        oldLine = resume->fromLine + 1;
    }
    // Bands with no room step down by a part of a line, never by less than a bounded share of the
    // region, so a region with little interior ends.
    const double minimumStep = std::max(height / 100000.0, 1e-3);
    KeptParagraphShaping* keptPlain = nullptr;  // the resumed paragraph's, while it is laid out
    bool spliced = false;  // the resumed paragraph was spliced from the old frame's kept shaping
    // A band's segments and its lines, their room kept from band to band.
    std::vector<LayoutInterval> segments;
    std::vector<CTFramesetter::Laid::PlacedLine> band;
    while (at < limit) {
        const bool resumed = resume && at == resume->at;
        LayoutParagraph paragraph =
            resumed ? layoutParagraphBounds(text, spans, at, limit, resume->style, resume->contentEnd)
                    : layoutParagraphBounds(text, spans, at, limit);
        // A paragraph the lender holds as one line is shaped only if that line does not fit here.
        const Ref<CTLine>* lent = resume ? nullptr : lentParagraphLine(lender, text, paragraph);
        if (resumed) {
            auto keep = std::make_shared<KeptParagraphShaping>();
            ParagraphShapingAfterEdit edited;
            edited.before = resume->old->keptShaping.get();
            // The old frame's alone, and the frame dropped after the relayout: what it kept is
            // seen by no one else.
            if (resume->linesMayMove && resume->old->keptShaping.use_count() == 1)
                edited.takeable = const_cast<KeptParagraphShaping*>(edited.before);
            edited.editStart = resume->editStart;
            edited.newEditEnd = resume->newEditEnd;
            edited.shift = resume->shift;
            edited.keep = keep.get();
            shapeLayoutParagraph(paragraph, text, spans, true, kept, &edited);
            spliced = edited.splice && edited.before;
            keptPlain = keep.get();
            laid.keptShaping = std::move(keep);
        } else if (!lent) {
            shapeLayoutParagraph(paragraph, text, spans, true, kept);
        }
        bool shaped = !lent;
        // The first line laid out again lies before the edit and is laid out only because it may
        // take back a word from the edited line. Where its last filling read nothing the edit can
        // have changed (the text and its advances before both the edit and the glyphs put
        // together again, the break marks among those the search about the edit takes as they
        // were), filling it again gives the same end, and it is the line it was, placed as it was.
        const CTFramesetter::Laid::PlacedLine* unread = nullptr;
        if (spliced && resumed && paragraph.marksBeforeEdit.before) {
            const CTFramesetter::Laid::PlacedLine& old = resume->old->placed[resume->fromLine];
            const std::vector<uint8_t>& oldMarks = paragraph.marksBeforeEdit.before->lineBreakBefore;
            const uint64_t readTo = uint64_t(at) + old.filledLength;
            if (old.filledLength > 0 && !oldMarks.empty() && paragraph.marksBeforeEdit.editFrom < oldMarks.size() &&
                readTo <= resume->editStart && readTo <= paragraph.copiedBeforeEdit &&
                readTo <=
                    uint64_t(paragraph.start) + layoutBreaksKeptThrough(oldMarks, paragraph.marksBeforeEdit.editFrom))
                unread = &old;
        }
        CTLineBuilder builder(text, spans, paragraph);
        const CTParagraphStyle* style = paragraph.style;
        if (!firstLine && !resumed) top += std::max(0.0, style->paragraphSpacingBefore);
        uint32_t lineStart = at;
        bool firstOfParagraph = !resumed;
        bool full = false;
        bool placedAny = resumed;
        while (!placedAny || lineStart < paragraph.contentEnd) {
            if (resumed && lineStart > at && lineStart >= resume->newEditEnd) {
                // Past the edit, where an old line began at this height on the same text, the
                // old lines from it on are what laying out the rest would give.
                const auto& old = resume->old->placed;
                const int64_t oldStart = int64_t(lineStart) - resume->shift;
                while (oldLine < old.size() && old[oldLine].line->stringRange().location < oldStart) ++oldLine;
                if (oldLine < old.size() && old[oldLine].line->stringRange().location == oldStart &&
                    old[oldLine].bandStart && old[oldLine].bandTop == top &&
                    text::IsPieceWhitespace(text[lineStart - 1]) &&
                    text::IsPieceWhitespace((*resume->oldText)[size_t(oldStart - 1)])) {
                    // Taken before the lines move: the last may be shifted in place.
                    const CFRange last = old.back().line->stringRange();
                    laid.movedTailAt = laid.lines.size();
                    laid.movedTailFrom = oldLine;
                    for (size_t k = oldLine; k < old.size(); ++k) {
                        if (oldLines) {
                            CTFramesetter::Laid::PlacedLine& placed =
                                laid.lines.emplace_back(std::move((*oldLines)[k]));
                            // The references in hand: the layout's, and the old frame's list's
                            // where it names the same line. Any other holder keeps its line as
                            // it was.
                            const bool listed = oldFrameLines && (*oldFrameLines)[k].get() == placed.line.get();
                            placed.line =
                                CTLine::shiftedInPlaceWhereAlone(std::move(placed.line), resume->shift, listed ? 2 : 1);
                        } else {
                            CTFramesetter::Laid::PlacedLine& placed = laid.lines.emplace_back(old[k]);
                            placed.line = placed.line->shiftedBy(resume->shift);
                        }
                    }
                    laid.visibleEnd = uint32_t(last.location + last.length + resume->shift);
                    laid.bottomFromTop = resume->old->bottomFromTop;
                    full = true;  // nothing after the paragraph: a resumed frame holds one
                    break;
                }
            }
            const LayoutSpan* span = builder.spanAt(lineStart);
            const LayoutMetrics guess = fontLayoutMetrics(span ? span->font.get() : layoutDefaultFont().get());
            const double guessHeight = styledLineHeight(style, guess);
            // A line fits when the room down to its descent does (a multiple's room below need not).
            const double guessInk = styledBaselineDrop(style, guess) + guess.descent;
            if (top + guessInk > height + 1e-6 && !(guessHeight == 0 && top <= height)) {
                full = true;
                break;
            }
            const double bandTop = region.top() - top;
            region.segments(bandTop, bandTop - std::max(guessInk, 1e-6), segments);
            if (segments.empty()) {
                top += std::max(guessHeight / 4, minimumStep);
                continue;
            }
            // Each segment a line of its own, left to right (right to left for a right-to-left
            // paragraph); the head indent on the leading one, the tail indent on the trailing one.
            if (paragraph.rightToLeft) std::reverse(segments.begin(), segments.end());
            size_t widest = 0;
            for (size_t k = 1; k < segments.size(); ++k)
                if (segments[k].right - segments[k].left > segments[widest].right - segments[widest].left) widest = k;
            band.clear();
            LayoutMetrics bandMetrics;
            // A line joins the band, whose room is the largest its lines need.
            const auto placeInBand = [&](Ref<CTLine> line, double x, uint32_t filledLength) {
                LayoutMetrics metrics;
                line->typographicBounds(&metrics.ascent, &metrics.descent, &metrics.leading);
                bandMetrics.ascent = std::max(bandMetrics.ascent, metrics.ascent);
                bandMetrics.descent = std::max(bandMetrics.descent, metrics.descent);
                bandMetrics.leading = std::max(bandMetrics.leading, metrics.leading);
                CTFramesetter::Laid::PlacedLine& placed = band.emplace_back();
                placed.line = std::move(line);
                placed.x = x;
                placed.filledLength = filledLength;
                firstOfParagraph = false;
            };
            for (size_t k = 0; k < segments.size() && (lineStart < paragraph.contentEnd || band.empty()); ++k) {
                const double segmentWidth = segments[k].right - segments[k].left;
                double lead = 0, trail = 0;
                if (k == 0) lead = firstOfParagraph ? style->firstLineHeadIndent : style->headIndent;
                if (k + 1 == segments.size()) {
                    trail =
                        style->tailIndent > 0 ? std::max(0.0, segmentWidth - style->tailIndent) : -style->tailIndent;
                }
                const double width = std::max(0.0, segmentWidth - lead - trail);
                if (lent && lineStart == at && firstOfParagraph && k == 0) {
                    const CTLine& line = **lent;
                    // Where its ink fits, filling the paragraph would take all of it and build this line;
                    // fill allows a little more, so this errs towards shaping.
                    if (line.typographicBounds(nullptr, nullptr, nullptr) - line.trailingWhitespaceWidth() <= width) {
                        placeInBand(*lent, segments[k].left - region.left() + lead, 0);
                        lineStart = paragraph.end;
                        continue;
                    }
                }
                if (unread && lineStart == at && k == 0 && segments.size() == 1) {
                    const CFRange range = unread->line->stringRange();
                    if (uint64_t(range.location + range.length) < paragraph.contentEnd) {
                        placeInBand(unread->line, unread->x, unread->filledLength);
                        lineStart = uint32_t(range.location + range.length);
                        continue;
                    }
                }
                if (!shaped) {
                    shapeLayoutParagraph(paragraph, text, spans, true, kept);
                    shaped = true;
                }
                uint32_t lineEnd = paragraph.contentEnd;
                bool fits = true;
                uint32_t filledLength = 0;
                if (lineStart < paragraph.contentEnd) {
                    lineEnd = builder.fill(lineStart, width, lead, &fits);
                    // The marks read may reach the grapheme after a first one that did not fit. A
                    // tab to a stop measures the text after it, and how far is not kept: such a
                    // line's reading is not known (0).
                    if (!builder.filledTab()) filledLength = std::max(builder.filledTo(), lineEnd + 1) - lineStart;
                }
                // A segment too narrow for the first grapheme is passed over, unless no segment of
                // the band is wider: then it takes one grapheme, so the text always moves on.
                if (!fits && !(k == widest && band.empty())) continue;
                const bool endsParagraph = lineEnd >= paragraph.contentEnd;
                const uint32_t rangeEnd = endsParagraph ? paragraph.end : lineEnd;
                uint32_t spaces = 0;
                const bool hardEnd = endsParagraph || text[lineEnd - 1] == 0x2028;
                // Spaces count only where they are widened.
                const bool widened = style->alignment == kCTTextAlignmentJustified && !hardEnd;
                const double ink = builder.inkWidth(lineStart, rangeEnd, widened ? &spaces : nullptr);
                double extra = 0;
                if (widened && spaces > 0 && ink < width) extra = (width - ink) / spaces;
                // The first line laid out again lies before the edit and is laid out only because
                // it may take back a word from the edited line: where it ends where it ended and
                // its glyphs and advances are those it was built from, it is the line it was.
                const Ref<CTLine>* was = nullptr;
                if (spliced && resumed && lineStart == at && !endsParagraph && rangeEnd <= resume->editStart &&
                    !builder.filledTab()) {
                    const Ref<CTLine>& old = resume->old->placed[resume->fromLine].line;
                    if (old->stringRange() == CFRange{lineStart, int64_t(rangeEnd) - lineStart} &&
                        rangeEnd <= paragraph.copiedBeforeEdit)
                        was = &old;
                }
                Ref<CTLine> line = was ? *was : builder.build(lineStart, rangeEnd, extra);
                const double inkWidth = ink + extra * spaces;
                CTTextAlignment alignment = style->alignment;
                if (alignment == kCTTextAlignmentNatural || alignment == kCTTextAlignmentJustified)
                    alignment = paragraph.rightToLeft ? kCTTextAlignmentRight : kCTTextAlignmentLeft;
                double offset = 0;
                if (alignment == kCTTextAlignmentRight) offset = width - inkWidth;
                else if (alignment == kCTTextAlignmentCenter) offset = (width - inkWidth) / 2;
                double x = segments[k].left - region.left() + (paragraph.rightToLeft ? trail : lead) + offset;
                // A right-to-left line's trailing whitespace lies at its left.
                if (paragraph.rightToLeft && alignment == kCTTextAlignmentRight) x -= line->trailingWhitespaceWidth();
                placeInBand(std::move(line), x, filledLength);
                lineStart = rangeEnd;
            }
            if (band.empty()) {
                top += std::max(guessHeight / 4, minimumStep);
                continue;
            }
            const double lineHeight = styledLineHeight(style, bandMetrics);
            const double baseline = top + styledBaselineDrop(style, bandMetrics);
            if (baseline + bandMetrics.descent > height + 1e-6) {
                // The band's own fonts are taller than the guess and it no longer fits.
                full = true;
                break;
            }
            // Lines stay in the order of the text, whatever side of the band they are on.
            band.front().bandStart = true;
            for (auto& placed : band) {
                placed.baselineFromTop = baseline;
                placed.bandTop = top;
                placed.fitsIn = std::max(top + guessInk, baseline + bandMetrics.descent);
                laid.lines.push_back(std::move(placed));
            }
            laid.visibleEnd = std::max(laid.visibleEnd, lineStart);
            laid.bottomFromTop = baseline + bandMetrics.descent;
            top += lineHeight + std::max(0.0, style->lineSpacing);
            firstLine = false;
            placedAny = true;
        }
        if (keptPlain && keptPlain->plain && resumed) {
            // Its lines are made: what they were made from goes with the frame for the next edit.
            keptPlain->contentEnd = paragraph.contentEnd;
            keptPlain->laidItems = std::move(paragraph.items);
            keptPlain->advance = std::move(paragraph.advance);
            keptPlain->marksFound = !paragraph.marksPending && style->lineBreakMode != kCTLineBreakByCharWrapping;
            if (keptPlain->marksFound) keptPlain->lineBreakBefore = std::move(paragraph.lineBreakBefore);
        }
        if (full) break;
        at = paragraph.end;
        top += std::max(0.0, style->paragraphSpacing);
    }
    if (kept) {
        std::lock_guard<std::mutex> guard(kept->lock);
        ++kept->layouts;
    }
    return laid;
}

uint32_t clampedLimit(const AttributedString* string, CFRange range, uint32_t* start) {
    const int64_t length = string->length();
    const int64_t from = std::clamp<int64_t>(range.location, 0, length);
    *start = uint32_t(from);
    if (range.length <= 0) return uint32_t(length);
    return uint32_t(std::min<int64_t>(length, from + range.length));
}

bool frameIsEvenOdd(const Dictionary* attributes) {
    if (!attributes) return false;
    const auto* rule = dynamic_cast<const Number*>(attributes->objectForKey(kCTFramePathFillRuleAttributeName()));
    return rule && rule->longLongValue() == kCTFramePathFillEvenOdd;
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
    // The characters only for a recording, which keeps them; a surface would drop them.
    glyphs.text.clear();
    glyphs.clusters.clear();
    const CFRange range = run->stringRange();
    if (text && graphics::RecordingOf(context) && range.location >= 0 && range.length > 0 &&
        uint64_t(range.location) + uint64_t(range.length) <= text->text().size()) {
        glyphs.text.assign(text->text(), size_t(range.location), size_t(range.length));
        const std::span<const uint32_t> indices = run->stringIndices();
        if (indices.size() == run->glyphs().size()) {
            uint32_t last = 0;
            bool ordered = true;
            for (const uint32_t index : indices) {
                const uint32_t at = index >= uint32_t(range.location) ? index - uint32_t(range.location) : 0;
                ordered = ordered && at >= last && at < uint32_t(range.length);
                last = at;
                glyphs.clusters.push_back(at);
            }
            // Clusters run forward only; a right-to-left run's are left out (its text goes whole).
            if (!ordered) glyphs.clusters.clear();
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

String* kCTFramePathFillRuleAttributeName() { return frameFillRuleKey(); }

CTFramesetter::CTFramesetter(const AttributedString* string)
    : m_string(string ? string->copy() : make<AttributedString>()), m_keptBreaks(std::make_unique<KeptBreaks>()) {}

CTFramesetter::~CTFramesetter() = default;

void CTFramesetter::keepBreaksFromFirstLayout() {
    std::lock_guard<std::mutex> guard(m_keptBreaks->lock);
    m_keptBreaks->layouts = std::max<size_t>(m_keptBreaks->layouts, 1);
}

Ref<CTFrame> CTFramesetter::createFrame(CFRange range, const graphics::Path& path,
                                        const Dictionary* frameAttributes) const {
    uint32_t start = 0;
    const uint32_t limit = clampedLimit(m_string.get(), range, &start);
    Ref<CTFrame> frame = make<CTFrame>();
    frame->m_path = path;
    frame->m_range = {start, int64_t(limit) - start};
    const bool evenOdd = frameIsEvenOdd(frameAttributes);
    const LayoutRegion region(path, evenOdd);
    Laid laid = layOutInRegion(m_string.get(), start, limit, region, m_keptBreaks.get(), nullptr, m_lender.get());
    adopt(frame.get(), std::move(laid), region.height(), evenOdd);
    return frame;
}

void CTFramesetter::lendLinesOf(Ref<CTFrame> frame) {
    m_lender = frame && frame->m_source == m_string ? std::move(frame) : nullptr;
}

void CTFramesetter::adopt(CTFrame* frame, Laid&& laid, double regionHeight, bool evenOdd) const {
    frame->m_source = m_string;
    frame->m_lines.reserve(laid.lines.size());
    frame->m_origins.reserve(laid.lines.size());
    for (size_t i = 0; i < laid.lines.size(); ++i) {
        const Laid::PlacedLine& placed = laid.lines[i];
        const size_t was = i < laid.movedHead      ? i
                           : i >= laid.movedTailAt ? i - laid.movedTailAt + laid.movedTailFrom
                                                   : SIZE_MAX;
        // A line copied rather than moved is not the one the old list names.
        if (was < laid.oldFrameLines.size() && laid.oldFrameLines[was].get() == placed.line.get())
            frame->m_lines.push_back(std::move(laid.oldFrameLines[was]));
        else frame->m_lines.push_back(placed.line);
        frame->m_origins.push_back({float(placed.x), float(regionHeight - placed.baselineFromTop)});
    }
    frame->m_visible = {frame->m_range.location, int64_t(laid.visibleEnd) - frame->m_range.location};
    auto layout = std::make_shared<CTFrame::Layout>();
    layout->string = m_string;
    layout->evenOdd = evenOdd;
    layout->placed = std::move(laid.lines);
    layout->bottomFromTop = laid.bottomFromTop;
    layout->keptShaping = std::move(laid.keptShaping);
    frame->m_layout = std::move(layout);
}

namespace {

bool samePath(const graphics::Path& a, const graphics::Path& b) {
    const auto& x = a.elements();
    const auto& y = b.elements();
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].kind != y[i].kind) return false;
        for (int k = 0; k < 3; ++k)
            if (x[i].p[k].x != y[i].p[k].x || x[i].p[k].y != y[i].p[k].y) return false;
    }
    return true;
}

// Whether every character of [from, to) of a has the attributes of the one `shift` further on in b.
bool sameAttributes(const AttributedString* a, const AttributedString* b, uint32_t from, uint32_t to, int64_t shift) {
    const auto& x = a->attributeRuns();
    const auto& y = b->attributeRuns();
    auto runAt = [](const std::vector<AttributedString::AttributeRun>& runs, uint32_t index) {
        return size_t(
            std::upper_bound(runs.begin(), runs.end(), index,
                             [](uint32_t i, const AttributedString::AttributeRun& run) { return i < run.end; }) -
            runs.begin());
    };
    size_t i = runAt(x, from), j = runAt(y, uint32_t(from + shift));
    for (uint32_t at = from; at < to;) {
        if (i >= x.size() || j >= y.size()) return false;
        const Dictionary* p = x[i].attributes.get();
        const Dictionary* q = y[j].attributes.get();
        if (p != q && !(p && q && p->isEqual(q))) return false;
        const uint32_t endX = x[i].end, endY = uint32_t(int64_t(y[j].end) - shift);
        at = std::min(endX, endY);
        if (at == endX) ++i;
        if (at == endY) ++j;
    }
    return true;
}

bool endsOneParagraph(const std::u16string& text, uint32_t start, uint32_t limit) {
    uint32_t at = start;
    while (at < limit && !isParagraphSeparator(text[at])) ++at;
    if (at >= limit) return true;
    return at + 1 == limit || (at + 2 == limit && text[at] == u'\r' && text[at + 1] == u'\n');
}

// Compared as bytes: the character traits' comparison goes unit by unit, and a keystroke compares
// its whole paragraph with the one before.
bool sameCodeUnits(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// The separators that end [start, limit): none, one, or a carriage return and line feed.
uint32_t trailingParagraphSeparators(const std::u16string& text, uint32_t start, uint32_t limit) {
    if (limit <= start || !isParagraphSeparator(text[limit - 1])) return 0;
    return limit - start >= 2 && text[limit - 2] == u'\r' && text[limit - 1] == u'\n' ? 2 : 1;
}

// Whether both frames' ranges are one paragraph each without right-to-left text: the old range
// [start, oldLimit) of was, and the new one, which is the old with [editStart, oldEditEnd) replaced
// by [editStart, newEditEnd) of the new text. Where the old frame is known to be such a paragraph
// and the edit lies before its separators, the new range is the old one's characters with the
// typed ones, and only those are looked at.
bool editedFrameIsOneLeftToRightParagraph(const std::u16string& text, uint32_t limit, const std::u16string& was,
                                          uint32_t start, uint32_t oldLimit, bool oldKnown, uint32_t editStart,
                                          uint32_t oldEditEnd, uint32_t newEditEnd) {
    if (oldKnown && editStart >= start && oldEditEnd <= oldLimit - trailingParagraphSeparators(was, start, oldLimit)) {
        const std::u16string_view typed = std::u16string_view(text).substr(editStart, newEditEnd - editStart);
        return std::none_of(typed.begin(), typed.end(), isParagraphSeparator) && !text::MayHoldRightToLeft(typed);
    }
    return endsOneParagraph(text, start, limit) && endsOneParagraph(was, start, oldLimit) &&
           !text::MayHoldRightToLeft(std::u16string_view(text).substr(start, limit - start)) &&
           !text::MayHoldRightToLeft(std::u16string_view(was).substr(start, oldLimit - start));
}

}  // namespace

Ref<CTFrame> CTFramesetter::createFrameAfterEdit(CFRange range, const graphics::Path& path,
                                                 const Dictionary* frameAttributes, const CTFrame* previous,
                                                 CFRange replaced, int64_t newLength) const {
    return frameAfterEdit(range, path, frameAttributes, previous, false, replaced, newLength);
}

Ref<CTFrame> CTFramesetter::createFrameAfterEdit(CFRange range, const graphics::Path& path,
                                                 const Dictionary* frameAttributes, Ref<CTFrame> previous,
                                                 CFRange replaced, int64_t newLength) const {
    // The parameter's reference the only one, and the layout the frame's alone: what the old
    // lines become is seen by no one once the parameter drops the frame.
    const bool alone = previous && previous->retainCount() == 1 && previous->m_layout.use_count() == 1;
    return frameAfterEdit(range, path, frameAttributes, previous.get(), alone, replaced, newLength);
}

Ref<CTFrame> CTFramesetter::frameAfterEdit(CFRange range, const graphics::Path& path, const Dictionary* frameAttributes,
                                           const CTFrame* previous, bool previousAlone, CFRange replaced,
                                           int64_t newLength) const {
    uint32_t start = 0;
    const uint32_t limit = clampedLimit(m_string.get(), range, &start);
    const bool evenOdd = frameIsEvenOdd(frameAttributes);
    const CTFrame::Layout* old = previous ? previous->m_layout.get() : nullptr;
    const std::u16string& text = m_string->text();
    const int64_t shift = newLength - replaced.length;
    auto eligible = [&]() -> const Laid::PlacedLine* {
        if (!old || !old->string || old->evenOdd != evenOdd || old->placed.empty() || replaced.location < start ||
            replaced.length < 0 || newLength < 0)
            return nullptr;
        const std::u16string& was = old->string->text();
        const CFRange oldRange = previous->m_range;
        if (oldRange.location != start || oldRange.length + shift != int64_t(limit) - start ||
            int64_t(was.size()) + shift != int64_t(text.size()) ||
            replaced.location + replaced.length > int64_t(was.size()) || !samePath(previous->m_path, path))
            return nullptr;
        const auto editStart = uint32_t(replaced.location);
        const auto oldEditEnd = uint32_t(replaced.location + replaced.length);
        const auto newEditEnd = uint32_t(replaced.location + newLength);
        if (!sameCodeUnits(std::u16string_view(text).substr(0, editStart),
                           std::u16string_view(was).substr(0, editStart)) ||
            !sameCodeUnits(std::u16string_view(text).substr(newEditEnd), std::u16string_view(was).substr(oldEditEnd)) ||
            !sameAttributes(old->string.get(), m_string.get(), 0, editStart, 0) ||
            !sameAttributes(old->string.get(), m_string.get(), oldEditEnd, uint32_t(was.size()), shift))
            return nullptr;
        const uint32_t oldLimit = uint32_t(oldRange.location + oldRange.length);
        if (!editedFrameIsOneLeftToRightParagraph(text, limit, was, start, oldLimit, old->oneLeftToRightParagraph,
                                                  editStart, oldEditEnd, newEditEnd))
            return nullptr;
        // The line before the one the edit begins in may take a word back from it; the old lines
        // before that stay as they were when the text before them and its shaping are unchanged.
        size_t k = 0;
        while (k + 1 < old->placed.size() && old->placed[k + 1].line->stringRange().location <= editStart) ++k;
        if (k == 0) return nullptr;
        size_t from = k - 1;
        while (from > 0 && !(old->placed[from].bandStart &&
                             text::IsPieceWhitespace(was[size_t(old->placed[from].line->stringRange().location - 1)])))
            --from;
        if (from == 0) return nullptr;
        return &old->placed[from];
    };
    const Laid::PlacedLine* from = eligible();
    if (!from) return createFrame(range, path, frameAttributes);

    const std::vector<LayoutSpan> spans = layoutSpans(m_string.get());
    LayoutResume resume;
    resume.old = old;
    resume.fromLine = size_t(from - old->placed.data());
    resume.at = uint32_t(from->line->stringRange().location);
    resume.editStart = uint32_t(replaced.location);
    resume.newEditEnd = uint32_t(replaced.location + newLength);
    resume.shift = shift;
    resume.oldText = &old->string->text();
    resume.spans = &spans;
    resume.contentEnd = limit - trailingParagraphSeparators(text, start, limit);
    resume.linesMayMove = previousAlone;
    // The old frame is seen by no one else and dropped after this: its list's references go to
    // the new frame with the lines moved.
    if (previousAlone) resume.oldFrameLines = &const_cast<CTFrame*>(previous)->m_lines;
    const auto firstSpan = size_t(std::upper_bound(spans.begin(), spans.end(), start,
                                                   [](uint32_t i, const LayoutSpan& span) { return i < span.end; }) -
                                  spans.begin());
    resume.style = firstSpan < spans.size() ? spans[firstSpan].paragraph : layoutDefaultParagraph();
    if (resume.style->baseWritingDirection == kCTWritingDirectionRightToLeft)
        return createFrame(range, path, frameAttributes);

    Ref<CTFrame> frame = make<CTFrame>();
    frame->m_path = path;
    frame->m_range = {start, int64_t(limit) - start};
    const LayoutRegion region(path, evenOdd);
    Laid laid = layOutInRegion(m_string.get(), start, limit, region, m_keptBreaks.get(), &resume);
    adopt(frame.get(), std::move(laid), region.height(), evenOdd);
    // adopt made the layout, which nothing else holds yet.
    const_cast<CTFrame::Layout*>(frame->m_layout.get())->oneLeftToRightParagraph = true;
    return frame;
}

Ref<CTFrame> CTFramesetter::createFrameReusing(CFRange range, const graphics::Path& path,
                                               const Dictionary* frameAttributes, const CTFrame* previous) const {
    uint32_t start = 0;
    const uint32_t limit = clampedLimit(m_string.get(), range, &start);
    const bool evenOdd = frameIsEvenOdd(frameAttributes);
    const CTFrame::Layout* old = previous ? previous->m_layout.get() : nullptr;
    const LayoutRegion region(path, evenOdd);
    const auto reusable = [&]() {
        if (!old || !old->string || old->evenOdd != evenOdd || start >= limit || region.empty() ||
            !region.isRectangle())
            return false;
        if (previous->m_range.location != start || previous->m_range.length != int64_t(limit) - start ||
            previous->m_visible.location != start || previous->m_visible.length != int64_t(limit) - start)
            return false;
        const LayoutRegion oldRegion(previous->m_path, evenOdd);
        // Lines are placed by the region's width and against its height alone; x is from its left
        // and y from its top.
        if (oldRegion.empty() || !oldRegion.isRectangle() || oldRegion.width() != region.width()) return false;
        for (const Laid::PlacedLine& placed : old->placed)
            if (placed.fitsIn > region.height()) return false;
        const std::u16string& text = m_string->text();
        return old->string.get() == m_string.get() ||
               (sameCodeUnits(old->string->text(), text) &&
                sameAttributes(old->string.get(), m_string.get(), 0, uint32_t(text.size()), 0));
    };
    if (!reusable()) return createFrame(range, path, frameAttributes);
    Ref<CTFrame> frame = make<CTFrame>();
    frame->m_path = path;
    frame->m_range = {start, int64_t(limit) - start};
    Laid laid;
    laid.lines = old->placed;
    laid.visibleEnd = limit;
    laid.bottomFromTop = old->bottomFromTop;
    laid.keptShaping = old->keptShaping;
    adopt(frame.get(), std::move(laid), region.height(), evenOdd);
    const_cast<CTFrame::Layout*>(frame->m_layout.get())->oneLeftToRightParagraph = old->oneLeftToRightParagraph;
    return frame;
}

namespace {

// The size suggestFrameSizeWithConstraints answers for lines laid out.
Size suggestedSizeOfLaid(const CTFramesetter::Laid& laid) {
    double width = 0;
    for (const CTFramesetter::Laid::PlacedLine& placed : laid.lines) {
        double ascent = 0;
        const double lineWidth = placed.line->typographicBounds(&ascent, nullptr, nullptr);
        width = std::max(width, placed.x + lineWidth - placed.line->trailingWhitespaceWidth());
    }
    return {float(std::ceil(width * 64) / 64), float(std::ceil(laid.bottomFromTop * 64) / 64)};
}

double boundedFrameExtent(float value) {
    return std::isfinite(value) && value > 0 && value < kUnboundedExtent ? double(value) : kUnboundedExtent;
}

}  // namespace

Ref<CTFrame> CTFramesetter::createFrameFittingWidth(CFRange range, double width, Size* suggested) const {
    uint32_t start = 0;
    const uint32_t limit = clampedLimit(m_string.get(), range, &start);
    // Laid out as for the suggested size; every line fits the height that follows from it, so
    // the frame of that height holds the same lines.
    const LayoutRegion region(0, 0, boundedFrameExtent(float(width)), kUnboundedExtent);
    const Laid laid = layOutInRegion(m_string.get(), start, limit, region, m_keptBreaks.get(), nullptr, m_lender.get());
    const Size size = suggestedSizeOfLaid(laid);
    if (suggested) *suggested = size;
    const double height = std::ceil(double(size.height));
    Ref<CTFrame> frame = make<CTFrame>();
    frame->m_source = m_string;
    frame->m_path.addRect({{0, 0}, {float(width), float(height)}});
    frame->m_range = {start, int64_t(limit) - start};
    for (const Laid::PlacedLine& placed : laid.lines) {
        frame->m_lines.push_back(placed.line);
        frame->m_origins.push_back({float(placed.x), float(height - placed.baselineFromTop)});
    }
    frame->m_visible = {start, int64_t(laid.visibleEnd) - start};
    return frame;
}

Size CTFramesetter::suggestFrameSizeWithConstraints(CFRange range, const Dictionary* frameAttributes, Size constraints,
                                                    CFRange* fitRange) const {
    (void)frameAttributes;
    uint32_t start = 0;
    const uint32_t limit = clampedLimit(m_string.get(), range, &start);
    const LayoutRegion region(0, 0, boundedFrameExtent(constraints.width), boundedFrameExtent(constraints.height));
    const Laid laid = layOutInRegion(m_string.get(), start, limit, region, m_keptBreaks.get(), nullptr, m_lender.get());
    if (fitRange) *fitRange = {start, int64_t(laid.visibleEnd) - start};
    return suggestedSizeOfLaid(laid);
}

const AttributedString* CTFrame::layoutString() const { return m_layout ? m_layout->string.get() : nullptr; }

void CTFrame::draw(graphics::Context* context) const {
    if (!context) return;
    const Rect bounds = m_path.boundingBox();
    const AttributedString* text = m_source ? m_source.get() : layoutString();
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->draw(context, {bounds.origin.x + m_origins[i].x, bounds.origin.y + m_origins[i].y}, text);
}

void CTFrameGetLineOrigins(const CTFrame* frame, CFRange range, Point* origins) {
    if (!frame || !origins) return;
    const int64_t count = int64_t(frame->lineOrigins().size());
    const int64_t from = std::clamp<int64_t>(range.location, 0, count);
    const int64_t to = range.length <= 0 ? count : std::min(count, from + range.length);
    for (int64_t i = from; i < to; ++i) origins[i - from] = frame->lineOrigins()[size_t(i)];
}

Ref<CTFramesetter> CTFramesetterCreateWithAttributedString(const AttributedString* string) {
    return make<CTFramesetter>(string);
}

Ref<CTFrame> CTFramesetterCreateFrame(const CTFramesetter* framesetter, CFRange range, const graphics::Path& path,
                                      const Dictionary* frameAttributes) {
    return framesetter->createFrame(range, path, frameAttributes);
}

Size CTFramesetterSuggestFrameSizeWithConstraints(const CTFramesetter* framesetter, CFRange range,
                                                  const Dictionary* frameAttributes, Size constraints,
                                                  CFRange* fitRange) {
    return framesetter->suggestFrameSizeWithConstraints(range, frameAttributes, constraints, fitRange);
}

// --- lines ------------------------------------------------------------------------------------

double text::MeasureLineWidth(std::u16string_view line, const TextFont* font) {
    if (line.empty() || !font) return 0;
    // Text the face holds whole, with no tab or separator, shapes to the same advances without
    // the paragraph's break and level tables: words of a document are measured this way by the
    // thousand.
    if (std::none_of(line.begin(), line.end(), [](char16_t c) { return c == u'\t' || isParagraphSeparator(c); }) &&
        font->face()->coversText(line)) {
        return font->widthOfString(line);
    }
    // One span of the font and nothing else: the text shaped as a line is, without the line.
    const std::u16string flat(line);
    std::vector<LayoutSpan> spans(1);
    spans[0].end = uint32_t(flat.size());
    spans[0].font = Ref<TextFont>(const_cast<TextFont*>(font));
    spans[0].paragraph = layoutDefaultParagraph();
    std::u16string shaped = flat;
    for (char16_t& c : shaped)
        if (isParagraphSeparator(c)) c = u' ';
    const LayoutParagraph paragraph = layoutParagraph(shaped, spans, 0, uint32_t(shaped.size()), false);
    double width = 0;
    for (double advance : paragraph.advance) width += advance;
    return width;
}

text::ShapingCacheSize text::ShapingCacheSizeNow() { return ShapedPiecesSizeNow(); }

void text::SetShapingCacheEnabled(bool enabled) { SetShapedPiecesEnabled(enabled); }
bool text::ShapingCacheEnabled() { return ShapedPiecesEnabled(); }

void text::ClearShapingCache() {
    ClearShapedPieces();
    keptLayoutBreaks() = {};
}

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

Ref<CTLine> CTLine::createWithAttributedString(const AttributedString* string) {
    if (!string || string->length() == 0) return make<CTLine>();
    const std::u16string& text = string->text();
    const std::vector<LayoutSpan> spans = layoutSpans(string);
    // The whole string as one paragraph: separators in it are characters of the line.
    LayoutParagraph paragraph;
    {
        // Laid as a paragraph up to each separator would break it; a copy with separators shown
        // as spaces is shaped instead, indexes unchanged.
        std::u16string flat = text;
        for (char16_t& c : flat)
            if (isParagraphSeparator(c)) c = u' ';
        paragraph = layoutParagraph(flat, spans, 0, uint32_t(flat.size()), false);
        CTLineBuilder builder(flat, spans, paragraph);
        bool fits = true;
        builder.fill(0, std::numeric_limits<double>::infinity(), 0, &fits);
        return builder.build(0, uint32_t(flat.size()), 0);
    }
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
