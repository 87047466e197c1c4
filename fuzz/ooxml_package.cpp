// An XML office package read from arbitrary bytes, as a format does when it opens a document:
// the content types and package relationships, every part and every relationships part parsed,
// every relationship's target resolved and loaded, the shared parts asked for, and the package
// saved to data with every other entry copied.
#include <cstdint>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "fuzz/FuzzZipLimits.h"

namespace {

class FuzzedPackage : public tsr::OpenXMLDocument {
public:
    tsr::Ref<tsr::ContentTypes> CreateContentTypes() override { return tsr::make<tsr::ContentTypes>(this); }
    tsr::Ref<tsr::MutableArray> GetSaveZipFiles() override {
        tsr::Ref<tsr::MutableArray> list = OpenXMLDocument::GetSaveZipFiles();
        if (list && !AddAdditionalZipFiles(list.get())) return nullptr;
        return list;
    }
};

// "/xl" for "xl/_rels/workbook.xml.rels", "" for "_rels/.rels": the folder its targets are read in.
tsr::Ref<tsr::String> relationshipsStartFolder(const tsr::String* name) {
    std::u16string_view path = name->view();
    if (!path.empty() && path.front() == u'/') path.remove_prefix(1);
    const size_t rels = path.rfind(u"_rels/");
    if (rels == std::u16string_view::npos || (rels > 0 && path[rels - 1] != u'/')) return nullptr;
    std::u16string folder = u"/";
    folder.append(path.substr(0, rels));
    if (!folder.empty() && folder.back() == u'/') folder.pop_back();
    return tsr::String::create(std::move(folder));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    auto package = tsr::make<FuzzedPackage>();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    if (!package->ReadFromData(bytes.get())) return 0;
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles) {
        auto* entry = static_cast<tsr::ZippedFile*>(object.get());
        tsr::Ref<tsr::XMLDocument> part = package->GetXMLDocumentFromZippedFile(entry->GetFilePath());
        tsr::Ref<tsr::String> start = relationshipsStartFolder(entry->GetFilePath());
        if (!part || !start) continue;
        tsr::Ref<tsr::Relationships> relationships = package->RelationshipsFromXML(part);
        for (const auto& r : *relationships->m_pRelationships) {
            auto* relationship = static_cast<tsr::Relationship*>(r.get());
            package->FindZippedFileForTarget(start.get(), relationship->m_psTarget.get());
            package->GetXMLDocumentFromRelationship(start.get(), relationship);
        }
    }
    package->GetAppDocPropsXMLDocument();
    package->GetCoreDocPropsXMLDocument();
    package->GetThemesXMLDocument();
    package->GetThemeRelationships();
    package->SaveToData();
    return 0;
}
