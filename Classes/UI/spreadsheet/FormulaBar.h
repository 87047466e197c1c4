#pragma once
// The formula bar in the least form the grid's selection and keys need: the coordinate label,
// the cell being edited, the field's text with the reference the last tap appended, whether the
// field has the focus, and its keyboard type. It draws nothing and takes no keys yet.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class FormulaBar : public Object {
public:
    // The field takes the focus: the cell is being edited.
    void setFocus() {
        m_focused = true;
        ++m_focusRequests;
    }
    void hideKeyboard() { m_focused = false; }
    bool focused() const { return m_focused; }
    int32_t focusRequests() const { return m_focusRequests; }
    int32_t keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int32_t type) { m_keyboardType = type; }
    String* coord() const { return m_coord.get(); }
    void setCoord(Ref<String> coord) { m_coord = std::move(coord); }
    int32_t row() const { return m_row; }
    void setRow(int32_t row) { m_row = row; }
    int32_t col() const { return m_col; }
    void setCol(int32_t col) { m_col = col; }
    String* formula() const { return m_formula.get(); }
    // The field's text; typing begins again from it.
    void setFormula(Ref<String> text);
    // While the field is edited and its text ends in an operator or in the reference the last
    // tap appended, a tapped cell goes into the text.
    bool cellClickWillUpdateFormula() const;
    // The reference of a tapped region in place of the one the last tap appended.
    void appendReference(const String* reference);

private:
    Ref<String> m_coord;
    Ref<String> m_formula;
    Ref<String> m_appendedReference;
    int32_t m_row = 0, m_col = 0;
    int32_t m_keyboardType = 0;
    int32_t m_focusRequests = 0;
    bool m_focused = false;
};

}  // namespace tsr
