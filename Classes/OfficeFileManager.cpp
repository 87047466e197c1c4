#include "Classes/OfficeFileManager.h"

#include "Classes/iOSFileManager.h"
#include "app/wordprocessor/light/Document.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/spreadsheet/Workbook.h"

namespace tsr {

OfficeFileManager* OfficeFileManager::defaultManager() {
    static Ref<iOSFileManager> shared = make<iOSFileManager>();
    return shared.get();
}

// ===== the abstract store: only the existence test is its own ===================================

bool OfficeFileManager::fileExistsAtPath(const String* path) {
    bool isDirectory = false;
    return fileExistsAtPathIsDirectory(path, &isDirectory);
}

bool OfficeFileManager::fileExistsAtPathIsDirectory(const String*, bool*) { return false; }
bool OfficeFileManager::moveItemAtPathToPathError(const String*, const String*, Ref<String>*) { return false; }
bool OfficeFileManager::removeItemAtPathError(const String*, Ref<String>*) { return false; }
bool OfficeFileManager::copyItemAtPathToPathError(const String*, const String*, Ref<String>*) { return false; }
Ref<Array> OfficeFileManager::contentsOfDirectoryAtPathError(const String*, Ref<String>*) { return nullptr; }
bool OfficeFileManager::createDirectoryAtPathAttributes(const String*, const Dictionary*) { return false; }
Ref<Dictionary> OfficeFileManager::fileAttributesAtPathTraverseLink(const String*, bool) { return nullptr; }
bool OfficeFileManager::isWritableFileAtPath(const String*) { return false; }
bool OfficeFileManager::replaceFileAtPathWithFileAtPathError(const String*, const String*, Ref<String>*) {
    return false;
}
bool OfficeFileManager::copyFileDurablyAtPathToPathError(const String*, const String*, bool, Ref<String>*) {
    return false;
}
Ref<String> OfficeFileManager::GetDocumentsFolder() { return nullptr; }
Ref<String> OfficeFileManager::GetTemporaryFolder() { return nullptr; }
int32_t OfficeFileManager::getIntegerSetting(const String*) { return 0; }
void OfficeFileManager::setIntegerSettingForKey(int32_t, const String*) {}
bool OfficeFileManager::getBoolSetting(const String*) { return false; }
void OfficeFileManager::setBoolSettingForKey(bool, const String*) {}
Ref<String> OfficeFileManager::stringForKey(const String*) { return nullptr; }
Ref<Object> OfficeFileManager::objectForKey(const String*) { return nullptr; }
void OfficeFileManager::setObjectForKey(Object*, const String*) {}
Ref<Data> OfficeFileManager::dataForKey(const String*) { return nullptr; }
void OfficeFileManager::removeObjectForKey(const String*) {}
void OfficeFileManager::synchronize() {}

bool OfficeFileManager::WPDocumentToDocFile(Document1*, const String*, ErrorOb*, DocumentUIInfo*) { return false; }
bool OfficeFileManager::WPDocument1ToDocXFile(Document1*, const String*, ErrorOb*, DocumentUIInfo*) { return false; }
Ref<Document1> OfficeFileManager::WPDocument1FromDocXFile(const String*, ErrorOb*, DocumentUIInfo*) { return nullptr; }
bool OfficeFileManager::WritePresentationToPPTFile(PresentationDocument*, const String*, ErrorOb*,
                                                   PresentationUIInfo*) {
    return false;
}
Ref<PresentationDocument> OfficeFileManager::ReadPresentationFromPPTFile(const String*, ErrorOb*, PresentationUIInfo*) {
    return nullptr;
}
bool OfficeFileManager::PresentationToPPTXFile(PresentationDocument*, const String*, ErrorOb*, PresentationUIInfo*) {
    return false;
}
Ref<PresentationDocument> OfficeFileManager::PresentationFromPPTXFile(const String*, ErrorOb*, PresentationUIInfo*) {
    return nullptr;
}
bool OfficeFileManager::WriteWorkbookToXLSFile(Workbook*, const String*, ErrorOb*, WorkbookUIInfo*) { return false; }
Ref<Workbook> OfficeFileManager::ReadWorkbookFromXLSFile(const String*, ErrorOb*, WorkbookUIInfo*) { return nullptr; }
bool OfficeFileManager::WorkbookToXLSXFile(Workbook*, const String*, ErrorOb*, WorkbookUIInfo*) { return false; }
Ref<Workbook> OfficeFileManager::WorkbookFromXLSXFile(const String*, ErrorOb*, WorkbookUIInfo*) { return nullptr; }
bool OfficeFileManager::WPDocumentToTextFile(Document*, const String*, ErrorOb*, DocumentUIInfo*) { return false; }
Ref<Document> OfficeFileManager::WPDocumentFromTextFile(const String*, ErrorOb*, DocumentUIInfo*) { return nullptr; }
Ref<Workbook> OfficeFileManager::ReadWorkbookFromXMLFile(const String*, Ref<String>*) { return nullptr; }
Ref<Workbook> OfficeFileManager::ReadWorkbookFromCSVFile(const String*, Ref<String>*) { return nullptr; }
Ref<Document1> OfficeFileManager::WPDocumentFromDocFile(const String*, ErrorOb*, DocumentUIInfo*) { return nullptr; }

// ===== class-level operations: the shared instance, arguments unchanged =========================

bool OfficeFileManager::saveDocumentToDocFile(Document1* document, const String* path, ErrorOb* error,
                                              DocumentUIInfo* info) {
    return defaultManager()->WPDocumentToDocFile(document, path, error, info);
}
Ref<Document1> OfficeFileManager::documentFromDocFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return defaultManager()->WPDocumentFromDocFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToDocXFile(Document1* document, const String* path, ErrorOb* error,
                                               DocumentUIInfo* info) {
    return defaultManager()->WPDocument1ToDocXFile(document, path, error, info);
}
Ref<Document1> OfficeFileManager::documentFromDocXFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return defaultManager()->WPDocument1FromDocXFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                              PresentationUIInfo* info) {
    return defaultManager()->WritePresentationToPPTFile(presentation, path, error, info);
}
Ref<PresentationDocument> OfficeFileManager::documentFromPPTFile(const String* path, ErrorOb* error,
                                                                 PresentationUIInfo* info) {
    return defaultManager()->ReadPresentationFromPPTFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                               PresentationUIInfo* info) {
    return defaultManager()->PresentationToPPTXFile(presentation, path, error, info);
}
Ref<PresentationDocument> OfficeFileManager::documentFromPPTXFile(const String* path, ErrorOb* error,
                                                                  PresentationUIInfo* info) {
    return defaultManager()->PresentationFromPPTXFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToXLSFile(Workbook* workbook, const String* path, ErrorOb* error,
                                              WorkbookUIInfo* info) {
    return defaultManager()->WriteWorkbookToXLSFile(workbook, path, error, info);
}
Ref<Workbook> OfficeFileManager::documentFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) {
    return defaultManager()->ReadWorkbookFromXLSFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error,
                                               WorkbookUIInfo* info) {
    return defaultManager()->WorkbookToXLSXFile(workbook, path, error, info);
}
Ref<Workbook> OfficeFileManager::documentFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) {
    return defaultManager()->WorkbookFromXLSXFile(path, error, info);
}
bool OfficeFileManager::saveDocumentToTextFile(Document* document, const String* path, ErrorOb* error,
                                               DocumentUIInfo* info) {
    return defaultManager()->WPDocumentToTextFile(document, path, error, info);
}
Ref<Document> OfficeFileManager::documentFromTextFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    return defaultManager()->WPDocumentFromTextFile(path, error, info);
}
Ref<Workbook> OfficeFileManager::documentFromXMLFile(const String* path, Ref<String>* errorText) {
    return defaultManager()->ReadWorkbookFromXMLFile(path, errorText);
}
Ref<Workbook> OfficeFileManager::documentFromCSVFile(const String* path, Ref<String>* errorText) {
    return defaultManager()->ReadWorkbookFromCSVFile(path, errorText);
}

}  // namespace tsr
