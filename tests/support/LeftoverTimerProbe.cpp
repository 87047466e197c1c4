// With TSR_LEFTOVER_TIMERS set, the application's test processes say on standard error which timers
// a test left on the main run loop when it ended, and where each was made: the application, its
// services and its run loop are the process's, so a timer a test leaves acts in a later test (or
// fails the one that checks the loop is empty), far from the code that made it.
#include <execinfo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopProbe.h"

extern "C" void __sanitizer_symbolize_pc(void* pc, const char* format, char* out, size_t size) __attribute__((weak));

namespace {

struct LeftoverProbeTimer {
    std::string test;
    double clock = 0;
    void* frames[24] = {};
    int depth = 0;
};

struct LeftoverTimers {
    std::mutex lock;
    std::map<uint64_t, LeftoverProbeTimer> waiting;  // the main loop's
    std::string test;  // the one running
};

LeftoverTimers& leftoverTimers() {
    static LeftoverTimers* const timers = new LeftoverTimers;
    return *timers;
}

void leftoverProbeTimerMade(const tsr::RunLoop* loop, uint64_t timer) {
    if (loop != &tsr::RunLoop::mainRunLoop()) return;
    LeftoverProbeTimer made;
    made.depth = backtrace(made.frames, 24);
    made.clock = tsr::Date::currentTimeIntervalSinceReferenceDate();
    LeftoverTimers& timers = leftoverTimers();
    std::lock_guard<std::mutex> guard(timers.lock);
    made.test = timers.test;
    timers.waiting[timer] = std::move(made);
}

void leftoverProbeTimerGone(const tsr::RunLoop* loop, uint64_t timer) {
    if (loop != &tsr::RunLoop::mainRunLoop()) return;
    LeftoverTimers& timers = leftoverTimers();
    std::lock_guard<std::mutex> guard(timers.lock);
    timers.waiting.erase(timer);
}

// The frames of the tree's own code, innermost first, past the run loop's own.
std::string leftoverProbeWhereMade(const LeftoverProbeTimer& made) {
    std::string where;
    for (int i = 0; i < made.depth; ++i) {
        char line[1024] = "";
        if (__sanitizer_symbolize_pc) {
            __sanitizer_symbolize_pc(made.frames[i], "%F %S", line, sizeof line);
        } else if (char** names = backtrace_symbols(made.frames + i, 1)) {
            std::snprintf(line, sizeof line, "%s", names[0]);
            std::free(names);
        }
        const std::string text = line;
        if (text.find(TSR_SOURCE_DIR) == std::string::npos || text.find("RunLoop.cpp") != std::string::npos ||
            text.find("LeftoverTimerProbe") != std::string::npos)
            continue;
        where += "\n    " + text;
    }
    return where;
}

class LeftoverTimerListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        LeftoverTimers& timers = leftoverTimers();
        std::lock_guard<std::mutex> guard(timers.lock);
        timers.test = std::string(test.test_suite_name()) + "." + test.name();
        for (const auto& [id, made] : timers.waiting)
            std::fprintf(stderr, "leftover timer %llu (made by %s) still waits as %s starts\n", (unsigned long long)id,
                         made.test.c_str(), timers.test.c_str());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        LeftoverTimers& timers = leftoverTimers();
        std::lock_guard<std::mutex> guard(timers.lock);
        const double now = tsr::Date::currentTimeIntervalSinceReferenceDate();
        for (const auto& [id, made] : timers.waiting)
            if (made.test == timers.test)
                std::fprintf(stderr, "leftover timer %llu left by %s, made at clock %.3f (now %.3f):%s\n",
                             (unsigned long long)id, made.test.c_str(), made.clock, now,
                             leftoverProbeWhereMade(made).c_str());
        timers.test.clear();
    }
};

const bool kLeftoverTimerProbe = [] {
    if (!std::getenv("TSR_LEFTOVER_TIMERS")) return false;
    tsr::RunLoopTimerObserver observer;
    observer.made = leftoverProbeTimerMade;
    observer.gone = leftoverProbeTimerGone;
    tsr::SetRunLoopTimerObserverForTesting(observer);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoverTimerListener);
    return true;
}();

}  // namespace
