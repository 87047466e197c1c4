/*
 * Reads effect graphs and effect references and lets both be written, past section bases that
 * write nothing. Each factory makes the object over its tag and runs Parse, which hands attributes
 * and children to the hooks.
 */
#include "engine/ooxml/DML_EffectTags.h"

#include "engine/ooxml/ElementParse.h"

namespace tsr {

namespace {

// Elements keep this pointer uncounted in m_psTagName, so the static Ref must hold the string for
// the whole run.
const String* effectReferenceTagName() {
    static const Ref<String> name = String::literal(u"a:effect");
    return name.get();
}

const String* effectDagTagName() {
    static const Ref<String> name = String::literal(u"a:effectDag");
    return name.get();
}

}  // namespace

Ref<DML_20_1_8_effectDag> DML_20_1_8_effectDag::ParseEffectDag(XMLTag* tag, Object* context) {
    return ParseOpenXMLElement<DML_20_1_8_effectDag>(tag, context);
}

void DML_20_1_8_effectDag::CreateXMLTag(XMLTag* parent) {
    if (!parent) {
        m_pXMLTag = nullptr;
        return;
    }
    m_pXMLTag = parent->CreateSubTag(effectDagTagName(), false);
}

DML_20_1_8_effect::DML_20_1_8_effect(XMLTag* tag) : DML_20_1_Base(tag) { m_psTagName = effectReferenceTagName(); }
DML_20_1_8_effect::~DML_20_1_8_effect() = default;

Ref<DML_20_1_8_effect> DML_20_1_8_effect::ParseEffect(XMLTag* tag, Object* context) {
    return ParseOpenXMLElement<DML_20_1_8_effect>(tag, context);
}

bool DML_20_1_8_effect::ParseAttribute(XMLAttribute* attribute, Object* context) {
    // A matched "ref" stops here, so it never joins the kept attributes that the base writer
    // copies out.
    if (ElementParse::NameIs(attribute, u"ref")) {
        m_psRef = ElementParse::StringValue(attribute);
        return true;
    }
    return DML_20_1_Base::ParseAttribute(attribute, context);
}

// The section base writes nothing; this class keeps the writer every element object has.
void DML_20_1_8_effect::CreateXMLTag(XMLTag* parent) { OpenXMLBase::CreateXMLTag(parent); }

}  // namespace tsr
