#pragma once
// Small removals that the undo of an insertion makes, written into the kept file and the model
// in step: one leaf glyph (a break or a note reference mark) and the paragraph mark between two
// paragraphs. Changes under review are not made: an undone insertion simply goes.
#include <cstdint>

namespace tsr {

class BaseChildObject1;
class Paragraph1;
class TextRun;

namespace MirroredRemoval {

// Each takes the story the glyph offset counts in: the main text, a header or footer.
// Removes the one-glyph leaf (or character) at the glyph offset from its paragraph.
void RemoveGlyphAt(BaseChildObject1* story, uint32_t glyphOffset);
// Removes the mark that ends the paragraph: the next paragraph's content joins it, and it ends
// as the next one ended.
void JoinWithNextParagraph(BaseChildObject1* story, Paragraph1* paragraph);

// The empty runs a paragraph split leaves for typing to go on in, once the paragraph joined
// another: they go unless the paragraph holds nothing else.
void DropEmptyTextRuns(Paragraph1* paragraph);
// Whether the glyph offset lies inside a text run, not at one of its ends: an insertion there
// cuts the run in two.
bool IsInsideTextRun(BaseChildObject1* story, uint32_t glyphOffset);
// The same in the paragraph given, already found by the caller: the outermost one holding the
// offset, as the content gives it, or the innermost, inside a field's result.
bool IsInsideTextRunOf(Paragraph1* paragraph, uint32_t glyphOffset);
// The text run IsInsideTextRunOf finds holding the offset inside it, or none.
TextRun* TextRunCutAt(Paragraph1* paragraph, uint32_t glyphOffset);
// Cuts the text run of the paragraph at the glyph offset in two where the offset lies inside it;
// the paragraph is the innermost one holding the offset (DocumentContent::SplitTextRunInPlace).
void SplitTextRunOf(Paragraph1* paragraph, uint32_t glyphOffset);
// The same where the caller has found that run (TextRunCutAt, the model unchanged since), whose
// parent the tail joins.
void SplitTextRunFound(TextRun* run, uint32_t glyphOffset);
// Joins the two runs an insertion cut at the glyph offset, once what went between is gone again.
void JoinRunsCutAt(BaseChildObject1* story, uint32_t glyphOffset);
// The same in the paragraph given, which may lie inside a field's result.
void JoinRunsCutIn(Paragraph1* paragraph, uint32_t glyphOffset);

}  // namespace MirroredRemoval

}  // namespace tsr
