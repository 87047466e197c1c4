#include "platform/text/TextDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTParagraphStyle.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"

namespace tsr::text {
namespace {

bool isLineBreakUnit(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool isTrailingSpace(char16_t c) { return c == u' ' || c == u'\t'; }

uint32_t withoutTrailingSpaces(std::u16string_view text, uint32_t start, uint32_t end) {
    while (end > start && isTrailingSpace(text[end - 1])) --end;
    return end;
}

Ref<AttributedString> drawingString(std::u16string_view text, const TextFont* font, LineBreakMode mode);

// One line laid out by the text layout, each run's glyphs in its own face (a fallback where the
// font lacks a character), the baseline an ascender below the top; the context is y-down. Answers
// the line's width.
float drawLine(graphics::Context* context, std::u16string_view line, const TextFont* font, Point topLeft) {
    if (line.empty()) return 0;
    return DrawLaidLine(context, LayOutLine(line, font), topLeft);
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
    return {float(MeasureLineWidth(text, font)), font->lineHeight()};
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
    return {drawLine(context, text, font, point), font->lineHeight()};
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
        const float width = SizeWithFont(shown, font).width;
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

LaidLine LayOutLine(std::u16string_view text, const TextFont* font, bool measureInk) {
    LaidLine laid;
    if (!font || text.empty()) return laid;
    Ref<CTLine> line = CTLineCreateWithAttributedString(drawingString(text, font, LineBreakMode::WordWrap).get());
    laid.ascender = font->ascender();
    for (const Ref<CTRun>& each : line->glyphRuns()) {
        const TextFont* runFont = each->font();
        if (!runFont || each->glyphs().empty()) continue;
        const CFRange range = each->stringRange();
        std::vector<Point> positions(each->glyphs().size());
        for (size_t g = 0; g < positions.size(); ++g) positions[g] = each->position(g);
        // A right-to-left run's glyphs go with their own characters, which a PDF maps each glyph
        // to: given as one text for the run, a reader laid it out left to right, reversed. A
        // left-to-right run keeps its text whole, one word a cell for readers of the page.
        std::vector<uint32_t> clusters;
        const std::span<const uint32_t> indices = each->stringIndices();
        if (each->status() == kCTRunStatusRightToLeft && indices.size() == positions.size()) {
            clusters.reserve(indices.size());
            for (uint32_t index : indices) clusters.push_back(index - uint32_t(std::max<int64_t>(range.location, 0)));
        }
        laid.runs.push_back({Ref<TextFont>(const_cast<TextFont*>(runFont)),
                             std::u16string(text.substr(size_t(range.location), size_t(range.length))),
                             std::vector<uint32_t>(each->glyphs().begin(), each->glyphs().end()), std::move(positions),
                             std::move(clusters)});
    }
    laid.width = float(line->typographicBounds(nullptr, nullptr, nullptr));
    if (!measureInk) return laid;
    const Rect ink = line->imageBounds(nullptr);
    if (ink.size.width > 0 || ink.size.height > 0)
        laid.ink = {{ink.origin.x, laid.ascender - (ink.origin.y + ink.size.height)}, ink.size};
    return laid;
}

float DrawLaidLine(graphics::Context* context, const LaidLine& line, Point topLeft) {
    if (!context) return line.width;
    const float baseline = topLeft.y + line.ascender;
    for (const LaidLine::Run& each : line.runs) {
        graphics::GlyphRun run;
        run.face = each.font->face();
        run.pointSize = each.font->pointSize();
        run.text = each.text;
        run.glyphs = each.glyphs;
        run.clusters = each.clusters;
        run.positions.reserve(each.positions.size());
        for (const Point& p : each.positions) run.positions.push_back({topLeft.x + p.x, baseline - p.y});
        context->showGlyphRun(run);
    }
    return line.width;
}

Size DrawStringAtPointWithin(graphics::Context* context, std::u16string_view text, const TextFont* font, Point point,
                             float left, float right) {
    if (!font || text.empty()) return SizeWithFont(text, font);
    Ref<CTLine> line = CTLineCreateWithAttributedString(drawingString(text, font, LineBreakMode::WordWrap).get());
    LaidLine laid;
    laid.ascender = font->ascender();
    // Half a unit to spare over the outlines' own bounds, for the pixels their edges touch; for
    // type under ten units, a twentieth of its size: a date set in type a fifth of a unit tall (a
    // long sheet fitted to its page) kept five hidden glyphs within that half unit, and readers of
    // the page ran them into the next cell's number.
    const float slack = std::min(0.5f, font->pointSize() / 20);
    const auto reaches = [&](float from, float to) {
        return point.x + to + slack >= left && point.x + from - slack <= right;
    };
    for (const Ref<CTRun>& each : line->glyphRuns()) {
        const TextFont* runFont = each->font();
        const size_t count = each->glyphs().size();
        if (!runFont || count == 0) continue;
        const CFRange range = each->stringRange();
        const size_t location = size_t(std::max<int64_t>(range.location, 0));
        const std::span<const uint32_t> indices = each->stringIndices();
        const std::span<const float> advances = each->advanceWidths();
        const bool rightToLeft = each->status() == kCTRunStatusRightToLeft;
        const bool perGlyph = !rightToLeft && indices.size() == count && advances.size() == count;
        // The first and last glyph kept; a right-to-left run, or one whose glyphs cannot be told
        // apart, goes by its whole extent.
        size_t first = count, last = 0;
        if (perGlyph) {
            for (size_t g = 0; g < count; ++g) {
                // A glyph by its ink, a blank one by its advance.
                const Rect ink = each->imageBounds(nullptr, {int64_t(g), 1});
                const bool inked = ink.size.width > 0;
                const float from = inked ? float(ink.origin.x) : each->position(g).x;
                const float to = inked ? from + float(ink.size.width) : from + advances[g];
                if (!reaches(from, to)) continue;
                first = std::min(first, g);
                last = g;
            }
        } else {
            const float from = each->position(0).x, to = each->position(count - 1).x;
            float runAdvance = 0;
            for (float a : advances) runAdvance += a;
            const Rect ink = each->imageBounds(nullptr, {0, 0});
            const float start = std::min({from, to, float(ink.origin.x)});
            const float end = std::max({start + runAdvance, from, to, float(ink.origin.x + ink.size.width)});
            if (reaches(start, end)) first = 0, last = count - 1;
        }
        if (first == count) continue;
        size_t textFrom = 0, textTo = size_t(range.length);
        if (perGlyph) {
            textFrom = indices[first] - location;
            if (last + 1 < count) textTo = indices[last + 1] - location;
        }
        LaidLine::Run run{Ref<TextFont>(const_cast<TextFont*>(runFont)),
                          std::u16string(text.substr(location + textFrom, textTo - textFrom)),
                          std::vector<uint32_t>(each->glyphs().begin() + first, each->glyphs().begin() + last + 1),
                          {},
                          {}};
        for (size_t g = first; g <= last; ++g) run.positions.push_back(each->position(g));
        if (rightToLeft && indices.size() == count)
            for (uint32_t index : indices) run.clusters.push_back(index - uint32_t(location));
        laid.runs.push_back(std::move(run));
    }
    DrawLaidLine(context, laid, point);
    return {float(line->typographicBounds(nullptr, nullptr, nullptr)), font->lineHeight()};
}

}  // namespace tsr::text
