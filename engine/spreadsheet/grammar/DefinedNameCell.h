#pragma once
// A formula's use of a defined name (=Rate*2, SUM(Sales), Sheet2!Rate): it keeps the name as
// written, so the formula prints, shows and saves with the name, and evaluates through the
// workbook's name of that spelling as the formula's sheet reads it (its own sheet's name before
// the workbook's; with a sheet written before it, that sheet's own only). The definition is used
// as if written in its place: a fresh copy for each request, so that no answer of one use is kept
// for another, with a relative definition's references moved from A1 to the using cell. An
// undefined name is "#NAME?"; a name whose definition reaches itself is a circular reference.
#include <cstdint>
#include <functional>

#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {

class CellRefBase;
class NamedValue;

class DefinedNameCell : public Cell {
public:
    // sheetWritten: a sheet was written before the name, nameSheet (null when no sheet has that
    // name: the use is then "#REF!").
    DefinedNameCell(Worksheet* worksheet, const String* name, Worksheet* nameSheet = nullptr,
                    bool sheetWritten = false);

    const String* GetDefinedName() const { return m_psName.get(); }
    // The sheet written before the name; null for a plain name.
    Worksheet* GetNameSheet() const { return m_pNameSheet.get(); }
    bool HasNameSheet() const { return m_bNameSheet; }
    // The entry the use reads, or null.
    NamedValue* FindNamedValue() const;
    // Whether the definition holds a reference with a relative row or column: such a name means
    // another place from every cell that uses it.
    static bool IsRelativeDefinition(CellBase* definition);
    // The definition as written in place for a use at row and column, or null (undefined names
    // and names of a deleted sheet, with the error set).
    Ref<CellBase> Placed(uint32_t row, uint32_t column, WorksheetError* error) const;
    // Placed when it is a reference or a range, for the functions that take those; else null.
    Ref<CellBase> PlacedReference(uint32_t row, uint32_t column, WorksheetError* error) const;

    Ref<CellBase> copy(Worksheet* worksheet) override;
    Ref<String> GetEditString(bool topLevel) override;
    void InvalidateReferenceToWorksheet(Worksheet* worksheet) override;

    int32_t DoGetBaseType(MutableArray* stack, WorksheetError* error) override;
    Ref<String> newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row, uint32_t column,
                              WorksheetError* error) override;
    double DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                            WorksheetError* error) override;
    Ref<Date> DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;
    bool DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) override;

private:
    template <class T, class Ask>
    T Through(uint32_t row, uint32_t column, WorksheetError* error, T fallback, Ask ask) const;

    Ref<String> m_psName;
    WeakRef<Worksheet> m_pNameSheet;
    bool m_bNameSheet = false;
};

// Every reference of a definition, nested formulas included (a name used inside it is not entered:
// it places itself).
void ForEachDefinitionReference(CellBase* definition, const std::function<void(CellRefBase*)>& visit);

}  // namespace tsr
