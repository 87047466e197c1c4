#include "engine/formats/doc/DocHelper_Tables.h"

#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/STTB.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {
namespace DocHelper {

bool ReadSTTB(BaseBinaryInputStream* stream, STTB* table, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    if (uint64_t(fc) + lcb > stream->GetLength() || !stream->SetOffset(fc)) return false;
    return table->Read(stream);
}

bool WriteSTTB(BaseBinaryOutputStream* stream, STTB* table, FC_LCB* pair, bool force) {
    const uint32_t start = stream->GetPosition();
    pair->m_fc = start;
    bool written = true;
    if (table && (force || table->GetEntryCount() > 0)) written = table->Write(stream);
    pair->m_lcb = stream->GetPosition() - start;
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
