#pragma once
// Counts what a writer would produce without storing it: sizes a record
// before it is written for real.
#include <cstdint>

#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {

class LengthOutputStream : public BaseBinaryOutputStream {
public:
    LengthOutputStream() = default;

    bool HasSpaceAvailable() override;
    // Fails (-1) rather than let the 32-bit count wrap to a wrong size.
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override;

    uint32_t GetLength() const;

private:
    uint32_t m_uiLength = 0;
};

}  // namespace tsr
