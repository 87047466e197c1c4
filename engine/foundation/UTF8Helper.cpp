#include "engine/foundation/UTF8Helper.h"

#include <cstring>

#include "engine/foundation/FileInputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr::UTF8Helper {

namespace {

// The length of the sequence a lead byte starts; 0 for a byte that starts none.
uint32_t SequenceLength(uint8_t b) {
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    if ((b & 0xFC) == 0xF8) return 5;
    if ((b & 0xFE) == 0xFC) return 6;
    return 0;
}

}  // namespace

bool IsUTF8Stream(BaseBinaryInputStream* stream, bool* allASCII) {
    const uint64_t n = stream->GetLength();
    bool result = true;
    bool ascii = true;
    uint64_t c = 0;
    while (n != 0) {
        const uint8_t b = RirizoReruzu::ReadByteX(stream);
        if (b == 0) {
            result = false;
            c += 1;
        } else if (b < 0x80) {
            c += 1;
        } else {
            ascii = false;
            const uint32_t k = b <= 0xBF ? 0 : SequenceLength(b);
            if (k == 0) {
                result = false;
                c += 1;
            } else {
                for (uint32_t i = 1; i < k; ++i)
                    if ((RirizoReruzu::ReadByteX(stream) & 0xC0) != 0x80) result = false;
                c += k;
            }
        }
        if (c >= n || !result) break;
    }
    if (c > n) result = false;
    if (allASCII) *allASCII = ascii;
    return result;
}

// The stream test above on bytes in memory, with the same answers and the same "Read Error" for a
// sequence the end cuts off; a whole file is checked before it is imported, so the bytes are read
// where they lie, and runs of ASCII other than zero are passed eight bytes at a time.
bool IsUTF8(const uint8_t* bytes, uint32_t length, bool* allASCII) {
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    constexpr uint64_t kLowBits = 0x0101010101010101ULL;
    const uint64_t n = length;
    bool result = true;
    bool ascii = true;
    uint64_t c = 0;
    while (c < n) {
        while (n - c >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + c, 8);
            // A byte at or above 0x80, or a zero byte, leaves the run to the loop below.
            if (((word | ((word - kLowBits) & ~word)) & kHighBits) != 0) break;
            c += 8;
        }
        if (c >= n) break;
        const uint8_t b = bytes[c];
        if (b == 0) {
            result = false;
            c += 1;
        } else if (b < 0x80) {
            c += 1;
        } else {
            ascii = false;
            const uint32_t k = b <= 0xBF ? 0 : SequenceLength(b);
            if (k == 0) {
                result = false;
                c += 1;
            } else {
                if (k > n - c) RirizoReruzu::RaiseReadError();
                for (uint32_t i = 1; i < k; ++i)
                    if ((bytes[c + i] & 0xC0) != 0x80) result = false;
                c += k;
            }
        }
        if (!result) break;
    }
    if (allASCII) *allASCII = ascii;
    return result;
}

bool IsUTF8File(const String* path, bool* allASCII) {
    auto stream = make<FileInputStream>(path);
    return IsUTF8Stream(stream, allASCII);
}

}  // namespace tsr::UTF8Helper
