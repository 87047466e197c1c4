/*
 * Answers questions about a single call argument: whether it stands in the call as written, which
 * one value it gives, and which error it carries or should raise. The helpers keep no state of
 * their own. RaiseErrorOf takes its code from ErrorCodeOf, which reads into a private holder, so a
 * failing read there does not touch the caller's holder.
 */
#include "engine/spreadsheet/functions/FunctionArguments.h"

#include <cmath>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"

namespace tsr::FunctionArguments {

bool IsWrittenValue(ArgumentIterator* iterator, CellBase* argument) {
    if (!argument || argument->GetType() == CellBase::ValueKindReference) return false;
    auto* call = cast<FunctionHandlerArgumentIterator>(iterator);
    if (!call || !call->m_pArgs) return false;
    // The match is by object identity: an equal value held by another cell object does not count
    // as written.
    for (const Ref<Object>& written : call->m_pArgs->objects())
        if (written.get() == argument) return true;
    return false;
}

CellBase* SingleValue(CellBase* argument, Ref<CellBase>& keep, WorksheetError* error) {
    if (!argument || argument->GetType() != CellBase::ValueKindRange) return argument;
    auto* range = cast<CellRange>(argument);
    if (!range || !range->GetValid()) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    if (range->GetPositionCount() != 1) {
        if (error) error->SetInvalidValue();
        return nullptr;
    }
    // The answer is a raw pointer, so keep must outlive each use of it.
    keep = range->GetCellInRange(0, 0, error);
    return keep.get();
}

int32_t ErrorCodeOf(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column) {
    if (!argument) return 0;
    WorksheetError own;
    if (argument->GetBaseType(stack, &own) != CellBase::CellTypeError) return own.GetErrorType();
    const double code = argument->GetNumberValue(stack, row, column, false, &own);
    if (own.HasError()) return own.GetErrorType();
    // The test is put as a negated range so that NaN fails it too, and the later cast only sees
    // values that fit int32_t: 0.5 gives 0, 2.9 gives 2.
    if (!(code >= 1.0 && code < 2147483648.0)) return 0;
    return static_cast<int32_t>(std::trunc(code));
}

bool RaiseErrorOf(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!error) return false;
    // The first error wins: when the holder already has one, the argument is not read.
    if (!error->HasError()) {
        const int32_t code = ErrorCodeOf(argument, stack, row, column);
        error->SetErrorType(code != 0 ? code : WorksheetError::ErrorNull);
    }
    return true;
}

}  // namespace tsr::FunctionArguments
