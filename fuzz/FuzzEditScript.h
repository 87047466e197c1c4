#pragma once
// The edit scripts of the editing fuzz targets: the script's bytes, read in order; past its end
// every read answers 0, so a script cut short still makes whole edits.
#include <cstddef>
#include <cstdint>

namespace tsr::fuzzing {

class EditScript {
public:
    EditScript(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_offset >= m_size; }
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

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}  // namespace tsr::fuzzing
