#pragma once
// What a value's stream reader needs to know about the stream it reads: its version, and the
// workbook whose sheets the names in the stream refer to.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class String;
class Workbook;
class Worksheet;

class WBReadContext : public Object {
public:
    explicit WBReadContext(int32_t version = 20) : m_iVersion(version) {}
    // WBReadContext::init: the workbook is not owned (null resolves no names).
    WBReadContext(Workbook* workbook, int32_t version);
    ~WBReadContext() override;

    int32_t GetVersion() const { return m_iVersion; }
    Workbook* GetWorkbook() const;
    // The workbook's sheet of that name (ignoring case), or null.
    Worksheet* FindWorksheetByName(const String* name) const;

private:
    int32_t m_iVersion;
    WeakRef<Workbook> m_pWorkbook;
};

}  // namespace tsr
