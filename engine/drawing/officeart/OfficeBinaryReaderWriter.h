#pragma once
// Class-level helpers of the binary formats' readers and writers: the conversions between OfficeArt
// shape types (MSOSPT numbers), the drawing model's shape-type codes and the preset-oriented
// numbering, and the parser of the path text of slide-show motion paths.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class String;
class TessaryPath;

namespace OfficeBinaryReaderWriter {

// 0 for codes outside 3 ... 27 and for those with no shape type of their own.
int32_t MSOSPTFromShapeType(int32_t shapeType);
// 15 (other preset) for every shape type without a code of its own.
int32_t ShapeTypeFromMSOSPT(int32_t msospt);
// Defined for 0 ... 202 and 1 ... 196; 0 elsewhere.
int32_t TsrShapeTypeFromMSOSPT(int32_t msospt);
int32_t MSOSPTFromTsrShapeType(int32_t tsrShapeType);

// A new path from text such as "M 0 0 L 0.25 0.25 C 1 1 2 2 3 3 E": absolute moves, lines and cubic
// Béziers, each with its own letter, and a close that ends the parse. Text that does not start with
// a move gives an empty path; what cannot be read gives fewer segments, never a failure. Numbers
// are read in the C locale whatever the user's.
Ref<TessaryPath> ReadAndCreatePath(const String* text);

}  // namespace OfficeBinaryReaderWriter

}  // namespace tsr
