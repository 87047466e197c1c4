// Lines from a paragraph's range: filled to a width and built into runs of placed glyphs.
#include "platform/text/CTFramesetter_Layout.h"

#include <unicode/uchar.h>

namespace tsr {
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

// The word ending at the slash before end is an address's scheme alone ("http://", from the line's
// start or a blank): LibreOffice does not end a line there but where the line is full.
bool endsALeadingScheme(const std::u16string& text, uint32_t lineStart, uint32_t end) {
    if (end < lineStart + 4 || text[end - 1] != u'/' || text[end - 2] != u'/' || text[end - 3] != u':') return false;
    uint32_t from = end - 3;
    while (from > lineStart && !isLayoutWhitespace(text[from - 1])) --from;
    if (from == end - 3) return false;
    for (uint32_t i = from; i < end - 3; ++i) {
        const char16_t c = text[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

// A line may end after a hyphen before a digit ("1234-|5678", "2013-04-|05", even " -|5"), where
// the line rules keep the two together as a minus sign and its number: LibreOffice ends lines
// there, and its pages are what documents from elsewhere are matched against.
bool breaksAfterAHyphenBeforeADigit(const char16_t* text, uint32_t i) {
    if (text[i - 1] != u'-') return false;
    const char16_t next = text[i];
    if (next >= u'0' && next <= u'9') return true;
    return next >= 0x80 && !U16_IS_SURROGATE(next) && u_getIntPropertyValue(next, UCHAR_LINE_BREAK) == U_LB_NUMERIC;
}

}  // namespace framesetting

uint32_t CTLineBuilder::fill(uint32_t start, double width, double leadingEdge, bool* fits) {
    *fits = true;
    uint32_t overflow = 0;
    if (const uint32_t end = fillWhileInkFits(start, width, leadingEdge, &overflow); end != 0) return end;
    // Every place up to the character whose ink passed the room had its ink within it, so the
    // line ends at the last break opportunity up to there. The marks are read only here, and
    // found only now where they were left for a line that would not fit: most lines of a
    // long text end in it.
    if (m_paragraph.marksPending) findParagraphMarks(m_paragraph, m_text, true, false);
    const uint32_t base = m_paragraph.start;
    // A break after a slash inside a word (an address, a path) ends the line only where no other
    // place on it can: such a word that fits a line goes on to the next whole, one longer than
    // the line breaks at its slashes, as LibreOffice wraps them.
    uint32_t afterSlash = 0;
    // Nor does a line end right after the objects it opens with (an inline picture) where a word
    // follows without a blank: LibreOffice sets as much of the word beside them as fits, broken
    // between graphemes, where it moves a word after a picture that follows text on to the next
    // line.
    uint32_t objectsEnd = start;
    while (objectsEnd < overflow && m_text[objectsEnd] == u'\uFFFC') ++objectsEnd;
    for (uint32_t i = overflow; i > objectsEnd; --i) {
        if (!m_paragraph.lineBreakBefore[i - base] && !breaksAfterAHyphenBeforeADigit(m_text.data(), i)) continue;
        // A break at an optional hyphen shows the hyphen, which must fit too.
        if (m_text[i - 1] == u'\u00AD' && m_filledPens[i - 1 - start] + breakHyphen(start, i).advance > width + 1e-3)
            continue;
        if (m_text[i - 1] != u'/' || i >= m_paragraph.contentEnd || isLayoutWhitespace(m_text[i])) return i;
        if (afterSlash == 0 && !endsALeadingScheme(m_text, start, i)) afterSlash = i;
    }
    if (afterSlash != 0) return afterSlash;
    // The first word does not fit: broken between graphemes, without walking on through a
    // word that may be the whole text.
    for (uint32_t i = overflow; i > start; --i)
        if (m_paragraph.graphemeBefore[i - base]) return i;
    *fits = false;
    return nextGrapheme(start);
}

uint32_t CTLineBuilder::fillWhileInkFits(uint32_t start, double width, double leadingEdge, uint32_t* overflow) {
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
            bool defaultStop = false;
            advance = tabAdvance(i, leadingEdge + x, room - x, &defaultStop);
            m_filledTab = true;
            // A tab to a default stop past the line's end starts the next line, as LibreOffice
            // lays out other programs' documents: a row of underlined tabs wraps on, where it ran
            // off the page. Starting a line, it reaches only to the end of it. A stop of the
            // paragraph's own past the end is kept.
            if (defaultStop && x + advance > width) {
                m_filledTo = i;
                if (k != 0) return i;
                advance = std::max(room - x, 0.0);
                m_paragraph.tabAdvance[i - base] = advance;
                penAfter[k] = x + advance;
                m_filledTo = i + 1;
                return i + 1;
            }
            m_paragraph.tabAdvance[i - base] = advance;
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

double CTLineBuilder::tabAdvance(uint32_t i, double x, double room, bool* defaultStop) {
    const CTParagraphStyle* style = m_paragraph.style;
    bool toIndent = false;
    const CTTextTab* stop = CTParagraphStyleTabStopAfter(style, x, &toIndent);
    if (toIndent) return style->headIndent - x;
    double location = 0;
    CTTextAlignment alignment = kCTTextAlignmentLeft;
    if (stop) {
        location = stop->location;
        alignment = stop->alignment;
    } else if (style->defaultTabInterval > 0) {
        location = (std::floor((x + 1e-6) / style->defaultTabInterval) + 1) * style->defaultTabInterval;
        *defaultStop = true;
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

Ref<CTLine> CTLineBuilder::build(uint32_t start, uint32_t end, double extraPerSpace) {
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
    const auto firstItem =
        std::partition_point(items.begin(), items.end(), [start](const LayoutItem& item) { return item.end <= start; });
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
    // The fonts' room alone: a delegate's run counts its font, not its own size.
    LayoutMetrics textMetrics;
    // The label drawn beside the paragraph's first line is part of that line: its font's room
    // above the baseline (ascent and gap together) and below it count each on its own (a
    // 10-point Courier bullet deepens a 10-point Verdana line by its descent: 12.3 points where
    // the text alone gives 11.65; beside 11-point Carlito, whose gap is 2.4 points, it raises
    // nothing). A multiple's room still comes of the text's own height, as LibreOffice spaces
    // such lines.
    const text::TextFont* labelFont =
        start == m_paragraph.start && m_paragraph.style ? m_paragraph.style->firstLineFont.get() : nullptr;
    const LayoutMetrics label = labelFont ? fontLayoutMetrics(labelFont) : LayoutMetrics{};
    const auto withLabel = [&](LayoutMetrics metrics) {
        if (!labelFont) return metrics;
        metrics.ascent = std::max(metrics.ascent + metrics.leading, label.ascent + label.leading) - metrics.leading;
        metrics.descent = std::max(metrics.descent, label.descent);
        return metrics;
    };
    // Whether every run is a placeholder of no size (a floating object's anchor).
    bool onlySizeless = true;
    // Whether the line holds spaces and tabs and nothing else but such placeholders: where the
    // paragraph names a face for that, the line takes its room, not its runs' (LibreOffice sets a
    // line of 12-point spaces in a 14-point paragraph 14 points tall, and 18-point spaces too).
    const text::TextFont* blankLineFont = m_paragraph.style ? m_paragraph.style->blankLineFont.get() : nullptr;
    bool onlyBlanks = blankLineFont != nullptr, anyBlank = false;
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
    const BreakHyphen hyphen = breakHyphen(start, contentEnd);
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
        size_t afterFirst = 0;
        const uint32_t firstLetter = layoutCodePointAt(m_text, item.start, &afterFirst);
        LayoutMetrics metrics = fontLayoutMetrics(lineHeightFont(item, span, firstLetter));
        const double shift = span.baselineOffset;
        textMetrics.ascent = std::max(textMetrics.ascent, metrics.ascent + (span.delegate ? 0 : shift));
        textMetrics.descent = std::max(textMetrics.descent, metrics.descent - (span.delegate ? 0 : shift));
        textMetrics.leading = std::max(textMetrics.leading, metrics.leading);
        if (span.delegate) metrics = {span.delegate->ascent(), span.delegate->descent(), 0, 0};
        const bool sizeless = span.delegate && !(metrics.ascent > 0) && !(metrics.descent > 0) &&
                              !(span.delegate->width() > 0);
        onlySizeless = onlySizeless && sizeless;
        if (onlyBlanks && !sizeless) {
            for (uint32_t i = piece.start; i < piece.end && onlyBlanks; ++i)
                onlyBlanks = m_text[i] == u' ' || m_text[i] == u'\t';
            anyBlank = anyBlank || piece.end > piece.start;
        }
        run->m_ascent = metrics.ascent;
        run->m_descent = metrics.descent;
        run->m_leading = metrics.leading;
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
        // The hyphen of a break at an optional hyphen ends the piece that ends the line.
        const bool hyphenated = hyphen.advance > 0 && piece.end == contentEnd && !falling;
        run->m_glyphs.allocate(glyphCount + (hyphenated ? 1 : 0),
                               offBaseline ? std::nullopt : std::optional<float>(sharedY));
        placing.shift = shift;
        const LayoutGlyph* glyphs = item.glyphs.data() + (first - item.glyphs.begin());
        size_t made =
            ownAdvances
                ? placeLayoutGlyphs<false, true>(glyphs, glyphCount, piece.start, piece.end, placing, run->m_glyphs, x)
            : untracked
                ? placeLayoutGlyphs<false>(glyphs, glyphCount, piece.start, piece.end, placing, run->m_glyphs, x)
                : placeLayoutGlyphs<true>(glyphs, glyphCount, piece.start, piece.end, placing, run->m_glyphs, x);
        if (hyphenated) {
            run->m_glyphs.glyphs()[made] = hyphen.glyph;
            run->m_glyphs.xs()[made] = float(x);
            if (float* ys = run->m_glyphs.ys()) ys[made] = float(shift);
            run->m_glyphs.advances()[made] = float(hyphen.advance);
            run->m_glyphs.indices()[made] = contentEnd - 1;
            x += hyphen.advance;
            ++made;
        }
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
    } else if (onlySizeless) {
        // A line of nothing but placeholders of no size (a paragraph holding only a floating
        // picture's anchor) is as tall as an empty one: its paragraph mark's font, where the line
        // ends the paragraph.
        const LayoutSpan* span = spanAt(end > contentEnd ? contentEnd : start);
        lineMetrics = fontLayoutMetrics(span ? span->font.get() : layoutDefaultFont().get());
    } else if (onlyBlanks && anyBlank) {
        lineMetrics = fontLayoutMetrics(blankLineFont);
    } else {
        lineMetrics.text = textMetrics.ascent + textMetrics.descent + textMetrics.leading;
    }
    lineMetrics = styledLineMetrics(m_paragraph.style, withLabel(lineMetrics));
    line->m_width = x;
    line->m_ascent = lineMetrics.ascent;
    line->m_descent = lineMetrics.descent;
    line->m_leading = lineMetrics.leading;
    line->m_textHeight = lineMetrics.text;
    double trailing = 0;
    for (uint32_t i = contentEnd; i > start && isLayoutWhitespace(m_text[i - 1]); --i) {
        const uint32_t r = i - 1 - m_paragraph.start;
        trailing += m_text[i - 1] == u'\t' ? m_paragraph.tabAdvance[r] : m_paragraph.advance[r];
    }
    line->m_trailingWhitespaceWidth = std::min(trailing, x);
    return line;
}

CTLineBuilder::BreakHyphen CTLineBuilder::breakHyphen(uint32_t start, uint32_t end) const {
    if (end <= start || end >= m_paragraph.contentEnd || m_text[end - 1] != u'\u00AD') return {};
    const std::vector<LayoutItem>& items = m_paragraph.items;
    const auto item =
        std::partition_point(items.begin(), items.end(), [end](const LayoutItem& each) { return each.end < end; });
    if (item == items.end() || !item->font || (item->level & 1)) return {};
    const auto shaped = item->font->shapeString(u"-");
    if (shaped.glyphs.size() != 1 || shaped.glyphs[0].glyph == 0) return {};
    return {shaped.glyphs[0].glyph, double(shaped.width)};
}

double CTLineBuilder::inkWidth(uint32_t start, uint32_t end, uint32_t* spaces, bool keepTabs) const {
    const uint32_t contentEnd = std::min(end, m_paragraph.contentEnd);
    uint32_t last = contentEnd;
    while (last > start && isLayoutWhitespace(m_text[last - 1]) && !(keepTabs && m_text[last - 1] == u'\t')) --last;
    if (spaces) *spaces = uint32_t(std::count(m_text.begin() + start, m_text.begin() + last, u' '));
    if (last == start) return 0;
    const double hyphen = breakHyphen(start, contentEnd).advance;
    if (start == m_filledFrom && last <= m_filledTo) return m_filledPens[last - 1 - start] + hyphen;
    double width = hyphen;
    for (uint32_t i = start; i < last; ++i) {
        const uint32_t r = i - m_paragraph.start;
        width += m_text[i] == u'\t' ? m_paragraph.tabAdvance[r] : m_paragraph.advance[r];
    }
    return width;
}


}  // namespace tsr
