/*
 * Sorts a folder's children by precomputed places instead of by the entries themselves. Each place
 * is wrapped in a small object the library's sort can handle, the sort records its moves in a
 * permutation, and that permutation is then applied to the real entries.
 */
#include "CloudSDK/Services/CloudFolderEntries.h"

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// A place as the sort's element: the same sort runs over the places as would over the entries.
class CloudFolderSortSlot : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    const CloudFolderSortPlace* m_pPlace = nullptr;
};

// CloudCompareFoldersFirst's answer for the entries, from their places.
class CloudFolderSortSlotHelper : public CloudSortHelper {
public:
    // The casts are unchecked, so this helper may only be given slots whose place is set.
    int32_t Compare(Object* a, Object* b) override {
        const CloudFolderSortPlace& first = *static_cast<const CloudFolderSortSlot*>(a)->m_pPlace;
        const CloudFolderSortPlace& second = *static_cast<const CloudFolderSortSlot*>(b)->m_pPlace;
        if (first.folder != second.folder) return first.folder ? -1 : 1;
        // Two nameless entries tie; a nameless one goes after a named one of the same kind.
        if (first.nameless || second.nameless) return first.nameless == second.nameless ? 0 : (first.nameless ? 1 : -1);
        const int order = first.key.compare(second.key);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
};

}  // namespace

std::string CloudFolderSortKey(const String* name) { return text::LocalizedSortKey(name->view()); }

void CloudSortByPlaces(MutableArray* entries, const std::vector<CloudFolderSortPlace>& places) {
    const uint32_t count = entries ? entries->count() : 0;
    // Places that don't match the entries one to one leave the order untouched. The lower limit
    // also keeps count - 1 below from wrapping at zero.
    if (count < 2 || places.size() != count) return;
    Ref<MutableArray> slots = MutableArray::create();
    slots->mutableObjects().reserve(count);
    for (const CloudFolderSortPlace& place : places) {
        Ref<CloudFolderSortSlot> slot = make<CloudFolderSortSlot>();
        // The slot points into the caller's vector, which must stay unchanged until the sort is
        // done.
        slot->m_pPlace = &place;
        slots->mutableObjects().push_back(std::move(slot));
    }
    std::vector<uint32_t> permutation(count);
    // Starts as the identity, each position naming its own entry.
    for (uint32_t i = 0; i < count; ++i) permutation[i] = i;
    Ref<CloudFolderSortSlotHelper> sorter = make<CloudFolderSortSlotHelper>();
    CloudRirizoReruzu::QuickSortArrayEx(slots, permutation.data(), sorter, 0, count - 1);
    CloudRirizoReruzu::RearrangeArray(entries, permutation.data());
}

}  // namespace tsr
