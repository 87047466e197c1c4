/*
 * Supplies the default behaviour of a property-element wrapper: reading once through the DoSetup
 * hook, and a right-to-left setting kept directly in its element. The hooks do nothing here, so
 * without an override of SetupXMLPropertiesTag, SetRTL changes nothing while there is no
 * properties element.
 */
#include "engine/formats/docx/DOCXPropertiesBase.h"

#include "engine/containers/XMLTag.h"

namespace tsr {

DOCXPropertiesBase::~DOCXPropertiesBase() = default;

Ref<String> DOCXPropertiesBase::GetNamespace() const { return nullptr; }

bool DOCXPropertiesBase::HasProperties() const { return m_pXMLPropertiesTag != nullptr; }

void DOCXPropertiesBase::Setup_(bool force) {
    if (m_bSetup && !force) return;
    DoSetup();
    // Set only after DoSetup returns: if that raises, the next Setup_ reads the children again
    // instead of trusting half-filled values.
    m_bSetup = true;
}

void DOCXPropertiesBase::DoSetup() {}

void DOCXPropertiesBase::SetupXMLPropertiesTag() {}

int32_t DOCXPropertiesBase::GetRTL() const {
    if (!m_pXMLRTLTag) return -1;
    Ref<String> value = m_pXMLRTLTag->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    return value && value->view() == u"0" ? 0 : 1;
}

void DOCXPropertiesBase::SetRTL(int32_t value) {
    SetupXMLPropertiesTag();
    if (value == -1) {
        if (m_pXMLRTLTag && m_pXMLPropertiesTag) m_pXMLPropertiesTag->DeleteSubTag(m_pXMLRTLTag);
        m_pXMLRTLTag = nullptr;
        return;
    }
    if (!m_pXMLRTLTag) {
        if (!m_pXMLPropertiesTag) return;
        m_pXMLRTLTag = m_pXMLPropertiesTag->CreateSubTag(String::literal(u"w:bidi").get(), false);
    }
    const Ref<String> valName = String::literal(u"w:val");
    if (value == 1) m_pXMLRTLTag->DeleteAttributeByName(valName.get());
    else m_pXMLRTLTag->SetAttribute(valName.get(), String::literal(u"0").get());
}

}  // namespace tsr
