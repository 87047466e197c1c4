/*
 * Takes small insertions back out of a document: a single glyph, a paragraph mark, or the cut an
 * insertion made in a text run. The two removals first write to the kept file, DOC if there is one
 * and otherwise DOCX, because its positions are worked out from model offsets that must still be
 * the old ones. Only then do they change the model and drop the cached offsets and lengths. The
 * run helpers split a run for an insertion and later rejoin its halves, so splitting and joining
 * must name the same glyph offset.
 */
#include "engine/richtext/edit/MirroredRemoval.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr::MirroredRemoval {

namespace {

// Tracking off for the removal: what an undo takes out is not a deletion to review.
class UntrackedRemovalScope {
public:
    explicit UntrackedRemovalScope(Document1* document) : m_pDocument(document) {
        if (m_pDocument) {
            m_bTracking = m_pDocument->m_bTrackChanges;
            m_pDocument->m_bTrackChanges = false;
        }
    }
    ~UntrackedRemovalScope() {
        // Puts back the value found, so a document that was not tracking stays that way.
        if (m_pDocument) m_pDocument->m_bTrackChanges = m_bTracking;
    }
    // A copy would restore the flag a second time, perhaps after someone else had set it.
    UntrackedRemovalScope(const UntrackedRemovalScope&) = delete;
    UntrackedRemovalScope& operator=(const UntrackedRemovalScope&) = delete;

private:
    Document1* m_pDocument;
    bool m_bTracking = false;
};

// The kept DOC file loses the one character at the glyph offset of the story: the main text's
// CPs are the main story's, a header's lie in the file's header story. A file that missed an
// edit of the model is saved no more, and its CPs no longer name the model's places.
void removeDOCCharacterOf(DOCDocument* doc, BaseChildObject1* story, uint32_t glyphOffset) {
    const uint32_t cp = docCpOfGlyph(story, glyphOffset);
    if (cast<DocumentContent>(story)) doc->DeleteContent(cp, 1);
    else if (Document1* document = story->GetDocument(); document && !document->m_bDOCFileMissesEdits)
        docDeleteHeaderText(doc, story, cp, 1);
}

}  // namespace

void RemoveGlyphAt(BaseChildObject1* story, uint32_t glyphOffset) {
    Paragraph1* paragraph = story ? story->GetParagraphAtOffset(glyphOffset) : nullptr;
    if (!paragraph) return;
    Document1* document = story->GetDocument();
    // Lives until the function returns, so it covers both the file's removal and the model's.
    UntrackedRemovalScope untracked(document);
    if (document && document->m_pDOCDocument) {
        removeDOCCharacterOf(document->m_pDOCDocument.get(), story, glyphOffset);
    } else if (DOCXDocument* docx = document ? document->GetDOCXDocument() : nullptr) {
        // The package counts from the paragraph's start: glyph 120 in a paragraph starting at 100
        // is passed as 20.
        if (DOCXDocumentObject* object = paragraph->GetDOCXDocumentObject())
            docx->DeleteContent(object, glyphOffset - paragraph->GetGlyphOffset(), nullptr, 0, 1);
    }
    paragraph->DeleteContent(glyphOffset, 1, nullptr);
    story->DoClearCache();
}

void JoinWithNextParagraph(BaseChildObject1* story, Paragraph1* paragraph) {
    // Only a paragraph directly after this one can join; before a table or at the end of the list
    // nothing changes.
    auto* next = paragraph ? cast<Paragraph1>(paragraph->GetNextPeerObject()) : nullptr;
    if (!story || !next || !paragraph->GetHasEndMarker()) return;
    Document1* document = story->GetDocument();
    // The mark is the paragraph's last glyph: with five characters from 10 on, the paragraph ends
    // at 16 and its mark is 15. It is taken before the children move, which changes the length.
    const uint32_t mark = paragraph->GetGlyphAfterOffset() - 1;
    if (document && document->m_pDOCDocument) {
        removeDOCCharacterOf(document->m_pDOCDocument.get(), story, mark);
    } else if (DOCXDocument* docx = document ? document->GetDOCXDocument() : nullptr) {
        if (DOCXDocumentObject* object = paragraph->GetDOCXDocumentObject())
            docx->DeleteContent(object, mark - paragraph->GetGlyphOffset(), next->GetDOCXDocumentObject(), 0, 1);
    }
    while (next->GetObjectCount() != 0) next->MoveObject(next->GetObjectEx(0), 0, paragraph, 0xFFFFFFFFu);
    // Comes after the move, since a paragraph whose one child is an empty run would have kept it.
    DropEmptyTextRuns(paragraph);
    // Read before the next paragraph is deleted, which may release it.
    paragraph->m_bHasEndMarker = next->GetHasEndMarker();
    // No length report here or from MoveObject; the single lost glyph is reported once below.
    next->DeleteObjectFromParent(false);
    paragraph->DoClearCache();
    paragraph->ContentLengthChanged(mark, -1, true, false);
    story->DoClearCache();
}

