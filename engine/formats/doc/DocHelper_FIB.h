#pragma once
// DocHelper's reading and writing of the file information block and of its pair objects.
//
// No version of the format is refused: the counts of the block (csw, cslw, cbRgFcLcb) only steer
// the reader, and it fails only where one points past the stream. The writer writes the version's
// pair blocks (FIB::GetnFib) and pads the stream to a whole 512-byte sector.
#include <cstdint>

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;
class DocumentUIInfo;
class ErrorOb;
class FC_LCB;
class FCPGD;
class FCPGDOLD;

namespace DocHelper {

// Fills document->m_pFIB from offset 0 of the WordDocument stream. The table streams, the info
// and the error go to the decryption; either table stream may be absent. A short stream, or any
// exception, gives false with the fields read so far kept.
bool ReadFIB(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0, BaseBinaryInputStream* table1,
             DOCDocument* document, DocumentUIInfo* info, ErrorOb* error);
// Writes document->m_pFIB at the stream's position and records where cbMac went. After a failed
// write the rest is skipped, but the stream is padded all the same.
bool WriteFIB(DOCDocument* document, BaseBinaryOutputStream* stream);

// fc, then lcb. The reads raise "Read Error" at the end of the stream.
void ReadFCLCB(BaseBinaryInputStream* stream, FC_LCB* pair);
bool WriteFCLCB(BaseBinaryOutputStream* stream, const FC_LCB* pair);
// The Pgd pair, then the Bkd pair.
void ReadFCPGDOld(BaseBinaryInputStream* stream, FCPGDOLD* pairs);
bool WriteFCPGDOld(BaseBinaryOutputStream* stream, const FCPGDOLD* pairs);
// The Pgd, Bkd and Afd pairs.
void ReadFCPGD(BaseBinaryInputStream* stream, FCPGD* pairs);
bool WriteFCPGD(BaseBinaryOutputStream* stream, const FCPGD* pairs);

}  // namespace DocHelper
}  // namespace tsr
