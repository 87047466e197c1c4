#pragma once
// The shape-type codes of the drawing-object stream and the DrawingML preset names they stand for.
#include <cstdint>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr::OpenXMLReaderWriter {

// Letters and digits only: for such names the locale's comparisons are plain ASCII (no unit of
// them is ignorable or folds to another's), so they are compared in place.
bool presetNameIsPlainAscii(std::u16string_view name);
bool presetNameIsPlainAscii(const String* name);
// Compared ignoring case; no name gives 8, a name not listed 15.
int32_t ShapeTypeFromPrst(const String* presetName);
// None for a code without a preset name of its own.
Ref<String> PrstFromShapeType(int32_t code);
// One shared string for each preset name of the table and of the commoner complex shapes, for a
// name spelled exactly as listed; none for any other text. Every shape of a slide names its
// preset, and most shapes keep the name.
Ref<String> sharedPresetName(std::u16string_view name);

}  // namespace tsr::OpenXMLReaderWriter
