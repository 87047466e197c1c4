#pragma once
// The items of a Google Drive account as far as the user has browsed them: folders and documents
// holding the Drive file record last received for them, their file id (which is also their URI,
// the key of identity and the parent id of what is made in a folder) and their kind.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace tsr {

enum GDataKind : int32_t {
    GDataKindFolder = 1,
    GDataKindWordProcessing = 2,
    GDataKindSpreadsheet = 4,
    GDataKindPDF = 8,
    GDataKindPresentation = 16,
    GDataKindOther = 32,
};
constexpr uint32_t kGDataAllKinds = 63;

constexpr const char* kGDataFolderMimeType = "application/vnd.google-apps.folder";
constexpr const char* kGDataNativeDocument = "application/vnd.google-apps.document";
constexpr const char* kGDataNativeSpreadsheet = "application/vnd.google-apps.spreadsheet";
constexpr const char* kGDataNativePresentation = "application/vnd.google-apps.presentation";
constexpr const char* kGDataWordprocessingML =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
constexpr const char* kGDataSpreadsheetML = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
constexpr const char* kGDataPresentationML =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation";

// The kind of a record's "mimeType" (compared whole, case aside), the type passed out.
int32_t GDataKindFromFile(const Dictionary* file, Ref<String>* mimeType);
int32_t GDataKindFromMimeType(const String* mimeType);

class GDataDocBase : public CloudBaseItem {
public:
    GDataDocBase(StorageService* service, bool isFolder);

    Ref<MutableDictionary> m_pDriveFile;
    Ref<String> m_psURI_;
    Ref<String> m_psResourceID;
    int32_t m_iKind = 0;

    String* GetURI() const { return m_psURI_.get(); }
    void SetURI(const String* uri);
    void SetKind(int32_t kind) { m_iKind = kind; }
    String* GetResourceID() const { return m_psResourceID.get(); }
    void SetResourceID(const String* id);
    bool IsSameAs(const CloudBaseItem* other) const override;
};

class GDataFolder : public GDataDocBase {
public:
    explicit GDataFolder(StorageService* service) : GDataDocBase(service, true) {}
    static Ref<GDataFolder> init(StorageService* service) { return make<GDataFolder>(service); }

    MutableArray* entries();
    // Folders go in before the first document, documents at the end.
    void AddItem(CloudBaseItem* item);
    bool RemoveDocument(const GDataDocBase* document);
    bool RemoveFolder(const GDataFolder* folder);
    bool EnsureSubItemsAreLoaded(bool* pending) override;
    // Sorts the entries, and those of every sub-folder.
    void SortTree();

    Ref<MutableArray> m_pSubEntries;
};

class GDataDocument : public GDataDocBase {
public:
    explicit GDataDocument(StorageService* service) : GDataDocBase(service, false) {}
    static Ref<GDataDocument> init(StorageService* service) { return make<GDataDocument>(service); }
    // The kind, the extension it shows, and the MIME type.
    void SetKind(int32_t kind, const String* mimeType);
};

class GDataCloudSortHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

// An item built from a Drive file record (the listing's, an upload's, a new folder's): a folder for
// the folder kind, else a document with its kind, size and time; name, file id and record set.
// uriForEveryKind false leaves the URI empty for PDF and presentation kinds, as a listing does.
Ref<GDataDocBase> GDataItemFromFile(MutableDictionary* file, StorageService* service, bool uriForEveryKind);
// "modifiedDate" (RFC 3339) as a date; none for anything else.
Ref<Date> GDataDateFromText(const std::string& text);

}  // namespace tsr
