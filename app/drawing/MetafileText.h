#pragma once
// Text of the metafiles' 8-bit records, in the character set their font names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

// A metafile font as its record gives it: the face's family name, the height in logical units
// (negative: the characters' em; positive: the cell's; 0: the device's default), weight, slant
// and escapement in tenths of a degree, counter-clockwise.
struct MetafileFont {
    std::string family;
    double height = 0;
    bool bold = false;
    bool italic = false;
    double escapement = 0;
};

// The text drawn at a reference point in logical units (through the context's transform): the
// reference aligned as the text-alignment flags say (left, centre or right; top, baseline or
// bottom), in the face the font names (a metric-compatible substitute or the nearest face where
// the machine lacks it), turned by its escapement, upright on the picture whichever way the
// mapping runs (pictureTransform is the picture's own, y down). Advances, when given, place each
// character (logical units).
void DrawMetafileString(graphics::Context* context, const graphics::Transform& pictureTransform,
                        std::u16string_view text, double x, double y, const MetafileFont& font, uint32_t alignment,
                        const std::vector<double>& advances, const graphics::Color& color);

// The Windows code page a font's character set stands for (ANSI_CHARSET and DEFAULT_CHARSET:
// 1252; SHIFTJIS_CHARSET: 932; RUSSIAN_CHARSET: 1251; …); 0 for SYMBOL_CHARSET, whose bytes are
// the symbol font's own codes, and for sets that name no code page.
uint32_t CodePageOfMetafileCharSet(uint8_t charSet);

// The bytes decoded in the character set's code page. A symbol font's bytes, and those a code
// page does not decode, stand for the characters of the same number (ISO 8859-1), so that no
// text is lost.
std::u16string DecodeMetafileText(const uint8_t* bytes, size_t length, uint8_t charSet);

}  // namespace tsr
