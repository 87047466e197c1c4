#pragma once
// The elements of a new package's template parts, appended with their fixed attributes in order.
#include "engine/ooxml/OpenXMLHelper_TemplateTags.h"

namespace tsr::XLSXHelper {

using OpenXMLHelper::AppendTemplateTag;
using OpenXMLHelper::TemplateAttributes;

}  // namespace tsr::XLSXHelper
