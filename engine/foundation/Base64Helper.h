#pragma once
// Base64 with the standard alphabet and "=" padding, optional CRLF line breaks after every 76
// characters. The decoder is lenient: it never fails on content (see DecodeBase64).
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class String;

class Base64Helper {
public:
    Base64Helper() = delete;

    // The alphabet character for a 6-bit value; only the low six bits of value are used.
    static char LookupInverseBase64(uint32_t value);
    // The 6-bit value of an alphabet character; any other character reads as 0.
    static uint8_t LookupBase64Bits(char16_t character);

    // Encodes length bytes into output and returns the number of characters written (no
    // terminator). Output needs room for 2 * length + 2 bytes.
    static uint32_t EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* output, uint32_t length, bool lineBreaks);
    // The Base64 text of the bytes; no bytes at all give the one-character text "=".
    static Ref<String> newBase64EncodeData(const uint8_t* bytes, uint32_t length, bool lineBreaks);
    static Ref<String> newEncodeBase64_(const uint8_t* bytes, uint32_t length);

    // Decodes up to the first "=" or the end of the text. Characters outside the alphabet
    // (white space and line breaks included) count as the value 0; nothing is skipped. Returns a
    // buffer from SafeMalloc that the caller frees with free(); outLength, when given, receives
    // the number of decoded bytes. A null text decodes like an empty one.
    static uint8_t* DecodeBase64(const String* text, uint32_t* outLength);
};

}  // namespace tsr
