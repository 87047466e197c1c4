/*
 * Holds the base item's construction, its full name and its default answers. The capitalised
 * virtual questions forward to the plain methods of the same name, so a caller holding a base
 * pointer gets these defaults unless a derived class overrides the virtual one.
 */
#include "CloudSDK/Services/CloudBaseItem.h"

namespace tsr {

CloudBaseItem::CloudBaseItem(StorageService* service, CloudBaseItem* parentFolder, const String* name,
                             const String* extension, const String* mimeType, bool isFolder) {
    setItemName(name);
    setItemExtension(extension);
    // Only the provisional flag is set here; isFolder() goes on answering false until setIsFolder
    // is called.
    _isFolderTemp = isFolder;
    setItemMimeType(mimeType);
    _service = service;
    _parentFolder = parentFolder;
}

Ref<String> CloudBaseItem::itemFullName() const {
    // The platform's path-extension rule: an empty extension adds no ".".
    if (!_itemExtension || _itemExtension->length() == 0) return _itemName;
    // A missing name counts as empty, so the extension "txt" alone gives ".txt".
    std::u16string text(_itemName ? _itemName->view() : std::u16string_view());
    text.push_back(u'.');
    text.append(_itemExtension->view());
    return String::create(std::move(text));
}

bool CloudBaseItem::ensureSubItemsAreLoaded(bool* loading) {
    if (loading) *loading = false;
    return true;
}

bool CloudBaseItem::EnsureSubItemsAreLoaded(bool* loading) { return ensureSubItemsAreLoaded(loading); }

bool CloudBaseItem::ItemExistsInFolder(const String* name) { return itemExistsInFolder(name); }

bool CloudBaseItem::IsSameAs(const CloudBaseItem* other) const { return isSameAs(other); }

}  // namespace tsr
