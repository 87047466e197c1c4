// The formatting setters of a worksheet: for every property a public setter (argument check,
// internal-calls switch) and a working setter (model change through the format primitives, then
// the same change forwarded to the file-level sheet unless the caller asks for the model only), in
// a cell, a range, a column and a row form. The thin setters of the plain properties are written
// out by scripts/generate/worksheet_formats.py (Worksheet_FormatAccessors.generated.cpp) over the
// helpers here; what is written here is what the table cannot say.
#include <algorithm>
#include <vector>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/Worksheet_FormatInternals.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

namespace {

using Attr = CellFormat::AttributeCode;
using worksheet_format::BorderProperties;
using worksheet_format::Edge;
using worksheet_format::InternalCalls;

// The file-level sheet, when the workbook keeps one, receives the model's property and buffer
// unchanged.
void ForwardCellFormat(Worksheet* sheet, uint32_t column, uint32_t row, int32_t property, const void* buffer) {
    if (LowLevelWorksheet* low = sheet->GetLowLevelWorksheet()) low->SetCellFormat(column, row, property, buffer);
}
// The corners are inclusive and go on exactly as given. The ordering and cutting that
// DoSetRangeFormat_ does works on its own copy, so nothing of it reaches this call.
void ForwardRangeFormat(Worksheet* sheet, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2,
                        int32_t property, const void* buffer) {
    if (LowLevelWorksheet* low = sheet->GetLowLevelWorksheet()) {
        low->SetRangeFormat(column1, row1, column2, row2, property, buffer);
    }
}
// The second number is a count, not a last index: first 3 with count 2 means columns 3 and 4. The
// row form below works the same way.
void ForwardColFormat(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer) {
    if (LowLevelWorksheet* low = sheet->GetLowLevelWorksheet()) low->SetColFormat(first, count, property, buffer);
}
void ForwardRowFormat(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer) {
    if (LowLevelWorksheet* low = sheet->GetLowLevelWorksheet()) low->SetRowFormat(first, count, property, buffer);
}

// --- borders -------------------------------------------------------------------------------------

// A line between two cells is held on both: bottom of the upper and top of the lower cell, right
// of the left and left of the right one. A border setter therefore writes a list of areas, each
// cut to the sheet; the model takes them all first, then the file-level sheet in the same order.
enum class Form { Cell, Range, Cols, Rows };

// One area and one property waiting to be written. The border value is not kept here, because the
// writes of one setter share a single buffer, which Apply receives.
struct BorderWrite {
    Form form;
    uint32_t a, b, c, d;  // cell: column, row; range: corners; columns and rows: first, count
    int32_t property;
};

// Collects the areas of one border setter so that both passes of Apply walk the same list. Areas
// outside the sheet are dropped while collecting, so Apply can narrow nothing and check nothing;
// an empty list makes it do nothing.
class BorderWrites {
public:
    // Positions and counts in 64 bits, so that a line past the last row or column of the sheet is
    // dropped rather than wrapped round to the first.
    void Cell(uint64_t column, uint64_t row, int32_t property) {
        // The test comes before the narrowing to 32 bits. The bottom edge of the last row also
        // asks for row kMaxRows, which fails here, so only the cell's own side is stored.
        if (column < Worksheet::kMaxCols && row < Worksheet::kMaxRows) {
            m_writes.push_back({Form::Cell, uint32_t(column), uint32_t(row), 0, 0, property});
        }
    }
    // Corners are inclusive and must come in order: a crossed pair is dropped here, not swapped as
    // ClipToSheet would do.
    void Range(uint64_t column1, uint64_t row1, uint64_t column2, uint64_t row2, int32_t property) {
        if (column1 > column2 || row1 > row2) return;
        if (column1 >= Worksheet::kMaxCols || row1 >= Worksheet::kMaxRows) return;
        // Only the far corner is cut, since a near corner outside has already dropped the area.
        // Rows 5 to kMaxRows become 5 to kMaxRows - 1.
        column2 = std::min<uint64_t>(column2, Worksheet::kMaxCols - 1);
        row2 = std::min<uint64_t>(row2, Worksheet::kMaxRows - 1);
        m_writes.push_back(
            {Form::Range, uint32_t(column1), uint32_t(row1), uint32_t(column2), uint32_t(row2), property});
    }
    void Cols(uint64_t first, uint64_t count, int32_t property) {
        Run(Form::Cols, first, count, Worksheet::kMaxCols, property);
    }
    void Rows(uint64_t first, uint64_t count, int32_t property) {
        Run(Form::Rows, first, count, Worksheet::kMaxRows, property);
    }

