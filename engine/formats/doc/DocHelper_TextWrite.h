#pragma once
// DocHelper's writing of the text and its property runs on saving: one piece covering the whole
// text, the bin tables regrouped into 512-byte pages and written with page-number placeholders,
// then the text and the pages in the WordDocument stream, each page number filled in as its page
// is written. A paragraph run too large for a page moves its modifiers to the Data stream.
#include <cstdint>

namespace tsr {

class BaseBinaryOutputStream;
class DOCDocument;
class FKP;
class MutableArray;
class PLC;

namespace DocHelper {

// The highest page number the 22 bits of a bin-table entry hold: pages past it cannot be named.
constexpr uint32_t kDocMaxPageNumber = 0x3FFFFF;

// Replaces the piece plex by one piece over the whole text at DOCDocument::GetTextStart. False,
// the pieces left as they were, for an empty text (no piece can cover it) or for 8-bit text whose
// doubled offset does not fit the piece's 30 bits.
bool SetupClx(DOCDocument* document);
// Regroups both bin tables and writes them at the table stream's position with a zero placeholder
// per page number; sets their pairs and reserved5/reserved6 (the text's first and last FC). A
// table without runs is written with lcb 0 and no pages.
bool WriteFormatting(DOCDocument* document, BaseBinaryOutputStream* tableStream);
// The runs of the table in pages that need at most 512 bytes each, greedily in run order; a run
// too large for any page goes alone on one. A table without runs is left without pages.
void RedistributeFKPs(DOCDocument* document, PLC* binTable);
// The text's characters (1 or 2 bytes each), then zeros to the next multiple of 512.
bool WriteText(DOCDocument* document, BaseBinaryOutputStream* wordDocument);
// Each page at the next multiple of 512, its number written into its placeholder; the FIB's first
// page number and page count of the table (pnChpFirst and cpnBteChp, pnPapFirst and cpnBtePap)
// are set to those written. A page past kDocMaxPageNumber fails the write; after a failure no
// later page is numbered or written.
bool WriteCHPXs(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream);
bool WritePAPXs(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream,
                BaseBinaryOutputStream* dataStream);
// A page whose one run is too large: the run is written with sprmPHugePapx pointing at its
// modifiers, which go to the Data stream's position as a counted group.
bool WriteLargePAPXFKP(FKP* page, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* dataStream);
// The first layout of the pages of a new document, from FC 0x800: runs go on the current page
// until it is full. Paragraph runs too large alone move their modifiers to the Data stream.
void SetupCHPXFKPs(MutableArray* pxs, PLC* binTable);
void SetupPAPXFKPs(MutableArray* pxs, PLC* binTable, BaseBinaryOutputStream* dataStream);

}  // namespace DocHelper
}  // namespace tsr
