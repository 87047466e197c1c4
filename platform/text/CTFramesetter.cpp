#include "platform/text/CTFramesetter.h"

#include "platform/text/CTFramesetter_Layout.h"

namespace tsr {
namespace framesetting {

String* frameFillRuleKey() {
    static Ref<String>* key = new Ref<String>(String::literal(u"CTFramePathFillRule"));
    return key->get();
}

}  // namespace framesetting

using namespace framesetting;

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
        // Where the band ends below the region's top when a line grid sets it (0: at its lines'
        // own descent).
        double gridBottom = 0;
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
            const double bottom = placed.gridBottom > 0 ? placed.gridBottom : placed.baselineFromTop + descent;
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
        // A line break that ends the paragraph's text puts its mark on a line of its own, as the
        // documents' other readers lay it out: an empty line after the text's last. (A string that
        // ends with the break, with no mark after it, ends there.)
        const bool breakEnds = paragraph.end > paragraph.contentEnd && paragraph.contentEnd > paragraph.start &&
                               text[paragraph.contentEnd - 1] == 0x2028;
        while (!placedAny || lineStart < paragraph.contentEnd || (breakEnds && lineStart == paragraph.contentEnd)) {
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
            const LayoutMetrics guess =
                styledLineMetrics(style, fontLayoutMetrics(span ? span->font.get() : layoutDefaultFont().get()));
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
                bandMetrics.text = std::max(bandMetrics.text, line->textHeight());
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
                const bool endsParagraph = lineEnd >= paragraph.contentEnd && !(breakEnds && lineStart < lineEnd);
                const uint32_t rangeEnd = endsParagraph ? paragraph.end : lineEnd;
                uint32_t spaces = 0;
                const bool hardEnd = endsParagraph || text[lineEnd - 1] == 0x2028;
                // Spaces count only where they are widened.
                const bool widened = style->alignment == kCTTextAlignmentJustified && !hardEnd;
                CTTextAlignment alignment = style->alignment;
                if (alignment == kCTTextAlignmentNatural || alignment == kCTTextAlignmentJustified)
                    alignment = paragraph.rightToLeft ? kCTTextAlignmentRight : kCTTextAlignmentLeft;
                // A left-to-right line centred or set to the right is placed by its tabs too, those
                // at its end included, as the documents' other readers place it: only its trailing
                // spaces hang past it.
                const bool tabsPlace = !paragraph.rightToLeft && alignment != kCTTextAlignmentLeft;
                const double ink = builder.inkWidth(lineStart, rangeEnd, widened ? &spaces : nullptr, tabsPlace);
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
            const double gridRoom = styledGridBandRoom(style, bandMetrics);
            const double bottom = gridRoom > 0 ? top + gridRoom : baseline + bandMetrics.descent;
            for (auto& placed : band) {
                placed.baselineFromTop = baseline;
                placed.bandTop = top;
                placed.gridBottom = gridRoom > 0 ? bottom : 0;
                placed.fitsIn = std::max(top + guessInk, baseline + bandMetrics.descent);
                laid.lines.push_back(std::move(placed));
            }
            laid.visibleEnd = std::max(laid.visibleEnd, lineStart);
            laid.bottomFromTop = bottom;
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

double CTFrame::layoutBottom() const { return m_layout ? m_layout->bottomFromTop : 0; }

void CTFrame::draw(graphics::Context* context) const {
    if (!context) return;
    const Rect bounds = m_path.boundingBox();
    const AttributedString* text = m_source ? m_source.get() : layoutString();
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->draw(context, {bounds.origin.x + m_origins[i].x, bounds.origin.y + m_origins[i].y}, text);
}

void CTFrame::offsetBy(double dy) {
    graphics::Path moved;
    moved.addPath(m_path, graphics::Transform::translation(0, dy));
    m_path = std::move(moved);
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

}  // namespace tsr
