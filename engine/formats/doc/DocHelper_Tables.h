#pragma once
// DocHelper's generic operations on the tables of the table stream: a table is found through its
// (fc, lcb) pair of the file information block, and a writer packs it at the stream's position
// and records that position and the bytes written in the pair.
#include <cstdint>

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class FC_LCB;
class STTB;

namespace DocHelper {

// lcb 0 reads nothing and succeeds. A table recorded past the end of the stream fails without
// reading; otherwise the table reads itself at fc, appending to its entries. A stream that ends
// inside the table raises "Read Error".
bool ReadSTTB(BaseBinaryInputStream* stream, STTB* table, uint32_t fc, uint32_t lcb);
// fc := the position; the table (none writes nothing) is written only when it has an entry or
// force is set; lcb := the bytes written. Without force an empty table gets lcb 0.
bool WriteSTTB(BaseBinaryOutputStream* stream, STTB* table, FC_LCB* pair, bool force);

}  // namespace DocHelper
}  // namespace tsr
