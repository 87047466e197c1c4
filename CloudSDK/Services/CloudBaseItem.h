#pragma once
// One file or folder of a storage account as the storage library holds it while the user browses.
// Every adapter derives its folders and documents from it. The item holds its texts (a copy of a
// mutable one) and its date; it does not own its service or its parent (the parent owns its
// children through the adapter's child list). The folder flag a browser reads is published only
// when the parent is listed.
#include <cstdint>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class StorageService;

class CloudBaseItem : public Object {
public:
    CloudBaseItem() = default;
    // Sets the name, the extension, the given folder flag, the content type, service and parent;
    // the published folder flag stays false until the parent is listed.
    CloudBaseItem(StorageService* service, CloudBaseItem* parentFolder, const String* name, const String* extension,
                  const String* mimeType, bool isFolder);
    // Without service and parent.
    CloudBaseItem(const String* name, const String* extension, const String* mimeType, bool isFolder)
        : CloudBaseItem(nullptr, nullptr, name, extension, mimeType, isFolder) {}
    // Without a content type.
    CloudBaseItem(StorageService* service, CloudBaseItem* parentFolder, const String* name, const String* extension,
                  bool isFolder)
        : CloudBaseItem(service, parentFolder, name, extension, nullptr, isFolder) {}

    // The name and the extension joined by "."; the bare name when the extension is absent or
    // empty (the platform's path-extension rule adds no "." for an empty one).
    Ref<String> itemFullName() const;

    // The base's answers for an item without children that equals nothing.
    bool ensureSubItemsAreLoaded(bool* loading);
    bool itemExistsInFolder(const String*) { return false; }
    bool isSameAs(const CloudBaseItem*) const { return false; }

    // Overridable questions. A folder class loads its children (the result comes later through the
    // service's list pair) and sets *loading; adapters compare their own identifiers.
    virtual bool EnsureSubItemsAreLoaded(bool* loading);
    virtual bool ItemExistsInFolder(const String* name);
    virtual bool IsSameAs(const CloudBaseItem* other) const;

    Ref<String> GetFullName() const { return itemFullName(); }
    void SetName(const String* name) { setItemName(name); }
    String* GetMimeType() const { return _itemMimeType.get(); }
    void SetMimeType(const String* type) { setItemMimeType(type); }
    String* filename() const { return _itemFileName.get(); }

    bool isFolder() const { return _isFolder; }
    void setIsFolder(bool value) { _isFolder = value; }
    bool isFolderTemp() const { return _isFolderTemp; }
    void setIsFolderTemp(bool value) { _isFolderTemp = value; }
    String* itemFileName() const { return _itemFileName.get(); }
    void setItemFileName(const String* value) { _itemFileName = copyOf(value); }
    String* itemFullFileName() const { return _itemFullFileName.get(); }
    void setItemFullFileName(const String* value) { _itemFullFileName = copyOf(value); }
    StorageService* service() const { return _service; }
    void setService(StorageService* value) { _service = value; }
    String* itemName() const { return _itemName.get(); }
    void setItemName(const String* value) { _itemName = copyOf(value); }
    String* itemExtension() const { return _itemExtension.get(); }
    void setItemExtension(const String* value) { _itemExtension = copyOf(value); }
    String* itemMimeType() const { return _itemMimeType.get(); }
    void setItemMimeType(const String* value) { _itemMimeType = copyOf(value); }
    Date* modifiedTime() const { return _modifiedTime.get(); }
    void setModifiedTime(Ref<Date> value) { _modifiedTime = std::move(value); }
    CloudBaseItem* parentFolder() const { return _parentFolder; }
    void setParentFolder(CloudBaseItem* value) { _parentFolder = value; }
    uint64_t fileSize() const { return _fileSize; }
    void setFileSize(uint64_t value) { _fileSize = value; }

    String* GetName() const { return _itemName.get(); }
    String* GetExtension() const { return _itemExtension.get(); }

private:
    // A mutable string is copied, as its owner may change it later; an immutable one is shared
    // (copying each name and extension was a sizeable part of mapping a large listing).
    static Ref<String> copyOf(const String* value) { return value ? value->copy() : nullptr; }

    bool _isFolder = false;
    bool _isFolderTemp = false;
    Ref<String> _itemFileName;
    Ref<String> _itemFullFileName;
    StorageService* _service = nullptr;  // not owned
    Ref<String> _itemName;
    Ref<String> _itemExtension;
    Ref<String> _itemMimeType;
    Ref<Date> _modifiedTime;
    CloudBaseItem* _parentFolder = nullptr;  // not owned
    uint64_t _fileSize = 0;
};

}  // namespace tsr
