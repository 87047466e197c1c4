#include "engine/richtext/model/ListStyle.h"

namespace tsr {

ListStyle::ListStyle() = default;

ListStyle::~ListStyle() = default;

}  // namespace tsr
