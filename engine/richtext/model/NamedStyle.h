#pragma once
// A named style of a document's style sheet, as far as character formatting reaches it: its
// name and its own character style, through which the styles linked to it inherit. The paragraph
// style and the binary style record join it with the paragraph model.
#include "engine/richtext/model/CharacterStyle.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document1;

class NamedStyle : public Object {
public:
    // document: the document whose style sheet holds the style (it owns the style, so it is not
    // retained). The new style has its own empty character style.
    explicit NamedStyle(Document1* document = nullptr);
    ~NamedStyle() override;

    Document1* m_pDocument = nullptr;
    Ref<String> m_psName;
    Ref<CharacterStyle> m_pCharacterStyle;
};

}  // namespace tsr
