#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/foundation/BinaryChopHelper.h"
#include "engine/foundation/RirizoReruzu_Financial.h"
#include "tests/engine/foundation/RirizoReruzuTestSupport.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

using tsr::testing::kInf;
using tsr::testing::kNaN;

// A callback with a chosen function, counting its calls.
class FunctionHelper : public BinaryChopHelper {
public:
    explicit FunctionHelper(double (*f)(double)) : m_f(f) {}
    double Callback(double x) override {
        ++calls;
        return m_f(x);
    }
    int calls = 0;

private:
    double (*m_f)(double);
};

}  // namespace

TEST(Parity, EvenAndOddMoveAwayFromZero) {
    struct Case {
        double x, even, odd;
    };
    const Case cases[] = {
        {0, 0, 1},
        {1, 2, 1},
        {2, 2, 3},
        {-1, -2, -1},
        {-2, -2, -3},
        {1.2, 2, 3},
        {-0.5, -2, -1},
        {2.5, 4, 3},
        {-2.5, -4, -3},
        {3e9 + 0.5, 3000000002.0, 3000000001.0},  // beyond 32 bits the parity still holds
        {-5e9, -5e9, -5000000001.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RR::Even(c.x), c.even) << c.x;
        EXPECT_EQ(RR::Odd(c.x), c.odd) << c.x;
    }
    EXPECT_TRUE(std::isnan(RR::Even(kNaN)));
    EXPECT_EQ(RR::Odd(kInf), kInf);
}

TEST(ListStatistics, AverageMedianMode) {
    EXPECT_EQ(RR::Average(nullptr, 0), 0.0);
    const double values[] = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(RR::Average(values, 4), 2.5);

    std::vector<double> odd = {3, 1, 2};
    EXPECT_EQ(RR::Median(odd.data(), 3), 2.0);
    EXPECT_EQ(odd, (std::vector<double>{1, 2, 3}));  // the caller's array is left sorted
    std::vector<double> even = {4, 1, 3, 2};
    EXPECT_EQ(RR::Median(even.data(), 4), 2.5);
    double one = 7;
    EXPECT_EQ(RR::Median(&one, 1), 7.0);
    EXPECT_EQ(RR::Median(nullptr, 0), 0.0);

    const double tied[] = {1, 2, 2, 3, 3};
    EXPECT_EQ(RR::Mode(tied, 5), 2.0);
    const double distinct[] = {5, 6, 7};
    EXPECT_EQ(RR::Mode(distinct, 3), 5.0);
    const double later[] = {9, 4, 4, 9, 4};
    EXPECT_EQ(RR::Mode(later, 5), 4.0);
    EXPECT_EQ(RR::Mode(nullptr, 0), 0.0);
}

TEST(ElementaryFunctions, FiniteTestTrigonometryAndDensity) {
    EXPECT_FALSE(RR::IsValidDouble(kInf));
    EXPECT_FALSE(RR::IsValidDouble(-kInf));
    EXPECT_FALSE(RR::IsValidDouble(kNaN));
    EXPECT_TRUE(RR::IsValidDouble(std::numeric_limits<double>::max()));
    EXPECT_TRUE(RR::IsValidDouble(0.0));
    EXPECT_TRUE(RR::IsValidDouble(std::numeric_limits<double>::denorm_min()));

    EXPECT_EQ(RR::Abs(-2.5), 2.5);
    EXPECT_NEAR(RR::ASinh(RR::Sinh(0.7)), 0.7, 1e-12);
    EXPECT_NEAR(RR::ACosh(RR::Cosh(1.3)), 1.3, 1e-12);
    EXPECT_NEAR(RR::ATanh(RR::Tanh(0.4)), 0.4, 1e-12);
    EXPECT_NEAR(RR::ASin(RR::Sin(0.5)), 0.5, 1e-12);
    EXPECT_NEAR(RR::ATan(1.0) * 4, M_PI, 1e-12);

    EXPECT_DOUBLE_EQ(RR::NormalDistribution(0, 0, 1, false), 1 / 2.5066282746309994);
    EXPECT_DOUBLE_EQ(RR::NormalDistribution(0, 0, 1, true), 1 / 2.5066282746309994);
    EXPECT_NEAR(RR::NormalDistribution(1, 0, 1, false), 0.24197072451914337, 1e-15);
}

