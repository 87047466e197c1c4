#pragma once
// Shared by the worksheet's formatting sources only: the border property sets and the switch of
// the internal-calls flag around a public edit.
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::worksheet_format {

// The four sides of one kind of border property (colours or styles).
struct BorderProperties {
    int32_t top, bottom, left, right;
};
inline constexpr BorderProperties kBorderColors{CellFormat::AttrTopBorderColor, CellFormat::AttrBottomBorderColor,
                                                CellFormat::AttrLeftBorderColor, CellFormat::AttrRightBorderColor};
inline constexpr BorderProperties kBorderStyles{CellFormat::AttrTopBorderStyle, CellFormat::AttrBottomBorderStyle,
                                                CellFormat::AttrLeftBorderStyle, CellFormat::AttrRightBorderStyle};

enum class Edge { Top, Bottom, Left, Right };

// Sets the internal-calls flag and restores it however the public operation leaves.
class InternalCalls {
public:
    explicit InternalCalls(Worksheet* sheet) : m_sheet(sheet), m_saved(sheet->SetInternalCallsAllowed(true)) {}
    ~InternalCalls() { m_sheet->SetInternalCallsAllowed(m_saved); }
    InternalCalls(const InternalCalls&) = delete;
    InternalCalls& operator=(const InternalCalls&) = delete;

private:
    Worksheet* m_sheet;
    bool m_saved;
};

}  // namespace tsr::worksheet_format
