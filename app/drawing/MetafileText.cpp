#include "app/drawing/MetafileText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "platform/foundation/TextEncoding.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

uint32_t CodePageOfMetafileCharSet(uint8_t charSet) {
    switch (charSet) {
        case 0:  // ANSI_CHARSET
        case 1:  // DEFAULT_CHARSET
            return 1252;
        case 77: return 10000;  // MAC_CHARSET
        case 128: return 932;  // SHIFTJIS_CHARSET
        case 129: return 949;  // HANGUL_CHARSET
        case 130: return 1361;  // JOHAB_CHARSET
        case 134: return 936;  // GB2312_CHARSET
        case 136: return 950;  // CHINESEBIG5_CHARSET
        case 161: return 1253;  // GREEK_CHARSET
        case 162: return 1254;  // TURKISH_CHARSET
        case 163: return 1258;  // VIETNAMESE_CHARSET
        case 177: return 1255;  // HEBREW_CHARSET
        case 178: return 1256;  // ARABIC_CHARSET
        case 186: return 1257;  // BALTIC_CHARSET
        case 204: return 1251;  // RUSSIAN_CHARSET
        case 222: return 874;  // THAI_CHARSET
        case 238: return 1250;  // EASTEUROPE_CHARSET
        case 255: return 437;  // OEM_CHARSET
        default: return 0;
    }
}

std::u16string DecodeMetafileText(const uint8_t* bytes, size_t length, uint8_t charSet) {
    if (!bytes || length == 0) return {};
    if (const uint32_t codePage = CodePageOfMetafileCharSet(charSet)) {
        if (const StringEncoding encoding = EncodingForWindowsCodePage(codePage))
            if (std::optional<std::u16string> text = DecodeBytes(bytes, length, encoding)) return *text;
    }
    std::u16string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) text.push_back(char16_t(bytes[i]));
    return text;
}

namespace {

struct SymbolCharacter {
    uint8_t code;
    char16_t shown;
};

// clang-format off
// The symbol fonts' codes the machine has no face of, as the characters their glyphs show: the
// dingbats that metafiles tick boxes and mark lists with, and the common symbol font's Greek and
// mathematics (the published encoding of that font).
constexpr SymbolCharacter kWingdingsCharacters[] = {
    {0x4A, 0x263A}, {0x4C, 0x2639}, {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x70, 0x25A1},
    {0x71, 0x2751}, {0x72, 0x2752}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x78, 0x2327}, {0x9F, 0x2022},
    {0xA1, 0x25CB}, {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xFB, 0x2718}, {0xFC, 0x2714},
    {0xFD, 0x2612}, {0xFE, 0x2611}};
constexpr SymbolCharacter kWebdingsCharacters[] = {{0x67, 0x25A0}, {0x6E, 0x25CF}};
constexpr SymbolCharacter kSymbolCharacters[] = {
    {0x41, 0x0391}, {0x42, 0x0392}, {0x43, 0x03A7}, {0x44, 0x0394}, {0x45, 0x0395}, {0x46, 0x03A6},
    {0x47, 0x0393}, {0x48, 0x0397}, {0x49, 0x0399}, {0x4A, 0x03D1}, {0x4B, 0x039A}, {0x4C, 0x039B},
    {0x4D, 0x039C}, {0x4E, 0x039D}, {0x4F, 0x039F}, {0x50, 0x03A0}, {0x51, 0x0398}, {0x52, 0x03A1},
    {0x53, 0x03A3}, {0x54, 0x03A4}, {0x55, 0x03A5}, {0x56, 0x03C2}, {0x57, 0x03A9}, {0x58, 0x039E},
    {0x59, 0x03A8}, {0x5A, 0x0396}, {0x61, 0x03B1}, {0x62, 0x03B2}, {0x63, 0x03C7}, {0x64, 0x03B4},
    {0x65, 0x03B5}, {0x66, 0x03C6}, {0x67, 0x03B3}, {0x68, 0x03B7}, {0x69, 0x03B9}, {0x6A, 0x03D5},
    {0x6B, 0x03BA}, {0x6C, 0x03BB}, {0x6D, 0x03BC}, {0x6E, 0x03BD}, {0x6F, 0x03BF}, {0x70, 0x03C0},
    {0x71, 0x03B8}, {0x72, 0x03C1}, {0x73, 0x03C3}, {0x74, 0x03C4}, {0x75, 0x03C5}, {0x76, 0x03D6},
    {0x77, 0x03C9}, {0x78, 0x03BE}, {0x79, 0x03C8}, {0x7A, 0x03B6}, {0xA3, 0x2264}, {0xA5, 0x221E},
    {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192}, {0xAF, 0x2193}, {0xB0, 0x00B0}, {0xB1, 0x00B1},
    {0xB3, 0x2265}, {0xB4, 0x00D7}, {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0x00F7}, {0xB9, 0x2260},
    {0xBB, 0x2248}, {0xD6, 0x221A}, {0xE5, 0x2211}, {0xF2, 0x222B}};
