#pragma once
// The handlers of ADDRESS, INDEX, MATCH, ROWS and COLUMNS; the work is LookupFunctions'.
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

class AddressFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// INDEX, CHOOSE, LOOKUP, INDIRECT and OFFSET answer the selected value in that value's own kind.
class IndexFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    Ref<Date> ComputeDate(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    bool ComputeLogical(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

class MatchFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// ROWS (75), COLUMNS (76) and AREAS (73), told apart by the id.
class RowsColsFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
