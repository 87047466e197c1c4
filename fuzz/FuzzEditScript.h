#pragma once
// The edit scripts of the editing fuzz targets: the script's bytes, read in order; past its end
// every read answers 0, so a script cut short still makes whole edits. And the input of the targets
// that edit a compound file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/containers/CompoundFileHelper.h"

namespace tsr::fuzzing {

class EditScript {
public:
    EditScript(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_offset >= m_size; }
    size_t Offset() const { return m_offset; }
    uint8_t Byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    // Little-endian.
    uint16_t Word() {
        const uint16_t low = Byte();
        return uint16_t(low | Byte() << 8);
    }
    uint32_t DWord() {
        const uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
    // One to eight characters: letters and spaces, now and then one outside 8 bits (which makes an
    // 8-bit file's text wide) and, where the target takes them, a paragraph mark.
    std::u16string Text(bool paragraphMarks) {
        const uint8_t count = uint8_t(1 + Byte() % 8);
        std::u16string text;
        for (uint8_t i = 0; i < count; ++i) {
            const uint8_t b = Byte();
            if (b == 0xFF) text.push_back(u'\u20AC');
            else if (paragraphMarks && b == 0xFE) text.push_back(u'\r');
            else if (b % 7 == 0) text.push_back(u' ');
            else text.push_back(char16_t(u'a' + b % 26));
        }
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// The input of the editing targets of compound files: one byte n, n bytes of script, then the
// file, which must start with the compound-file signature. False for an input that is not that
// (or is larger than the targets take).
struct CompoundFileEditInput {
    const uint8_t* script = nullptr;
    size_t scriptSize = 0;
    const uint8_t* file = nullptr;
    size_t fileSize = 0;
};

inline bool SplitCompoundFileEditInput(const uint8_t* data, size_t size, CompoundFileEditInput* input) {
    if (size < 1 || size > (1u << 20)) return false;
    const size_t scriptSize = data[0];
    if (1 + scriptSize + 8 > size) return false;
    const uint8_t* file = data + 1 + scriptSize;
    if (std::memcmp(file, CompoundFileHelper::kSignature, 8) != 0) return false;
    *input = {data + 1, scriptSize, file, size - 1 - scriptSize};
    return true;
}

}  // namespace tsr::fuzzing
