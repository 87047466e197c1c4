#pragma once
// The class operations through which the rich-text model writes comments, shapes, wrapping,
// alignment, tab stops and tracked changes into a kept word-processing package. Each forwards to
// the package's operation of the same name, so the package (or a test's recording one) decides
// what is written; a missing package is ignored.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {
class CommentX;
class DOCXBaseChildObject;
class Document1;
class DOCXDocument;
class DOCXDocumentObject;
class DOCXParagraph;
class DOCXRevision;
class Tsr_TrackChangeInfo;
class XMLTag;
}  // namespace tsr

namespace tsr::DOCXModifier {

void AddComment(DOCXDocument* document, CommentX* comment);
// The comment's element and range markers leave the package; its reference run is the glyph the
// model's deletion of the reference mark removes. Also clears the comment's links to the
// package's objects.
void DeleteComment(DOCXDocument* document, CommentX* comment);
void SetCommentText(DOCXDocument* document, CommentX* comment, const String* text);
void DoAddComplexShape(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t shapeType, uint32_t offset,
                       bool isInline, double x, double y, double width, double height);
void InsertShape(DOCXDocument* document, DOCXParagraph* paragraph, uint32_t offset, uint32_t shapeType, double width,
                 double height);
void SetFloatingItemWrapType(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset, int32_t wrapType);
void SetFloatingLineConnectorType(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset,
                                  int32_t connectorType);
void SetFloatingShapeText(DOCXDocument* document, DOCXDocumentObject* paragraph, uint32_t offset, Document1* text);
void SetParagraphAlignment(DOCXDocument* document, DOCXDocumentObject* first, DOCXDocumentObject* last,
                           bool includeLast, int32_t alignment);
void SetParagraphTabStops(DOCXDocument* document, DOCXParagraph* paragraph, const Array* tabStops);
void TrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph,
                           uint32_t offset, uint32_t length, const String* author);
void TrackDeleteContentChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp, DOCXParagraph* paragraph,
                              uint32_t offset, uint32_t length, const String* author, MutableArray* results);
void AcceptTrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp,
                                 DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length);
void RejectTrackInsertTextChange(DOCXDocument* document, const Tsr_TrackChangeInfo* stamp,
                                 DOCXDocumentObject* paragraph, uint32_t offset, uint32_t length);

// The revision markup the tracked edits write: "w:id" the change number, "w:author" and "w:date"
// (UTC, "YYYY-MM-DDThh:mm:ssZ"). SetupDOCXRevision makes a "w:del" at the index of the parent
// element; CreateRevisionAtIndex also lists the new deletion at the index of the list.
void SetupDOCXRevision(DOCXRevision* revision, XMLTag* parentElement, uint32_t index, const Tsr_TrackChangeInfo* stamp,
                       const String* author);
DOCXRevision* CreateRevisionAtIndex(DOCXBaseChildObject* parent, bool isDelete, MutableArray* list, uint32_t index,
                                    XMLTag* parentElement, uint32_t elementIndex, const Tsr_TrackChangeInfo* stamp,
                                    const String* author);
// Moves the first glyphs of another author's insertion into a deletion inside it; the moved
// objects go to results.
void PutContentIntoDeleteRevision(DOCXRevision* insertion, uint32_t start, uint32_t length,
                                  const Tsr_TrackChangeInfo* stamp, const String* author, MutableArray* results);
// A comment element's one paragraph: the annotation mark, then the text as one run.
void SetupCommentText(XMLTag* commentElement, const String* text);
// Gives the VML shape a "v:textbox" with the text's paragraphs and tables.
void CreateTextBoxXMLTag(XMLTag* shape, Document1* text);

// The package's alignment value: 1 "center", 2 "right", 3 "both"; none for any other alignment.
Ref<String> TextAlignmentToString(int32_t alignment);
// The package's section break name: 1 "nextColumn", 2 "nextPage", 3 "evenPage", 4 "oddPage";
// "continuous" for any other type.
Ref<String> SectionBreakTypeToString(int32_t breakType);

}  // namespace tsr::DOCXModifier
