#include "engine/foundation/UTF8Helper.h"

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

bool IsUTF8(const uint8_t* bytes, uint32_t length, bool* allASCII) {
    auto stream = make<MemoryInputStream>(bytes, length);
    return IsUTF8Stream(stream, allASCII);
}

bool IsUTF8File(const String* path, bool* allASCII) {
    auto stream = make<FileInputStream>(path);
    return IsUTF8Stream(stream, allASCII);
}

}  // namespace tsr::UTF8Helper
