#pragma once
// What a value's stream reader needs to know about the stream it reads: its version.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Workbook;
class Worksheet;

class WBReadContext : public Object {
public:
    // The version this build writes. 21 added formulas that keep a result from their file (written
    // as that result's constant followed by the formula): in older streams a constant may still
    // carry the formula it replaced, which must not come back to life.
    static constexpr int32_t kNewestVersion = 22;
    static constexpr int32_t kFirstVersionKeepingFileResults = 21;
    // Formulas keep their uses of defined names (a value record of its own kind).
    static constexpr int32_t kFirstVersionWithNames = 22;

    explicit WBReadContext(int32_t version = kNewestVersion) : m_iVersion(version) {}
    int32_t GetVersion() const { return m_iVersion; }
    // The version a cell stream is read at: a context's, or the newest where a cell is read without one.
    static int32_t VersionOf(const WBReadContext* context) { return context ? context->GetVersion() : kNewestVersion; }

    // The workbook being read into, whose sheets the sheet names of references resolve to.
    WBReadContext(int32_t version, Workbook* workbook);
    // The sheet of that name (ignoring case), or null without a workbook or such a sheet.
    Worksheet* FindWorksheetByName(const String* name) const;
    // The same for a name read as units. A block's references name the same sheet one after
    // another, so the sheet last found is kept and given again for the same name.
    Worksheet* FindWorksheetByNameUnits(std::u16string_view name);
    // Room a reader reads a name into before asking for its sheet.
    std::u16string& NameUnits() { return m_nameUnits; }

private:
    int32_t m_iVersion;
    WeakRef<Workbook> m_pWorkbook;
    std::u16string m_nameUnits;
    std::u16string m_lastName;
    WeakRef<Worksheet> m_lastSheet;
};

}  // namespace tsr
