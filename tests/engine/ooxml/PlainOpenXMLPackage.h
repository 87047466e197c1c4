#pragma once
// A package of the base class that records content types and saves every entry, as the format
// packages do, and zip archives built in memory from (name, bytes) pairs.
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_Write.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/ooxml/OpenXMLDocument.h"

namespace tsr::testing {

class PlainOpenXMLPackage : public OpenXMLDocument {
public:
    Ref<ContentTypes> CreateContentTypes() override { return make<ContentTypes>(this); }
    Ref<MutableArray> GetSaveZipFiles() override {
        Ref<MutableArray> list = OpenXMLDocument::GetSaveZipFiles();
        if (list && !AddAdditionalZipFiles(list.get())) return nullptr;
        return list;
    }
};

struct PackageEntry {
    std::string name;
    std::string bytes;
    bool compress = true;
};

inline Ref<MutableData> BuildPackageArchive(const std::vector<PackageEntry>& entries) {
    Ref<MutableArray> list = MutableArray::create();
    for (const PackageEntry& e : entries)
        list->addObject(ZipHelper::CreateZippedFile(String::fromUTF8(e.name).get(),
                                                    reinterpret_cast<const uint8_t*>(e.bytes.data()),
                                                    uint32_t(e.bytes.size()), e.compress));
    MemoryOutputStream stream(0);
    if (!ZipHelper::WriteZipFileToStream(&stream, list.get())) return nullptr;
    return stream.TakeData();
}

}  // namespace tsr::testing
