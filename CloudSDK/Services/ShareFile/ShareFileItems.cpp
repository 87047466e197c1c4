#include "CloudSDK/Services/ShareFile/ShareFileItems.h"

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/ShareFile/ShareFileService.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

bool ShareFileDocBase::IsSameAs(const CloudBaseItem* other) const {
    auto* base = dynamic_cast<const ShareFileDocBase*>(other);
    if (!other) return false;
    const String* theirs = base ? base->m_psId.get() : nullptr;
    if (!m_psId) return !theirs;
    return theirs && CR::MatchStringNoCase(m_psId.get(), theirs);
}

ShareFileFolder::ShareFileFolder(StorageService* service, CloudBaseItem* parent)
    : ShareFileDocBase(service, parent, nullptr, nullptr, true) {}

bool ShareFileFolder::EnsureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = true;
    m_pSubEntries->removeAllObjects();
    if (auto* owner = dynamic_cast<ShareFileService*>(service())) owner->loadFolderContents(this);
    return true;
}

void ShareFileFolder::RemoveItem(const CloudBaseItem* item) {
    CloudRemoveEntryWithPath<ShareFileDocBase>(m_pSubEntries.get(), item);
}

ShareFileDocument::ShareFileDocument(StorageService* service, CloudBaseItem* parent)
    : ShareFileDocBase(service, parent, nullptr, nullptr, false) {}

int32_t SortShareFileHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<ShareFileFolder>(a, b); }

}  // namespace tsr
