#pragma once
// The text body of DrawingML text as the chart rich-text element holds it: that element hands each
// of its children here first and keeps, itself, whatever the text body answers false to. The chart
// title string is built from the paragraphs' own tags, so each paragraph keeps its content as
// tags and the list keeps them in document order.
#include <vector>

#include "engine/ooxml/SchemaGroupBases.h"

namespace tsr {

class DML_21_1_2_1_bodyPr;
class DML_21_1_2_4_lstStyle;
class DML_21_1_2_2_p;

class A4_1_CT_TextBody : public CT_Base {
public:
    A4_1_CT_TextBody();
    ~A4_1_CT_TextBody() override;
    // "a:bodyPr" and "a:lstStyle" (a later one replacing the earlier) and "a:p" (appended) are
    // taken and answered true; any other child is answered false and changes nothing. Neither the
    // order nor the number of the children is checked.
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    // Asks the body properties, the list style and each paragraph to write themselves under the
    // tag. Their classes write nothing, so a written text body adds nothing under it.
    void AddSubTags(XMLTag* tag) override;

    Ref<DML_21_1_2_1_bodyPr> m_bodyPr;
    Ref<DML_21_1_2_4_lstStyle> m_lstStyle;
    std::vector<Ref<DML_21_1_2_2_p>> m_pPs;
};

}  // namespace tsr