// Expected loan values from gnumeric 1.12.55 (ssconvert evaluating PMT, PV, FV, NPER and RATE).
TEST(LoanFormulas, AgreeWithAnIndependentSpreadsheet) {
    EXPECT_DOUBLE_EQ(RR::Payment(0, 10, 1000, 0, false), -100.0);
    EXPECT_NEAR(RR::Payment(0.01, 12, 1000, 0, false), -88.84878867834170732, 1e-9);
    EXPECT_NEAR(RR::Payment(0.01, 12, 1000, 0, true), -87.969097701328423086, 1e-9);
    EXPECT_NEAR(RR::Payment(0.08 / 12, 10, 10000, 0, false), -1037.0320893591521756, 1e-9);
    EXPECT_NEAR(RR::Payment(0.05, 30, -200000, 50000, true), 11674.014535277607646, 1e-8);

    EXPECT_NEAR(RR::PrincipleValue(0.08 / 12, 240, 500, 0, false), -59777.145851188021904, 1e-7);
    EXPECT_NEAR(RR::PrincipleValue(0.05, 10, -100, 1000, true), 196.8689140236459394, 1e-9);
    EXPECT_NEAR(RR::FutureValue(0.06 / 12, 10, -200, -500, true), 2581.403374060179154, 1e-9);
    EXPECT_NEAR(RR::FutureValue(0.05, 20, -100, 0, false), 3306.5954102888402681, 1e-9);

    // Without interest the payments add up.
    EXPECT_DOUBLE_EQ(RR::PrincipleValue(0, 10, -100, 0, false), 1000.0);
    EXPECT_DOUBLE_EQ(RR::FutureValue(0, 10, -100, -500, true), 1500.0);
}

TEST(LoanSolvers, NumberOfPeriodsAndRate) {
    struct NPer {
        double rate, payment, pv, fv;
        bool type;
        double expected;
    };
    const NPer nper[] = {
        {0.01, -100, 1000, 0, false, 10.588644459423235997},
        {0.12 / 12, -100, -1000, 10000, true, 59.67386567429462559},
        {0.05, -500, 3000, 0, false, 7.310386222520567834},
    };
    for (const NPer& c : nper)
        EXPECT_NEAR(RR::NPerValue(c.rate, c.payment, c.pv, c.fv, c.type), c.expected, 1e-6) << c.expected;

    struct Rate {
        double periods, payment, pv, fv;
        bool type;
        double guess, expected;
    };
    const Rate rate[] = {
        {48, -200, 8000, 0, false, 0, 0.007701472488202043822},  // guess 0 starts from 0.1
        {10, -100, 700, 0, false, 0.1, 0.07072820836629517759},
        {360, -1073.64, 200000, 0, false, 0, 0.004166644536345541543},
        {5, -300, 1000, 200, true, 0.1, 0.19671145001967603463},
    };
    for (const Rate& c : rate)
        EXPECT_NEAR(RR::RateValue(c.periods, c.payment, c.pv, c.fv, c.type, c.guess), c.expected, 1e-8) << c.expected;
}

