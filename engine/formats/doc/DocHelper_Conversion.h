#pragma once
// DocHelper's routines beside the conversion's reading state: taking the next paragraph run,
// repositioning the run cursors, list-info indexes and picture characters; and the ones the
// conversion and the kept file's edits share: row-end properties of a new table row, text
// statistics, the child anchor of a shape inside a group, and new identifiers.
#include <cstdint>

namespace tsr {

class CHPX;
class CurrentListInfo;
class DOCDocument;
class DocParseState;
class Object;
class ObjectRef;
class OfficeArtSpContainer;
class PAPX;
class PX;

namespace DocHelper {

// A default paragraph-property set goes into the holder, adjusted by the state's next paragraph
// run, which is answered (borrowed); none past the last run, which still advances the index.
PAPX* NewPAP(DOCDocument* document, ObjectRef* holder, DocParseState* state);
// The state's run index moves to the run holding fc; false, changing nothing, when none does.
bool SetupDocParseStateForPAPX(DOCDocument* document, DocParseState* state, uint32_t fc);
bool SetupDocParseStateForCHPX(DOCDocument* document, DocParseState* state, uint32_t fc);
// info, the newest list info, numbers on from the nearest earlier one of its level that no
// shallower one separates from it.
void SetupCurrentListInfoIndex(DocParseState* state, CurrentListInfo* info);
// True when the run marks a special character; the picture location and fData are reset first,
// fOle2 and deleted only ever set. Any output may be null.
bool GetSpecialCharacterPictureInfo(const CHPX* run, uint32_t* pictureLocation, bool* fData, bool* fOle2,
                                    bool* deleted);

// The modifiers that make a paragraph mark the end of a table row of cellCount equal cells
// spanning 8522 twips, at the depth (1 in body text). Set again, each modifier is replaced.
void SetupRowEndParagraphProperties1(PX* run, int32_t depth, uint32_t cellCount);
// Words, non-space characters, spaces (a CR LF pair once) and paragraphs holding a non-space
// character; lines is always 0. 16-bit text is little-endian. Any output may be null.
bool GetTextStats(const uint8_t* text, uint32_t count, bool unicode, uint32_t* words, uint32_t* characters,
                  uint32_t* spaces, uint32_t* paragraphs, uint32_t* lines);
// A shape inside a group (no client anchor, a child anchor) gets its child anchor set from inches
// (576 units an inch, rounded half away from zero); any other shape is left alone. info is not
// consulted.
void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, Object* info);
void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, Object* info);
// 16 bytes of a newly generated identifier.
void SetupUID(uint8_t* buffer);

}  // namespace DocHelper
}  // namespace tsr
