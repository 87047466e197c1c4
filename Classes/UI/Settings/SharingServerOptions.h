#pragma once
// Where the settings page's sharing server listens, and how it learns whether the machine is on a
// local network. The address is the one the application was started with (loopback unless told),
// so that sharing never reaches further than the person running the program asked for. Tests pick
// a free port and answer the local-network question themselves.
#include <cstdint>
#include <functional>
#include <string>

namespace tsr {

inline constexpr uint32_t kSharingServerPort = 8080;

void SetSharingServerAddress(std::string address);
std::string SharingServerAddress();
// 0 picks a free port (tests); the page shows and announces the port it was given.
void SetSharingServerPort(uint32_t port);
uint32_t SharingServerPort();
// Loopback addresses reach this machine alone: the server may run there without a password.
bool SharingAddressIsLoopback(const std::string& address);

// Null puts the platform's own look at the interfaces back.
void SetLocalNetworkProbe(std::function<bool()> probe);
bool LocalNetworkReachableNow();
std::function<bool()> LocalNetworkProbe();

}  // namespace tsr
