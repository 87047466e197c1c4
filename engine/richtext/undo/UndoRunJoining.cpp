/*
 * Finds out whether a glyph offset falls within a text run, and merges two runs that meet at such
 * an offset.
 */
#include "engine/richtext/undo/UndoRunJoining.h"

#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

bool undoOffsetInsideTextRun(DocumentContent* content, uint32_t glyphOffset) {
    Paragraph1* paragraph = content ? content->GetParagraphAtOffset(glyphOffset) : nullptr;
    auto* run = paragraph ? cast<TextRun>(paragraph->DoGetParagraphObjectAtOffsetEx(glyphOffset, true, nullptr, true))
                          : nullptr;
    // For a run starting at 10, offset 13 is inside, while offset 10 is its start and gives false.
    return run && run->GetGlyphOffset() < glyphOffset;
}

void undoJoinTextRunsAt(DocumentContent* content, uint32_t glyphOffset) {
    Paragraph1* paragraph = content ? content->GetParagraphAtOffset(glyphOffset) : nullptr;
    if (!paragraph) return;
    for (uint32_t i = 1; i < paragraph->GetObjectCount(); ++i) {
        auto* first = cast<TextRun>(paragraph->GetObjectEx(i - 1));
        auto* second = cast<TextRun>(paragraph->GetObjectEx(i));
        // An empty first run is passed over and the search goes on with the next pair.
        if (!first || !second || second->GetGlyphOffset() != glyphOffset || first->GetTextLength() == 0) continue;
        // The text moves into the first run before the second is deleted. Styles are not compared,
        // so the joined text takes the first run's; call this only where one run was cut.
        if (second->GetText()) first->InsertText(first->GetTextLength(), second->GetText());
        paragraph->DeleteObject(i);
        first->DoClearCache();
        paragraph->ContentLengthChanged(glyphOffset, 0, false, false);
        return;
    }
}

}  // namespace tsr