    // The cell type -1 leaves the type of existing cells alone, and the final true asks for an
    // undo record per write. A range border that needs three areas therefore records undo three
    // times.
    void Apply(Worksheet* sheet, const void* buffer, bool modelOnly) const {
        for (const BorderWrite& w : m_writes) {
            switch (w.form) {
                // A single cell takes the range primitive with both corners equal, because
                // DoSetCellFormat_ records no undo, does not mark the sheet dirty and does not
                // clear the caches.
                case Form::Cell: sheet->DoSetRangeFormat_(-1, w.a, w.b, w.a, w.b, w.property, buffer, true); break;
                case Form::Range: sheet->DoSetRangeFormat_(-1, w.a, w.b, w.c, w.d, w.property, buffer, true); break;
                case Form::Cols: sheet->DoSetColsFormat_(-1, w.a, w.b, w.property, buffer, true); break;
                case Form::Rows: sheet->DoSetRowsFormat_(-1, w.a, w.b, w.property, buffer, true); break;
            }
        }
        // By now the model holds the whole border; modelOnly leaves out the forwarding pass and
        // nothing else.
        if (modelOnly) return;
        for (const BorderWrite& w : m_writes) {
            switch (w.form) {
                case Form::Cell: ForwardCellFormat(sheet, w.a, w.b, w.property, buffer); break;
                case Form::Range: ForwardRangeFormat(sheet, w.a, w.b, w.c, w.d, w.property, buffer); break;
                case Form::Cols: ForwardColFormat(sheet, w.a, w.b, w.property, buffer); break;
                case Form::Rows: ForwardRowFormat(sheet, w.a, w.b, w.property, buffer); break;
            }
        }
    }

private:
    void Run(Form form, uint64_t first, uint64_t count, uint32_t limit, int32_t property) {
        if (count == 0 || first >= limit) return;
        // Cuts the run at the sheet's end instead of refusing it: first = limit - 2 with count 5
        // keeps count 2. The early return above guarantees that at least one index remains.
        if (first + count > limit) count = limit - first;
        m_writes.push_back({form, uint32_t(first), uint32_t(count), 0, 0, property});
    }
    std::vector<BorderWrite> m_writes;
};

}  // namespace

