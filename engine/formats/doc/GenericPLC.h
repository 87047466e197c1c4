#pragma once
// A plex whose elements are kept as raw blocks of one fixed length: the tables that are carried
// through a read and a save without being interpreted.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/PLC.h"

namespace tsr {

class GenericPLCElement : public PLCElement {
public:
    // Raises "Read Error" when the stream ends inside the bytes.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Read(BaseBinaryInputStream* stream) override { return Read(stream, m_ulDataLength); }
    bool Write(BaseBinaryOutputStream* stream) override;

    std::vector<uint8_t> m_pData;
    uint32_t m_ulDataLength = 0;
};

class GenericPLC : public PLC {
public:
    explicit GenericPLC(uint32_t elementLength) : m_uiElementLength(elementLength) {}  // init

    // The count read or built: with element length 0 the plex holds positions only.
    uint32_t GetElementCount() override { return m_uiElements; }
    uint32_t GetElementLength() override { return m_uiElementLength; }
    Ref<PLCElement> CreateElement() override;
    Ref<PLCElement> ReadElement(BaseBinaryInputStream* stream) override;

    const uint32_t m_uiElementLength;
};

}  // namespace tsr
