#pragma once
// What a worksheet edit tells every formula so its references follow the cells: the kind of edit,
// the source area, the band start of a deletion, the offsets and the sheets involved.
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Object.h"

namespace tsr {


class ShiftReferencesContext : public Object {
public:
    static constexpr int32_t ShiftCopyCells = 0;
    static constexpr int32_t ShiftCopyRows = 1;
    static constexpr int32_t ShiftCopyCols = 2;
    static constexpr int32_t ShiftMoveCells = 3;
    static constexpr int32_t ShiftMoveRows = 4;
    static constexpr int32_t ShiftMoveCols = 5;
    static constexpr int32_t ShiftInsertDown = 6;
    static constexpr int32_t ShiftInsertRight = 7;
    static constexpr int32_t ShiftDeleteUp = 8;
    static constexpr int32_t ShiftDeleteLeft = 9;

    ShiftReferencesContext(int32_t shiftType, Worksheet* source, Worksheet* destination)
        : m_eShiftType(shiftType), m_pSrcWorksheet(source), m_pDestWorksheet(destination) {}

    int32_t GetShiftType() const { return m_eShiftType; }
    // Inclusive source area.
    void SetSourceArea(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
        m_uiSrcTopRow = top;
        m_uiSrcLeftCol = left;
        m_uiSrcBottomRow = bottom;
        m_uiSrcRightCol = right;
    }
    uint32_t SrcTopRow() const { return m_uiSrcTopRow; }
    uint32_t SrcBottomRow() const { return m_uiSrcBottomRow; }
    uint32_t SrcLeftCol() const { return m_uiSrcLeftCol; }
    uint32_t SrcRightCol() const { return m_uiSrcRightCol; }
    // The first row (column) of a deleted band.
    void SetBandStart(uint32_t topRow, uint32_t leftCol) {
        m_uiTopRow = topRow;
        m_uiLeftCol = leftCol;
    }
    uint32_t GetTopRow() const { return m_uiTopRow; }
    uint32_t GetLeftCol() const { return m_uiLeftCol; }
    void SetShift(int32_t dx, int32_t dy) {
        m_iShiftX = dx;
        m_iShiftY = dy;
    }
    int32_t GetShiftX() const { return m_iShiftX; }
    int32_t GetShiftY() const { return m_iShiftY; }
    Worksheet* GetSrcWorksheet() const { return m_pSrcWorksheet.get(); }
    Worksheet* GetDestWorksheet() const { return m_pDestWorksheet.get(); }

private:
    int32_t m_eShiftType;
    WeakRef<Worksheet> m_pSrcWorksheet;
    WeakRef<Worksheet> m_pDestWorksheet;
    uint32_t m_uiSrcTopRow = 0;
    uint32_t m_uiSrcBottomRow = 0;
    uint32_t m_uiSrcLeftCol = 0;
    uint32_t m_uiSrcRightCol = 0;
    uint32_t m_uiTopRow = 0;
    uint32_t m_uiLeftCol = 0;
    int32_t m_iShiftX = 0;
    int32_t m_iShiftY = 0;
};

}  // namespace tsr
