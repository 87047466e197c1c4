#pragma once
// The hidden text field an owner hands the document view: for now only a holder of its text.
// The view itself reads nothing from it; the shape text views type through it.
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class HiddenField : public Object {
public:
    String* text() const { return m_pText.get(); }
    void setFieldText(Ref<String> text) { m_pText = std::move(text); }

private:
    Ref<String> m_pText = String::literal(u"");
};

}  // namespace tsr
