#pragma once
// Positioned paragraphs in the column loop: a run of paragraphs that name the same frame, placed
// down from its paragraph, is laid out at the frame's place and width, and the column's own text
// goes on where it was, as LibreOffice places a frame of these files over the text it is
// anchored in. A frame that is as wide as its text, or stands at the centre or end of its area
// across, is laid out once to measure it and again where it belongs.
#include <cstddef>

#include "engine/richtext/model/ParagraphPosition.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class ColumnInfo;
class CoreTextPageInfo;
class DocumentPosition;

namespace positioned {

struct Run {
    ParagraphPosition position;
    // Where the run's text is laid out: its left, top and width; the height is the tall one.
    Rect area;
    // The text's bottom so far, the widest line so far (indents included).
    float bottom = 0;
    float widest = 0;
    // Where the run's next paragraph starts.
    float next = 0;
    // Where the run began, and how many of the column's frames stood before it.
    Ref<DocumentPosition> from;
    size_t framesBefore = 0;
    // The column's own text stood this high when the run began: a frame placed from its
    // paragraph is placed from there.
    float flowTop = 0;
    // Laid out where it belongs (after the measuring pass, or at once where that is the place).
    bool settled = false;
};

// The frame of the paragraph that starts at the position, none inside a paragraph, for one of
// the flow, or for a frame placed from the margins or the paper.
const ParagraphPosition* PositionStartedAt(DocumentPosition* at);

// The frame of the paragraph that starts at the position when it is one placed down from the
// margins or the paper, which the body's columns set at that place on the page, out of the flow.
const ParagraphPosition* PageFrameStartedAt(DocumentPosition* at);

// A run begun at the position, laid out first where the frame's offsets put it, as wide as its
// own width or the column.
Run Begin(const ParagraphPosition& position, DocumentPosition* at, ColumnInfo* column, const Rect& working,
          CoreTextPageInfo* page);

// The lines of the frames the column made from `from` on, taken into the run's measure.
void Measure(Run& run, ColumnInfo* column, size_t from);

// Where the measured run belongs across: false when it stands there already (and is settled);
// true when its frames must go and be laid out again in the run's new area.
bool Resettle(Run& run, ColumnInfo* column, CoreTextPageInfo* page);

// The frames of a settled run placed on its page keep the page's text clear of its box, grown by
// its distances, from `framesBefore` on.
void ClearAround(const Run& run, ColumnInfo* column);

}  // namespace positioned

}  // namespace tsr
