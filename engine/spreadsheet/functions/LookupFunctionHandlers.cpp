/*
 * Connects the lookup functions to the formula engine: a registration picks a handler from the
 * table below, and the handler passes the call on to LookupFunctions under its own function id.
 * Functions with a fixed kind of result ask for a number or a text directly. The selecting ones
 * first find their target cell and then read it as the kind the caller wants, so GetType and each
 * Compute method run the selection again for themselves.
 */
#include "engine/spreadsheet/functions/LookupFunctionHandlers.h"

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"

namespace tsr {

namespace {

// Several ids share one handler class; the id kept in m_eFunction is what tells ROWS from COLUMNS
// or CHOOSE from OFFSET later on, so a new id here also needs its case in LookupFunctions.
constexpr FamilyMember kLookupFamily[] = {
    {LookupFunctions::kINDEX, NewFamilyHandler<IndexFunctionHandler>},
    {LookupFunctions::kMATCH, NewFamilyHandler<MatchFunctionHandler>},
    {LookupFunctions::kROWS, NewFamilyHandler<RowsColsFunctionHandler>},
    {LookupFunctions::kCOLUMNS, NewFamilyHandler<RowsColsFunctionHandler>},
    {LookupFunctions::kAREAS, NewFamilyHandler<RowsColsFunctionHandler>},
    {LookupFunctions::kADDRESS, NewFamilyHandler<AddressFunctionHandler>},
    {LookupFunctions::kCHOOSE, NewFamilyHandler<IndexFunctionHandler>},
    {LookupFunctions::kLOOKUP, NewFamilyHandler<IndexFunctionHandler>},
    {LookupFunctions::kINDIRECT, NewFamilyHandler<IndexFunctionHandler>},
    {LookupFunctions::kOFFSET, NewFamilyHandler<IndexFunctionHandler>},
};

// The selected value; null for an empty position or after an error.
Ref<CellBase> Target(int32_t function, const FunctionCall& call) {
    // The flag is dropped because the Compute methods treat an empty target and a failed one
    // alike: they return a zero value, and a failure is already recorded in call.error.
    bool found = false;
    return LookupFunctions::SelectedTarget(function, call, &found);
}

}  // namespace

std::u16string AddressFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateText(m_eFunction, call);
}

int32_t IndexFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                                      WorksheetError* error) {
    if (displayType) *displayType = m_eDisplayType;
    // Without a first argument there is nothing to select from, so the registered type is the
    // answer.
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
    // The local error keeps a type query from failing the formula; the caller's error is left
    // untouched.
    call.error = &own;
    (void)error;
    bool found = false;
    const Ref<CellBase> target = LookupFunctions::SelectedTarget(m_eFunction, call, &found);
    // Tested before the null target, since a failed selection returns null too and would otherwise
    // pass for an empty cell.
    if (own.HasError()) return CellBase::BaseTypeUnset;
    if (!target) return CellBase::CellTypeEmpty;
    WorksheetError typeError;
    return target->GetBaseType(stack, &typeError);
}

double IndexFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(m_eFunction, call);
    return target ? target->GetNumberValue(call.stack, call.row, call.column, false, call.error) : 0.0;
}

std::u16string IndexFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(m_eFunction, call);
    if (!target) return std::u16string();
    // Both the text and its formatting come from the target cell, under the format given by the
    // call.
    const Ref<String> text = target->newValue(call.format, false, call.stack, call.row, call.column, call.error);
    return text ? text->u16() : std::u16string();
}

Ref<Date> IndexFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(m_eFunction, call);
    return target ? target->GetDateValue(call.stack, call.row, call.column, call.error) : nullptr;
}

bool IndexFunctionHandler::ComputeLogical(const FunctionCall& call, CollectedArgumentIterator*) {
    const Ref<CellBase> target = Target(m_eFunction, call);
    return target ? target->GetLogicalValue(call.stack, call.row, call.column, call.error) : false;
}

double MatchFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateNumber(m_eFunction, call);
}

double RowsColsFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return LookupFunctions::EvaluateNumber(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newLookupFunctionHandler(const FunctionRegistration& registration) {
    return NewMemberHandler(kLookupFamily, registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
