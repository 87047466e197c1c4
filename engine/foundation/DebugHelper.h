#pragma once
// Debugging counters that the self-test harness reads. Nothing here prints or stops.
#include <atomic>
#include <cstdint>

namespace tsr {

class Object;

class DebugHelper {
public:
    DebugHelper() = delete;

    static bool get_bBreakMajor_() { return bBreakMajor_; }
    static void set_bBreakMajor_(bool value) { bBreakMajor_ = value; }
    static bool get_bBreakMinor_() { return bBreakMinor_; }
    static void set_bBreakMinor_(bool value) { bBreakMinor_ = value; }
    static bool get_bRegisterCoverage_() { return bRegisterCoverage_; }
    static void set_bRegisterCoverage_(bool value) { bRegisterCoverage_ = value; }
    static uint32_t get_uiAssertions() { return uiAssertions; }
    static void set_uiAssertions(uint32_t value) { uiAssertions = value; }
    static uint32_t get_uiUncodeds() { return uiUncodeds; }
    static void set_uiUncodeds(uint32_t value) { uiUncodeds = value; }
    static uint32_t get_uiUntesteds() { return uiUntesteds; }
    static void set_uiUntesteds(uint32_t value) { uiUntesteds = value; }
    static uint32_t get_uiUnreachables() { return uiUnreachables; }
    static void set_uiUnreachables(uint32_t value) { uiUnreachables = value; }

    // The file name and line say where the call stands; they are accepted and not used.
    static void Uncoded(const char* file, int32_t line);
    static void UncodedFreq(const char* file, int32_t line);
    static void Untested(const char* file, int32_t line);
    static void UntestedFreq(const char* file, int32_t line);
    static void Unreachable(const char* file, int32_t line);
    static void Tested(const char* file, int32_t line);
    static void PartiallyUntested(const char* file, int32_t line);
    // Counts a false condition and hands it back.
    static bool Assert(bool condition);
    static void AssertValid(const Object* object);
    static void AssertFalse();

private:
    // Atomic so that a count from another thread is never a data race.
    static inline std::atomic<bool> bBreakMajor_{true};
    static inline std::atomic<bool> bBreakMinor_{false};
    static inline std::atomic<bool> bRegisterCoverage_{false};
    static inline std::atomic<uint32_t> uiAssertions{0};
    static inline std::atomic<uint32_t> uiUncodeds{0};
    static inline std::atomic<uint32_t> uiUntesteds{0};
    static inline std::atomic<uint32_t> uiUnreachables{0};
};

}  // namespace tsr
