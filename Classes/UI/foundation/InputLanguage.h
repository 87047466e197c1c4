#pragma once
// The language of the keyboard the user types with. Without a windowing system there is no input
// mode to ask, so the language is a setting of this headless input service: "en" until someone
// sets it (a front end, or a test).
#include "platform/foundation/String.h"

namespace tsr {

// The primary language of the current input mode, as a BCP 47 tag ("en", "he-IL", "ar-SA").
Ref<String> CurrentInputModeLanguage();
// None or an empty tag goes back to "en".
void SetCurrentInputModeLanguage(const String* language);
// Hebrew ("he", "he-IL") or Arabic ("ar", or any tag containing "ar-").
bool IsRightToLeftInputLanguage();

}  // namespace tsr
