#include "cli/XLSXFiles.h"

#include <vector>

#include "cli/DocumentLosses.h"

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXReaderWriter_KeptParts.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/Relationships.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/foundation/TextServices.h"

namespace tsr::XLSXFiles {

namespace {

// The part the package's own relationships name as its document (else the first they name), with
// the content type the package gives it: a package of no kind the program reads is described in
// the words of its own parts.
std::string mainPartOfPackage(const OpenXMLDocument* package) {
    const MutableArray* relationships =
        package->m_pRelationships ? package->m_pRelationships->m_pRelationships.get() : nullptr;
    const Relationship* main = nullptr;
    for (uint32_t i = 0; relationships && i < relationships->count(); ++i) {
        auto* relationship = dynamic_cast<Relationship*>(relationships->objectAtIndex(i));
        if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) continue;
        if (!main) main = relationship;
        if (relationship->m_psType && relationship->m_psType->view().ends_with(u"/officeDocument")) {
            main = relationship;
            break;
        }
    }
    if (!main) return "it names no main part";
    Ref<String> name = OpenXMLPackagePaths::ResolvePartName(String::literal(u"/").get(), main->m_psTarget.get());
    if (!name) return "it names no main part";
    XMLTag* types = package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument
                        ? package->m_pContentTypes->m_pXMLDocument->GetRootTag()
                        : nullptr;
    const std::u16string_view extension = name->view().substr(name->view().find_last_of(u'.') + 1);
    Ref<String> contentType;
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        XMLTag* type = types->GetSubTag(i);
        Ref<String> partName = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
        Ref<String> defaultExtension = type->GetUnquotedAttributeValue(String::literal(u"Extension").get());
        const bool named = partName && text::EqualIgnoringCase(partName->view(), name->view());
        if (named || (!contentType && defaultExtension && text::EqualIgnoringCase(defaultExtension->view(), extension)))
            contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        if (named) break;
    }
    return "its main part is " + name->toUTF8() +
           (contentType ? ", " + contentType->toUTF8() : std::string(", of no content type"));
}

PackageContent contentOfPackageData(const Data* data, std::string* mainPart) {
    if (!data) return PackageContent::Unreadable;
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!package->ReadFromData(data)) return PackageContent::Unreadable;
    if (XLSXReaderWriter::XLSXDocumentHasWorkbookPart(package.get())) return PackageContent::Workbook;
    if (mainPart) *mainPart = mainPartOfPackage(package.get());
    return PackageContent::OtherPackage;
}

std::string agileAttribute(const XMLTag* tag, const char16_t* name) {
    Ref<String> value = tag ? tag->GetUnquotedAttributeValue(String::create(std::u16string_view(name)).get()) : nullptr;
    return value ? value->toUTF8() : std::string();
}

}  // namespace

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSXReaderWriter::WorkbookFromXLSXFile(String::createFromUTF8(path), error, uiInfo);
}

bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSXReaderWriter::WorkbookToXLSXFile(workbook, String::createFromUTF8(path), error, uiInfo);
}

PackageContent ZipFileContent(const std::string& path, std::string* mainPart) {
    Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path));
    return contentOfPackageData(data.get(), mainPart);
}

PackageContent EncryptedFileContent(const std::string& path, const String* password, std::string* mainPart) {
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::createFromUTF8(path), nullptr);
    if (!file) return PackageContent::Unreadable;
    Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
    return contentOfPackageData(package.get(), mainPart);
}

std::string NamePartCounts(const WorkbookPartCounts& counts) {
    const DocumentLosses::LossItem losses[] = {
        {counts.charts, "chart", "charts"},
        {counts.comments, "comment", "comments"},
        {counts.pictures, "picture", "pictures"},
        {counts.tables, "table", "tables"},
        {counts.pivotTables, "pivot table", "pivot tables"},
    };
    return DocumentLosses::JoinLosses(losses);
}

std::string PartsNotCarriedOver(Workbook* workbook) {
    auto* modifier = workbook ? dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier()) : nullptr;
    if (!modifier) return std::string();
    return NamePartCounts(XLSXReaderWriter::CountPartsNotHeld(modifier->m_pXLSXDocument_.get()));
}

std::string ProtectionScheme(EncryptionInfoBase* info) {
    if (auto* agile = dynamic_cast<EncryptionInfoAgile*>(info)) {
        const XMLTag* key = agile->GetKeyDataTag();
        const std::string hash = agileAttribute(key, u"hashAlgorithm");
        const std::string bits = agileAttribute(key, u"keyBits");
        const std::string cipher = agileAttribute(key, u"cipherAlgorithm");
        return "Agile encryption (" + (hash.empty() ? std::string("unknown hash") : hash) + ", " +
               (cipher.empty() ? std::string("AES") : cipher) + (bits.empty() ? "" : "-" + bits) + ")";
    }
    if (auto* standard = dynamic_cast<EncryptionInfoStandard*>(info)) {
        const EncryptionHeader* header = standard->EncryptionHeader_.get();
        // The cipher is the one the header's algorithm names, or with none named the one the
        // flags name; the key size may be left at 0.
        const EncryptionHeaderFlags* flags = standard->EncryptionHeader_Flags.get();
        if (header && (header->AlgID == 0x6801 || (header->AlgID == 0 && flags && !flags->fAES)))
            return kStandardRC4Scheme;
        std::string cipher = "AES";
        if (header && header->KeySize != 0) cipher += "-" + std::to_string(header->KeySize);
        return "Standard encryption (SHA1, " + cipher + ")";
    }
    return "";
}

}  // namespace tsr::XLSXFiles
