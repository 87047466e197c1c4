#pragma once
// The passcode keypad: a new four-character passcode entered twice alike, or an entry checked
// against the stored one. On a phone the number pad edits an off-screen field; on a tablet the
// screen draws its own twelve keys. The entry shows as four digit images, filled or empty. Failed
// checks are counted in the setting "passcode_failed_attempts" and shown. A code of four digits
// has only 10,000 values, so from the fifth failed check in a row the keypad takes no entry for a
// while (PasscodeRetryWaitSeconds), the time it is free again kept in the setting
// "app_passcode_retry_after" so that closing the application does not shorten the wait; the
// prompt says how long is left. When an entry is accepted the action is performed on the target
// with this controller. Main thread only.
//
// The stored passcode handed over for a check is the key file's salted record, never the passcode
// itself: an entry is compared with it through PasscodeMatchesRecord, and the entry is wiped from
// the field once it has been checked.
#include <cstdint>
#include <functional>

#include "platform/ui/UIControls.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

// How long the keypad takes no entry after the given count of failed checks in a row: none for
// the first four, then 1, 5 and 15 minutes, and an hour from the eighth on.
double PasscodeRetryWaitSeconds(int32_t failedAttempts);

class PasscodeViewController : public UIViewController, public UITextFieldDelegate, public UITableViewDelegate {
public:
    enum : int32_t { kPromptLabelTag = 10001, kErrorLabelTag = 10002, kTableTag = 10003 };
    using Action = std::function<void(Object* target, PasscodeViewController* keypad)>;

    PasscodeViewController();  // initWithNibName (no nib)
    ~PasscodeViewController() override;

    bool settingPasscode() const { return m_settingPasscode; }
    void setSettingPasscode(bool setting) { m_settingPasscode = setting; }
    Object* target() const { return m_target; }
    void setTarget(Object* target) { m_target = target; }
    const Action& action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

    void setActualPasscode(const String* passcode);
    // The accepted new passcode (null before an acceptance, and after a check).
    String* passcode() const { return m_psPasscode.get(); }
    // Drops the accepted passcode once the caller has stored it.
    void forgetPasscode() { m_psPasscode = nullptr; }
    void dismiss();
    Size contentSizeForViewInPopoverView() const { return {310, 400}; }
    Size contentSizeForViewInPopover() const { return contentSizeForViewInPopoverView(); }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
    void layoutChildren();
    void setErrorLabel(const String* text);

    void loadView() override;
    void addiPadNumericKeypad();
    void numericKeyPressed(UIButton* key);
    void deleteKeyPressed(UIButton* key);
    void appendToHiddenField(const String* text);
    void updateDigits();
    void handlePasscodeEntered();
    void incrementFailedAttempts();
    void resetFailedAttempts();
    void showFailedAttempts();
    // Whether entries wait now (the time in the setting is still to come); the prompt says for how
    // long and the keys are disabled until then, when they are enabled again of themselves.
    bool refreshRetryWait();

    UITextField* hiddenField() const { return m_hiddenField.get(); }
    UIImageView* digit(int index) const;  // 1 to 4
    bool confirmingPasscode() const { return m_bConfirmingPasscode; }

private:
    Ref<UIImageView> digit1, digit2, digit3, digit4;
    Ref<UITextField> m_hiddenField;
    Ref<String> m_psRememberPasscode;
    Ref<String> m_psPasscode;
    Action m_action;
    Object* m_target = nullptr;
    bool m_settingPasscode = true;
    bool m_bConfirmingPasscode = false;
    uint64_t m_textChangeToken = 0;
    bool m_observingText = false;
    // The timer that looks at the wait again (when the minutes shown change, and at its end).
    uint64_t m_retryWaitTimer = 0;
};

// The tablet's full-screen cover that keeps the keypad's navigation controller centred across
// rotations.
class UIViewPasscodeLayoutController : public UIViewController {
public:
    UINavigationController* navController() const { return m_navController; }
    void setNavController(UINavigationController* controller) { m_navController = controller; }
    PasscodeViewController* passcodeViewController() const { return m_passcodeViewController; }
    void setPasscodeViewController(PasscodeViewController* keypad) { m_passcodeViewController = keypad; }

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;

private:
    UINavigationController* m_navController = nullptr;
    PasscodeViewController* m_passcodeViewController = nullptr;
};

}  // namespace tsr
