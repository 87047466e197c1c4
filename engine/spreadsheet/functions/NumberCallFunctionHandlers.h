#pragma once
// Worksheet functions of a few numbers read together, some of them optional: the distributions
// (FISHER to LOGINV), the depreciation and loan-part functions (SLN to CUMPRINC), QUOTIENT and
// FACTDOUBLE, and DELTA, GESTEP, ERF and ERFC. The call's values are gathered and the result is
// worked out once by the kernels, which answer an error for arguments outside their domains.
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

// Told apart by the id.
class NumberCallFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
