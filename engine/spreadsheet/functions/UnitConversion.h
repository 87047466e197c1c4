#pragma once
// CONVERT's measures: a value in one unit given in another of the same quantity. A unit is named
// by its symbol, letter case counting ("m", "lbm", "ft2", "m^3", "uk_gal"); a metric unit may carry a
// decimal prefix ("km", "mg", "dal", "Gbyte"), and bits and bytes a binary one as well ("kibyte",
// "Mibit"). A prefix on an area or a volume scales its length, so
// "km2" is a million square metres. Temperatures convert with their offsets. "#N/A" for a symbol
// not known or two units of different quantities.
#include <string_view>

#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::FunctionKernels {

KernelResult Convert(double value, std::u16string_view from, std::u16string_view to);

}  // namespace tsr::FunctionKernels
