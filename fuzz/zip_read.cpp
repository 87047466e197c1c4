// Zip reading of arbitrary bytes, then decompression of every entry and a look-up by path, as
// the package layer does when it opens a document.
#include <cstdint>

#include "engine/containers/ZipHelper_Read.h"
#include "fuzz/FuzzZipLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::ZipFile> zip = tsr::ZipHelper::ReadZipFileFromData(data, uint32_t(size));
    if (!zip) return 0;
    for (const auto& object : *zip->m_pZippedFiles) {
        auto* entry = static_cast<tsr::ZippedFile*>(object.get());
        tsr::ZipHelper::Decompress(entry);
        zip->FindZippedFileEx(tsr::String::literal(u"/word").get(), entry->GetFilePath());
    }
    return 0;
}
