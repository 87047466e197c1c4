#include "engine/richtext/model/NamedStyle.h"

namespace tsr {

NamedStyle::NamedStyle(Document1* document)
    : m_pDocument(document),
      m_pCharacterStyle(make<CharacterStyle>(this)),
      m_pParagraphStyle(make<ParagraphStyle1>(this)) {}

NamedStyle::~NamedStyle() = default;

void NamedStyle::setStyleName(String* name) {
    if (name == m_psName.get()) return;
    m_psName = name;
}

Ref<NamedStyle> NamedStyle::copy() const {
    auto style = make<NamedStyle>(m_pDocument);
    setContent(style);
    return style;
}

void NamedStyle::setContent(NamedStyle* target) const {
    if (!target || target == this) return;
    target->m_psName = m_psName ? String::create(m_psName->u16()) : nullptr;
    m_pCharacterStyle->setContent(target->m_pCharacterStyle);
    m_pParagraphStyle->setContent(target->m_pParagraphStyle);
    // The contents carry this style as their owner: the target's styles stay the target's.
    target->m_pCharacterStyle->SetOwner_(target);
    target->m_pParagraphStyle->SetOwner_(target);
    target->m_pSTD = m_pSTD;
    target->m_eKind = m_eKind;
    target->m_pNextStyle = m_pNextStyle.get();
    target->m_pLinkedStyle = m_pLinkedStyle.get();
    target->m_psStyleId = m_psStyleId;
    target->m_bHidden = m_bHidden;
    target->m_bQuickStyle = m_bQuickStyle;
}

}  // namespace tsr
