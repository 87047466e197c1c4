#pragma once
// The items of a Huddle account and the records that travel with its requests as their state.
// Huddle is hypermedia: every workspace, folder and document is a resource carrying links (a
// relation and an address) for what may be done with it, and an item keeps the ones it needs. A
// link the resource does not offer stays none, and what it stands for cannot be done.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class HuddleDocBase : public CloudBaseItem {
public:
    using CloudBaseItem::CloudBaseItem;
    Ref<String> m_psId;  // the "self" link
    Ref<String> m_psCreateDocument;
    Ref<String> m_psCreateFolder;
    Ref<String> m_psDelete;
    bool m_bIsWorkspace = false;

    String* GetPath() const { return m_psId.get(); }
    bool IsSameAs(const CloudBaseItem* other) const override;
};

class HuddleFolder : public HuddleDocBase {
public:
    HuddleFolder(StorageService* service, CloudBaseItem* parent);
    static Ref<HuddleFolder> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<HuddleFolder>(service, parent);
    }
    Ref<String> GetFilesPath() const;
    bool EnsureSubItemsAreLoaded(bool* pending) override;
    void RemoveItem(const CloudBaseItem* item);
    // The first entry (documents only when fileOnly) whose "name.extension" is the last path
    // component of fileName.
    CloudBaseItem* GetItemWithFilename(const String* fileName, bool fileOnly) const;

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class HuddleDocument : public HuddleDocBase {
public:
    HuddleDocument(StorageService* service, CloudBaseItem* parent);
    static Ref<HuddleDocument> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<HuddleDocument>(service, parent);
    }
    Ref<String> GetContentPath() const;

    Ref<String> m_psEdit;
    Ref<String> m_psContent;
    Ref<String> m_psCreateVersion;
    Ref<String> m_psUpload;
};

// Folders first, then by name.
class SortHuddleHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

class HuddleOperationHelper : public Object {
public:
    HuddleOperationHelper(HuddleFolder* folder, HuddleDocument* fileItem) : m_pFileItem(fileItem), m_pFolder(folder) {}
    static Ref<HuddleOperationHelper> init(HuddleFolder* folder, HuddleDocument* fileItem) {
        return make<HuddleOperationHelper>(folder, fileItem);
    }
    Ref<HuddleDocument> m_pFileItem;
    Ref<HuddleFolder> m_pFolder;
};

class HuddleCreateFolderHelper : public HuddleOperationHelper {
public:
    HuddleCreateFolderHelper(const String* name, HuddleFolder* parent)
        : HuddleOperationHelper(parent, nullptr), m_psFolderName(name ? String::create(name->view()) : nullptr) {}
    static Ref<HuddleCreateFolderHelper> initWithFolderName(const String* name, HuddleFolder* parent) {
        return make<HuddleCreateFolderHelper>(name, parent);
    }
    Ref<String> m_psFolderName;
};

class HuddleDeleteFolderHelper : public HuddleOperationHelper {
public:
    explicit HuddleDeleteFolderHelper(HuddleFolder* folder) : HuddleOperationHelper(folder, nullptr) {}
};

class HuddleUploadFileHelper : public HuddleOperationHelper {
public:
    HuddleUploadFileHelper(HuddleDocument* fileItem, HuddleFolder* folder) : HuddleOperationHelper(folder, fileItem) {}
    Ref<String> m_psFilename;
    Ref<String> m_psTitle;
    Ref<Data> m_pData;
    int32_t m_uploadStage = 0;
    bool m_bIsNewFile = false;
};

class HuddleDownloadFileHelper : public HuddleOperationHelper {
public:
    explicit HuddleDownloadFileHelper(HuddleDocument* document) : HuddleOperationHelper(nullptr, document) {}
};

class HuddleDeleteFileHelper : public HuddleOperationHelper {
public:
    explicit HuddleDeleteFileHelper(HuddleDocument* document) : HuddleOperationHelper(nullptr, document) {}
};

class HuddleRenameFileHelper : public HuddleOperationHelper {
public:
    HuddleRenameFileHelper(HuddleDocument* document, const String* newName)
        : HuddleOperationHelper(nullptr, document), m_psNewName(newName ? String::create(newName->view()) : nullptr) {}
    Ref<String> m_psNewName;
    bool m_bFetchingResource = false;
};

}  // namespace tsr