namespace worksheet_format {

// Nothing is checked here. The model primitive cuts the position to the sheet, but the forwarded
// call carries it as it is, so the caller checks first, as SetCellCurrencySymbolPosition does. The
// buffer must point to a value of the type that the property expects, because both calls take it
// as a bare pointer.
void WriteCell(Worksheet* sheet, uint32_t column, uint32_t row, int32_t property, const void* buffer, bool modelOnly) {
    sheet->DoSetRangeFormat_(-1, column, row, column, row, property, buffer, true);
    if (!modelOnly) ForwardCellFormat(sheet, column, row, property, buffer);
}

// There is no modelOnly here: a range write goes on to the file-level sheet whenever there is one.
void WriteRange(Worksheet* sheet, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t property,
                const void* buffer) {
    sheet->DoSetRangeFormat_(-1, column1, row1, column2, row2, property, buffer, true);
    ForwardRangeFormat(sheet, column1, row1, column2, row2, property, buffer);
}

// In the model this covers the cells of the counted rows and then the column defaults, tied into
// one undo when rows are in use. The file-level sheet gets a single column call instead.
void WriteCols(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer, bool modelOnly) {
    sheet->DoSetColsFormat_(-1, first, count, property, buffer, true);
    if (!modelOnly) ForwardColFormat(sheet, first, count, property, buffer);
}

// A row without a default gets a copy of the sheet default to hold the property. From then on that
// copy outranks the column defaults wherever a cell has no format of its own, and not just for the
// property written.
void WriteRows(Worksheet* sheet, uint32_t first, uint32_t count, int32_t property, const void* buffer, bool modelOnly) {
    sheet->DoSetRowsFormat_(-1, first, count, property, buffer, true);
    if (!modelOnly) ForwardRowFormat(sheet, first, count, property, buffer);
}

// Writes the cell's own side and the facing side of its neighbour. The right edge of column 2, row
// 5 sets p.right at (2, 5) and p.left at (3, 5), so either cell reports the same line.
void SetCellBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t c, uint64_t r, const void* buffer,
                   bool modelOnly) {
    BorderWrites w;
    switch (edge) {
        case Edge::Top:
            w.Cell(c, r, p.top);
            // Row 0 has no neighbour above, and r is unsigned, so r - 1 would wrap there. The
            // bottom and right cases need no such test, because Cell drops a position past the
            // last row or column.
            if (r > 0) w.Cell(c, r - 1, p.bottom);
            break;
        case Edge::Bottom:
            w.Cell(c, r, p.bottom);
            w.Cell(c, r + 1, p.top);
            break;
        case Edge::Left:
            w.Cell(c, r, p.left);
            if (c > 0) w.Cell(c - 1, r, p.right);
            break;
        case Edge::Right:
            w.Cell(c, r, p.right);
            w.Cell(c + 1, r, p.left);
            break;
    }
    w.Apply(sheet, buffer, modelOnly);
}

// A range border draws the edge it names and every inner line parallel to it.
void SetRangeBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t c, uint64_t r, uint64_t nc,
                    uint64_t nr, const void* buffer) {
    // Must come before the next line: with a zero count the last index would fall before the
    // first, or wrap when the range starts at 0.
    if (nc == 0 || nr == 0) return;
    const uint64_t lastC = c + nc - 1, lastR = r + nr - 1;
    BorderWrites w;
    switch (edge) {
        case Edge::Top:
            // With r = 3 and nr = 4, p.top goes to rows 3 to 6 and p.bottom to row 2 and rows 3 to
            // 5. Row 6 keeps its own bottom side, since that line is not above a row of the range.
            w.Range(c, r, lastC, lastR, p.top);
            if (r > 0) w.Range(c, r - 1, lastC, r - 1, p.bottom);
            // A single row has no inner line, and lastR - 1 would then lie above r.
            if (nr >= 2) w.Range(c, r, lastC, lastR - 1, p.bottom);
            break;
        case Edge::Bottom:
            w.Range(c, r, lastC, lastR, p.bottom);
            // The same area moved down one row covers the inner lines and the neighbour below at
            // once: for rows 3 to 6, p.top goes to rows 4 to 7. At the sheet's end Range cuts the
            // extra row, or drops the write if nothing is left of it.
            w.Range(c, r + 1, lastC, lastR + 1, p.top);
            break;
        case Edge::Left:
            w.Range(c, r, lastC, lastR, p.left);
            if (c > 0) w.Range(c - 1, r, c - 1, lastR, p.right);
            if (nc >= 2) w.Range(c, r, lastC - 1, lastR, p.right);
            break;
        case Edge::Right:
            w.Range(c, r, lastC, lastR, p.right);
            // Shifted by one column for the same reason: p.right on columns 1 to 3 pairs with
            // p.left on columns 2 to 4.
            w.Range(c + 1, r, lastC + 1, lastR, p.left);
            break;
    }
    w.Apply(sheet, buffer, false);
}

