#pragma once
// DocHelper1, what the rich-text model asks of the DOC format when it writes its edits into a
// kept DOC file: the tab-change operand of a paragraph's tab stops and the mapping of the
// model's tab codes to the file's.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"

namespace tsr {
class BaseBinaryOutputStream;
class CHPX;
class CharacterStyle;
class DOCDocument;
class DOC_STD;
class DefTableShd80Operand;
class DefTableShdOperand;
class DocParseState;
class Document1;
class FormatStyleBase;
class ImageAttributes1;
class InlineItem;
class OfficeArtSpContainer;
class OfficeArtSpgrContainerFileBlock;
class LSPD;
class NamedStyle;
class ObjectRef;
class PAP;
class PICFAndOfficeArtData;
class Paragraph1;
class ParagraphStyle1;
class SEPX;
class Section1;
class TableRow1;
class BaseChildObject1;
class DocumentInfo_;
class PlcfSpa;
class DTTM;
class Date;
class ParagraphObject;
class Tsr_TrackChangeInfo;
}  // namespace tsr

namespace tsr::DocHelper1 {

// Centre, right, decimal and bar keep their codes; every other type is left (0).
uint8_t TypeToTabJC(int32_t type);
// Dots, hyphens and underscore keep their codes; every other leader is none (0).
uint8_t LeaderTypeToTabLC(int32_t leader);
// Reading: centre, right, decimal and bar keep their codes, every other alignment is left (0).
int32_t TabJCToType(uint8_t jc);
// Reading: dots, hyphens and underscore keep their codes; the heavy line shows as underscore, the
// middle dot as dots, anything else as none.
int32_t TabLCToLeaderType(uint8_t tlc);

// The tab-change operand that deletes no tab and adds every TabStop1 of the list, in order (none
// counts as empty): its byte count, 0 deleted tabs, the count of added ones, their positions as
// signed 16-bit twips (little-endian), then one descriptor byte each (justification in bits 0-2,
// leader in bits 3-5). The operand's count is one byte and the format allows 64 added tabs:
// stops past the 64th are left out. Owned by the caller.
Ref<Data> CreateTabsPapxOperand(const Array* tabStops);

// A floating item's wrap type and the shape anchor's wr code: none is 3, above and below is 1,
// around (and any other stored value) is 4. Reading, 1 and 3 keep their meaning and every other
// code wraps around.
uint8_t WrapTypeToWR(int32_t wrapType);
int32_t WRToWrapType(uint8_t wr);

// ---- Pictures in the Data stream
// Writes the record of every inline picture of the body, in document order, from the stream's
// position; each picture's item keeps where its record starts (ImageDataHolder). False when the
// walk stopped on a failed write.
bool SetupDataStream(Document1* document, BaseBinaryOutputStream* stream);
// The Data-stream record of an inline picture: its header with the goal size and ratios as given,
// and a picture-frame shape with its blip-store entry. Only JPEG (1) and PNG (2) get a blip and a
// description (any other type has no description property); the blip refers to the picture's bytes, which must outlive
// the record. Goal sizes below 0 are written as 0 rather than wrapping to a huge unsigned size.
Ref<PICFAndOfficeArtData> PictureFromImage(const ImageAttributes1* image, uint32_t shapeId, uint32_t pictureNumber);
Ref<PICFAndOfficeArtData> PictureFromImage(int32_t pictureType, int16_t goalWidth, int16_t goalHeight, uint16_t xRatio,
                                           uint16_t yRatio, const uint8_t* bytes, uint32_t byteCount, uint32_t shapeId,
                                           uint32_t pictureNumber);
// ---- end of pictures in the Data stream
// ---- reading into the rich-text model: character, paragraph and named styles, sections, rows ----
// Style indexes come from the file: one past the style sheet, naming an empty slot, or leading to
// a named style whose chain of bases already holds the style being linked, links nothing.

// The state's next character run (borrowed; none past the last, which still advances the index);
// its style, under the named style of the paragraph's style index, goes into the holder.
CHPX* NewCHP(DocParseState* state, DOCDocument* document, Document1* model, const PAP* pap, ObjectRef* holder);
// A new character style of the application defaults, linked to the named style of the
// paragraph's style index, with the run's modifiers applied when there is a run.
Ref<CharacterStyle> StyleObjectFromCHPX(DocParseState* state, DOCDocument* document, Document1* model, const PAP* pap,
                                        const CHPX* run);
// Makes the named style made from the definition at istd the style's named style; nothing for
// 0x0FFF, an index outside the sheet, an empty slot, or the named style that owns the style.
void SetupStyleParentStyle(DOCDocument* document, Document1* model, FormatStyleBase* style, uint16_t istd);
// The character modifiers the model knows, in order, over what the named style's character style
// sets. With a state, the state takes the run's revision marks; every underline kind is single.
void SetupStyleObjectFromCHPXSPRMs(DocParseState* state, DOCDocument* document, Document1* model, CharacterStyle* style,
                                   const Array* sprms);
// A file colour 0x00BBGGRR as RGBA (red high), opaque.
uint32_t RGBAFromFileColor(uint32_t bgr);
// The style sheet's face for text of the Latin alphabet (its ftcAsci), or none.
String* StyleSheetDefaultFace(DOCDocument* document);
// The named style made from the definition at istd; none for 0x0FFF, an index outside the sheet
// or an empty slot.
NamedStyle* NamedStyleOfIstd(DOCDocument* document, Document1* model, uint16_t istd);
// The font slot of a font modifier: 0 to 3; 4 for any other opcode.
uint32_t GetFontLevel(uint16_t opCode);
// The named style made from that very definition; none when none was.
NamedStyle* FindNamedStyleBySTD(const Array* namedStyles, const DOC_STD* definition);

// Fills one named style from its definition: character and paragraph modifiers, then the links to
// the named style of its base.
void SetupNamedStyle(DOCDocument* document, Document1* model, NamedStyle* namedStyle);
// Paragraph properties of a style's modifier list, mapped with list counters of their own.
void SetupParagraphStyleFromPAPXSPRMs(DOCDocument* document, Document1* model, ParagraphStyle1* style,
                                      const Array* sprms);
void SetupParagraphStyleNamedStyle(DOCDocument* document, Document1* model, ParagraphStyle1* style, uint16_t istd);
// The paragraph's own style from the PAP, and its reading direction.
void SetupParagraph(Paragraph1* paragraph, DOCDocument* document, const PAP* pap, DocParseState* state);
// Margins, line spacing, alignment, list numbering, tab stops, shading and borders; nothing
// without a PAP. List references that name no override, list or level give a plain list
// paragraph without numbering information.
void SetupParagraphStyle(ParagraphStyle1* style, DOCDocument* document, const PAP* pap, DocParseState* state);
void SetupParagraphLineSpacing(ParagraphStyle1* style, const LSPD* spacing);

// Page setup of a new section from its modifiers; nothing without a record.
void SetupSectionFromSEPX(Section1* section, const SEPX* record);
// Height, direction, cell widths, vertical merges and shading of a row from its row-end PAP. A
// row definition without cell descriptors leaves the widths unspecified.
void SetupRowFromPAP(TableRow1* row, const PAP* pap);
void SetupRowCellColors80FromPAP(TableRow1* row, const DefTableShd80Operand* operand);
void SetupRowCellColorsFromPAP(TableRow1* row, const DefTableShdOperand* operand, uint32_t firstCell);
// ---- end of reading into the rich-text model ----

// ---- the walk from the DOC text into the rich-text model ----
// Where the walk stands: the container receiving new paragraphs or table parts (none: the next
// character starts a section), the paragraph receiving leaves (none: the next leaf starts one),
// and the run or field receiving characters (none: the next character starts a run). All are
// borrowed from the model tree, which owns what the walk inserts.
struct DocConversionCursor {
    BaseChildObject1* m_pContainer = nullptr;
    Paragraph1* m_pParagraph = nullptr;
    BaseChildObject1* m_pObject = nullptr;
};

// Table depths and field nesting come from the file; past these, paragraphs stay at the deepest
// table level and the marks that would go deeper, like field marks nested deeper, read as text.
constexpr uint32_t kMostNestedTableLevels = 64;
constexpr uint32_t kMostNestedFieldLevels = 64;

// Walks [cpFirst, cpEnd) into container (none starts a section in the model). The four holders
// carry the PAP, paragraph run, character run and character style in and out.
void DoWPDocumentFromDocument(DOCDocument* document, DocumentInfo_* info, Document1* model, BaseChildObject1* container,
                              uint32_t cpFirst, uint32_t cpEnd, ObjectRef* papHolder, ObjectRef* papxHolder,
                              ObjectRef* chpxHolder, ObjectRef* styleHolder, DocParseState* state);
// A CP range of another story into container, with a fresh parse state on the headers' anchors.
void ParseDocumentObjectContainer(DOCDocument* document, Document1* model, BaseChildObject1* container,
                                  uint32_t cpStoryStart, uint32_t cpFirst, uint32_t cpEnd);
bool HandleSpecialCharacter(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                            const PAP* pap, uint16_t character, uint32_t cp, CHPX* run, CharacterStyle* style,
                            DocParseState* state);
void HandleCharacter(DOCDocument* document, uint32_t cp, DocConversionCursor* cursor, CharacterStyle* style,
                     const PAP* pap, uint16_t character, DocParseState* state);
void HandleEndMarker(DOCDocument* document, uint16_t character, const PAP* pap, uint32_t cp,
                     DocConversionCursor* cursor, CharacterStyle* style, DocParseState* state);
void HandlePageSectionBreakMarker(DOCDocument* document, const PAP* pap, uint32_t cp, DocConversionCursor* cursor,
                                  DocParseState* state);
void HandleColumnBreakMarker(DOCDocument* document, const PAP* pap, uint32_t cp, DocConversionCursor* cursor,
                             DocParseState* state);
// The field marks read as plain characters where they cannot open, separate or close a field:
// past the nesting cap, or with no open field to belong to.
void HandleFieldBeginCharacter(DOCDocument* document, uint32_t cp, DocConversionCursor* cursor, CharacterStyle* style,
                               const PAP* pap, DocParseState* state);
void HandleFieldSeparatorCharacter(DocConversionCursor* cursor, CharacterStyle* style, const PAP* pap,
                                   DocParseState* state);
void HandleFieldEnd(DocConversionCursor* cursor, CharacterStyle* style, const PAP* pap, DocParseState* state);
void HandleFootEndNote(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                       DocParseState* state);
void HandleShortHorizLine(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                          DocParseState* state);
void HandleLongHorizLine(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                         DocParseState* state);
void HandleAnnotationRefChar(DOCDocument* document, DocumentInfo_* info, const PAP* pap, DocConversionCursor* cursor,
                             uint32_t cp, DocParseState* state);
void CreateParagraphIfNecessary(DOCDocument* document, const PAP* pap, DocConversionCursor* cursor, uint32_t cp,
                                DocParseState* state);
// The container moves to where the paragraph belongs (tables made or climbed for its depth).
Paragraph1* CreateParagraph_(DOCDocument* document, BaseChildObject1** container, const PAP* pap, DocParseState* state);
// Climbs out of tables deeper than the paragraph's; level is written back when it moved.
bool MoveToDesiredLevel(const PAP* pap, BaseChildObject1** container, uint32_t* level);
void SetupParagraphObjectRevisionInfo(ParagraphObject* object, DocParseState* state);
// An author index past the revision-author table names no author; a date without day, no date.
void DoSetupParagraphObjectRevisionInfo(ParagraphObject* object, Tsr_TrackChangeInfo* record, DOCDocument* document,
                                        uint32_t authorIndex, const DTTM* date);

// ---- pictures, data characters and drawn objects met by the walk ----
// Picture locations come from the file: a record is read only within the Data stream and its own
// length. Sizes are worked out in 64 bits and held to the signed 16-bit range instead of wrapping.

// An inline picture whose size and bytes come from its record; a record that does not read still
// gives an item, whose picture has no bytes and no size. Nothing without a Data stream.
void HandlePictureCharacter(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                            const PAP* pap, uint32_t cp, uint32_t pictureLocation, DocParseState* state);
// An embedded object of the older kind, its preview an inline picture: the object's storage in
// the object pool (named by the character's picture location) holds the picture's size and a
// Windows metafile. Nothing where the file was not read as a compound file or the storage lacks
// either.
void HandleEmbeddedObjectCharacter(DOCDocument* document, DocConversionCursor* cursor, const PAP* pap, uint32_t cp,
                                   uint32_t storage, DocParseState* state);
// A DataAnchor, its record kept in the document's m_pBinaryData; nothing when the record does not
// read or there is no Data stream.
void HandleDataCharacter(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                         const PAP* pap, uint32_t cp, uint32_t pictureLocation, DocParseState* state);
// The item (the paragraph takes its own reference) at the end of the current paragraph, started
// when there is none.
void AddInlineImage(DOCDocument* document, DocConversionCursor* cursor, const PAP* pap, uint32_t cp, InlineItem* item,
                    DocParseState* state);
// An inline item for a docked anchor, else an object anchor with a floating item, holding the
// drawing object built from the anchored shape, with its text-box story as its text. A character
// without a shape anchor makes nothing.
void HandleDrawnObject(DOCDocument* document, Document1* model, DocumentInfo_* info, DocConversionCursor* cursor,
                       const PAP* pap, uint32_t cp, DocParseState* state);
// The shape container with the id, depth first through nested groups; none when none has it.
OfficeArtSpContainer* GetContainerFromFileBlocks(DocumentInfo_* info,
                                                 const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& blocks,
                                                 uint32_t shapeId);
// The picture record at location, read within the stream and the record's own length; none when
// it lies outside the stream or does not read.
Ref<PICFAndOfficeArtData> ReadDataStreamPicture(const Data* stream, uint32_t location);
// Text boxes inside text boxes' stories nest no deeper than this; deeper ones get no text.
constexpr uint32_t kMostNestedTextBoxes = 4;
// ---- end of pictures, data characters and drawn objects ----
// ---- end of the walk from the DOC text ----

// ---- the other stories: notes, comments, headers and footers, track changes ----
// After the main text, in this order. Notes and comments are matched to the walk's reference
// objects in document order; a text plex whose reference plex runs out ends the matching there.
// Text ranges are held to their story: one that ends before it starts is empty.
void SetupFootnotes(DOCDocument* document, Document1* model);
void SetupEndnotes(DOCDocument* document, Document1* model);
// A comment whose range bookmark is missing from the file sits at its mark, as one without.
void SetupComments(DOCDocument* document, Document1* model);
// Header groups past the last section are left out.
void SetupHeadersFooters(DOCDocument* document, Document1* model);
void SetupTrackedChanges(DocParseState* state, DOCDocument* document, Document1* model);
// The document properties' interval of the stops a tab goes to past a paragraph's own.
void SetupDefaultTabInterval(DOCDocument* document, Document1* model);
void SetupParagraphSpacing(DOCDocument* document, Document1* model);
// None for a day of 0 and for any field out of its range (day past the month's last included).
Ref<Date> DateFromDTTM(const DTTM* date);
// ---- end of the other stories ----

}  // namespace tsr::DocHelper1
