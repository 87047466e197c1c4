#pragma once
// The kept binary word-processing file of a document read from one, as the rich-text model's
// low-level edits see it: every edit of the model is written here again, addressed by character
// position (CP) in the file's text streams, so that saving rewrites the file with the edits in
// place.
//
// Nothing here writes anything yet: the reader and writer of the binary format fill these
// operations in by overriding them. Until then a document keeps no such file and every operation
// answers the neutral value (nothing changed, no record, offset 0), so the model's edits can call
// them unconditionally.
#include <cstdint>

#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/FontTable.h"
#include "engine/formats/doc/KeptRecords.h"
#include "engine/formats/doc/ListTables.h"
#include "engine/formats/doc/StringTables.h"
#include "engine/formats/doc/Sections.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CommentX;
class Data;
class Document1;
class ObjectRef;
class OfficeArtSpContainer;
class Spa;
class Tsr_TrackChangeInfo;

class DOCDocument : public Object {
public:
    DOCDocument() = default;
    ~DOCDocument() override;

    // Main text. Every CP and length counts characters of the file's text streams.
    virtual void InsertText(const String* text, uint32_t cp);
    // With splitParagraphProperties the paragraph mark that ends the text ends a paragraph of
    // its own, with the same paragraph properties.
    virtual void InsertMainDocumentText(const String* text, uint32_t cp, bool splitParagraphProperties);
    // tableLevel -1 leaves the table properties of the new paragraph alone.
    virtual void InsertParagraphBreak(uint32_t cp, int32_t tableLevel);
    virtual void DeleteContent(uint32_t cp, uint32_t count);
    virtual void MoveContent(uint32_t sourceCp, uint32_t targetCp, uint32_t length);
    virtual uint32_t GetHeaderDocumentOffset();

    // Sections; sbkc is the break code of the new section.
    virtual void AddSectionBreak(uint32_t cp, uint8_t sbkc);
    virtual void DeleteSectionBreak(uint32_t cp);
    virtual void SetSectionColumns(uint32_t startCp, uint32_t endCp, int32_t count);
    virtual void SetSectionRTL(uint32_t cp, uint32_t length, bool rtl);

    // Notes and comments.
    virtual void AddFootnote(uint32_t cp, const String* text);
    virtual void AddEndnote(uint32_t cp, const String* text);
    virtual void AddComment(CommentX* comment);
    virtual void DeleteComment(CommentX* comment);
    virtual void SetCommentText(CommentX* comment, const String* text);

