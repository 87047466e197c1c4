// The attributes a layout reads, run by run, and the shaping of a paragraph's items.
#include "platform/text/CTFramesetter_Layout.h"

namespace tsr {
namespace framesetting {

// Hands out a reference to one shared font, made on the first call and never deleted, so the
// reference stays valid even while other statics are being destroyed at exit. Later calls make
// nothing new.
const Ref<TextFont>& layoutDefaultFont() {
    // The platform's default: Helvetica at 12 points, here its metric-compatible face.
    static Ref<TextFont>* font = new Ref<TextFont>(TextFont::fontWithName(u"Helvetica", 12));
    return *font;
}

// One style object serves every span without a paragraph style of its own. The static Ref owns it
// for the life of the process, so the bare pointer returned cannot dangle.
const CTParagraphStyle* layoutDefaultParagraph() {
    static Ref<CTParagraphStyle>* style = new Ref<CTParagraphStyle>(make<CTParagraphStyle>());
    return style->get();
}

// Reads an attribute as a finite number. A null value or one of another type gives `otherwise`,
// and so does a NaN or an infinity. `present` may be null; when given, it reports only whether the
// attribute was a Number, not whether its value was usable.
double layoutNumber(Object* attribute, double otherwise, bool* present) {
    const auto* number = dynamic_cast<const Number*>(attribute);
    if (present) *present = number != nullptr;
    if (!number) return otherwise;
    const double value = number->doubleValue();
    return std::isfinite(value) ? value : otherwise;
}

// Unlike in layoutNumber, `present` must not be null here. Black comes back for a missing colour,
// so a caller that treats "none given" differently has to look at the flag.
graphics::Color layoutColor(Object* value, bool* present) {
    const auto* color = dynamic_cast<const TextColor*>(value);
    *present = color != nullptr;
    if (!color) return graphics::Color::blackColor();
    return graphics::Color::rgb(color->red(), color->green(), color->blue(), color->alpha());
}

// The order is a contract: layoutSpanValues stores the value of keys[k] in slot k, and layoutSpans
// reads the slots through the kSpan constants. A key added or moved here needs the same change in
// those constants.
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

// Collects the values layout cares about in one pass, matching keys by address rather than by
// text. A slot whose attribute is absent stays null. The pointers are borrowed from the dictionary
// and are good only while it keeps those values.
LayoutSpanValues layoutSpanValues(const Dictionary* attributes) {
    const std::array<String*, kSpanKeyCount>& keys = layoutSpanKeys();
    LayoutSpanValues values{};
    for (const auto& [key, value] : attributes->entries()) {
        const auto found = std::find(keys.begin(), keys.end(), key.get());
        if (found == keys.end()) {
            // An unmatched address may be an unrelated attribute or one of the names held in
            // another String object, and the address cannot tell which. So the dictionary is asked
            // for each key instead. This writes every slot, and whatever the pass had already
            // filled does not matter.
            for (size_t k = 0; k < kSpanKeyCount; ++k) values[k] = attributes->objectForKey(keys[k]);
            return values;
        }
        values[size_t(found - keys.begin())] = value.get();
    }
    return values;
}

// Turns the string's attribute runs into spans with every default settled, so later steps need not
// look in the dictionaries for these values. A run records only its end, and its start is the end
// of the run before: ends 5 and 9 give spans 0 to 5 and 5 to 9.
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
        // The test is written as a negation so that NaN fails it too, since no comparison with NaN
        // is true. Sizes of -3, NaN or infinity become 12, while 0 is let through.
        if (span.font && !(span.font->pointSize() >= 0 && std::isfinite(span.font->pointSize())))
            span.font = span.font->fontWithSize(12);
        auto* paragraph = dynamic_cast<CTParagraphStyle*>(values[kSpanParagraph]);
        span.paragraph = paragraph ? paragraph : layoutDefaultParagraph();
        span.delegate = dynamic_cast<CTRunDelegate*>(values[kSpanDelegate]);
        bool kernSet = false;
        span.kern = layoutNumber(values[kSpanKern], 0, &kernSet);
        // layoutNumber gives 0 both for no kern attribute and for an explicit 0, and kernSet tells
        // them apart. With no attribute the font's own kerning stays on; an explicit 0 turns it
        // off.
        span.kerningOff = kernSet && span.kern == 0;
        // A missing attribute counts as 1, so ligatures are on unless the value is 0.
        span.ligaturesOff = layoutNumber(values[kSpanLigature], 1) == 0;
        const double size = span.font ? span.font->pointSize() : 12;
        // Each superscript level adds a third of the point size to any explicit offset. At 12
        // points, level 1 with no offset gives 4, and level -1 with an offset of 2 gives -2.
        span.baselineOffset =
            layoutNumber(values[kSpanBaselineOffset], 0) + layoutNumber(values[kSpanSuperscript], 0) * size / 3;
        bool colorSet = false;
        span.color = layoutColor(values[kSpanColor], &colorSet);
        span.underline = int32_t(layoutNumber(values[kSpanUnderline], 0));
        span.strikethrough = int32_t(layoutNumber(values[kSpanStrikethrough], 0));
        // When the flag ends up false the black stored here is only a filler: CTLine::draw then
        // underlines in the run's text colour.
        span.underlineColor = layoutColor(values[kSpanUnderlineColor], &span.hasUnderlineColor);
        spans.push_back(std::move(span));
    }
    return spans;
}

