#pragma once
// Taps on the passcode keypad's own tablet keys, as a person would: a digit, 'D' the delete key,
// 'B' the blank key. Shared by the keypad's, the lock flow's and the settings page's tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/Passcode/PasscodeViewController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// The twelve keys in the order they were made (1 to 9, blank, 0, delete).
inline std::vector<UIButton*> PasscodeKeypadKeys(PasscodeViewController* keypad) {
    std::vector<UIButton*> keys;
    for (const Ref<UIView>& view : keypad->view()->subviews())
        if (auto* key = dynamic_cast<UIButton*>(view.get())) keys.push_back(key);
    return keys;
}

inline void TapPasscodeKeys(HeadlessHost& host, PasscodeViewController* keypad, const std::string& keys) {
    ASSERT_NE(keypad, nullptr);
    const std::vector<UIButton*> buttons = PasscodeKeypadKeys(keypad);
    ASSERT_EQ(buttons.size(), 12u);
    for (const char c : keys) {
        UIButton* key = c == 'D' ? buttons[11] : c == 'B' ? buttons[9] : c == '0' ? buttons[10] : buttons[c - '1'];
        const Rect frame = key->convertRectToView(key->bounds(), nullptr);
        host.tap({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    }
}

}  // namespace tsr::testing
