#pragma once
// DocHelper's routines beside the conversion's reading state: taking the next paragraph run,
// repositioning the run cursors, list-info indexes and picture characters; and the ones the
// conversion and the kept file's edits share: row-end properties of a new table row, text
// statistics, the child anchor of a shape inside a group, and new identifiers.
#include <cstdint>
#include <vector>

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
class TessaryObjectGroup;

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
// The character a run's symbol modifier puts in place of its text's stand-in (a "(" in the text
// stream; the symbol's code and face are sprmCSymbol's), or 0 where the run names none.
uint16_t SymbolCharacterOfRun(const CHPX* run);

// Where a row stands: its first cell boundary from the margin, its cells' left and right text
// margins and, where known, each cell's width, in twips (the usual form: the edge one margin left
// of the margin, the text at it, equal cells).
struct RowEdgeTwips {
    int16_t firstBoundary = -108;
    int16_t leftPadding = 108;
    int16_t rightPadding = 108;
    std::vector<int16_t> widths;
};
// The modifiers that make a paragraph mark the end of a table row of cellCount cells from the
// edge's first boundary, of the edge's widths where it gives one for each cell, else equal cells
// spanning 8522 twips, at the depth (1 in body text). Set again, each modifier is replaced.
void SetupRowEndParagraphProperties1(PX* run, int32_t depth, uint32_t cellCount, const RowEdgeTwips& edge = {});
// Words, non-space characters, spaces (a CR LF pair once) and paragraphs holding a non-space
// character; lines is always 0. 16-bit text is little-endian. Any output may be null.
bool GetTextStats(const uint8_t* text, uint32_t count, bool unicode, uint32_t* words, uint32_t* characters,
                  uint32_t* spaces, uint32_t* paragraphs, uint32_t* lines);
// A shape inside the group (no client anchor, a child anchor) has its box on the page, in inches,
// taken into the group's child space: each side of its child anchor becomes the coordinate the
// group shows nearest, through its child space stretched onto the floating item's rectangle that
// holds it (or onto its own child anchor inside an outer group). A move keeps the size shown; an
// extent runs from the stored near side. Any other shape, and a shape of a group with no child
// space or no such rectangle, is left alone. info is not consulted.
void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, Object* info, TessaryObjectGroup* group);
void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, Object* info,
                            TessaryObjectGroup* group);
// 16 bytes of a newly generated identifier.
void SetupUID(uint8_t* buffer);

}  // namespace DocHelper
}  // namespace tsr
