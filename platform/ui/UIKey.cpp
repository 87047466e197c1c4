/*
 * Translates between key names and codes through one table: named() searches it by name after
 * taking off a shift prefix, and name() searches it by code and puts the prefix back.
 */
#include "platform/ui/UIKey.h"

#include <utility>

namespace tsr {
namespace {

struct KeyName {
    std::string_view name;
    UIKey::Code code;
};
// The first name of a code is the one name() gives.
constexpr KeyName kKeyNames[] = {
    {"Backspace", UIKey::Code::Backspace}, {"Enter", UIKey::Code::Enter},       {"Return", UIKey::Code::Enter},
    {"Delete", UIKey::Code::Delete},       {"Tab", UIKey::Code::Tab},           {"Escape", UIKey::Code::Escape},
    {"Left", UIKey::Code::Left},           {"Right", UIKey::Code::Right},       {"Up", UIKey::Code::Up},
    {"Down", UIKey::Code::Down},           {"Home", UIKey::Code::Home},         {"End", UIKey::Code::End},
    {"PageUp", UIKey::Code::PageUp},       {"PageDown", UIKey::Code::PageDown},
};
constexpr std::string_view kShiftPrefix = "Shift+";

}  // namespace

UIKey UIKey::named(std::string_view name) {
    if (name.empty()) return {};
    std::string_view rest = name;
    uint8_t modifiers = 0;
    if (rest.starts_with(kShiftPrefix)) {
        rest.remove_prefix(kShiftPrefix.size());
        modifiers = kShift;
    }
    // Names match exactly, including case. "Shift+Left" gives Left with kShift, while "Shift+a"
    // finds no entry and becomes the typed text "Shift+a", prefix included, with no modifier.
    for (const KeyName& key : kKeyNames)
        if (key.name == rest) return {key.code, modifiers, {}};
    return typed(std::string(name));
}

std::string UIKey::name() const {
    if (code == Code::Characters) return characters;
    for (const KeyName& key : kKeyNames)
        if (key.code == code)
            return (modifiers & kShift ? std::string(kShiftPrefix) : std::string()) + std::string(key.name);
    // Reached for None; named() turns the empty string back into the same empty key.
    return {};
}

}  // namespace tsr
