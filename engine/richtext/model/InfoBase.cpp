/*
 * Follows the weak owner links from a property object to its document or first non-info owner, and
 * copies the fields that infos share. A link may lead nowhere, so the flag methods answer true
 * when no document is found. The derived setContent runs the base one first and then adds the
 * named-style link.
 */
#include "engine/richtext/model/InfoBase.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/NamedStyle.h"

namespace tsr {

InfoBase::InfoBase(Object* owner) : m_pOwner_(owner) {}

InfoBase::~InfoBase() = default;

Document1* InfoBase::GetDocument() const {
    Object* owner = m_pOwner_.get();
    // An info passes the question on to its own owner, so the chain of owning infos must not loop.
    if (InfoBase* info = cast<InfoBase>(owner)) return info->GetDocument();
    if (BaseChildObject1* node = cast<BaseChildObject1>(owner)) return node->GetDocument();
    if (NamedStyle* namedStyle = cast<NamedStyle>(owner)) return namedStyle->m_pDocument;
    return nullptr;
}

bool InfoBase::InternalCallsAllowed() const {
    Document1* document = GetDocument();
    return document ? document->InternalCallsAllowed() : true;
}

bool InfoBase::SetInternalCallsAllowed(bool allowed) const {
    Document1* document = GetDocument();
    return document ? document->SetInternalCallsAllowed(allowed) : true;
}

Object* InfoBase::GetOwningObject() const {
    Object* owner = m_pOwner_.get();
    while (InfoBase* info = cast<InfoBase>(owner)) owner = info->m_pOwner_.get();
    return owner;
}

void InfoBase::SetParentInfo(InfoBase* parent) {
    if (parent == m_pParentInfo.get()) return;
    m_pParentInfo = parent;
}

Ref<InfoBase> InfoBase::copy() const { return nullptr; }

void InfoBase::setContent(InfoBase* target) const {
    if (!target || target == this) return;
    // The mask is copied whole, so a derived info must copy its stored values too, or a set bit
    // would vouch for a value the target never received.
    target->m_wMask_ = m_wMask_;
    target->SetParentInfo(m_pParentInfo.get());
    target->m_pOwner_ = m_pOwner_;
}

FormatStyleBase::FormatStyleBase(Object* owner) : InfoBase(owner) {}

FormatStyleBase::~FormatStyleBase() = default;

NamedStyle* FormatStyleBase::GetNamedStyle() const { return m_pNamedStyle_.get(); }

void FormatStyleBase::SetNamedStyle_(NamedStyle* namedStyle) { m_pNamedStyle_ = namedStyle; }

void FormatStyleBase::setContent(InfoBase* target) const {
    InfoBase::setContent(target);
    // A target that is not a FormatStyleBase keeps just the base part.
    if (FormatStyleBase* style = cast<FormatStyleBase>(target); style && style != this) {
        style->m_pNamedStyle_ = m_pNamedStyle_;
    }
}

}  // namespace tsr
