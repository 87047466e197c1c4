/*
 * Answers 0 without reading either argument, so null is accepted.
 */
#include "CloudSDK/Services/CloudSortHelper.h"

namespace tsr {

int32_t CloudSortHelper::Compare(Object*, Object*) { return 0; }

}  // namespace tsr
