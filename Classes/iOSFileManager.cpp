/*
 * Forwards file, settings and document calls to the code that does the work, and keeps no state of
 * its own. File operations first turn the String path into a native path and then call the
 * platform store, which also fills in the error text. Settings calls share one store of user
 * defaults. Document calls hand the String path unconverted to the reader or writer of the format,
 * together with the caller's error object and options where that format takes them.
 */
#include "Classes/iOSFileManager.h"

#include <string>

#include "Classes/UI/UIFoundationFunctions.h"
#include "app/wordprocessor/light/PlainTextFiles.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/ppt/PPTReaderWriter.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/NativePath.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/CSVHelper.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformUserDefaults.h"

namespace tsr {
namespace {

namespace PS = platformstore;

// The settings methods below go through this one reference, so separate iOSFileManager objects
// read and write the same values.
PS::PlatformUserDefaults& appSettings() { return PS::PlatformUserDefaults::standard(); }

// Null and empty paths, and paths a C string cannot hold, name nothing.
std::string appNativePath(const String* path) { return path ? NativePath(path).value_or("") : std::string(); }

}  // namespace

bool iOSFileManager::fileExistsAtPathIsDirectory(const String* path, bool* isDirectory) {
    // A path that is null or cannot be converted does not stop the call: it arrives at the store
    // as an empty string, and the store's answer for that is returned. The other path methods here
    // work the same way.
    return PS::fileExists(appNativePath(path), isDirectory);
}
bool iOSFileManager::moveItemAtPathToPathError(const String* from, const String* to, Ref<String>* error) {
    return PS::moveItem(appNativePath(from), appNativePath(to), error);
}
bool iOSFileManager::removeItemAtPathError(const String* path, Ref<String>* error) {
    return PS::removeItem(appNativePath(path), error);
}
bool iOSFileManager::copyItemAtPathToPathError(const String* from, const String* to, Ref<String>* error) {
    return PS::copyItem(appNativePath(from), appNativePath(to), error);
}
Ref<Array> iOSFileManager::contentsOfDirectoryAtPathError(const String* path, Ref<String>* error) {
    return PS::contentsOfDirectory(appNativePath(path), error);
}
bool iOSFileManager::createDirectoryAtPathAttributes(const String* path, const Dictionary*) {
    // There is no error parameter, so a failure shows only in the returned bool.
    return PS::createDirectory(appNativePath(path), true);
}
Ref<Dictionary> iOSFileManager::fileAttributesAtPathTraverseLink(const String* path, bool) {
    return PS::attributesOfItem(appNativePath(path));
}
bool iOSFileManager::isWritableFileAtPath(const String* path) { return PS::isWritableFile(appNativePath(path)); }
bool iOSFileManager::replaceFileAtPathWithFileAtPathError(const String* target, const String* replacement,
                                                          Ref<String>* error) {
    // The argument order turns round here: this method takes the target first, the store takes the
    // replacement first. Target "a.doc" with replacement "a.tmp" becomes
    // replaceFileDurably("a.tmp", "a.doc"); keeping the caller's order would overwrite the wrong
    // file.
    return PS::replaceFileDurably(appNativePath(replacement), appNativePath(target), error);
}
bool iOSFileManager::copyFileDurablyAtPathToPathError(const String* from, const String* to, bool replace,
                                                      Ref<String>* error) {
    // Source first and destination second on both sides, unlike the replace call above.
    return PS::copyFileDurably(appNativePath(from), appNativePath(to), replace, error);
}

Ref<String> iOSFileManager::GetDocumentsFolder() {
    // Falls back to the temporary folder when the platform reports no documents folder. The
    // argument of value_or is evaluated in either case, so temporaryFolder() runs even when its
    // result is not used.
    return String::fromUTF8(PS::documentsFolder().value_or(PS::temporaryFolder()));
}

// Builds the path from the application's home folder and does not ask PS::temporaryFolder(), the
// fallback used by GetDocumentsFolder.
Ref<String> iOSFileManager::GetTemporaryFolder() {
    std::string folder = AppHomeFolder()->toUTF8();
    // Adds a slash only where one is lacking: "/a/b" and "/a/b/" both end as "/a/b/tmp". An empty
    // home folder gives the relative path "tmp", not "/tmp".
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return String::fromUTF8(folder + "tmp");
}

int32_t iOSFileManager::getIntegerSetting(const String* key) {
    // Going through uint32_t keeps the low 32 bits, so a wider stored value wraps and is not
    // clamped: 4294967295 reads as -1 and 4294967297 as 1.
    return static_cast<int32_t>(static_cast<uint32_t>(appSettings().integerForKey(key)));
}
void iOSFileManager::setIntegerSettingForKey(int32_t value, const String* key) { appSettings().setInteger(value, key); }
bool iOSFileManager::getBoolSetting(const String* key) { return appSettings().boolForKey(key); }
void iOSFileManager::setBoolSettingForKey(bool value, const String* key) { appSettings().setBool(value, key); }
Ref<String> iOSFileManager::stringForKey(const String* key) { return appSettings().stringForKey(key); }
Ref<Object> iOSFileManager::objectForKey(const String* key) { return appSettings().objectForKey(key); }
void iOSFileManager::setObjectForKey(Object* object, const String* key) { appSettings().setObject(object, key); }
Ref<Data> iOSFileManager::dataForKey(const String* key) { return appSettings().dataForKey(key); }
void iOSFileManager::removeObjectForKey(const String* key) { appSettings().removeObjectForKey(key); }
// None of the setters above calls this, so a caller that wants the store synchronized after a
// change has to ask for it.
void iOSFileManager::synchronize() { appSettings().synchronize(); }

bool iOSFileManager::WPDocumentToDocFile(Document1* document, const String* path, ErrorOb* error,
                                         DocumentUIInfo* info) {
    // The path is not passed through appNativePath here or in the other document methods, so a
    // null path reaches the reader or writer as null and not as an empty string.
    return DOCReaderWriter::DocumentToDOCFile(document, path, error, info);
}
bool iOSFileManager::WPDocument1ToDocXFile(Document1* document, const String* path, ErrorOb* error,
                                           DocumentUIInfo* info) {
    return DOCXReaderWriter::DocumentToDOCXFile(document, path, error, info);
}
Ref<Document1> iOSFileManager::WPDocument1FromDocXFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return DOCXReaderWriter::DocumentFromDOCXFile(path, error, info);
}
bool iOSFileManager::WritePresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                                PresentationUIInfo* info) {
    return PPTReaderWriter::PresentationToPPTFile(presentation, path, error, info);
}
Ref<PresentationDocument> iOSFileManager::ReadPresentationFromPPTFile(const String* path, ErrorOb* error,
                                                                      PresentationUIInfo* info) {
    return PPTReaderWriter::PresentationFromPPTFile(path, error, info);
}
bool iOSFileManager::PresentationToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                            PresentationUIInfo* info) {
    return PPTXReaderWriter::PresentationToPPTXFile(presentation, path, error, info);
}
Ref<PresentationDocument> iOSFileManager::PresentationFromPPTXFile(const String* path, ErrorOb* error,
                                                                   PresentationUIInfo* info) {
    return PPTXReaderWriter::PresentationFromPPTXFile(path, error, info);
}
bool iOSFileManager::WriteWorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error,
                                            WorkbookUIInfo* info) {
    return XLSReaderWriter::WorkbookToXLSFile(workbook, path, error, info);
}
Ref<Workbook> iOSFileManager::ReadWorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) {
    return XLSReaderWriter::WorkbookFromXLSFile(path, error, info);
}
bool iOSFileManager::WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info) {
    return XLSXReaderWriter::WorkbookToXLSXFile(workbook, path, error, info);
}
Ref<Workbook> iOSFileManager::WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) {
    return XLSXReaderWriter::WorkbookFromXLSXFile(path, error, info);
}
bool iOSFileManager::WPDocumentToTextFile(Document* document, const String* path, ErrorOb*, DocumentUIInfo*) {
    // With the error object left out, false is the caller's only sign that the text was not
    // written.
    return WriteDocumentToTextFile(document, path);
}
Ref<Document> iOSFileManager::WPDocumentFromTextFile(const String* path, ErrorOb*, DocumentUIInfo*) {
    return ReadDocumentFromTextFile(path);
}
Ref<Workbook> iOSFileManager::ReadWorkbookFromXMLFile(const String*, Ref<String>*) { return nullptr; }
Ref<Workbook> iOSFileManager::ReadWorkbookFromCSVFile(const String* path, Ref<String>*) {
    // The workbook reference is all the caller gets back; a message for the user has to come from
    // the caller itself.
    return CSVHelper::ReadWorkbookFromCSVFile(path);
}
Ref<Document1> iOSFileManager::WPDocumentFromDocFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return DOCReaderWriter::DocumentFromDOCFile(path, error, info);
}

}  // namespace tsr