// A break iterator carries its text and position, so each thread has its own pair, made on first
// use. The thread keeps ownership; callers must not delete the result. Two calls for the same kind
// return the same object, so one use must be finished before the next sets other text. Null means
// ICU could not make it.
icu::BreakIterator* layoutBreakIterator(bool lines) {
    thread_local std::unique_ptr<icu::BreakIterator> lineIterator, characterIterator;
    std::unique_ptr<icu::BreakIterator>& iterator = lines ? lineIterator : characterIterator;
    if (!iterator) {
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(lines ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                             : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        // Leaving the pointer empty makes the next call try again instead of returning a half-made
        // iterator.
        if (U_FAILURE(status)) iterator.reset();
    }
    return iterator.get();
}

// Gathers what the shaper needs for one item. The language is the same for every span and is not
// read from the attributes, so it cannot make two items shape differently.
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

// Shapes one item and fills item.glyphs in points, with clusters counted from the start of the
// whole text. A left-to-right item under edit reuses old pieces, other left-to-right items stream
// straight into points, and right-to-left items are shaped whole. The result tells how many glyphs
// at each end were copied from the old item and which range was shaped; `unchangedTo` is counted
// from the paragraph's start.
text::PiecesTakenAfterEdit shapeLayoutItem(const std::u16string& text, const LayoutParagraph& paragraph,
                                           const LayoutSpan& span, hb_script_t script, LayoutItem& item,
                                           const ParagraphShapingAfterEdit* edited, uint32_t* unchangedTo) {
    const FontFace* face = item.font->face();
    // Turns face units into points: at 12 points with 1000 units to the em the scale is 0.012, and
    // an advance of 500 becomes 6 points.
    const double scale = item.font->pointSize() / face->unitsPerEm();
    // Keeps its capacity from call to call on a thread, so it must be cleared before each use.
    thread_local std::vector<text::DesignGlyph> glyphs;
    glyphs.clear();
    // The paragraph's content is the shaper's context; clusters come from its start.
    const std::u16string_view content =
        std::u16string_view(text).substr(paragraph.start, paragraph.contentEnd - paragraph.start);
    const text::PieceShaping shaping = layoutPieceShaping(span, script, face, item.level & 1);
    // The shaper sees only the paragraph's content, so offsets are counted from there: an item
    // from 105 to 120 in a paragraph starting at 100 becomes 5 to 20.
    const uint32_t start = item.start - paragraph.start, end = item.end - paragraph.start;
    // The cautious answer, nothing known to be unchanged. Only the branch that splices laid glyphs
    // can raise it.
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
            // The binary search needs the kept items in ascending order of start, and they are
            // stored in the order they are shaped. Items of a paragraph must therefore be shaped
            // from first to last.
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
            // The index alone proves nothing, so range, glyph count and face must agree as well.
            // Point size matters here, though not in finding `old`, because these glyphs are
            // already scaled; glyphs in face units serve any size.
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
            // With laid glyphs there are none in face units to hand over. The shaper gets the
            // piece boundaries alone and returns just the glyphs it shapes anew.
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
            // Left-to-right clusters ascend, so both cuts can be found by binary search. The tail
            // is looked up by its old position: with the paragraph at 100, shapedTo 20 and a shift
            // of 3, the new cluster 120 was 117 before the edit. The sum is done in 64 bits
            // because the shift can be negative. If shaping reached the item's end there is no
            // tail.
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
                // Starts from the edit and comes back to the first glyph that differs, taking the
                // smaller of its new and old clusters. With an edit at 150 and a first difference
                // at 148 now and 147 before, the result is 147, or 47 in a paragraph starting at
                // 100. It never falls below shapedFrom, as the glyphs before that were not shaped
                // again.
                uint32_t to = edited->editStart;
                if (k < glyphs.size()) to = std::min(to, paragraph.start + glyphs[k].cluster);
                if (k < replaced) to = std::min(to, first[ptrdiff_t(k)].cluster);
                *unchangedTo = std::max(to, paragraph.start + taken.shapedFrom) - paragraph.start;
            }
            // When both name the same paragraph its glyph array may be consumed. The move empties
            // the laid item, so everything that reads `first` or `rest`, such as the comparison
            // above, has to come before it.
            if (edited->takeable == edited->before) {
                // Edited in place: the glyphs before stay where they are, those after move once.
                out = std::move(edited->takeable->laidItems[laidIndex].glyphs);
                const size_t at = taken.glyphsBefore, after = taken.glyphsAfter;
                // Growing must make room before the tail moves, and shrinking must cut only
                // afterwards, or the tail's end would be lost. With 10 glyphs before, 20 after and
                // 2 replaced by 5, the array goes from 32 to 35 and the tail moves from index 12
                // to 15. The ranges can overlap, hence memmove.
                if (glyphs.size() > replaced) out.resize(at + glyphs.size() + after);
                std::memmove(static_cast<void*>(out.data() + at + glyphs.size()), out.data() + at + replaced,
                             after * sizeof(LayoutGlyph));
                if (glyphs.size() < replaced) out.resize(at + glyphs.size() + after);
                for (size_t k = 0; k < glyphs.size(); ++k) out[at + k] = inPoints(glyphs[k]);
                text::MoveClusters(out.data() + at + glyphs.size(), out.data() + out.size(), edited->shift);
            } else {
                // Here the old paragraph has to stay whole, so its glyphs are copied rather than
                // moved.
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
            // Errs towards false: if the laid item had a raised glyph, the flag stays false even
            // when that glyph was among those replaced. A true flag thus still means that no glyph
            // has a vertical offset.
            item.onBaseline = laid->onBaseline && offsets == 0;
            // Tells the next edit that kept.glyphs is empty and that the glyphs must come from the
            // laid item or be shaped again.
            kept.glyphsLaid = true;
        } else {
            kept.glyphs.reserve(old ? old->glyphs.size() + 16 : 0);
            // Reuse in face units: unchanged pieces come from the old item's glyphs, even if the
            // point size has changed. Without an old item the whole range is shaped.
            text::ShapeTextInPiecesAfterEdit(shaping, content, start, end, old ? &before : nullptr, kept.glyphs,
                                             kept.pieceStarts, &taken);
            // Nothing is copied in points: every glyph is made from the face's units.
            taken = {0, 0, start, end};
            out.reserve(kept.glyphs.size());
            int32_t offsets = 0;
            for (const text::DesignGlyph& glyph : kept.glyphs) {
                out.push_back({glyph.glyph, paragraph.start + glyph.cluster, glyph.xAdvance * scale,
                               glyph.xOffset * scale, glyph.yOffset * scale});
                // Or-ing the bits leaves zero only if every offset is zero, where a sum could
                // cancel, as 5 and -5 would.
                offsets |= glyph.yOffset;
            }
            item.onBaseline = offsets == 0;
        }
        // Stored even when nothing old was found, so that the next edit has pieces to start from.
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
                // The shaper hands over each piece with clusters counted from `from`. With the
                // paragraph at 100, a piece at 64 and a cluster of 3, the glyph belongs to
                // character 167 of the text.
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
        // Right-to-left items come here even during an edit, so they add nothing to edited->keep
        // and are shaped in full each time.
        text::ShapeTextInPieces(shaping, content, start, end, paragraph.lineBreakBefore.data(), glyphs);
    }
    // Glyphs are appended without clearing first, here and in the streaming branch, so the item
    // must arrive with an empty glyph array.
    item.glyphs.reserve(glyphs.size());
    int32_t offsets = 0;
    for (const text::DesignGlyph& glyph : glyphs) {
        item.glyphs.push_back({glyph.glyph, paragraph.start + glyph.cluster, glyph.xAdvance * scale,
                               glyph.xOffset * scale, glyph.yOffset * scale});
        offsets |= glyph.yOffset;
    }
    item.onBaseline = offsets == 0;
    // No glyph was copied from an earlier layout, and the shaped range is the whole item.
    return {0, 0, start, end};
}

}  // namespace framesetting

}  // namespace tsr
