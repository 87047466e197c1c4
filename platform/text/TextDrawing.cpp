#include "platform/text/TextDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/TextFont.h"

namespace tsr::text {
namespace {

bool isLineBreakUnit(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool isTrailingSpace(char16_t c) { return c == u' ' || c == u'\t'; }

uint32_t withoutTrailingSpaces(std::u16string_view text, uint32_t start, uint32_t end) {
    while (end > start && isTrailingSpace(text[end - 1])) --end;
    return end;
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

// The paragraph style the string drawing lays lines out by: tabs as wide as the font's own, and
// the break mode. Made once per mode.
CTParagraphStyle* drawingParagraphStyle(LineBreakMode mode) {
    auto make = [](uint8_t breakMode) {
        const double noTabStops = 0;
        const CTParagraphStyleSetting settings[] = {
            {kCTParagraphStyleSpecifierLineBreakMode, 1, &breakMode},
            {kCTParagraphStyleSpecifierDefaultTabInterval, sizeof noTabStops, &noTabStops},
        };
        return new Ref<CTParagraphStyle>(CTParagraphStyleCreate(settings, std::size(settings)));
    };
    static Ref<CTParagraphStyle>* words = make(kCTLineBreakByWordWrapping);
    static Ref<CTParagraphStyle>* characters = make(kCTLineBreakByCharWrapping);
    return (mode == LineBreakMode::CharacterWrap ? characters : words)->get();
}

Ref<AttributedString> drawingString(std::u16string_view text, const TextFont* font, LineBreakMode mode) {
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(Ref<TextFont>(const_cast<TextFont*>(font)), Ref<String>(kCTFontAttributeName()));
    attributes->setObjectForKey(Ref<CTParagraphStyle>(drawingParagraphStyle(mode)),
                                Ref<String>(kCTParagraphStyleAttributeName()));
    return make<AttributedString>(String::create(text).get(), attributes.get());
}

}  // namespace

Size SizeWithFont(std::u16string_view text, const TextFont* font) {
    if (!font) return {};
    if (text.empty()) return {0, font->lineHeight()};
    Ref<CTLine> line = CTLineCreateWithAttributedString(drawingString(text, font, LineBreakMode::WordWrap).get());
    return {float(line->typographicBounds(nullptr, nullptr, nullptr)), font->lineHeight()};
}

std::vector<TextLineRange> WrapTextLines(std::u16string_view text, const TextFont* font, float width,
                                         LineBreakMode mode) {
    std::vector<TextLineRange> lines;
    if (!font) return lines;
    // The framesetter's lines in a column of the width, as tall as the text needs.
    Ref<AttributedString> string = drawingString(text, font, mode);
    graphics::Path column;
    column.addRect({{0, 0}, {width > 0 && std::isfinite(width) ? width : 1e9f, 1e9f}});
    Ref<CTFrame> frame = CTFramesetterCreateWithAttributedString(string.get())->createFrame({0, 0}, column, nullptr);
    for (const Ref<CTLine>& line : frame->lines()) {
        const uint32_t start = uint32_t(line->stringRange().location);
        uint32_t end = start + uint32_t(line->stringRange().length);
        while (end > start && isLineBreakUnit(text[end - 1])) --end;
        lines.push_back({start, withoutTrailingSpaces(text, start, end) - start});
    }
    // Text that is empty or ends in a break has an empty last line.
    if (text.empty() || isLineBreakUnit(text.back())) lines.push_back({uint32_t(text.size()), 0});
    return lines;
}

Size SizeWithFontConstrainedToWidth(std::u16string_view text, const TextFont* font, float width, LineBreakMode mode) {
    if (!font) return {};
    float widest = 0;
    const std::vector<TextLineRange> lines = WrapTextLines(text, font, width, mode);
    for (const TextLineRange& line : lines)
        widest = std::max(widest, SizeWithFont(text.substr(line.start, line.length), font).width);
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
