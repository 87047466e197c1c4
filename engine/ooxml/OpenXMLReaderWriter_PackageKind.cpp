/*
 * Sorts an office package into word processing, workbook or presentation by searching the raw text
 * of its content types part, so no XML is parsed for that answer. The file variant reads the bytes
 * and hands them to the data variant, keeping one remembered answer per thread. Decryption yields
 * package bytes that the data variant can classify in turn. Finding the main part works on an
 * already loaded document instead: relationships give the part's name, then the content types root
 * gives its type.
 */
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/foundation/NativePath.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/Relationships.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/TextServices.h"

namespace tsr::OpenXMLReaderWriter {

// The codes are the decryption's own, named here so that callers need not reach the container.
static_assert(kPackageErrorNoPassword == MSOffCryptoHelper::kErrorNoPassword);
// A change of either code on the decryption side stops the build here instead of letting callers
// compare against a stale number.
static_assert(kPackageErrorWrongPassword == MSOffCryptoHelper::kErrorWrongPassword);

namespace {

// The content types part names the main part's type; the package's kind is the first main
// type found among these families.
OpenXMLPackageKind packageKindOfContentTypes(std::string_view types) {
    // Either mark is enough; the second catches vendor types such as those of macro-enabled files,
    // which lack the first.
    struct Family {
        OpenXMLPackageKind kind;
        const char* marks[2];
    };
    static constexpr Family kPackageFamilies[] = {
        {OpenXMLPackageKind::WordProcessing, {"wordprocessingml.", "ms-word."}},
        {OpenXMLPackageKind::Workbook, {"spreadsheetml.", "ms-excel."}},
        {OpenXMLPackageKind::Presentation, {"presentationml.", "ms-powerpoint."}},
    };
    // Families are tried in table order, so text holding main types of two families gives the
    // earlier family, wherever each stands in the text.
    for (const Family& family : kPackageFamilies) {
        for (const char* mark : family.marks) {
            // A hit on a secondary part only moves the search on: "wordprocessingml.styles+xml"
            // fails the test below, and a later "wordprocessingml.document.main+xml" passes it.
            for (size_t at = types.find(mark); at != std::string_view::npos; at = types.find(mark, at + 1)) {
                // Cutting at the closing quote keeps a "main+xml" of a later entry from counting
                // for this one; without a quote the rest of the text is taken.
                const size_t end = types.find('"', at);
                const std::string_view type = types.substr(at, end == std::string_view::npos ? end : end - at);
                if (type.find("main+xml") != std::string_view::npos) return family.kind;
            }
        }
    }
    return OpenXMLPackageKind::Other;
}

}  // namespace

OpenXMLPackageKind KindOfPackageData(const Data* data) {
    // The zip reader is given a 32-bit length, so longer data is refused before the cast below
    // could truncate it.
    if (!data || data->length() == 0 || data->length() > UINT32_MAX) return OpenXMLPackageKind::Unreadable;
    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(data->bytes(), uint32_t(data->length()));
    if (!zip) return OpenXMLPackageKind::Unreadable;
    ZippedFile* entry = zip->FindZippedFile(String::literal(u"[Content_Types].xml").get());
    Ref<Data> types = entry ? ZipHelper::Decompress(entry) : nullptr;
    // A missing entry and one that does not decompress both end here, as Other, because the
    // archive itself did open.
    if (!types) return OpenXMLPackageKind::Other;
    return packageKindOfContentTypes(
        std::string_view(reinterpret_cast<const char*>(types->bytes()), size_t(types->length())));
}

OpenXMLPackageKind KindOfPackageFile(const String* path) {
    // A command asks this of its input several times before reading it (the probe of each road
    // it may take): the file's last answer stands while the file is the one it was, read whole
    // once rather than each time.
    struct Known {
        std::string path;
        struct stat info {};
        OpenXMLPackageKind kind = OpenXMLPackageKind::Unreadable;
    };
    thread_local Known known;
    const std::string native = NativePath(path).value_or(std::string());
    struct stat info {};
    // The stat comes before the read, so the remembered details never describe a newer file than
    // the bytes that were classified.
    const bool stated = !native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    // Device and inode notice another file put under the same path, and the change time notices an
    // edit whose modification time was set back.
    if (stated && native == known.path && info.st_dev == known.info.st_dev && info.st_ino == known.info.st_ino &&
        info.st_size == known.info.st_size && info.st_mtim.tv_sec == known.info.st_mtim.tv_sec &&
        info.st_mtim.tv_nsec == known.info.st_mtim.tv_nsec && info.st_ctim.tv_sec == known.info.st_ctim.tv_sec &&
        info.st_ctim.tv_nsec == known.info.st_ctim.tv_nsec)
        return known.kind;
    Ref<Data> data = RirizoReruzu::ReadDataFromFile(path);
    const OpenXMLPackageKind kind = KindOfPackageData(data.get());
    // Unreadable is remembered like any other kind; a path that could not be stated clears the
    // memory, as nothing could later prove it unchanged.
    if (stated) known = {native, info, kind};
    else known = Known();
    return kind;
}

Ref<Data> DecryptPackageFile(const String* path, const String* password, ErrorOb* error) {
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(path, nullptr);
    // This return leaves error as the caller passed it.
    if (!file) return nullptr;
    Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, error);
    return Ref<Data>(package.get());
}

// The package must not be null, while its relationships and content types may be.
OpenXMLPackagePart MainPartOfPackage(const OpenXMLDocument* package) {
    const MutableArray* relationships =
        package->m_pRelationships ? package->m_pRelationships->m_pRelationships.get() : nullptr;
    const Relationship* main = nullptr;
    for (uint32_t i = 0; relationships && i < relationships->count(); ++i) {
        auto* relationship = dynamic_cast<Relationship*>(relationships->objectAtIndex(i));
        if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) continue;
        // The first usable relationship is only a fallback, and the loop goes on looking for the
        // document type.
        if (!main) main = relationship;
        // Comparing just the ending accepts both the transitional and the strict namespace of this
        // relationship type.
        if (relationship->m_psType && relationship->m_psType->view().ends_with(u"/officeDocument")) {
            main = relationship;
            break;
        }
    }
    OpenXMLPackagePart part;
    if (!main) return part;
    Ref<String> name = OpenXMLPackagePaths::ResolvePartName(String::literal(u"/").get(), main->m_psTarget.get());
    if (!name) return part;
    part.name = name;
    XMLTag* types = package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument
                        ? package->m_pContentTypes->m_pXMLDocument->GetRootTag()
                        : nullptr;
    // For "/word/document.xml" the last dot is at 14, giving "xml"; with no dot, npos + 1 wraps to
    // 0 and the whole name is used.
    const std::u16string_view extension = name->view().substr(name->view().find_last_of(u'.') + 1);
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        XMLTag* type = types->GetSubTag(i);
        Ref<String> partName = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
        Ref<String> defaultExtension = type->GetUnquotedAttributeValue(String::literal(u"Extension").get());
        const bool named = partName && text::EqualIgnoringCase(partName->view(), name->view());
        // An entry naming the part replaces a type taken from its extension and ends the loop, so
        // it wins in either order; among extension entries the first type found stays.
        if (named ||
            (!part.contentType && defaultExtension && text::EqualIgnoringCase(defaultExtension->view(), extension)))
            part.contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        if (named) break;
    }
    return part;
}

}  // namespace tsr::OpenXMLReaderWriter