TEST(LoanSolvers, HelpersAnswerThePaymentForTheTrialValue) {
    auto nper = make<NPerHelper>();
    nper->m_dRate = 0.01;
    nper->m_dPrincipleValue = 1000;
    EXPECT_DOUBLE_EQ(nper->Callback(12), RR::Payment(0.01, 12, 1000, 0, false));
    auto rate = make<RateHelper>();
    rate->m_dPayments = 12;
    rate->m_dPrincipleValue = 1000;
    rate->m_bType = true;
    EXPECT_DOUBLE_EQ(rate->Callback(0.01), RR::Payment(0.01, 12, 1000, 0, true));
    EXPECT_EQ(make<BinaryChopHelper>()->Callback(5), 0.0);
    const PAYMENT_HELPER_CLASS fresh;
    EXPECT_EQ(fresh.m_dRate, 0.0);
    EXPECT_EQ(fresh.m_dPMT, 0.0);
    EXPECT_FALSE(fresh.m_bType);
}

TEST(Bisection, UpdateInputWidensOnTheEdgeAndNarrowsInside) {
    double x = 1, low = 0, high = 1, step = 1;
    EXPECT_TRUE(RR::UpdateInput(0.0, 5.0, &x, &low, &high, &step));  // below target, x on high: widen
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(high, 2.0);
    EXPECT_EQ(step, 2.0);
    EXPECT_TRUE(RR::UpdateInput(9.0, 5.0, &x, &low, &high, &step));  // above target inside: narrow
    EXPECT_EQ(high, 2.0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(step, 1.0);
    x = low = 0;
    high = 3;
    EXPECT_TRUE(RR::UpdateInput(9.0, 5.0, &x, &low, &high, &step));  // above target, x on low: widen down
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(low, -1.0);
    double same = 1, lo = 1, hi = 1, zero = 0;
    EXPECT_FALSE(RR::UpdateInput(0.0, 1.0, &same, &lo, &hi, &zero));
}

TEST(Bisection, FindsRootsAndReturnsTheGuessWhenItAlreadyMeetsTheTarget) {
    auto square = make<FunctionHelper>([](double x) { return x * x; });
    EXPECT_NEAR(RR::BinaryChop(2.0, square.get(), 1.0, 1.0, 10), std::sqrt(2.0), 1e-9);

    auto identity = make<FunctionHelper>([](double x) { return x; });
    EXPECT_EQ(RR::BinaryChop(3.0, identity.get(), 3.0, 1.0, 10), 3.0);
    EXPECT_EQ(identity->calls, 1);

    // Decreasing function: the first step goes the wrong way and the search turns round.
    auto falling = make<FunctionHelper>([](double x) { return 10.0 - x; });
    EXPECT_NEAR(RR::BinaryChop(4.0, falling.get(), 1.0, 1.0, 10), 6.0, 1e-9);
}

TEST(Bisection, StopsWithNaNOnValuesThatAreNotFinite) {
    auto nan = make<FunctionHelper>([](double) { return kNaN; });
    EXPECT_TRUE(std::isnan(RR::BinaryChop(1.0, nan.get(), 1.0, 1.0, 10)));
    EXPECT_EQ(nan->calls, 1);

    // A target it never reaches, with values that never repeat: the widening runs to infinity
    // and the search gives up.
    auto bounded = make<FunctionHelper>([](double x) { return -1.0 / x; });
    EXPECT_TRUE(std::isnan(RR::BinaryChop(5.0, bounded.get(), 1.0, 1.0, 10)));
    EXPECT_LE(bounded->calls, RR::kBinaryChopIterationLimit + 2);

    auto poles = make<FunctionHelper>([](double x) { return x > 3 ? kInf : x; });
    EXPECT_TRUE(std::isnan(RR::BinaryChop(10.0, poles.get(), 1.0, 1.0, 10)));

    auto identity = make<FunctionHelper>([](double x) { return x; });
    EXPECT_TRUE(std::isnan(RR::BinaryChop(1.0, identity.get(), kNaN, 1.0, 10)));
    EXPECT_TRUE(std::isnan(RR::BinaryChop(kInf, identity.get(), 1.0, 1.0, 10)));
    EXPECT_TRUE(std::isnan(RR::BinaryChop(1.0, nullptr, 1.0, 1.0, 10)));
}
