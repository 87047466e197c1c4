#pragma once
// What undo records that put text back share: a run an edit cut in two at a glyph offset is one
// run again once the edit is undone, so that undo gives back the runs as they were.
#include <cstdint>

namespace tsr {

class DocumentContent;

// Whether the glyph offset lies inside a text run, not at one of its ends.
bool undoOffsetInsideTextRun(DocumentContent* content, uint32_t glyphOffset);
// Joins the text run ending at the glyph offset with the one starting there, in one paragraph.
void undoJoinTextRunsAt(DocumentContent* content, uint32_t glyphOffset);

}  // namespace tsr
