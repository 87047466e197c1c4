#pragma once
// The items of an Alfresco account: a top folder whose children are the user's sites, a folder
// per site whose children are its document library's, and the folders and documents below. Each
// carries the repository's node of what it stands for, handed back on every operation.
#include <cstdint>

#include "CloudSDK/Services/Alfresco/AlfrescoRepositoryClient.h"
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class AlfrescoDocBase : public CloudBaseItem {
public:
    using CloudBaseItem::CloudBaseItem;
    // Identifiers compare without case; two items without one are the same item.
    bool IsSameAs(const CloudBaseItem* other) const override;
    String* GetPath() const { return m_psId.get(); }

    String* m_psId_() const { return m_psId.get(); }
    void setM_psId(const String* id) { m_psId = id ? String::create(id->view()) : nullptr; }
    String* m_psDescription_() const { return m_psDescription.get(); }
    void setM_psDescription(const String* text) { m_psDescription = text ? String::create(text->view()) : nullptr; }
    AlfrescoNode* m_pAlfrescoNode_() const { return m_pAlfrescoNode.get(); }
    void setM_pAlfrescoNode(AlfrescoNode* node) { m_pAlfrescoNode = Ref<AlfrescoNode>(node); }

    Ref<String> m_psId;
    Ref<String> m_psDescription;
    Ref<AlfrescoNode> m_pAlfrescoNode;
};

class AlfrescoFSFolder : public AlfrescoDocBase {
public:
    AlfrescoFSFolder(StorageService* service, CloudBaseItem* parent);
    static Ref<AlfrescoFSFolder> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<AlfrescoFSFolder>(service, parent);
    }
    // A folder's name is the node's whole name: "Q3.reports" is not split.
    void setProperties(AlfrescoNode* node);
    // The first child (documents only when fileOnly) whose "name.extension" is the last path
    // component of path, case counting.
    CloudBaseItem* GetItemWithFilename(const String* path, bool fileOnly) const;
    bool EnsureSubItemsAreLoaded(bool* loading) override;
    // Removes the first child whose node has the item's node's identifier.
    void RemoveItem(const CloudBaseItem* item);

    Ref<MutableArray> m_pSubEntries = MutableArray::create();
};

class AlfrescoFSDocument : public AlfrescoDocBase {
public:
    AlfrescoFSDocument(StorageService* service, CloudBaseItem* parent);
    static Ref<AlfrescoFSDocument> initWithService(StorageService* service, CloudBaseItem* parent) {
        return make<AlfrescoFSDocument>(service, parent);
    }
    // Name and extension split at the last "."; size, date, summary and node from the node.
    void setProperties(AlfrescoNode* node);
};

// Folders first, then the names without extension.
class SortAlfrescoHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

}  // namespace tsr
