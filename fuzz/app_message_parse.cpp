// A page's messages parsed alone, without the window behind them: the window trusts what the
// parser hands it (bounded numbers, texts and touches, a selection inside its text), so each
// message taken is checked for that here, where many thousands go through a second; then the
// events go into a queue of their own, which must merge or refuse rather than grow past its
// bound. The window's side of the same records is app_messages.
//
// Input: records of a kind byte (even: a text message, odd: a binary one), a 16-bit little-endian
// length and that many bytes of message, as app_messages reads them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzBrowserRecords.h"
#include "platform/foundation/Exception.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/BrowserMessages.h"

namespace {

[[noreturn]] void parsedMessageFailure(const char* problem) {
    std::fprintf(stderr, "app_message_parse: %s\n", problem);
    std::abort();
}

bool withinCoordinates(float value) { return std::isfinite(value) && std::fabs(value) <= tsr::kMostBrowserCoordinate; }

void checkParsedEvent(const tsr::BrowserEvent& event, bool binary) {
    using Kind = tsr::BrowserEvent::Kind;
    if (!std::isfinite(event.timestamp) || event.timestamp < 0) parsedMessageFailure("a timestamp out of range");
    if (event.text.size() > tsr::kMostBrowserTextUnits) parsedMessageFailure("a text past its bound");
    if (event.kind == Kind::File && !binary) parsedMessageFailure("a file outside a binary message");
    switch (event.kind) {
        case Kind::Touch:
            if (event.touches.empty() || event.touches.size() > tsr::kMostBrowserTouches)
                parsedMessageFailure("a touch message of no fingers or too many");
            for (size_t i = 0; i < event.touches.size(); ++i) {
                if (!withinCoordinates(event.touches[i].location.x) || !withinCoordinates(event.touches[i].location.y))
                    parsedMessageFailure("a finger off the coordinates' range");
                for (size_t j = 0; j < i; ++j)
                    if (event.touches[j].id == event.touches[i].id) parsedMessageFailure("one finger twice");
            }
            break;
        case Kind::Wheel:
        case Kind::Pinch:
        case Kind::Hover:
            if (!withinCoordinates(event.location.x) || !withinCoordinates(event.location.y) ||
                !withinCoordinates(event.delta.x) || !withinCoordinates(event.delta.y))
                parsedMessageFailure("a location or step off the coordinates' range");
            if (!(event.scale >= 0.01 && event.scale <= 100)) parsedMessageFailure("a pinch's scale out of range");
            break;
        case Kind::Key:
            if (event.key.empty() || event.modifiers > 15) parsedMessageFailure("a key without a name or modifiers");
            (void)tsr::BrowserWindowKey(event.key, event.modifiers);
            break;
        case Kind::MarkedText:
            if (event.selectedLocation > event.text.size() ||
                event.selectedLength > event.text.size() - event.selectedLocation)
                parsedMessageFailure("a composition's selection outside its text");
            break;
        case Kind::Resize:
            if (!(event.size.width >= 1 && event.size.height >= 1) || !withinCoordinates(event.size.width) ||
                !withinCoordinates(event.size.height) || !(event.pixelRatio >= 0.25 && event.pixelRatio <= 8))
                parsedMessageFailure("a size or pixel ratio out of range");
            break;
        case Kind::File:
            if (event.name.empty() || event.name.size() > tsr::kMostBrowserNameBytes)
                parsedMessageFailure("a file's name empty or too long");
            break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    tsr::BrowserEventQueue queue;
    try {
        tsr::fuzzing::ForEachBrowserRecord(data, size, [&](const tsr::fuzzing::BrowserRecord& record) {
            tsr::BrowserEvent event;
            const tsr::BrowserMessageError error =
                record.binary ? tsr::ParseBrowserBinaryMessage(record.message, record.length, event)
                              : tsr::ParseBrowserMessage(record.text(), event);
            if (error != tsr::BrowserMessageError::None) return;
            checkParsedEvent(event, record.binary);
            // A full queue is emptied as the host's turn would, so that merging and refusing both
            // come up in one input.
            if (!queue.push(std::move(event))) (void)queue.takeAll();
            if (queue.size() > tsr::BrowserEventQueue::kMostQueuedEvents)
                parsedMessageFailure("the queue past its bound");
        });
    } catch (const tsr::Exception&) {
    }
    return 0;
}
