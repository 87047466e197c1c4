#pragma once
// The device-independent bitmap record. Only its type is needed so far: OLE records hold one in a
// field without calling any of its operations.
#include "platform/foundation/Object.h"

namespace tsr {

class DeviceIndependentBitmap : public Object {};

}  // namespace tsr
