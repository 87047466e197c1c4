#pragma once
// A storage service and its items, as the document item sees them. The base service holds no
// account and starts no transfer: its loads and saves answer false, so a document item on it never
// waits for a download. The services themselves derive from it.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseItem.h"
#include "platform/foundation/String.h"

namespace tsr {

class StorageService : public Object {
public:
    // True when a download of the item has started; filename then names the local copy to come.
    virtual bool loadFile(CloudBaseItem* item, Ref<String>* filename);
    // Deletes the local copy of that name; an empty or null path is left alone.
    virtual void unLoadFile(const String* path);
    // True when an upload has started: an update of item when given, else a new file in folder.
    virtual bool saveFile(const String* path, const String* name, CloudBaseItem* item, Object* folder);
    // The service's type code, as ServiceDisplayName names it; -1 for none.
    virtual int32_t serviceId();
};

}  // namespace tsr
