// Where lines may break and graphemes end, found once a paragraph and kept.
#include "platform/text/CTFramesetter_Layout.h"

namespace tsr {
namespace framesetting {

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

KeptLayoutBreaks& keptLayoutBreaks() {
    thread_local KeptLayoutBreaks kept;
    return kept;
}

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

}  // namespace framesetting

}  // namespace tsr
