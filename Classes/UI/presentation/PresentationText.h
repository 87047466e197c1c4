#pragma once
// The presentation screens' user-visible texts: a key of the application's string table, or the
// key itself where the table has no entry.
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/StringTable.h"

namespace tsr {

inline Ref<String> presentationText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// "Slide 3" for the slide at index 2: what names a slide's picture for a person who does not see it.
inline Ref<String> SlideLabel(size_t index) {
    std::u16string words(presentationText(u"Slide %@")->view());
    if (const size_t at = words.find(u"%@"); at != std::u16string::npos) {
        const std::string number = std::to_string(index + 1);
        words.replace(at, 2, std::u16string(number.begin(), number.end()));
    }
    return String::create(std::move(words));
}

}  // namespace tsr
