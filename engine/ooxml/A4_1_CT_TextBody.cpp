#include "engine/ooxml/A4_1_CT_TextBody.h"

#include "engine/ooxml/DML_Text.h"
#include "engine/ooxml/ElementParse.h"

namespace tsr {

A4_1_CT_TextBody::A4_1_CT_TextBody() = default;
A4_1_CT_TextBody::~A4_1_CT_TextBody() = default;

bool A4_1_CT_TextBody::ParseSubTag(XMLTag* tag, Object* context) {
    if (ElementParse::NameIs(tag, u"a:bodyPr")) {
        m_bodyPr = DML_21_1_2_1_bodyPr::ParseBodyPr(tag, context);
        return true;
    }
    if (ElementParse::NameIs(tag, u"a:lstStyle")) {
        m_lstStyle = DML_21_1_2_4_lstStyle::ParseLstStyle(tag, context);
        return true;
    }
    if (ElementParse::NameIs(tag, u"a:p")) {
        m_pPs.push_back(DML_21_1_2_2_p::ParseP(tag, context));
        return true;
    }
    // Not the base's answer: a name the text body does not take is left to its owner to keep.
    return false;
}

void A4_1_CT_TextBody::AddSubTags(XMLTag* tag) {
    if (m_bodyPr) m_bodyPr->CreateXMLTag(tag);
    if (m_lstStyle) m_lstStyle->CreateXMLTag(tag);
    for (const Ref<DML_21_1_2_2_p>& paragraph : m_pPs) paragraph->CreateXMLTag(tag);
}

}  // namespace tsr
