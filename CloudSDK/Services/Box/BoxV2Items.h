#pragma once
// The items of a Box account: folders with their child lists and documents, each carrying Box's
// identifier of the file or folder (the only key by which the adapter addresses it; "0" is an
// account's top folder), and the order a folder's children are shown in.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class BoxV2DocBase : public CloudBaseItem {
public:
    using CloudBaseItem::CloudBaseItem;
    // Identifiers compare without case; two items without one are the same item.
    bool IsSameAs(const CloudBaseItem* other) const override;
    String* GetPath() const { return m_psId.get(); }

    Ref<String> m_psId;
    Ref<String> m_psDescription;
};

class BoxV2Folder : public BoxV2DocBase {
public:
    BoxV2Folder(StorageService* service, CloudBaseItem* parent);
    static Ref<BoxV2Folder> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<BoxV2Folder>(service, parent);
    }
    // The first child (documents only when fileOnly) whose "name.extension" is the last path
    // component of path.
    CloudBaseItem* GetItemWithFilename(const String* path, bool fileOnly) const;
    bool EnsureSubItemsAreLoaded(bool* loading) override;
    void removeItem(const CloudBaseItem* item);
    MutableArray* subEntries() const { return m_pSubEntries.get(); }
    void setM_pSubEntries(Ref<MutableArray> entries) { m_pSubEntries = std::move(entries); }

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class BoxV2Document : public BoxV2DocBase {
public:
    BoxV2Document(StorageService* service, CloudBaseItem* parent);
    static Ref<BoxV2Document> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<BoxV2Document>(service, parent);
    }
};

// Folders first, then the names without extension in the locale's order.
class SortBoxV2Helper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

}  // namespace tsr
