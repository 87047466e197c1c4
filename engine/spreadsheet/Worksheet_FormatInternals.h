#pragma once
// Shared by the worksheet's formatting sources only: the border property sets, the switch of the
// internal-calls flag around a public edit, and the helpers the thin formatting members
// (Worksheet_FormatAccessors.generated.cpp) call; the helpers live in Worksheet_Formatting.cpp and
// Worksheet_FormatQueries.cpp.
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

// --- writing one property (Worksheet_Formatting.cpp) ---------------------------------------------

// The model through the format primitives, then the file-level sheet, when the workbook keeps one,
// with the same property and buffer (the range form always; the others unless modelOnly).
void WriteCell(Worksheet* sheet, uint32_t column, uint32_t row, int32_t property, const void* buffer, bool modelOnly);
void WriteRange(Worksheet* sheet, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t property,
                const void* buffer);
void WriteCols(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer, bool modelOnly);
void WriteRows(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer, bool modelOnly);

// What the working setters of a flag store for it.
inline int32_t UnderlineStyle(bool underline) { return underline ? 1 : 0; }
inline int32_t CurrencyPosition(bool prefix) { return prefix ? 0 : 1; }

// A border line: both cells of every line the edge names, cut to the sheet. The range form takes a
// corner and two counts.
void SetCellBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t c, uint64_t r, const void* buffer,
                   bool modelOnly);
void SetRangeBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t c, uint64_t r, uint64_t nc,
                    uint64_t nr, const void* buffer);
void SetColsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t f, uint64_t n, const void* buffer,
                   bool modelOnly);
void SetRowsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t f, uint64_t n, const void* buffer,
                   bool modelOnly);

// --- reading a border line (Worksheet_FormatQueries.cpp) -----------------------------------------

int32_t CellBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t c, uint32_t r);
bool RangeBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t c, uint32_t r, uint32_t nc,
                 uint32_t nr, uint32_t* out);
bool RowsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t f, uint32_t n, uint32_t* out);
bool ColsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint32_t f, uint32_t n, uint32_t* out);

// The border queries hand out their value as the caller's 32-bit type; a caller that only wants
// the answer may pass no value.
template <typename T>
uint32_t* BorderWord(T* value, uint32_t* local) {
    static_assert(sizeof(T) == sizeof(uint32_t));
    return value ? reinterpret_cast<uint32_t*>(value) : local;
}

}  // namespace tsr::worksheet_format
