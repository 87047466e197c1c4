#include "app/wordprocessor/editor/TableProperties.h"

namespace tsr {

ParagraphProperties::ParagraphProperties()
    : _characterStyle(make<StyleChange>(false, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor)) {}

TableProperties::TableProperties()
    : headerRowProperties(make<ParagraphProperties>()),
      bodyRowProperties(make<ParagraphProperties>()),
      footerRowProperties(make<ParagraphProperties>()) {}

}  // namespace tsr
