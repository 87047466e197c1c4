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
void DOCXDocument::DoAddLine(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                             double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddElbowConnector(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/,
                                       double /*x*/, double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddCurvedConnector(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/,
                                        double /*x*/, double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddEllipse(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddTriangle(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                 double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddRectangle(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                  double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddDiamond(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddPentagon(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                 double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddHexagon(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::DoAddOctagon(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, bool /*isInline*/, double /*x*/,
                                double /*y*/, double /*width*/, double /*height*/) {}
void DOCXDocument::SetFloatingItemBelowText(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                            bool /*belowText*/) {}
void DOCXDocument::DeleteFloatingItem(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/) {}
void DOCXDocument::SetFloatingItemRotation(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, double /*radians*/) {
}
void DOCXDocument::SetFloatingItemFlipX(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, bool /*flip*/) {}
void DOCXDocument::SetFloatingItemFlipY(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, bool /*flip*/) {}
void DOCXDocument::SetFloatingItemBorder(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, uint32_t /*rgba*/,
                                         double /*width*/, int32_t /*dashStyle*/, double /*opacity*/) {}
void DOCXDocument::RemoveFloatingItemBorder(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/) {}
void DOCXDocument::SetFloatingItemOpacity(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, double /*opacity*/) {}
void DOCXDocument::SetFloatingItemFillColor(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, uint32_t /*rgba*/) {
}
void DOCXDocument::SetFloatingItemArrows(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/, int32_t /*startStyle*/,
                                         int32_t /*startLength*/, int32_t /*startWidth*/, int32_t /*endStyle*/,
                                         int32_t /*endLength*/, int32_t /*endWidth*/) {}
void DOCXDocument::SetFloatingLineConnectionPoint(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                                  double /*fraction*/) {}
void DOCXDocument::SetFloatingTriangleApexRatio(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                                double /*fraction*/) {}
void DOCXDocument::SetFloatingRectangleRoundedCorners(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                                      bool /*rounded*/, double /*ratio*/) {}
void DOCXDocument::SetFloatingShapeTextAlignment(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                                 int32_t /*alignment*/) {}
void DOCXDocument::AddComment(CommentX* /*comment*/) {}
void DOCXDocument::DeleteComment(CommentX* /*comment*/) {}
void DOCXDocument::SetCommentText(CommentX* /*comment*/, const String* /*text*/) {}
void DOCXDocument::DoAddComplexShape(DOCXParagraph* /*paragraph*/, uint32_t /*shapeType*/, uint32_t /*offset*/,
                                     bool /*isInline*/, double /*x*/, double /*y*/, double /*width*/,
                                     double /*height*/) {}
void DOCXDocument::InsertShape(DOCXParagraph* /*paragraph*/, uint32_t /*offset*/, uint32_t /*shapeType*/,
                               double /*width*/, double /*height*/) {}
void DOCXDocument::SetFloatingItemWrapType(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                           int32_t /*wrapType*/) {}
void DOCXDocument::SetFloatingLineConnectorType(DOCXDocumentObject* /*paragraph*/, uint32_t /*offset*/,
                                                int32_t /*connectorType*/) {}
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
