#include "engine/richtext/model/PositionStory.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// The kept DOC file missed an edit of the story's document: its saves are made from the model.
void docFileMissedEditOf(BaseChildObject1* story) {
    if (Document1* document = story->GetDocument()) document->m_bDOCFileMissesEdits = true;
}

}  // namespace

void docHeaderEditMissed(BaseChildObject1* story) {
    if (cast<HeaderFooter1>(story) && !docFileHeaderStory(story)) docFileMissedEditOf(story);
}

bool docFileCpOfNode(BaseChildObject1* node, uint32_t* cp) {
    BaseChildObject1* story = node ? node->GetTopLevelParent_() : nullptr;
    if (!story || !docFileFollowsStory(story)) {
        docHeaderEditMissed(story);
        return false;
    }
    // A header's nodes keep CPs summed from where the story started when they were last asked;
    // an edit of an earlier story has moved it since. Asking the story lets them go.
    story->GetDOCOffset();
    *cp = node->GetDOCOffset();
    return true;
}

bool docFileTakesObjectAt(BaseChildObject1* fallback, const DocumentPosition* position) {
    BaseChildObject1* story = storyOfPositionOr(fallback, position);
    if (cast<DocumentContent>(story)) return true;
    if (cast<HeaderFooter1>(story)) docFileMissedEditOf(story);
    return false;
}

namespace {

// The header stories after the edited one moved by delta characters in the file: the model's
// starts follow, so that their next edits name the file's places.
void docHeaderStoriesAfterMoved(HeaderFooter1* edited, int64_t delta) {
    Document1* document = edited->GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content || delta == 0) return;
    for (uint32_t s = 0; s < content->BaseChildObject1::GetObjectCount(); ++s) {
        auto* section = cast<Section1>(content->BaseChildObject1::GetObject(s));
        for (uint32_t kind = 0; section && kind < Section1::kHeaderFooterKindCount; ++kind) {
            HeaderFooter1* other = docFileHeaderStory(section->GetHeaderFooter(kind));
            if (!other || other == edited || other->m_cpStartOffset <= edited->m_cpStartOffset) continue;
            other->m_cpStartOffset = uint32_t(int64_t(other->m_cpStartOffset) + delta);
        }
    }
}

// The story the kept file holds the header's text in, with the header-story CP of an absolute
// one; none for a header it has no story for, whose edit the file then misses.
HeaderFooter1* docHeaderStoryForWrite(DOCDocument* doc, BaseChildObject1* story, uint32_t cp, uint32_t* storyCp) {
    HeaderFooter1* header = docFileHeaderStory(story);
    if (!header || !doc) {
        docHeaderEditMissed(story);
        return nullptr;
    }
    // A CP before the header story would be another story's: the file cannot take the edit.
    const uint32_t offset = doc->GetHeaderDocumentOffset();
    if (cp < offset) {
        docFileMissedEditOf(header);
        return nullptr;
    }
    *storyCp = cp - offset;
    return header;
}

}  // namespace

void docInsertHeaderText(DOCDocument* doc, BaseChildObject1* story, const String* text, uint32_t cp) {
    uint32_t at = 0;
    HeaderFooter1* header = docHeaderStoryForWrite(doc, story, cp, &at);
    if (!header || !text || text->length() == 0) return;
    doc->InsertHeaderFooterText(text, at);
    docHeaderStoriesAfterMoved(header, text->length());
}

void docInsertHeaderParagraphBreak(DOCDocument* doc, BaseChildObject1* story, uint32_t cp, int32_t tableLevel) {
    uint32_t at = 0;
    HeaderFooter1* header = docHeaderStoryForWrite(doc, story, cp, &at);
    if (!header) return;
    doc->InsertHeaderFooterParagraphBreak(at, tableLevel);
    docHeaderStoriesAfterMoved(header, 1);
}

void docDeleteHeaderText(DOCDocument* doc, BaseChildObject1* story, uint32_t cp, uint32_t length) {
    uint32_t at = 0;
    HeaderFooter1* header = docHeaderStoryForWrite(doc, story, cp, &at);
    if (!header || length == 0) return;
    const uint32_t before = doc->GetHeaderDocumentSize();
    doc->DeleteHeaderFooterText(at, length);
    docHeaderStoriesAfterMoved(header, -int64_t(before - doc->GetHeaderDocumentSize()));
}

}  // namespace tsr
