#include "Classes/UI/Settings/SharingServerOptions.h"

#include <mutex>

#include "platform/net/Reachability.h"

namespace tsr {

namespace {

struct SharingServerSettings {
    std::mutex lock;
    std::string address = "127.0.0.1";
    uint32_t port = kSharingServerPort;
    std::function<bool()> probe;
};

SharingServerSettings& sharingServerSettings() {
    static SharingServerSettings* settings = new SharingServerSettings();
    return *settings;
}

}  // namespace

void SetSharingServerAddress(std::string address) {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    sharingServerSettings().address = address.empty() ? std::string("127.0.0.1") : std::move(address);
}

std::string SharingServerAddress() {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    return sharingServerSettings().address;
}

void SetSharingServerPort(uint32_t port) {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    sharingServerSettings().port = port;
}

uint32_t SharingServerPort() {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    return sharingServerSettings().port;
}

bool SharingAddressIsLoopback(const std::string& address) { return Reachability::isLoopbackBindAddress(address); }

void SetLocalNetworkProbe(std::function<bool()> probe) {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    sharingServerSettings().probe = std::move(probe);
}

std::function<bool()> LocalNetworkProbe() {
    std::lock_guard<std::mutex> guard(sharingServerSettings().lock);
    if (sharingServerSettings().probe) return sharingServerSettings().probe;
    return &Reachability::isLocalNetworkReachable;
}

bool LocalNetworkReachableNow() { return LocalNetworkProbe()(); }

}  // namespace tsr
