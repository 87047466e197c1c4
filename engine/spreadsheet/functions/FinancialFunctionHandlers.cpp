/*
 * Files the values of loan and cash-flow functions by position in a call iterator and runs the
 * matching kernel once the last value is in. For loans, a table chosen by function says which term
 * a position fills. For cash flows, the iterator's constructor fixes the number of slots and notes
 * errors in m_eErrorType, which the callbacks report before filing anything; FileCashFlow then
 * sorts each value into rate, guess, flow or day. Undated flows are compacted before they reach
 * the kernel, while dated ones are passed whole so that each flow keeps its day.
 */
#include "engine/spreadsheet/functions/FinancialFunctionHandlers.h"

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/FinancialKernels.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

using namespace FunctionKernels;
using Rule = FunctionArgumentReader::Rule;
using Take = FunctionArgumentReader::Take;

// Ids of the registered functions. The creator at the end of the file selects the handler class by
// them, and the handlers compare m_eFunction with them to tell apart the functions they share.
enum : int32_t {
    kPmt = 500,
    kPv = 501,
    kFv = 502,
    kRate = 503,
    kNper = 504,
    kNpv = 505,
    kIrr = 506,
    kXirr = 1074,
    kXnpv = 1075
};


// True when the written argument is a range or an array, which can bring many values where a rate
// or guess needs one. A null list or an index past its end gives false.
bool IsRange(Array* args, uint32_t index) {
    if (!args || index >= args->count()) return false;
    auto* cell = cast<CellBase>(args->objectAtIndex(index));
    return cell && (cell->GetType() == CellBase::ValueKindRange || cell->GetType() == CellBase::ValueKindArray);
}

}  // namespace

// --- loans -------------------------------------------------------------------------------------

Ref<ArgumentIterator> LoanFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    // The count is not needed: the terms have fixed fields, and those that never arrive keep their
    // defaults.
    return make<PmtArgumentIterator>(this, args);
}

// Called once for each value. It files the value first and only then tests for the last one,
// because the last value is itself part of the computation.
void LoanFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                 uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* loan = cast<PmtArgumentIterator>(iterator);
    if (!loan) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    // A null argument files nothing, so its term stays at the default of 0.0, or false for the
    // payment type.
    if (argument) {
        double value = 0.0;
        if (!reader.Number(argument, &value)) return;
        // The term each position holds, by function.
        double* const pmt[] = {&loan->m_dRate, &loan->m_dPayments, &loan->m_dPrincipleValue, &loan->m_dFutureValue};
        // Each table leaves out the term its function solves for. PV(0.01, 12, -100) puts 0.01 in
        // the rate, 12 in the payments and -100 in m_dPMT, and the future value stays 0.0.
        double* const pv[] = {&loan->m_dRate, &loan->m_dPayments, &loan->m_dPMT, &loan->m_dFutureValue};
        double* const fv[] = {&loan->m_dRate, &loan->m_dPayments, &loan->m_dPMT, &loan->m_dPrincipleValue};
        double* const nper[] = {&loan->m_dRate, &loan->m_dPMT, &loan->m_dPrincipleValue, &loan->m_dFutureValue};
        double* const rate[] = {&loan->m_dPayments, &loan->m_dPMT, &loan->m_dPrincipleValue, &loan->m_dFutureValue};
        // RATE is the fallback of this chain, so a new loan function needs its own table and
        // branch here as well as a case in the switch below.
        double* const* terms = m_eFunction == kPmt    ? pmt
                               : m_eFunction == kPv   ? pv
                               : m_eFunction == kFv   ? fv
                               : m_eFunction == kNper ? nper
                                                      : rate;
        // The tables have four entries, so this bound also keeps the lookup inside them. Positions
        // 4 and 5 are handled apart because they mean the same for whichever function has them.
        if (index < 4) {
            *terms[index] = value;
        } else if (index == 4) {
            // Any type but 0 puts the payments at the start of each period.
            loan->m_bType = value != 0.0;
        } else if (index == 5 && m_eFunction == kRate) {
            // RATE has no rate among its inputs, so the field is free to carry the guess. Without
            // a sixth value the kernel receives 0.0.
            loan->m_dRate = value;
        }
    }
    if (!IsLast(index, count)) return;
    KernelResult outcome = Value(0.0);
    switch (m_eFunction) {
        case kPmt:
            outcome =
                Pmt(loan->m_dRate, loan->m_dPayments, loan->m_dPrincipleValue, loan->m_dFutureValue, loan->m_bType);
            break;
        case kPv:
            outcome = Pv(loan->m_dRate, loan->m_dPayments, loan->m_dPMT, loan->m_dFutureValue, loan->m_bType);
            break;
        case kFv:
            outcome = Fv(loan->m_dRate, loan->m_dPayments, loan->m_dPMT, loan->m_dPrincipleValue, loan->m_bType);
            break;
        case kNper:
            outcome = Nper(loan->m_dRate, loan->m_dPMT, loan->m_dPrincipleValue, loan->m_dFutureValue, loan->m_bType);
            break;
        case kRate:
            // The last parameter is the starting guess filed at position 5, not a known rate.
            outcome = Rate(loan->m_dPayments, loan->m_dPMT, loan->m_dPrincipleValue, loan->m_dFutureValue,
                           loan->m_bType, loan->m_dRate);
            break;
        default: break;
    }
    reader.Deliver(outcome, result);
}

