#pragma once
// Comma-separated text that is produced and forgotten: the workbook fuzz targets write every sheet
// through it, since only the work of producing the text matters to them.
#include <cstdint>

#include "engine/foundation/WSBaseOutputStream.h"

namespace tsr::fuzzing {

class DiscardingCSVSink : public WSBaseOutputStream {
public:
    int32_t WriteData(const void*, uint32_t, uint32_t count) override { return int32_t(count & 0x7FFFFFFF); }
    int32_t WriteANSIString(const String* text) override { return text ? int32_t(text->length()) : 0; }
    int32_t WriteANSIStringLiteral(const String* text) override { return WriteANSIString(text); }
};

}  // namespace tsr::fuzzing