// Whole columns: their top and bottom lines lie on the same columns, so both sides are written.
void SetColsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t f, uint64_t n, const void* buffer,
                   bool modelOnly) {
    BorderWrites w;
    switch (edge) {
        case Edge::Top:
            w.Cols(f, n, p.top);
            w.Cols(f, n, p.bottom);
            break;
        case Edge::Bottom:
            w.Cols(f, n, p.bottom);
            w.Cols(f, n, p.top);
            break;
        case Edge::Left:
            // With f = 4 and n = 3, p.left goes to columns 4 to 6 and p.right to column 3 and
            // columns 4 to 5. Column 6 keeps its right side.
            w.Cols(f, n, p.left);
            if (f > 0) w.Cols(f - 1, 1, p.right);
            if (n >= 2) w.Cols(f, n - 1, p.right);
            break;
        case Edge::Right:
            w.Cols(f, n, p.right);
            // The run moved by one takes in the neighbour to the right; Run shortens it, or drops
            // it, when that neighbour lies past the last column.
            w.Cols(f + 1, n, p.left);
            break;
    }
    w.Apply(sheet, buffer, modelOnly);
}

// SetColsBorder with the axes exchanged. Here the left and right lines lie within the same rows,
// so Edge::Left and Edge::Right write the same two properties, only in the opposite order.
void SetRowsBorder(Worksheet* sheet, const BorderProperties& p, Edge edge, uint64_t f, uint64_t n, const void* buffer,
                   bool modelOnly) {
    BorderWrites w;
    switch (edge) {
        case Edge::Top:
            w.Rows(f, n, p.top);
            // The row above is changed as a whole row, so its row default takes the bottom line
            // along with its cells.
            if (f > 0) w.Rows(f - 1, 1, p.bottom);
            if (n >= 2) w.Rows(f, n - 1, p.bottom);
            break;
        case Edge::Bottom:
            w.Rows(f, n, p.bottom);
            w.Rows(f + 1, n, p.top);
            break;
        case Edge::Left:
            w.Rows(f, n, p.left);
            w.Rows(f, n, p.right);
            break;
        case Edge::Right:
            w.Rows(f, n, p.right);
            w.Rows(f, n, p.left);
            break;
    }
    w.Apply(sheet, buffer, modelOnly);
}

}  // namespace worksheet_format

// --- argument checks -----------------------------------------------------------------------------

bool Worksheet::CheckSetCellArguments(uint32_t column, uint32_t row) const { return IsInsideSheet(column, row); }

// Reversed corners are refused here, although DoSetRangeFormat_ would put them in order. The
// forwarded call gets the corners as given, so both sheets see the same area only if they are
// already ordered.
bool Worksheet::CheckSetRangeArgumentsEx(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2) const {
    return IsInsideSheet(column1, row1) && IsInsideSheet(column2, row2) && column1 <= column2 && row1 <= row2;
}

bool Worksheet::CheckSetRangeArguments(uint32_t firstColumn, uint32_t firstRow, uint32_t columnCount,
                                       uint32_t rowCount) const {
    if (columnCount == 0 || rowCount == 0) return false;
    // The sums are taken in 64 bits: firstColumn 2 with columnCount 4294967295 ends at 4294967296,
    // which would wrap to 0 in 32 bits and pass the test below.
    const uint64_t lastColumn = uint64_t(firstColumn) + columnCount - 1;
    const uint64_t lastRow = uint64_t(firstRow) + rowCount - 1;
    if (lastColumn >= kMaxCols || lastRow >= kMaxRows) return false;
    return CheckSetRangeArgumentsEx(firstColumn, firstRow, uint32_t(lastColumn), uint32_t(lastRow));
}

// A run that reaches past the sheet is refused as a whole, not cut as LastOfRun would do. The sum
// may equal kMaxCols, since it is one past the last column: first 0 with count kMaxCols is the
// full sheet.
bool Worksheet::CheckSetColsArguments(uint32_t firstColumn, uint32_t count) const {
    return count != 0 && uint64_t(firstColumn) + count <= kMaxCols;
}

bool Worksheet::CheckSetRowsArguments(uint32_t firstRow, uint32_t count) const {
    return count != 0 && uint64_t(firstRow) + count <= kMaxRows;
}

