#pragma once
// The universal measure of the spreadsheet drawing vocabulary: lengths written in English metric
// units (914400 to the inch), converted to inches. The holder is never made; its simple-type base
// stands outside the element classes.
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

// The base of the simple-type holders: no behaviour of its own.
class DML_22_9_ST_Base : public Object {};

class SML_ST_UniversalMeasure : public DML_22_9_ST_Base {
public:
    static constexpr double kEmuPerInch = 914400.0;

    // The leading integer of the text (blanks skipped, a sign taken, digits up to the first other
    // character, clamped to 32 bits), in inches; a null or non-numeric text gives 0. The unit
    // suffix and any fraction are not read: "2.5in" is 2 EMU.
    static double ToLogicalUnit(const String* text);
    // The reverse conversion is not provided: null for every value.
    static Ref<String> FromLogicalUnit(double value);
};

}  // namespace tsr
