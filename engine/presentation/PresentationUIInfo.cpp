/*
 * Builds the error text as a string object, reading null as empty text.
 */
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr {

Ref<String> PresentationError::GetErrorString(const String* text) {
    return String::create(text ? text->view() : std::u16string_view());
}

}  // namespace tsr
