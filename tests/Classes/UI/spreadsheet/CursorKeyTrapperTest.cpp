// The cursor-key trap: each hardware key reaches it as the edit the text view makes of it (a
// caret move, a selection, an inserted line feed), is read against the primed text and posted as
// one notification, and the trap is primed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {
namespace {

// Every notification the trap can post, in the order seen.
class TrapListener {
public:
    TrapListener() {
        for (const char16_t* name :
             {kCursorKeyUp, kCursorKeyDown, kCursorKeyLeft, kCursorKeyRight, kCursorKeyShiftUp, kCursorKeyShiftDown,
              kCursorKeyShiftLeft, kCursorKeyShiftRight, kReturnPressedKey, UIKeyboardDidShowNotification}) {
            m_tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(), [this](const String* posted, const Dictionary* info) {
                    if (posted->toUTF8() == "UIKeyboardDidShowNotification") {
                        keyboardHeights.push_back(KeyboardFrameFromUserInfo(info).size.height);
                        return;
                    }
                    seen.push_back(posted->toUTF8());
                }));
        }
    }
    ~TrapListener() {
        for (uint64_t t : m_tokens) NotificationCenter::defaultCenter().removeObserver(t);
    }
    std::vector<std::string> seen;
    std::vector<double> keyboardHeights;

private:
    std::vector<uint64_t> m_tokens;
};

void expectPrimed(CursorKeyTrapper* trap) {
    EXPECT_EQ(trap->textValue(), u"12\n34\n56");
    EXPECT_EQ(trap->selectionStart(), 4u);
    EXPECT_EQ(trap->selectionEnd(), 4u);
}

TEST(CursorKeyTrapper, HardwareKeysAsTheTextViewEditsThem) {
    HeadlessHost host;
    Ref<CursorKeyTrapper> trap = make<CursorKeyTrapper>();
    host.window()->addSubview(trap);
    TrapListener listener;
    trap->hideInputView(true);
    ASSERT_TRUE(trap->becomeFirstResponder());
    // The hidden input view is all the keyboard there is: one point, no on-screen keyboard.
    ASSERT_EQ(listener.keyboardHeights.size(), 1u);
    EXPECT_EQ(listener.keyboardHeights[0], 1);
    const struct {
        const char* key;
        const char* posted;  // nothing for ""
    } cases[] = {
        {"Up", "kCursorKeyUp"},
        {"Down", "kCursorKeyDown"},
        {"Left", "kCursorKeyLeft"},
        {"Right", "kCursorKeyRight"},
        {"Shift+Up", "kCursorKeyShiftUp"},
        {"Shift+Down", "kCursorKeyShiftDown"},
        {"Shift+Left", "kCursorKeyShiftLeft"},
        // Selections never pile up: the second starts from the primed state again.
        {"Shift+Left", "kCursorKeyShiftLeft"},
        {"Shift+Right", "kCursorKeyShiftRight"},
        {"Enter", "kReturnPressedKey"},
        // Other typing posts nothing and is gone with the priming.
        {"x", ""},
        {"Backspace", ""},
        {"Home", ""},
        {"End", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        listener.seen.clear();
        host.key(c.key);
        const std::vector<std::string> want =
            std::string(c.posted).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.posted};
        EXPECT_EQ(listener.seen, want);
        expectPrimed(trap.get());
    }
    trap->resignFirstResponder();
}

TEST(CursorKeyTrapper, DecodingTableOverSelections) {
    Ref<CursorKeyTrapper> trap = make<CursorKeyTrapper>();
    TrapListener listener;
    const struct {
        uint32_t start, end;
        const char* posted;
    } cases[] = {
        {1, 1, "kCursorKeyUp"},
        {3, 3, "kCursorKeyLeft"},
        {5, 5, "kCursorKeyRight"},
        {7, 7, "kCursorKeyDown"},
        {4, 5, "kCursorKeyShiftRight"},
        {3, 4, "kCursorKeyShiftLeft"},
        {1, 4, "kCursorKeyShiftUp"},
        {1, 3, "kCursorKeyShiftUp"},
        {4, 7, "kCursorKeyShiftDown"},
        {4, 8, "kCursorKeyShiftDown"},
        {0, 0, ""},
        {2, 2, ""},
        {6, 6, ""},
        {8, 8, ""},
        {0, 8, ""},
        {2, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        listener.seen.clear();
        trap->setSelection(c.start, c.end);
        const std::vector<std::string> want =
            std::string(c.posted).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.posted};
        EXPECT_EQ(listener.seen, want);
        expectPrimed(trap.get());
    }
}

TEST(CursorKeyTrapper, ItsOwnChangesPostNothingAndItOffersNoMenu) {
    TrapListener listener;
    Ref<CursorKeyTrapper> trap = make<CursorKeyTrapper>();
    trap->prime();
    trap->resetPosition();
    EXPECT_TRUE(listener.seen.empty());
    expectPrimed(trap.get());
    EXPECT_FALSE(trap->trapDelegate()->ignoreNextSelectionChange());
    for (const char* action : {"cut:", "copy:", "paste:", "select:", "selectAll:"})
        EXPECT_FALSE(trap->canPerformAction(action, nullptr));
    EXPECT_EQ(trap->frame().origin.x, -1000);
    EXPECT_EQ(trap->keyboardHiddenView()->frame().size.width, 1);
    // The standard keyboard comes back with false.
    trap->hideInputView(true);
    EXPECT_EQ(trap->inputView(), trap->keyboardHiddenView());
    trap->hideInputView(false);
    EXPECT_EQ(trap->inputView(), nullptr);
}

}  // namespace
}  // namespace tsr::testing
