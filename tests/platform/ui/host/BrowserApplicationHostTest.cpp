// The browser application host's loop against a channel the test feeds: a flood from the tab is
// handed to the window as the host's queue makes room, nothing more is taken from the channel
// while any is held over, and a layout change leaves what follows it to the next launch.
#include "platform/ui/host/BrowserApplicationHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserMessages.h"

namespace tsr {
namespace {

std::string typed(char c) { return std::string("{\"t\":\"text\",\"text\":\"") + c + "\"}"; }

// Hands its batches out one take at a time; once they are all out, the next take stops the loop.
class ScriptedChannel : public BrowserHostChannel {
public:
    explicit ScriptedChannel(std::atomic<bool>& stopped) : m_stopped(stopped) {}
    Taken take() override {
        ++takes;
        Taken taken;
        if (next < batches.size()) taken.messages = std::move(batches[next++]);
        else m_stopped = true;
        if (takes == 1) taken.connected = true;
        return taken;
    }
    bool waitForIncoming(double) override { return next < batches.size(); }
    void send(std::vector<BrowserOutgoing>) override {
        ++turns;
        if (onTurn) onTurn();
    }
    std::vector<std::vector<Incoming>> batches;
    size_t next = 0;
    int takes = 0;
    int turns = 0;
    std::function<void()> onTurn;

private:
    std::atomic<bool>& m_stopped;
};

class BrowserApplicationHostLoop : public ::testing::Test {
protected:
    void SetUp() override {
        auto controller = make<UIViewController>();
        host.window()->setRootViewController(controller);
        field = make<UITextField>(Rect{{100, 100}, {300, 30}});
        controller->view()->addSubview(field);
        field->becomeFirstResponder();
    }
    int launch(BrowserApplicationHost& entry) {
        char name[] = "tessary";
        char* argv[] = {name, nullptr};
        return UIApplicationMain(1, argv, UIApplicationDelegateClass{}, entry);
    }
    std::string fieldText() const { return field->text() ? field->text()->toUTF8() : std::string(); }

    BrowserHost host;
    Ref<UITextField> field;
    std::atomic<bool> stopped{false};
    ScriptedChannel channel{stopped};
};

TEST_F(BrowserApplicationHostLoop, AFloodArrivesWholeInOrderAndNothingMoreIsTakenWhileAnyIsHeld) {
    // Three times what the host's queue holds, in one take, then one message more.
    const size_t flood = BrowserEventQueue::kMostQueuedEvents * 3 + 10;
    std::string expected;
    std::vector<BrowserHostChannel::Incoming> first;
    for (size_t i = 0; i < flood; ++i) {
        const char c = char('a' + i % 26);
        first.push_back({false, typed(c)});
        expected += c;
    }
    channel.batches = {first, {{false, typed('!')}}};
    expected += '!';

    BrowserApplicationHost entry(host, channel, stopped);
    std::vector<size_t> heldAtTurns;
    std::vector<int> takesAtTurns;
    channel.onTurn = [&] {
        heldAtTurns.push_back(entry.heldOver());
        takesAtTurns.push_back(channel.takes);
    };
    EXPECT_EQ(launch(entry), 0);

    EXPECT_EQ(fieldText(), expected);
    // The queue's room a turn: the first turns each leave the rest held, and the channel is asked
    // again only once the flood is all handed on.
    ASSERT_GE(heldAtTurns.size(), 4u);
    EXPECT_EQ(heldAtTurns[0], flood - BrowserEventQueue::kMostQueuedEvents);
    EXPECT_EQ(heldAtTurns[1], flood - 2 * BrowserEventQueue::kMostQueuedEvents);
    for (size_t turn = 0; turn < heldAtTurns.size(); ++turn)
        if (heldAtTurns[turn] > 0 || (turn > 0 && heldAtTurns[turn - 1] > 0))
            EXPECT_EQ(takesAtTurns[turn], 1) << "turn " << turn;
    EXPECT_EQ(channel.takes, 3);
}

TEST_F(BrowserApplicationHostLoop, ALayoutChangeEndsTheLaunchAndLeavesWhatFollowsForTheNext) {
    std::vector<BrowserHostChannel::Incoming> batch;
    for (char c : std::string("before")) batch.push_back({false, typed(c)});
    batch.push_back({false, "{\"t\":\"size\",\"w\":375,\"h\":667}"});
    for (char c : std::string("after")) batch.push_back({false, typed(c)});
    channel.batches = {batch, {{false, typed('!')}}};

    BrowserApplicationHost entry(host, channel, stopped);
    int relaunches = 0;
    host.setLayoutChanged([&](bool) {
        ++relaunches;
        entry.relaunchAfterThisTurn();
    });
    EXPECT_EQ(launch(entry), BrowserApplicationHost::kRelaunch);
    EXPECT_EQ(relaunches, 1);
    EXPECT_TRUE(host.isPhoneLayout());
    const std::string atRelaunch = fieldText();
    EXPECT_EQ(atRelaunch, "before");

    // The next launch's window gets what the last one left, before what the channel has since.
    field->becomeFirstResponder();
    EXPECT_EQ(launch(entry), 0);
    EXPECT_EQ(fieldText(), "beforeafter!");
}

}  // namespace
}  // namespace tsr
