#include "engine/foundation/BinaryChopHelper.h"

#include "engine/foundation/RirizoReruzu_Financial.h"

namespace tsr {

double BinaryChopHelper::Callback(double) { return 0.0; }

double NPerHelper::Callback(double periods) {
    return RirizoReruzu::Payment(m_dRate, periods, m_dPrincipleValue, m_dFutureValue, m_bType);
}

double RateHelper::Callback(double rate) {
    return RirizoReruzu::Payment(rate, m_dPayments, m_dPrincipleValue, m_dFutureValue, m_bType);
}

}  // namespace tsr
