#pragma once
// The document item: one entry of the file list (a local file or folder, an entry on a storage
// service, or a document handed over as in-memory data) and, while an editor is open, the loaded
// engine document. Its file type and document type choose the editor, the reader and the writer.
//
// The item never shows a message: its operations answer booleans, and a load that needs a
// password says so through an out-flag.
#include <cstdint>

#include "Classes/OfficeSandboxDocument.h"
#include "Classes/SaveBackInfo.h"
#include "CloudSDK/Services/StorageService.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class ErrorOb;

// clang-format off
enum FileType : int32_t {
    FileTypeUnknown = -1,
    FileTypeXLS = 0,
    FileTypeXML = 1,
    FileTypeCSV = 2,
    // 3 has no name and is never produced.
    FileTypeDOC = 4,
    FileTypeTXT = 5,
    FileTypePPT = 6,
    FileTypePDF = 7,
    FileTypeONE = 8,
    FileTypeDOCX = 9,
    FileTypePPTX = 10,
    FileTypeXLSX = 11,
};

enum DocumentType : int32_t {
    DocumentTypeUnknown = -1,
    DocumentTypeWordProcessing = 0,
    DocumentTypeSpreadsheet = 1,
    DocumentTypePresentation = 2,
    DocumentTypeNotebook = 3,
};
// clang-format on

class ZozuraVerazEzazed : public Object {
public:
    // A reader's error codes that make a load ask for a password.
    static constexpr int32_t kErrorPasswordNeeded = 0x8000;
    static constexpr int32_t kErrorWrongPassword = 0x8002;
    static constexpr int32_t kErrorEncryptionUnsupported = 0x8003;

    ZozuraVerazEzazed() = default;
    ~ZozuraVerazEzazed() override;

    // ---- identity and type
    // Worked out from the current fields at every call: a file name wins over data.
    int32_t fileType() const;
    int32_t documentType() const;
    static int32_t documentTypeFromFileType(int32_t fileType);
    // Whether a read of the type can answer that a password is needed: only the binary and
    // package formats carry encryption; text, CSV, the XML workbook and the types not read never do.
    static bool fileTypeMayAskPassword(int32_t fileType);
    // By the extension of the path's last component, ignoring case; other extensions whose platform
    // type is text give FileTypeTXT.
    static int32_t fileTypeFromFilename(const String* path);
    // By the type identifier, ignoring case; only "public.plain-text" itself is text.
    static int32_t fileTypeFromDataType(const String* dataType);
    // Lower case without a dot; null for codes without one.
    static Ref<String> fileExtensionFromFileType(int32_t fileType);
    // "" (never null) for codes without one.
    static Ref<String> mimeTypeFromFileType(int32_t fileType);
    String* GetFilePath() const { return m_filename.get(); }
    bool isDataRef() const { return m_dataRef != nullptr; }
    bool isLoaded() const { return m_workbook != nullptr; }

    // ---- ordering: -1 when this item goes first, 1 when the other does, 0 when equal. Folders go
    // before documents and are ordered by file name.
    int32_t compareBySize(const ZozuraVerazEzazed* other) const;
    int32_t compareByModifiedTime(const ZozuraVerazEzazed* other) const;

    // ---- loading
    // True when loaded, when a fetch has started (asynchronous) or when a service started none.
    bool load(bool direct, bool* asynchronous, bool* requiresPassword);
    bool loadWorkbookFromFilename(const String* path, bool* requiresPassword);
    // error is never written; needsPassword is only ever set, never cleared.
    bool loadWorkbookFromData(const Data* data, const String* dataType, Ref<ErrorOb>* error, bool* needsPassword);
    // Lets go of the loaded document, the service's local copy and the password; the location stays.
    void unLoad();
    // Why the last load from a file or data failed, as the reader gave it; null when it loaded.
    const ErrorOb* loadFailure() const { return m_loadFailure.get(); }
    // That failure in words, the verdict every command gives the same file, as a sentence ("Damaged:
    // word/document.xml has no ZIP64 size in its local header."); null when neither the file nor
    // the reader names a cause.
    Ref<String> loadFailureText() const;

    // ---- platform document wrapper
    // Sets filename and, in a build that uses wrappers, makes a new wrapper for the path.
    void setSandboxFilename(const String* path);
    // The editor is told to close once the wrapper has closed; without a wrapper nothing happens.
    void closeSandboxDocument();
    // The save step of an item with a wrapper: the platform document saves over filename, the
    // saved pair is told whatever the outcome, and the answer is true at once. False without a
    // wrapper, which leaves the save to the item itself.
    bool saveThroughSandboxDocument();

