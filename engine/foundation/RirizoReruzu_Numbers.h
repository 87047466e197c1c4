#pragma once
// The engine's locale values (separators, default date order and formats), rounding, floating-point
// comparison and number text. Every parser and formatter of the engine reads the separators from
// here rather than from the machine's locale; the application sets them at start-up.
#include <cstdint>
#include <string>

#include "platform/foundation/String.h"

namespace tsr {
class ObjectRef;
}

namespace tsr::RirizoReruzu {

// Exact powers of ten: every one up to 10^22 is representable.
inline constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// --- locale values -------------------------------------------------------------------------------
char16_t get_cDateSeparator1();
void set_cDateSeparator1(char16_t c);
char16_t get_cDateSeparator2();
void set_cDateSeparator2(char16_t c);
char16_t get_cDecimalSeparator();
void set_cDecimalSeparator(char16_t c);
char16_t get_cThousandSeparator();
void set_cThousandSeparator(char16_t c);
char16_t get_cListSeparator();
void set_cListSeparator(char16_t c);
int32_t get_eDefaultDateOrderType();
void set_eDefaultDateOrderType(int32_t type);
int32_t get_eDefaultDateFormatType();
void set_eDefaultDateFormatType(int32_t type);
int32_t get_eDefaultTimeFormatType();
void set_eDefaultTimeFormatType(int32_t type);
bool get_bFastOrLean();
void set_bFastOrLean(bool flag);

void SetLocaleSettings(char16_t dateSeparator1, char16_t dateSeparator2, char16_t decimalSeparator,
                       char16_t thousandSeparator, char16_t listSeparator);
char16_t GetListSeparator();
// The machine's defaults; each pointer that is not null receives one. Nothing is stored.
void GetDefaultLocalSettings(char16_t* dateSeparator1, char16_t* dateSeparator2, char16_t* decimalSeparator,
                             char16_t* thousandSeparator, char16_t* listSeparator);
void SetDefaultDateTimeFormats(int32_t dateFormatType, int32_t timeFormatType);
int32_t GetDefaultDateFormatType();
int32_t GetDefaultTimeFormatType();
void SetFastOrLean(bool flag);
bool GetFastOrLean();

// The separators derived from a short-date text and a decimal separator, as GetDefaultLocalSettings
// derives them from the machine's locale.
void DeriveLocalSettings(std::u16string_view shortDateText, char16_t localeDecimal, char16_t localeGrouping,
                         char16_t* dateSeparator1, char16_t* dateSeparator2, char16_t* decimalSeparator,
                         char16_t* thousandSeparator, char16_t* listSeparator);

// --- rounding and comparison ---------------------------------------------------------------------
double Round(double value, int32_t decimalPlaces);
double RoundDown(double value, int32_t decimalPlaces);
double RoundUp(double value, int32_t decimalPlaces);
int32_t CompareDoubles(double a, double b);
bool DoubleIsZero(double value);
int32_t CompareDoublesWithDP(double a, double b, int32_t decimalPlaces);
int32_t CompareBooleans(bool a, bool b);

// --- integer text --------------------------------------------------------------------------------
// The format takes exactly one integer conversion (%d, %i, %u, %x, %X, %o, %c with flags, width and
// precision) besides any "%%"; a null format, or one asking for anything else, yields an empty text
// (a format is never handed to the C formatter with arguments it does not match).
void FormatIntString_(ObjectRef* holder, const String* format, int32_t value);
void FormatIntStringLiteral_(ObjectRef* holder, const String* format, int32_t value);
Ref<MutableString> IntString(const String* format, int32_t value);
Ref<MutableString> IntStringLiteral(const String* format, int32_t value);
void IntToString_(ObjectRef* holder, int32_t value, int32_t digits);
Ref<MutableString> IntToString(int32_t value, int32_t digits);

// --- floating-point text -------------------------------------------------------------------------
double DoubleValue(const String* string);
// The format takes exactly one floating-point conversion (%f, %F, %e, %E, %g, %G, %a, %A, with
// flags, width, precision and an optional l) besides any "%%"; a null format, or one asking for
// anything else, yields an empty text. A null target is left alone.
void FormatDoubleStringEx_(MutableString* target, const String* format, double value, bool localize);
void FormatDoubleStringLiteralEx(MutableString* target, const String* format, double value, bool localize);
void FormatDoubleStringWithDecimalPlacesEx(MutableString* target, double value, int32_t decimalPlaces, bool localize);
void FormatDoubleStringWithDecimalPlaces(MutableString* target, double value, int32_t decimalPlaces);
void FormatDoubleStringEx(MutableString* target, double value, bool localize);
void FormatDoubleString(MutableString* target, double value);
// The texts the two above write, appended to `out` instead (no string object is made).
void AppendDoubleStringWithDecimalPlaces(std::u16string& out, double value, int32_t decimalPlaces, bool localize);
void AppendDoubleString(std::u16string& out, double value, bool localize);
void FormatDoubleAsEngineeringString(MutableString* target, double value);
Ref<MutableString> DoubleString(double value);
// The shortest text that reads back as exactly the same double, whatever the engine's separators:
// "." for the decimal point and an exponent where it is shorter ("0.1", "1e-15", "1e+21"); zero
// of either sign is "0". False, with nothing appended, for NaN and infinities.
bool AppendShortestDoubleString(std::u16string& out, double value);
void AddThousandSeparators(MutableString* target);
void AddThousandSeparators(std::u16string& text);
// The same with the separators given, for a library that keeps its own locale values.
void AddThousandSeparatorsWith(std::u16string& text, char16_t decimalSeparator, char16_t thousandSeparator);

}  // namespace tsr::RirizoReruzu
