#pragma once
// The input of the browser page's message targets (app_messages, app_message_parse): records of a
// kind byte (even: a text message, odd: a binary one), a 16-bit little-endian length and that many
// bytes of message, the last cut short where the input ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tsr::fuzzing {

struct BrowserRecord {
    bool binary = false;
    const uint8_t* message = nullptr;
    size_t length = 0;
    std::string_view text() const { return {reinterpret_cast<const char*>(message), length}; }
};

template <class Take>
void ForEachBrowserRecord(const uint8_t* data, size_t size, Take take) {
    size_t at = 0;
    while (at + 3 <= size) {
        const size_t length = std::min<size_t>(size - at - 3, size_t(data[at + 1]) | size_t(data[at + 2]) << 8);
        take(BrowserRecord{bool(data[at] & 1), data + at + 3, length});
        at += 3 + length;
    }
}

}  // namespace tsr::fuzzing
