/*
 * Turns a worksheet call that arrives one value at a time into a single computation over the whole
 * call. The four typed callbacks follow one path: add the value to the CollectedArgumentIterator,
 * return while more values are due, then build a FunctionCall and pass it to the matching Compute
 * method. The gathered values live in the iterator, not in the handler, so an iterator serves one
 * call and must be fed in argument order. NewMemberHandler stands apart from this path and picks a
 * family's handler by function id.
 */
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/FunctionCatalogue.h"

namespace tsr {

namespace {

// Folds whatever IsNull counts as null into a plain nullptr, so the Compute methods have a single
// test for an absent value.
CellBase* Present(Object* value) {
    if (RirizoReruzu::IsNull(value)) return nullptr;
    return cast<CellBase>(value);
}

}  // namespace

CollectedArgumentIterator::CollectedArgumentIterator(FunctionHandler* handler, Array* args, int32_t count)
    : FunctionHandlerArgumentIterator(handler, args) {
    // The guard matters because a negative count cast to size_t becomes a huge number, which
    // reserve would refuse with an exception.
    if (count > 0) m_values.reserve(static_cast<size_t>(count));
}

// Values are appended and not placed by index, so the position in m_values is the order of
// arrival. A null argument is stored too, which keeps later ones in their places. With count 3,
// indexes 0 and 1 return false and index 2 returns true; with count 0 nothing is stored and the
// call is complete at once.
bool CollectedArgumentIterator::Collect(CellBase* argument, int32_t index, int32_t count) {
    if (count <= 0) return true;
    m_values.emplace_back(Present(argument));
    return index >= count - 1;
}

// The call borrows raw pointers: those in args are owned by m_values and those in written come
// from m_pArgs. It must therefore not outlive this iterator. The two lists need not have the same
// length.
FunctionCall CollectedArgumentIterator::MakeCall(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                                                 WorksheetError* error) const {
    FunctionCall call;
    call.args.reserve(m_values.size());
    for (const Ref<CellBase>& value : m_values) call.args.push_back(value.get());
    if (m_pArgs) {
        for (uint32_t i = 0; i < m_pArgs->count(); ++i) call.written.push_back(Present(m_pArgs->objectAtIndex(i)));
    }
    call.format = format;
    call.stack = stack;
    call.row = row;
    call.column = column;
    call.error = error;
    return call;
}

// The callbacks cast their iterator back to this type and give no result for another one, so an
// override has to return a CollectedArgumentIterator or a type derived from it.
Ref<ArgumentIterator> FamilyFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    return make<CollectedArgumentIterator>(this, args, count);
}

void FamilyFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool /*textIsInvalid*/, WorksheetError* error) {
    auto* collected = cast<CollectedArgumentIterator>(iterator);
    if (!collected || !collected->Collect(argument, index, count)) return;
    // Stands in when the caller wants no error, so that the Compute methods can use call.error
    // without a null test. It dies with this callback, and the call that points to it must not be
    // kept.
    WorksheetError own;
    if (!error) error = &own;
    const double value = ComputeNumber(collected->MakeCall(nullptr, stack, row, column, error), collected);
    // The value is computed even without a result to write to, since the computation may still
    // report an error.
    if (result) *result = value;
}

void FamilyFunctionHandler::StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result,
                                                   int32_t index, int32_t count, ArgumentIterator* iterator,
                                                   MutableArray* stack, uint32_t row, uint32_t column,
                                                   WorksheetError* error) {
    auto* collected = cast<CollectedArgumentIterator>(iterator);
    if (!collected || !collected->Collect(argument, index, count)) return;
    WorksheetError own;
    if (!error) error = &own;
    const std::u16string text = ComputeText(collected->MakeCall(format, stack, row, column, error), collected);
    if (result) result->setString(text);
}

void FamilyFunctionHandler::DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index,
                                                     int32_t count, ArgumentIterator* iterator, MutableArray* stack,
                                                     uint32_t row, uint32_t column, WorksheetError* error) {
    auto* collected = cast<CollectedArgumentIterator>(iterator);
    if (!collected || !collected->Collect(argument, index, count)) return;
    WorksheetError own;
    if (!error) error = &own;
    Ref<Date> date = ComputeDate(collected->MakeCall(nullptr, stack, row, column, error), collected);
    // A null date leaves the caller's result as it was, whereas the number, text and logical
    // callbacks write whatever was computed.
    if (result && date) result->SetRef(std::move(date));
}

void FamilyFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                                    ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                    uint32_t column, WorksheetError* error) {
    auto* collected = cast<CollectedArgumentIterator>(iterator);
    if (!collected || !collected->Collect(argument, index, count)) return;
    WorksheetError own;
    if (!error) error = &own;
    const bool value = ComputeLogical(collected->MakeCall(nullptr, stack, row, column, error), collected);
    if (result) *result = value;
}

// Relies on call.error being set, which the callbacks see to. The 0.0 is still written to the
// result, so a caller has to look at the error first.
double FamilyFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    call.error->SetInvalidValue();
    return 0.0;
}

std::u16string FamilyFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    call.error->SetInvalidValue();
    return std::u16string();
}

Ref<Date> FamilyFunctionHandler::ComputeDate(const FunctionCall& call, CollectedArgumentIterator*) {
    call.error->SetInvalidValue();
    return nullptr;
}

bool FamilyFunctionHandler::ComputeLogical(const FunctionCall& call, CollectedArgumentIterator*) {
    call.error->SetInvalidValue();
    return false;
}

Ref<FunctionHandler> NewMemberHandler(std::span<const FamilyMember> members, const FunctionRegistration& registration) {
    // The first match wins, so a second entry with the same id would never be reached.
    for (const FamilyMember& member : members) {
        if (member.function == registration.function) return member.create(registration);
    }
    return nullptr;
}

}  // namespace tsr
