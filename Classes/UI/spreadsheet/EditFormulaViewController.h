#pragma once
// The formula edit screen: the current cell's text on a whole screen, in a multi-line text view
// under a navigation bar titled "Edit Formula" with Done and Cancel. Done hands the text back to
// the worksheet editor; Cancel drops it.
#include "platform/foundation/String.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

class WorkSheetViewController;

class EditFormulaViewController : public UIViewController {
public:
    EditFormulaViewController();  // initWithNibNameBundle, with no nib and no bundle
    ~EditFormulaViewController() override;

    void cancel();
    void updateFormula();
    void loadView() override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

    UITextView* formula() const { return m_formula.get(); }
    void setFormula(Ref<UITextView> view) { m_formula = std::move(view); }
    String* formulaText() const { return m_formulaText.get(); }
    void setFormulaText(const String* text) { m_formulaText = text ? text->copy() : nullptr; }
    WorkSheetViewController* delegate() const { return m_delegate; }
    void setDelegate(WorkSheetViewController* delegate) { m_delegate = delegate; }
    // The text view's text now (the given text before the view loads).
    Ref<String> editedText();

private:
    Ref<UITextView> m_formula;
    Ref<String> m_formulaText;
    WorkSheetViewController* m_delegate = nullptr;  // not held: the editor outlives its modal screen
};

}  // namespace tsr
