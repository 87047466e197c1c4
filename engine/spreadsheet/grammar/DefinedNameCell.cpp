/*
 * Evaluates a defined name as though its definition stood in the cell that uses it. The value
 * getters share one template, which looks the name up, refuses one already being evaluated on this
 * thread, copies the definition, moves its relative references to the asking row and column and
 * puts the question to that copy. The name is looked up anew on each call, so the cell keeps no
 * resolved definition. The per-thread list of names in use turns a definition that reaches itself
 * into a circular-reference error.
 */
#include "engine/spreadsheet/grammar/DefinedNameCell.h"

#include <algorithm>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellRefBase.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// The names whose definitions this thread is evaluating: one met again reaches itself.
thread_local std::vector<const NamedValue*> t_namesInUse;

// Lists a name for the guard's lifetime. Membership is tested before the push, and only the guard
// that pushed pops. As pop_back removes the last entry, guards must end in reverse order, so keep
// them as locals. With A defined through B and B through A, the list holds A and B when A is met
// again, and that third guard does not enter.
struct NameInUse {
    const NamedValue* named;
    bool entered;
    explicit NameInUse(const NamedValue* n)
        : named(n), entered(std::find(t_namesInUse.begin(), t_namesInUse.end(), n) == t_namesInUse.end()) {
        if (entered) t_namesInUse.push_back(n);
    }
    ~NameInUse() {
        if (entered) t_namesInUse.pop_back();
    }
};

}  // namespace

// Walks the formula tree with its own work list instead of recursion. A nested name is passed
// over, since its definition is placed when it is evaluated itself; that test must precede the
// formula branch because such a cell also has the formula type. A range is visited once, as one
// reference.
void ForEachDefinitionReference(CellBase* value, const std::function<void(CellRefBase*)>& visit) {
    std::vector<CellBase*> work{value};
    while (!work.empty()) {
        CellBase* next = work.back();
        work.pop_back();
        if (!next || next == static_cast<Object*>(Null::null()) || cast<DefinedNameCell>(next)) continue;
        if (auto* reference = cast<CellRefBase>(next)) {
            visit(reference);
            continue;
        }
        auto* cell = cast<Cell>(next);
        CalculatedCell* node =
            cell && cell->GetCellType() == CellBase::CellTypeFormula ? cell->GetDecodedFormulaNode_() : nullptr;
        if (!node) continue;
        work.push_back(node->GetLHS());
        work.push_back(node->GetRHS());
        for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) work.push_back(node->GetArgument(i));
    }
}

// The flag is kept apart from the pointer, so a sheet that was written but is absent stays
// distinct from no sheet at all.
DefinedNameCell::DefinedNameCell(Worksheet* worksheet, const String* name, Worksheet* nameSheet, bool sheetWritten)
    : Cell(worksheet),
      m_psName(String::create(name ? name->view() : std::u16string_view())),
      m_pNameSheet(nameSheet),
      m_bNameSheet(sheetWritten || nameSheet != nullptr) {
    SetType(CellTypeFormula);
}

// A name without a sheet is looked up from this cell's worksheet, one with a sheet by index in
// that scope. If the written sheet is gone nothing is found; there is no fallback to the other
// lookup.
NamedValue* DefinedNameCell::FindNamedValue() const {
    Worksheet* sheet = GetParentWorksheet();
    Workbook* book = sheet ? sheet->GetWorkbook() : nullptr;
    if (!book) return nullptr;
    if (!m_bNameSheet) return book->FindNamedValue(m_psName.get(), sheet);
    Worksheet* scope = m_pNameSheet.get();
    if (!scope) return nullptr;
    const int32_t index = book->FindNamedValueIndex(m_psName.get(), scope);
    return index < 0 ? nullptr : book->GetNamedValue(uint32_t(index));
}

// One part that is not fixed is enough: $A$1:$B2 is relative through the row of its second corner.
bool DefinedNameCell::IsRelativeDefinition(CellBase* definition) {
    bool relative = false;
    ForEachDefinitionReference(definition, [&](CellRefBase* reference) {
        relative = relative || !reference->GetRowFixed() || !reference->GetColFixed();
        if (auto* range = cast<CellRange>(reference))
            relative = relative || !range->GetRowFixed2() || !range->GetColFixed2();
    });
    return relative;
}

