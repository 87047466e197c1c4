/*
 * Reads and writes .xlsx workbooks through the engine, tells what a package contains without
 * building a workbook from it, and names the parts a workbook model does not hold. The two content
 * checks differ just in how they get the package bytes, from the file as it is or by decryption,
 * and share one classification. PartsNotCarriedOver depends on the modifier that a workbook keeps
 * from its package, and shares its wording with NamePartCounts.
 */
#include "cli/XLSXFiles.h"

#include <vector>

#include "cli/DocumentLosses.h"

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXReaderWriter_KeptParts.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_PackageKind.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSXFiles {

namespace {

// A package of no kind the program reads is described in the words of its own parts.
std::string mainPartOfPackage(const OpenXMLDocument* package) {
    const OpenXMLPackagePart main = OpenXMLReaderWriter::MainPartOfPackage(package);
    if (!main.name) return "it names no main part";
    return "its main part is " + main.name->toUTF8() +
           (main.contentType ? ", " + main.contentType->toUTF8() : std::string(", of no content type"));
}

// Null data and data that does not open as a package give the same answer, so callers need not
// check their read first. The workbook test comes before the main part is looked up, and mainPart
// is written for OtherPackage alone; in the other cases it keeps what the caller had in it.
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
    // A decryption that yields no data ends as Unreadable, the same answer as for decrypted bytes
    // that are not a package. The caller cannot tell the two apart from the result.
    Ref<Data> package = OpenXMLReaderWriter::DecryptPackageFile(String::createFromUTF8(path), password, nullptr);
    return contentOfPackageData(package.get(), mainPart);
}

// The order of this table is the order of the words in the message. Each row pairs a count with
// its singular and plural forms, so a new kind of part needs a row here to be named at all.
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
    // A null workbook, one without a modifier and one whose modifier is of another class all end
    // up as a null pointer here, and so as the empty string.
    auto* modifier = workbook ? dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier()) : nullptr;
    if (!modifier) return std::string();
    return NamePartCounts(XLSXReaderWriter::CountPartsNotHeld(modifier->m_pXLSXDocument_.get()));
}

}  // namespace tsr::XLSXFiles
