// Reference values recomputed with gnumeric 1.12.55 (ssconvert --recalc); where gnumeric departs
// from the common spreadsheet behaviour (negative Bessel orders, HEX2BIN of a negative value) the
// case follows the common behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;

TEST(EngineeringKernels, ParsesTextsOfEachBase) {
    struct Case {
        std::u16string text;
        int32_t base;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {u"1111111111", 2, {-1}},
        {u"111111111", 2, {511}},
        {u"1000000000", 2, {-512}},
        {u"", 2, {0}},
        {u"12", 2, Error(ErrorNum)},
        {u"10000000000", 2, Error(ErrorNum)},
        {u"7777777777", 8, {-1}},
        {u"4000000000", 8, {-536870912}},
        {u"3777777777", 8, {536870911}},
        {u"8", 8, Error(ErrorNum)},
        {u"FFFFFFFFFF", 16, {-1}},
        {u"ff", 16, {255}},
        {u"8000000000", 16, {-549755813888.0}},
        {u"7FFFFFFFFF", 16, {549755813887.0}},
        {u"fg", 16, Error(ErrorNum)},
        {u" 1", 16, Error(ErrorNum)},
        {u"1.5", 2, Error(ErrorNum)},
    };
    for (const auto& c : cases) {
        ExpectResult(FK::ParseBaseText(c.text, c.base), c.expected,
                     String::literal(c.text.c_str())->toUTF8() + " in base " + std::to_string(c.base));
    }
}

TEST(EngineeringKernels, FormatsValuesInEachBase) {
    struct Case {
        double value;
        int32_t base;
        bool hasPlaces;
        double places;
        std::u16string text;  // empty: "#NUM!"
    };
    const std::vector<Case> cases = {
        {10, 2, false, 0, u"1010"},
        {0, 2, false, 0, u"0"},
        {5.9, 2, false, 0, u"101"},
        {-1, 2, false, 0, u"1111111111"},
        {-512, 2, false, 0, u"1000000000"},
        {511, 2, false, 0, u"111111111"},
        {512, 2, false, 0, u""},
        {-513, 2, false, 0, u""},
        {10, 2, true, 8, u"00001010"},
        {10, 2, true, 3, u""},
        {10, 2, true, 11, u""},
        {10, 2, true, -1, u""},
        {-1, 2, true, 3, u"1111111111"},
        {10, 2, true, 4.7, u"1010"},
        {255, 16, false, 0, u"FF"},
        {-1, 16, false, 0, u"FFFFFFFFFF"},
        {549755813887.0, 16, false, 0, u"7FFFFFFFFF"},
        {549755813888.0, 16, false, 0, u""},
        {-549755813888.0, 16, false, 0, u"8000000000"},
        {8, 8, false, 0, u"10"},
        {-1, 8, false, 0, u"7777777777"},
        {536870912, 8, false, 0, u""},
    };
    for (const auto& c : cases) {
        std::u16string text;
        const int32_t error = FK::FormatBaseText(c.value, c.base, c.hasPlaces, c.places, &text);
        const std::string label = std::to_string(c.value) + " in base " + std::to_string(c.base);
        if (c.text.empty()) {
            EXPECT_EQ(error, ErrorNum) << label;
        } else {
            EXPECT_EQ(error, ErrorNone) << label;
            EXPECT_EQ(text, c.text) << label;
        }
    }
}

TEST(EngineeringKernels, BesselFunctions) {
    using Bessel = FK::KernelResult (*)(double, double);
    struct Case {
        const char* label;
        Bessel f;
        double x;
        double n;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"BESSELI(2.5,3)", FK::BesselI, 2.5, 3, {0.47437040877803559}},
        {"BESSELI(-2,3)", FK::BesselI, -2, 3, {-0.21273995923985266}},
        {"BESSELI(-2,2)", FK::BesselI, -2, 2, {0.68894844769873820}},
        {"BESSELI(1.5,0)", FK::BesselI, 1.5, 0, {1.6467231897728908}},
        {"BESSELI(20,2)", FK::BesselI, 20, 2, {39312785.221040756}},
        {"BESSELI(0,0)", FK::BesselI, 0, 0, {1}},
        {"BESSELI(0,3)", FK::BesselI, 0, 3, {0}},
        {"BESSELI(1,-1)", FK::BesselI, 1, -1, Error(ErrorNum)},
        {"BESSELI(1,4e9)", FK::BesselI, 1, 4e9, Error(ErrorNum)},
        {"BESSELJ(1.9,2)", FK::BesselJ, 1.9, 2, {0.32992572769238724}},
        {"BESSELJ(1.9,2.7)", FK::BesselJ, 1.9, 2.7, {0.32992572769238724}},
        {"BESSELJ(10,0)", FK::BesselJ, 10, 0, {-0.24593576445134845}},
        {"BESSELJ(-1.9,1)", FK::BesselJ, -1.9, 1, {-0.58115707271343407}},
        {"BESSELJ(5000,1000)", FK::BesselJ, 5000, 1000, {-0.0083633820160955580}},
        {"BESSELJ(100000,1000)", FK::BesselJ, 100000, 1000, {0.0012831781125024804}},
        {"BESSELY(5000,1000)", FK::BesselY, 5000, 1000, {-0.0077461801730419683}},
        {"BESSELY(0.5,1000)", FK::BesselY, 0.5, 1000, Error(ErrorNum)},
        {"BESSELK(50,30)", FK::BesselK, 50, 30, {2.0058168144151079e-19}},
        {"BESSELI(100,100)", FK::BesselI, 100, 100, {4.6415349416161991e21}},
        {"BESSELY(2.5,1)", FK::BesselY, 2.5, 1, {0.14591813796678580}},
        {"BESSELY(10,5)", FK::BesselY, 10, 5, {0.13540304768936231}},
        {"BESSELY(0,0)", FK::BesselY, 0, 0, Error(ErrorNum)},
        {"BESSELY(-1,1)", FK::BesselY, -1, 1, Error(ErrorNum)},
        {"BESSELK(1.5,1)", FK::BesselK, 1.5, 1, {0.27738780045684382}},
        {"BESSELK(0.1,0)", FK::BesselK, 0.1, 0, {2.4270690247020166}},
        {"BESSELK(5,10)", FK::BesselK, 5, 10, {9.7585628291778102}},
        {"BESSELK(0,1)", FK::BesselK, 0, 1, Error(ErrorNum)},
        {"BESSELK(-1,0)", FK::BesselK, -1, 0, Error(ErrorNum)},
        {"BESSELK(1,4e9)", FK::BesselK, 1, 4e9, Error(ErrorNum)},
        {"BESSELK(0.01,500)", FK::BesselK, 0.01, 500, Error(ErrorNum)},
    };
    for (const auto& c : cases) ExpectResult(c.f(c.x, c.n), c.expected, c.label, 1e-9);
}

}  // namespace
}  // namespace tsr::testing
