#include "engine/spreadsheet/functions/ComplexFunctions.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/spreadsheet/ErrorCode.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace ComplexFunctions {

namespace {

// A plain decimal number (digits, an optional point, an optional exponent) from the position;
// false when none starts there.
bool readUnsigned(std::u16string_view text, size_t* i, double* value) {
    const size_t start = *i;
    std::string digits;
    bool any = false;
    while (*i < text.size() && text[*i] >= u'0' && text[*i] <= u'9') digits.push_back(char(text[(*i)++])), any = true;
    if (*i < text.size() && text[*i] == u'.') {
        digits.push_back('.');
        ++*i;
        while (*i < text.size() && text[*i] >= u'0' && text[*i] <= u'9')
            digits.push_back(char(text[(*i)++])), any = true;
    }
    if (!any) {
        *i = start;
        return false;
    }
    if (*i < text.size() && (text[*i] == u'e' || text[*i] == u'E')) {
        size_t j = *i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent.push_back(char(text[j++]));
        const size_t first = j;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') exponent.push_back(char(text[j++]));
        if (j == first) return false;
        digits += exponent;
        *i = j;
    }
    *value = std::strtod(digits.c_str(), nullptr);
    return std::isfinite(*value);
}

bool isSuffix(char16_t c) { return c == u'i' || c == u'j'; }

// A part written to 15 significant digits, an exponent as "E+20".
std::u16string partText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    std::u16string text;
    for (const char* p = buffer; *p; ++p) text.push_back(char16_t(*p));
    if (text == u"-0") text = u"0";
    return text;
}

}  // namespace

bool Parse(std::u16string_view text, Complex* value, char16_t* suffix) {
    *value = Complex{};
    *suffix = 0;
    if (text.empty()) return true;
    size_t i = 0;
    double sign = 1.0;
    if (text[i] == u'+' || text[i] == u'-') sign = text[i++] == u'-' ? -1.0 : 1.0;
    double first = 1.0;
    const bool hasFirst = readUnsigned(text, &i, &first);
    if (i == text.size()) {
        // A plain number, its real part.
        if (!hasFirst) return false;
        value->real = sign * first;
        return true;
    }
    if (isSuffix(text[i]) && i + 1 == text.size()) {
        // "4i", "-i": an imaginary part alone.
        value->imaginary = sign * first;
        *suffix = text[i];
        return true;
    }
    if (!hasFirst || (text[i] != u'+' && text[i] != u'-')) return false;
    value->real = sign * first;
    const double second = text[i++] == u'-' ? -1.0 : 1.0;
    double coefficient = 1.0;
    readUnsigned(text, &i, &coefficient);
    if (i + 1 != text.size() || !isSuffix(text[i])) return false;
    value->imaginary = second * coefficient;
    *suffix = text[i];
    return true;
}

std::u16string Format(const Complex& value, char16_t suffix) {
    const char16_t unit = suffix ? suffix : u'i';
    if (value.imaginary == 0.0) return partText(value.real);
    std::u16string text;
    if (value.real != 0.0) text = partText(value.real);
    const double b = value.imaginary;
    if (b > 0.0 && !text.empty()) text.push_back(u'+');
    if (b == 1.0) text.push_back(unit);
    else if (b == -1.0) text += std::u16string(u"-") + unit;
    else text += partText(b) + unit;
    return text;
}

}  // namespace ComplexFunctions

namespace {

using ComplexFunctions::Complex;

enum : int32_t {
    kComplex = 1102,
    kImAbs = 1030,
    kImaginary = 1031,
    kImArgument = 1032,
    kImConjugate = 1033,
    kImCos = 1034,
    kImDiv = 1035,
    kImExp = 1036,
    kImLn = 1037,
    kImLog10 = 1038,
    kImLog2 = 1039,
    kImPower = 1040,
    kImProduct = 1041,
    kImReal = 1042,
    kImSin = 1043,
    kImSqrt = 1044,
    kImSub = 1045,
    kImSum = 1046,
};

constexpr FamilyMember kComplexFamily[] = {
    {kComplex, NewFamilyHandler<ComplexFunctionHandler>},     {kImAbs, NewFamilyHandler<ComplexFunctionHandler>},
    {kImaginary, NewFamilyHandler<ComplexFunctionHandler>},   {kImArgument, NewFamilyHandler<ComplexFunctionHandler>},
    {kImConjugate, NewFamilyHandler<ComplexFunctionHandler>}, {kImCos, NewFamilyHandler<ComplexFunctionHandler>},
    {kImDiv, NewFamilyHandler<ComplexFunctionHandler>},       {kImExp, NewFamilyHandler<ComplexFunctionHandler>},
    {kImLn, NewFamilyHandler<ComplexFunctionHandler>},        {kImLog10, NewFamilyHandler<ComplexFunctionHandler>},
    {kImLog2, NewFamilyHandler<ComplexFunctionHandler>},      {kImPower, NewFamilyHandler<ComplexFunctionHandler>},
    {kImProduct, NewFamilyHandler<ComplexFunctionHandler>},   {kImReal, NewFamilyHandler<ComplexFunctionHandler>},
    {kImSin, NewFamilyHandler<ComplexFunctionHandler>},       {kImSqrt, NewFamilyHandler<ComplexFunctionHandler>},
    {kImSub, NewFamilyHandler<ComplexFunctionHandler>},       {kImSum, NewFamilyHandler<ComplexFunctionHandler>},
};

// The call's complex arguments read in turn, their suffixes agreeing.
struct ComplexReader {
    const FunctionCall& call;
    char16_t suffix = 0;

