#pragma once
// DocHelper's reading and writing of the font table at the place the file information block
// records for it.
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;

namespace DocHelper {

// Reads document->m_pFontTable from the table stream at fcSttbfffn; a length of 0 reads nothing
// and succeeds. A table recorded past the end of the stream, a refused table or any exception
// gives false.
bool ReadFontTable(BaseBinaryInputStream* tableStream, DOCDocument* document);
// Writes document->m_pFontTable at the stream's position, unaligned, and records that position
// and the bytes written as fcSttbfffn and lcbSttbfffn.
bool WriteFontTable(DOCDocument* document, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
