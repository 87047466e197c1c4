#include "engine/formats/docx/DOCXDocument.h"

#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"

namespace tsr {

DOCXDocument::DOCXDocument() : m_pUsedLists(MutableArray::create()), m_pObjectCallback(MutableArray::create()) {
    m_bPreserveWhitespace = false;
}

DOCXDocument::~DOCXDocument() = default;

// Until the package's part model writes, nothing changes and every answer is the neutral one.
void DOCXDocument::AddFootnote(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, const String* /*text*/) {}
void DOCXDocument::AddEndnote(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, const String* /*text*/) {}
void DOCXDocument::DeleteFootnote(const String* /*id*/) {}
void DOCXDocument::DeleteEndnote(const String* /*id*/) {}
void DOCXDocument::EnableTrackChanges(bool /*track*/) {}
void DOCXDocument::AcceptTrackDeleteContentChange(DOCXDocumentObject* /*paragraph*/, DOCXParagraphObject* /*element*/) {
}
void DOCXDocument::RejectTrackDeleteContentChange(DOCXDocumentObject* /*paragraph*/, DOCXParagraphObject* /*element*/,
                                                  uint32_t /*offset*/, uint32_t /*length*/) {}
void DOCXDocument::AddComment(CommentX* /*comment*/) {}
void DOCXDocument::DeleteComment(CommentX* /*comment*/) {}
void DOCXDocument::SetCommentText(CommentX* /*comment*/, const String* /*text*/) {}
void DOCXDocument::SetFloatingShapeText(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, Document1* /*text*/) {}
void DOCXDocument::SetParagraphTabStops(DOCXParagraph* /*paragraph*/, const Array* /*tabStops*/) {}
void DOCXDocument::TrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXParagraph* /*paragraph*/,
                                         uint32_t /*offset*/, uint32_t /*length*/, const String* /*author*/) {}
void DOCXDocument::TrackDeleteContentChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXParagraph* /*paragraph*/,
                                            uint32_t /*offset*/, uint32_t /*length*/, const String* /*author*/,
                                            MutableArray* /*results*/) {}
void DOCXDocument::AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXDocumentObject* /*paragraph*/,
                                               uint32_t /*offset*/, uint32_t /*length*/) {}
void DOCXDocument::RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, DOCXDocumentObject* /*paragraph*/,
                                               uint32_t /*offset*/, uint32_t /*length*/) {}

}  // namespace tsr
