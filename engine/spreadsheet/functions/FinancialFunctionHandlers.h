#pragma once
// The financial worksheet functions: PMT, PV, FV, NPER and RATE over the terms of a loan, NPV and
// XNPV, IRR and XIRR. Values are filed in the call iterator by their position and the result is
// worked out at the last value with the kernels of FinancialKernels.
#include <cstdint>
#include <vector>

#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

namespace tsr {

class PmtArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dRate = 0.0;  // for RATE the guess
    double m_dPayments = 0.0;
    double m_dPrincipleValue = 0.0;
    double m_dFutureValue = 0.0;
    bool m_bType = false;
    double m_dPMT = 0.0;
};

// The loan functions share their iterator and differ in which term each position holds.
class LoanFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class PmtFunctionHandler final : public LoanFunctionHandler {
    using LoanFunctionHandler::LoanFunctionHandler;
};
class PVFunctionHandler final : public LoanFunctionHandler {
    using LoanFunctionHandler::LoanFunctionHandler;
};
class FVFunctionHandler final : public LoanFunctionHandler {
    using LoanFunctionHandler::LoanFunctionHandler;
};
class RateFunctionHandler final : public LoanFunctionHandler {
    using LoanFunctionHandler::LoanFunctionHandler;
};
class NPerFunctionHandler final : public LoanFunctionHandler {
    using LoanFunctionHandler::LoanFunctionHandler;
};

// Cash flows (and for the dated forms their days) by position; a position without a value drops
// out of NPV and IRR.
class CashFlowArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    CashFlowArgumentIterator(FunctionHandler* handler, Array* args, int32_t total, bool dated, bool hasRate,
                             bool hasGuess);

    uint32_t m_uiSize = 0;  // number of cash flows
    std::vector<double> m_pValues;
    std::vector<double> m_pDays;
    std::vector<bool> m_pUsed;
    double m_dRate = 0.0;  // NPV, XNPV
    double m_dGuess = 0.1;  // IRR, XIRR
    int32_t m_eErrorType = 0;
    uint32_t m_uiFirstValue = 0;  // value index of the first cash flow
};
using NPVArgumentIterator = CashFlowArgumentIterator;
using IRRArgumentIterator = CashFlowArgumentIterator;

// NPV 505, XNPV 1075.
class NPVFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// IRR 506, XIRR 1074.
class IRRFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

}  // namespace tsr
