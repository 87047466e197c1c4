#pragma once
// The storage library's facade to the application. For now it only carries the application's
// repeating timer through to the local-network server's change queue.
namespace tsr {

class CloudServiceSDK {
public:
    CloudServiceSDK() = delete;
    // Main thread, every 3 seconds.
    static void timerEvent();
};

}  // namespace tsr
