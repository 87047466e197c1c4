/*
 * Stops the DrawingML section classes from writing and reads extension lists: a text element's
 * ParseSubTag hands "a:extLst" to a factory that makes the object and parses it.
 */
#include "engine/ooxml/DML_ElementBases.h"

#include "engine/ooxml/ElementParse.h"

namespace tsr {

// These end the call before OpenXMLBase's writer runs, so m_pXMLTag stays as it was, even for a
// null parent.
void DML_20_1_Base::CreateXMLTag(XMLTag*) {}
void DML_20_2_Base::CreateXMLTag(XMLTag*) {}
void DML_20_3_Base::CreateXMLTag(XMLTag*) {}
void WML_20_4_Base::CreateXMLTag(XMLTag*) {}
void SML_20_5_Base::CreateXMLTag(XMLTag*) {}
void DML_21_1_Base::CreateXMLTag(XMLTag*) {}

DML_21_1_Base::DML_21_1_Base(XMLTag* tag) : DrawingMLBase(tag) {}
DML_21_1_Base::~DML_21_1_Base() = default;

bool DML_21_1_Base::ParseSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"a:extLst")) {
        // A second "a:extLst" replaces the first, and neither joins the kept children.
        m_extLst_ = DML_20_1_2_2_extLst::ParseExtLst(tag, context);
        return true;
    }
    return DrawingMLBase::ParseSubTag(tag, context);
}

Ref<DML_20_1_2_2_extLst> DML_20_1_2_2_extLst::ParseExtLst(XMLTag* tag, Object* context) {
    Ref<DML_20_1_2_2_extLst> element = make<DML_20_1_2_2_extLst>(tag);
    element->Parse(context);
    return element;
}

Ref<DML_20_1_2_2_ext> DML_20_1_2_2_ext::ParseExt(XMLTag* tag, Object* context) {
    Ref<DML_20_1_2_2_ext> element = make<DML_20_1_2_2_ext>(tag);
    element->Parse(context);
    return element;
}

}  // namespace tsr
