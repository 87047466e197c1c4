#pragma once
// What inline and floating items share when one takes the place of the other, or when a deleted
// item comes back: which drawing objects can move between the two kinds, and which of their
// properties the new object takes from the old one.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class TessaryObjectBase;

namespace ItemConversion {

// A drawn shape or picture, not a chart or a diagram: their content has no shape type to be made
// again from. Checked before anything is deleted, so an object that cannot move is never lost.
bool IsMovableGraphic(const TessaryObjectBase* graphic);
// Every property but position, end point and shape type; a picture keeps its own fill colour too.
uint32_t PropertyMask(const TessaryObjectBase* source);
// The target takes the source's properties through its writing setters, so the kept file's
// records of the target receive them. Nothing unless both are drawn shapes.
void CarryProperties(TessaryObjectBase* target, TessaryObjectBase* source);
// The preset name a new shape made for the object is given: a preset shape's own, else the name
// of the object's shape-type code (none for a code without one).
Ref<String> PresetNameOf(const TessaryObjectBase* graphic);

}  // namespace ItemConversion
}  // namespace tsr
