#include "engine/formats/doc/DOCDocument.h"

namespace tsr {

DOCDocument::~DOCDocument() = default;

// Until the binary reader keeps a file, nothing is written and every answer is the neutral one.
void DOCDocument::InsertText(const String* /*text*/, uint32_t /*cp*/) {}
void DOCDocument::InsertMainDocumentText(const String* /*text*/, uint32_t /*cp*/, bool /*splitParagraphProperties*/) {}
void DOCDocument::InsertParagraphBreak(uint32_t /*cp*/, int32_t /*tableLevel*/) {}
void DOCDocument::DeleteContent(uint32_t /*cp*/, uint32_t /*count*/) {}
void DOCDocument::MoveContent(uint32_t /*sourceCp*/, uint32_t /*targetCp*/, uint32_t /*length*/) {}
uint32_t DOCDocument::GetHeaderDocumentOffset() { return 0; }
void DOCDocument::AddSectionBreak(uint32_t /*cp*/, uint8_t /*sbkc*/) {}
void DOCDocument::DeleteSectionBreak(uint32_t /*cp*/) {}
void DOCDocument::SetSectionColumns(uint32_t /*startCp*/, uint32_t /*endCp*/, int32_t /*count*/) {}
void DOCDocument::SetSectionRTL(uint32_t /*cp*/, uint32_t /*length*/, bool /*rtl*/) {}
void DOCDocument::AddFootnote(uint32_t /*cp*/, const String* /*text*/) {}
void DOCDocument::AddEndnote(uint32_t /*cp*/, const String* /*text*/) {}
void DOCDocument::AddComment(CommentX* /*comment*/) {}
void DOCDocument::DeleteComment(CommentX* /*comment*/) {}
void DOCDocument::SetCommentText(CommentX* /*comment*/, const String* /*text*/) {}
void DOCDocument::InsertTable(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*cellCount*/, uint32_t /*rowCount*/) {}
void DOCDocument::InsertTableRow(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/, uint32_t /*cellCount*/) {}
void DOCDocument::InsertTableCell(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/, uint32_t /*cellIndex*/) {}
void DOCDocument::DeleteTable(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowCount*/) {}
void DOCDocument::DeleteTableRow(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/) {}
void DOCDocument::DeleteTableCell(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/, uint32_t /*cellIndex*/) {}
void DOCDocument::SetCellWidth(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/, uint32_t /*cellIndex*/,
                               uint8_t /*widthType*/, int16_t /*width*/) {}
void DOCDocument::SetCellDisplayedWidth(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/,
                                        uint32_t /*cellIndex*/, int16_t /*twips*/) {}
void DOCDocument::SetCellBackgroundColor(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/,
                                         uint32_t /*cellIndex*/, uint32_t /*rgba*/) {}
void DOCDocument::SetRowHeight(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowIndex*/, int16_t /*twips*/) {}
void DOCDocument::SetTableRTL(uint32_t /*cp*/, uint32_t /*level*/, uint32_t /*rowCount*/, bool /*rtl*/) {}
void DOCDocument::SetParagraphAlignment(uint32_t /*cp*/, uint32_t /*length*/, int32_t /*alignment*/) {}
void DOCDocument::SetParagraphLeftMargin(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*twips*/) {}
void DOCDocument::SetParagraphRightMargin(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*twips*/) {}
void DOCDocument::SetParagraphSpaceAbove(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*twips*/) {}
void DOCDocument::SetParagraphSpaceBelow(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*twips*/) {}
void DOCDocument::SetParagraphFirstLeftIndent(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*twips*/) {}
void DOCDocument::SetParagraphNoSpaceWhenAdjacentSameStyle(uint32_t /*cp*/, uint32_t /*length*/, bool /*noSpace*/) {}
void DOCDocument::SetParagraphLineSpacing(uint32_t /*cp*/, uint32_t /*length*/, double /*value*/, bool /*multiple*/) {}
void DOCDocument::SetParagraphNoList(uint32_t /*cp*/, uint32_t /*length*/) {}
void DOCDocument::SetParagraphNumbered(uint32_t /*cp*/, uint32_t /*length*/, uint32_t /*level*/) {}
void DOCDocument::SetParagraphBulleted(uint32_t /*cp*/, uint32_t /*length*/, uint32_t /*level*/) {}
void DOCDocument::SetParagraphRTL(uint32_t /*cp*/, uint32_t /*length*/, bool /*rtl*/) {}
void DOCDocument::SetParagraphSTI(uint32_t /*cp*/, uint32_t /*length*/, uint16_t /*sti*/) {}
void DOCDocument::SetParagraphTabStops(uint32_t /*cp*/, const Data* /*operand*/) {}
void DOCDocument::SetTextBold(uint32_t /*cp*/, uint32_t /*length*/, bool /*bold*/) {}
void DOCDocument::SetTextItalic(uint32_t /*cp*/, uint32_t /*length*/, bool /*italic*/) {}
void DOCDocument::SetTextUnderline(uint32_t /*cp*/, uint32_t /*length*/, bool /*underline*/) {}
void DOCDocument::SetTextStrikethrough(uint32_t /*cp*/, uint32_t /*length*/, bool /*strikethrough*/) {}
void DOCDocument::SetTextColor(uint32_t /*cp*/, uint32_t /*length*/, uint32_t /*rgba*/) {}
void DOCDocument::SetTextHighlightColor(uint32_t /*cp*/, uint32_t /*length*/, uint32_t /*rgba*/) {}
void DOCDocument::SetTextFontSize(uint32_t /*cp*/, uint32_t /*length*/, double /*points*/) {}
void DOCDocument::SetTextFontName(uint32_t /*cp*/, uint32_t /*length*/, const String* /*name*/) {}
void DOCDocument::EnableTrackChanges(bool /*track*/) {}
void DOCDocument::TrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/, uint32_t /*length*/,
                                        const String* /*author*/) {}
