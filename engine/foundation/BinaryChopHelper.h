#pragma once
// Callback objects of the bisection search RirizoReruzu::BinaryChop: a subclass answers the value of
// the function whose input is searched. The loan solvers search the number of periods (NPerHelper)
// or the rate (RateHelper) that gives a wanted payment.
#include "platform/foundation/Object.h"

namespace tsr {

class BinaryChopHelper : public Object {
public:
    BinaryChopHelper() = default;
    virtual double Callback(double x);
};

// The fixed values of a loan.
class PAYMENT_HELPER_CLASS : public BinaryChopHelper {
public:
    PAYMENT_HELPER_CLASS() = default;

    double m_dRate = 0.0;  // interest rate per period
    double m_dPayments = 0.0;  // number of periods
    double m_dPrincipleValue = 0.0;  // present value
    double m_dFutureValue = 0.0;
    bool m_bType = false;  // payments at the start of each period
    double m_dPMT = 0.0;
};

// The payment for a trial number of periods.
class NPerHelper : public PAYMENT_HELPER_CLASS {
public:
    double Callback(double periods) override;
};

// The payment at a trial rate.
class RateHelper : public PAYMENT_HELPER_CLASS {
public:
    double Callback(double rate) override;
};

}  // namespace tsr
