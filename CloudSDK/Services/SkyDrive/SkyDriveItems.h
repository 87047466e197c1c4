#pragma once
// The items of a SkyDrive account, each carrying the service's id of the file or folder (the top
// folder's is "me/skydrive"), the order a folder's entries are shown in, and the records that
// travel with each request as its state and pick how its answer continues.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class SkyDriveDocBase : public CloudBaseItem {
public:
    using CloudBaseItem::CloudBaseItem;
    // Ids compare without case; two items without one are the same item.
    bool IsSameAs(const CloudBaseItem* other) const override;
    String* GetPath() const { return m_psId.get(); }

    Ref<String> m_psId;
};

class SkyDriveFolder : public SkyDriveDocBase {
public:
    SkyDriveFolder(StorageService* service, CloudBaseItem* parent);
    static Ref<SkyDriveFolder> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<SkyDriveFolder>(service, parent);
    }
    // The request path of the folder's entries: the id (encoded) and "/files".
    Ref<String> GetFilesPath() const;
    bool EnsureSubItemsAreLoaded(bool* loading) override;
    void RemoveItem(const CloudBaseItem* item);

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class SkyDriveDocument : public SkyDriveDocBase {
public:
    SkyDriveDocument(StorageService* service, CloudBaseItem* parent);
    static Ref<SkyDriveDocument> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<SkyDriveDocument>(service, parent);
    }
    // The request path of the file's bytes: the id (encoded) and "/content".
    Ref<String> GetContentPath() const;
};

// Folders first, then the names without extension.
class SortSkyDriveHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

// --- the records a request carries as its state ---

class SkyDriveOperationHelper : public Object {
public:
    Ref<SkyDriveDocBase> m_pDocBase;
};

class SkyDriveCreateFolderHelper : public SkyDriveOperationHelper {
public:
    Ref<String> m_psFolderName;
};

class SkyDriveDeleteFolderHelper : public SkyDriveOperationHelper {};
class SkyDriveDeleteFileHelper : public SkyDriveOperationHelper {};

class SkyDriveRenameFileHelper : public SkyDriveOperationHelper {
public:
    Ref<String> m_psNewName;
};

// The bytes arrive in a temporary file beside the local copy, which takes its place only when
// the whole file has come.
class SkyDriveDownloadFileHelper : public SkyDriveOperationHelper {
public:
    ~SkyDriveDownloadFileHelper() override;
    std::string m_sPartialPath;
};

class SkyDriveUploadFileHelper : public SkyDriveOperationHelper {
public:
    Ref<String> m_psFilename;
    Ref<Data> m_pData;
    bool m_bIsNewFile = false;
    bool m_bFetchingProperties = false;
    SkyDriveFolder* m_pParentFolder = nullptr;  // not retained: the tree holds it
};

}  // namespace tsr
