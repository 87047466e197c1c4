#pragma once
// Small shared records of the binary drawing and slide-show formats: the 16.16 fixed-point
// number, the smart-tag property bags and the mail envelope's class identifier.
#include <cstdint>

#include "engine/containers/CompoundFile.h"

namespace tsr {

class FixedPoint_ : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 4; }
    void FromDWORD(uint32_t word);
    uint32_t ToDWORD() const;
    double GetNumber() const;
    // The integral part keeps its low 16 bits; a value that is not a number gives 0.
    void SetNumber(double value);

    int16_t Integral = 0;
    uint16_t Fractional = 0;
};

class Property : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
    uint32_t keyIndex = 0;
    uint32_t valueIndex = 0;
};

// A smart-tag property bag: its id, the property count, a reserved 16-bit value and the
// key/value index pairs.
class PropertyBag : public Object {
public:
    PropertyBag() : properties(MutableArray::create()) {}
    // Raises "Read Error" when the data ends early.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return 6 + 8 * properties->count(); }

    uint16_t id_ = 0;
    uint16_t cProp = 0;
    Ref<MutableArray> properties;  // Property
};

// The store of smart-tag types and strings. Factoid types and strings are kept as their bytes
// (each a Data holding the whole entry, its size field included), so a store read is written back
// unchanged.
class PropertyBagStore : public Object {
public:
    PropertyBagStore() : factoidTypes(MutableArray::create()), stringTable(MutableArray::create()) {}
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const;

    uint32_t cFactoidType = 0;
    Ref<MutableArray> factoidTypes;
    uint16_t cbHdr = 0;
    uint16_t sVer = 0;
    uint32_t cfactoid = 0;
    uint32_t cste = 0;
    Ref<MutableArray> stringTable;
};

class MsoEnvelopeCLSID : public Object {
public:
    MsoEnvelopeCLSID() : CLSID_(make<UID_CLASS>()) {}
    ~MsoEnvelopeCLSID() override;
    MsoEnvelopeCLSID(const MsoEnvelopeCLSID&) = delete;
    MsoEnvelopeCLSID& operator=(const MsoEnvelopeCLSID&) = delete;
    bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    bool WriteToStream(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 0; }

    Ref<UID_CLASS> CLSID_;
    uint8_t* EnvelopeData = nullptr;
};

}  // namespace tsr
