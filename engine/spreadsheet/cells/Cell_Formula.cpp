// The formula side of a cell: the setters that give it a new formula node, and the maintenance
// that a formula cell passes on to its node.
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr {

namespace {

// The value text and the number stay as they were: only the type and the node change.
Ref<CalculatedCell> NewNode(Cell* cell) {
    cell->SetType(CellBase::CellTypeFormula);
    return CalculatedCell::calculatedCell(cell->GetParentWorksheet());
}

}  // namespace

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

void Cell::ShiftReferences(ShiftReferencesContext* shift) {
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
