#include "engine/foundation/RirizoReruzu_Numbers.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Dates.h"

namespace tsr::RirizoReruzu {

namespace {

struct LocaleValues {
    char16_t dateSeparator1 = u'/';
    char16_t dateSeparator2 = u'-';
    char16_t decimalSeparator = u'.';
    char16_t thousandSeparator = u',';
    char16_t listSeparator = u',';
    int32_t defaultDateOrderType = 1;
    int32_t defaultDateFormatType = 0;
    int32_t defaultTimeFormatType = 0;
    bool fastOrLean = false;
};

LocaleValues& Values() {
    static LocaleValues values;
    return values;
}


// 2^52: from here on every double is a whole number, and adding the half-unit nudge would round
// odd ones to the next even number (2^52 + 1 would come back as 2^52 + 2).
constexpr double kWholeBound = 4503599627370496.0;

// Scales, nudges and truncates through a signed 64-bit integer. A value that is not finite, or whose
// scaled magnitude has no fraction left at that scale, comes back unchanged instead of being
// nudged or clamped to the integer limit.
double ScaleAndTruncate(double value, int32_t decimalPlaces, int32_t maxPlaces, double addend) {
    double factor = 1.0;
    double scaled = value;
    if (decimalPlaces >= 1) {
        factor = kPowersOfTen[std::min(decimalPlaces, maxPlaces)];
        scaled = value * factor;
    }
    if (!std::isfinite(scaled) || std::fabs(scaled) >= kWholeBound) return value;
    scaled += scaled > 0.0 ? addend : -addend;
    const double whole = static_cast<double>(SaturatingCast<int64_t>(scaled));
    return decimalPlaces >= 1 ? whole / factor : whole;
}

}  // namespace

char16_t get_cDateSeparator1() { return Values().dateSeparator1; }
void set_cDateSeparator1(char16_t c) { Values().dateSeparator1 = c; }
char16_t get_cDateSeparator2() { return Values().dateSeparator2; }
void set_cDateSeparator2(char16_t c) { Values().dateSeparator2 = c; }
char16_t get_cDecimalSeparator() { return Values().decimalSeparator; }
void set_cDecimalSeparator(char16_t c) { Values().decimalSeparator = c; }
char16_t get_cThousandSeparator() { return Values().thousandSeparator; }
void set_cThousandSeparator(char16_t c) { Values().thousandSeparator = c; }
char16_t get_cListSeparator() { return Values().listSeparator; }
void set_cListSeparator(char16_t c) { Values().listSeparator = c; }
int32_t get_eDefaultDateOrderType() { return Values().defaultDateOrderType; }
void set_eDefaultDateOrderType(int32_t type) { Values().defaultDateOrderType = type; }
int32_t get_eDefaultDateFormatType() { return Values().defaultDateFormatType; }
void set_eDefaultDateFormatType(int32_t type) { Values().defaultDateFormatType = type; }
int32_t get_eDefaultTimeFormatType() { return Values().defaultTimeFormatType; }
void set_eDefaultTimeFormatType(int32_t type) { Values().defaultTimeFormatType = type; }
bool get_bFastOrLean() { return Values().fastOrLean; }
void set_bFastOrLean(bool flag) { Values().fastOrLean = flag; }

void SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
                       char16_t thousandSeparator, char16_t listSeparator) {
    LocaleValues& v = Values();
    v.dateSeparator1 = dateSeparator1;
    v.dateSeparator2 = dateSeparator2;
    v.decimalSeparator = decimalSeparator;
    v.thousandSeparator = thousandSeparator;
    v.listSeparator = listSeparator;
    ResetCalendars();
    ResetDateFormatters();
}

char16_t GetListSeparator() { return Values().listSeparator; }

void DeriveLocalSettings(std::u16string_view shortDateText, char16_t localeDecimal, char16_t localeGrouping,
                         char16_t* dateSeparator1, char16_t* dateSeparator2, char16_t* decimalSeparator,
                         char16_t* thousandSeparator, char16_t* listSeparator) {
    char16_t first = u'/';
    for (char16_t c : shortDateText) {
        if (c < u'0' || c > u'9') {
            first = c;
            break;
        }
    }
    if (dateSeparator1) *dateSeparator1 = first;
    if (dateSeparator2) *dateSeparator2 = first == u'-' ? u'/' : u'-';
    if (decimalSeparator) *decimalSeparator = localeDecimal;
    if (thousandSeparator) *thousandSeparator = localeGrouping;
    if (listSeparator) *listSeparator = localeDecimal == u',' ? u';' : u',';
}

void SetDefaultDateTimeFormats(int32_t dateFormatType, int32_t timeFormatType) {
    Values().defaultDateFormatType = dateFormatType;
    Values().defaultTimeFormatType = timeFormatType;
}

int32_t GetDefaultDateFormatType() { return Values().defaultDateFormatType; }
int32_t GetDefaultTimeFormatType() { return Values().defaultTimeFormatType; }
void SetFastOrLean(bool flag) { Values().fastOrLean = flag; }
bool GetFastOrLean() { return Values().fastOrLean; }

double Round(double value, int32_t decimalPlaces) { return ScaleAndTruncate(value, decimalPlaces, 20, 0.5); }

double RoundDown(double value, int32_t decimalPlaces) { return ScaleAndTruncate(value, decimalPlaces, 10, 1e-11); }

double RoundUp(double value, int32_t decimalPlaces) {
    double r = RoundDown(value, decimalPlaces);
    const double unit = std::pow(10.0, -static_cast<double>(decimalPlaces));
    if (r > 0.0) {
        if (r < value) r += unit;
    } else if (r > value) {
        r -= unit;
    } else if (r == 0.0 && r < value) {
        r += unit;
    }
    return r;
}

int32_t CompareDoubles(double a, double b) {
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

bool DoubleIsZero(double value) { return CompareDoubles(value, 0.0) == 0; }

int32_t CompareDoublesWithDP(double a, double b, int32_t decimalPlaces) {
    // The integer parts are compared whole rather than through a 32-bit integer: the answers are
    // the same within the 32-bit range, and payments or totals beyond it still compare correctly.
    const double ia = std::trunc(a);
    const double ib = std::trunc(b);
    if (ia < ib) return -1;
    if (ia > ib) return 1;
    if (decimalPlaces < 1) return 0;
    double fa = a - ia;
    double fb = b - ib;
    // Not a number (or infinity minus itself) compares equal to everything, as in CompareDoubles.
    if (std::isnan(fa) || std::isnan(fb)) return 0;
    for (int32_t n = decimalPlaces; n > 0; n -= 9) {
        // Equal fractions stay equal through every later block of digits.
        if (fa == fb) return 0;
        const double scale = kPowersOfTen[std::min(n, 9)];
        fa *= scale;
        fb *= scale;
        const int32_t da = SaturatingCast<int32_t>(fa);
        const int32_t db = SaturatingCast<int32_t>(fb);
        if (da < db) return -1;
        if (da > db) return 1;
        fa -= da;
        fb -= db;
    }
    return 0;
}

int32_t CompareBooleans(bool a, bool b) {
    if (!a && b) return -1;
    if (a && !b) return 1;
    return 0;
}

}  // namespace tsr::RirizoReruzu
