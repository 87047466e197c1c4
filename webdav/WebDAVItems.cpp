#include "webdav/WebDAVItems.h"

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/TextServices.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVService.h"
#include "webdav/WebDAVWorkers.h"

namespace tsr {

namespace CR = CloudRirizoReruzu;

void WebDAVItem::initItem(const String* href, const String* name, const String* extension, bool isFolder) {
    setItemName(name);
    setItemExtension(extension);
    setIsFolderTemp(isFolder);
    m_psHRef = href ? String::create(href->view()) : nullptr;
}

Ref<WebDAVItem> WebDAVItem::init(const String* href, const String* name, const String* extension, bool isFolder) {
    Ref<WebDAVItem> item = make<WebDAVItem>();
    item->initItem(href, name, extension, isFolder);
    return item;
}

bool WebDAVItem::IsSameAs(const CloudBaseItem* other) const {
    const WebDAVItem* item = cast<const WebDAVItem>(other);
    if (!item) return false;
    if (!m_psHRef) return !item->m_psHRef;
    if (!item->m_psHRef) return false;
    return CR::MatchStringNoCase(m_psHRef, item->m_psHRef);
}

Ref<WebDAVFolder> WebDAVFolder::init(StorageService* service, const String* href, const String* name,
                                     CloudBaseItem* parentFolder) {
    Ref<WebDAVFolder> folder = make<WebDAVFolder>();
    folder->initItem(href, name, nullptr, true);
    folder->setService(service);
    folder->m_pSubEntries = MutableArray::create();
    folder->setParentFolder(parentFolder);
    return folder;
}

WebDAVFolder::~WebDAVFolder() = default;

bool WebDAVFolder::RemoveDocument(const WebDAVItem* document) {
    if (!document || !m_pSubEntries) return false;
    for (uint32_t i = 0; i < m_pSubEntries->count(); ++i) {
        Object* entry = m_pSubEntries->objectAtIndex(i);
        if (WebDAVFolder* folder = cast<WebDAVFolder>(entry)) {
            if (folder->RemoveDocument(document)) return true;
            continue;
        }
        const WebDAVItem* item = cast<WebDAVItem>(entry);
        if (item && CR::MatchStringNoCase(item->m_psHRef, document->m_psHRef)) {
            m_pSubEntries->removeObjectAtIndex(i);
            return true;
        }
    }
    return false;
}

void WebDAVFolder::RemoveFolder(const WebDAVFolder* folder) {
    if (!m_pSubEntries) return;
    for (uint32_t i = 0; i < m_pSubEntries->count(); ++i) {
        WebDAVFolder* entry = cast<WebDAVFolder>(m_pSubEntries->objectAtIndex(i));
        if (!entry) continue;
        if (entry == folder) {
            m_pSubEntries->removeObjectAtIndex(i);
            return;
        }
        entry->RemoveFolder(folder);
    }
}

bool WebDAVFolder::EnsureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = true;
    if (m_pSubEntries) m_pSubEntries->removeAllObjects();
    if (Ref<WebDAVService> service = cast<WebDAVService>(this->service())) {
        Ref<WebDAVFolder> self(this);
        StartWebDAVWork([service, self] { service->loadFolderFilesInThread(self); }, service.get());
    }
    return true;
}

Ref<WebDAVDocument> WebDAVDocument::init(const String* href, const String* name, const String* extension,
                                         CloudBaseItem* parentFolder) {
    Ref<WebDAVDocument> document = make<WebDAVDocument>();
    document->initItem(href, name, extension, false);
    document->setParentFolder(parentFolder);
    return document;
}

int32_t WebDAVCloudSortHelper::Compare(Object* a, Object* b) {
    const CloudBaseItem* first = cast<CloudBaseItem>(a);
    const CloudBaseItem* second = cast<CloudBaseItem>(b);
    if (!first || !second) return first ? -1 : second ? 1 : 0;
    if (first->isFolderTemp() != second->isFolderTemp()) return first->isFolderTemp() ? -1 : 1;
    return CR::CompareStrings(first->itemName(), second->itemName());
}

namespace {

// An entry's place in the listing's order, worked out once: a listing of thousands of files makes
// tens of thousands of comparisons, and each one collating the two names again took a fifth of
// the listing's time.
class WebDAVSortPlace : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    bool m_bItem = false;
    bool m_bFolder = false;
    bool m_bNameless = false;
    std::string m_Key;  // the name's collation key
};

// WebDAVCloudSortHelper's order on the places: every answer is the one it gives for the items.
class WebDAVSortPlaceHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override {
        const auto* first = static_cast<const WebDAVSortPlace*>(a);
        const auto* second = static_cast<const WebDAVSortPlace*>(b);
        if (!first->m_bItem || !second->m_bItem) return first->m_bItem ? -1 : second->m_bItem ? 1 : 0;
        if (first->m_bFolder != second->m_bFolder) return first->m_bFolder ? -1 : 1;
        if (first->m_bNameless || second->m_bNameless)
            return first->m_bNameless == second->m_bNameless ? 0 : (first->m_bNameless ? 1 : -1);
        const int order = first->m_Key.compare(second->m_Key);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
};

}  // namespace

void WebDAVHelper::SortWebDAVItems(MutableArray* items) {
    const uint32_t count = items ? items->count() : 0;
    if (count == 0) return;
    Ref<MutableArray> places = MutableArray::create();
    places->mutableObjects().reserve(count);
    for (const Ref<Object>& entry : *items) {
        Ref<WebDAVSortPlace> place = make<WebDAVSortPlace>();
        if (const CloudBaseItem* item = cast<CloudBaseItem>(entry.get())) {
            place->m_bItem = true;
            place->m_bFolder = item->isFolderTemp();
            const String* name = item->itemName();
            place->m_bNameless = CR::IsEmptySafe(name);
            if (!place->m_bNameless) place->m_Key = text::LocalizedSortKey(name->view());
        }
        places->mutableObjects().push_back(std::move(place));
    }
    // The same sort over the places as over the items, so equal entries keep the order they had.
    std::vector<uint32_t> permutation(count);
    for (uint32_t i = 0; i < count; ++i) permutation[i] = i;
    Ref<WebDAVSortPlaceHelper> sorter = make<WebDAVSortPlaceHelper>();
    CR::QuickSortArrayEx(places, permutation.data(), sorter, 0, count - 1);
    CR::RearrangeArray(items, permutation.data());
}

}  // namespace tsr
