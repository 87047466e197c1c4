#pragma once
// The main run loop without a screen: work posted for its next turn and timers, run when its owner
// turns it. Timers read the same clock as Date::now, which a test may replace so that a timer's
// firing does not wait for real time to pass.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace tsr {

// Seconds since 2001-01-01 00:00:00 GMT; null puts the system clock back.
using ClockFunction = double (*)();
void SetClockForTesting(ClockFunction clock);

class RunLoop {
public:
    // The one loop of the main thread; made on first use.
    static RunLoop& mainRunLoop();

    // Runs the block on a later turn, in the order posted; any thread may post.
    void performBlock(std::function<void()> block);
    // Fires the block once the clock reaches now + interval (seconds), then every interval when it
    // repeats. The answer identifies the timer for invalidateTimer.
    uint64_t scheduleTimer(double interval, bool repeats, std::function<void()> block);
    void invalidateTimer(uint64_t timer);
    // A delayed message: the block once, after the delay, on behalf of the target (any pointer
    // that names who asked, or null). cancelPreviousPerformRequests drops every one the target
    // asked for that has not run, as an object going away does.
    uint64_t performBlockAfterDelay(double delay, std::function<void()> block, const void* target = nullptr);
    void cancelPreviousPerformRequests(const void* target);
    // When the earliest timer is due; false when there is none. A clock that only moves when told
    // (a test's, a headless host's) steps from one of these to the next.
    bool nextTimerDate(double& date);

    // One turn: the blocks posted before it began, then the timers due by the clock. Answers how
    // many blocks and timers ran.
    size_t runOnce();
    // Turns until neither a posted block nor a due timer is left; timers not yet due stay.
    size_t runUntilIdle();
    // Posted blocks, and timers whether due or not.
    bool hasPendingWork();
    // Sleeps until a block is posted, the earliest timer is due or maxSeconds have passed, so that
    // an owner with nothing to do between turns need not wake to look. True when work is waiting.
    bool waitForWork(double maxSeconds);
    // Told after each block posted, on the posting thread: an owner that sleeps on something of its
    // own between turns (a socket's messages) wakes for work another thread posted. Null: none.
    void setPostedObserver(std::function<void()> observer);

private:
    struct Timer {
        double fireAt;
        double interval;
        bool repeats;
        std::function<void()> block;
        const void* target = nullptr;
    };
    std::mutex m_lock;
    std::condition_variable m_posted;
    std::vector<std::function<void()>> m_blocks;
    std::function<void()> m_postedObserver;
    std::map<uint64_t, Timer> m_timers;
    uint64_t m_nextTimer = 1;
};

}  // namespace tsr
