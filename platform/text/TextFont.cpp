/*
 * Makes fonts from faces found by name, family or file, and turns the faces' design units into
 * points. The factories answer null when no face is found, so a font they make has one; the
 * metrics and widths read that face without testing it. Shaping and metrics stay in whole design
 * units until scaled() converts them at the font's size.
 */
#include "platform/text/TextFont.h"

#include "platform/text/CTFramesetter.h"
#include "platform/text/FontFace.h"

namespace tsr::text {

Ref<TextFont> TextFont::fontWithName(std::u16string_view faceName, float pointSize) {
    Ref<FontFace> face = FaceForName(faceName);
    if (!face) return nullptr;
    return make<TextFont>(std::move(face), pointSize);
}

Ref<TextFont> TextFont::fontWithFamily(std::string_view family, bool bold, bool italic, float pointSize) {
    Ref<FontFace> face = FaceForFamily(family, bold, italic);
    if (!face) return nullptr;
    return make<TextFont>(std::move(face), pointSize);
}

Ref<TextFont> TextFont::fontFromFile(const std::string& path, float pointSize, uint32_t faceIndex) {
    Ref<FontFace> face = FaceFromFile(path, faceIndex);
    if (!face) return nullptr;
    return make<TextFont>(std::move(face), pointSize);
}

std::vector<std::string> TextFont::familyNames() { return InstalledFamilyNames(); }

TextFont::TextFont(Ref<FontFace> face, float pointSize) : m_face(std::move(face)), m_pointSize(pointSize) {}

TextFont::~TextFont() = default;

Ref<TextFont> TextFont::fontWithSize(float pointSize) const { return make<TextFont>(m_face, pointSize); }

std::string TextFont::familyName() const { return m_face->familyName(); }
bool TextFont::isBold() const { return m_face->isBold(); }
bool TextFont::isItalic() const { return m_face->isItalic(); }

Ref<TextFont> TextFont::fontWithTraits(bool bold, bool italic) const {
    // The face is looked up afresh by family name, so a font read from a file gets whatever
    // fontWithFamily finds for that name, or null.
    return fontWithFamily(m_face->familyName(), bold, italic, m_pointSize);
}

// Design units to points: one rounding, of the exact product, so equal unit counts always give
// equal widths.
float TextFont::scaled(int64_t units) const {
    // In a face of 2048 units per em at 12 points, 1024 units give 1024 * 12 / 2048 = 6 points.
    return static_cast<float>(static_cast<double>(units) * m_pointSize / m_face->unitsPerEm());
}

ShapedLine TextFont::shapeString(std::u16string_view text) const {
    std::vector<DesignGlyph> glyphs;
    // Lines drawn one after another repeat their words: the face keeps them shaped.
    const int64_t width =
        ShapingCacheEnabled() ? m_face->shapeFromKeptPieces(text, &glyphs) : m_face->shape(text, &glyphs);
    ShapedLine line;
    // Scaled from the whole unit count, not added up from the scaled advances, so glyph roundings
    // do not pile up and the width equals widthOfString's when both shapings give the same units.
    line.width = scaled(width);
    line.glyphs.reserve(glyphs.size());
    for (const DesignGlyph& glyph : glyphs)
        line.glyphs.push_back(
            {glyph.glyph, glyph.cluster, scaled(glyph.xAdvance), scaled(glyph.xOffset), scaled(glyph.yOffset)});
    return line;
}

float TextFont::widthOfString(std::u16string_view text) const { return scaled(m_face->shape(text, nullptr)); }

Size TextFont::sizeWithString(std::u16string_view text) const { return {widthOfString(text), lineHeight()}; }

float TextFont::ascender() const { return scaled(m_face->ascender()); }
float TextFont::descender() const { return scaled(m_face->descender()); }
float TextFont::lineHeight() const {
    // The sum is taken in units, widened first, and rounded once; descender() counts as positive
    // here, so it adds to the height.
    return scaled(int64_t(m_face->ascender()) + m_face->descender() + m_face->lineGap());
}
float TextFont::xHeight() const { return scaled(m_face->xHeight()); }

}  // namespace tsr::text
