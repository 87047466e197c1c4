#include "engine/presentation/Transition.h"

#include "engine/foundation/UnitTestHelper.h"

namespace tsr::TransitionHelper {

void Test(UnitTestHelper*) {}

void testTest() { Test(make<UnitTestHelper>()); }

}  // namespace tsr::TransitionHelper
