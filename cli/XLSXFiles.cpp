#include "cli/XLSXFiles.h"

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/containers/EncryptionInfo.h"
#include "engine/containers/MSOffCryptoHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSXFiles {

namespace {

PackageContent contentOfPackageData(const Data* data) {
    if (!data) return PackageContent::Unreadable;
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!package->ReadFromData(data)) return PackageContent::Unreadable;
    return XLSXReaderWriter::XLSXDocumentHasWorkbookPart(package.get()) ? PackageContent::Workbook
                                                                        : PackageContent::OtherPackage;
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

PackageContent ZipFileContent(const std::string& path) {
    Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path));
    return contentOfPackageData(data.get());
}

PackageContent EncryptedFileContent(const std::string& path, const String* password) {
    Ref<CompoundFile> file = CompoundFileHelper::ReadCompoundFile(String::createFromUTF8(path), nullptr);
    if (!file) return PackageContent::Unreadable;
    Ref<MutableData> package = MSOffCryptoHelper::GetDecryptedData(file.get(), password, nullptr);
    return contentOfPackageData(package.get());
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
