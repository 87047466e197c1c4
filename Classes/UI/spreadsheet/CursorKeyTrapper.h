#pragma once
// The cursor-key trap: a hidden text view far off screen that holds the keyboard focus for the
// grid while no cell is being edited. It keeps three short lines with the caret in the middle
// one, so that each arrow key, Shift-arrow or Return of a hardware keyboard moves the caret or
// edits the text in a way of its own; its delegate reads which and posts one notification for
// it, and the text is put back at once.
#include "platform/ui/UITextView.h"

namespace tsr {

// The notifications the trap posts, with no object and no user info.
extern const char16_t* const kCursorKeyUp;
extern const char16_t* const kCursorKeyDown;
extern const char16_t* const kCursorKeyLeft;
extern const char16_t* const kCursorKeyRight;
extern const char16_t* const kCursorKeyShiftUp;
extern const char16_t* const kCursorKeyShiftDown;
extern const char16_t* const kCursorKeyShiftLeft;
extern const char16_t* const kCursorKeyShiftRight;
extern const char16_t* const kReturnPressedKey;

class CursorKeyTrapperDelegate : public Object, public UITextViewDelegate {
public:
    bool textViewShouldBeginEditing(UITextView*) override { return true; }
    bool textViewShouldEndEditing(UITextView*) override { return true; }
    void textViewDidChangeSelection(UITextView* textView) override;
    void textViewDidChange(UITextView* textView) override;
    bool ignoreNextSelectionChange() const { return m_ignoreNextSelectionChange; }
    void setIgnoreNextSelectionChange(bool ignore) { m_ignoreNextSelectionChange = ignore; }

private:
    bool m_ignoreNextSelectionChange = false;
};

class CursorKeyTrapper : public UITextView {
public:
    // The text every key is read against, and the caret's place in it.
    static constexpr char16_t kPrimedText[] = u"12\n34\n56";
    static constexpr uint32_t kPrimedCaret = 4;

    CursorKeyTrapper();  // init
    ~CursorKeyTrapper() override;

    void prime();
    void resetPosition();
    // True: no on-screen keyboard while the trap has the focus; false: the standard one.
    void hideInputView(bool hide);
    UIView* keyboardHiddenView() const { return m_keyboardHiddenView.get(); }
    UIView* inputView() const override { return m_inputView; }
    CursorKeyTrapperDelegate* trapDelegate() const { return m_delegate.get(); }

    // No menu of its own: while it holds the focus for the grid, the grid (its next responder)
    // answers for the edit menu.
    bool canPerformAction(const std::string& action, Object* sender) const override {
        return UIResponder::canPerformAction(action, sender);
    }
    bool resignFirstResponder() override;

private:
    Ref<CursorKeyTrapperDelegate> m_delegate;
    Ref<UIView> m_keyboardHiddenView;
    UIView* m_inputView = nullptr;  // keyboardHiddenView or none
};

}  // namespace tsr
