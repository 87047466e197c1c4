#include "CloudSDK/CloudServiceSDK.h"

#include <atomic>

namespace tsr {

namespace {
// Set from the server's thread, read on the main thread.
std::atomic<void (*)()> g_cloudServiceTimerWork{nullptr};
}  // namespace

void CloudServiceSDK::timerEvent() {
    if (void (*work)() = g_cloudServiceTimerWork.load()) work();
}

void CloudServiceSDK::SetTimerWork(void (*work)()) { g_cloudServiceTimerWork.store(work); }

}  // namespace tsr
