#include "CloudSDK/Services/Alfresco/AlfrescoItems.h"

#include <string>

#include "CloudSDK/Services/Alfresco/AlfrescoSDKService.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

bool AlfrescoDocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const AlfrescoDocBase*>(other);
    return CloudSameIdentifier(m_psId.get(), base ? base->m_psId.get() : nullptr);
}

AlfrescoFSFolder::AlfrescoFSFolder(StorageService* service, CloudBaseItem* parent)
    : AlfrescoDocBase(service, parent, nullptr, nullptr, true) {}

void AlfrescoFSFolder::setProperties(AlfrescoNode* node) {
    if (!node) return;
    setItemName(node->name.get());
    setM_psDescription(node->summary.get());
    setM_pAlfrescoNode(node);
    setM_psId(node->identifier.get());
}

CloudBaseItem* AlfrescoFSFolder::GetItemWithFilename(const String* path, bool fileOnly) const {
    return CloudEntryWithFilename<AlfrescoFSDocument>(m_pSubEntries.get(), path, fileOnly);
}

bool AlfrescoFSFolder::EnsureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = true;
    m_pSubEntries->removeAllObjects();
    if (auto* owner = dynamic_cast<AlfrescoSDKService*>(service())) owner->loadFolderContents(this);
    return true;
}

void AlfrescoFSFolder::RemoveItem(const CloudBaseItem* item) {
    auto* gone = dynamic_cast<const AlfrescoDocBase*>(item);
    const AlfrescoNode* goneNode = gone ? gone->m_pAlfrescoNode.get() : nullptr;
    if (!goneNode || !goneNode->identifier) return;
    for (uint32_t i = 0; i < m_pSubEntries->count(); ++i) {
        auto* entry = cast<AlfrescoDocBase>(m_pSubEntries->objectAtIndex(i));
        const AlfrescoNode* node = entry ? entry->m_pAlfrescoNode.get() : nullptr;
        if (node && node->identifier && node->identifier->isEqual(goneNode->identifier.get())) {
            m_pSubEntries->removeObjectAtIndex(i);
            return;
        }
    }
}

AlfrescoFSDocument::AlfrescoFSDocument(StorageService* service, CloudBaseItem* parent)
    : AlfrescoDocBase(service, parent, nullptr, nullptr, false) {}

void AlfrescoFSDocument::setProperties(AlfrescoNode* node) {
    if (!node) return;
    setItemName(CR::GetFileStubEx(node->name.get()).get());
    Ref<String> extension = CR::GetFileExtension(node->name.get());
    setItemExtension(extension ? extension.get() : String::fromUTF8("").get());
    setFileSize(node->contentLength);
    if (node->modifiedAt) setModifiedTime(node->modifiedAt);
    setM_psDescription(node->summary.get());
    setM_pAlfrescoNode(node);
}

int32_t SortAlfrescoHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<AlfrescoFSFolder>(a, b); }

}  // namespace tsr
