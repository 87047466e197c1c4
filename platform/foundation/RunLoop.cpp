#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoopProbe.h"

namespace tsr {

namespace {

std::atomic<RunLoopTimerObserver*> g_timerObserver{nullptr};

void tellTimerMade(const RunLoop* loop, uint64_t timer) {
    if (const RunLoopTimerObserver* observer = g_timerObserver.load(std::memory_order_acquire))
        if (observer->made) observer->made(loop, timer);
}

void tellTimerGone(const RunLoop* loop, uint64_t timer) {
    if (const RunLoopTimerObserver* observer = g_timerObserver.load(std::memory_order_acquire))
        if (observer->gone) observer->gone(loop, timer);
}

}  // namespace

void SetRunLoopTimerObserverForTesting(RunLoopTimerObserver observer) {
    // Kept for the process's life: a thread may still be reading the one before.
    g_timerObserver.store(observer.made || observer.gone ? new RunLoopTimerObserver(observer) : nullptr,
                          std::memory_order_release);
}

RunLoop& RunLoop::mainRunLoop() {
    static RunLoop* const loop = new RunLoop();
    return *loop;
}

void RunLoop::performBlock(std::function<void()> block) {
    std::function<void()> observer;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_blocks.push_back(std::move(block));
        observer = m_postedObserver;
    }
    m_posted.notify_all();
    if (observer) observer();
}

void RunLoop::setPostedObserver(std::function<void()> observer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_postedObserver = std::move(observer);
}

uint64_t RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> block) {
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t id = m_nextTimer++;
    m_timers.emplace(id, Timer{now + interval, interval, repeats, std::move(block)});
    tellTimerMade(this, id);
    return id;
}

void RunLoop::invalidateTimer(uint64_t timer) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_timers.erase(timer)) tellTimerGone(this, timer);
}

uint64_t RunLoop::performBlockAfterDelay(double delay, std::function<void()> block, const void* target) {
    // A delay that is negative or not a number is none.
    if (!(delay > 0)) delay = 0;
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    std::lock_guard<std::mutex> guard(m_lock);
    const uint64_t id = m_nextTimer++;
    m_timers.emplace(id, Timer{now + delay, delay, false, std::move(block), target});
    tellTimerMade(this, id);
    return id;
}

void RunLoop::cancelPreviousPerformRequests(const void* target) {
    if (!target) return;
    std::lock_guard<std::mutex> guard(m_lock);
    std::erase_if(m_timers, [this, target](const auto& entry) {
        if (entry.second.target != target) return false;
        tellTimerGone(this, entry.first);
        return true;
    });
}

bool RunLoop::nextTimerDate(double& date) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_timers.empty()) return false;
    date = m_timers.begin()->second.fireAt;
    for (const auto& [id, timer] : m_timers) date = std::min(date, timer.fireAt);
    return true;
}

size_t RunLoop::runOnce() {
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        blocks.swap(m_blocks);
    }
    size_t ran = 0;
    // A block may post more work or end the timers; what it posts waits for the next turn.
    for (auto& block : blocks) {
        block();
        ++ran;
    }
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    std::vector<uint64_t> due;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& [id, timer] : m_timers)
            if (timer.fireAt <= now) due.push_back(id);
    }
    for (const uint64_t id : due) {
        std::function<void()> block;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto found = m_timers.find(id);
            // An earlier timer of this turn may have ended this one.
            if (found == m_timers.end()) continue;
            block = found->second.block;
            if (found->second.repeats && found->second.interval > 0) {
                found->second.fireAt = now + found->second.interval;
            } else {
                m_timers.erase(found);
                tellTimerGone(this, id);
            }
        }
        block();
        ++ran;
    }
    return ran;
}

size_t RunLoop::runUntilIdle() {
    size_t total = 0;
    // Each turn runs the due timers once, so a repeating timer due at every turn cannot keep the
    // loop going: only posted work does.
    for (;;) {
        total += runOnce();
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_blocks.empty()) break;
    }
    return total;
}

bool RunLoop::waitForWork(double maxSeconds) {
    const double now = Date::currentTimeIntervalSinceReferenceDate();
    std::unique_lock<std::mutex> guard(m_lock);
    double wait = maxSeconds;
    // A clock a test replaced stands still while we sleep: the cap bounds the wait then.
    for (const auto& [id, timer] : m_timers) wait = std::min(wait, timer.fireAt - now);
    if (!m_blocks.empty() || wait <= 0) return true;
    m_posted.wait_for(guard, std::chrono::duration<double>(wait), [this] { return !m_blocks.empty(); });
    return !m_blocks.empty();
}

bool RunLoop::hasPendingWork() {
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_blocks.empty() || !m_timers.empty();
}

}  // namespace tsr
