// The main run loop: posted work runs on a later turn in order, timers fire by the clock Date::now
// reads, which a test replaces.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"

using namespace tsr;

namespace {

double g_runLoopTestSeconds = 1000.0;
double readRunLoopTestClock() { return g_runLoopTestSeconds; }

}  // namespace

class RunLoopClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_runLoopTestSeconds = 1000.0;
        SetClockForTesting(readRunLoopTestClock);
    }
    void TearDown() override {
        SetClockForTesting(nullptr);
        RunLoop::mainRunLoop().runUntilIdle();
    }
};

TEST_F(RunLoopClockTest, DateNowReadsTheReplacedClock) {
    EXPECT_EQ(Date::now()->timeIntervalSinceReferenceDate(), 1000.0);
    g_runLoopTestSeconds = 2000.5;
    EXPECT_EQ(Date::currentTimeIntervalSinceReferenceDate(), 2000.5);
    SetClockForTesting(nullptr);
    // Back on the system clock: after 2020.
    EXPECT_GT(Date::now()->timeIntervalSince1970(), 1.5e9);
}

TEST_F(RunLoopClockTest, PostedWorkRunsInOrderOnALaterTurn) {
    RunLoop& loop = RunLoop::mainRunLoop();
    std::vector<std::string> ran;
    loop.performBlock([&] {
        ran.push_back("a");
        // Posted during a turn: waits for the next one.
        loop.performBlock([&] { ran.push_back("c"); });
    });
    loop.performBlock([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(loop.runOnce(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop.hasPendingWork());
    EXPECT_EQ(loop.runUntilIdle(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(loop.hasPendingWork());
}

TEST_F(RunLoopClockTest, TimersFireWhenTheClockReachesThem) {
    RunLoop& loop = RunLoop::mainRunLoop();
    int once = 0, repeated = 0, cancelled = 0;
    loop.scheduleTimer(10, false, [&] { ++once; });
    const uint64_t every = loop.scheduleTimer(3, true, [&] { ++repeated; });
    const uint64_t never = loop.scheduleTimer(1, false, [&] { ++cancelled; });
    loop.invalidateTimer(never);
    EXPECT_EQ(loop.runOnce(), 0u);
    g_runLoopTestSeconds += 3;
    loop.runUntilIdle();
    EXPECT_EQ(repeated, 1);
    EXPECT_EQ(once, 0);
    // A repeating timer is due again an interval after it fired, not at every turn.
    loop.runUntilIdle();
    EXPECT_EQ(repeated, 1);
    g_runLoopTestSeconds += 7;
    loop.runUntilIdle();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 2);
    g_runLoopTestSeconds += 100;
    loop.runUntilIdle();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(loop.hasPendingWork());
    loop.invalidateTimer(every);
    EXPECT_FALSE(loop.hasPendingWork());
}

TEST_F(RunLoopClockTest, WaitingForWorkEndsWhenABlockIsPostedOrATimerIsDue) {
    RunLoop& loop = RunLoop::mainRunLoop();
    // Nothing posted: the wait ends at its cap with nothing to run.
    EXPECT_FALSE(loop.waitForWork(0.02));
    // A block posted from another thread wakes the waiter long before the cap.
    const auto start = std::chrono::steady_clock::now();
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.performBlock([] {});
    });
    EXPECT_TRUE(loop.waitForWork(60));
    poster.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(loop.runOnce(), 1u);
    // A timer already due needs no sleep; one not yet due bounds the wait.
    const uint64_t timer = loop.scheduleTimer(5, false, [] {});
    EXPECT_FALSE(loop.waitForWork(0.02));
    g_runLoopTestSeconds += 5;
    EXPECT_TRUE(loop.waitForWork(60));
    loop.invalidateTimer(timer);
}

TEST_F(RunLoopClockTest, DelayedMessagesRunOnceAndTheirTargetCanCancelThem) {
    RunLoop& loop = RunLoop::mainRunLoop();
    std::vector<std::string> ran;
    int owner = 0, other = 0;
    loop.performBlockAfterDelay(
        2, [&] { ran.push_back("owner's"); }, &owner);
    loop.performBlockAfterDelay(
        1, [&] { ran.push_back("other's"); }, &other);
    loop.performBlockAfterDelay(-5, [&] { ran.push_back("now"); });
    double next = 0;
    ASSERT_TRUE(loop.nextTimerDate(next));
    EXPECT_EQ(next, 1000.0);
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    ASSERT_TRUE(loop.nextTimerDate(next));
    EXPECT_EQ(next, 1001.0);
    loop.cancelPreviousPerformRequests(&owner);
    g_runLoopTestSeconds = 1010;
    loop.runUntilIdle();
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "other's"}));
    EXPECT_FALSE(loop.nextTimerDate(next));
}