// --- cash flows --------------------------------------------------------------------------------

CashFlowArgumentIterator::CashFlowArgumentIterator(FunctionHandler* handler, Array* args, int32_t total, bool dated,
                                                   bool hasRate, bool hasGuess)
    : FunctionHandlerArgumentIterator(handler, args) {
    // Also the value index of the first flow, since the rate takes up exactly one value. It is 1
    // for NPV and XNPV and 0 for IRR and XIRR.
    const uint32_t first = hasRate ? 1 : 0;  // written argument of the cash flows
    m_uiFirstValue = first;
    if (dated) {
        // Dated forms are sized from the written arguments, as flows and days are two separate
        // ones that must hold equally many values. Three flows with three days give size 3; three
        // with two give size 0 and "#NUM!".
        const uint32_t values = WrittenValueCount(args, first);
        const uint32_t days = WrittenValueCount(args, first + 1);
        if (values != days) m_eErrorType = WorksheetError::ErrorNum;
        m_uiSize = values == days ? values : 0;
    } else {
        // Every value that is neither rate nor guess is a flow. NPV with a rate and four flows has
        // a total of 5 and so a size of 4. The signed 64-bit subtraction keeps a total of 0 from
        // wrapping round to a huge size.
        const int64_t size = static_cast<int64_t>(total) - (hasRate ? 1 : 0) - (hasGuess ? 1 : 0);
        m_uiSize = size > 0 ? static_cast<uint32_t>(size) : 0;
    }
    // These checks come after the count comparison and overwrite its result, so a range given as
    // rate or guess yields ErrorValue even when the flows and days differ in number.
    if (hasRate && IsRange(args, 0)) m_eErrorType = WorksheetError::ErrorValue;
    if (hasGuess && IsRange(args, args ? args->count() - 1 : 0)) m_eErrorType = WorksheetError::ErrorValue;
    // All slots exist from the start, so filing can write by index. m_pUsed tells a flow of 0 that
    // was supplied from a slot that was never filled.
    m_pValues.assign(m_uiSize, 0.0);
    m_pUsed.assign(m_uiSize, false);
    if (dated) m_pDays.assign(m_uiSize, 0.0);
}

namespace {

// Files one value of a cash-flow function. Undated flows keep only numbers (and dates); a dated
// flow or a day must be a number and must be there.
void FileCashFlow(CashFlowArgumentIterator* flows, const FunctionArgumentReader& reader, CellBase* argument,
                  int32_t index, bool dated, bool hasRate, bool hasGuess, int32_t count) {
    const uint32_t position = static_cast<uint32_t>(index);
    if (hasRate && position == 0) {
        double rate = 0.0;
        if (reader.Number(argument, &rate)) flows->m_dRate = rate;
        return;
    }
    // The guess is recognised by being the last value, not by a fixed index, because the number of
    // flows before it varies.
    if (hasGuess && IsLast(index, count)) {
        double guess = 0.1;
        // A null guess leaves m_dGuess at its initial 0.1.
        if (argument && reader.Number(argument, &guess)) flows->m_dGuess = guess;
        return;
    }
    // Cannot wrap below zero: when m_uiFirstValue is 1, position 0 was the rate and has already
    // returned.
    const uint32_t offset = position - flows->m_uiFirstValue;
    // Days follow directly after the flows. For XNPV with three flows, positions 1 to 3 give
    // offsets 0 to 2 and fill the values; positions 4 to 6 give offsets 3 to 5 and fill day slots
    // 0 to 2.
    const bool isDay = offset >= flows->m_uiSize;
    const uint32_t slot = isDay ? offset - flows->m_uiSize : offset;
    // Keeps the writes below within the vectors, and drops everything when the size is 0.
    if (slot >= flows->m_uiSize) return;
    double value = 0.0;
    if (!dated) {
        // A value the rule passes over leaves its slot unused, and UsedValues later closes the
        // gap.
        if (reader.ListValue(argument, Rule::NumbersOnly, &value)) {
            flows->m_pValues[slot] = value;
            flows->m_pUsed[slot] = true;
        }
        return;
    }
    const Take take = reader.Classify(argument, Rule::NumbersOnly);
    // A dated flow cannot be dropped like an undated one, as its day would be left without a
    // partner. A value that is present but not a number gives ErrorValue, and an absent one
    // ErrorNum.
    if (take == Take::Skip) {
        reader.Fail(argument ? WorksheetError::ErrorValue : WorksheetError::ErrorNum);
        return;
    }
    if (!reader.Number(argument, &value)) return;
    if (isDay) {
        flows->m_pDays[slot] = value;
    } else {
        flows->m_pValues[slot] = value;
        flows->m_pUsed[slot] = true;
    }
}

// Keeps the order but closes gaps, so later flows move to an earlier period. The slots -100,
// unused, 60, 60 become -100, 60, 60, and the first 60 counts for period 1 instead of 2.
std::vector<double> UsedValues(const CashFlowArgumentIterator& flows) {
    std::vector<double> values;
    for (uint32_t i = 0; i < flows.m_uiSize; ++i) {
        if (flows.m_pUsed[i]) values.push_back(flows.m_pValues[i]);
    }
    return values;
}

}  // namespace

