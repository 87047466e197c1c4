// Operator precedence: the formula grammar builds operator chains in whatever shape its rules
// give; this regroups every unbracketed chain so that unary "-" and "+" bind tightest (right to
// left), then "^", "*" "/", "+" "-", "&" and the comparisons (each level left to right).
//
// The chain is walked with explicit work lists: a long run of operators must not cost one machine
// stack frame per operator.
#include <vector>

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"

namespace tsr::WorkbookHelper {

namespace {

using Node = CalculatedCell;

// A formula cell whose node is an operator, unary ones included.
CalculatedCell* ChainNode(CellBase* value) {
    if (!value || value->GetType() != CellBase::ValueKindCell) return nullptr;
    auto* cell = static_cast<Cell*>(value);
    if (cell->GetCellType() != CellBase::CellTypeFormula) return nullptr;
    CalculatedCell* node = cell->GetCalculatedCell();
    return node && IsEquationType(node->GetType(), true) ? node : nullptr;
}

bool IsUnary(int32_t kind) { return kind == Node::NodeNegate || kind == Node::NodeUnaryPlus; }

// An operand that stands as a unit: absent, bracketed, or not an operator at all.
bool StandsAlone(CellBase* value) { return !value || value->GetBracketed() || !ChainNode(value); }

void RegroupIfBracketedCell(CellBase* value) {
    if (value && value->GetBracketed() && value->GetType() == CellBase::ValueKindCell)
        SetupCellOperatorPrecedences(value);
}

int Level(int32_t kind) {
    switch (kind) {
        case Node::NodePower: return 2;
        case Node::NodeMultiply:
        case Node::NodeDivide: return 3;
        case Node::NodeAdd:
        case Node::NodeSubtract: return 4;
        case Node::NodeConcatenate: return 5;
        default: return 6;
    }
}

CellBase* OperandAt(MutableArray* operands, uint32_t index) { return cast<CellBase>(operands->objectAtIndex(index)); }

}  // namespace

bool IsEquationType(int32_t kind, bool unary) {
    switch (kind) {
        case Node::NodeAdd:
        case Node::NodeSubtract:
        case Node::NodeMultiply:
        case Node::NodeDivide:
        case Node::NodeEqual:
        case Node::NodeNotEqual:
        case Node::NodeLess:
        case Node::NodeGreater:
        case Node::NodeGreaterEqual:
        case Node::NodeLessEqual:
        case Node::NodePower:
        case Node::NodeConcatenate: return true;
        case Node::NodeNegate:
        case Node::NodeUnaryPlus: return unary;
        default: return false;
    }
}

uint32_t CountEquationNodes(CellBase* value) {
    if (!ChainNode(value)) return 1;
    uint32_t count = 0;
    std::vector<CellBase*> pending{value};
    while (!pending.empty()) {
        // The value itself counts its operands even when it is bracketed.
        CalculatedCell* node = ChainNode(pending.back());
        pending.pop_back();
        for (CellBase* side : {node->GetLHS(), node->GetRHS()}) {
            if (StandsAlone(side)) ++count;
            else pending.push_back(side);
        }
    }
    return count;
}

void FlattenEquations(CellBase* value, MutableArray* operands, int32_t* operators, uint32_t* count) {
    // An in-order walk: an entry is either a value to expand or an operator to append.
    struct Entry {
        CellBase* value;
        int32_t kind;
        bool isOperator;
    };
    auto appendOperand = [&](CellBase* operand) {
        if (operand) operands->addObject(operand);
        else operands->addObject(Null::null());
    };
    if (!ChainNode(value)) {
        appendOperand(value);
        return;
    }
    // The value itself is expanded even when it is bracketed: its brackets are around the chain.
    CalculatedCell* top = ChainNode(value);
    std::vector<Entry> pending{{top->GetRHS(), 0, false}, {nullptr, top->GetType(), true}, {top->GetLHS(), 0, false}};
    while (!pending.empty()) {
        const Entry entry = pending.back();
        pending.pop_back();
        if (entry.isOperator) {
            operators[(*count)++] = entry.kind;
            continue;
        }
        if (StandsAlone(entry.value)) {
            RegroupIfBracketedCell(entry.value);
            appendOperand(entry.value);
            continue;
        }
        CalculatedCell* node = ChainNode(entry.value);
        pending.push_back({node->GetRHS(), 0, false});
        pending.push_back({nullptr, node->GetType(), true});
        pending.push_back({node->GetLHS(), 0, false});
    }
}

void RemoveOperatorAt(int32_t* operators, uint32_t* count, uint32_t index) {
    if (index >= *count) return;
    for (uint32_t i = index + 1; i < *count; ++i) operators[i - 1] = operators[i];
    --*count;
}

void MergeEquationNodes(Worksheet* worksheet, MutableArray* operands, int32_t* operators, uint32_t* count,
                        uint32_t index) {
    Ref<CellBase> left = OperandAt(operands, index);
    Ref<CellBase> right = OperandAt(operands, index + 1);
    Ref<Cell> merged = Cell::cell(worksheet);
    merged->SetEquationValue(left, operators[index], right);
    operands->removeObjectAtIndex(index);
    RemoveOperatorAt(operators, count, index);
    operands->replaceObjectAtIndex(index, merged);
}

void SetupCellOperatorPrecedences(CellBase* value) {
    CalculatedCell* root = ChainNode(value);
    if (!root) return;
    RegroupIfBracketedCell(root->GetLHS());
    RegroupIfBracketedCell(root->GetRHS());
    auto loose = [](CellBase* side) { return side && !side->GetBracketed(); };
    if (!loose(root->GetLHS()) && !loose(root->GetRHS())) return;
    const uint32_t operandCount = CountEquationNodes(value);
    if (operandCount < 3) return;

    Ref<MutableArray> operands = MutableArray::create();
    std::vector<int32_t> operators(operandCount - 1);
    uint32_t count = 0;
    FlattenEquations(value, operands, operators.data(), &count);
    if (count + 1 != operands->count()) return;  // not a chain of this shape: leave it alone
    Worksheet* worksheet = value->GetParentWorksheet();

    for (uint32_t i = count; i-- > 0 && count > 1;) {
        if (IsUnary(operators[i])) MergeEquationNodes(worksheet, operands, operators.data(), &count, i);
    }
    for (int level = 2; level <= 6; ++level) {
        uint32_t i = 0;
        while (i < count && count > 1) {
            if (!IsUnary(operators[i]) && Level(operators[i]) == level)
                MergeEquationNodes(worksheet, operands, operators.data(), &count, i);
            else ++i;
        }
    }
    if (count == 1) root->SetEquationValue(OperandAt(operands, 0), operators[0], OperandAt(operands, 1));
}

}  // namespace tsr::WorkbookHelper
