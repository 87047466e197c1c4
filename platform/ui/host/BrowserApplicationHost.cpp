#include "platform/ui/host/BrowserApplicationHost.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/BrowserMessages.h"

namespace tsr {

BrowserApplicationHost::BrowserApplicationHost(BrowserHost& host, BrowserHostChannel& channel,
                                               const std::atomic<bool>& stopped)
    : m_host(host), m_channel(channel), m_stopped(stopped) {}

int BrowserApplicationHost::runApplication(UIApplication* application) {
    m_relaunch = false;
    for (;;) {
        if (m_stopped.load()) break;
        takeIncoming();
        if (m_stopped.load()) break;
        handHoldoverOn();
        m_channel.send(m_host.turn());
        if (m_announce) {
            m_announce();
            m_announce = nullptr;
        }
        if (m_relaunch) break;
    }
    application->terminate();
    RunLoop::mainRunLoop().runUntilIdle();
    return m_relaunch ? kRelaunch : 0;
}

void BrowserApplicationHost::takeIncoming() {
    if (!m_holdover.empty()) return;
    double wait = m_host.heldTyping() ? kHeldTypingTurnSeconds : kIdleTurnSeconds;
    double next = 0;
    if (RunLoop::mainRunLoop().nextTimerDate(next))
        wait = std::clamp(next - Date::now()->timeIntervalSinceReferenceDate(), 0.0, wait);
    if (m_announce) wait = 0;
    m_channel.waitForIncoming(wait);
    BrowserHostChannel::Taken taken = m_channel.take();
    if (taken.connected) m_host.tabConnected();
    if (taken.disconnected && !taken.connected) m_host.tabDisconnected();
    if (taken.screenDisconnected && !taken.screenConnected) m_host.secondScreenDisconnected();
    if (taken.screenConnected) m_host.secondScreenConnected(BrowserHost::kTabletSize);
    // The second screen's tab says only its size.
    for (const BrowserHostChannel::Incoming& message : taken.screenMessages) {
        BrowserEvent event;
        if (!message.binary && ParseBrowserMessage(message.bytes, event) == BrowserMessageError::None &&
            event.kind == BrowserEvent::Kind::Resize)
            m_host.secondScreenResized(event.size);
    }
    for (BrowserHostChannel::Incoming& message : taken.messages) m_holdover.push_back(std::move(message));
}

// What follows a layout change in the same turn is kept by the host for the next launch.
void BrowserApplicationHost::handHoldoverOn() {
    while (!m_holdover.empty()) {
        const BrowserHostChannel::Incoming& message = m_holdover.front();
        BrowserMessageError refused = BrowserMessageError::None;
        const bool taken = message.binary ? m_host.receiveBinary(reinterpret_cast<const uint8_t*>(message.bytes.data()),
                                                                 message.bytes.size(), refused)
                                          : m_host.receiveText(message.bytes, refused);
        if (!taken) break;
        if (refused != BrowserMessageError::None)
            std::fprintf(stderr, "tessary: a message from the tab refused: %s\n", BrowserMessageErrorText(refused));
        m_holdover.pop_front();
    }
}

}  // namespace tsr