void DropEmptyTextRuns(Paragraph1* paragraph) {
    // Runs backwards so that a deletion does not shift the indices still to visit. Of three empty
    // runs the last two go and the first stays.
    for (uint32_t i = paragraph->GetObjectCount(); i > 0 && paragraph->GetObjectCount() > 1; --i) {
        auto* run = cast<TextRun>(paragraph->GetObjectEx(i - 1));
        if (run && run->GetTextLength() == 0) paragraph->DeleteObject(i - 1);
    }
    paragraph->DoClearCache();
}

bool IsInsideTextRun(BaseChildObject1* story, uint32_t glyphOffset) {
    return IsInsideTextRunOf(story ? story->GetParagraphAtOffset(glyphOffset) : nullptr, glyphOffset);
}

bool IsInsideTextRunOf(Paragraph1* paragraph, uint32_t glyphOffset) { return TextRunCutAt(paragraph, glyphOffset); }

TextRun* TextRunCutAt(Paragraph1* paragraph, uint32_t glyphOffset) {
    auto* run = paragraph ? cast<TextRun>(paragraph->DoGetParagraphObjectAtOffsetEx(glyphOffset, true, nullptr, true))
                          : nullptr;
    // For a run starting at 10, offset 12 cuts it but offset 10 does not.
    return run && run->GetGlyphOffset() < glyphOffset ? run : nullptr;
}

namespace {

void splitTextRunInto(BaseChildObject1* holder, TextRun* run, uint32_t glyphOffset) {
    if (!holder || !run) return;
    const uint32_t start = run->GetGlyphOffset();
    // Also keeps the unsigned subtraction below from wrapping round.
    if (glyphOffset <= start) return;
    Ref<TextRun> tail = run->Split(glyphOffset - start);
    holder->AddObject_(tail.get(), static_cast<uint32_t>(run->GetIndexInParent() + 1));
}

}  // namespace

void SplitTextRunOf(Paragraph1* paragraph, uint32_t glyphOffset) {
    // With false the lookup may give a run that starts at the offset, even an empty one;
    // splitTextRunInto leaves it whole.
    auto* run =
        paragraph ? cast<TextRun>(paragraph->GetBaseChildObjectAtOffsetEx(glyphOffset, nullptr, false)) : nullptr;
    splitTextRunInto(paragraph, run, glyphOffset);
}

void SplitTextRunFound(TextRun* run, uint32_t glyphOffset) {
    splitTextRunInto(run ? run->GetParent() : nullptr, run, glyphOffset);
}

void JoinRunsCutAt(BaseChildObject1* story, uint32_t glyphOffset) {
    JoinRunsCutIn(story ? story->GetParagraphAtOffset(glyphOffset) : nullptr, glyphOffset);
}

void JoinRunsCutIn(Paragraph1* paragraph, uint32_t glyphOffset) {
    if (!paragraph) return;
    for (uint32_t i = 1; i < paragraph->GetObjectCount(); ++i) {
        auto* first = cast<TextRun>(paragraph->GetObjectEx(i - 1));
        auto* second = cast<TextRun>(paragraph->GetObjectEx(i));
        // A split leaves at least one character in front, so an empty first run is no half of a
        // cut. "ab" at 10 and "cd" at 12 match offset 12 and become "abcd".
        if (!first || !second || second->GetGlyphOffset() != glyphOffset || first->GetTextLength() == 0) continue;
        // The kept package's two runs become one again as well, so that the undo leaves the
        // markup the edit found; runs the package cannot join stay linked as they are.
        Document1* document = paragraph->GetDocument();
        auto* docxParagraph = cast<DOCXParagraph>(paragraph->GetDOCXDocumentObject());
        if (document && !document->m_pDOCDocument && document->GetDOCXDocument() && docxParagraph)
            docxParagraph->JoinRunsAt(glyphOffset - paragraph->GetGlyphOffset());
        // The text is copied before the second run is deleted, and the joined run is the first
        // one.
        if (second->GetText()) first->InsertText(first->GetTextLength(), second->GetText());
        paragraph->DeleteObject(i);
        first->DoClearCache();
        // The total stays the same, but cached lengths up the tree and later offsets are worked
        // out anew.
        paragraph->ContentLengthChanged(glyphOffset, 0, false, false);
        return;
    }
}

}  // namespace tsr::MirroredRemoval
