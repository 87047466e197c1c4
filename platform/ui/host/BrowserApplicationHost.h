#pragma once
// The application's host in a browser tab: the main thread's loop that takes what the tab sent,
// hands it to the window as far as the host's queue has room, turns the run loop and sends what
// was drawn, until it is told to stop or the tab's layout changes (which ends this launch for the
// next one).
//
// Back-pressure: messages the queue has no room for are held over, and nothing more is taken
// from the channel until they have been handed on; the server in turn reads the tab's socket no
// further while its own waiting messages are not taken (BrowserHostServer::kMostWaitingMessages).
// So a flood from the tab costs a bounded amount of memory and arrives whole and in order.
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UIApplication.h"
#include "platform/ui/host/BrowserHost.h"

namespace tsr {

// What the loop needs of whatever carries the tab's messages (the socket server; a test's fake).
class BrowserHostChannel {
public:
    struct Incoming {
        bool binary = false;
        std::string bytes;
    };
    struct Taken {
        std::vector<Incoming> messages;
        // A tab took the window (a new connection) or the last one closed, since the last take.
        bool connected = false;
        bool disconnected = false;
        // The same for the second screen's tab (the page at /screen2, its socket /socket2), and
        // what it sent.
        std::vector<Incoming> screenMessages;
        bool screenConnected = false;
        bool screenDisconnected = false;
    };

    virtual ~BrowserHostChannel() = default;
    // Main thread: what arrived since the last take.
    virtual Taken take() = 0;
    // Main thread: sleeps until something arrives, the channel is woken or the seconds pass; true
    // when something arrived.
    virtual bool waitForIncoming(double seconds) = 0;
    // Main thread: messages for the tab that holds the window, or for the second screen's tab.
    virtual void send(std::vector<BrowserOutgoing> messages) = 0;
};

class BrowserApplicationHost : public UIApplicationHost {
public:
    // What runApplication answers when the tab changed layout and the application is to launch
    // again.
    static constexpr int kRelaunch = -2;
    // The longest the main thread sleeps between turns with nothing to do: it wakes earlier for
    // the tab's messages, a timer coming due, work another thread posts and the stop signals, so a
    // still screen costs no turns. While typing waits for its text input, turns come
    // kHeldTypingTurnSeconds apart to hand it on.
    static constexpr double kIdleTurnSeconds = 60;
    static constexpr double kHeldTypingTurnSeconds = 0.05;

    // The stop flag may be set from any thread; whoever sets it wakes the channel.
    BrowserApplicationHost(BrowserHost& host, BrowserHostChannel& channel, const std::atomic<bool>& stopped);

    UIWindow* applicationWindow() override { return m_host.window(); }
    // Answers 0 once stopped, kRelaunch after a turn that changed the layout.
    int runApplication(UIApplication* application) override;

    void relaunchAfterThisTurn() { m_relaunch = true; }
    // Called once, after the first turn has been sent (the program announces its address then).
    void onFirstTurn(std::function<void()> announce) { m_announce = std::move(announce); }
    // Messages taken from the channel and not yet handed to the host.
    size_t heldOver() const { return m_holdover.size(); }

private:
    void takeIncoming();
    void handHoldoverOn();

    BrowserHost& m_host;
    BrowserHostChannel& m_channel;
    const std::atomic<bool>& m_stopped;
    std::deque<BrowserHostChannel::Incoming> m_holdover;
    std::function<void()> m_announce;
    bool m_relaunch = false;
};

}  // namespace tsr
