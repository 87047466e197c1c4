#include "engine/foundation/DebugHelper.h"

namespace tsr {

void DebugHelper::Uncoded(const char*, int32_t) { ++s_uiUncodeds; }
void DebugHelper::UncodedFreq(const char*, int32_t) { ++s_uiUncodeds; }
void DebugHelper::Untested(const char*, int32_t) { ++s_uiUntesteds; }
void DebugHelper::UntestedFreq(const char*, int32_t) { ++s_uiUntesteds; }
void DebugHelper::Unreachable(const char*, int32_t) { ++s_uiUnreachables; }
void DebugHelper::Tested(const char*, int32_t) {}
void DebugHelper::PartiallyUntested(const char*, int32_t) {}

bool DebugHelper::Assert(bool condition) {
    if (!condition) ++s_uiAssertions;
    return condition;
}

void DebugHelper::AssertValid(const Object* object) {
    if (!object) ++s_uiAssertions;
}

void DebugHelper::AssertFalse() { ++s_uiAssertions; }

}  // namespace tsr
