#pragma once
// The storage library's Base64: the standard alphabet with "=" padding, CR LF after every 76
// characters where asked. The block encoder and decoder are the engine's; what differs is that a
// string is encoded from its ASCII bytes (none for a string with other characters) and that no
// bytes at all encode as the one-character text "=".
#include <cstdint>

#include "engine/foundation/UnitTestHelper.h"
#include "platform/foundation/String.h"

namespace tsr {

class CloudBaseBinaryInputStream;
class CloudBaseBinaryOutputStream;

class CloudBase64Helper {
public:
    CloudBase64Helper() = delete;

    static void initialize() {}
    static char LookupInverseBase64(uint32_t value);
    // 0 for every character outside the alphabet.
    static uint8_t LookupBase64Bits(char16_t character);
    // Answers the characters written (no terminator); the destination needs 2 * length + 2 bytes.
    static uint32_t EncodeBlockIntoBase64(const uint8_t* bytes, uint8_t* destination, uint32_t length, bool lineBreaks);
    static Ref<String> Base64EncodeData(const uint8_t* bytes, uint32_t length, bool lineBreaks);
    // Null for a string with a character outside ASCII.
    static Ref<String> Base64EncodeString(const String* string);
    static Ref<String> EncodeBase64_(const uint8_t* bytes, uint32_t length);
    // Decodes up to the first "=" or the end; characters outside the alphabet, line ends
    // included, count as 0. A block from CloudSafeMalloc the caller frees.
    static uint8_t* DecodeBase64(const String* string, uint32_t* outLength);
    // The input stream's bytes (as many as its length says) as Base64 with line breaks, written
    // in chunks of 160 lines; the line count starts afresh with each chunk. Always true.
    static bool EncodeBase64(CloudBaseBinaryInputStream* input, CloudBaseBinaryOutputStream* output);
    // The built-in self-test (group "TestCloudBase64Helper"): known encodings, lenient decoding
    // and a round trip through the stream encoder, each recorded in the harness.
    static void Test(UnitTestHelper* harness);
};

}  // namespace tsr
