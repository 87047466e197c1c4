#pragma once
// The reference texts of ADDRESS, apart from argument handling.
#include <cstdint>
#include <string>
#include <string_view>

namespace tsr::LookupOperations {

// The reference text of a 1-based row and column: reference kind 1 (absolute), 2 (absolute row),
// 3 (absolute column), 4 (relative); A1 or R1C1 style; the sheet name in front when present,
// quoted when it needs quotes. "#VALUE!" (the code) for a row or column outside the sheet or a
// kind outside 1..4.
int32_t AddressText(double row, double column, double kind, bool a1, const std::u16string* sheet, std::u16string* out);

// The sheet name as a reference writes it: in single quotes (inner quotes doubled) unless it is
// made only of letters, digits, "_" and ".", and does not begin with a digit.
std::u16string QuoteSheetName(std::u16string_view name);

}  // namespace tsr::LookupOperations
