#pragma once
// Text shaped piece by piece, the pieces kept between calls. Text repeats its words, and the same
// words are shaped again and again: a paragraph at every keystroke, a line drawn after it was
// measured. A piece begins where whitespace follows other text (and, in a long stretch without
// any, at a line-break opportunity); its glyphs are kept by what they depend on (the face, the
// shaping settings, the piece, the text shaped with it, and the shaper's context either side).
// Each piece is shaped with the next one after it: where the shaper says that shaping the two
// apart could change either (a kerning pair or a ligature across the join), they are shaped as
// one, so the glyphs and positions are those of the text shaped whole. The pieces are kept by the
// thread, bounded, and dropped by generation; the framesetter and the faces share them.
#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/FontFace.h"

namespace tsr::text {

// What a piece's glyphs depend on besides its text.
struct PieceShaping {
    const FontFace* face = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;  // a script of no characters of its own is shaped as Latin
    hb_language_t language = HB_LANGUAGE_INVALID;
    bool rightToLeft = false;
    bool kerningOff = false;
    bool ligaturesOff = false;
};

// A script of no letters of its own (common, inherited, unknown): such characters join the run
// they meet.
inline bool IsNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}
// Spaces, tabs and the ideographic space: where pieces are cut.
// Asked of every character of a text laid out, most of them letters above the space.
inline bool IsPieceWhitespace(char16_t c) { return c <= u' ' ? c == u' ' || c == u'\t' : c == 0x3000; }
// A stretch this long without whitespace is cut at its line-break opportunities too.
constexpr uint32_t kLongPieceStretch = 48;

// [from, to) of text shaped whole, the rest of the text the shaper's context: the glyphs in
// visual order into out, clusters from the text's start. With a cut (from < cut < to) only the
// glyphs before it are given, and cutJoins (where given) says whether text shaped apart on the
// cut's two sides could come out otherwise: the shaper can mark a join only where it sees text on
// both sides, so the text after the cut is shaped too.
void ShapeTextRange(const PieceShaping& shaping, std::u16string_view text, uint32_t from, uint32_t to, uint32_t cut,
                    std::vector<DesignGlyph>& out, bool* cutJoins);

// [start, end) of text, one run of one direction and script, appended to out as ShapeTextRange
// would give it whole, put together from kept pieces. lineBreakBefore, where given, holds the
// text's line-break opportunities from its start. With the kept pieces switched off the range is
// shaped whole.
void ShapeTextInPieces(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                       const uint8_t* lineBreakBefore, std::vector<DesignGlyph>& out);

// As ShapeTextInPieces for a left-to-right run, the glyphs handed over piece by piece instead of
// appended: take(context, glyphs, count, from) for each piece in turn, clusters from from (the
// text's start, 0, where the pieces are switched off and the run comes whole). A caller that turns
// the glyphs into its own form takes them from the kept pieces with no copy between. The glyphs
// are valid until take returns, and take may not shape.
using TakeShapedGlyphs = void (*)(void* context, const DesignGlyph* glyphs, size_t count, uint32_t from);
void ShapeTextInPiecesTaking(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                             const uint8_t* lineBreakBefore, TakeShapedGlyphs take, void* context);

// A run's glyphs from an earlier shaping of its text before an edit, where the run began at the
// same place: its glyphs as ShapeTextInPieces gave them (clusters from the text's start) and where
// each of its pieces began. Before the edit the text is the same, after it the same moved by
// shift; editStart and newEditEnd bound the edited text in the new text. Without the glyphs (a
// caller that keeps them in another form) the pieces alone say what is taken.
struct PiecesBeforeEdit {
    const DesignGlyph* glyphs = nullptr;
    size_t glyphCount = 0;
    const uint32_t* pieceStarts = nullptr;
    size_t pieceCount = 0;
    uint32_t end = 0;  // the run's end in the old text
    uint32_t editStart = 0, newEditEnd = 0;
    int64_t shift = 0;
};

// What ShapeTextInPiecesAfterEdit took from the earlier shaping: the glyphs it copied at the
// run's start and at its end (their clusters moved), and the text [shapedFrom, shapedTo) between,
// whose glyphs it put together again. A caller that keeps something per glyph or per character of
// the earlier shaping can take the same parts of it.
struct PiecesTakenAfterEdit {
    size_t glyphsBefore = 0, glyphsAfter = 0;
    uint32_t shapedFrom = 0, shapedTo = 0;
};

// As ShapeTextInPieces, left to right only, with where each piece began into pieceStarts; with
// before, the pieces whose shaping reads no edited text (nor text shaped with it) are taken from
// it, their clusters moved past the edit, and only those about the edit are put together again.
// out is cleared first; taken, where given, receives which parts came from before. Where before
// holds no glyphs, out receives only those put together again, the glyphs of [shapedFrom,
// shapedTo): the caller takes the rest from its own copy of the earlier shaping (taken's glyph
// counts are then zero).
void ShapeTextInPiecesAfterEdit(const PieceShaping& shaping, std::u16string_view text, uint32_t start, uint32_t end,
                                const PiecesBeforeEdit* before, std::vector<DesignGlyph>& out,
                                std::vector<uint32_t>& pieceStarts, PiecesTakenAfterEdit* taken = nullptr);

// Moves the glyphs' clusters by delta (a negative delta moves them back; the sum is taken modulo
// 2^32 as the cast of the whole sum would be), four at a time: a paragraph typed into moves the
// clusters of every glyph after the caret at each key, twice (in the face's units and in points).
template <typename Glyph>
void MoveClusters(Glyph* first, Glyph* last, int64_t delta) {
    const auto by = uint32_t(delta);
    for (; last - first >= 4; first += 4) {
        first[0].cluster += by;
        first[1].cluster += by;
        first[2].cluster += by;
        first[3].cluster += by;
    }
    for (; first != last; ++first) first->cluster += by;
}

// Characters given to the shaper since the process began, on every thread: the work of laying
// out text, for a test that a view or a print shapes in proportion to what it shows.
uint64_t UnitsShapedSoFar();

// The thread's kept pieces (the shaping cache's size, CTFramesetter.h).
struct ShapingCacheSize;
ShapingCacheSize ShapedPiecesSizeNow();
void SetShapedPiecesEnabled(bool enabled);
bool ShapedPiecesEnabled();
void ClearShapedPieces();

}  // namespace tsr::text
