/*
 * Converts between bytes and Base64 text. The lookups, the block encoder and the decoder forward
 * to the engine's helper, and the whole-buffer, string and stream forms are built on them. The
 * stream form pulls bytes through one fixed input buffer, encodes them into a second and writes
 * that out, so memory use stays the same however long the input is. The self-test feeds known
 * texts and a stream round trip through the same entry points and records the outcomes in the
 * harness.
 */
#include "CloudSDK/Services/CloudBase64Helper.h"

#include <string>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudObjectRef.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "engine/foundation/Base64Helper.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr {

char CloudBase64Helper::LookupInverseBase64(uint32_t value) { return Base64Helper::LookupInverseBase64(value); }

uint8_t CloudBase64Helper::LookupBase64Bits(char16_t character) { return Base64Helper::LookupBase64Bits(character); }

uint32_t CloudBase64Helper::EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* destination, uint32_t length,
                                                  bool lineBreaks) {
    return Base64Helper::EncodeBlockIntoBase64(bytes, destination, length, lineBreaks);
}

Ref<String> CloudBase64Helper::Base64EncodeData(const uint8_t* bytes, uint32_t length, bool lineBreaks) {
    return Base64Helper::newBase64EncodeData(bytes, length, lineBreaks);
}

Ref<String> CloudBase64Helper::Base64EncodeString(const String* string) {
    // An empty string goes the way of zero bytes and yields "=", so a null result is left to mean
    // text outside ASCII.
    if (CloudRirizoReruzu::IsEmptySafe(string)) return Base64EncodeData(nullptr, 0, false);
    // The user name and password of a Basic authorization travel as ASCII; text that has no
    // ASCII form gives no value rather than a mangled one.
    std::string bytes;
    bytes.reserve(string->length());
    for (const char16_t c : string->view()) {
        if (c > 0x7F) return nullptr;
        bytes.push_back(static_cast<char>(c));
    }
    // The checks above leave one byte per UTF-16 unit, so the byte count equals the string's
    // length. The text comes back as one line, without CR LF.
    return Base64EncodeData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), false);
}

Ref<String> CloudBase64Helper::EncodeBase64_(const uint8_t* bytes, uint32_t length) {
    return Base64EncodeData(bytes, length, false);
}

uint8_t* CloudBase64Helper::DecodeBase64(const String* string, uint32_t* outLength) {
    // Whatever IsNull counts as null reaches the engine as a plain null pointer.
    return Base64Helper::DecodeBase64(CloudRirizoReruzu::IsNull(string) ? nullptr : string, outLength);
}

namespace {

// 160 lines of 57 bytes, and their 160 lines of 76 characters and CR LF.
constexpr uint32_t kCloudBase64InputChunk = 9120;
// 160 * (76 + 2) = 12480. An input chunk of 9120 is a multiple of 3, so a full chunk ends on a
// whole group and takes no "=" padding; a new chunk size must stay a multiple of 57 and this one
// must follow it.
constexpr uint32_t kCloudBase64OutputChunk = 12480;

// Pairs std::free with blocks that come from CloudSafeMalloc, both the buffers here and the
// results of DecodeBase64; the default deleter would call delete on them.
struct CloudBase64BlockFree {
    void operator()(uint8_t* block) const { std::free(block); }
};
using CloudBase64Block = std::unique_ptr<uint8_t, CloudBase64BlockFree>;

}  // namespace

