#pragma once
// The story a position counts its offsets in: the main text, a header or footer, a comment's
// text. Each story counts from 0, so an offset names a place only together with its story, and
// what the file layer writes for an edit goes to that story's part of the file.
#include <cstdint>

#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

class DOCDocument;
class String;

// The position's top-level parent; fallback for a position without a start.
inline BaseChildObject1* storyOfPositionOr(BaseChildObject1* fallback, const DocumentPosition* position) {
    BaseChildObject1* top = position ? position->GetTopLevelParent() : nullptr;
    return top ? top : fallback;
}

// The header or footer whose text a kept DOC file holds in its header story; none for any other
// story, and for a header the model made, which has no text there.
inline HeaderFooter1* docFileHeaderStory(BaseChildObject1* story) {
    auto* header = cast<HeaderFooter1>(story);
    return header && header->m_bDOCStory ? header : nullptr;
}

// Whether a kept DOC file takes the model's edits of the story at its CPs: the main text and
// the headers and footers read from it. A note's or comment's text is written to the file by its
// own operations; a write at the CPs of its story would land in the main text or past it.
inline bool docFileFollowsStory(BaseChildObject1* story) {
    return cast<DocumentContent>(story) != nullptr || docFileHeaderStory(story) != nullptr;
}

// The CP, counted in the whole text, at which a kept DOC file holds the glyph offset of the
// story (its start included).
inline uint32_t docCpOfGlyph(BaseChildObject1* story, uint32_t glyphOffset) {
    return story->GetDOCOffset() + story->GlyphOffsetToDOCOffsetRelative(glyphOffset);
}

// The CP at which a kept DOC file holds the node (a paragraph, a run, a table), in the story the
// file follows it in (docFileFollowsStory); false, and nothing to write, for a node of any other
// story, which for a header the model made also has the document saved from the model.
bool docFileCpOfNode(BaseChildObject1* node, uint32_t* cp);

// The edits of a header or footer in the kept file's header story, cp absolute as the story's
// positions count it. The later headers and footers of the file start as many characters later
// or earlier afterwards. A header without text in the file (docFileHeaderStory none) cannot take
// them: the document then saves a file made from the model, which holds the edit.
void docInsertHeaderText(DOCDocument* doc, BaseChildObject1* story, const String* text, uint32_t cp);
void docInsertHeaderParagraphBreak(DOCDocument* doc, BaseChildObject1* story, uint32_t cp, int32_t tableLevel);
void docDeleteHeaderText(DOCDocument* doc, BaseChildObject1* story, uint32_t cp, uint32_t length);
// Whether a kept DOC file takes an object (table, picture, shape, break, note) put in at the
// position: in the main text only, whose CPs its object entry points place at. In a header or
// footer it cannot: the document's saves are then made from the model, which holds the object.
bool docFileTakesObjectAt(BaseChildObject1* fallback, const DocumentPosition* position);
// For an edit of a header the kept file has no text for, which the file cannot take: the
// document's saves are made from the model from then on. Nothing for any other story.
void docHeaderEditMissed(BaseChildObject1* story);

}  // namespace tsr
