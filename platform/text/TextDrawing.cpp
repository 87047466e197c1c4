#include "platform/text/TextDrawing.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>

#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextFont.h"

namespace tsr::text {
namespace {

bool isLineBreakUnit(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool isTrailingSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Break opportunities of one paragraph (offsets into it, its end last): ICU's line breaks or its
// character (grapheme) boundaries.
std::vector<uint32_t> breakOpportunities(std::u16string_view paragraph, bool words) {
    std::vector<uint32_t> offsets;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        words ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
              : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) {
        for (uint32_t i = 1; i <= paragraph.size(); ++i) offsets.push_back(i);
        return offsets;
    }
    const icu::UnicodeString text(false, paragraph.data(), int32_t(paragraph.size()));
    iterator->setText(text);
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        offsets.push_back(uint32_t(at));
    if (offsets.empty() || offsets.back() != paragraph.size()) offsets.push_back(uint32_t(paragraph.size()));
    return offsets;
}

uint32_t withoutTrailingSpaces(std::u16string_view text, uint32_t start, uint32_t end) {
    while (end > start && isTrailingSpace(text[end - 1])) --end;
    return end;
}

void wrapParagraph(std::u16string_view text, uint32_t start, uint32_t end, const TextFont* font, float width,
                   LineBreakMode mode, std::vector<TextLineRange>& lines) {
    if (!(width > 0) || font->widthOfString(text.substr(start, end - start)) <= width) {
        lines.push_back({start, withoutTrailingSpaces(text, start, end) - start});
        return;
    }
    const std::u16string_view paragraph = text.substr(start, end - start);
    const std::vector<uint32_t> breaks = breakOpportunities(paragraph, mode == LineBreakMode::WordWrap);
    std::vector<uint32_t> characters;
    uint32_t lineStart = 0;
    size_t next = 0;
    while (lineStart < paragraph.size()) {
        // The last opportunity whose line, trailing spaces aside, fits.
        uint32_t fits = lineStart;
        size_t at = next;
        while (at < breaks.size()) {
            const uint32_t candidate = breaks[at];
            const uint32_t visibleEnd = withoutTrailingSpaces(paragraph, lineStart, candidate);
            if (font->widthOfString(paragraph.substr(lineStart, visibleEnd - lineStart)) > width) break;
            fits = candidate;
            ++at;
        }
        if (fits == lineStart) {
            // Not even one word fits: break it between characters, one character at least.
            if (characters.empty()) characters = breakOpportunities(paragraph, false);
            auto first = std::upper_bound(characters.begin(), characters.end(), lineStart);
            fits = first == characters.end() ? uint32_t(paragraph.size()) : *first;
            for (auto it = first; it != characters.end(); ++it) {
                if (font->widthOfString(paragraph.substr(lineStart, *it - lineStart)) > width) break;
                fits = *it;
            }
            while (at < breaks.size() && breaks[at] <= fits) ++at;
        }
        lines.push_back({start + lineStart, withoutTrailingSpaces(paragraph, lineStart, fits) - lineStart});
        lineStart = fits;
        next = at;
    }
}

void drawLine(graphics::Context* context, std::u16string_view line, const TextFont* font, Point topLeft) {
    const ShapedLine shaped = font->shapeString(line);
    graphics::GlyphRun run;
    run.face = font->face();
    run.pointSize = font->pointSize();
    run.text = std::u16string(line);
    run.glyphs.reserve(shaped.glyphs.size());
    run.positions.reserve(shaped.glyphs.size());
    const float baseline = topLeft.y + font->ascender();
    float pen = topLeft.x;
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        run.glyphs.push_back(glyph.glyph);
        run.positions.push_back({pen + glyph.xOffset, baseline - glyph.yOffset});
        pen += glyph.xAdvance;
    }
    context->showGlyphRun(run);
}

}  // namespace

Size SizeWithFont(std::u16string_view text, const TextFont* font) {
    if (!font) return {};
    return font->sizeWithString(text);
}

std::vector<TextLineRange> WrapTextLines(std::u16string_view text, const TextFont* font, float width,
                                         LineBreakMode mode) {
    std::vector<TextLineRange> lines;
    if (!font) return lines;
    uint32_t start = 0;
    for (uint32_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreakUnit(text[i])) continue;
        wrapParagraph(text, start, i, font, width, mode, lines);
        // A CR LF pair is one break.
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    return lines;
}

Size SizeWithFontConstrainedToWidth(std::u16string_view text, const TextFont* font, float width, LineBreakMode mode) {
    if (!font) return {};
    float widest = 0;
    const std::vector<TextLineRange> lines = WrapTextLines(text, font, width, mode);
    for (const TextLineRange& line : lines)
        widest = std::max(widest, font->widthOfString(text.substr(line.start, line.length)));
    return {widest, font->lineHeight() * float(lines.size())};
}

Size DrawStringAtPoint(graphics::Context* context, std::u16string_view text, const TextFont* font, Point point) {
    if (!context || !font) return {};
    drawLine(context, text, font, point);
    return font->sizeWithString(text);
}

Size DrawStringInRect(graphics::Context* context, std::u16string_view text, const TextFont* font, const Rect& rect,
                      LineBreakMode mode, TextAlignment alignment) {
    if (!context || !font) return {};
    const float lineHeight = font->lineHeight();
    float y = rect.origin.y, widest = 0, height = 0;
    for (const TextLineRange& line : WrapTextLines(text, font, rect.size.width, mode)) {
        // Lines that would pass the rectangle's bottom are left out; the first is always drawn.
        if (height > 0 && height + lineHeight > rect.size.height) break;
        const std::u16string_view shown = text.substr(line.start, line.length);
        const float width = font->widthOfString(shown);
        float x = rect.origin.x;
        if (alignment == TextAlignment::Center) x += (rect.size.width - width) / 2;
        if (alignment == TextAlignment::Right) x += rect.size.width - width;
        drawLine(context, shown, font, {x, y});
        widest = std::max(widest, width);
        y += lineHeight;
        height += lineHeight;
    }
    return {widest, height};
}

}  // namespace tsr::text
