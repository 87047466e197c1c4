#pragma once
// Little-endian values in memory: a reader over a span of bytes that never reads past its end, and
// an appender that builds bytes in a vector. The binary formats read whole records into memory and
// decode their fields from there, and build record bodies before they write them; this is the one
// place that says how a 16-bit, 32-bit or floating-point field, or a run of 8-bit or 16-bit
// characters, lies in those bytes. (Fields read from or written to a stream go through the stream
// operations of RirizoReruzu_Values.h instead.)
//
// Everything is inline: the cell records of a sheet are decoded field by field, hundreds of
// thousands of times per file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tsr {

// The bare conversions, for code that has checked the bounds itself.
namespace LittleEndian {
inline uint16_t LoadWord(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }
inline uint32_t LoadDWord(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}
inline double LoadDouble(const uint8_t* bytes) {
    const uint64_t bits = LoadDWord(bytes) | (static_cast<uint64_t>(LoadDWord(bytes + 4)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline void StoreWord(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void StoreDWord(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void StoreDouble(uint8_t* bytes, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}
}  // namespace LittleEndian

// Reads a span of bytes that comes from a file of unknown origin. Reads at the position move it on;
// one that would run past the end answers false and leaves both the value and the position as
// they were. Reads at a fixed offset leave the position alone and give 0 for a field that does not
// lie wholly inside the span, so code that must tell a missing field from a 0 checks Has first.
class LittleEndianReader {
public:
    LittleEndianReader() = default;
    // The caller keeps the bytes alive. Null bytes make an empty span.
    LittleEndianReader(const uint8_t* bytes, uint32_t length, uint32_t position = 0)
        : m_pBytes(bytes), m_uiLength(bytes ? length : 0), m_uiPosition(position) {}
    // The bytes of a vector, which must outlive the reader; a vector of 4 GB or more is read only
    // as far as a 32-bit length reaches.
    explicit LittleEndianReader(const std::vector<uint8_t>& bytes, uint32_t position = 0)
        : LittleEndianReader(bytes.data(), static_cast<uint32_t>(std::min<size_t>(bytes.size(), 0xFFFFFFFFu)),
                             position) {}

    const uint8_t* GetBytes() const { return m_pBytes; }
    uint32_t GetLength() const { return m_uiLength; }
    uint32_t GetPosition() const { return m_uiPosition; }
    // The bytes from the position to the end; 0 for a position past the end.
    uint32_t GetRemaining() const { return m_uiPosition < m_uiLength ? m_uiLength - m_uiPosition : 0; }

    // Whether count bytes from offset (from the position) lie inside the span. The arguments are
    // wide so that offsets and counts worked out from 32-bit fields cannot wrap around; as a sum
    // the test folds into the one before it when a record's fields are read one after another.
    bool HasAt(uint64_t offset, uint64_t count) const { return offset + count <= m_uiLength; }
    bool Has(uint64_t count) const { return HasAt(m_uiPosition, count); }

    bool ReadByte(uint8_t* value) {
        if (!Has(1)) return false;
        *value = m_pBytes[m_uiPosition++];
        return true;
    }
    bool ReadWord(uint16_t* value) {
        if (!Has(2)) return false;
        *value = LittleEndian::LoadWord(m_pBytes + m_uiPosition);
        m_uiPosition += 2;
        return true;
    }
    bool ReadDWord(uint32_t* value) {
        if (!Has(4)) return false;
        *value = LittleEndian::LoadDWord(m_pBytes + m_uiPosition);
        m_uiPosition += 4;
        return true;
    }
    bool ReadDouble(double* value) {
        if (!Has(8)) return false;
        *value = LittleEndian::LoadDouble(m_pBytes + m_uiPosition);
        m_uiPosition += 8;
        return true;
    }
    bool Skip(uint32_t count) {
        if (!Has(count)) return false;
        m_uiPosition += count;
        return true;
    }
    // count characters, 16-bit units when wide, else single bytes, appended to text; all or none.
    bool ReadCharacters(uint32_t count, bool wide, std::u16string* text) {
        const uint32_t width = wide ? 2 : 1;
        if (!Has(static_cast<uint64_t>(count) * width)) return false;
        const uint8_t* at = m_pBytes + m_uiPosition;
        text->reserve(text->size() + count);
        if (wide) {
            for (uint32_t i = 0; i < count; ++i)
                text->push_back(static_cast<char16_t>(LittleEndian::LoadWord(at + 2 * i)));
        } else {
            for (uint32_t i = 0; i < count; ++i) text->push_back(static_cast<char16_t>(at[i]));
        }
        m_uiPosition += count * width;
        return true;
    }

    uint8_t ByteAt(uint64_t offset) const { return HasAt(offset, 1) ? m_pBytes[offset] : 0; }
    uint16_t WordAt(uint64_t offset) const { return HasAt(offset, 2) ? LittleEndian::LoadWord(m_pBytes + offset) : 0; }
    uint32_t DWordAt(uint64_t offset) const {
        return HasAt(offset, 4) ? LittleEndian::LoadDWord(m_pBytes + offset) : 0;
    }
    double DoubleAt(uint64_t offset) const {
        return HasAt(offset, 8) ? LittleEndian::LoadDouble(m_pBytes + offset) : 0;
    }

private:
    const uint8_t* m_pBytes = nullptr;
    uint32_t m_uiLength = 0;
    uint32_t m_uiPosition = 0;
};

// Appends little-endian values to a vector of bytes (a record body being built).
class LittleEndianAppender {
public:
    explicit LittleEndianAppender(std::vector<uint8_t>& bytes) : m_pBytes(&bytes) {}

    std::vector<uint8_t>& GetBytes() const { return *m_pBytes; }

    void AppendByte(uint8_t value) { m_pBytes->push_back(value); }
    void AppendWord(uint16_t value) {
        const size_t at = Grow(2);
        LittleEndian::StoreWord(m_pBytes->data() + at, value);
    }
    void AppendDWord(uint32_t value) {
        const size_t at = Grow(4);
        LittleEndian::StoreDWord(m_pBytes->data() + at, value);
    }
    void AppendDouble(double value) {
        const size_t at = Grow(8);
        LittleEndian::StoreDouble(m_pBytes->data() + at, value);
    }
    void AppendZeros(size_t count) { m_pBytes->insert(m_pBytes->end(), count, 0); }
    void AppendBytes(const uint8_t* bytes, size_t count) {
        if (count > 0) m_pBytes->insert(m_pBytes->end(), bytes, bytes + count);
    }
    // The units of text as 16-bit values when wide, else as their low bytes.
    void AppendCharacters(std::u16string_view text, bool wide) {
        if (wide) {
            const size_t at = Grow(2 * text.size());
            for (size_t i = 0; i < text.size(); ++i) LittleEndian::StoreWord(m_pBytes->data() + at + 2 * i, text[i]);
        } else {
            for (char16_t unit : text) m_pBytes->push_back(static_cast<uint8_t>(unit));
        }
    }

    // Overwrites a field appended before; false (nothing written) when it would not lie wholly
    // inside the bytes.
    bool PutWordAt(size_t offset, uint16_t value) {
        if (offset > m_pBytes->size() || m_pBytes->size() - offset < 2) return false;
        LittleEndian::StoreWord(m_pBytes->data() + offset, value);
        return true;
    }
    bool PutDWordAt(size_t offset, uint32_t value) {
        if (offset > m_pBytes->size() || m_pBytes->size() - offset < 4) return false;
        LittleEndian::StoreDWord(m_pBytes->data() + offset, value);
        return true;
    }

private:
    // Makes room for count bytes at the end; their offset.
    size_t Grow(size_t count) {
        const size_t at = m_pBytes->size();
        m_pBytes->resize(at + count);
        return at;
    }

    std::vector<uint8_t>* m_pBytes;
};

}  // namespace tsr
