#pragma once
// A plex: n + 1 ascending positions (CPs, or FCs in the bin tables) followed by n elements of one
// fixed length, element i covering the positions from position i up to position i + 1. PLC is the
// base of every such table; subclasses supply the element length and kind through the hooks.
//
// On file: 4 × (n + 1) bytes of positions, then L × n bytes of elements; n comes from the byte
// length as (length − 4) / (L + 4).
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class PLCElement : public Object {
public:
    PLCElement() = default;
    // The base reads and writes nothing and fails: every element kind handles its own bytes.
    virtual bool Read(BaseBinaryInputStream* stream);
    virtual bool Write(BaseBinaryOutputStream* stream);
};

class PLC : public Object {
public:
    PLC();
    ~PLC() override;
    PLC(const PLC&) = delete;
    PLC& operator=(const PLC&) = delete;

    // Hooks. The element count is the list's size (null markers included); tables whose elements
    // carry no data override it to give m_uiElements.
    virtual uint32_t GetElementCount();
    virtual uint32_t GetElementLength();
    virtual Ref<PLCElement> CreateElement();
    virtual Ref<PLCElement> ReadElement(BaseBinaryInputStream* stream);
    virtual bool WriteElement(PLCElement* element, BaseBinaryOutputStream* stream);

    // Reads a fresh table of length bytes. A length below 4, or past the bytes left in the stream,
    // fails before anything is allocated. A stream that ends early raises "Read Error".
    virtual bool Read(BaseBinaryInputStream* stream, uint32_t length);
    virtual uint32_t AddCPAndElement(uint32_t position, Ref<PLCElement> element, uint32_t index);
    // The element's reference passes to the table; none is stored as the null marker. An index
    // at or past the end of the list appends.
    virtual uint32_t AddElement(Ref<PLCElement> element, uint32_t index);
    virtual uint32_t AddElementEx(uint32_t position, Ref<PLCElement> element, uint32_t initialLastPosition,
                                  bool beforeEqual, int32_t delta);
    virtual void InsertCP(uint32_t position, uint32_t index, int32_t delta);
    virtual uint32_t DeleteElement(uint32_t index);
    virtual uint32_t DeleteElementEx(uint32_t index, int32_t delta);
    virtual void CalculateElementCount(uint32_t length);
    virtual uint32_t GetLength();
    virtual bool Write(BaseBinaryOutputStream* stream);
    virtual int32_t FindElementByPosition(uint32_t position, bool exactStart);
    // The entry that starts exactly at position; none for a null marker. Stays the table's.
    virtual PLCElement* GetElementByPosition(uint32_t position);
    virtual uint32_t GetElementPosition(uint32_t index);
    // Releases the elements and sets the count to 0; the position array stays.
    virtual void Empty();

    uint32_t m_uiElements = 0;
    uint32_t* m_pCPs = nullptr;  // SafeMalloc, m_uiElements + 1 positions, owned
    Ref<MutableArray> m_pElements;

private:
    void replacePositions(uint32_t* positions);
};

}  // namespace tsr
