#pragma once
// The platform's file and settings store behind OfficeFileManager: the platform file manager,
// folder search and settings store of platform/store, and the engine's readers and writers.
#include "Classes/OfficeFileManager.h"

namespace tsr {

class iOSFileManager : public OfficeFileManager {
public:
    using OfficeFileManager::fileExistsAtPath;
    bool fileExistsAtPathIsDirectory(const String* path, bool* isDirectory) override;
    bool moveItemAtPathToPathError(const String* from, const String* to, Ref<String>* error) override;
    bool removeItemAtPathError(const String* path, Ref<String>* error) override;
    bool copyItemAtPathToPathError(const String* from, const String* to, Ref<String>* error) override;
    Ref<Array> contentsOfDirectoryAtPathError(const String* path, Ref<String>* error) override;
    // Makes every missing parent; the attributes are not applied (there are none to apply here).
    bool createDirectoryAtPathAttributes(const String* path, const Dictionary* attributes) override;
    // The item itself, a link not followed whatever the flag.
    Ref<Dictionary> fileAttributesAtPathTraverseLink(const String* path, bool traverseLink) override;
    bool isWritableFileAtPath(const String* path) override;
    bool replaceFileAtPathWithFileAtPathError(const String* target, const String* replacement,
                                              Ref<String>* error) override;
    bool copyFileDurablyAtPathToPathError(const String* from, const String* to, bool replace,
                                          Ref<String>* error) override;

    Ref<String> GetDocumentsFolder() override;
    Ref<String> GetTemporaryFolder() override;

    // The platform's integer, cut to 32 bits as the platform's int is.
    int32_t getIntegerSetting(const String* key) override;
    void setIntegerSettingForKey(int32_t value, const String* key) override;
    bool getBoolSetting(const String* key) override;
    void setBoolSettingForKey(bool value, const String* key) override;
    Ref<String> stringForKey(const String* key) override;
    Ref<Object> objectForKey(const String* key) override;
    void setObjectForKey(Object* object, const String* key) override;
    Ref<Data> dataForKey(const String* key) override;
    void removeObjectForKey(const String* key) override;
    void synchronize() override;

    bool WPDocumentToDocFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info) override;
    bool WPDocument1ToDocXFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info) override;
    Ref<Document1> WPDocument1FromDocXFile(const String* path, ErrorOb* error, DocumentUIInfo* info) override;
    bool WritePresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                    PresentationUIInfo* info) override;
    Ref<PresentationDocument> ReadPresentationFromPPTFile(const String* path, ErrorOb* error,
                                                          PresentationUIInfo* info) override;
    bool PresentationToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                PresentationUIInfo* info) override;
    Ref<PresentationDocument> PresentationFromPPTXFile(const String* path, ErrorOb* error,
                                                       PresentationUIInfo* info) override;
    bool WriteWorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info) override;
    Ref<Workbook> ReadWorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) override;
    bool WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info) override;
    Ref<Workbook> WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* info) override;
    // The error object and options are not read.
    bool WPDocumentToTextFile(Document* document, const String* path, ErrorOb* error, DocumentUIInfo* info) override;
    Ref<Document> WPDocumentFromTextFile(const String* path, ErrorOb* error, DocumentUIInfo* info) override;
    // Spreadsheet XML cannot be opened: always null, the error text untouched.
    Ref<Workbook> ReadWorkbookFromXMLFile(const String* path, Ref<String>* errorText) override;
    // The error text is left untouched.
    Ref<Workbook> ReadWorkbookFromCSVFile(const String* path, Ref<String>* errorText) override;
    Ref<Document1> WPDocumentFromDocFile(const String* path, ErrorOb* error, DocumentUIInfo* info) override;
};

}  // namespace tsr
