#pragma once
// DocHelper's reading of the text and the property runs: the bin tables with their pages, then
// the text of every piece into one buffer of the in-memory DOC file, after which the runs and the
// pieces describe that buffer laid out contiguously from the first piece's position.
#include <cstdint>
#include <utility>
#include <vector>

namespace tsr {

class BaseBinaryInputStream;
class DOCDocument;
class ErrorOb;
class PLC;

namespace DocHelper {

// Both bin tables and their pages; a table or page outside its stream fails. Pages read before a
// failure stay in the bin table.
bool ReadFormattingInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document);
// ---- reading for the text alone
// The paragraph bin table and its pages only, as ReadFormattingInfo reads them; the character bin
// table stays empty.
bool ReadParagraphFormattingInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream,
                                 DOCDocument* document);
// ---- end of reading for the text alone
// The text, then the runs and pieces remapped to it. False for a piece table that does not
// describe the stories: CPs that go down, a piece whose bytes are not all in the stream, or
// fewer characters than the FIB's story counts need.
bool ReadText(BaseBinaryInputStream* wordDocument, DOCDocument* document, ErrorOb* error);
// Why ReadText refused the pieces, as a sentence for the reader's error.
const char* DescribeTextRefusal(BaseBinaryInputStream* wordDocument, DOCDocument* document);
bool ReadNonComplexText(BaseBinaryInputStream* wordDocument, DOCDocument* document);
// ---- reading for printing
// As ReadText, for a document that is printed and dropped: when every piece has one width and the
// stream's bytes are at hand, the pieces are noted where they lie (m_TextInFile_) instead of
// copied, with the same checks; otherwise ReadText. The stream's bytes must outlive the document.
bool ReadTextForPrint(BaseBinaryInputStream* wordDocument, DOCDocument* document, ErrorOb* error);
// ---- end of reading for printing
// The character runs marked deleted under tracked changes (their own modifiers set
// sprmCFRMarkDel), as FC ranges in the file, in page order, read straight from the pages of the
// character bin table so that a read without character runs still knows them. A page or run that
// does not frame is passed over: what it holds is then printed, as before.
// Where symbols is given, the start FC of each run whose modifiers name a symbol (sprmCSymbol)
// goes there too, with the symbol's code.
std::vector<std::pair<uint32_t, uint32_t>> FindDeletedTextFCs(
    BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, const DOCDocument* document,
    std::vector<std::pair<uint32_t, uint16_t>>* symbols = nullptr,
    std::vector<std::pair<uint32_t, uint32_t>>* hidden = nullptr);
// Where hidden is given, the runs whose text is hidden (sprmCFVanish, their own over their
// character style's) go there as FC ranges too; through the pieces as read into the document's
// m_HiddenText_ as CP ranges, sorted, merged.
void SetHiddenTextCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint32_t>>& fcs);
// The hidden text as CP ranges, sorted and apart: from the character runs, or, for a document
// read without them, as noted at reading (m_HiddenText_).
std::vector<std::pair<uint32_t, uint32_t>> GetHiddenText(DOCDocument* document);
// What the plain text leaves out, as the pages do: the deleted and the hidden text, merged; a
// hidden paragraph, cell or row mark stays in, as the pages keep their paragraphs apart.
std::vector<std::pair<uint32_t, uint32_t>> GetTextLeftOutOfPlainText(DOCDocument* document);
// The ranges above through the pieces as read (before ReadText re-points them) into the
// document's m_DeletedText_: CP ranges, sorted, merged.
void SetDeletedTextCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint32_t>>& fcs);
// The symbols above through the pieces as read into the document's m_SymbolCharacters_.
void SetSymbolCharacterCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint16_t>>& fcs);
// The symbols of the text as (CP, code), sorted by CP: from the character runs, or, for a
// document read without them, as noted at reading (m_SymbolCharacters_).
std::vector<std::pair<uint32_t, uint16_t>> GetSymbolCharacters(DOCDocument* document);
// The text deleted under tracked changes as the document holds it now, as CP ranges, sorted and
// apart: from its character runs, which edits keep up to date, or, for a document read without
// them, the ranges noted at reading (m_DeletedText_).
std::vector<std::pair<uint32_t, uint32_t>> GetDeletedText(DOCDocument* document);
// Reads count characters of one piece at *offset in buffer, widening what was read so far when a
// 16-bit piece first comes after 8-bit ones.
void ReadNonComplexTextBlock(BaseBinaryInputStream* stream, DOCDocument* document, uint8_t* buffer, uint32_t count,
                             bool pieceIsUnicode, bool* documentIsUnicode, uint32_t* offset);
// Widens, in place and from the end, the count bytes before *offset (which doubles) through the
// 8-bit text table.
void ConvertANSIToUnicode(uint8_t* buffer, uint32_t* offset, uint32_t count);
// Characters covered by the piece table: its last CP minus its first (0 without pieces).
uint32_t GetFullDocumentTextLength(DOCDocument* document);
void UpdatePXs(DOCDocument* document);
// Maps every run of the bin table from its FCs in the file to the contiguous layout, piece by
// piece, so pieces stored out of byte order keep their runs. Run parts outside every piece are
// dropped, and runs that start after the last piece are clipped to its end.
void DoUpdatePXs(DOCDocument* document, PLC* binTable);
void UpdateClx(DOCDocument* document);

}  // namespace DocHelper
}  // namespace tsr
