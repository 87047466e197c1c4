#pragma once
// What a value's stream reader needs to know about the stream it reads: its version.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Workbook;
class Worksheet;

class WBReadContext : public Object {
public:
    explicit WBReadContext(int32_t version = 20) : m_iVersion(version) {}
    int32_t GetVersion() const { return m_iVersion; }
    // The version a cell stream is read at: a context's, or 20 where a cell is read without one.
    static int32_t VersionOf(const WBReadContext* context) { return context ? context->GetVersion() : 20; }

    // The workbook being read into, whose sheets the sheet names of references resolve to.
    WBReadContext(int32_t version, Workbook* workbook);
    // The sheet of that name (ignoring case), or null without a workbook or such a sheet.
    Worksheet* FindWorksheetByName(const String* name) const;

private:
    int32_t m_iVersion;
    WeakRef<Workbook> m_pWorkbook;
};

}  // namespace tsr
