#include "CloudSDK/Services/Box/BoxV2Items.h"

#include "CloudSDK/Services/Box/BoxV2Service.h"
#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

bool BoxV2DocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const BoxV2DocBase*>(other);
    return CloudSameIdentifier(m_psId.get(), base ? base->m_psId.get() : nullptr);
}

BoxV2Folder::BoxV2Folder(StorageService* service, CloudBaseItem* parent)
    : BoxV2DocBase(service, parent, nullptr, nullptr, true) {}

CloudBaseItem* BoxV2Folder::GetItemWithFilename(const String* path, bool fileOnly) const {
    return CloudEntryWithFilename<BoxV2Document>(m_pSubEntries.get(), path, fileOnly);
}

bool BoxV2Folder::EnsureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = true;
    m_pSubEntries->removeAllObjects();
    if (auto* owner = dynamic_cast<BoxV2Service*>(service())) owner->loadFolderContents(this);
    return true;
}

void BoxV2Folder::removeItem(const CloudBaseItem* item) {
    CloudRemoveEntryWithPath<BoxV2DocBase>(m_pSubEntries.get(), item);
}

BoxV2Document::BoxV2Document(StorageService* service, CloudBaseItem* parent)
    : BoxV2DocBase(service, parent, nullptr, nullptr, false) {}

int32_t SortBoxV2Helper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<BoxV2Folder>(a, b); }

}  // namespace tsr
