#include "engine/spreadsheet/functions/LookupFunctionHandlers.h"

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"

namespace tsr {

namespace {

constexpr int32_t kGroup = FunctionHandler::GroupGeneral;
constexpr int32_t kNumber = CellBase::CellTypeNumber;

struct Entry {
    FunctionRegistration registration;
    Ref<FunctionHandler> (*create)(const FunctionRegistration&);
};

template <class Handler>
Ref<FunctionHandler> Create(const FunctionRegistration& registration) {
    return make<Handler>(registration);
}

const Entry kEntries[] = {
    {{kGroup, 66, u"INDEX", FunctionHandler::BaseTypePerCall, 0, 2, 4, true,
      u"The INDEX() function returns a value or reference of the cell at the intersection of the particular row and "
      u"column in a given range."},
     Create<IndexFunctionHandler>},
    {{kGroup, 71, u"MATCH", kNumber, 0, 2, 3, true,
      u"The MATCH() function returns the relative position of an item in an array that matches a specified value in "
      u"a specified order."},
     Create<MatchFunctionHandler>},
    {{kGroup, 75, u"ROWS", kNumber, 0, 1, 1, true, u"The ROWS() function returns the number of rows in an array."},
     Create<RowsColsFunctionHandler>},
    {{kGroup, 76, u"COLUMNS", kNumber, 0, 1, 1, true,
      u"The COLUMNS() function returns the number of columns in an array."},
     Create<RowsColsFunctionHandler>},
    {{kGroup, 81, u"ADDRESS", CellBase::CellTypeText, 0, 2, 5, false,
      u"The ADDRESS() function returns the reference address of a cell as text."},
     Create<AddressFunctionHandler>},
};

// The selected value; null for an empty position or after an error.
Ref<CellBase> Target(const FunctionCall& call) {
    bool found = false;
    return LookupFunctions::IndexTarget(call, &found);
}

}  // namespace

std::u16string AddressFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateText(m_eFunction, call);
}

int32_t IndexFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                      WorksheetError* error) {
    if (displayType) *displayType = m_eDisplayType;
    if (!WrittenArgument(args, 0)) return m_eBaseType;
    FunctionCall call;
    for (uint32_t i = 0; i < WrittenArgumentCount(args); ++i) call.args.push_back(WrittenArgument(args, i));
    call.written = call.args;
    call.stack = stack;
    if (context) {
        call.row = context->m_uiRow;
        call.column = context->m_uiCol;
    }
    // A selection that fails here fails again, with its error, when the value is asked for.
    WorksheetError own;
    call.error = &own;
    (void)error;
    bool found = false;
    const Ref<CellBase> target = LookupFunctions::IndexTarget(call, &found);
    if (own.HasError()) return CellBase::BaseTypeUnset;
    if (!target) return CellBase::CellTypeEmpty;
    WorksheetError typeError;
    return target->GetBaseType(stack, &typeError);
}

double IndexFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(call);
    return target ? target->GetNumberValue(call.stack, call.row, call.column, false, call.error) : 0.0;
}

std::u16string IndexFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(call);
    if (!target) return std::u16string();
    const Ref<String> text = target->newValue(call.format, false, call.stack, call.row, call.column, call.error);
    return text ? text->u16() : std::u16string();
}

Ref<Date> IndexFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(call);
    return target ? target->GetDateValue(call.stack, call.row, call.column, call.error) : nullptr;
}

bool IndexFunctionHandler::ComputeLogical(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(call);
    return target ? target->GetLogicalValue(call.stack, call.row, call.column, call.error) : false;
}

double MatchFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateNumber(m_eFunction, call);
}

double RowsColsFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateNumber(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newLookupFunctionHandler(int32_t function) {
    for (const Entry& entry : kEntries) {
        if (entry.registration.function == function) return entry.create(entry.registration);
    }
    return nullptr;
}

}  // namespace FunctionFamilies

}  // namespace tsr
