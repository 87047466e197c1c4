#pragma once
// The operations of the binary slide-show format that the presentation model and the drawing
// objects call to write their edits into the kept records: new slides, notes pages and shapes,
// deleted and reordered shapes, pictures, backgrounds and slide flags. Positions come in inches.
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ColorIndexStruct;
class DocumentContainer;
class DrawingContainer;
class IMsoArray;
class OfficeArtFSP;
class OfficeArtSpgrContainerFileBlock;
class PPTOfficeArtClientTextbox;
class SlideContainer;
class TessaryObjectGroup;
class ImageAttributes1;
class NotesContainer;
class NotesMasterSlide;
class NotesSlide;
class ObjectRef;
class OfficeArtFBSE;
class OfficeArtSpContainer;
class OfficeProtocolInfo;
class PPTInfo;
class PresentationDocument;
class SlideBase;
class SlideContainerBase;
class SlideNotes;
class SlideSchemeColorSchemeAtom;
class StyleTextProp9Atom;

namespace PPTHelper {

// --- backgrounds of slides and notes pages (the background shape of the page's drawing) ------
// The fill type is the model's (0 none, 1 solid, 2 picture); a page without a fill follows its
// master's background. entry holds the blip-store entry of the page's background picture and
// receives the new one (none when the picture is taken away).
void SetSlideFillType(SlideContainerBase* slideRecord, int32_t fillType, OfficeProtocolInfo* info);
void SetSlideFillColor(SlideContainerBase* slideRecord, uint32_t rgba, OfficeProtocolInfo* info);
void SetSlideFillImage(SlideContainerBase* slideRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                       OfficeProtocolInfo* info);
void SetNotesSlideFillImage(NotesContainer* notesRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                            OfficeProtocolInfo* info);

// Replaces the bytes of the picture the shape's property refers to, or adds a picture made from
// the blip-store entry to the presentation's pictures and points the property at it; a new
// picture needs the entry. The entry takes the picture's blip type and size.
void SetImageData(OfficeArtSpContainer* container, uint16_t propertyId, OfficeArtFBSE* entry, const uint8_t* bytes,
                  uint32_t length, int32_t pictureType, const String* description, OfficeProtocolInfo* info);

// Slides in the document's slide list and their records. A new slide's record comes last among
// the live records, its persist atom last in the slide list; the answer is the new record, whose
// persist id the slide receives. A position is one in the slide list as it stands before the move,
// the number of slides or more meaning the end; a slide's persist atom moves with the outline text
// records after it. Deleting leaves those text records in the list. Persist, slide and notes ids
// are never handed out twice.
SlideContainerBase* AddEmptySlide(PPTInfo* info, SlideContainerBase* masterContainer, SlideBase* slide);
void MoveSlide(SlideContainerBase* slide, uint32_t position, PPTInfo* info);
void DeleteSlide(SlideContainerBase* slide, PPTInfo* info);
// A blank slide following the master of that id; its drawing holds the patriarch alone.
Ref<SlideContainer> CreateEmptySlide(PPTInfo* info, uint32_t masterId);
// Appends a persist atom for the slide to the slide list (made when the document has none).
void CreateSlideContainer(DocumentContainer* document, uint32_t persistId, uint32_t slideId);
// The notes master must come before the first notes page: the writer takes the first notes
// container of the live records for it. Each answers the new record; none without a document.
NotesContainer* AddNotesMasterSlide(PPTInfo* info, SlideBase* notesMaster);
Ref<NotesContainer> CreateEmptyNotesMasterSlide(PPTInfo* info);
void DeleteNotesMasterSlide(SlideContainerBase* masterContainer, PPTInfo* info);
NotesContainer* AddEmptyNotesSlide(PPTInfo* info, SlideContainerBase* slide, SlideBase* notesPage);
Ref<NotesContainer> CreateEmptyNotesSlide(PPTInfo* info, uint32_t slideId);
void DeleteNotesSlide(SlideContainerBase* slide, PPTInfo* info);
// The records new shape text is written into, each appended to the box: a text header of the
// type, the text as UTF-16, and one special-information run over the text and its end (British
// English, no spelling marks).
void CreateTextHeaderClientData(PPTOfficeArtClientTextbox* box, int32_t textType);
void CreateTextCharsClientData(PPTOfficeArtClientTextbox* box, const String* text);
void CreateTextSpecialInfoClientData(PPTOfficeArtClientTextbox* box, const String* text);
void SetSlideHidden(SlideContainerBase* slide, bool hidden, PPTInfo* info);
void SetSlideHideBackgroundGraphics(SlideContainerBase* slide, bool hide, PPTInfo* info);

// New shapes in a slide's drawing, from two corners in inches; each answers the new shape record,
// or none where the records have no such shape (a polygon of another number of sides than 4, 5,
// 6 or 8). A picture hands its new blip-store entry back through the holder.
OfficeArtSpContainer* AddLineToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                     PPTInfo* info);
OfficeArtSpContainer* AddRectangleToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                          PPTInfo* info);
OfficeArtSpContainer* AddEllipseToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                        PPTInfo* info);
OfficeArtSpContainer* AddTriangleToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                         PPTInfo* info);
OfficeArtSpContainer* AddPolygonToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                        uint32_t sides, PPTInfo* info);
OfficeArtSpContainer* AddImageToSlide(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                      PPTInfo* info, ObjectRef* entryHolder);
OfficeArtSpContainer* AddShapeToSlide_(SlideContainerBase* slide, double x1, double y1, double x2, double y2,
                                       int32_t officeArtShapeType, PPTInfo* info);