// --- font information: name, size, family and character set in one go ----------------------------

namespace {

// The four values as the primitives take them, in the order they are written and forwarded.
struct FontInfo {
    const String* name;
    // Family and character set arrive as uint8_t and are widened here, so that buffer() can hand
    // out the address of a full int32_t for them, as it does for the size.
    int32_t size, family, charset;
    // Relies on the attribute codes for name, size, family and character set being consecutive in
    // this order from AttrFontName. Reordering them in CellFormat would send the values to the
    // wrong properties.
    int32_t property(int i) const { return Attr::AttrFontName + i; }
    const void* buffer(int i) const {
        switch (i) {
            // The name is passed as the String pointer itself, while the numbers go by address
            // into this struct. The FontInfo must therefore outlive the calls that use its
            // buffers.
            case 0: return name;
            case 1: return &size;
            case 2: return &family;
            default: return &charset;
        }
    }
};

}  // namespace

void Worksheet::SetCellFontInfo(uint32_t column, uint32_t row, const String* name, int32_t size, uint8_t family,
                                uint8_t charset) {
    // A named local, so it lives until the setter returns and spans the check, the model change
    // and the forwarding. A position outside the sheet makes the setter do nothing.
    InternalCalls calls(this);
    if (CheckSetCellArguments(column, row)) DoSetCellFontInfo(column, row, name, size, family, charset, false);
}

void Worksheet::SetRangeFontInfo(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* name,
                                 int32_t size, uint8_t family, uint8_t charset) {
    InternalCalls calls(this);
    if (CheckSetRangeArgumentsEx(column1, row1, column2, row2)) {
        DoSetRangeFontInfo(column1, row1, column2, row2, name, size, family, charset);
    }
}

void Worksheet::SetColsFontInfo(uint32_t firstColumn, uint32_t count, const String* name, int32_t size, uint8_t family,
                                uint8_t charset) {
    InternalCalls calls(this);
    if (CheckSetColsArguments(firstColumn, count))
        DoSetColsFontInfo(firstColumn, count, name, size, family, charset, false);
}

void Worksheet::SetRowsFontInfo(uint32_t firstRow, uint32_t count, const String* name, int32_t size, uint8_t family,
                                uint8_t charset) {
    InternalCalls calls(this);
    if (CheckSetRowsArguments(firstRow, count)) DoSetRowsFontInfo(firstRow, count, name, size, family, charset, false);
}

// Four single-property writes, each recording its own undo. The model has the complete font before
// the first value is forwarded, and modelOnly stops between the two loops.
void Worksheet::DoSetCellFontInfo(uint32_t column, uint32_t row, const String* name, int32_t size, uint8_t family,
                                  uint8_t charset, bool modelOnly) {
    const FontInfo font{name, size, family, charset};
    for (int i = 0; i < 4; ++i) DoSetRangeFormat_(-1, column, row, column, row, font.property(i), font.buffer(i), true);
    if (modelOnly) return;
    for (int i = 0; i < 4; ++i) ForwardCellFormat(this, column, row, font.property(i), font.buffer(i));
}

void Worksheet::DoSetRangeFontInfo(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, const String* name,
                                   int32_t size, uint8_t family, uint8_t charset) {
    const FontInfo font{name, size, family, charset};
    for (int i = 0; i < 4; ++i) {
        DoSetRangeFormat_(-1, column1, row1, column2, row2, font.property(i), font.buffer(i), true);
    }
    for (int i = 0; i < 4; ++i)
        ForwardRangeFormat(this, column1, row1, column2, row2, font.property(i), font.buffer(i));
}

// Each pass runs through the cells of the counted rows and then the column defaults, so rows
// beyond the counted ones can pick up the font from the defaults.
void Worksheet::DoSetColsFontInfo(uint32_t firstColumn, uint32_t count, const String* name, int32_t size,
                                  uint8_t family, uint8_t charset, bool modelOnly) {
    const FontInfo font{name, size, family, charset};
    for (int i = 0; i < 4; ++i) DoSetColsFormat_(-1, firstColumn, count, font.property(i), font.buffer(i), true);
    if (modelOnly) return;
    for (int i = 0; i < 4; ++i) ForwardColFormat(this, firstColumn, count, font.property(i), font.buffer(i));
}

