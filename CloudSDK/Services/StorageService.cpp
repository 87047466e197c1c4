#include "CloudSDK/Services/StorageService.h"

namespace tsr {

bool StorageService::loadFile(CloudBaseItem* /*item*/, Ref<String>* /*filename*/) { return false; }

void StorageService::unLoadFile(const String* /*path*/) {}

bool StorageService::saveFile(const String* /*path*/, const String* /*name*/, CloudBaseItem* /*item*/,
                              Object* /*folder*/) {
    return false;
}

int32_t StorageService::serviceId() { return -1; }

}  // namespace tsr
