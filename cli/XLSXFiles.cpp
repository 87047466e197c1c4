#include "cli/XLSXFiles.h"

#include <vector>

#include "cli/DocumentLosses.h"

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipFile.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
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
    Ref<Data> package = OpenXMLReaderWriter::DecryptPackageFile(String::createFromUTF8(path), password, nullptr);
    return contentOfPackageData(package.get(), mainPart);
}

std::string PartsNotCarriedOver(const std::string& path) {
    Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path));
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!data || !package->ReadFromData(data.get()) || !package->m_pZipFile) return std::string();
    struct Kind {
        std::u16string_view contentType;  // of the parts counted, empty for pictures by folder
        DocumentLosses::LossItem loss;
    };
    Kind kinds[] = {
        {u"application/vnd.openxmlformats-officedocument.drawingml.chart+xml", {0, "chart", "charts"}},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml", {0, "comment", "comments"}},
        {u"", {0, "picture", "pictures"}},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml", {0, "table", "tables"}},
        {u"application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml",
         {0, "pivot table", "pivot tables"}},
    };
    const XMLTag* types = package->m_pContentTypes && package->m_pContentTypes->m_pXMLDocument
                              ? package->m_pContentTypes->m_pXMLDocument->GetRootTag()
                              : nullptr;
    for (uint32_t i = 0; types && i < types->GetSubTagCount(); ++i) {
        const XMLTag* type = types->GetSubTag(i);
        const Ref<String> contentType = type->GetUnquotedAttributeValue(String::literal(u"ContentType").get());
        const Ref<String> partName = type->GetUnquotedAttributeValue(String::literal(u"PartName").get());
        if (!contentType || !partName) continue;
        for (Kind& kind : kinds) {
            if (kind.contentType.empty() || contentType->view() != kind.contentType) continue;
            if (kind.contentType.ends_with(u"comments+xml")) {
                // A comments part holds each comment of its sheet.
                const Ref<XMLDocument> comments = package->GetXMLDocumentFromZippedFile(partName.get());
                const XMLTag* root = comments ? comments->GetRootTag() : nullptr;
                for (uint32_t j = 0; root && j < root->GetSubTagCount(); ++j) {
                    const XMLTag* list = root->GetSubTag(j);
                    if (list->NameView().ends_with(u"commentList")) kind.loss.count += list->GetSubTagCount();
                }
            } else {
                ++kind.loss.count;
            }
        }
    }
    for (const auto& object : *package->m_pZipFile->m_pZippedFiles) {
        auto* entry = dynamic_cast<ZippedFile*>(object.get());
        if (entry && entry->GetFilePath() && entry->GetFilePath()->view().starts_with(u"xl/media/"))
            ++kinds[2].loss.count;
    }
    std::vector<DocumentLosses::LossItem> losses;
    for (const Kind& kind : kinds) losses.push_back(kind.loss);
    return DocumentLosses::JoinLosses(losses);
}

}  // namespace tsr::XLSXFiles
