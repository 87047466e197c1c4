#include "engine/formats/docx/DOCXStyles.h"

namespace tsr {

DOCXStyle::DOCXStyle(DOCXStyles* styles) : OXMLStyle_(styles) {}

DOCXStyles::DOCXStyles(OpenXMLDocument* document) : Styles_(document) {}

Ref<OXMLStyle_> DOCXStyles::CreateStyle() { return make<DOCXStyle>(this); }

void DOCXStyles::AddStyle(Ref<OXMLStyle_> style) {
    if (style) m_pStyles_->addObject(std::move(style));
}

}  // namespace tsr
