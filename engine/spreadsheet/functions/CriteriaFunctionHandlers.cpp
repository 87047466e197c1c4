#include "engine/spreadsheet/functions/CriteriaFunctionHandlers.h"

#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/CriteriaFunctions.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

const FunctionRegistration kCountIf = {FunctionHandler::GroupGeneral,
                                       CriteriaFunctions::kCOUNTIF,
                                       u"COUNTIF",
                                       CellBase::CellTypeNumber,
                                       0,
                                       2,
                                       2,
                                       false,
                                       u"The COUNTIF() function counts the number of values that match a given "
                                       u"criteria."};
const FunctionRegistration kSumIf = {FunctionHandler::GroupMathematical,
                                     CriteriaFunctions::kSUMIF,
                                     u"SUMIF",
                                     CellBase::CellTypeNumber,
                                     0,
                                     2,
                                     3,
                                     true,
                                     u"The SUMIF() function sums the values that match a given criteria."};

}  // namespace

CriteriaArgumentIterator::CriteriaArgumentIterator(FunctionHandler* handler, Array* args, int32_t count)
    : CollectedArgumentIterator(handler, args, count) {
    SetupCritera();
}

void CriteriaArgumentIterator::SetupCritera() {
    CellBase* criteria = nullptr;
    if (m_pArgs && m_pArgs->count() > 1) criteria = cast<CellBase>(m_pArgs->objectAtIndex(1));
    m_pCriteria = CriteriaFunctions::CriteriaFromArgument(criteria, nullptr);
}

Ref<ArgumentIterator> CriteriaFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    return make<CriteriaArgumentIterator>(this, args, count);
}

double CountIfFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) {
    return CriteriaFunctions::CountIf(call, static_cast<CriteriaArgumentIterator*>(iterator)->GetCriteria());
}

double SumIfFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) {
    return CriteriaFunctions::SumIf(call, static_cast<CriteriaArgumentIterator*>(iterator)->GetCriteria());
}

namespace FunctionFamilies {

Ref<FunctionHandler> newCriteriaFunctionHandler(int32_t function) {
    if (function == kCountIf.function) return make<CountIfFunctionHandler>(kCountIf);
    if (function == kSumIf.function) return make<SumIfFunctionHandler>(kSumIf);
    return nullptr;
}

}  // namespace FunctionFamilies

}  // namespace tsr
