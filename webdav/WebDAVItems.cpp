#include "webdav/WebDAVItems.h"

#include <thread>

#include "CloudSDK/Services/CloudRirizoReruzu_Sort.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "webdav/WebDAVHelper.h"
#include "webdav/WebDAVService.h"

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
        std::thread([service, self] { service->loadFolderFilesInThread(self); }).detach();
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

void WebDAVHelper::SortWebDAVItems(MutableArray* items) {
    if (!items) return;
    Ref<WebDAVCloudSortHelper> sorter = make<WebDAVCloudSortHelper>();
    CR::QuickSortArray(items, sorter);
}

}  // namespace tsr
