#pragma once
// Listing entries of a WebDAV server as storage items that also carry their address path, the
// folders that hold them, and their order in a listing.
#include "CloudSDK/Services/CloudBaseItem.h"
#include "CloudSDK/Services/CloudSortHelper.h"
#include "platform/foundation/Array.h"

namespace tsr {

class WebDAVItem : public CloudBaseItem {
public:
    // No content type, no service and no parent; the address is copied (none stays none).
    static Ref<WebDAVItem> init(const String* href, const String* name, const String* extension, bool isFolder);

    // Addresses equal without regard to case; two items without an address are the same.
    bool IsSameAs(const CloudBaseItem* other) const override;

    Ref<String> m_psHRef;
    Ref<String> m_psDomain;

protected:
    void initItem(const String* href, const String* name, const String* extension, bool isFolder);
};

class WebDAVFolder : public WebDAVItem {
public:
    static Ref<WebDAVFolder> init(StorageService* service, const String* href, const String* name,
                                  CloudBaseItem* parentFolder);
    ~WebDAVFolder() override;

    // Searches the entries and the folders below them for a document with the same address.
    bool RemoveDocument(const WebDAVItem* document);
    // Removes this very folder object wherever it stands below.
    void RemoveFolder(const WebDAVFolder* folder);
    // Empties the entries and has the service list the folder again on a thread of its own.
    bool EnsureSubItemsAreLoaded(bool* loading) override;

    Ref<MutableArray> m_pSubEntries;
};

class WebDAVDocument : public WebDAVItem {
public:
    static Ref<WebDAVDocument> init(const String* href, const String* name, const String* extension,
                                    CloudBaseItem* parentFolder);
};

// Folders first, then by name in the locale's order, nameless items last in their group.
class WebDAVCloudSortHelper : public CloudSortHelper {
public:
    int32_t Compare(Object* a, Object* b) override;
};

}  // namespace tsr
