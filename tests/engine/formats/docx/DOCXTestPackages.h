#pragma once
// Small word-processing packages built in memory for the package and entry-point tests, and the
// entries of a saved archive read back.
#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "tests/engine/ooxml/PlainOpenXMLPackage.h"

namespace tsr::testing {

inline constexpr const char* kDOCXMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kDOCXRelationshipType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

inline std::string DOCXContentTypesXML(const std::string& overrides) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Default Extension=\"png\" ContentType=\"image/png\"/>" +
           overrides + "</Types>";
}

// kind: the content type after "application/vnd.openxmlformats-officedocument.".
inline std::string DOCXOverride(const std::string& part, const std::string& kind) {
    return "<Override PartName=\"" + part + "\" ContentType=\"application/vnd.openxmlformats-officedocument." + kind +
           "\"/>";
}

inline std::string DOCXMainOverride(const std::string& part = "/word/document.xml") {
    return DOCXOverride(part, "wordprocessingml.document.main+xml");
}

// Relationships of (id, kind after the relationship namespace, target).
inline std::string DOCXRelationshipsXML(const std::vector<std::vector<std::string>>& relationships) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& r : relationships)
        text +=
            "<Relationship Id=\"" + r[0] + "\" Type=\"" + kDOCXRelationshipType + r[1] + "\" Target=\"" + r[2] + "\"/>";
    return text + "</Relationships>";
}

inline std::string DOCXPackageRelsXML(const std::string& mainTarget = "word/document.xml") {
    return DOCXRelationshipsXML({{"rId1", "officeDocument", mainTarget}});
}

// A part whose root, with the main namespace bound to the prefix, holds the children.
inline std::string DOCXPartXML(const std::string& root, const std::string& children, const std::string& prefix = "w") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><" + prefix + ":" + root + " xmlns:" + prefix +
           "=\"" + kDOCXMainNamespace + "\">" + children + "</" + prefix + ":" + root + ">";
}

inline std::string DOCXDocumentXML(const std::string& paragraphText, const std::string& prefix = "w") {
    const std::string p = prefix + ":";
    return DOCXPartXML("document",
                       "<" + p + "body><" + p + "p><" + p + "r><" + p + "t>" + paragraphText + "</" + p + "t></" + p +
                           "r></" + p + "p></" + p + "body>",
                       prefix);
}

// Content types, package relationships and a main document of one paragraph.
inline std::vector<PackageEntry> DOCXMinimalEntries(const std::string& overrides = "") {
    return {{"[Content_Types].xml", DOCXContentTypesXML(DOCXMainOverride() + overrides)},
            {"_rels/.rels", DOCXPackageRelsXML()},
            {"word/document.xml", DOCXDocumentXML("Body text")}};
}

// The package read from the entries' archive; null when it does not read.
inline Ref<DOCXDocument> ReadDOCXPackage(const std::vector<PackageEntry>& entries) {
    Ref<MutableData> archive = BuildPackageArchive(entries);
    Ref<DOCXDocument> package = make<DOCXDocument>();
    if (!archive || !package->ReadFromData(archive.get())) return nullptr;
    return package;
}

// How many times the text holds what, overlapping matches counted.
inline size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A saved archive's entry names in order, and an entry's bytes as text ("" when it is missing).
class SavedArchive {
public:
    explicit SavedArchive(const Data* data)
        : m_zip(data ? ZipHelper::ReadZipFileFromData(data->bytes(), uint32_t(data->length())) : nullptr) {}

    bool valid() const { return m_zip != nullptr; }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        if (!m_zip) return result;
        for (const auto& object : *m_zip->m_pZippedFiles)
            result.push_back(static_cast<ZippedFile*>(object.get())->GetFilePath()->toUTF8());
        return result;
    }
    bool has(const std::string& name) const { return m_zip && m_zip->FindZippedFile(String::fromUTF8(name).get()); }
    std::string text(const std::string& name) const {
        ZippedFile* entry = m_zip ? m_zip->FindZippedFile(String::fromUTF8(name).get()) : nullptr;
        Ref<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
        return bytes ? std::string(reinterpret_cast<const char*>(bytes->bytes()), bytes->length()) : std::string();
    }

private:
    Ref<ZipFile> m_zip;
};

}  // namespace tsr::testing