// Nothing when the shape is not in the slide's drawing; the entry, when given, leaves the blip
// store with the shape.
void DeleteShape(SlideContainerBase* slide, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info);
// The index counts the drawing's shapes after the shape is taken out.
void SetShapeIndex(SlideContainerBase* slide, OfficeArtSpContainer* shape, uint32_t index, PPTInfo* info);

// The same on the drawing of a notes page or of the notes master.
OfficeArtSpContainer* AddLineToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                          PPTInfo* info);
OfficeArtSpContainer* AddRectangleToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                               PPTInfo* info);
OfficeArtSpContainer* AddEllipseToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                             PPTInfo* info);
OfficeArtSpContainer* AddTriangleToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                              PPTInfo* info);
OfficeArtSpContainer* AddPolygonToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                             uint32_t sides, PPTInfo* info);
OfficeArtSpContainer* AddImageToNotesSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                           PPTInfo* info, ObjectRef* entryHolder);
OfficeArtSpContainer* AddShapeToNotesSlide_(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                            int32_t officeArtShapeType, PPTInfo* info);
void DeleteNotesShape(NotesContainer* notes, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info);
void SetNotesShapeIndex(NotesContainer* notes, OfficeArtSpContainer* shape, uint32_t index, PPTInfo* info);
// A placeholder box in a notes drawing (shapeType 17 the notes page's body, 11 the notes master's),
// its shape named with the number.
OfficeArtSpContainer* AddRectanglePlaceholderToSlide(NotesContainer* notes, double x1, double y1, double x2, double y2,
                                                     int32_t shapeType, uint32_t nameNumber, PPTInfo* info);

// The notes pages of the model. Each new page is written into its parent's file structure, given
// the control group that stands for its drawing's top-level group and kept by the notes; the
// document keeps the answer through them.
NotesMasterSlide* AddNewNotesMasterSlide(SlideNotes* ownerNotes, PresentationDocument* document);
NotesSlide* AddNewNotesSlide(SlideNotes* slideNotes, SlideBase* notesMaster, PresentationDocument* document);
void AddPlaceholdersToNotesMasterSlide(NotesMasterSlide* notesMaster);
void AddPlaceholdersToNotesSlide(NotesSlide* notesPage, SlideBase* notesMaster);
// The body box (0.75, 4.75)-(6.75, 9.25) in the page's first top-level group, unless that group
// already holds the body of its kind; nothing on a page without such a group.
void AddBodyPlaceholderToNotesIfNeeded(SlideBase* notesPage);

