#pragma once
// The editors' auto-save rhythm on the run loop's clock, for tests and benchmarks of auto-saving
// (the timer itself belongs to the editor framework): every 60 seconds an open document changed
// since its last auto-save is saved when it has been left alone for 5 seconds; otherwise the
// attempt comes again 2 seconds later. A virtual clock lets an hour pass in no time.
#include <cstdint>
#include <functional>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"

namespace tsr::testing {

// The run loop's clock while one of these lives: it stands still until advanced.
class VirtualClock {
public:
    explicit VirtualClock(double start = 800000000.0) {
        now() = start;
        SetClockForTesting(&VirtualClock::read);
    }
    ~VirtualClock() { SetClockForTesting(nullptr); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
    double seconds() const { return now(); }
    // Moves the clock on in steps of at most a second, running what falls due on the way.
    void advance(double seconds) {
        const double end = now() + seconds;
        while (now() < end) {
            now() = now() + 1.0 < end ? now() + 1.0 : end;
            RunLoop::mainRunLoop().runUntilIdle();
        }
    }

private:
    static double& now() {
        static double value = 0;
        return value;
    }
    static double read() { return now(); }
};

class AutoSaveRhythm {
public:
    static constexpr double kInterval = 60.0;
    static constexpr double kQuiet = 5.0;
    static constexpr double kRetry = 2.0;

    explicit AutoSaveRhythm(std::function<bool()> autoSave) : m_autoSave(std::move(autoSave)) {
        m_timer = RunLoop::mainRunLoop().scheduleTimer(kInterval, true, [this] { attempt(); });
    }
    ~AutoSaveRhythm() {
        RunLoop::mainRunLoop().invalidateTimer(m_timer);
        if (m_retry) RunLoop::mainRunLoop().invalidateTimer(m_retry);
    }
    AutoSaveRhythm(const AutoSaveRhythm&) = delete;
    AutoSaveRhythm& operator=(const AutoSaveRhythm&) = delete;

    // The user changed the document now.
    void changed() {
        m_lastChange = Date::now()->timeIntervalSinceReferenceDate();
        m_changed = true;
    }
    int64_t autoSaves() const { return m_autoSaves; }
    int64_t failures() const { return m_failures; }

private:
    void attempt() {
        m_retry = 0;
        if (!m_changed) return;
        if (Date::now()->timeIntervalSinceReferenceDate() - m_lastChange < kQuiet) {
            m_retry = RunLoop::mainRunLoop().scheduleTimer(kRetry, false, [this] { attempt(); });
            return;
        }
        m_changed = false;
        if (m_autoSave()) ++m_autoSaves;
        else ++m_failures;
    }

    std::function<bool()> m_autoSave;
    uint64_t m_timer = 0;
    uint64_t m_retry = 0;
    double m_lastChange = 0;
    bool m_changed = false;
    int64_t m_autoSaves = 0;
    int64_t m_failures = 0;
};

}  // namespace tsr::testing
