#pragma once
// What a worksheet edit tells every formula so its references follow the cells: the kind of
// movement, the moved block, the offsets and the sheets involved.
//
// The block is given either where it stood before the shift or where it stands after it
// (m_BeforeShift); the Src* values always give it where it stood before, in wrapping 32-bit
// arithmetic, so a block reaching to the end of the sheet (0xFFFFFFFF) stays open-ended. For a
// deletion (kinds 8 and 9) m_TopRow / m_LeftCol is the first deleted row / column.
#include <cstdint>

#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Object.h"

namespace tsr {

// Whether a row or column lies in the band low..high (inclusive), the test every shifted reference
// makes against the moved block.
inline bool WithinBand(int64_t value, uint32_t low, uint32_t high) { return value >= low && value <= high; }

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
    static constexpr uint32_t kToTheEnd = 0xFFFFFFFFu;

    ShiftReferencesContext() = default;
    ShiftReferencesContext(int32_t shiftType, Worksheet* source, Worksheet* destination)
        : m_ShiftType(shiftType), m_SrcWorksheet(source), m_DstWorksheet(destination) {}

    bool GetBeforeShift() const { return m_BeforeShift; }
    void SetBeforeShift(bool flag) { m_BeforeShift = flag; }
    int32_t GetShiftType() const { return m_ShiftType; }
    void SetShiftType(int32_t type) { m_ShiftType = type; }
    uint32_t GetTopRow() const { return m_TopRow; }
    void SetTopRow(uint32_t row) { m_TopRow = row; }
    uint32_t GetBottomRow() const { return m_BottomRow; }
    void SetBottomRow(uint32_t row) { m_BottomRow = row; }
    uint32_t GetLeftCol() const { return m_LeftCol; }
    void SetLeftCol(uint32_t column) { m_LeftCol = column; }
    uint32_t GetRightCol() const { return m_RightCol; }
    void SetRightCol(uint32_t column) { m_RightCol = column; }
    int32_t GetShiftX() const { return m_ShiftX; }
    void SetShiftX(int32_t dx) { m_ShiftX = dx; }
    int32_t GetShiftY() const { return m_ShiftY; }
    void SetShiftY(int32_t dy) { m_ShiftY = dy; }
    Worksheet* GetSrcWorksheet() const { return m_SrcWorksheet.get(); }
    void SetSrcWorksheet(Worksheet* sheet) { m_SrcWorksheet = sheet; }
    Worksheet* GetDstWorksheet() const { return m_DstWorksheet.get(); }
    void SetDstWorksheet(Worksheet* sheet) { m_DstWorksheet = sheet; }
    Worksheet* GetDestWorksheet() const { return GetDstWorksheet(); }

    // The block where it stood before the shift.
    uint32_t SrcTopRow() const { return m_BeforeShift ? m_TopRow : m_TopRow - static_cast<uint32_t>(m_ShiftY); }
    uint32_t SrcBottomRow() const {
        return m_BeforeShift ? m_BottomRow : m_BottomRow - static_cast<uint32_t>(m_ShiftY);
    }
    uint32_t SrcLeftCol() const { return m_BeforeShift ? m_LeftCol : m_LeftCol - static_cast<uint32_t>(m_ShiftX); }
    uint32_t SrcRightCol() const { return m_BeforeShift ? m_RightCol : m_RightCol - static_cast<uint32_t>(m_ShiftX); }

    // Conveniences: the block as it stood before the shift (inclusive), and both offsets.
    void SetSourceArea(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right) {
        m_BeforeShift = true;
        m_TopRow = top;
        m_LeftCol = left;
        m_BottomRow = bottom;
        m_RightCol = right;
    }
    // For a deletion: its first deleted row (kind 8) or column (kind 9); the other axis stays as
    // the source area gave it. Other kinds have no band.
    void SetBandStart(uint32_t topRow, uint32_t leftCol) {
        if (m_ShiftType == ShiftDeleteUp) {
            m_BeforeShift = false;
            m_TopRow = topRow;
        } else if (m_ShiftType == ShiftDeleteLeft) {
            m_BeforeShift = false;
            m_LeftCol = leftCol;
        }
    }
    void SetShift(int32_t dx, int32_t dy) {
        m_ShiftX = dx;
        m_ShiftY = dy;
    }

private:
    bool m_BeforeShift = false;
    int32_t m_ShiftType = -1;
    uint32_t m_TopRow = kToTheEnd;
    uint32_t m_BottomRow = kToTheEnd;
    uint32_t m_LeftCol = kToTheEnd;
    uint32_t m_RightCol = kToTheEnd;
    int32_t m_ShiftX = 0;
    int32_t m_ShiftY = 0;
    WeakRef<Worksheet> m_SrcWorksheet;
    WeakRef<Worksheet> m_DstWorksheet;
};

}  // namespace tsr
