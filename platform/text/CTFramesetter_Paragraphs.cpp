// A paragraph laid out for its lines: its bounds, bidi levels and items, shaped afresh or
// spliced after an edit.
#include "platform/text/CTFramesetter_Layout.h"

namespace tsr {
namespace framesetting {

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

LayoutParagraph layoutParagraphBounds(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                      uint32_t limit, const CTParagraphStyle* style, uint32_t contentEnd) {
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

void shapeLayoutParagraph(LayoutParagraph& paragraph, const std::u16string& text, const std::vector<LayoutSpan>& spans,
                          bool breaking, CTFramesetter::KeptBreaks* kept, ParagraphShapingAfterEdit* edited) {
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

LayoutParagraph layoutParagraph(const std::u16string& text, const std::vector<LayoutSpan>& spans, uint32_t start,
                                uint32_t limit, bool breaking, CTFramesetter::KeptBreaks* kept,
                                const CTParagraphStyle* style) {
    LayoutParagraph paragraph = layoutParagraphBounds(text, spans, start, limit, style);
    shapeLayoutParagraph(paragraph, text, spans, breaking, kept);
    return paragraph;
}

}  // namespace framesetting

}  // namespace tsr
