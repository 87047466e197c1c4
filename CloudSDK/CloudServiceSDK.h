#pragma once
// The storage library's facade to the application. For now it only carries the application's
// repeating timer through to the work that waits for it: the local-network server hands in the
// dispatch of its change queue the first time it queues a change, so that this library, which the
// server is built on, never reaches up into it.
namespace tsr {

class CloudServiceSDK {
public:
    CloudServiceSDK() = delete;
    // Main thread, every 3 seconds: runs the work handed in, if any.
    static void timerEvent();
    // The work timerEvent runs; any thread, the last one handed in replacing any earlier.
    static void SetTimerWork(void (*work)());
};

}  // namespace tsr