Ref<ArgumentIterator> NPVFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    // The flags state that there is a rate and no guess. They must agree with those passed to
    // FileCashFlow in the callback, or values would land in the wrong slots.
    return make<CashFlowArgumentIterator>(this, args, count, m_eFunction == kXnpv, true, false);
}

void NPVFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* flows = cast<CashFlowArgumentIterator>(iterator);
    if (!flows) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    // The constructor has no WorksheetError to write to, so what it found is reported here, on
    // each callback, before any value is filed.
    if (flows->m_eErrorType != 0) {
        reader.Fail(flows->m_eErrorType);
        return;
    }
    const bool dated = m_eFunction == kXnpv;
    FileCashFlow(flows, reader, argument, index, dated, true, false, count);
    if (reader.HasError() || !IsLast(index, count)) return;
    if (dated) {
        // Values and days go in unfiltered, because index i must mean the same flow in both
        // vectors.
        reader.Deliver(Xnpv(flows->m_dRate, flows->m_pValues, flows->m_pDays), result);
    } else {
        reader.Deliver(Npv(flows->m_dRate, UsedValues(*flows)), result);
    }
}

Ref<ArgumentIterator> IRRFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    const bool dated = m_eFunction == kXirr;
    // The number of written arguments decides whether there is a guess: IRR takes flows and guess,
    // XIRR takes flows, days and guess. IRR over a range of five values plus a guess has a count
    // of 6 and, with this flag, a size of 5.
    const bool hasGuess = args && args->count() == (dated ? 3u : 2u);
    return make<CashFlowArgumentIterator>(this, args, count, dated, false, hasGuess);
}

void IRRFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* flows = cast<CashFlowArgumentIterator>(iterator);
    if (!flows) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (flows->m_eErrorType != 0) {
        reader.Fail(flows->m_eErrorType);
        return;
    }
    const bool dated = m_eFunction == kXirr;
    // Must be the same test as in newArgumentIterator. If they differed, the guess would be filed
    // as a flow, or the last flow taken for the guess.
    const bool hasGuess = flows->m_pArgs && flows->m_pArgs->count() == (dated ? 3u : 2u);
    FileCashFlow(flows, reader, argument, index, dated, false, hasGuess, count);
    if (reader.HasError() || !IsLast(index, count)) return;
    // A rate of -1 makes the discount factor 1 + rate zero, and later flows would be divided by
    // it, so the search cannot start there.
    if (flows->m_dGuess == -1.0) {
        reader.Fail(WorksheetError::ErrorValue);
        return;
    }
    if (dated) {
        reader.Deliver(Xirr(flows->m_pValues, flows->m_pDays, flows->m_dGuess), result);
    } else {
        reader.Deliver(Irr(UsedValues(*flows), flows->m_dGuess), result);
    }
}

// --- the family's creator ----------------------------------------------------------------------

Ref<FunctionHandler> FunctionFamilies::newFinancialFunctionHandler(const FunctionRegistration& registration) {
    // NPV with XNPV and IRR with XIRR share a handler class, which tells the dated form by
    // m_eFunction. An id outside this family gives null.
    switch (registration.function) {
        case kPmt: return make<PmtFunctionHandler>(registration);
        case kPv: return make<PVFunctionHandler>(registration);
        case kFv: return make<FVFunctionHandler>(registration);
        case kRate: return make<RateFunctionHandler>(registration);
        case kNper: return make<NPerFunctionHandler>(registration);
        case kNpv:
        case kXnpv: return make<NPVFunctionHandler>(registration);
        case kIrr:
        case kXirr: return make<IRRFunctionHandler>(registration);
        default: return nullptr;
    }
}

}  // namespace tsr
