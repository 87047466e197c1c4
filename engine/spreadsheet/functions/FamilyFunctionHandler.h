#pragma once
// The handler base of the text, TEXT, date and time, lookup and criteria families. Their call
// iterator gathers the call's values; once the last one has arrived the handler computes the
// result from the whole call, so a function reads its arguments in any order it needs and a
// missing argument is told apart from an empty one by the argument count.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/spreadsheet/functions/FunctionCall.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Date.h"

namespace tsr {

// The call iterator of the families: keeps the values of one call and the written arguments.
class CollectedArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    CollectedArgumentIterator(FunctionHandler* handler, Array* args, int32_t count);

    // Keeps the value; true when it completes the call (the last value, or the one call made
    // without values).
    bool Collect(CellBase* argument, int32_t index, int32_t count);
    // The call over the kept values, read in the given context.
    FunctionCall MakeCall(CellFormat* format, MutableArray* stack, uint32_t row, uint32_t column,
                          WorksheetError* error) const;

private:
    std::vector<Ref<CellBase>> m_values;
};

class FamilyFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;

    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    void StringFunctionCallback(CellBase* argument, CellFormat* format, MutableString* result, int32_t index,
                                int32_t count, ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                uint32_t column, WorksheetError* error) override;
    void DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t index, int32_t count,
                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                  WorksheetError* error) override;
    void LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t count,
                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                 WorksheetError* error) override;

protected:
    // The result of the whole call in the requested kind. The defaults answer "#VALUE!": a family
    // answers the kinds its results have.
    virtual double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator);
    virtual std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator);
    virtual Ref<Date> ComputeDate(const FunctionCall& call, CollectedArgumentIterator* iterator);
    virtual bool ComputeLogical(const FunctionCall& call, CollectedArgumentIterator* iterator);
};

// One function of a family: its id and how its handler is made from its row of the table.
struct FamilyMember {
    int32_t function;
    Ref<FunctionHandler> (*create)(const FunctionRegistration& registration);
};

template <class Handler>
Ref<FunctionHandler> NewFamilyHandler(const FunctionRegistration& registration) {
    return make<Handler>(registration);
}

// The handler of the member with the row's id; null when no member has it.
Ref<FunctionHandler> NewMemberHandler(std::span<const FamilyMember> members, const FunctionRegistration& registration);

}  // namespace tsr
