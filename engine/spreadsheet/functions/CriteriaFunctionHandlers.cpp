#include "engine/spreadsheet/functions/CriteriaFunctionHandlers.h"

#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/CriteriaFunctions.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

constexpr FamilyMember kCriteriaFamily[] = {
    {CriteriaFunctions::kCOUNTIF, NewFamilyHandler<CountIfFunctionHandler>},
    {CriteriaFunctions::kSUMIF, NewFamilyHandler<SumIfFunctionHandler>},
    {CriteriaFunctions::kAVERAGEIF, NewFamilyHandler<MultipleCriteriaFunctionHandler>},
    {CriteriaFunctions::kSUMIFS, NewFamilyHandler<MultipleCriteriaFunctionHandler>},
    {CriteriaFunctions::kCOUNTIFS, NewFamilyHandler<MultipleCriteriaFunctionHandler>},
    {CriteriaFunctions::kAVERAGEIFS, NewFamilyHandler<MultipleCriteriaFunctionHandler>},
};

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

double MultipleCriteriaFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return CriteriaFunctions::MultipleCriteria(m_eFunction, call);
}

double DatabaseFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    return CriteriaFunctions::Database(m_eFunction, call);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newCriteriaFunctionHandler(const FunctionRegistration& registration) {
    if (registration.function >= CriteriaFunctions::kFirstDatabaseFunction &&
        registration.function <= CriteriaFunctions::kLastDatabaseFunction)
        return make<DatabaseFunctionHandler>(registration);
    return NewMemberHandler(kCriteriaFamily, registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
