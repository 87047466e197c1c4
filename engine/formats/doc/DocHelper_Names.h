#pragma once
// DocHelper's debugging aids: a modifier's opcode and operand as text, for dumps and test
// failure messages; nothing in reading or writing depends on them.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class SPRM;
class String;

namespace DocHelper {

// The format's name of the opcode ("sprmCFBold"), or "usOpCode: 0x%04x" for one without.
Ref<String> GetSPRMName(uint16_t opCode);
// Sizes 4, 2 and 1 as one hex number; any other size as its bytes, each "%02x ".
Ref<String> GetSPRMDataString(const SPRM* sprm);

}  // namespace DocHelper
}  // namespace tsr
