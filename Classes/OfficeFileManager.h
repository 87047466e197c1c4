#pragma once
// The application's one gateway to the file system, the settings store and the per-format
// document readers and writers. OfficeFileManager itself is abstract: apart from fileExistsAtPath
// every operation of its own does nothing and answers false, null or 0. defaultManager hands out
// the shared instance, always an iOSFileManager, which does the work.
//
// The per-format operations come in pairs: a class-level one, which the document item calls, and
// the instance operation it sends to the shared instance with the arguments unchanged. Reads answer
// a new document or null; saves answer true on success. The two spreadsheet-text reads take an
// out-parameter for an error text instead of an error object and options.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document;
class Document1;
class DocumentUIInfo;
class ErrorOb;
class PresentationDocument;
class PresentationUIInfo;
class Workbook;
class WorkbookUIInfo;

class OfficeFileManager : public Object {
public:
    // Made on the first call, never replaced or released.
    static OfficeFileManager* defaultManager();

    // ---- files and folders
    // Anything at the path, a folder included.
    bool fileExistsAtPath(const String* path);
    // isDirectory may be null.
    virtual bool fileExistsAtPathIsDirectory(const String* path, bool* isDirectory);
    // The error out-parameters, where given, receive the platform's message for a failure.
    virtual bool moveItemAtPathToPathError(const String* from, const String* to, Ref<String>* error);
    virtual bool removeItemAtPathError(const String* path, Ref<String>* error);
    virtual bool copyItemAtPathToPathError(const String* from, const String* to, Ref<String>* error);
    // Names only, in no promised order; null on failure.
    virtual Ref<Array> contentsOfDirectoryAtPathError(const String* path, Ref<String>* error);
    virtual bool createDirectoryAtPathAttributes(const String* path, const Dictionary* attributes);
    virtual Ref<Dictionary> fileAttributesAtPathTraverseLink(const String* path, bool traverseLink);
    virtual bool isWritableFileAtPath(const String* path);
    // Saving's durable steps (no half-written file ever stands under the target's name): the
    // regular file `replacement` takes the place of `target`, a missing target included but never
    // a folder, and a replaced file keeps its permission bits; the replacement is gone afterwards.
    virtual bool replaceFileAtPathWithFileAtPathError(const String* target, const String* replacement,
                                                      Ref<String>* error);
    // A copy of a regular file that appears whole or not at all; without replace, anything at `to`
    // fails it, as copyItemAtPathToPathError does.
    virtual bool copyFileDurablyAtPathToPathError(const String* from, const String* to, bool replace,
                                                  Ref<String>* error);

    // ---- folders
    virtual Ref<String> GetDocumentsFolder();
    // Not created here.
    virtual Ref<String> GetTemporaryFolder();

    // ---- settings (no defaults registered: a key never written reads as 0, false or null)
    virtual int32_t getIntegerSetting(const String* key);
    virtual void setIntegerSettingForKey(int32_t value, const String* key);
    virtual bool getBoolSetting(const String* key);
    virtual void setBoolSettingForKey(bool value, const String* key);
    virtual Ref<String> stringForKey(const String* key);
    virtual Ref<Object> objectForKey(const String* key);
    virtual void setObjectForKey(Object* object, const String* key);
    virtual Ref<Data> dataForKey(const String* key);
    virtual void removeObjectForKey(const String* key);
    virtual void synchronize();

    // ---- per-format instance operations
    virtual bool WPDocumentToDocFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    virtual bool WPDocument1ToDocXFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    virtual Ref<Document1> WPDocument1FromDocXFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
    virtual bool WritePresentationToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                            PresentationUIInfo* info);
    virtual Ref<PresentationDocument> ReadPresentationFromPPTFile(const String* path, ErrorOb* error,
                                                                  PresentationUIInfo* info);
    virtual bool PresentationToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                        PresentationUIInfo* info);
    virtual Ref<PresentationDocument> PresentationFromPPTXFile(const String* path, ErrorOb* error,
                                                               PresentationUIInfo* info);
    virtual bool WriteWorkbookToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info);
    virtual Ref<Workbook> ReadWorkbookFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* info);
    virtual bool WorkbookToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info);
    virtual Ref<Workbook> WorkbookFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* info);
    virtual bool WPDocumentToTextFile(Document* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    virtual Ref<Document> WPDocumentFromTextFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
    virtual Ref<Workbook> ReadWorkbookFromXMLFile(const String* path, Ref<String>* errorText);
    virtual Ref<Workbook> ReadWorkbookFromCSVFile(const String* path, Ref<String>* errorText);
    virtual Ref<Document1> WPDocumentFromDocFile(const String* path, ErrorOb* error, DocumentUIInfo* info);

    // ---- per-format class-level operations, through the shared instance
    static bool saveDocumentToDocFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    static Ref<Document1> documentFromDocFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
    static bool saveDocumentToDocXFile(Document1* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    static Ref<Document1> documentFromDocXFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
    static bool saveDocumentToPPTFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                      PresentationUIInfo* info);
    static Ref<PresentationDocument> documentFromPPTFile(const String* path, ErrorOb* error, PresentationUIInfo* info);
    static bool saveDocumentToPPTXFile(PresentationDocument* presentation, const String* path, ErrorOb* error,
                                       PresentationUIInfo* info);
    static Ref<PresentationDocument> documentFromPPTXFile(const String* path, ErrorOb* error, PresentationUIInfo* info);
    static bool saveDocumentToXLSFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info);
    static Ref<Workbook> documentFromXLSFile(const String* path, ErrorOb* error, WorkbookUIInfo* info);
    static bool saveDocumentToXLSXFile(Workbook* workbook, const String* path, ErrorOb* error, WorkbookUIInfo* info);
    static Ref<Workbook> documentFromXLSXFile(const String* path, ErrorOb* error, WorkbookUIInfo* info);
    static bool saveDocumentToTextFile(Document* document, const String* path, ErrorOb* error, DocumentUIInfo* info);
    static Ref<Document> documentFromTextFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
    // Always null; the error text is left as the caller set it.
    static Ref<Workbook> documentFromXMLFile(const String* path, Ref<String>* errorText);
    // The error text is never filled: a failure shows only as a missing workbook.
    static Ref<Workbook> documentFromCSVFile(const String* path, Ref<String>* errorText);
};

}  // namespace tsr
