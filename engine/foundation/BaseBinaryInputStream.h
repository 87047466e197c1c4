#pragma once
// The source every binary reader pulls bytes from. Values are decoded by the
// RirizoReruzu value family on top of these few operations.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream : public Object {
public:
    BaseBinaryInputStream() = default;

    // Whether a read can deliver bytes now. When it answers false,
    // *moreMayArrive tells the reader to ask again (true) or to give up (false).
    virtual bool HasBytesAvailable(bool* moreMayArrive = nullptr);
    virtual uint32_t GetLength() const;
    // Copies at most count bytes to buffer + offset; the number copied, 0 at the
    // end, -1 on failure.
    virtual int32_t ReadData(void* buffer, uint32_t offset, uint32_t count);
    virtual uint32_t GetOffset() const;
    virtual bool SetOffset(uint64_t position);

    // Positioning on top of GetOffset/SetOffset. Positions saturate instead of
    // wrapping, so a huge count from a file can never move a reader backwards.
    virtual uint32_t Skip(uint32_t count);
    virtual uint32_t Rewind(uint32_t count);
    // Aligns the offset, measured from base, up to the next multiple of
    // boundary; a boundary of 0 leaves the offset alone.
    virtual uint32_t MoveToBoundary(uint32_t base, uint16_t boundary);

    // Bytes between the offset and the end (0 when the offset lies past it):
    // the bound for any allocation sized by a count read from the stream.
    uint32_t GetBytesRemaining() const;

    // Set by a stream whose bytes all lie in one block of memory and whose reads and positions
    // are that block's own (a MemoryInputStream, whose read operations are final): the value
    // readers then take a small read that fits straight from the block, with no virtual call.
    bool ReadsFromMemory() const { return m_bReadsFromMemory; }

protected:
    bool m_bReadsFromMemory = false;
};

}  // namespace tsr
