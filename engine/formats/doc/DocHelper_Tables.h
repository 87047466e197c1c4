#pragma once
// DocHelper's generic operations on the tables of the table stream: a table is found through its
// (fc, lcb) pair of the file information block, and a writer packs it at the stream's position
// and records that position and the bytes written in the pair.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class AtrdExtra;
class DOCDocument;
class Data;
class FC_LCB;
class GenericPLC;
class GenericSTTB;
class GenericUnknown;
class PLC;
class PLC_FLD;
class STTB;

namespace DocHelper {

// lcb 0 reads nothing and succeeds. A table recorded past the end of the stream fails without
// reading; otherwise the table reads itself at fc, appending to its entries. A stream that ends
// inside the table raises "Read Error".
bool ReadSTTB(BaseBinaryInputStream* stream, STTB* table, uint32_t fc, uint32_t lcb);
// fc := the position; the table (none writes nothing) is written only when it has an entry or
// force is set; lcb := the bytes written. Without force an empty table gets lcb 0.
bool WriteSTTB(BaseBinaryOutputStream* stream, STTB* table, FC_LCB* pair, bool force);

// Every reader below checks fc + lcb against the stream before it reads, so a pair that points
// past the table stream fails without allocating; lcb 0 reads nothing, leaves the holder as it
// was and succeeds.
bool ReadPLC(BaseBinaryInputStream* stream, PLC* plex, uint32_t fc, uint32_t lcb);
// A holder that is none receives a new plex of that element length first.
bool ReadGenericPLC(BaseBinaryInputStream* stream, Ref<GenericPLC>& holder, uint32_t fc, uint32_t lcb,
                    uint32_t elementLength);
bool ReadPLCFLD(BaseBinaryInputStream* stream, Ref<PLC_FLD>& holder, uint32_t fc, uint32_t lcb);
bool ReadGenericSTTBEx(BaseBinaryInputStream* stream, Ref<GenericSTTB>& holder, uint32_t fc, uint32_t lcb,
                       bool fourByteCount);
bool ReadGenericSTTB(BaseBinaryInputStream* stream, Ref<GenericSTTB>& holder, uint32_t fc, uint32_t lcb);
bool ReadUnknownType(BaseBinaryInputStream* stream, Ref<GenericUnknown>& holder, uint32_t fc, uint32_t lcb);
// The out buffer receives a copy of the lcb bytes at fc; it stays none for lcb 0.
bool ReadData(BaseBinaryInputStream* stream, Ref<Data>* out, uint32_t fc, uint32_t lcb);

// fc := the position; a present table writes itself; lcb := the bytes written. A table that is
// none, or a plex without elements, writes nothing and gets lcb 0.
bool WritePLC(BaseBinaryOutputStream* stream, PLC* plex, FC_LCB* pair);
bool WritePLCFLD(BaseBinaryOutputStream* stream, PLC_FLD* plex, FC_LCB* pair);
bool WriteUnknownType(BaseBinaryOutputStream* stream, const GenericUnknown* block, FC_LCB* pair);
// The position before the bytes goes to position when one is given.
bool WriteData(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t length, uint32_t* position);

// The comment authors: Xst after Xst while the position is inside the table; the last one may
// end past it. Absent or empty lists write nothing and leave the pair alone.
bool ReadGrpXstAtnOwners(BaseBinaryInputStream* stream, DOCDocument* document);
bool WriteGrpXstAtnOwners(BaseBinaryOutputStream* stream, DOCDocument* document);
bool ReadAtrdExtra(BaseBinaryInputStream* stream, DOCDocument* document);
bool WriteAtrdExtra(BaseBinaryOutputStream* stream, DOCDocument* document);

}  // namespace DocHelper
}  // namespace tsr