    // ---- saving
    // Through the wrapper (true at once), into the in-memory data (true when the write gave data),
    // or into the local file, which then goes to the storage service whatever the local result.
    bool save();
    // Writes the loaded document by the item's file type (not the target's) to the temporary file,
    // keeps the old target as the newest version unless autosave, and puts the new content in its
    // place. The target holds either its old bytes or the new ones at every moment; saves of all
    // threads and processes of one user take turns.
    bool saveWorkbookToFilename(const String* target, bool autosave);
    // Whether the last save to a file that was there kept it as the newest version: a save that
    // could not copy it (a full disk) still puts the new content in place.
    bool lastSaveKeptVersion() const { return m_bLastSaveKeptVersion; }
    // What stopped the last save to a file, as the system's error (ENOSPC for a full disk), 0 when
    // it succeeded or the writer gave no cause; and whether it wanted to keep the file it replaced
    // as a version and could not.
    int lastSaveFailure() const { return m_iLastSaveFailure; }
    bool lastSaveLostVersion() const { return m_bLastSaveLostVersion; }
    // The last save's failure in words, with the folder it was for ("There is no space left in the
    // folder “Documents”."); a lost version is said apart (lastSaveLostVersionText).
    Ref<String> lastSaveFailureText() const;
    Ref<String> lastSaveLostVersionText() const;
    // The loaded document written in the format of the type identifier; null for any other.
    Ref<Data> saveWorkbookToDataWithType(const String* typeIdentifier, bool autosave);
    bool autosaveWithFilename(const String* path) { return saveWorkbookToFilename(path, true); }
    // The item's own data is not changed.
    Ref<Data> autosaveToData() { return saveWorkbookToDataWithType(m_dataType.get(), true); }
    // Records how a document that another application sent must go back to it.
    void setupSaveBackIfNecessary(const String* senderIdentifier, const String* scheme);
    // "last_saved.tmp" in the temporary folder.
    static Ref<String> temporarySavePath();

    // ---- file versions: version N of folder/stem.ext is folder/._N_stem.ext; 1 is the newest
    static Ref<String> versionedFilename(const String* path, uint32_t version);
    // The lowest free number from 1 to 9, or 10 when all nine exist.
    uint32_t nextVersionNumber() const;
    // New items for the versions 1 to 9 that exist, newest first.
    Ref<Array> fileVersions() const;
    // The N of a version item's name, 0 for any other name.
    uint32_t sheetVersion() const;
    // Shifts the versions up by one (version 10 dropped) and copies the file at path in as version 1.
    bool addFileVersion(const String* path);
    void dropNewestFileVersion();
    bool revertToVersion(uint32_t version);
    bool removeFileVersions();
    bool renameFileVersions(const String* oldPath, const String* newPath);

    // ---- accessors
    bool isFolder() const { return m_isFolder; }
    void setIsFolder(bool isFolder) { m_isFolder = isFolder; }
    bool copying() const { return m_copying; }
    void setCopying(bool copying) { m_copying = copying; }
    bool isNewFile() const { return m_isNewFile; }
    void setIsNewFile(bool isNewFile) { m_isNewFile = isNewFile; }
    MutableData* dataRef() const { return m_dataRef.get(); }
    void setDataRef(Ref<MutableData> dataRef) { m_dataRef = std::move(dataRef); }
    String* dataType() const { return m_dataType.get(); }
    void setDataType(Ref<String> dataType) { m_dataType = std::move(dataType); }
    String* name() const { return m_name.get(); }
    void setName(Ref<String> name) { m_name = std::move(name); }
    String* filename() const { return m_filename.get(); }
    void setFilename(Ref<String> filename) { m_filename = std::move(filename); }
    String* password() const { return m_password.get(); }
    void setPassword(Ref<String> password) { m_password = std::move(password); }
    StorageService* service() const { return m_service.get(); }
    void setService(Ref<StorageService> service);
    CloudBaseItem* cookie() const { return m_cookie.get(); }
    void setCookie(Ref<CloudBaseItem> cookie);
    Object* serviceFolder() const { return m_serviceFolder.get(); }
    void setServiceFolder(Ref<Object> serviceFolder) { m_serviceFolder = std::move(serviceFolder); }
    Date* modifiedTime() const { return m_modifiedTime.get(); }
    void setModifiedTime(Ref<Date> modifiedTime) { m_modifiedTime = std::move(modifiedTime); }
    OfficeSandboxDocument* sandboxDocument() const { return m_sandboxDocument.get(); }
    void setSandboxDocument(Ref<OfficeSandboxDocument> sandboxDocument);
    // A Workbook, a Document1, a PresentationDocument or a light-model Document.
    Object* workbook() const { return m_workbook.get(); }
    void setWorkbook(Ref<Object> workbook) { m_workbook = std::move(workbook); }
    SaveBackInfo* saveBack() const { return m_saveBack.get(); }
    void setSaveBack(Ref<SaveBackInfo> saveBack);
    float progress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress; }
    uint64_t fileSize() const { return m_fileSize; }
    void setFileSize(uint64_t fileSize) { m_fileSize = fileSize; }

private:
    // Lets go of a slide show that read only in part, as every command refuses it: opened, it
    // would show part of the file as the whole of it, and a save would lose the rest.
    void letGoOfWhatReadInPart();
    bool m_isFolder = false;
    bool m_copying = false;
    bool m_isNewFile = false;
    Ref<MutableData> m_dataRef;
    Ref<String> m_dataType;
    Ref<String> m_name;
    Ref<String> m_filename;
    Ref<String> m_password;
    Ref<ErrorOb> m_loadFailure;
    Ref<String> m_loadFailedPath;  // the file that failed; none for data
    bool m_bLoadReadInPart = false;  // the last load read a slide show only in part, and let it go
    bool m_bLastSaveKeptVersion = false;
    int m_iLastSaveFailure = 0;
    bool m_bLastSaveLostVersion = false;
    int m_iLastVersionFailure = 0;
    Ref<String> m_psLastSaveTarget;
    Ref<StorageService> m_service;
    Ref<CloudBaseItem> m_cookie;
    Ref<Object> m_serviceFolder;
    Ref<Date> m_modifiedTime;
    Ref<OfficeSandboxDocument> m_sandboxDocument;
    Ref<Object> m_workbook;
    Ref<SaveBackInfo> m_saveBack;
    float m_progress = 0.0f;
    uint64_t m_fileSize = 0;
};

}  // namespace tsr
