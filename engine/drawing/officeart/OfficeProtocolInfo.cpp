#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

OfficeProtocolInfo::~OfficeProtocolInfo() = default;

}  // namespace tsr
