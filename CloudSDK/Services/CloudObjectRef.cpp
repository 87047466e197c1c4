#include "CloudSDK/Services/CloudObjectRef.h"

#include "engine/foundation/SafeMalloc.h"

namespace tsr {

void* CloudSafeMalloc(size_t size) { return SafeMalloc(size); }

}  // namespace tsr
