#pragma once
// The story a position counts its offsets in: the main text, a header or footer, a comment's
// text. Each story counts from 0, so an offset names a place only together with its story, and
// what the file layer writes for an edit goes to that story's part of the file.
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

// The position's top-level parent; fallback for a position without a start.
inline BaseChildObject1* storyOfPositionOr(BaseChildObject1* fallback, const DocumentPosition* position) {
    BaseChildObject1* top = position && position->m_start ? position->m_start->GetTopLevelParent_() : nullptr;
    return top ? top : fallback;
}

// Whether a kept DOC file takes the model's edits of the story: its main text only. The file's
// deletions reach the main text's CPs alone (a header's are past them), so a write for another
// story would land at a CP of no place the model edited, or past the main text.
inline bool docFileFollowsStory(BaseChildObject1* story) { return cast<DocumentContent>(story) != nullptr; }

}  // namespace tsr
