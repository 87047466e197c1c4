/*
 * Reads worksheet cells as numbers for functions and passes kernel results back. Classify decides
 * from a cell's base type and the rule how a list value counts, ListValue acts on that, and Number
 * does the numeric read. Failures go to the shared error sink through Fail, while each read uses
 * its own WorksheetError so that an earlier error is not mistaken for a new one.
 */
#include "engine/spreadsheet/functions/FunctionArgumentReader.h"

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Object.h"

namespace tsr {

// Without an error sink this is false, even after a failure.
bool FunctionArgumentReader::HasError() const { return error && error->HasError(); }

void FunctionArgumentReader::Fail(int32_t code) const {
    if (error) error->SetErrorType(code);
}

// The probe keeps errors raised while finding the type out of the caller's sink.
int32_t FunctionArgumentReader::BaseType(CellBase* cell) const {
    if (!cell) return CellBase::BaseTypeUnset;
    WorksheetError probe;
    return cell->GetBaseType(stack, &probe);
}

FunctionArgumentReader::Take FunctionArgumentReader::Classify(CellBase* cell, Rule rule) const {
    if (!cell) return Take::Skip;
    switch (BaseType(cell)) {
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime: return Take::Number;
        case CellBase::CellTypeError: return Take::Error;
        case CellBase::CellTypeText: return rule == Rule::AllValues ? Take::Zero : Take::Skip;
        case CellBase::CellTypeLogical: return rule == Rule::AllValues ? Take::Logical : Take::Skip;
        case CellBase::CellTypeEmpty: return Take::Skip;
        default: return Take::Error;  // a value that cannot be computed: reading it reports why
    }
}

// A missing cell reads as 0 and succeeds. On failure the value stays 0 and the error is already
// reported.
bool FunctionArgumentReader::Number(CellBase* cell, double* value, bool strict) const {
    *value = 0.0;
    if (!cell) return true;
    WorksheetError own;
    const double number = cell->GetNumberValue(stack, row, column, strict || textIsInvalid, &own);
    if (own.HasError()) {
        Fail(own.GetErrorType());
        return false;
    }
    // An error constant reads as its code without reporting it; a consumer of numbers reports it.
    if (BaseType(cell) == CellBase::CellTypeError) {
        Fail(static_cast<int32_t>(number));
        return false;
    }
    *value = number;
    return true;
}

// False means either that the value does not count or that reading it failed; only the error sink
// tells the two apart. Direct applies stricter handling to text and counts logicals whatever the
// rule.
bool FunctionArgumentReader::ListValue(CellBase* cell, Rule rule, double* value, bool direct) const {
    *value = 0.0;
    if (direct && cell) {
        switch (BaseType(cell)) {
            case CellBase::CellTypeEmpty: return false;
            case CellBase::CellTypeLogical: return ListValue(cell, Rule::AllValues, value, false);
            case CellBase::CellTypeText: {
                WorksheetError own;
                Ref<String> text = cell->newValue(nullptr, false, stack, row, column, &own);
                if (own.HasError()) {
                    Fail(own.GetErrorType());
                    return false;
                }
                // Direct text must parse as a number, whereas text that is not direct is skipped
                // or counts as 0.
                if (BNFHelper::NumberFromValueText(cell->GetParentWorksheet(), text, value)) return true;
                Fail(WorksheetError::ErrorValue);
                return false;
            }
            default: break;
        }
    }
    switch (Classify(cell, rule)) {
        case Take::Skip: return false;
        // The value was set to 0 on entry, so text counts as a 0 in the list.
        case Take::Zero: return true;
        case Take::Logical: {
            WorksheetError own;
            const bool logical = cell->GetLogicalValue(stack, row, column, &own);
            if (own.HasError()) {
                Fail(own.GetErrorType());
                return false;
            }
            *value = logical ? 1.0 : 0.0;
            return true;
        }
        case Take::Number:
        case Take::Error: return Number(cell, value, false);
    }
    return false;
}

// A failed result also overwrites the output with 0, so no earlier figure remains beside the
// error.
void FunctionArgumentReader::Deliver(const FunctionKernels::KernelResult& result, double* runningResult) const {
    if (!result.ok()) {
        Fail(result.error);
        if (runningResult) *runningResult = 0.0;
        return;
    }
    if (runningResult) *runningResult = result.value;
}

}  // namespace tsr
