#pragma once
// The note the binary workbook writer hangs on a text cell for the length of one write: where
// the cell's text went in the shared string table being built.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class XLSCellInfo : public Object {
public:
    XLSCellInfo() = default;

    // 0xFFFF until the writer stores the cell's entry; the writer stores it unchanged.
    uint32_t m_dwSSTIndex = 0xFFFF;
};

}  // namespace tsr
