// CONVERT's units where the oracle table cannot check them: LibreOffice keeps older values for
// the pound, the ton, the horsepower, the calorie, the atmosphere and others, so these cases hold
// the exact definitions (the international pound and foot, the standard atmosphere, the
// International Table calorie and BTU), and the symbols LibreOffice does not know.
#include <gtest/gtest.h>

#include "engine/spreadsheet/functions/UnitConversion.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

namespace FK = FunctionKernels;

TEST(UnitConversion, ExactDefinitions) {
    struct Case {
        double value;
        const char16_t* from;
        const char16_t* to;
        double expected;
    };
    const Case cases[] = {
        {1, u"lbm", u"kg", 0.45359237},
        {1, u"ton", u"lbm", 2000},
        {1, u"uk_ton", u"kg", 1016.0469088},
        {16, u"ozm", u"lbm", 1},
        {1, u"stone", u"lbm", 14},
        {7000, u"grain", u"lbm", 1},
        {1, u"sg", u"kg", 14.593902937206362},
        {1, u"atm", u"Pa", 101325},
        {760, u"Torr", u"atm", 1},
        {1, u"psi", u"Pa", 6894.757293168361},
        {1, u"lbf", u"N", 4.4482216152605},
        {1, u"HP", u"W", 745.6998715822702},
        {1, u"PS", u"W", 735.49875},
        {1, u"cal", u"J", 4.1868},
        {1, u"c", u"J", 4.184},
        {1, u"BTU", u"J", 1055.05585262},
        {1, u"eV", u"J", 1.602176634e-19},
        {1, u"flb", u"J", 0.3048 * 0.3048 * 0.45359237},
        {1, u"ly", u"m", 9460730472580800},
        {1, u"pc", u"ly", 3.2615637771674333},
        {1, u"ell", u"in", 45},
        {1, u"Picapt", u"in", 1.0 / 72},
        {1, u"pica", u"Pica", 12},
        {1, u"survey_mi", u"ft", 5280.010560021119},
        {1, u"bushel", u"in3", 2150.42},
        {1, u"GRT", u"ft3", 100},
        {1, u"MTON", u"ft3", 40},
        {1, u"admkn", u"kn", 6080 * 0.3048 / 1852},
        {1, u"mmHg", u"Pa", 133.322387415},
        {1, u"p", u"Pa", 1},
        {5, u"daL", u"l", 50},
        {1, u"Yibyte", u"Zibyte", 1024},
    };
    for (const Case& c : cases)
        ExpectResult(FK::Convert(c.value, c.from, c.to), {c.expected},
                     std::string(c.from, c.from + std::char_traits<char16_t>::length(c.from)), 1e-12);
}

TEST(UnitConversion, SymbolsNotKnownOrOfAnotherQuantity) {
    struct Case {
        const char16_t* from;
        const char16_t* to;
    };
    // A prefix on a unit that takes none, a binary prefix on a metric unit, letter case, a prefix
    // alone, two quantities.
    const Case cases[] = {{u"kmi", u"m"},     {u"kft", u"m"}, {u"kyr", u"sec"}, {u"mC", u"C"}, {u"kim", u"m"},
                          {u"Kibit", u"bit"}, {u"M", u"m"},   {u"LBM", u"kg"},  {u"k", u"m"},  {u"", u"m"},
                          {u"g", u"m"},       {u"C", u"J"},   {u"m2", u"m3"},   {u"kmm", u"m"}};
    for (const Case& c : cases)
        ExpectResult(FK::Convert(1, c.from, c.to), Error(ErrorNA),
                     std::string(c.from, c.from + std::char_traits<char16_t>::length(c.from)));
}

}  // namespace
}  // namespace tsr::testing
