#pragma once
// A key as the views receive it: one of the keyboard's named keys, with the modifiers held, or the
// characters a key typed. Hosts make it from what they are given (a key's name from a test or a
// page's key event), so that a view compares codes and never spells a name.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr {

struct UIKey {
    enum class Code : uint8_t {
        None,
        Characters,
        Backspace,
        // Return and Enter are one key to every view.
        Enter,
        Delete,
        Tab,
        Escape,
        Left,
        Right,
        Up,
        Down,
        Home,
        End,
        PageUp,
        PageDown,
    };
    static constexpr uint8_t kShift = 1;

    Code code = Code::None;
    uint8_t modifiers = 0;
    // What a Characters key typed, as UTF-8.
    std::string characters;

    // From a key's name as the hosts spell it: "Backspace", "Enter" or "Return", "Tab", "Escape",
    // "Delete", the arrows "Left" … "Down", "Home", "End", "PageUp", "PageDown", each optionally
    // after "Shift+"; anything else is the characters typed (none for an empty name).
    static UIKey named(std::string_view name);
    static UIKey typed(std::string characters) { return {Code::Characters, 0, std::move(characters)}; }

    // The key alone, no modifier held.
    bool is(Code c) const { return code == c && modifiers == 0; }
    bool isShifted(Code c) const { return code == c && modifiers == kShift; }
    bool isArrow() const { return code == Code::Left || code == Code::Right || code == Code::Up || code == Code::Down; }
    bool empty() const { return code == Code::None || (code == Code::Characters && characters.empty()); }
    // The name named() reads back as this key; the characters for a typed one.
    std::string name() const;

    bool operator==(const UIKey&) const = default;
};

}  // namespace tsr
