#pragma once
// Property exceptions: the modifier list of one run on a formatted disk page (PX, base of the
// character and paragraph kinds), and of one part of a style definition (UPX).
#include <cstdint>

#include "engine/formats/doc/SPRM.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Never created itself: the page kinds derive from it and add their own layout on the page.
// A document holds one per run, tens of thousands of them, so they come from the small-object pool.
class PX : public Object {
public:
    TSR_SMALL_OBJECT_POOLED
    ~PX() override;
    PX(const PX&) = delete;
    PX& operator=(const PX&) = delete;

    // Modifier bytes only: no count byte, style index or alignment.
    uint32_t GetSPRMsLength() const;
    // Stops at the first failed write.
    bool WriteSPRMs(BaseBinaryOutputStream* stream) const;
    // The earliest modifier with the opcode; stays the list's.
    SPRM* FindSPRM(uint16_t opCode) const;
    // A new exception of the subclass with this FC range, filled by Copy; none in the base.
    virtual Ref<PX> copy() const;
    // Appends copies of this list's modifiers to the target's, then CopyExtra.
    void Copy(PX* target) const;
    virtual void CopyExtra(PX* target) const;
    void Empty();
    bool Match(const PX* other) const;
    // The lists compared as ordered sequences; FC ranges and word offsets are not looked at.
    virtual bool MatchProperties(const PX* other) const;

    uint32_t m_fcMin = 0;
    uint32_t m_fcMax = 0;
    Ref<MutableArray> m_pSPRMs;
    // Where the page last placed this exception's bytes, in words from the page start.
    uint8_t m_cbFKPWordOffset = 0;

protected:
    PX(uint32_t fcMin, uint32_t fcMax);  // init
};

// Whether two modifier lists hold equal modifiers in the same order.
bool MatchSPRMLists(const Array* first, const Array* second);

// Appends modifiers read from the stream until the bytes consumed reach or pass byteCount, the
// last one kept whole: a modifier that overruns the count does not read on into the next record.
// False when a modifier is refused; a stream that ends early raises "Read Error".
bool ReadSPRMGroup(BaseBinaryInputStream* stream, uint32_t byteCount, MutableArray* sprms);
// Room in the list for the most modifiers that byteCount bytes of the stream can hold, so that a
// run's list is allocated once rather than grown modifier by modifier; FitSPRMs then gives back
// what the modifiers read did not take.
void ReserveSPRMsForBytes(BaseBinaryInputStream* stream, uint32_t byteCount, MutableArray* sprms);
void FitSPRMs(MutableArray* sprms);
// The bytes of the modifiers on file, and their writing back to back (stops at the first failed
// write).
uint32_t LengthOfSPRMGroup(const Array* sprms);
bool WriteSPRMGroup(const Array* sprms, BaseBinaryOutputStream* stream);

// A style's property exception. Its kind is named by the caller: 1 (paragraph, with a style
// index on file), 2 (character), 3 (table); every kind but 1 behaves as 2.
class UPX : public Object {
public:
    UPX();
    ~UPX() override;
    UPX(const UPX&) = delete;
    UPX& operator=(const UPX&) = delete;

    // Reads modifiers until the bytes consumed reach or pass the byte count, the last one kept
    // whole: a modifier that overruns the count does not read on into the next style. False when
    // a modifier is refused; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream, int kind);
    uint16_t GetSize(int kind) const;
    bool Write(BaseBinaryOutputStream* stream, int kind) const;
    bool Match(const UPX* other) const;

    uint16_t m_usParaISTD = 0;
    Ref<MutableArray> m_sprms;
};

}  // namespace tsr
