#include "app/drawing/MetafileText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <span>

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

// clang-format off
struct SymbolMark { char16_t code; char16_t shown; };
// The marks of the dingbats faces that metafiles name most, by their one-byte codes: faces, boxes,
// check marks, bullets, circles, squares, diamonds and arrows (what lists and forms draw with them).
constexpr SymbolMark kWingdingsMarks[] = {
    {0x4A, 0x263A}, {0x4C, 0x2639}, {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1},
    {0x70, 0x25FB}, {0x71, 0x2751}, {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB}, {0x75, 0x25C6},
    {0x76, 0x2756}, {0x77, 0x2B25}, {0x78, 0x2327}, {0x9F, 0x2022}, {0xA1, 0x25CB}, {0xA7, 0x25AA},
    {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE8, 0x2794}, {0xFB, 0x2717}, {0xFC, 0x2714}, {0xFD, 0x2612},
    {0xFE, 0x2611}};
constexpr SymbolMark kWebdingsMarks[] = {{0x67, 0x25A0}, {0x6E, 0x25CF}};
// clang-format on

// The text a symbol face's codes stand for, which the font configuration holds no face for: its
// codes would be drawn as the letters of the same numbers. The Symbol face's by its encoding, the
// dingbats faces' marks by their tables; codes a table lacks stay as they are. False for any other
// face.
bool symbolFaceText(const std::string& family, std::u16string_view characters, std::u16string& shown) {
    std::string lower;
    for (char c : family) lower += char(std::tolower(static_cast<unsigned char>(c)));
    // Wingdings 2 and 3 and the other dingbats faces number other marks.
    const bool symbol = lower == "symbol";
    const std::span<const SymbolMark> marks = lower == "wingdings"  ? std::span<const SymbolMark>(kWingdingsMarks)
                                              : lower == "webdings" ? std::span<const SymbolMark>(kWebdingsMarks)
                                                                    : std::span<const SymbolMark>();
    if (!symbol && marks.empty()) return false;
    // A code may come as its byte or as the private-use character of the face's code page.
    auto code = [](char16_t c) { return c >= 0xF020 && c <= 0xF0FF ? char16_t(c - 0xF000) : c; };
    shown.clear();
    if (symbol) {
        std::vector<uint8_t> bytes;
        for (char16_t c : characters) {
            const char16_t byte = code(c);
            if (byte > 0xFF) return false;
            bytes.push_back(uint8_t(byte));
        }
        std::optional<std::u16string> decoded = DecodeBytes(bytes.data(), bytes.size(), Encoding::Symbol);
        if (!decoded || decoded->size() != characters.size()) return false;
        shown = std::move(*decoded);
        return true;
    }
    for (char16_t c : characters) {
        const char16_t byte = code(c);
        char16_t mark = c;
        for (const SymbolMark& entry : marks)
            if (entry.code == byte) mark = entry.shown;
        shown.push_back(mark);
    }
    return true;
}

}  // namespace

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
    // A symbol face's codes are drawn as what they stand for, in a face that holds the marks.
    std::u16string symbolText;
    if (symbolFaceText(family, characters, symbolText)) {
        characters = symbolText;
        family = "DejaVu Sans";
    }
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

    double width = 0;
    if (!advances.empty()) {
        for (double advance : advances) width += advance;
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
    // One shaping of the whole string; with spacing values each glyph is placed where they put
    // the character it stands for (glyphs of one character follow each other by their advances).
    // Each glyph keeps the place of its characters in the text, so that a page's reader finds
    // the words, where one text for the whole run would come out as a single word.
    const text::ShapedLine shaped = textFont->shapeString(characters);
    const bool lacksGlyphs = std::any_of(shaped.glyphs.begin(), shaped.glyphs.end(),
                                         [](const text::ShapedGlyph& glyph) { return glyph.glyph == 0; });
    if (advances.empty() && lacksGlyphs) {
        // Characters the face lacks are drawn in the faces that hold them.
        text::DrawStringAtPoint(context, characters, textFont.get(), {float(left), float(top)});
        context->restoreGState();
        return;
    }
    std::vector<double> starts;
    if (!advances.empty()) {
        starts.assign(characters.size() + 1, left);
        for (size_t i = 0; i < characters.size(); ++i)
            starts[i + 1] = starts[i] + (i < advances.size() ? advances[i] : 0);
    }
    graphics::GlyphRun run;
    run.face = textFont->face();
    run.pointSize = textFont->pointSize();
    run.text = std::u16string(characters);
    const double baseline = top + textFont->ascender();
    uint32_t cluster = UINT32_MAX;
    double withinCluster = 0, pen = left;
    for (const text::ShapedGlyph& glyph : shaped.glyphs) {
        if (glyph.cluster != cluster) {
            cluster = glyph.cluster;
            withinCluster = 0;
        }
        const double x = starts.empty() ? pen : starts[std::min<size_t>(cluster, characters.size())] + withinCluster;
        run.glyphs.push_back(glyph.glyph);
        run.positions.push_back({float(x + glyph.xOffset), float(baseline - glyph.yOffset)});
        run.clusters.push_back(std::min<uint32_t>(glyph.cluster, uint32_t(characters.size() - 1)));
        withinCluster += glyph.xAdvance;
        pen += glyph.xAdvance;
    }
    context->showGlyphRun(run);
    context->restoreGState();
}

}  // namespace tsr
