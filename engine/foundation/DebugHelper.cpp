#include "engine/foundation/DebugHelper.h"

namespace tsr {

void DebugHelper::Uncoded(const char*, int32_t) { ++uiUncodeds; }
void DebugHelper::UncodedFreq(const char*, int32_t) { ++uiUncodeds; }
void DebugHelper::Untested(const char*, int32_t) { ++uiUntesteds; }
void DebugHelper::UntestedFreq(const char*, int32_t) { ++uiUntesteds; }
void DebugHelper::Unreachable(const char*, int32_t) { ++uiUnreachables; }
void DebugHelper::Tested(const char*, int32_t) {}
void DebugHelper::PartiallyUntested(const char*, int32_t) {}

bool DebugHelper::Assert(bool condition) {
    if (!condition) ++uiAssertions;
    return condition;
}

void DebugHelper::AssertValid(const Object* object) {
    if (!object) ++uiAssertions;
}

void DebugHelper::AssertFalse() { ++uiAssertions; }

}  // namespace tsr
