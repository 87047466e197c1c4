/*
 * Implements the Huddle items: identity by id, the paths used for requests, and the loading and
 * searching of a folder's children. A folder does not fetch anything itself; it empties its
 * entries and asks the HuddleService that owns it to load them, so a search sees only what has
 * been loaded so far.
 */
#include "CloudSDK/Services/Huddle/HuddleItems.h"

#include "CloudSDK/Services/CloudFolderEntries.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/Huddle/HuddleService.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

namespace {

// Gives the caller a string of its own; null stays null.
Ref<String> huddleCopyOf(const String* text) { return text ? String::create(text->view()) : nullptr; }

}  // namespace

// Ids are compared without regard to case, so "Ab1" and "aB1" are the same item. An item without
// an id matches only when the other has none either.
bool HuddleDocBase::IsSameAs(const CloudBaseItem* other) const {
    if (!other) return false;
    auto* base = dynamic_cast<const HuddleDocBase*>(other);
    const String* theirs = base ? base->m_psId.get() : nullptr;
    if (!m_psId) return !theirs;
    return theirs && CR::MatchStringNoCase(m_psId.get(), theirs);
}

HuddleFolder::HuddleFolder(StorageService* service, CloudBaseItem* parent)
    : HuddleDocBase(service, parent, nullptr, nullptr, true) {}

Ref<String> HuddleFolder::GetFilesPath() const { return huddleCopyOf(m_psId.get()); }

// Starts a fresh load on every call, even when entries are held. Pending tells the caller that
// they are still to come.
bool HuddleFolder::EnsureSubItemsAreLoaded(bool* pending) {
    if (pending) *pending = true;
    m_pSubEntries->removeAllObjects();
    if (auto* owner = dynamic_cast<HuddleService*>(service())) owner->loadFolderContents(this);
    return true;
}

void HuddleFolder::RemoveItem(const CloudBaseItem* item) {
    CloudRemoveEntryWithPath<HuddleDocBase>(m_pSubEntries.get(), item);
}

CloudBaseItem* HuddleFolder::GetItemWithFilename(const String* fileName, bool fileOnly) const {
    if (!fileName) return nullptr;
    // Only the last path component counts: "docs/report.docx" finds the entry with name "report"
    // and extension "docx". The comparison is exact, including case.
    const Ref<String> wanted = CR::FileNameFromFilePath(fileName);
    const std::string last = wanted ? wanted->toUTF8() : std::string();
    for (uint32_t i = 0; i < m_pSubEntries->count(); ++i) {
        auto* entry = cast<CloudBaseItem>(m_pSubEntries->objectAtIndex(i));
        if (!entry || (fileOnly && !cast<HuddleDocument>(entry))) continue;
        const std::string name = entry->itemName() ? entry->itemName()->toUTF8() : std::string();
        const std::string extension = entry->itemExtension() ? entry->itemExtension()->toUTF8() : std::string();
        if (name + "." + extension == last) return entry;
    }
    return nullptr;
}

HuddleDocument::HuddleDocument(StorageService* service, CloudBaseItem* parent)
    : HuddleDocBase(service, parent, nullptr, nullptr, false) {}

Ref<String> HuddleDocument::GetContentPath() const { return huddleCopyOf(m_psContent.get()); }

// Folders come before documents.
int32_t SortHuddleHelper::Compare(Object* a, Object* b) { return CloudCompareFoldersFirst<HuddleFolder>(a, b); }

}  // namespace tsr