    bool Read(size_t index, Complex* value) {
        const std::u16string text = ArgumentValues::Text(call.At(index), call.stack, call.row, call.column, call.error);
        if (Failed(call)) return false;
        char16_t own = 0;
        if (!ComplexFunctions::Parse(text, value, &own)) {
            call.error->SetErrorType(ErrorNum);
            return false;
        }
        if (own && suffix && own != suffix) {
            call.error->SetErrorType(ErrorValue);
            return false;
        }
        if (own) suffix = own;
        return true;
    }
};

double modulus(const Complex& z) { return std::hypot(z.real, z.imaginary); }
double argument(const Complex& z) { return std::atan2(z.imaginary, z.real); }

Complex polar(double r, double theta) { return {r * std::cos(theta), r * std::sin(theta)}; }

// The complex result of a text-valued function; false with the error in the holder.
bool complexResult(int32_t function, const FunctionCall& call, Complex* result, char16_t* suffix) {
    ComplexReader reader{call};
    Complex z;
    const auto fail = [&](int32_t code) {
        call.error->SetErrorType(code);
        return false;
    };
    switch (function) {
        case kComplex: {
            const double a = ArgumentValues::Number(call.At(0), call.stack, call.row, call.column, call.error);
            const double b = ArgumentValues::Number(call.At(1), call.stack, call.row, call.column, call.error);
            std::u16string unit = u"i";
            if (call.Has(2) && call.At(2))
                unit = ArgumentValues::Text(call.At(2), call.stack, call.row, call.column, call.error);
            if (Failed(call)) return false;
            if (unit.empty()) unit = u"i";
            if (unit != u"i" && unit != u"j") return fail(ErrorValue);
            *result = {a, b};
            *suffix = unit[0];
            return true;
        }
        case kImSum:
        case kImProduct: {
            bool first = true;
            for (size_t i = 0; i < call.Count(); ++i) {
                // The empty cells of a range are passed over.
                if (!call.At(i)) continue;
                WorksheetError typeError;
                if (call.At(i)->GetBaseType(call.stack, &typeError) == CellBase::CellTypeEmpty) continue;
                if (!reader.Read(i, &z)) return false;
                if (first) *result = z;
                else if (function == kImSum) *result = {result->real + z.real, result->imaginary + z.imaginary};
                else
                    *result = {result->real * z.real - result->imaginary * z.imaginary,
                               result->real * z.imaginary + result->imaginary * z.real};
                first = false;
            }
            *suffix = reader.suffix;
            return true;
        }
        case kImSub:
        case kImDiv: {
            Complex w;
            if (!reader.Read(0, &z) || !reader.Read(1, &w)) return false;
            *suffix = reader.suffix;
            if (function == kImSub) {
                *result = {z.real - w.real, z.imaginary - w.imaginary};
                return true;
            }
            const double d = w.real * w.real + w.imaginary * w.imaginary;
            if (d == 0.0) return fail(ErrorNum);
            *result = {(z.real * w.real + z.imaginary * w.imaginary) / d,
                       (z.imaginary * w.real - z.real * w.imaginary) / d};
            return true;
        }
        case kImPower: {
            if (!reader.Read(0, &z)) return false;
            const double n = ArgumentValues::Number(call.At(1), call.stack, call.row, call.column, call.error);
            if (Failed(call)) return false;
            *suffix = reader.suffix;
            const double r = modulus(z);
            if (r == 0.0) {
                if (!(n > 0.0)) return fail(ErrorNum);
                *result = {};
                return true;
            }
            *result = polar(std::pow(r, n), n * argument(z));
            return true;
        }
        default: break;
    }
    if (!reader.Read(0, &z)) return false;
    *suffix = reader.suffix;
    switch (function) {
        case kImConjugate: *result = {z.real, -z.imaginary}; return true;
        case kImCos:
            *result = {std::cos(z.real) * std::cosh(z.imaginary), -std::sin(z.real) * std::sinh(z.imaginary)};
            return true;
        case kImSin:
            *result = {std::sin(z.real) * std::cosh(z.imaginary), std::cos(z.real) * std::sinh(z.imaginary)};
            return true;
        case kImExp: *result = polar(std::exp(z.real), z.imaginary); return true;
        case kImSqrt: *result = polar(std::sqrt(modulus(z)), argument(z) / 2.0); return true;
        case kImLn:
        case kImLog10:
        case kImLog2: {
            const double r = modulus(z);
            if (r == 0.0) return fail(ErrorNum);
            const double base = function == kImLn ? 1.0 : std::log(function == kImLog10 ? 10.0 : 2.0);
            *result = {std::log(r) / base, argument(z) / base};
            return true;
        }
        default: return fail(ErrorName);
    }
}

}  // namespace

double ComplexFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    ComplexReader reader{call};
    Complex z;
    if (!reader.Read(0, &z)) return 0.0;
    switch (m_eFunction) {
        case kImAbs: return modulus(z);
        case kImaginary: return z.imaginary;
        case kImReal: return z.real;
        case kImArgument:
            if (z.real == 0.0 && z.imaginary == 0.0) {
                call.error->SetErrorType(ErrorDivZero);
                return 0.0;
            }
            return argument(z);
        default: call.error->SetInvalidValue(); return 0.0;
    }
}

std::u16string ComplexFunctionHandler::ComputeText(const FunctionCall& call, CollectedArgumentIterator*) {
    Complex result;
    char16_t suffix = 0;
    if (!complexResult(m_eFunction, call, &result, &suffix)) return std::u16string();
    if (!std::isfinite(result.real) || !std::isfinite(result.imaginary)) {
        call.error->SetErrorType(ErrorNum);
        return std::u16string();
    }
    return ComplexFunctions::Format(result, suffix);
}

namespace FunctionFamilies {

Ref<FunctionHandler> newComplexFunctionHandler(const FunctionRegistration& registration) {
    return NewMemberHandler(kComplexFamily, registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