// --- shape records of new drawing objects, their anchors and pictures ---------------------
// The container builders take the page's drawing; each new shape takes the next shape id, goes in
// front of the drawing's others and is counted by the drawing.
OfficeArtSpContainer* CreateLineContainer(DrawingContainer* drawing, PPTInfo* info);
OfficeArtSpContainer* CreateTriangleContainer(DrawingContainer* drawing, PPTInfo* info);
OfficeArtSpContainer* CreateEllipseContainer(DrawingContainer* drawing, PPTInfo* info);
OfficeArtSpContainer* CreateRectangleContainer(DrawingContainer* drawing, PPTInfo* info);
OfficeArtSpContainer* CreatePolygonContainer(DrawingContainer* drawing, int32_t shapeType, PPTInfo* info);
OfficeArtSpContainer* CreateShapeContainer(DrawingContainer* drawing, int32_t shapeType, PPTInfo* info);
// A picture frame named "Image 1", without its picture.
OfficeArtSpContainer* CreateImageContainer(DrawingContainer* drawing, PPTInfo* info);
// A group's own shape record in a file block of its own.
Ref<OfficeArtSpgrContainerFileBlock> CreateGroupContainerFileBlock(PPTInfo* info);
// The shape type of a regular polygon of that many sides (4, 5, 6 or 8), else 0.
int32_t GetPoligonShape(uint32_t sides);
// Registers the new shape with the document's drawing group and places it at the two corners.
void DoAddShapeToSlide(SlideContainerBase* slide, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                       double y2, PPTInfo* info);
void DoAddShapeToNotesSlide(NotesContainer* notes, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                            double y2, PPTInfo* info);
void DoAddShapeToDrawingSlide(DrawingContainer* drawing, OfficeArtSpContainer* shape, double x1, double y1, double x2,
                              double y2, PPTInfo* info);
// Inches into the shape's client anchor, else its child anchor, in master units (576 an inch,
// rounded half away from zero, held to the field's range; a value that is no number writes
// nothing). A move keeps the stored size; the extent is added to the stored left and top, so the
// position goes first. A child anchor given the group the shape belongs to takes the slide's places
// into the group's child space; without one its coordinates are taken as the slide's.
void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, PPTInfo* info,
                              TessaryObjectGroup* group = nullptr);
void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, PPTInfo* info,
                            TessaryObjectGroup* group = nullptr);
// A new, empty entry at the end of the document's blip store (made when missing); none without a
// drawing group.
OfficeArtFBSE* AddBlipToBlipStore(PPTInfo* info);
// Empties the entry and puts a null in place of its picture: the other pictures keep their ids.
void DeleteBlipFromBlipStore(OfficeArtFBSE* entry, PPTInfo* info);
// A page holding pictures is marked so in the slide list or the notes list.
void MarkSlideAsHavingNonOutlineData(SlideContainerBase* slide, PPTInfo* info);
void MarkNotesSlideAsHavingNonOutlineData(NotesContainer* notes, PPTInfo* info);

// --- shape and slide edits ---------------------------------------------------------------
// Only shapes directly in the drawing's top-level group are deleted or moved.
void DeleteDrawingShape(DrawingContainer* drawing, OfficeArtSpContainer* shape, OfficeArtFBSE* entry, PPTInfo* info);
// The index counts drawn objects, not the group's own record; one at or past their number puts
// the shape in front.
void SetDrawingShapeIndex(DrawingContainer* drawing, OfficeArtSpContainer* shape, uint32_t index, PPTInfo* info);
// The text type of the placeholder kind into the shape's text header (made when missing).
void SetShapeType(OfficeArtSpContainer* shape, int32_t placeholderShapeType, PPTInfo* info);
void SetShapeGeometryValue(OfficeArtSpContainer* shape, int32_t value, uint16_t propertyId, PPTInfo* info);
void SetShapePath(OfficeArtSpContainer* shape, int32_t pathType, PPTInfo* info);
// Null vertices remove the property.
void SetShapeVertices(OfficeArtSpContainer* shape, IMsoArray* vertices, PPTInfo* info);
// Writes the vertical flip alone; the horizontal one is not used.
void SetShapeFlip(OfficeArtSpContainer* shape, bool flipH, bool flipV, PPTInfo* info);

