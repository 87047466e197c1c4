#include <gtest/gtest.h>

#include "engine/foundation/EngineDefaults.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/UnitTestHelper.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;

TEST(UnitTestHelper, GroupsAreNumberedAmongAllRegistered) {
    UnitTestHelper helper;
    uint32_t number = 0;
    EXPECT_TRUE(helper.RegisterGroup(u"TestA"_s, &number));
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(helper.GetCurrentGroupID(), 1u);
    helper.GroupComplete(number);
    EXPECT_EQ(helper.GetCurrentGroupID(), 0u);

    helper.m_pGroupsToTest->addObject(u"TestC"_s);
    number = 0;
    EXPECT_FALSE(helper.RegisterGroup(u"TestB"_s, &number));
    EXPECT_EQ(number, 0u);
    EXPECT_TRUE(helper.RegisterGroup(u"TestC"_s, &number));
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(helper.GetGroups()->count(), 3u);
}

TEST(UnitTestHelper, AdmissionByMarks) {
    struct Case {
        const char* what;
        bool full, registerOnly, crashOnly, leakCheck, leakAfterGroup;
        int32_t runFailing;
        bool slow, leaking, crashing, failing;
        bool runs, recorded, countedAsCrash;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, false, -1, false, false, false, false, true, true, false},
        {"slow", false, false, false, false, false, -1, true, false, false, false, false, false, false},
        {"slow in full mode", true, false, false, false, false, -1, true, false, false, false, true, true, false},
        {"slow when only registering", false, true, false, false, false, -1, true, false, false, false, false, true,
         false},
        {"crashing", false, false, false, false, false, -1, false, false, true, false, false, false, true},
        {"crashing in crash mode", false, false, true, false, false, -1, false, false, true, false, true, true, false},
        {"plain in crash mode", false, false, true, false, false, -1, false, false, false, false, false, false, false},
        {"leaking under leak check", false, false, false, true, false, -1, false, true, false, false, false, false,
         false},
        {"leaking under leak check, full", true, false, false, true, false, -1, false, true, false, false, true, true,
         false},
        {"both leak switches", false, false, false, true, true, -1, false, false, false, false, true, false, false},
        {"failing, only failing run", false, false, false, false, false, 1, false, false, false, true, true, true,
         false},
        {"plain, only failing run", false, false, false, false, false, 1, false, false, false, false, false, false,
         false},
        {"failing, only passing run", false, false, false, false, false, 0, false, false, false, true, false, false,
         false},
    };
    for (const Case& c : cases) {
        UnitTestHelper helper;
        helper.m_bFull = c.full;
        helper.m_bRegisterTestsOnly = c.registerOnly;
        helper.m_bCrashTestsOnly = c.crashOnly;
        helper.m_bCheckForLeaks = c.leakCheck;
        helper.m_bCheckForLeaksAfterGroup = c.leakAfterGroup;
        helper.m_b3RunFailingTests = c.runFailing;
        ObjectRef holder;
        EXPECT_EQ(helper.RegisterTestEx(u"t"_s, c.slow, c.leaking, c.crashing, c.failing, &holder), c.runs) << c.what;
        uint32_t recorded = 9, crashTests = 9;
        helper.GetStats(&recorded, &crashTests, nullptr, nullptr);
        EXPECT_EQ(recorded, c.recorded ? 1u : 0u) << c.what;
        EXPECT_EQ(holder.RefNotNull(), c.recorded) << c.what;
        EXPECT_EQ(crashTests, c.countedAsCrash ? 1u : 0u) << c.what;
        EXPECT_EQ(helper.GetTestCount(), 1u) << c.what;
    }
}

TEST(UnitTestHelper, CompletionAndStats) {
    UnitTestHelper helper;
    ObjectRef first;
    EXPECT_TRUE(helper.RegisterTest(u"one"_s, &first));
    EXPECT_FALSE(helper.RegisterSlowTest(u"slow"_s, nullptr));
    EXPECT_TRUE(helper.RegisterFailTest(u"two"_s, nullptr));
    EXPECT_FALSE(helper.RegisterCrashTest(u"crash"_s, nullptr));
    auto* test = cast<UnitTest>(first.Object());
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->m_uiID, 1u);
    EXPECT_EQ(helper.GetCurrentTest()->m_uiID, 2u);
    EXPECT_EQ(helper.GetCurrentTest()->GetName()->u16(), u"two");
    EXPECT_FALSE(helper.AllTestsComplete());

    // Success with the flag set counts as completed, not as succeeded.
    helper.TestComplete(test, true, true);
    EXPECT_TRUE(test->m_bComplete);
    EXPECT_FALSE(test->m_bSuccess);
    EXPECT_TRUE(helper.AnyTestsFailed());
    helper.SetCurrentTestError(u"why"_s);
    EXPECT_EQ(helper.GetCurrentTest()->GetError()->u16(), u"why");
    helper.CurrentTestComplete(true);
    EXPECT_TRUE(helper.AllTestsComplete());

    uint32_t recorded, crashTests, completed, succeeded;
    helper.GetStats(&recorded, &crashTests, &completed, &succeeded);
    EXPECT_EQ(recorded, 2u);
    EXPECT_EQ(crashTests, 1u);
    EXPECT_EQ(completed, 2u);
    EXPECT_EQ(succeeded, 1u);
    EXPECT_EQ(helper.GetCompletedCount(), 2u);
    EXPECT_EQ(helper.GetSucceededCount(), 1u);
    helper.OutputTestResults();

    helper.Reset();
    helper.GetStats(&recorded, &crashTests, &completed, &succeeded);
    EXPECT_EQ(recorded + crashTests + completed + succeeded, 0u);
    EXPECT_EQ(helper.GetCurrentTest(), nullptr);
    EXPECT_EQ(helper.m_b3RunFailingTests, -1);
}

TEST(UnitTestHelper, CompletionReleasesSharedObjects) {
    UnitTestHelper helper;
    Ref<String> empty = RirizoReruzu::GetEmptyString();
    EngineDefaults::GetEngineDefaults();
    Ref<Object> formatter = RirizoReruzu::GetDateFormatter(true);
    helper.TestComplete(nullptr, true, false, make<UnitTestWarning>(u"w"_s));
    EXPECT_EQ(EngineDefaults::get_pEngineDefaults(), nullptr);
    EXPECT_NE(RirizoReruzu::GetEmptyString().get(), empty.get());
    EXPECT_NE(RirizoReruzu::GetDateFormatter(true), formatter.get());

    // With both leak switches the completion is counted but not recorded on the test.
    helper.m_bCheckForLeaks = helper.m_bCheckForLeaksAfterGroup = true;
    UnitTest loose(u"x"_s, 1);
    helper.TestComplete(&loose, true, false);
    EXPECT_FALSE(loose.m_bComplete);
    EXPECT_EQ(helper.GetCompletedCount(), 2u);
    RirizoReruzu::testTest();
}
