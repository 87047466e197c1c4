// A page's messages from bytes into the browser host's queue and on to its window (a text field
// and a scrolling table to reach), with a turn every sixteen messages: parsing must refuse what is
// not a message, the queue stay bounded and the window take whatever passes, never crashing.
//
// Input: records of a kind byte (even: a text message, odd: a binary one), a 16-bit little-endian
// length and that many bytes of message.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzBrowserRecords.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserHost.h"

namespace {

class FuzzAppList : public tsr::UITableViewDataSource {
public:
    int32_t tableViewNumberOfRowsInSection(tsr::UITableView*, int32_t) override { return 40; }
    tsr::Ref<tsr::UITableViewCell> tableViewCellForRowAtIndexPath(tsr::UITableView*, tsr::UIIndexPath path) override {
        auto cell = tsr::make<tsr::UITableViewCell>(tsr::UITableViewCell::CellStyleDefault, nullptr);
        cell->textLabel()->setText(tsr::String::fromUTF8("row " + std::to_string(path.row)));
        return cell;
    }
};

tsr::BrowserHost& fuzzAppHost() {
    // Never destroyed: the window outlives the process's other statics, as the application's does.
    static tsr::BrowserHost* host = nullptr;
    static FuzzAppList list;
    if (!host) {
        host = new tsr::BrowserHost();
        auto controller = tsr::make<tsr::UIViewController>();
        host->window()->setRootViewController(controller);
        auto field = tsr::make<tsr::UITextField>(tsr::Rect{{10, 10}, {300, 30}});
        controller->view()->addSubview(field);
        auto table = tsr::make<tsr::UITableView>(tsr::Rect{{0, 50}, {1024, 700}}, tsr::UITableView::StylePlain);
        table->setDataSource(&list);
        controller->view()->addSubview(table);
        host->tabConnected();
        host->turn();
    }
    return *host;
}

// Messages taken between two of the host's turns, as from a page sending faster than the host
// draws. Each turn composes the window and encodes what it drew, most of an input's time, so
// fewer turns let an input's events go further in the same time.
constexpr int kMessagesATurn = 16;
constexpr std::string_view kCancelFingers =
    "{\"t\":\"touch\",\"touches\":[{\"id\":0,\"phase\":\"cancel\",\"x\":0,\"y\":0}]}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    tsr::BrowserHost& host = fuzzAppHost();
    int sinceTurn = 0;
    try {
        tsr::fuzzing::ForEachBrowserRecord(data, size, [&](const tsr::fuzzing::BrowserRecord& record) {
            tsr::BrowserMessageError error;
            const bool taken = record.binary ? host.receiveBinary(record.message, record.length, error)
                                             : host.receiveText(record.text(), error);
            if (!taken || ++sinceTurn == kMessagesATurn) {
                host.turn();
                sinceTurn = 0;
            }
            if (host.queuedEvents() > tsr::BrowserEventQueue::kMostQueuedEvents) __builtin_trap();
        });
        // Fingers left down by one input would follow into the next: the cancel goes behind the
        // input's own events, and one turn takes both.
        tsr::BrowserMessageError ignored;
        if (!host.receiveText(kCancelFingers, ignored)) {
            host.turn();
            host.receiveText(kCancelFingers, ignored);
        }
        host.turn();
    } catch (const tsr::Exception&) {
    }
    return 0;
}
