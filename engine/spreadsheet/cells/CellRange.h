#pragma once
// A reference to a rectangle of cells (A1:C10). The corners are kept as written, for the edit
// text; everything that measures or walks the range uses its normalised bounds, so B3:A1 is the
// same rectangle as A1:B3.
#include <functional>

#include "engine/spreadsheet/cells/CellRefBase.h"

namespace tsr {

class Cell;
class CellReference;

class CellRange : public CellRefBase {
public:
    CellRange(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column1, int32_t row1, int32_t column2,
              int32_t row2, bool columnFixed1, bool rowFixed1, bool columnFixed2, bool rowFixed2);

    static Ref<CellRange> cellRange(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column1, int32_t row1,
                                    int32_t column2, int32_t row2, bool columnFixed1, bool rowFixed1, bool columnFixed2,
                                    bool rowFixed2) {
        return make<CellRange>(worksheet, refWorksheet, column1, row1, column2, row2, columnFixed1, rowFixed1,
                               columnFixed2, rowFixed2);
    }

    Ref<CellBase> copy(Worksheet* worksheet) override;
    int32_t GetType() const override { return ValueKindRange; }

    int32_t GetRow2() const { return m_iRow2; }
    int32_t GetCol2() const { return m_iCol2; }
    bool GetRowFixed2() const { return m_bRowFixed2; }
    bool GetColFixed2() const { return m_bColFixed2; }

    // Normalised bounds; 0xFFFFFFFF when the range is invalid.
    uint32_t GetTopRow() const;
    uint32_t GetBottomRow() const;
    uint32_t GetLeftCol() const;
    uint32_t GetRightCol() const;
    // From the normalised bounds; 0 for an invalid range.
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // A whole sheet holds 2^34 positions, more than 32 bits count.
    uint64_t GetPositionCount() const { return static_cast<uint64_t>(GetWidth()) * GetHeight(); }
    // Saturates at the largest 32-bit count.
    int32_t GetValueCount() override;
    bool IsCellInRange(uint32_t column, uint32_t row) const;
    // Whole columns (A:A, $B:$C) are kept as every row of the columns, the rows fixed so that no
    // copy or insertion moves them; whole rows (3:3) likewise as every column of the rows. Walks
    // over them cost the cells the sheet stores, not the positions.
    bool IsWholeColumns() const;
    bool IsWholeRows() const;

    // The referred sheet's cell at the offsets from the top-left corner (not checked against the
    // range); null for no cell, no sheet or a position off the sheet. An invalid range sets #REF!.
    Ref<Cell> GetCellInRange(uint32_t columnOffset, uint32_t rowOffset, WorksheetError* error) const;
    // The index counts positions row by row across the normalised width.
    Ref<Cell> GetCellInRangeByIndex(uint64_t index, WorksheetError* error) const;
    // Walks, row by row and left to right, only the cells the referred sheet stores inside the
    // range (never null): the cost is the stored rows the range spans and their cells, however
    // large the range. Answers how many cells were visited.
    uint64_t ForEachStoredCell(const std::function<bool(uint32_t row, uint32_t column, Cell* cell)>& visit) const;
    // How many rows and positions the range walks of this thread have looked at so far (the stored
    // rows ForEachStoredCell steps through and the cells it visits, and each position read one by
    // one): what a whole column costs, in the count that grows with it.
    static uint64_t PositionsLookedAt();

    // Shifts one coordinate pair unless fixed; a moving first coordinate that passes a fixed second
    // one swaps the pair, so the fixed coordinate stays first.
    static void ShiftRangeValues(int64_t& first, int64_t& second, bool& firstFixed, bool& secondFixed, int64_t delta);

    // Where one value is wanted, a range stands for its cell in the asking formula's own row (a
    // one-column range) or column (a one-row range), as every spreadsheet intersects it: null with
    // #VALUE! when the formula lies outside it or the range is wider and taller than one cell,
    // #REF! when the range is invalid.
    Ref<CellReference> IntersectionAt(uint32_t row, uint32_t column, WorksheetError* error) const;
    int32_t BaseTypeAt(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) const;

    void ShiftReferences(ShiftReferencesContext* shift) override;
    void MoveRelativePartsAround_(uint32_t rows, uint32_t columns) override;
    Ref<String> GetEditString(bool topLevel) override;
    // Stream record: validity, sheet link, both corners and their "$" flags.
    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) override;
    bool WriteToStream_(BaseBinaryOutputStream* stream) override;

    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;

private:
    // Stores new normalised rows and columns; off the sheet makes the range invalid.
    void SetBounds(int64_t top, int64_t left, int64_t bottom, int64_t right);

    int32_t m_iRow2;
    int32_t m_iCol2;
    bool m_bRowFixed2;
    bool m_bColFixed2;
};

}  // namespace tsr
