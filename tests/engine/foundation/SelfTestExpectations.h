#pragma once
// Runs a helper class's built-in self-test and expects one group with every
// test recorded, completed and passed.
#include "engine/foundation/UnitTestHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace tsr {

inline void ExpectSelfTestPasses(void (*test)(UnitTestHelper*), const std::string& group, uint32_t tests) {
    auto helper = make<UnitTestHelper>();
    test(helper);
    uint32_t recorded = 0, crash = 9, completed = 0, succeeded = 0;
    helper->GetStats(&recorded, &crash, &completed, &succeeded);
    EXPECT_EQ(recorded, tests);
    EXPECT_EQ(crash, 0u);
    EXPECT_EQ(completed, tests);
    EXPECT_EQ(succeeded, tests);
    ASSERT_EQ(helper->GetGroups()->count(), 1u);
    EXPECT_EQ(static_cast<String*>(helper->GetGroups()->objectAtIndex(0))->toUTF8(), group);
}

}  // namespace tsr
