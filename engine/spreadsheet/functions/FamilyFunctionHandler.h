#pragma once
// The handler base of the text, TEXT, date and time, lookup and criteria families. Their call
// iterator gathers the call's values; once the last one has arrived the handler computes the
// result from the whole call, so a function reads its arguments in any order it needs and a
// missing argument is told apart from an empty one by the argument count.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/spreadsheet/functions/FunctionCall.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Date.h"

namespace tsr {

// One registration row of a handler.
struct FunctionRegistration {
    int32_t group;
    int32_t function;
    const char16_t* name;
    int32_t baseType;
    int32_t displayType;
    uint32_t minArgs;
    uint32_t maxArgs;
    bool passRangesAsIs;
    const char16_t* description;
};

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
    explicit FamilyFunctionHandler(const FunctionRegistration& registration);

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

}  // namespace tsr
