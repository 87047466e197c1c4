#pragma once
// Reading a record body from a stream so that whatever a class makes of it, the stream ends up at
// the body's end: the substream reader never repositions, so a record that took more or fewer
// bytes than its length would shift every record after it.
#include <cstdint>
#include <vector>

#include "engine/foundation/LittleEndian.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The fixed fields at the head of a body. At most the first size bytes are kept; with rest given,
// the bytes after them go there, else they are passed over. A body shorter than size is passed
// over whole and IsRead answers false (GetKept still says what it held, for records whose fixed
// part depends on a field of it). A body that the stream does not hold raises "Read Error" before
// anything is read.
class XLSFixedBody {
public:
    static constexpr uint32_t kMaxSize = 24;

    XLSFixedBody(BaseBinaryInputStream* stream, uint32_t length, uint32_t size, std::vector<uint8_t>* rest = nullptr);

    bool IsRead() const { return m_bRead; }
    uint32_t GetKept() const { return m_uiKept; }

    // Fields at an offset inside the kept bytes; the caller has checked IsRead or GetKept.
    uint8_t Byte(uint32_t at) const { return m_bytes[at]; }
    uint16_t Word(uint32_t at) const { return LittleEndian::LoadWord(m_bytes + at); }
    int16_t Short(uint32_t at) const { return static_cast<int16_t>(Word(at)); }
    uint32_t DWord(uint32_t at) const { return LittleEndian::LoadDWord(m_bytes + at); }
    double Double(uint32_t at) const { return LittleEndian::LoadDouble(m_bytes + at); }

private:
    uint8_t m_bytes[kMaxSize] = {};
    uint32_t m_uiKept = 0;
    bool m_bRead = false;
};

namespace XLSBody {
// The whole body as bytes; a length beyond what the stream holds raises "Read Error".
bool ReadBodyBytes(BaseBinaryInputStream* stream, uint32_t length, std::vector<uint8_t>& body);
// Passes over what is left of a body that started at start; false when the stream cannot move.
bool PassOverRest(BaseBinaryInputStream* stream, uint32_t start, uint32_t length);
bool WriteBytes(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t count);
bool WriteBodyBytes(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& body);
}  // namespace XLSBody

}  // namespace tsr
