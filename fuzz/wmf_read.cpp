// Windows-metafile reading of arbitrary bytes, then every record's length asked, as the player's
// walk over the records does; the same bytes also go through the bitmap reader alone.
#include <cstdint>

#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "platform/foundation/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::ErrorOb error;
    tsr::Ref<tsr::WMFObject> metafile = tsr::WMFHelper::ReadFromWMFData(data, uint32_t(size), &error);
    uint64_t total = 0;
    if (metafile) {
        if (metafile->m_pHeaderRecord) total += metafile->m_pHeaderRecord->GetLength();
        for (const auto& record : metafile->m_pRecords) {
            if (!record) __builtin_trap();
            total += record->GetLength();
        }
    }
    tsr::MemoryInputStream stream(data, uint32_t(size));
    tsr::DeviceIndependentBitmap dib;
    try {
        dib.ReadFromStream(&stream);
        total += dib.GetLength();
    } catch (const tsr::Exception&) {
    }
    return total == UINT64_MAX;
}
