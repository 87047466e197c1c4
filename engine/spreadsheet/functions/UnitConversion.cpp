#include "engine/spreadsheet/functions/UnitConversion.h"

#include <array>
#include <cmath>

#include "engine/spreadsheet/ErrorCode.h"

namespace tsr::FunctionKernels {

namespace {

enum class Quantity {
    Mass,
    Length,
    Time,
    Pressure,
    Force,
    Energy,
    Power,
    Magnetism,
    Temperature,
    Volume,
    Area,
    Information,
    Speed
};

// What a prefix may stand before: nothing, a decimal prefix, or a decimal or a binary one.
enum class Prefixes { None, Decimal, DecimalOrBinary };

struct Unit {
    std::u16string_view symbol;
    Quantity quantity;
    // The unit in the quantity's base unit (gram, metre, second, pascal, newton, joule, watt, tesla,
    // cubic metre, square metre, bit, metre a second); temperatures convert by their own rule.
    double factor;
    Prefixes prefixes = Prefixes::None;
    // The power a prefix scales by: 2 for an area, 3 for a volume named by its length.
    int power = 1;
};

// The exact definitions where there are: the international foot and pound, the inch of 25.4 mm,
// the US survey mile, the standard gravity, the International Table calorie and British thermal
// unit, the Julian year of the light-year, the astronomical unit of the parsec.
constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;
constexpr double kYard = 0.9144;
constexpr double kMile = 1609.344;
constexpr double kNauticalMile = 1852.0;
constexpr double kLightYear = 9460730472580800.0;
constexpr double kParsec = 3.0856775814913673e16;
constexpr double kPoint = kInch / 72.0;
constexpr double kPound = 453.59237;
constexpr double kPoundForce = 4.4482216152605;
constexpr double kHorsePower = 550.0 * kFoot * kPoundForce;
constexpr double kUsGallon = 231.0 * kInch * kInch * kInch;

// clang-format off
constexpr Unit kUnits[] = {
    {u"g", Quantity::Mass, 1.0, Prefixes::Decimal},
    {u"sg", Quantity::Mass, 1000.0 * kPoundForce / kFoot},
    {u"lbm", Quantity::Mass, kPound},
    {u"u", Quantity::Mass, 1.66053906660e-24, Prefixes::Decimal},
    {u"ozm", Quantity::Mass, kPound / 16.0},
    {u"grain", Quantity::Mass, kPound / 7000.0},
    {u"cwt", Quantity::Mass, 100.0 * kPound},
    {u"shweight", Quantity::Mass, 100.0 * kPound},
    {u"uk_cwt", Quantity::Mass, 112.0 * kPound},
    {u"lcwt", Quantity::Mass, 112.0 * kPound},
    {u"hweight", Quantity::Mass, 112.0 * kPound},
    {u"stone", Quantity::Mass, 14.0 * kPound},
    {u"ton", Quantity::Mass, 2000.0 * kPound},
    {u"uk_ton", Quantity::Mass, 2240.0 * kPound},
    {u"LTON", Quantity::Mass, 2240.0 * kPound},
    {u"brton", Quantity::Mass, 2240.0 * kPound},

    {u"m", Quantity::Length, 1.0, Prefixes::Decimal},
    {u"mi", Quantity::Length, kMile},
    {u"Nmi", Quantity::Length, kNauticalMile},
    {u"in", Quantity::Length, kInch},
    {u"ft", Quantity::Length, kFoot},
    {u"yd", Quantity::Length, kYard},
    {u"ang", Quantity::Length, 1e-10, Prefixes::Decimal},
    {u"ell", Quantity::Length, 45.0 * kInch},
    {u"ly", Quantity::Length, kLightYear, Prefixes::Decimal},
    {u"parsec", Quantity::Length, kParsec},
    {u"pc", Quantity::Length, kParsec},
    {u"Pica", Quantity::Length, kPoint},
    {u"Picapt", Quantity::Length, kPoint},
    {u"pica", Quantity::Length, kInch / 6.0},
    {u"survey_mi", Quantity::Length, 6336000.0 / 3937.0},

    {u"yr", Quantity::Time, 365.25 * 86400.0},
    {u"day", Quantity::Time, 86400.0},
    {u"d", Quantity::Time, 86400.0},
    {u"hr", Quantity::Time, 3600.0},
    {u"mn", Quantity::Time, 60.0},
    {u"min", Quantity::Time, 60.0},
    {u"sec", Quantity::Time, 1.0, Prefixes::Decimal},
    {u"s", Quantity::Time, 1.0, Prefixes::Decimal},

    {u"Pa", Quantity::Pressure, 1.0, Prefixes::Decimal},
    {u"p", Quantity::Pressure, 1.0, Prefixes::Decimal},
    {u"atm", Quantity::Pressure, 101325.0, Prefixes::Decimal},
    {u"at", Quantity::Pressure, 101325.0, Prefixes::Decimal},
    {u"mmHg", Quantity::Pressure, 133.322387415, Prefixes::Decimal},
    {u"psi", Quantity::Pressure, kPoundForce / (kInch * kInch)},
    {u"Torr", Quantity::Pressure, 101325.0 / 760.0},

    {u"N", Quantity::Force, 1.0, Prefixes::Decimal},
    {u"dyn", Quantity::Force, 1e-5, Prefixes::Decimal},
    {u"dy", Quantity::Force, 1e-5, Prefixes::Decimal},
    {u"lbf", Quantity::Force, kPoundForce},
    {u"pond", Quantity::Force, 9.80665e-3, Prefixes::Decimal},

    {u"J", Quantity::Energy, 1.0, Prefixes::Decimal},
    {u"e", Quantity::Energy, 1e-7, Prefixes::Decimal},
    {u"c", Quantity::Energy, 4.184, Prefixes::Decimal},
    {u"cal", Quantity::Energy, 4.1868, Prefixes::Decimal},
    {u"eV", Quantity::Energy, 1.602176634e-19, Prefixes::Decimal},
    {u"ev", Quantity::Energy, 1.602176634e-19, Prefixes::Decimal},
    {u"HPh", Quantity::Energy, kHorsePower * 3600.0},
    {u"hh", Quantity::Energy, kHorsePower * 3600.0},
    {u"Wh", Quantity::Energy, 3600.0, Prefixes::Decimal},
    {u"wh", Quantity::Energy, 3600.0, Prefixes::Decimal},
    // The foot-poundal.
    {u"flb", Quantity::Energy, kFoot * kFoot * kPound / 1000.0},
    {u"BTU", Quantity::Energy, 1055.05585262},
    {u"btu", Quantity::Energy, 1055.05585262},

    {u"W", Quantity::Power, 1.0, Prefixes::Decimal},
    {u"w", Quantity::Power, 1.0, Prefixes::Decimal},
    {u"HP", Quantity::Power, kHorsePower},
    {u"h", Quantity::Power, kHorsePower},
    {u"PS", Quantity::Power, 735.49875},

    {u"T", Quantity::Magnetism, 1.0, Prefixes::Decimal},
    {u"ga", Quantity::Magnetism, 1e-4, Prefixes::Decimal},

    {u"C", Quantity::Temperature, 0.0},
    {u"cel", Quantity::Temperature, 0.0},
    {u"F", Quantity::Temperature, 0.0},
    {u"fah", Quantity::Temperature, 0.0},
    {u"K", Quantity::Temperature, 0.0, Prefixes::Decimal},
    {u"kel", Quantity::Temperature, 0.0, Prefixes::Decimal},
    {u"Rank", Quantity::Temperature, 0.0},
    {u"Reau", Quantity::Temperature, 0.0},

    {u"tsp", Quantity::Volume, kUsGallon / 768.0},
    {u"tspm", Quantity::Volume, 5e-6},
    {u"tbs", Quantity::Volume, kUsGallon / 256.0},
    {u"oz", Quantity::Volume, kUsGallon / 128.0},
    {u"cup", Quantity::Volume, kUsGallon / 16.0},
    {u"pt", Quantity::Volume, kUsGallon / 8.0},
    {u"us_pt", Quantity::Volume, kUsGallon / 8.0},
    {u"uk_pt", Quantity::Volume, 4.54609e-3 / 8.0},
    {u"qt", Quantity::Volume, kUsGallon / 4.0},
    {u"uk_qt", Quantity::Volume, 4.54609e-3 / 4.0},
    {u"gal", Quantity::Volume, kUsGallon},
    {u"uk_gal", Quantity::Volume, 4.54609e-3},
    {u"l", Quantity::Volume, 1e-3, Prefixes::Decimal},
    {u"L", Quantity::Volume, 1e-3, Prefixes::Decimal},
    {u"lt", Quantity::Volume, 1e-3, Prefixes::Decimal},
    {u"ang3", Quantity::Volume, 1e-30, Prefixes::Decimal, 3},
    {u"ang^3", Quantity::Volume, 1e-30, Prefixes::Decimal, 3},
    {u"barrel", Quantity::Volume, 42.0 * kUsGallon},
    {u"bushel", Quantity::Volume, 2150.42 * kInch * kInch * kInch},
    {u"ft3", Quantity::Volume, kFoot * kFoot * kFoot},
    {u"ft^3", Quantity::Volume, kFoot * kFoot * kFoot},
    {u"in3", Quantity::Volume, kInch * kInch * kInch},
    {u"in^3", Quantity::Volume, kInch * kInch * kInch},
    {u"ly3", Quantity::Volume, kLightYear * kLightYear * kLightYear, Prefixes::Decimal, 3},
    {u"ly^3", Quantity::Volume, kLightYear * kLightYear * kLightYear, Prefixes::Decimal, 3},
    {u"m3", Quantity::Volume, 1.0, Prefixes::Decimal, 3},
    {u"m^3", Quantity::Volume, 1.0, Prefixes::Decimal, 3},
    {u"mi3", Quantity::Volume, kMile * kMile * kMile},
    {u"mi^3", Quantity::Volume, kMile * kMile * kMile},
    {u"yd3", Quantity::Volume, kYard * kYard * kYard},
    {u"yd^3", Quantity::Volume, kYard * kYard * kYard},
    {u"Nmi3", Quantity::Volume, kNauticalMile * kNauticalMile * kNauticalMile},
    {u"Nmi^3", Quantity::Volume, kNauticalMile * kNauticalMile * kNauticalMile},
    {u"Pica3", Quantity::Volume, kPoint * kPoint * kPoint},
    {u"Pica^3", Quantity::Volume, kPoint * kPoint * kPoint},
    {u"Picapt3", Quantity::Volume, kPoint * kPoint * kPoint},
    {u"Picapt^3", Quantity::Volume, kPoint * kPoint * kPoint},
    // The register ton of 100 cubic feet, the measurement ton of 40.
    {u"GRT", Quantity::Volume, 100.0 * kFoot * kFoot * kFoot},
    {u"regton", Quantity::Volume, 100.0 * kFoot * kFoot * kFoot},
    {u"MTON", Quantity::Volume, 40.0 * kFoot * kFoot * kFoot},

    {u"uk_acre", Quantity::Area, 4840.0 * kYard * kYard},
    {u"us_acre", Quantity::Area, 43560.0 * (1200.0 / 3937.0) * (1200.0 / 3937.0)},
    {u"ang2", Quantity::Area, 1e-20, Prefixes::Decimal, 2},
    {u"ang^2", Quantity::Area, 1e-20, Prefixes::Decimal, 2},
    {u"ar", Quantity::Area, 100.0, Prefixes::Decimal},
    {u"ft2", Quantity::Area, kFoot * kFoot},
    {u"ft^2", Quantity::Area, kFoot * kFoot},
    {u"ha", Quantity::Area, 10000.0},
    {u"in2", Quantity::Area, kInch * kInch},
    {u"in^2", Quantity::Area, kInch * kInch},
    {u"ly2", Quantity::Area, kLightYear * kLightYear, Prefixes::Decimal, 2},
    {u"ly^2", Quantity::Area, kLightYear * kLightYear, Prefixes::Decimal, 2},
    {u"m2", Quantity::Area, 1.0, Prefixes::Decimal, 2},
    {u"m^2", Quantity::Area, 1.0, Prefixes::Decimal, 2},
    {u"Morgen", Quantity::Area, 2500.0},
    {u"mi2", Quantity::Area, kMile * kMile},
    {u"mi^2", Quantity::Area, kMile * kMile},
    {u"Nmi2", Quantity::Area, kNauticalMile * kNauticalMile},
    {u"Nmi^2", Quantity::Area, kNauticalMile * kNauticalMile},
    {u"Pica2", Quantity::Area, kPoint * kPoint},
    {u"Pica^2", Quantity::Area, kPoint * kPoint},
    {u"Picapt2", Quantity::Area, kPoint * kPoint},
    {u"Picapt^2", Quantity::Area, kPoint * kPoint},
    {u"yd2", Quantity::Area, kYard * kYard},
    {u"yd^2", Quantity::Area, kYard * kYard},

    {u"bit", Quantity::Information, 1.0, Prefixes::DecimalOrBinary},
    {u"byte", Quantity::Information, 8.0, Prefixes::DecimalOrBinary},

    // The Admiralty knot of 6,080 feet an hour.
    {u"admkn", Quantity::Speed, 6080.0 * kFoot / 3600.0},
    {u"kn", Quantity::Speed, kNauticalMile / 3600.0},
    {u"m/h", Quantity::Speed, 1.0 / 3600.0, Prefixes::Decimal},
    {u"m/hr", Quantity::Speed, 1.0 / 3600.0, Prefixes::Decimal},
    {u"m/s", Quantity::Speed, 1.0, Prefixes::Decimal},
    {u"m/sec", Quantity::Speed, 1.0, Prefixes::Decimal},
    {u"mph", Quantity::Speed, kMile / 3600.0},
};

struct Prefix {
    std::u16string_view symbol;
    double factor;
    bool binary = false;
};

// Two-letter prefixes first, so that "da" is not read as "d" before a unit "a…".
constexpr Prefix kPrefixes[] = {
    {u"ki", 1024.0, true}, {u"Mi", 1048576.0, true}, {u"Gi", 1073741824.0, true},
    {u"Ti", 1099511627776.0, true}, {u"Pi", 1125899906842624.0, true}, {u"Ei", 1152921504606846976.0, true},
    {u"Zi", 1180591620717411303424.0, true}, {u"Yi", 1208925819614629174706176.0, true},
    {u"da", 1e1},
    {u"Y", 1e24}, {u"Z", 1e21}, {u"E", 1e18}, {u"P", 1e15}, {u"T", 1e12}, {u"G", 1e9}, {u"M", 1e6},
    {u"k", 1e3}, {u"h", 1e2}, {u"e", 1e1}, {u"d", 1e-1}, {u"c", 1e-2}, {u"m", 1e-3}, {u"u", 1e-6},
    {u"n", 1e-9}, {u"p", 1e-12}, {u"f", 1e-15}, {u"a", 1e-18}, {u"z", 1e-21}, {u"y", 1e-24},
};
// clang-format on

const Unit* unitNamed(std::u16string_view symbol) {
    for (const Unit& unit : kUnits)
        if (unit.symbol == symbol) return &unit;
    return nullptr;
}

// The unit a symbol names and the prefix's scale on its factor; false for a symbol not known.
bool readUnit(std::u16string_view symbol, const Unit** unit, double* scale) {
    *scale = 1.0;
    if ((*unit = unitNamed(symbol))) return true;
    for (const Prefix& prefix : kPrefixes) {
        if (symbol.size() <= prefix.symbol.size() || !symbol.starts_with(prefix.symbol)) continue;
        const Unit* named = unitNamed(symbol.substr(prefix.symbol.size()));
        if (!named || named->prefixes == Prefixes::None) continue;
        if (prefix.binary && named->prefixes != Prefixes::DecimalOrBinary) continue;
        *unit = named;
        *scale = std::pow(prefix.factor, named->power);
        return true;
    }
    return false;
}

// A temperature in kelvin, and back; the prefix scales kelvin only.
double toKelvin(std::u16string_view symbol, double value) {
    if (symbol == u"C" || symbol == u"cel") return value + 273.15;
    if (symbol == u"F" || symbol == u"fah") return (value - 32.0) * 5.0 / 9.0 + 273.15;
    if (symbol == u"Rank") return value * 5.0 / 9.0;
    if (symbol == u"Reau") return value * 1.25 + 273.15;
    return value;
}

double fromKelvin(std::u16string_view symbol, double kelvin) {
    if (symbol == u"C" || symbol == u"cel") return kelvin - 273.15;
    if (symbol == u"F" || symbol == u"fah") return (kelvin - 273.15) * 9.0 / 5.0 + 32.0;
    if (symbol == u"Rank") return kelvin * 9.0 / 5.0;
    if (symbol == u"Reau") return (kelvin - 273.15) * 0.8;
    return kelvin;
}

}  // namespace

KernelResult Convert(double value, std::u16string_view from, std::u16string_view to) {
    const Unit* source = nullptr;
    const Unit* target = nullptr;
    double sourceScale = 1.0, targetScale = 1.0;
    if (!readUnit(from, &source, &sourceScale) || !readUnit(to, &target, &targetScale) ||
        source->quantity != target->quantity)
        return Failure(ErrorNA);
    if (source->quantity == Quantity::Temperature)
        return Checked(fromKelvin(target->symbol, toKelvin(source->symbol, value * sourceScale)) / targetScale);
    // The same unit, prefixes and all, gives the value back as it is.
    if (source == target && sourceScale == targetScale) return Checked(value);
    return Checked(value * (source->factor * sourceScale) / (target->factor * targetScale));
}

}  // namespace tsr::FunctionKernels
