// Enhanced-metafile reading of arbitrary bytes, then every record's length asked, as the player's
// walk over the records does. The reader must answer an object (none only when a record answered
// NO, which no record does on bytes it could read) holding only complete records.
#include <cstdint>

#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::ErrorOb error;
    tsr::Ref<tsr::EMFObject> metafile = tsr::EMFHelper::ReadFromEMFData(data, uint32_t(size), &error);
    if (!metafile) __builtin_trap();
    if (!metafile->m_pHeaderRecord && !metafile->m_pRecords.empty()) __builtin_trap();
    uint64_t total = 0;
    if (metafile->m_pHeaderRecord) total += metafile->m_pHeaderRecord->GetLength();
    for (const auto& record : metafile->m_pRecords) {
        if (!record || record->Size_ < 8 || record->Size_ > size) __builtin_trap();
        total += record->GetLength();
    }
    return total == UINT64_MAX;
}