// clang-format on

// Text in a symbol font the machine has no face of, as the characters it shows: drawn in another
// face as it stands, a ticked box is the letter "x" and a bullet the letter "n". A code the table
// lacks stays as it was. A font's codes come as bytes or (from text of 16-bit characters) moved
// into the private use area at 0xF000.
std::u16string shownSymbolFontText(std::u16string_view text, std::string_view family) {
    std::string lower(family);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::span<const SymbolCharacter> table = lower == "wingdings"  ? std::span(kWingdingsCharacters)
                                                   : lower == "webdings" ? std::span(kWebdingsCharacters)
                                                   : lower == "symbol"   ? std::span(kSymbolCharacters)
                                                                         : std::span<const SymbolCharacter>();
    std::u16string shown(text);
    if (table.empty()) return shown;
    for (char16_t& ch : shown) {
        const char16_t code = ch >= 0xF000 && ch <= 0xF0FF ? char16_t(ch - 0xF000) : ch;
        if (code > 0xFF) continue;
        for (const SymbolCharacter& entry : table)
            if (entry.code == code) ch = entry.shown;
    }
    return shown;
}

}  // namespace

void DrawMetafileString(graphics::Context* context, const graphics::Transform& pictureTransform,
                        std::u16string_view written, double x, double y, const MetafileFont& font, uint32_t alignment,
                        const std::vector<double>& advances, const graphics::Color& color) {
    const std::u16string shown = shownSymbolFontText(written, font.family);
    const std::u16string_view characters = shown;
    if (!context || characters.empty() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(font.height)) return;
    const graphics::Transform ctm = context->getCTM();
    const double det = std::fabs(ctm.determinant());
    const double pixel = det > 0 && std::isfinite(det) ? 1 / std::sqrt(det) : 1;
    const double height = std::fabs(font.height);
    // A font without a face name is the device's default sans-serif face; a face named with its
    // style after the family ("Arial Bold") is that family in the style.
    std::string family = font.family.empty() ? std::string("Arial") : font.family;
    bool bold = font.bold;
    if (family.size() > 5) {
        std::string tail = family.substr(family.size() - 5);
        for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == " bold") {
            family.resize(family.size() - 5);
            bold = true;
        }
    }
    Ref<text::TextFont> textFont =
        text::TextFont::fontWithFamily(family, bold, font.italic, float(height > 0 ? height : 12));
    if (!textFont) return;
    double size = height;
    if (font.height > 0) {
        // A positive height is the cell's (ascent and descent), not the characters' em.
        const double cell = double(textFont->ascender()) + textFont->descender();
        if (cell > 0) size = height * height / cell;
    } else if (font.height == 0) {
        // The device's default: 16 pixels.
        size = 16 * pixel;
    }
    // A font is never drawn larger than a bitmap may be wide: a height of 2^31 units would ask the
    // font engine for glyphs it cannot scale.
    size = std::min(double(graphics::kMaximumImageSide), size);
    if (!(size > 0) || !std::isfinite(size)) return;
    textFont = textFont->fontWithSize(float(size));

    // The text's own space runs y down as the picture does; where the mapping turns y up it is
    // turned back so that glyphs stand upright.
    const bool flipped = (ctm.determinant() > 0) != (pictureTransform.determinant() > 0);
    const double escapement = std::isfinite(font.escapement) ? font.escapement / 10 * 3.14159265358979 / 180 : 0;
    graphics::Transform textSpace = graphics::Transform::rotation(-escapement);
    if (flipped) textSpace = textSpace.concat(graphics::Transform::scaling(1, -1));
    textSpace = textSpace.concat(graphics::Transform::translation(x, y)).concat(ctm);
    if (!textSpace.isInvertible()) return;

    // One shaping of the whole string; without spacing values each character advances by its
    // own glyphs, so that the words stay apart in a PDF's text as they do with them. Text the
    // face lacks a glyph for is left to the text drawing, which finds it another face.
    const text::ShapedLine shaped = textFont->shapeString(characters);
    const bool ownFace = !advances.empty() || std::none_of(shaped.glyphs.begin(), shaped.glyphs.end(),
                                                           [](const text::ShapedGlyph& g) { return g.glyph == 0; });
    std::vector<double> ownAdvances;
    if (advances.empty()) {
        ownAdvances.assign(characters.size(), 0);
        for (const text::ShapedGlyph& glyph : shaped.glyphs)
            if (glyph.cluster < ownAdvances.size()) ownAdvances[glyph.cluster] += glyph.xAdvance;
    }
    const std::vector<double>& spacing = advances.empty() ? ownAdvances : advances;
    double width = 0;
    if (ownFace) {
        for (double advance : spacing) width += advance;
    } else {
        width = textFont->widthOfString(characters);
    }
    double left = 0;
    if ((alignment & 0x06) == 0x06) left = -width / 2;
    else if (alignment & 0x02) left = -width;
    double top = 0;
    if ((alignment & 0x18) == 0x18) top = -textFont->ascender();
    else if (alignment & 0x08) top = -(double(textFont->ascender()) + textFont->descender());

    context->saveGState();
    context->setCTM(textSpace);
    context->setFillColor(color);
    if (!ownFace) {
        text::DrawStringAtPoint(context, characters, textFont.get(), {float(left), float(top)});
    } else {
        // Each glyph placed where the spacing values put the character it stands for (glyphs of
        // one character follow each other by their advances).
        std::vector<double> starts(characters.size() + 1, left);
        for (size_t i = 0; i < characters.size(); ++i)
            starts[i + 1] = starts[i] + (i < spacing.size() ? spacing[i] : 0);
        graphics::GlyphRun run;
        run.face = textFont->face();
        run.pointSize = textFont->pointSize();
        run.text = std::u16string(characters);
        const double baseline = top + textFont->ascender();
        uint32_t cluster = UINT32_MAX;
        double withinCluster = 0;
        for (const text::ShapedGlyph& glyph : shaped.glyphs) {
            if (glyph.cluster != cluster) {
                cluster = glyph.cluster;
                withinCluster = 0;
            }
            const double pen = starts[std::min<size_t>(cluster, characters.size())] + withinCluster;
            run.glyphs.push_back(glyph.glyph);
            run.positions.push_back({float(pen + glyph.xOffset), float(baseline - glyph.yOffset)});
            // Each glyph keeps its own characters: a PDF's text then has the words the spacing
            // values set apart, where one replacement text for the run would join them.
            run.clusters.push_back(std::min<uint32_t>(glyph.cluster, uint32_t(characters.size())));
            withinCluster += glyph.xAdvance;
        }
        // Right-to-left glyphs come in visual order: their text goes with the run as a whole.
        if (!std::is_sorted(run.clusters.begin(), run.clusters.end())) run.clusters.clear();
        context->showGlyphRun(run);
    }
    context->restoreGState();
}

}  // namespace tsr
