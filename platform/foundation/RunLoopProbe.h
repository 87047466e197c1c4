#pragma once
// For tests that look for who left a timer on a run loop: told of each timer and delayed block as
// it is made and as it goes (fired for the last time, ended or cancelled), with its loop and id.
// Called on the thread that made or ended it, with the loop's lock held: the observer may not use
// the loop. Null members: not told.
#include <cstdint>

namespace tsr {

class RunLoop;

struct RunLoopTimerObserver {
    void (*made)(const RunLoop* loop, uint64_t timer) = nullptr;
    void (*gone)(const RunLoop* loop, uint64_t timer) = nullptr;
};
void SetRunLoopTimerObserverForTesting(RunLoopTimerObserver observer);

}  // namespace tsr
