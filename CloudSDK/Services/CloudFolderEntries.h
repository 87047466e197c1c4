#pragma once
// What the adapters whose folders hold their loaded children in an array share: whether a child
// of a kind has a full name, removing the child with an item's path, finding a child by file name,
// comparing identifiers, and the order of children.
#include <cstdint>
#include <string>
#include <vector>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Files.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

// True when an entry of the asked kind (FolderItem or DocumentItem) has a full name equal to
// name, case aside.
template <class FolderItem, class DocumentItem>
bool CloudEntriesHoldName(const MutableArray* entries, const String* name, bool isFolder) {
    if (!entries || !name) return false;
    for (uint32_t i = 0; i < entries->count(); ++i) {
        Object* entry = entries->objectAtIndex(i);
        auto* item = isFolder ? static_cast<CloudBaseItem*>(cast<FolderItem>(entry))
                              : static_cast<CloudBaseItem*>(cast<DocumentItem>(entry));
        if (item && CloudRirizoReruzu::MatchStringNoCase(item->GetFullName().get(), name)) return true;
    }
    return false;
}

// Removes the first entry (of the adapter's base item class) whose GetPath equals the item's
// exactly, two missing paths counting as equal; nothing when none matches.
template <class BaseItem>
void CloudRemoveEntryWithPath(MutableArray* entries, const CloudBaseItem* item) {
    auto* gone = dynamic_cast<const BaseItem*>(item);
    if (!entries || !gone) return;
    for (uint32_t i = 0; i < entries->count(); ++i) {
        auto* entry = cast<BaseItem>(entries->objectAtIndex(i));
        if (!entry) continue;
        const String* mine = entry->GetPath();
        const String* theirs = gone->GetPath();
        if ((!mine && !theirs) || (mine && theirs && mine->isEqual(theirs))) {
            entries->removeObjectAtIndex(i);
            return;
        }
    }
}

// The entry order of the adapters' folders: a folder (of the class FolderItem) before a document,
// otherwise the names by CloudRirizoReruzu::CompareStrings.
template <class FolderItem>
int32_t CloudCompareFoldersFirst(Object* a, Object* b) {
    const bool aFolder = cast<FolderItem>(a) != nullptr;
    const bool bFolder = cast<FolderItem>(b) != nullptr;
    if (aFolder && !bFolder) return -1;
    if (bFolder && !aFolder) return 1;
    auto* first = cast<CloudBaseItem>(a);
    auto* second = cast<CloudBaseItem>(b);
    return CloudRirizoReruzu::CompareStrings(first ? first->itemName() : nullptr,
                                             second ? second->itemName() : nullptr);
}

// The collation key of a name: two keys compare bytewise as CloudRirizoReruzu::CompareStrings
// compares their names.
std::string CloudFolderSortKey(const String* name);

// One entry's place in CloudCompareFoldersFirst's order, worked out once.
struct CloudFolderSortPlace {
    bool folder = false;
    bool nameless = false;  // no name, or an empty one: after every named entry of its kind
    std::string key;  // the name's collation key
};

// Reorders entries (one place for each, in their order) exactly as CloudRirizoReruzu::QuickSortArray
// with CloudCompareFoldersFirst orders them, names that tie included, comparing the places'
// collation keys instead of collating two names at every comparison.
void CloudSortByPlaces(MutableArray* entries, const std::vector<CloudFolderSortPlace>& places);

// Sorts entries into CloudCompareFoldersFirst<FolderItem>'s order, as QuickSortArray with it would.
// A folder's answer mostly arrives in that order already: a strictly rising run is left as it is
// for the cost of one comparison an entry; otherwise each name is collated once, not at each of
// the sort's comparisons (which made most of a listing's time for folders of thousands).
template <class FolderItem>
void CloudSortFoldersFirst(MutableArray* entries) {
    const uint32_t count = entries ? entries->count() : 0;
    bool ordered = true;
    for (uint32_t i = 1; i < count && ordered; ++i)
        ordered = CloudCompareFoldersFirst<FolderItem>(entries->objectAtIndex(i - 1), entries->objectAtIndex(i)) < 0;
    if (ordered) return;
    std::vector<CloudFolderSortPlace> places(count);
    for (uint32_t i = 0; i < count; ++i) {
        Object* entry = entries->objectAtIndex(i);
        places[i].folder = cast<FolderItem>(entry) != nullptr;
        const auto* item = cast<CloudBaseItem>(entry);
        const String* name = item ? item->itemName() : nullptr;
        places[i].nameless = CloudRirizoReruzu::IsEmptySafe(name);
        if (!places[i].nameless) places[i].key = CloudFolderSortKey(name);
    }
    CloudSortByPlaces(entries, places);
}

// The first entry (only those of the class DocumentItem when fileOnly) whose name and extension
// joined by "." equal the last component of path exactly; none when no entry does.
template <class DocumentItem>
CloudBaseItem* CloudEntryWithFilename(const MutableArray* entries, const String* path, bool fileOnly) {
    if (!entries || !path) return nullptr;
    const Ref<String> wanted = CloudRirizoReruzu::FileNameFromFilePath(path);
    const std::string last = wanted ? wanted->toUTF8() : std::string();
    for (uint32_t i = 0; i < entries->count(); ++i) {
        auto* entry = cast<CloudBaseItem>(entries->objectAtIndex(i));
        if (!entry || (fileOnly && !cast<DocumentItem>(entry))) continue;
        const std::string name = entry->itemName() ? entry->itemName()->toUTF8() : std::string();
        const std::string extension = entry->itemExtension() ? entry->itemExtension()->toUTF8() : std::string();
        if (name + "." + extension == last) return entry;
    }
    return nullptr;
}

// Two identifiers of the adapters' items: equal without case; two missing ones are the same.
inline bool CloudSameIdentifier(const String* mine, const String* theirs) {
    if (!mine) return !theirs;
    return theirs && CloudRirizoReruzu::MatchStringNoCase(mine, theirs);
}

}  // namespace tsr