    // Tables: cp is the table's start, level its nesting level (1 for a table in the body).
    virtual void InsertTable(uint32_t cp, uint32_t level, uint32_t cellCount, uint32_t rowCount);
    virtual void InsertTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellCount);
    virtual void InsertTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex);
    virtual void DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount);
    virtual void DeleteTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex);
    virtual void DeleteTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex);
    virtual void SetCellWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex, uint8_t widthType,
                              int16_t width);
    virtual void SetCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                       int16_t twips);
    virtual void SetCellBackgroundColor(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                        uint32_t rgba);
    // 0 automatic, positive a minimum, negative an exact height.
    virtual void SetRowHeight(uint32_t cp, uint32_t level, uint32_t rowIndex, int16_t twips);
    virtual void SetTableRTL(uint32_t cp, uint32_t level, uint32_t rowCount, bool rtl);

    // Paragraph properties over the paragraphs of a CP range; margins and spacing in twips.
    virtual void SetParagraphAlignment(uint32_t cp, uint32_t length, int32_t alignment);
    virtual void SetParagraphLeftMargin(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphRightMargin(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphSpaceAbove(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphSpaceBelow(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphFirstLeftIndent(uint32_t cp, uint32_t length, uint16_t twips);
    virtual void SetParagraphNoSpaceWhenAdjacentSameStyle(uint32_t cp, uint32_t length, bool noSpace);
    virtual void SetParagraphLineSpacing(uint32_t cp, uint32_t length, double value, bool multiple);
    virtual void SetParagraphNoList(uint32_t cp, uint32_t length);
    virtual void SetParagraphNumbered(uint32_t cp, uint32_t length, uint32_t level);
    virtual void SetParagraphBulleted(uint32_t cp, uint32_t length, uint32_t level);
    virtual void SetParagraphRTL(uint32_t cp, uint32_t length, bool rtl);
    virtual void SetParagraphSTI(uint32_t cp, uint32_t length, uint16_t sti);
    // operand: the tab-change operand built from the paragraph's tab stops.
    virtual void SetParagraphTabStops(uint32_t cp, const Data* operand);

    // Character properties over a CP range; colours RGBA, sizes in points.
    virtual void SetTextBold(uint32_t cp, uint32_t length, bool bold);
    virtual void SetTextItalic(uint32_t cp, uint32_t length, bool italic);
    virtual void SetTextUnderline(uint32_t cp, uint32_t length, bool underline);
    virtual void SetTextStrikethrough(uint32_t cp, uint32_t length, bool strikethrough);
    virtual void SetTextColor(uint32_t cp, uint32_t length, uint32_t rgba);
    virtual void SetTextHighlightColor(uint32_t cp, uint32_t length, uint32_t rgba);
    virtual void SetTextFontSize(uint32_t cp, uint32_t length, double points);
    virtual void SetTextFontName(uint32_t cp, uint32_t length, const String* name);

    // Tracked changes.
    virtual void EnableTrackChanges(bool track);
    virtual void TrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                       const String* author);
    virtual void TrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length,
                                          const String* author);
    virtual void AcceptTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void RejectTrackInsertTextChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void AcceptTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);
    virtual void RejectTrackDeleteContentChange(const Tsr_TrackChangeInfo* stamp, uint32_t cp, uint32_t length);

    // Pictures and shapes; sizes and positions in twips. The shape container answered is the
    // file's own record (borrowed), none while nothing is written.
    virtual void InsertImage(uint32_t cp, uint32_t pictureFormat, int16_t width, int16_t height, uint16_t xRatio,
                             uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount);
    virtual void SetImageWidth(uint32_t cp, int16_t twips);
    virtual void SetImageHeight(uint32_t cp, int16_t twips);
    virtual OfficeArtSpContainer* InsertInlineShape(uint32_t cp, uint32_t shapeType, int16_t width, int16_t height);
    // blipHolder receives the picture's blip store entry.
    virtual OfficeArtSpContainer* InsertFloatingImage(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                      int16_t height, uint32_t pictureFormat, const uint8_t* bytes,
                                                      uint32_t byteCount, const String* description,
                                                      ObjectRef* blipHolder);
    virtual OfficeArtSpContainer* InsertFloatingComplexShape(uint32_t cp, uint32_t shapeType, int16_t left, int16_t top,
                                                             int16_t width, int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingLine(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                     int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingElbowConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                               int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingCurvedConnector(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                                int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingEllipse(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingTriangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingRectangle(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                          int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingDiamond(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingPentagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                         int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingHexagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    virtual OfficeArtSpContainer* InsertFloatingOctagon(uint32_t cp, int16_t left, int16_t top, int16_t width,
                                                        int16_t height);
    // The shape anchor of the main text at the CP (borrowed), none when there is none.
    virtual Spa* FindMainDocumentSpa(uint32_t cp);
    virtual void DeleteFloatingItem(uint32_t cp, uint32_t shapeId, Object* blipStoreEntry);
    virtual void SetShapeText(OfficeArtSpContainer* shape, Document1* text);
    virtual void SetZOrder(OfficeArtSpContainer* shape, uint32_t index);

    // The file information block: filled by the reader, or set up for a new file.
    Ref<FIB> m_pFIB = make<FIB>();

    // The fonts that character properties name by index: as read, or as a new file sets them up.
    Ref<STTB_FontTable> m_pFontTable = make<STTB_FontTable>();

    // The style sheet: its header, and its styles (DOC_STD) indexed by style index; an index
    // without a style holds the null marker.
    Ref<STSHI> m_pSTSHI = make<STSHI>();
    Ref<MutableArray> m_pSTDs = MutableArray::create();

    // The list tables and the two tables beside them, read in place: empty until read.
    Ref<PlfLst> m_pPlfLst = make<PlfLst>();
    Ref<PlfLfo> m_pListInfo = make<PlfLfo>();
    Ref<STTBListNames> m_pListNames = make<STTBListNames>();
    Ref<SttbRgtplc> m_pSttbRgtplc = make<SttbRgtplc>();
    Ref<DofrhList> m_pRgdofr = make<DofrhList>();
    // The sections of the main text: the table of their CP boundaries and descriptors, and one
    // property exception (SEPX) per descriptor at the same index.
    Ref<PLC_SED> m_pSectionTable = make<PLC_SED>();
    Ref<MutableArray> m_pSections = MutableArray::create();
};

}  // namespace tsr
