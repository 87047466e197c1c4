#include "engine/formats/xls/PtgMemArea.h"

namespace tsr {

bool Ref8U::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    if (!bytes || offset > length || length - offset < 8) return false;
    XLSBody::ReadWord(bytes, length, offset, &rwFirst);
    XLSBody::ReadWord(bytes, length, offset, &rwLast);
    XLSBody::ReadWord(bytes, length, offset, &colFirst);
    XLSBody::ReadWord(bytes, length, offset, &colLast);
    return true;
}

bool PtgExtraMem::Read(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    uint16_t declared = 0;
    if (!XLSBody::ReadWord(bytes, length, offset, &declared)) {
        if (offset < length) offset = length;
        return false;
    }
    for (uint16_t i = 0; i < declared; ++i) {
        Ref<Ref8U> area = make<Ref8U>();
        if (!area->Read(bytes, length, offset)) {
            offset = length;
            return false;
        }
        array_.push_back(area);
        count = static_cast<uint16_t>(array_.size());
    }
    return true;
}

PtgMemArea::PtgMemArea(uint8_t tokenNumber) : m_ptg(tokenNumber) {}

bool PtgMemArea::ReadBody(const uint8_t* bytes, uint32_t length, uint32_t& offset) {
    if (!bytes || offset > length || length - offset < 6) return false;
    uint32_t position = offset + 4;
    XLSBody::ReadWord(bytes, length, position, &m_cce);
    offset = position;
    return true;
}

}  // namespace tsr
