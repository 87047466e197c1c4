#pragma once
// The strip above the grid: the current cell's address on the left, its edit text in a field on
// the right. While a formula is typed the bar decides whether a tap on the grid is meant as a
// reference, and keeps the reference the last tap appended apart from the typed text, so that
// the next tap replaces it instead of adding a second one.
#include <cstdint>
#include <string>

#include "platform/foundation/String.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIView.h"

namespace tsr {

class WorkSheetViewController;

// The bar's text field: its text kept clear of the top edge and of the clear button.
class FormulaTextField : public UITextField {
public:
    using UITextField::UITextField;
    Rect textRectForBounds(const Rect& bounds) const;
    Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    // A view in place of the on-screen keyboard while the field edits.
    UIView* inputView() const override { return m_inputView.get(); }
    void setInputView(Ref<UIView> view) { m_inputView = std::move(view); }

private:
    Ref<UIView> m_inputView;
};

class FormulaBar : public UIView, public UITextFieldDelegate {
public:
    static constexpr double kHeight = 28;

    explicit FormulaBar(const Rect& frame);
    FormulaBar() : FormulaBar(Rect{}) {}
    ~FormulaBar() override;

    UITextField* formulaField() const { return m_formulaField.get(); }
    UILabel* coordLabel() const { return m_coordLabel.get(); }
    WorkSheetViewController* viewController() const { return m_viewController; }
    void setViewController(WorkSheetViewController* controller) { m_viewController = controller; }
    int32_t row() const { return m_row; }
    void setRow(int32_t row) { m_row = row; }
    int32_t col() const { return m_col; }
    void setCol(int32_t col) { m_col = col; }
    String* appendedFormula() const { return m_appendedFormula.get(); }
    String* currentFormula() const { return m_currentFormula.get(); }

    // Tablet: the view replaces the on-screen keyboard; a phone keeps its keyboard.
    void setKeyboardInputView(UIView* view);
    void hideKeyboard();
    bool cellClickWillUpdateFormula() const;
    Ref<FormulaTextField> newTextField();
    Ref<UILabel> newLabelControl();
    void setKeyboardType(int32_t type);
    int32_t getKeyboardType() const { return m_keyboardType; }
    int32_t keyboardType() const { return m_keyboardType; }
    bool setFocus();
    bool hasFocus() const;
    bool focused() const { return hasFocus(); }
    void setCoord(Ref<String> coord);
    String* Coord() const;
    String* coord() const { return Coord(); }
    // A new cell text: the field, the typed text and the text the clear button restores.
    void setFormula(Ref<String> text);
    // The typed text followed by the reference, which the next tap replaces.
    void appendFormula(const String* reference);
    // The field's text now.
    String* Formula() const;
    String* formula() const { return Formula(); }

    // --- the field's delegate
    bool textFieldShouldChangeCharactersInRange(UITextField* field, uint32_t location, uint32_t length,
                                                const std::u16string& replacement) override;
    bool textFieldShouldClear(UITextField* field) override;
    bool textFieldShouldReturn(UITextField* field) override;

    void layoutSubviews() override;
    void drawRect(const Rect& rect, graphics::Context* context) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    Ref<FormulaTextField> m_formulaField;
    Ref<UILabel> m_coordLabel;
    WorkSheetViewController* m_viewController = nullptr;  // owns the bar
    int32_t m_row = 0, m_col = 0;
    Ref<String> m_appendedFormula;
    Ref<String> m_currentFormula;
    Ref<String> m_psPreviousValue;
    int32_t m_keyboardType = 0;
};

}  // namespace tsr
