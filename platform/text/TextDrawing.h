#pragma once
// Strings measured and drawn as the platform's string drawing does it: a point is the top-left
// corner of the first line (y growing downwards, as in a flipped context), lines are the font's
// line height apart, and glyphs are HarfBuzz's unhinted positions drawn from the same FreeType
// face. Text is measured and wrapped by the text layout (CTFramesetter.h): at word boundaries
// (ICU's line breaks; a word wider than the line is broken between graphemes) or between
// graphemes, characters the font lacks measured in their fallback face.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace tsr::graphics {
class Context;
}

namespace tsr::text {

class TextFont;

enum class LineBreakMode : uint8_t { WordWrap, CharacterWrap };
enum class TextAlignment : uint8_t { Left, Center, Right };

struct TextLineRange {
    uint32_t start = 0;
    uint32_t length = 0;  // without the spaces and line break that end it
};

// One line: its width and the font's line height; zero for no font.
Size SizeWithFont(std::u16string_view text, const TextFont* font);
// The lines of the text within the width: hard line breaks end a line, and a line is broken
// before the first character that would pass the width. A width that is not positive leaves the
// text on its lines as they are.
std::vector<TextLineRange> WrapTextLines(std::u16string_view text, const TextFont* font, float width,
                                         LineBreakMode mode);
// The widest line and the lines' height.
Size SizeWithFontConstrainedToWidth(std::u16string_view text, const TextFont* font, float width, LineBreakMode mode);

// Draws one line with its top-left corner at the point, in the context's fill colour; answers
// its size.
Size DrawStringAtPoint(graphics::Context* context, std::u16string_view text, const TextFont* font, Point point);
// Draws the text wrapped within the rectangle's width, each line placed by the alignment, from
// the rectangle's top down; lines past its bottom are not drawn. Answers the size drawn.
Size DrawStringInRect(graphics::Context* context, std::u16string_view text, const TextFont* font, const Rect& rect,
                      LineBreakMode mode, TextAlignment alignment);

}  // namespace tsr::text
