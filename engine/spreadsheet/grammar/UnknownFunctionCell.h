#pragma once
// A call of a function name the registry does not know (=FOO(1)): it keeps the name as typed and
// its arguments, prints back unchanged and evaluates to "#NAME?", so neither typed formulas nor
// formulas read from files lose their text.
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Array.h"

namespace tsr {

class UnknownFunctionCell : public Cell {
public:
    // Takes its own hold on each argument; the null marker stands for an empty argument.
    UnknownFunctionCell(Worksheet* worksheet, const String* name, const Array* arguments);

    const String* GetFunctionName() const { return m_psName.get(); }
    const Array* GetArguments() const { return m_pArgs.get(); }

    Ref<CellBase> copy(Worksheet* worksheet) override;
    Ref<String> GetEditString(bool topLevel) override;
    void ShiftReferences(ShiftReferencesContext* shift) override;
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;
    void ClearCache() override;

    int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error) override;
    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;

private:
    template <typename F>
    void ForEachArgument(F&& visit);

    Ref<String> m_psName;
    Ref<MutableArray> m_pArgs;
};

}  // namespace tsr
