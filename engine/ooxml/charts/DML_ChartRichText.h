#pragma once
// The rich text of a chart title: each child is offered to the text body first, and what the body
// refuses is kept as unrecognised. Its plain text is built from the paragraphs' own source tags.
#include "engine/ooxml/A4_1_CT_TextBody.h"
#include "engine/ooxml/charts/DML_Charts.h"

namespace tsr {

class DML_21_2_rich : public DML_21_2_Base {
public:
    explicit DML_21_2_rich(XMLTag* tag);
    ~DML_21_2_rich() override;
    static Ref<DML_21_2_rich> ParseRich(XMLTag* tag, Object* context);
    bool ParseSubTag(XMLTag* tag, Object* context) override;
    // The runs' texts of each paragraph, paragraphs joined by one carriage return; never null.
    Ref<String> GetString() const;
    // An empty "c:rich": the text body's parts write nothing.
    void CreateXMLTag(XMLTag* parent) override;

    // Made with the element, so never null.
    Ref<A4_1_CT_TextBody> m_pCT_TextBody;
};

}  // namespace tsr