Ref<CellBase> DefinedNameCell::Placed(uint32_t row, uint32_t column, WorksheetError* error) const {
    NamedValue* named = FindNamedValue();
    CellBase* definition = named ? named->GetValue() : nullptr;
    if (!definition) {
        // A lost sheet is reported as an invalid reference, any other failed lookup as an invalid
        // name.
        if (m_bNameSheet && !m_pNameSheet) error->SetInvalidReference();
        else error->SetInvalidName();
        return nullptr;
    }
    // Moving changes references in place, so it must work on a copy; otherwise one use of the name
    // would shift the definition for the next.
    Ref<CellBase> placed = definition->copy(definition->GetParentWorksheet());
    if (IsRelativeDefinition(placed.get()))
        ForEachDefinitionReference(placed.get(),
                                   [&](CellRefBase* reference) { reference->MoveRelativePartsAround_(row, column); });
    return placed;
}

// Null has two meanings: Placed failed and set the error, or the definition is something other
// than a reference or range, for which no error is set here.
Ref<CellBase> DefinedNameCell::PlacedReference(uint32_t row, uint32_t column, WorksheetError* error) const {
    Ref<CellBase> placed = Placed(row, column, error);
    const int32_t kind = placed ? placed->GetType() : ValueKindNone;
    return kind == ValueKindReference || kind == ValueKindRange ? placed : nullptr;
}

template <class T, class Ask>
T DefinedNameCell::Through(uint32_t row, uint32_t column, WorksheetError* error, T fallback, Ask ask) const {
    // The guard must outlive the call to ask, as names inside the definition are evaluated there.
    // An unknown name is null, skips the circular test and gets its error from Placed.
    const NameInUse inUse(FindNamedValue());
    if (inUse.named && !inUse.entered) {
        error->SetCircularReference();
        return fallback;
    }
    Ref<CellBase> placed = Placed(row, column, error);
    if (!placed) return fallback;
    return ask(placed.get());
}

Ref<CellBase> DefinedNameCell::copy(Worksheet* worksheet) {
    // Passing the flag as well as the pointer keeps a name with a lost sheet broken in the copy.
    Ref<DefinedNameCell> twin = make<DefinedNameCell>(worksheet, m_psName.get(), m_pNameSheet.get(), m_bNameSheet);
    twin->SetBracketed(GetBracketed());
    return twin;
}

// A bracketed top-level name Rate whose sheet is gone gives =(#REF!Rate).
Ref<String> DefinedNameCell::GetEditString(bool topLevel) {
    std::u16string text = topLevel ? u"=" : u"";
    if (m_bBracketed) text += u'(';
    if (m_bNameSheet) {
        Worksheet* sheet = m_pNameSheet.get();
        text += sheet ? CellRefBase::QuotedSheetName(sheet->GetName().get()) : std::u16string(u"#REF");
        text += u'!';
    }
    text += m_psName->view();
    if (m_bBracketed) text += u')';
    return String::create(std::move(text));
}

void DefinedNameCell::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    // The flag stays set, so later lookups fail as an invalid reference.
    if (m_bNameSheet && m_pNameSheet.get() == worksheet) m_pNameSheet = nullptr;
}

int32_t DefinedNameCell::DoGetBaseType(MutableArray* stack, WorksheetError* error) {
    uint32_t row = 0, column = 0;
    // This call receives no row or column, so the place comes from the running evaluation.
    FormulaEvaluation::CurrentPlace(&row, &column);
    return Through<int32_t>(row, column, error, BaseTypeUnset, [&](CellBase* placed) {
        // A name of an empty cell is 0 where it stands alone, as a reference is.
        if (placed->GetType() == ValueKindRange)
            return static_cast<CellRange*>(placed)->BaseTypeAt(stack, row, column, error);
        const int32_t type = placed->GetBaseType(stack, error);
        return type == CellTypeEmpty && placed->GetType() == ValueKindReference ? int32_t(CellTypeNumber) : type;
    });
}

Ref<String> DefinedNameCell::newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                                           uint32_t column, WorksheetError* error) {
    return Through<Ref<String>>(row, column, error, nullptr, [&](CellBase* placed) {
        return placed->newValue(format, forceFormat, stack, row, column, error);
    });
}

// Row and column serve twice: to place the definition, then to ask the placed copy.
double DefinedNameCell::DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                         WorksheetError* error) {
    return Through<double>(row, column, error, 0.0, [&](CellBase* placed) {
        return placed->GetNumberValue(stack, row, column, textIsInvalid, error);
    });
}

Ref<Date> DefinedNameCell::DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return Through<Ref<Date>>(row, column, error, nullptr,
                              [&](CellBase* placed) { return placed->GetDateValue(stack, row, column, error); });
}

// False is also the fallback, so only the error tells a failure from a real false.
bool DefinedNameCell::DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    return Through<bool>(row, column, error, false,
                         [&](CellBase* placed) { return placed->GetLogicalValue(stack, row, column, error); });
}

}  // namespace tsr
