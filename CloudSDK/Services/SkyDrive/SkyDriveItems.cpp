#include "CloudSDK/Services/SkyDrive/SkyDriveItems.h"

#include <unistd.h>

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveClient.h"
#include "CloudSDK/Services/SkyDrive/SkyDriveService.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

bool SkyDriveDocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const SkyDriveDocBase*>(other);
    const String* theirs = base ? base->m_psId.get() : nullptr;
    if (!m_psId) return !theirs;
    return theirs && CR::MatchStringNoCase(m_psId.get(), theirs);
}

SkyDriveFolder::SkyDriveFolder(StorageService* service, CloudBaseItem* parent)
    : SkyDriveDocBase(service, parent, nullptr, nullptr, true) {}

Ref<String> SkyDriveFolder::GetFilesPath() const {
    return String::fromUTF8(SkyDriveClient::pathForId(m_psId.get()) + "/files");
}

bool SkyDriveFolder::EnsureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = true;
    m_pSubEntries->removeAllObjects();
    if (auto* owner = dynamic_cast<SkyDriveService*>(service())) owner->loadFolderContents(this);
    return true;
}

void SkyDriveFolder::RemoveItem(const CloudBaseItem* item) {
    CloudRemoveEntryWithPath<SkyDriveDocBase>(m_pSubEntries.get(), item);
}

SkyDriveDocument::SkyDriveDocument(StorageService* service, CloudBaseItem* parent)
    : SkyDriveDocBase(service, parent, nullptr, nullptr, false) {}

Ref<String> SkyDriveDocument::GetContentPath() const {
    return String::fromUTF8(SkyDriveClient::pathForId(m_psId.get()) + "/content");
}

int32_t SortSkyDriveHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<SkyDriveFolder>(a, b); }

SkyDriveDownloadFileHelper::~SkyDriveDownloadFileHelper() {
    if (!m_sPartialPath.empty()) ::unlink(m_sPartialPath.c_str());
}

}  // namespace tsr
