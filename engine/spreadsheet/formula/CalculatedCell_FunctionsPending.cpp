// Function nodes until the function registry is in: every call is an undefined name ("#NAME?"),
// and only the functions the node computes itself have names. The registry's code replaces this
// whole file.
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"

namespace tsr {

Ref<String> CalculatedCell::FindHandlerFunctionName(int32_t /*function*/) { return nullptr; }

int32_t CalculatedCell::GetFunctionBaseType(MutableArray* /*stack*/, CellContext* /*context*/,
                                            WorksheetError* error) {
    error->SetInvalidName();
    return CellBase::BaseTypeUnset;
}

Ref<String> CalculatedCell::GetFunctionTextValue(CellFormat* /*format*/, MutableArray* /*stack*/, uint32_t /*row*/,
                                                 uint32_t /*column*/, WorksheetError* error) {
    error->SetInvalidName();
    return nullptr;
}

double CalculatedCell::GetFunctionNumberValue(MutableArray* /*stack*/, uint32_t /*row*/, uint32_t /*column*/,
                                              bool /*textIsInvalid*/, WorksheetError* error) {
    error->SetInvalidName();
    return 0.0;
}

Ref<Date> CalculatedCell::GetFunctionDateValue(MutableArray* /*stack*/, uint32_t /*row*/, uint32_t /*column*/,
                                               WorksheetError* /*error*/) {
    return nullptr;
}

bool CalculatedCell::GetFunctionLogicalValue(MutableArray* /*stack*/, uint32_t /*row*/, uint32_t /*column*/,
                                             WorksheetError* error) {
    error->SetInvalidValue();
    return false;
}

}  // namespace tsr
