#pragma once
// What the `f` element of a cell says: the formula text without its "=", the kind of formula and,
// for the master cell of a shared or array formula, the range it covers.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class FormulaInfo : public Object {
public:
    enum : int32_t {
        kFormulaNormal = 0,
        kFormulaArray = 1,
        kFormulaDataTable = 2,
        kFormulaShared = 3,
    };

    // init: a normal formula with empty texts.
    FormulaInfo();

    int32_t Gettype() const { return m_type; }
    void Settype(int32_t type) { m_type = type; }
    String* GetformulaText() const { return m_psformulaText.get(); }
    String* Getref() const { return m_psref.get(); }
    // The setters keep copies: a later change of a mutable original does not show through.
    void SetformulaText(const String* text);
    void Setref(const String* ref);

    int32_t m_type = kFormulaNormal;
    Ref<String> m_psref;
    Ref<String> m_psformulaText;
};

}  // namespace tsr