bool CloudBase64Helper::EncodeBase64(CloudBaseBinaryInputStream* input, CloudBaseBinaryOutputStream* output) {
    CloudBase64Block in(static_cast<uint8_t*>(CloudSafeMalloc(kCloudBase64InputChunk)));
    CloudBase64Block out(static_cast<uint8_t*>(CloudSafeMalloc(kCloudBase64OutputChunk)));
    // The length is asked once, before the first read, and bounds the loop from then on.
    uint32_t remaining = input->GetLength();
    while (remaining != 0) {
        const int32_t n = input->ReadData(in.get(), 0, std::min(remaining, kCloudBase64InputChunk));
        // A stream that ends or fails before its stated length stops here. Without this, a read of
        // 0 bytes would leave remaining unchanged and the loop would not end.
        if (n < 1) break;
        const uint32_t read = static_cast<uint32_t>(n);
        const uint32_t characters = EncodeBlockIntoBase64(in.get(), out.get(), read, true);
        if (characters != 0) CloudRirizoReruzu::WriteData(output, out.get(), 0, characters);
        // The min keeps the unsigned count from wrapping below zero, should a stream report more
        // bytes than were asked for.
        remaining -= std::min(read, remaining);
    }
    return true;
}

void CloudBase64Helper::Test(UnitTestHelper* harness) {
    uint32_t group = 0;
    // Without a harness, or when it declines the group, nothing runs. Each test below likewise
    // runs only if its own registration is accepted.
    if (!harness || !harness->RegisterGroup(String::literal(u"TestCloudBase64Helper"), &group)) return;
    if (harness->RegisterTest(String::literal(u"EncodeData"), nullptr)) {
        // The sample's length comes from strlen, so a sample can't contain a zero byte. A null
        // result counts as a failed encoding.
        const auto encodes = [](const char* bytes, const char16_t* expected) {
            const Ref<String> text = Base64EncodeData(reinterpret_cast<const uint8_t*>(bytes),
                                                      static_cast<uint32_t>(std::strlen(bytes)), false);
            return text && text->view() == expected;
        };
        // The samples cover each remainder of a length divided by 3: "abc" needs no padding, "ab"
        // one "=", "a" two, and no bytes at all give the lone "=".
        harness->CurrentTestComplete(encodes("abc", u"YWJj") && encodes("ab", u"YWI=") && encodes("a", u"YQ==") &&
                                     encodes("", u"="));
    }
    if (harness->RegisterTest(String::literal(u"DecodeLeniently"), nullptr)) {
        // The line end counts as data: a, 0x60, 0 and "&", not "abc".
        uint32_t length = 0;
        // Y, W, CR, LF count as 24, 22, 0, 0 and give the bytes 0x61, 0x60, 0. J and j are 9 and
        // 35, which give 0x26 ("&"); their 4 leftover bits make no byte.
        CloudBase64Block decoded(DecodeBase64(String::literal(u"YW\r\nJj"), &length));
        // The length is compared first, so memcmp runs only on a block of the expected size.
        harness->CurrentTestComplete(length == 4 && std::memcmp(decoded.get(), "a\x60\0&", 4) == 0);
    }
    if (harness->RegisterTest(String::literal(u"StreamRoundTrip"), nullptr)) {
        uint8_t bytes[1000];
        // As 7 is odd, the low bytes of i * 7 run through all 256 values before repeating.
        for (uint32_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
        // 1000 bytes fit in one chunk and fill 17 lines of 57 with 31 bytes over, so the text has
        // both full lines and a padded short one.
        auto in = make<CloudMemoryInputStream>(bytes, static_cast<uint32_t>(sizeof bytes));
        auto out = make<CloudMemoryOutputStream>();
        EncodeBase64(in.get(), out.get());
        uint32_t textLength = 0;
        const uint8_t* text = out->GetBytes(&textLength);
        // The decoder takes line ends as data, so they go before decoding.
        std::u16string clean;
        for (uint32_t i = 0; i < textLength; ++i)
            if (text[i] != '\r' && text[i] != '\n') clean.push_back(text[i]);
        uint32_t length = 0;
        CloudBase64Block decoded(DecodeBase64(String::create(std::move(clean)).get(), &length));
        harness->CurrentTestComplete(length == sizeof bytes && std::memcmp(decoded.get(), bytes, sizeof bytes) == 0);
    }
    harness->GroupComplete(group);
}

}  // namespace tsr
