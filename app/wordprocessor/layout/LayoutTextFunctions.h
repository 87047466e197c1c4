#pragma once
// Small helpers the page layout builds its text with: range-checked edits of an attributed string
// (a bad range is logged and changes nothing) and the roman-numeral labels of endnotes.
#include <cstdint>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/foundation/String.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"

namespace tsr {

// The range must lie inside the string (its end at most the length).
void AttributedStringReplaceString(MutableAttributedString* string, NSRange range, const String* text);
void AttributedStringSetAttribute(MutableAttributedString* string, NSRange range, const String* name,
                                  Ref<Object> value);
// Lower-case roman numerals ("i", "iv", "xii"), thousands as that many "m"; 0 gives "", and numbers
// from 100,000 on keep their decimal digits.
Ref<String> RomanListLabel(uint32_t number);

}  // namespace tsr
