#pragma once
// A worksheet of a workbook. For now it carries what cell values ask of their sheet: the date
// system their serial numbers count in.
#include "platform/foundation/Object.h"

namespace tsr {

class Worksheet : public Object {
public:
    Worksheet() = default;

    // True when the workbook counts serial numbers from 1 January 1904.
    bool Use1904DateSystem() const { return m_bUse1904DateSystem; }
    void SetUse1904DateSystem(bool flag) { m_bUse1904DateSystem = flag; }

private:
    bool m_bUse1904DateSystem = false;
};

}  // namespace tsr
