#include "engine/foundation/Base64Helper.h"

#include <vector>

#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kLineLength = 76;

// The 6-bit value of every ASCII character (0 outside the alphabet), built once from the alphabet.
struct Base64ValueTable {
    uint8_t values[128] = {};
    constexpr Base64ValueTable() {
        for (uint8_t v = 0; v < 64; ++v) values[static_cast<uint8_t>(kAlphabet[v])] = v;
    }
};
constexpr Base64ValueTable kBase64Values;

inline uint8_t base64Value(char16_t c) { return c < 128 ? kBase64Values.values[c] : 0; }

}  // namespace

char Base64Helper::LookupInverseBase64(uint32_t value) { return kAlphabet[value & 63]; }

uint8_t Base64Helper::LookupBase64Bits(char16_t c) { return base64Value(c); }

uint32_t Base64Helper::EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* output, uint32_t length, bool lineBreaks) {
    // Whole groups of three bytes first, a line's characters counted as they go (the line end
    // falls where the text written so far, line ends included, is 76 modulo 78).
    uint32_t n = 0;
    uint32_t lineCharacters = 0;
    const uint32_t whole = length - length % 3;
    for (uint32_t i = 0; i < whole; i += 3) {
        const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        output[n] = static_cast<uint8_t>(kAlphabet[v >> 18]);
        output[n + 1] = static_cast<uint8_t>(kAlphabet[(v >> 12) & 63]);
        output[n + 2] = static_cast<uint8_t>(kAlphabet[(v >> 6) & 63]);
        output[n + 3] = static_cast<uint8_t>(kAlphabet[v & 63]);
        n += 4;
        if (lineBreaks && (lineCharacters += 4) == kLineLength) {
            output[n++] = '\r';
            output[n++] = '\n';
            lineCharacters = 0;
        }
    }
    if (whole < length) {
        const bool have2 = length - whole > 1;
        const uint8_t x = bytes[whole];
        const uint8_t y = have2 ? bytes[whole + 1] : 0;
        output[n++] = static_cast<uint8_t>(kAlphabet[x >> 2]);
        output[n++] = static_cast<uint8_t>(kAlphabet[((x & 3) << 4) | (y >> 4)]);
        output[n++] = static_cast<uint8_t>(have2 ? kAlphabet[(y & 15) << 2] : '=');
        output[n++] = '=';
        if (lineBreaks && lineCharacters + 4 == kLineLength) {
            output[n++] = '\r';
            output[n++] = '\n';
        }
    }
    return n;
}

Ref<String> Base64Helper::newBase64EncodeData(const uint8_t* bytes, uint32_t length, bool lineBreaks) {
    if (!bytes || length == 0) return String::create(std::u16string(u"="));
    // 2 * length + 3 covers the text, every line break and a terminator; computed in 64 bits so
    // that a length near the 32-bit limit cannot wrap.
    std::vector<uint8_t> buffer(2 * static_cast<uint64_t>(length) + 3);
    const uint32_t n = EncodeBlockIntoBase64(bytes, buffer.data(), length, lineBreaks);
    return String::create(std::u16string(buffer.begin(), buffer.begin() + n));
}

Ref<String> Base64Helper::newEncodeBase64_(const uint8_t* bytes, uint32_t length) {
    return newBase64EncodeData(bytes, length, false);
}

uint8_t* Base64Helper::DecodeBase64(const String* text, uint32_t* outLength) {
    const uint32_t n = text ? text->length() : 0;
    const uint64_t capacity = 3 * static_cast<uint64_t>(n) / 4;
    // At least one byte, so that an empty result is still a buffer the caller can free.
    auto* out = static_cast<uint8_t*>(SafeMalloc(capacity ? capacity : 1));
    // Decoding stops at the first "="; before it every character counts, those outside the
    // alphabet as 0, so whole groups of four need no test of their own.
    const char16_t* units = n ? text->data() : nullptr;
    uint32_t end = 0;
    while (end < n && units[end] != u'=') ++end;
    uint32_t emitted = 0;
    uint32_t i = 0;
    for (; end - i >= 4; i += 4) {
        const uint32_t v = uint32_t{base64Value(units[i])} << 18 | uint32_t{base64Value(units[i + 1])} << 12 |
                           uint32_t{base64Value(units[i + 2])} << 6 | base64Value(units[i + 3]);
        out[emitted] = static_cast<uint8_t>(v >> 16);
        out[emitted + 1] = static_cast<uint8_t>(v >> 8);
        out[emitted + 2] = static_cast<uint8_t>(v);
        emitted += 3;
    }
    // A last, incomplete group gives one byte fewer than it has characters.
    const uint32_t rest = end - i;
    if (rest >= 2) {
        const uint32_t v = uint32_t{base64Value(units[i])} << 18 | uint32_t{base64Value(units[i + 1])} << 12 |
                           (rest == 3 ? uint32_t{base64Value(units[i + 2])} << 6 : 0);
        out[emitted++] = static_cast<uint8_t>(v >> 16);
        if (rest == 3) out[emitted++] = static_cast<uint8_t>(v >> 8);
    }
    if (outLength) *outLength = emitted;
    return out;
}

}  // namespace tsr
