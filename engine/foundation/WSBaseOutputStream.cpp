#include "engine/foundation/WSBaseOutputStream.h"

namespace tsr {

int32_t WSBaseOutputStream::WriteData(const void*, uint32_t, uint32_t) { return -1; }
int32_t WSBaseOutputStream::WriteANSIString(const String*) { return -1; }
int32_t WSBaseOutputStream::WriteANSIStringLiteral(const String*) { return -1; }

}  // namespace tsr
