/*
 * Passes edits of the text model on to the docx package behind it, so that the saved file follows
 * what was changed. The document pointer may be null, in which case the edit functions do nothing;
 * since they return nothing, a caller cannot tell that from an edit made. Other arguments go to
 * the document as they came. Deleting a comment does more, as it also cuts the comment's links
 * into the package. Two helpers at the end turn model values into the words used in the markup.
 */
#include "engine/formats/docx/DOCXModifier.h"

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentHelper.h"

namespace tsr::DOCXModifier {

void AddComment(DOCXDocument* document, CommentX* comment) {
    if (document) document->AddComment(comment);
}

// With no document the comment's links are left as they are. A null comment is still passed on,
// and only the clearing below is skipped.
void DeleteComment(DOCXDocument* document, CommentX* comment) {
    if (!document) return;
    document->DeleteComment(comment);
    if (!comment) return;
    // The markers, the reference run and the comment element have left the package; a comment
    // that undo keeps must not name them.
    comment->m_pDOCXCommentStartMarker = nullptr;
    // These links are cleared after the document's call, so that the call still sees the comment
    // with its links in place.
    comment->m_pDOCXCommentEndMarker = nullptr;
    comment->m_pDOCXCommentReferenceRun = nullptr;
    comment->m_pXMLCommentContentTag = nullptr;
}

void SetCommentText(DOCXDocument* document, CommentX* comment, const String* text) {
    if (document) document->SetCommentText(comment, text);
}

// The shape type comes before the offset here, but after it in InsertShape. Both are uint32_t, so
// swapped arguments would compile without a complaint.
void DoAddComplexShape(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t shapeType, uint32_t offset,
                       bool isInline, double x, double y, double width, double height) {
    if (document) document->DoAddComplexShape(paragraph, shapeType, offset, isInline, x, y, width, height);
}

void InsertShape(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, double width,
                 double height) {
    if (document) document->InsertShape(paragraph, offset, shapeType, width, height);
}

void SetFloatingItemWrapType(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset, int32_t wrapType) {
    if (document) document->SetFloatingItemWrapType(paragraph, offset, wrapType);
}

void SetFloatingLineConnectorType(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset,
                                  int32_t connectorType) {
    if (document) document->SetFloatingLineConnectorType(paragraph, offset, connectorType);
}

void SetFloatingShapeText(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset, Document1* text) {
    if (document) document->SetFloatingShapeText(paragraph, offset, text);
}

void SetParagraphAlignment(DOCXDocument* document, DOCXDocumentObject* first, DOCXDocumentObject* last,
                           bool includeLast, int32_t alignment) {
    if (document) document->SetParagraphAlignment(first, last, includeLast, alignment);
}

void SetParagraphTabStops(DOCXDocument* document, DOCXParagraph* paragraph, const Array* tabStops) {
    if (document) document->SetParagraphTabStops(paragraph, tabStops);
}

void TrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph,
                           uint32_t offset, uint32_t length, const String* author) {
    if (document) document->TrackInsertTextChange(stamp, paragraph, offset, length, author);
}

// With no document the results array is left untouched, so a caller must not count on it being
// filled.
void TrackDeleteContentChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph,
                              uint32_t offset, uint32_t length, const String* author, MutableArray* results) {
    if (document) document->TrackDeleteContentChange(stamp, paragraph, offset, length, author, results);
}

void AcceptTrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp,
                                 DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length) {
    if (document) document->AcceptTrackInsertTextChange(stamp, paragraph, offset, length);
}

void RejectTrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp,
                                 DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length) {
    if (document) document->RejectTrackInsertTextChange(stamp, paragraph, offset, length);
}

// Gives the alignment words of the markup, where "both" means justified text. Any other value, 0
// included, gives null rather than a word for left, so callers must test the result before using
// it.
Ref<String> TextAlignmentToString(int32_t alignment) {
    switch (alignment) {
        case 1: return String::literal(u"center");
        case 2: return String::literal(u"right");
        case 3: return String::literal(u"both");
        default: return nullptr;
    }
}

Ref<String> SectionBreakTypeToString(int32_t breakType) {
    // Builds a string of its own from the helper's text. The helper's result is dereferenced at
    // once, so it must give a string for each break type passed in.
    return String::create(DocumentHelper::SBTXMLFromSectionBreakType(breakType)->view());
}

}  // namespace tsr::DOCXModifier