void DOCDocument::TrackDeleteContentChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/, uint32_t /*length*/,
                                           const String* /*author*/) {}
void DOCDocument::AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/,
                                              uint32_t /*length*/) {}
void DOCDocument::RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/,
                                              uint32_t /*length*/) {}
void DOCDocument::AcceptTrackDeleteContentChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/,
                                                 uint32_t /*length*/) {}
void DOCDocument::RejectTrackDeleteContentChange(const Tsr_TrackChangeInfo* /*stamp*/, uint32_t /*cp*/,
                                                 uint32_t /*length*/) {}
void DOCDocument::InsertImage(uint32_t /*cp*/, uint32_t /*pictureFormat*/, int16_t /*width*/, int16_t /*height*/,
                              uint16_t /*xRatio*/, uint16_t /*yRatio*/, const uint8_t* /*bytes*/,
                              uint32_t /*byteCount*/) {}
void DOCDocument::SetImageWidth(uint32_t /*cp*/, int16_t /*twips*/) {}
void DOCDocument::SetImageHeight(uint32_t /*cp*/, int16_t /*twips*/) {}
OfficeArtSpContainer* DOCDocument::InsertInlineShape(uint32_t /*cp*/, uint32_t /*shapeType*/, int16_t /*width*/,
                                                     int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingImage(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                       int16_t /*width*/, int16_t /*height*/,
                                                       uint32_t /*pictureFormat*/, const uint8_t* /*bytes*/,
                                                       uint32_t /*byteCount*/, const String* /*description*/,
                                                       ObjectRef* /*blipHolder*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingComplexShape(uint32_t /*cp*/, uint32_t /*shapeType*/, int16_t /*left*/,
                                                              int16_t /*top*/, int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingLine(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                      int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingElbowConnector(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                                int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingCurvedConnector(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                                 int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingEllipse(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                         int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingTriangle(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                          int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingRectangle(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                           int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingDiamond(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                         int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingPentagon(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                          int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingHexagon(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                         int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
OfficeArtSpContainer* DOCDocument::InsertFloatingOctagon(uint32_t /*cp*/, int16_t /*left*/, int16_t /*top*/,
                                                         int16_t /*width*/, int16_t /*height*/) {
    return nullptr;
}
Spa* DOCDocument::FindMainDocumentSpa(uint32_t /*cp*/) { return nullptr; }
void DOCDocument::DeleteFloatingItem(uint32_t /*cp*/, uint32_t /*shapeId*/, Object* /*blipStoreEntry*/) {}
void DOCDocument::SetShapeText(OfficeArtSpContainer* /*shape*/, Document1* /*text*/) {}
void DOCDocument::SetZOrder(OfficeArtSpContainer* /*shape*/, uint32_t /*index*/) {}

}  // namespace tsr
