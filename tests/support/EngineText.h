#pragma once
// The engine's strings as expectations and failure messages show them; a null string shows as
// "<null>", so that a missing value fails a comparison instead of crashing it.
#include <string>

#include "platform/foundation/String.h"

namespace tsr::testing {

inline std::u16string Text(const String* s) { return s ? s->u16() : u"<null>"; }
inline std::string Utf8(const String* s) { return s ? s->toUTF8() : std::string("<null>"); }
inline std::string U8(const char16_t* text) { return text ? String::literal(text)->toUTF8() : "<null>"; }
inline std::string U8(const std::u16string& text) { return String::create(text)->toUTF8(); }

}  // namespace tsr::testing