// --- notes placeholders ----------------------------------------------------------------------
// A placeholder rectangle of the kind in the notes drawing, its shape named with the number.
OfficeArtSpContainer* CreateRectanglePlaceholderContainer(DrawingContainer* drawing, int32_t shapeType,
                                                          uint32_t nameNumber, PPTInfo* info);
// "Notes Placeholder 4" and the like; " 4" for a kind without its own name, none above 29.
Ref<String> GetPlaceholderName(int32_t shapeType, uint32_t nameNumber);
// 2 (quarter) for the notes master's body, slide number, footer and header, else 0 (full).
int32_t GetPlaceholderSize(int32_t shapeType);
Ref<OfficeArtFSP> GetPlaceholderShapeProp(int32_t shapeType, uint32_t shapeId);
// The kind's fixed properties, then the shape flags, the name of that byte length and the group
// flags.
void AddShapePrimaryOptionsProperty(OfficeArtSpContainer* shape, int32_t shapeType, uint32_t nameByteLength);

// The drawing object's shape type code of a placeholder of the file's placement id (title 13
// gives 1, body 14 gives 2, notes body 12 gives 17, ...); 0 for none and for an id above the
// format's last, 26.
inline int32_t ShapeTypeFromPlaceholderEnum(int32_t placeholderId) {
    // clang-format off
    static constexpr int32_t kShapeTypes[] = {
        0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    };
    // clang-format on
    return uint32_t(placeholderId) < std::size(kShapeTypes) ? kShapeTypes[placeholderId] : 0;
}

// --- text values between the records and the model ---------------------------------------

// The model's alignment (0 left, 1 centre, 2 right, 3 justify) of a stored one: the distributed,
// Thai distributed and low justified alignments (4 to 6) justify; anything else is left.
int32_t TextAlignmentFromTextAlignmentEnum(int32_t alignment);
// The stored alignment of a model one: centre, right and justify as they are, anything else left.
int32_t TextAlignmentEnumFromTextAlignment(int32_t alignment);
// Inches of a stored paragraph spacing: a positive value is a percentage of a line of fontSize
// (given in inches by the callers), zero or a negative one minus master units (576 an inch).
double ParaSpacingToLogicalUnit(int16_t spacing, double fontSize);
// The model colour (0xRRGGBBAA, opaque) of a stored one: index 0xFE holds the colour itself, 0 to
// 7 name an entry of the slide's scheme; anything else, or a scheme without that entry, is black.
uint32_t ColorFromColorIndexStruct(const ColorIndexStruct* color, const SlideSchemeColorSchemeAtom* scheme);

// The built-in values of a text type (0 title, 1 body, 2 notes, 4 other, 5 centre body, 6 centre
// title, 7 half body, 8 quarter body) that no run, master or document style gives: each answers
// whether there is one and writes it only then, when given a place.
bool GetDefaultAlignmentForType(int32_t textType, int32_t* alignment);
bool GetDefaultHasBulletForType(int32_t textType);
bool GetDefaultLineSpacingForType(int32_t textType, int16_t* lineSpacing);
bool GetDefaultSpaceBeforeForType(int32_t textType, int16_t* spaceBefore);
bool GetDefaultSpaceAfterForType(int32_t textType, int16_t* spaceAfter);
bool GetDefaultLeftMarginForType(int32_t textType, int16_t* leftMargin);
bool GetDefaultFontSizeForType(int32_t textType, int16_t* points);

}  // namespace PPTHelper

// --- shape text read from the records ------------------------------------------------------

class DocumentContainer;
class OutlineTextRefAtom;
class Paragraph1;
class PPTTraverser;
class TextCFRun;
class TextHeaderAtom;
class TextRun;

