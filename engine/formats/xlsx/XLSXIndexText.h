#pragma once
// Indexes and counts held as decimal attribute text in the parts of a workbook package (style
// indexes, shared-string indexes, group indexes). They are read as the platform reads integers
// (leading blanks and a sign, then digits up to the first other character; no digit reads 0),
// except that a negative value or one past the signed 32-bit range is no index: it reads as
// kXLSXNoIndex instead of a wrapped or clipped number that would point at some other entry.
#include <cstdint>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {

inline constexpr uint32_t kXLSXNoIndex = 0xFFFFFFFFu;

// kXLSXNoIndex for null.
uint32_t XLSXIndexFromText(const String* text);
uint32_t XLSXIndexFromText(std::u16string_view text);

}  // namespace tsr
