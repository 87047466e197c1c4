#include "engine/foundation/Base64Helper.h"

#include <vector>

#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kLineLength = 76;

}  // namespace

char Base64Helper::LookupInverseBase64(uint32_t value) { return kAlphabet[value & 63]; }

uint8_t Base64Helper::LookupBase64Bits(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<uint8_t>(c - u'A');
    if (c >= u'a' && c <= u'z') return static_cast<uint8_t>(c - u'a' + 26);
    if (c >= u'0' && c <= u'9') return static_cast<uint8_t>(c - u'0' + 52);
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return 0;
}

uint32_t Base64Helper::EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* output, uint32_t length, bool lineBreaks) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < length; i += 3) {
        const bool have2 = length - i > 1;
        const bool have3 = length - i > 2;
        const uint8_t x = bytes[i];
        const uint8_t y = have2 ? bytes[i + 1] : 0;
        const uint8_t z = have3 ? bytes[i + 2] : 0;
        output[n++] = static_cast<uint8_t>(kAlphabet[x >> 2]);
        output[n++] = static_cast<uint8_t>(kAlphabet[((x & 3) << 4) | (y >> 4)]);
        output[n++] = static_cast<uint8_t>(have2 ? kAlphabet[((y & 15) << 2) | (z >> 6)] : '=');
        output[n++] = static_cast<uint8_t>(have3 ? kAlphabet[z & 63] : '=');
        if (lineBreaks && n % (kLineLength + 2) == kLineLength) {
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
    uint32_t emitted = 0;
    uint32_t position = 0;  // place of the next value within its group of four
    uint8_t carry = 0;  // bits of the previous value still to be placed
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t c = text->u16()[i];
        if (c == u'=') break;
        const uint8_t v = LookupBase64Bits(c);
        switch (position) {
            case 0: break;
            case 1: out[emitted++] = static_cast<uint8_t>((carry << 2) | (v >> 4)); break;
            case 2: out[emitted++] = static_cast<uint8_t>(((carry & 15) << 4) | (v >> 2)); break;
            case 3: out[emitted++] = static_cast<uint8_t>(((carry & 3) << 6) | v); break;
        }
        carry = v;
        position = (position + 1) & 3;
    }
    if (outLength) *outLength = emitted;
    return out;
}

}  // namespace tsr
