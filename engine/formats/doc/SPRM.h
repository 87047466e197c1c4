#pragma once
// One property modifier of the binary word-processing format: a 16-bit opcode whose top three
// bits (spra) size the operand, then the operand. The operand is kept exactly as stored, in the
// one holder its size selects (1, 2 or 4 bytes in the scalar fields, any other size in
// m_baParam), so unknown opcodes survive a read and a write unchanged.
//
// Three opcodes are read by their structure: the tab change (whose size byte may be 255, "count
// them") is parsed within its size byte and always kept in m_baParam; the two table definitions
// store a two-byte size, whose high byte stays the operand's first byte so that rows of twelve
// or more cells (operands past 255 bytes) read and write whole.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class MemoryInputStream;

constexpr uint16_t sprmPChgTabs = 0xC615;
constexpr uint16_t sprmTDefTable = 0xD608;
constexpr uint16_t sprmTDefTable10 = 0xD606;

// Runs and styles hold tens of thousands of these, so they come from the small-object pool.
class SPRM : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    SPRM() = default;  // init: opcode 0, size 0, no buffer
    ~SPRM() override;
    SPRM(const SPRM&) = delete;
    SPRM& operator=(const SPRM&) = delete;

    static Ref<SPRM> initWithByte(uint16_t opCode, uint8_t value);
    static Ref<SPRM> initWithWord(uint16_t opCode, uint16_t value);
    static Ref<SPRM> initWithDWord(uint16_t opCode, uint32_t value);
    static Ref<SPRM> initWithBytes(uint16_t opCode, uint8_t b0, uint8_t b1, uint8_t b2);
    static Ref<SPRM> initWithData(uint16_t opCode, const uint8_t* data, uint16_t size);

    // The operand size on file that the spra of opCode gives; 0xFFFF for a variable size.
    static uint16_t GetFixedParamSize(uint16_t opCode);

    // Bytes on file: 2 for the opcode, the size byte of a variable operand, the operand.
    uint16_t GetLength() const;
    // Reads one modifier and answers the bytes consumed (GetLength afterwards), or 0 when the
    // modifier is refused: a tab change whose counts overrun its size byte, a table definition
    // of size 0. A stream that ends early raises "Read Error"; sizes are checked against the
    // bytes left before anything is allocated.
    uint16_t Read(BaseBinaryInputStream* stream);
    // The same from a stream in memory: a modifier the window holds whole is taken from its bytes
    // as they lie (a run page's tens of thousands of modifiers each went through the stream's
    // calls), anything else is read as Read does.
    uint16_t Read(MemoryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    // A new SafeMalloc buffer of m_usParamSize bytes (at least one byte is allocated) holding the
    // operand little-endian; the caller frees it.
    uint8_t* GetData() const;
    void SetData(const uint8_t* data, uint16_t size);
    bool Match(const SPRM* other) const;
    Ref<SPRM> copy() const;

    uint16_t m_usOpCode = 0;
    uint8_t m_cbParam = 0;
    // Held by many runs' lists at once (a writer hands one object to every run with the same
    // opcode and operand): never changed in place. A list about to change it puts a copy of its
    // own in its place first (OwnSPRMAt); copies are not shared.
    bool m_bShared = false;
    uint16_t m_wParam = 0;
    uint32_t m_dwParam = 0;
    uint16_t m_usParamSize = 0;
    uint8_t* m_baParam = nullptr;  // SafeMalloc, owned

private:
    bool keepsOperandInBuffer() const;
    void storeOperand(const uint8_t* data, uint16_t size);
    void releaseBuffer();
    uint16_t readTabChange(BaseBinaryInputStream* stream, uint8_t sizeByte);
    uint16_t readTableDefinition(BaseBinaryInputStream* stream, uint8_t lowSizeByte);
};

class MutableArray;

// The list's modifier at the index, made the list's own first where it is shared, so that the
// caller may change it.
SPRM* OwnSPRMAt(MutableArray* sprms, uint32_t index);

}  // namespace tsr