namespace PPTHelper {

// The face name of the document's font collection entry at the index; none past the collection.
Ref<String> FontNameFromFontIndexRef(DocumentContainer* document, uint16_t fontIndex);
// The units before the first zero one.
uint32_t GetUnicodeStringLength(const char16_t* text);
// The stored spacing of a distance in inches: always an absolute one, minus master units.
int16_t LogicalUnitParaSpacing(double inches);
// The placement id a drawing object's shape type code is written with (1 title gives 13, ...);
// 0 for none and above the last kind the records place, 28.
int32_t PlaceholderEnumFromShapeType(int32_t shapeType);
// The text type written for a shape type code: title, body, centre title, centre body and notes
// text have their own, and a subtitle (18) is centre body text; every other kind is "other" (4).
int32_t TextTypeEnumFromShapeType(int32_t shapeType);
int32_t ShapeTypeFromTextTypeEnum(int32_t textType);
// Appends a run to the paragraph, formatted from the character run (none: from what the text
// type inherits) at the paragraph's indentation level.
TextRun* CreateTextRun(int32_t textType, Paragraph1* paragraph, TextCFRun* run, PPTTraverser* traverser);
// The header's text type; without one the current shape's master placeholder tells it, else 4.
int32_t GetShapeTextType(TextHeaderAtom* header, PPTTraverser* traverser);
// The text header the reference names in the slide list block of the slide with the persist id,
// and the characters, bytes and style atoms that follow it there (each out given only when found).
TextHeaderAtom* GetTextAtomsByRefEx(DocumentContainer* document, uint32_t persistId, OutlineTextRefAtom* reference,
                                    ObjectRef* charsOut, ObjectRef* bytesOut, ObjectRef* styleOut);
// The same for the traverser's document and current slide.
TextHeaderAtom* GetTextAtomsByRef(PPTTraverser* traverser, OutlineTextRefAtom* reference, ObjectRef* charsOut,
                                  ObjectRef* bytesOut, ObjectRef* styleOut);

}  // namespace PPTHelper

// --- shape text written into the records ----------------------------------------------------

class Document1;
class OfficeArtSpContainer;
class StyleTextPropAtom;
class TextClientDataSubContainerOrAtom;
class TextPFRun;

namespace PPTHelper {

// Rebuilds the text records of the shape's client text box from the document: the characters, the
// paragraph and character style runs, the special-information run. The shape's text stops
// wrapping; an outline text reference gives way to a text header of its text type, the slide
// list's text it named staying where it is. Fonts the runs name join the document's font
// collection. A shape without a text box gets one, of the text type "other". slidePersistId is
// that of the slide holding the shape.
void SetShapeText(OfficeArtSpContainer* container, Document1* document, uint32_t slidePersistId, PPTInfo* info);
// A new paragraph run starting at start, appended to the atom's paragraph runs: alignment, bullet
// and indentation level, line spacing and the spacing before and after, as the paragraph's style
// gives them (none: the run says nothing). The caller sets its count.
TextPFRun* CreateTextRun_(Paragraph1* paragraph, StyleTextPropAtom* styleAtom, uint32_t start);
// The shape's ninth-version text properties ("___PPT9" among its programmable tags), which say
// which paragraphs are numbered and how; none without them.
StyleTextProp9Atom* ShapeNinthTextProperties(OfficeArtSpContainer* container);
// Puts the text box's children into the order the format wants them; false when the box lacks a
// text header or a style atom, holds two texts, or an action without its text range.
bool ValidateShapeTextBox(std::vector<Ref<TextClientDataSubContainerOrAtom>>& children);
// The index of the first font of the collection of that face name, letter case aside; false for
// none, and without a collection.
bool FontIndexRefFromFontName(DocumentContainer* document, const String* fontName, uint16_t* fontIndex);
// The same, adding the font at the end of the collection when it has none of that name; 0 when
// the document has no text information to hold fonts or the collection has no index left.
uint16_t GetOrCreateFontIndexRefFromFontName(DocumentContainer* document, const String* fontName);

}  // namespace PPTHelper

}  // namespace tsr
