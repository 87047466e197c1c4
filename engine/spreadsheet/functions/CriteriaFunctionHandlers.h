#pragma once
// The handlers of COUNTIF and SUMIF (the call iterator forms the criterion once per call from the
// criteria argument as written) and of the functions of several criteria; the work is
// CriteriaFunctions'.
#include "engine/spreadsheet/cells/CellCriteria.h"
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

class CriteriaArgumentIterator final : public CollectedArgumentIterator {
public:
    CriteriaArgumentIterator(FunctionHandler* handler, Array* args, int32_t count);
    // Forms the criterion from the second written argument.
    void SetupCritera();
    CellCriteria* GetCriteria() const { return m_pCriteria.get(); }

private:
    Ref<CellCriteria> m_pCriteria;  // null when the argument forms none
};

class CriteriaFunctionHandler : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
};

// COUNTIF(range, criteria): the range opened into its cells.
class CountIfFunctionHandler final : public CriteriaFunctionHandler {
public:
    using CriteriaFunctionHandler::CriteriaFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// SUMIF(range, criteria, sum_range): ranges as written.
class SumIfFunctionHandler final : public CriteriaFunctionHandler {
public:
    using CriteriaFunctionHandler::CriteriaFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// SUMIFS, COUNTIFS, AVERAGEIF and AVERAGEIFS, told apart by the id: ranges as written, each
// criterion formed from its argument when the call is computed.
class MultipleCriteriaFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// The database functions (DSUM, DCOUNT and the rest), told apart by the id: ranges as written.
class DatabaseFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
