#include "cli/WMFFiles.h"

#include <cstdio>

#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/String.h"

namespace tsr {

bool PrintWMFInfo(const std::string& path) {
    ErrorOb error;
    Ref<WMFObject> metafile = WMFHelper::ReadFromWMFFile(String::createFromUTF8(path).get(), &error);
    if (!metafile || !metafile->m_pHeaderRecord) {
        std::fprintf(stderr, "tessary: %s: damaged (the metafile header does not read)\n", path.c_str());
        return false;
    }
    std::printf("file: %s\nformat: Windows metafile (WMF)\n", path.c_str());
    if (auto* placeable = dynamic_cast<META_PLACEABLERecord*>(metafile->m_pHeaderRecord.get())) {
        const WMFRect& box = *placeable->BoundingBox;
        std::printf("header: placeable\nbounding box: left %d, top %d, right %d, bottom %d (%u units per inch)\n",
                    box.Left, box.Top, box.Right, box.Bottom, unsigned(placeable->Inch));
    } else {
        std::printf("header: metafile header only (no bounding box)\n");
    }
    const bool ended = !metafile->m_pRecords.empty() && metafile->m_pRecords.back()->RecordFunction == 0 &&
                       !dynamic_cast<META_HEADERRecord*>(metafile->m_pRecords.back().get());
    std::printf("records: %zu%s\n", metafile->m_pRecords.size(), ended ? "" : " (the file ends before META_EOF)");
    for (size_t i = 0; i < metafile->m_pRecords.size(); ++i) {
        const WMFRecordBase* record = metafile->m_pRecords[i].get();
        if (dynamic_cast<const META_HEADERRecord*>(record)) {
            std::printf("  %zu. META_HEADER\n", i + 1);
            continue;
        }
        const char* name = WMFRecordFunctionName(record->RecordFunction);
        std::printf("  %zu. 0x%04X %s\n", i + 1, unsigned(record->RecordFunction), name ? name : "?");
    }
    return std::fflush(stdout) == 0;
}

}  // namespace tsr
