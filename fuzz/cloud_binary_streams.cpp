// Arbitrary bytes in the storage library's memory input stream, read by a script of typed, array
// and string readers chosen by the leading bytes ("Read Error" caught); then the bytes as Base64
// text decoded, and their byte-order mark asked.
//
// Input: one byte n, then n script bytes (a reader each; array readers take their count from the
// byte's high bits), then the bytes the stream holds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CloudSDK/Services/CloudBase64Helper.h"
#include "CloudSDK/Services/CloudMemoryStreams.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Buffers.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"

namespace {

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

void cloudFuzzRead(CloudMemoryInputStream* stream, uint8_t op) {
    const uint32_t count = op >> 4;
    uint8_t b;
    bool flag;
    char16_t c;
    int16_t s;
    uint16_t w;
    int32_t i;
    uint32_t u;
    float f;
    double d;
    uint64_t q;
    uint8_t bytes[16];
    uint16_t words[16];
    uint32_t dwords[16];
    char16_t units[16];
    CloudObjectRef holder;
    switch (op & 0x0F) {
        case 0: CR::ReadByte(stream, &b); break;
        case 1: CR::ReadBool(stream, &flag); break;
        case 2: CR::ReadTChar(stream, &c); break;
        case 3: CR::ReadShort(stream, &s); break;
        case 4: CR::ReadUShort(stream, &w, (op & 0x10) != 0); break;
        case 5: CR::ReadInt(stream, &i); break;
        case 6: CR::ReadUInt(stream, &u, (op & 0x10) != 0); break;
        case 7: CR::ReadFloat(stream, &f); break;
        case 8: CR::ReadDouble(stream, &d); break;
        case 9:
            if (op & 0x10) CR::ReadULongLong(stream, &q);
            else CR::ReadULongLongX(stream);
            break;
        case 10: CR::ReadCharArray(stream, bytes, count, true); break;
        case 11: CR::ReadWordArray(stream, words, count, (op & 0x10) != 0); break;
        case 12: CR::ReadDWordArray(stream, dwords, count, true); break;
        case 13: CR::ReadTCharArray(stream, units, count, false); break;
        case 14: {
            // A string read is whole or not at all, and never longer than the stream.
            const uint32_t before = stream->GetOffset();
            if (CR::ReadString_(stream, &holder, op & 0x10) && holder.Object() &&
                2 * static_cast<const String*>(holder.Object())->length() > stream->GetOffset() - before)
                std::abort();
            break;
        }
        default: stream->MoveToBoundary(0, static_cast<uint16_t>(count)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t scriptLength = std::min<size_t>(data[0], size - 1);
    const uint8_t* script = data + 1;
    const uint8_t* body = script + scriptLength;
    const auto bodyLength = static_cast<uint32_t>(size - 1 - scriptLength);
    CloudMemoryInputStream stream(body, bodyLength);
    for (size_t k = 0; k < scriptLength; ++k) {
        try {
            cloudFuzzRead(&stream, script[k]);
        } catch (const Exception& e) {
            if (e.name() != "Read Error") std::abort();
        }
    }

    std::u16string text(data, data + size);
    uint32_t decodedLength = 0;
    uint8_t* decoded = CloudBase64Helper::DecodeBase64(String::create(std::move(text)).get(), &decodedLength);
    if (decodedLength > size) std::abort();
    std::free(decoded);
    bool bigEndian = false;
    (void)CR::IsDataUnicode(data, static_cast<uint32_t>(size), &bigEndian);
    return 0;
}
