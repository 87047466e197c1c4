#pragma once
// An array constant such as {1,2;3,4}: rows of values (normally constant cells; a missing entry is
// the null marker). Rows may differ in length; the column count is the longest row's. As a single
// value it answers for its first entry; function calls flatten it or address one entry.
#include <cstdint>

#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

class CellArray : public CellBase {
public:
    // Takes over the row list (a list of lists of values); null gives an array without rows.
    CellArray(Worksheet* worksheet, Ref<MutableArray> rows);
    // Releases the entries without recursing once per nested level.
    ~CellArray() override;

    static Ref<CellArray> cellArray(Worksheet* worksheet, Ref<MutableArray> rows) {
        return make<CellArray>(worksheet, std::move(rows));
    }
    Ref<CellBase> copy(Worksheet* worksheet) override;

    int32_t GetType() const override { return ValueKindArray; }
    uint32_t GetRowCount() const { return m_pRows->count(); }
    uint32_t GetColumnCount() const;
    // Rows times columns, held at the largest 32-bit count.
    int32_t GetValueCount() override;
    // Appends every row padded to the column count with the null marker; always true.
    bool GetCellsInArray(MutableArray* list, WorksheetError* error) const;
    // The entry (borrowed), or null with #REF! when there is no such row or entry.
    CellBase* GetCellInArray(uint32_t row, uint32_t column, WorksheetError* error) const;
    CellBase* GetFirstCell() const;
    MutableArray* GetRows_() const { return m_pRows.get(); }

    void ShiftReferences(ShiftReferencesContext* /*shift*/) override {}
    Ref<String> GetEditString(bool topLevel) override;
    void ClearCache() override;

    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) override;
    bool WriteToStream_(BaseBinaryOutputStream* stream) override;

    int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error) override;
    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;

private:
    MutableArray* RowAt(uint32_t row) const;

    Ref<MutableArray> m_pRows;
};

}  // namespace tsr
