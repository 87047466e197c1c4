#include "app/drawing/MetafileText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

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

void DrawMetafileString(graphics::Context* context, const graphics::Transform& pictureTransform,
                        std::u16string_view characters, double x, double y, const MetafileFont& font,
                        uint32_t alignment, const std::vector<double>& advances, const graphics::Color& color) {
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
