#pragma once
// The operand of the paragraph tab-stop modifier (sprmPChgTabsPapx): the positions the paragraph
// removes from its style's tab stops, then the stops it adds. Reads are given the bytes they may
// look at, as in DocOperands.h.
#include <cstdint>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

// One added stop: alignment in bits 0 to 2, leader in bits 3 to 5 of its byte.
class TBD : public Object {
public:
    static constexpr uint16_t GetLength() { return 1; }
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;

    uint16_t jc = 0;
    uint16_t tlc = 0;
};

class PChgTabsDel : public Object {
public:
    // kOperandReadRefused, changing nothing, when the count runs past size.
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;
    uint16_t GetLength() const;

    uint8_t cTabs = 0;
    std::vector<int16_t> rgdxaDel;
};

class PChgTabsAdd : public Object {
public:
    PChgTabsAdd();
    // kOperandReadRefused, changing nothing, when the count runs past size.
    uint32_t Read(const uint8_t* bytes, uint32_t size, uint32_t offset);
    uint32_t Write(uint8_t* bytes, uint32_t offset) const;
    uint16_t GetLength() const;

    uint8_t cTabs = 0;
    std::vector<int16_t> rgdxaAdd;
    Ref<MutableArray> rgtbdAdd;
};

class PChgTabsPapxOperand : public Object {
public:
    PChgTabsPapxOperand();
    // False when the counts run past size: the operand is refused, and what it held before is
    // kept whole.
    bool Read(const uint8_t* bytes, uint32_t size);
    bool Write(uint8_t* bytes) const;
    uint16_t GetLength() const;

    Ref<PChgTabsDel> PChgTabsDel_;
    Ref<PChgTabsAdd> PChgTabsAdd_;
};

}  // namespace tsr