void Worksheet::DoSetRowsFontInfo(uint32_t firstRow, uint32_t count, const String* name, int32_t size, uint8_t family,
                                  uint8_t charset, bool modelOnly) {
    const FontInfo font{name, size, family, charset};
    for (int i = 0; i < 4; ++i) DoSetRowsFormat_(-1, firstRow, count, font.property(i), font.buffer(i), true);
    if (modelOnly) return;
    for (int i = 0; i < 4; ++i) ForwardRowFormat(this, firstRow, count, font.property(i), font.buffer(i));
}

// --- currency symbol and position ---------------------------------------------------------------

void Worksheet::SetCellCurrencySymbol(uint32_t column, uint32_t row, char16_t symbol) {
    InternalCalls calls(this);
    // The symbol is not stored as a property of its own: it becomes a currency code and takes the
    // path of the code setter. The range, column and row forms do the same.
    SetCellCurrencyCode(column, row, CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

void Worksheet::SetRangeCurrencySymbol(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2,
                                       char16_t symbol) {
    InternalCalls calls(this);
    SetRangeCurrencyCode(column1, row1, column2, row2, CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

void Worksheet::SetColsCurrencySymbol(uint32_t firstColumn, uint32_t count, char16_t symbol) {
    InternalCalls calls(this);
    SetColsCurrencyCode(firstColumn, count, CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

void Worksheet::SetRowsCurrencySymbol(uint32_t firstRow, uint32_t count, char16_t symbol) {
    InternalCalls calls(this);
    SetRowsCurrencyCode(firstRow, count, CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

void Worksheet::SetCellCurrencySymbolPosition(uint32_t column, uint32_t row, int32_t position) {
    InternalCalls calls(this);
    if (CheckSetCellArguments(column, row)) DoSetCellCurrencySymbolPosition(column, row, position, false);
}

// The number is written as given, with no range check. For the sheet default,
// GetDefaultPrefixCurrency reads 1 as not a prefix and other values as a prefix.
void Worksheet::DoSetCellCurrencySymbolPosition(uint32_t column, uint32_t row, int32_t position, bool modelOnly) {
    worksheet_format::WriteCell(this, column, row, Attr::AttrCurrencySymbolPosition, &position, modelOnly);
}

// --- protection: model only ------------------------------------------------------------------------

void Worksheet::SetCellLocked(uint32_t column, uint32_t row, bool locked) {
    // Nothing is forwarded, so no InternalCalls is opened. The buffer is the address of the bool
    // parameter and is valid only during this call.
    if (CheckSetCellArguments(column, row)) {
        DoSetRangeFormat_(-1, column, row, column, row, Attr::AttrLocked, &locked, true);
    }
}

void Worksheet::SetRangeLocked(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, bool locked) {
    if (CheckSetRangeArgumentsEx(column1, row1, column2, row2)) {
        // The primitive creates a cell at each position of the range that has none, so locking a
        // large empty area fills it with cells.
        DoSetRangeFormat_(-1, column1, row1, column2, row2, Attr::AttrLocked, &locked, true);
    }
}

void Worksheet::SetColsLocked(uint32_t firstColumn, uint32_t count, bool locked) {
    if (CheckSetColsArguments(firstColumn, count)) {
        // Cells are written only down to the last counted row; below that the lock lives in the
        // column defaults, where a row default can still outrank it.
        DoSetColsFormat_(-1, firstColumn, count, Attr::AttrLocked, &locked, true);
    }
}

void Worksheet::SetRowsLocked(uint32_t firstRow, uint32_t count, bool locked) {
    if (CheckSetRowsArguments(firstRow, count)) DoSetRowsFormat_(-1, firstRow, count, Attr::AttrLocked, &locked, true);
}

}  // namespace tsr
