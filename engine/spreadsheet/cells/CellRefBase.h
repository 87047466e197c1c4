#pragma once
// What a reference to one cell and a reference to a rectangle share: the referred sheet (not
// owned), the first corner with its "$" flags and the validity. An invalid reference evaluates to
// "#REF!" and never becomes valid again by itself.
#include <cstdint>
#include <string>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

class CellRefBase : public CellBase {
public:
    // The sheet's size: a coordinate at or past these does not denote a place.
    static constexpr int64_t kMaxRows = Worksheet::kMaxRows;
    static constexpr int64_t kMaxColumns = Worksheet::kMaxCols;

    static bool IsRowOnSheet(int64_t row) { return row >= 0 && row < kMaxRows; }
    static bool IsColumnOnSheet(int64_t column) { return column >= 0 && column < kMaxColumns; }

    // Column before row, as the builders hand them over.
    CellRefBase(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column, int32_t row, bool columnFixed,
                bool rowFixed);

    bool GetValid() const { return m_Valid; }
    void SetValid(bool valid) { m_Valid = valid; }
    int32_t GetRow() const { return m_iRow; }
    int32_t GetCol() const { return m_iCol; }
    bool GetRowFixed() const { return m_bRowFixed; }
    bool GetColFixed() const { return m_bColFixed; }
    Worksheet* GetRefWorksheet() const { return m_pRefWorksheet.get(); }

    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    // Moves the relative rows and columns by the offsets, around the sheet's edges as a defined
    // name's relative references move from A1 to the cell that uses them (a name written one
    // column left of A1, at the sheet's last column, is the using cell's left neighbour).
    virtual void MoveRelativePartsAround_(uint32_t rows, uint32_t columns);

    // While one lives, every reference's edit text on this thread names its sheet, its own one
    // too: a defined name's definition in a file names the sheet of each of its references.
    class EverySheetNamedScope {
    public:
        EverySheetNamedScope();
        ~EverySheetNamedScope();
        EverySheetNamedScope(const EverySheetNamedScope&) = delete;
        EverySheetNamedScope& operator=(const EverySheetNamedScope&) = delete;

    private:
        bool m_bOuter;
    };

    // A sheet name as formulas write it: quoted, inner quotes doubled, unless it is a letter or "."
    // followed by letters, digits, "." and "_".
    static std::u16string QuotedSheetName(const String* name);

protected:
    // Steps common to every shift: false when the shift does not concern this reference.
    bool ShiftApplies(const ShiftReferencesContext* shift) const;
    void FollowToDestination(const ShiftReferencesContext* shift);
    // The text in front of the reference naming another sheet, and the brackets.
    Ref<String> DecorateEditString(const String* text) const;
    Ref<String> DecorateEditString(std::u16string text) const;
    // The decoration's two sides, appended around a reference's own text where a formula writes
    // it straight into its own text.
    void AppendEditTextFront(std::u16string& out) const;
    void AppendEditTextBack(std::u16string& out) const;

    // The flags and the row first: they fill the bytes the value caches leave at the end of
    // CellBase, and the column ends the word after the sheet, where a range's fields follow.
    bool m_Valid;
    bool m_bRowFixed;
    bool m_bColFixed;
    int32_t m_iRow;
    WeakRef<Worksheet> m_pRefWorksheet;
    int32_t m_iCol;
};

}  // namespace tsr
