#pragma once
// Strings measured and drawn as the platform's string drawing does it: a point is the top-left
// corner of the first line (y growing downwards, as in a flipped context), lines are the font's
// line height apart, and glyphs are HarfBuzz's unhinted positions drawn from the same FreeType
// face. Text is measured and wrapped by the text layout (CTFramesetter.h): at word boundaries
// (ICU's line breaks; a word wider than the line is broken between graphemes) or between
// graphemes, characters the font lacks measured in their fallback face.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/TextFont.h"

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

// One line laid out once, to be drawn again and again without laying it out again (a grid's
// cells, drawn at every turn they are damaged): each run's glyphs in the face the layout gave
// it, placed from the line's left end on the baseline (y up), as DrawStringAtPoint places them.
struct LaidLine {
    struct Run {
        Ref<TextFont> font;  // keeps the run's face, a fallback's too
        std::u16string text;
        std::vector<uint32_t> glyphs;
        std::vector<Point> positions;
        // Where in text each glyph's characters begin (see GlyphRun::clusters).
        std::vector<uint32_t> clusters;
    };
    std::vector<Run> runs;
    float ascender = 0;  // the font's: the baseline lies this far below the line's top
    float width = 0;  // what DrawStringAtPoint answers for it
    // The glyphs' inked extent from the line's top-left corner (y down), when asked for; empty
    // for no ink.
    Rect ink;
};
LaidLine LayOutLine(std::u16string_view text, const TextFont* font, bool measureInk = false);
// Draws the line with its top-left corner at the point, in the context's fill colour, as
// DrawStringAtPoint draws the same text; answers the line's width.
float DrawLaidLine(graphics::Context* context, const LaidLine& line, Point topLeft);
// Draws the line as DrawStringAtPoint does, less the glyphs that lie wholly outside the span
// from left to right (x, the context's units): what a clip to the span would hide need not be
// drawn at all, so that a page's text holds only what shows. A glyph is judged by its ink (a
// blank one by its advance); one partly inside stays. A left-to-right run keeps the characters
// of the glyphs it keeps; a right-to-left run is drawn whole or not at all. Answers the whole
// line's size.
Size DrawStringAtPointWithin(graphics::Context* context, std::u16string_view text, const TextFont* font, Point point,
                             float left, float right);

}  // namespace tsr::text
