#include "engine/foundation/SortHelper.h"

namespace tsr {

int32_t SortHelper::Compare(Object*, Object*) { return 0; }

}  // namespace tsr
