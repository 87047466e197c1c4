#pragma once
// Fonts that measure text: a typeface (a FreeType face found by fontconfig, or read from a given
// file) at a size in points. Text is shaped by HarfBuzz, so widths are those of the glyphs a
// drawing would show: kerning, ligatures, combining marks placed on their base, right-to-left runs
// in their joined forms. Positions are unhinted, exact multiples of the face's design units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr::text {

class FontFace;

// One glyph of a shaped line, in points; the line's glyphs are in visual order (left to right).
struct ShapedGlyph {
    uint32_t glyph = 0;  // the face's glyph index
    uint32_t cluster = 0;  // the first UTF-16 unit of the characters the glyph stands for
    float xAdvance = 0;
    float xOffset = 0;  // where the glyph is drawn relative to the pen
    float yOffset = 0;  // upwards
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;
    float width = 0;  // the sum of the advances
};

class TextFont : public Object {
public:
    // The face fontconfig gives for a face name ("Helvetica-BoldOblique", "TimesNewRomanPS-BoldMT",
    // "DejaVuSans"): an installed face of exactly that name, else the family the name starts with
    // in the style its end names, as fontconfig substitutes it (a metric-compatible face where
    // there is one). Never none while fontconfig finds any outline font; an empty name asks for
    // the default family.
    static Ref<TextFont> fontWithName(std::u16string_view faceName, float pointSize);
    // The face for a family name as it stands, in a style, as fontconfig substitutes it (an
    // empty family asks for the default one). Never none while fontconfig finds any outline font.
    static Ref<TextFont> fontWithFamily(std::string_view family, bool bold, bool italic, float pointSize);
    // The face at index faceIndex of a font file; none when FreeType reads no face there.
    static Ref<TextFont> fontFromFile(const std::string& path, float pointSize, uint32_t faceIndex = 0);
    // The families a font chooser offers: those of the project's installed faces, sorted.
    static std::vector<std::string> familyNames();

    TextFont(Ref<FontFace> face, float pointSize);
    ~TextFont() override;

    Ref<TextFont> fontWithSize(float pointSize) const;
    float pointSize() const { return m_pointSize; }
    const FontFace* face() const { return m_face.get(); }
    // The face's family as the font file names it ("Liberation Sans").
    std::string familyName() const;
    // The face's traits, as a font chooser shows them.
    bool isBold() const;
    bool isItalic() const;
    // The same family in the other style: the face fontconfig gives for this family, bold and
    // italic as asked, at this size.
    Ref<TextFont> fontWithTraits(bool bold, bool italic) const;

    // The text on one line: its width, and the font's line height.
    Size sizeWithString(std::u16string_view text) const;
    float widthOfString(std::u16string_view text) const;
    ShapedLine shapeString(std::u16string_view text) const;

    // Vertical metrics in points, all positive: above and below the baseline, the line height
    // (ascender + descender + line gap), the height of a lower-case x.
    float ascender() const;
    float descender() const;
    float lineHeight() const;
    float xHeight() const;

private:
    float scaled(int64_t units) const;

    Ref<FontFace> m_face;
    float m_pointSize;
};

}  // namespace tsr::text
