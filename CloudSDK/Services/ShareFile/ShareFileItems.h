#pragma once
// The items of a ShareFile folder tree and the records that travel with each request as its state.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class ShareFileService;

class ShareFileDocBase : public CloudBaseItem {
public:
    using CloudBaseItem::CloudBaseItem;
    Ref<String> m_psId;
    String* GetPath() const { return m_psId.get(); }
    bool IsSameAs(const CloudBaseItem* other) const override;
};

class ShareFileFolder : public ShareFileDocBase {
public:
    ShareFileFolder(StorageService* service, CloudBaseItem* parent);
    static Ref<ShareFileFolder> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<ShareFileFolder>(service, parent);
    }
    bool EnsureSubItemsAreLoaded(bool* loading) override;
    void RemoveItem(const CloudBaseItem* item);

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class ShareFileDocument : public ShareFileDocBase {
public:
    ShareFileDocument(StorageService* service, CloudBaseItem* parent);
    static Ref<ShareFileDocument> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<ShareFileDocument>(service, parent);
    }
};

// Folders first, then by name.
class SortShareFileHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

class ShareFileOperationHelper : public Object {
public:
    Ref<CloudBaseItem> m_pDocBase;
};
class ShareFetchAccountsFileHelper : public ShareFileOperationHelper {};
class ShareFileCreateFolderHelper : public ShareFileOperationHelper {
public:
    Ref<String> m_psFolderName;
};
class ShareFileDeleteFolderHelper : public ShareFileOperationHelper {};
class ShareFileDeleteFileHelper : public ShareFileOperationHelper {};
class ShareFileRenameFileHelper : public ShareFileOperationHelper {
public:
    Ref<String> m_psNewName;
};
class ShareFileDownloadFileHelper : public ShareFileOperationHelper {
public:
    bool m_bGettingLink = false;
};
class ShareFileUploadFileHelper : public ShareFileOperationHelper {
public:
    Ref<String> m_psFilename;
    Ref<Data> m_pData;
    bool m_bIsNewFile = false;
    CloudBaseItem* m_pFileItem = nullptr;  // owned by its folder
    int32_t m_uploadStage = 0;
};

}  // namespace tsr
