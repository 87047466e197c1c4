// The formula side of a cell: the setters that give it a new formula node, and the maintenance
// that a formula cell passes on to its node.
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr {

namespace {

// The value text and the number stay as they were: only the type and the node change. A result
// kept from a file belonged to the formula being replaced.
Ref<CalculatedCell> NewNode(Cell* cell) {
    cell->SetType(CellBase::CellTypeFormula);
    cell->KeepFileResultOfType_(CellBase::CellTypeEmpty);
    cell->KeepFileFormulaText_(nullptr);
    cell->SetArrayFormula_(false);
    return CalculatedCell::calculatedCell(cell->GetParentWorksheet());
}

// The constant types a kept result may have.
bool IsFileResultType(int32_t cellType) {
    switch (cellType) {
        case CellBase::CellTypeText:
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime:
        case CellBase::CellTypeLogical:
        case CellBase::CellTypeError: return true;
        default: return false;
    }
}

}  // namespace

// --- a result kept from a file ---------------------------------------------------------------------

int32_t Cell::GetFileResultType_() const {
    const Extras* extras = GetExtras();
    return extras ? extras->fileResultType : CellTypeEmpty;
}

void Cell::SetFileResultType(int32_t cellType) {
    if (cellType == CellTypeEmpty && !GetExtras()) return;
    MakeExtras().fileResultType = cellType;
    DropExtrasIfEmpty();
    CellBase::ClearCache();
}

void Cell::KeepFileResult_(Cell* source) {
    if (m_eCellType != CellTypeFormula || !source) return;
    const int32_t type = source->GetValueCellType_();
    if (!IsFileResultType(type)) return;
    m_dValue = source->m_dValue;
    m_psValue_ = type == CellTypeText ? Ref<String>(source->GetTextValue()) : source->m_psValue_;
    SetFileResultType(type);
}

void Cell::KeepFileResultOfType_(int32_t cellType) {
    SetFileResultType(IsFileResultType(cellType) ? cellType : CellTypeEmpty);
}

void Cell::KeepFileFormulaText_(Ref<String> text) {
    if (!text && !GetExtras()) return;
    MakeExtras().fileFormula = std::move(text);
    DropExtrasIfEmpty();
}

void Cell::SetArrayFormula_(bool arrayFormula) {
    if (arrayFormula) SetArrayFormulaPlace_(ArrayFormulaPlace{});
    else SetArrayFormulaPlace_(ArrayFormulaPlace{0, 0, 0, 0});
}

void Cell::SetArrayFormulaPlace_(const ArrayFormulaPlace& place) {
    if (place.rows == 0 && !GetExtras()) return;
    MakeExtras().arrayFormula = place;
    DropExtrasIfEmpty();
    CellBase::ClearCache();
}

void Cell::SetArrayFormulaMember_(CalculatedCell* anchorNode, const ArrayFormulaPlace& place) {
    if (!anchorNode) return;
    m_psValue_ = nullptr;
    // The type set and what a former formula kept dropped, as for any new formula; the node is
    // the anchor's own, copied.
    NewNode(this);
    SetCalculatedCell(CalculatedCell::clone(GetParentWorksheet(), anchorNode));
    SetArrayFormulaPlace_(place);
}

void Cell::SetReferenceValue(Ref<CellBase> reference) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetReference(std::move(reference));
    SetCalculatedCell(std::move(node));
}

void Cell::SetRangeValue(Ref<CellBase> range) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetRange(std::move(range));
    SetCalculatedCell(std::move(node));
}

void Cell::SetArrayValue(Ref<CellBase> array) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetArray(std::move(array));
    SetCalculatedCell(std::move(node));
}

void Cell::SetConstantValue(Ref<CellBase> constant) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetConstant(std::move(constant));
    SetCalculatedCell(std::move(node));
}

void Cell::SetEquationValue(Ref<CellBase> left, int32_t kind, Ref<CellBase> right) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetEquationValue(std::move(left), kind, std::move(right));
    SetCalculatedCell(std::move(node));
}

void Cell::SetUnaryEquationValue(int32_t kind, Ref<CellBase> operand) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetUnaryEquationValue(kind, std::move(operand));
    SetCalculatedCell(std::move(node));
}

void Cell::SetFunctionValue(int32_t function, const Array* arguments) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetFunctionValue(function, arguments);
    SetCalculatedCell(std::move(node));
}

void Cell::SetFunctionValue(int32_t function, std::vector<Ref<Object>> arguments) {
    Ref<CalculatedCell> node = NewNode(this);
    node->SetFunctionValue(function, std::move(arguments));
    SetCalculatedCell(std::move(node));
}

// A kept result stays with the formula wherever its references move: it is the author's value.
void Cell::ShiftReferences(ShiftReferencesContext* shift) {
    // The kept text's references would no longer name what they named; the value stays.
    KeepFileFormulaText_(nullptr);
    if (m_eCellType != CellTypeFormula) return;
    if (CalculatedCell* node = GetCalculatedCell()) {
        node->ShiftReferences(shift);
        CellBase::ClearCache();
    }
}

void Cell::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    if (m_eCellType != CellTypeFormula) return;
    if (CalculatedCell* node = GetCalculatedCell()) {
        node->InvalidateReferenceToWorksheet(worksheet);
        CellBase::ClearCache();
    }
}

}  // namespace tsr
