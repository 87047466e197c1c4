#pragma once
// The complex-number functions, on complex numbers written as text: "3+4i", "-2.5j", "i", "1E-3-i"
// (a number is its real part). Results are written the same way, each part to 15 significant
// digits, a part of 0 and a coefficient of 1 left out ("4i", "8+i", "0"), with the suffix of the
// arguments ("i" unless they use "j"). A text that is no complex number, or arguments mixing the
// two suffixes, give "#NUM!" and "#VALUE!".
#include <cstdint>
#include <string>

#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"
#include "engine/spreadsheet/functions/FunctionCall.h"

namespace tsr {

namespace ComplexFunctions {

struct Complex {
    double real = 0.0;
    double imaginary = 0.0;
};

// The complex number a text writes, and its suffix (0 for none); false when it writes none.
bool Parse(std::u16string_view text, Complex* value, char16_t* suffix);
// The text of a complex number with the suffix.
std::u16string Format(const Complex& value, char16_t suffix);

}  // namespace ComplexFunctions

// COMPLEX, IMCONJUGATE, IMCOS, IMDIV, IMEXP, IMLN, IMLOG10, IMLOG2, IMPOWER, IMPRODUCT, IMSIN,
// IMSQRT, IMSUB and IMSUM answer texts; IMABS, IMAGINARY, IMARGUMENT and IMREAL numbers. IMSUM and
// IMPRODUCT take the cells of ranges as well.
class ComplexFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
    std::u16string ComputeText(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
