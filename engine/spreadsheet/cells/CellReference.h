#pragma once
// A reference to one cell (A1, $B$7) as a formula operand: its values are those of the referred
// cell, asked at that cell's own position where the position matters.
#include "engine/spreadsheet/cells/CellRefBase.h"

namespace tsr {

class Cell;

class CellReference : public CellRefBase {
public:
    using CellRefBase::CellRefBase;

    static Ref<CellReference> cellReference(Worksheet* worksheet, Worksheet* refWorksheet, int32_t column, int32_t row,
                                            bool columnFixed, bool rowFixed) {
        return make<CellReference>(worksheet, refWorksheet, column, row, columnFixed, rowFixed);
    }

    Ref<CellBase> copy(Worksheet* worksheet) override;
    int32_t GetType() const override { return ValueKindReference; }

    // The referred cell, null when it does not exist or there is no referred sheet.
    virtual Ref<Cell> GetCell();

    void ShiftReferences(ShiftReferencesContext* shift) override;
    Ref<String> GetEditString(bool topLevel) override;
    // GetEditString's text appended to out, with no string of its own made.
    void AppendEditText(std::u16string& out) const;
    // Stream record: validity, sheet link, row, column and their "$" flags.
    bool ReadFromStream_(BaseBinaryInputStream* stream, WBReadContext* context) override;
    bool WriteToStream_(BaseBinaryOutputStream* stream) override;

    int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error) override;
    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
};

}  // namespace tsr
