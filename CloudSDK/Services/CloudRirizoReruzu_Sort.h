#pragma once
// CloudRirizoReruzu: sorting, string range edits, hexadecimal listings and the assertion pair.
//
// The sorts are in-place quicksorts over inclusive ranges and are not stable. A listing that
// arrives sorted or reverse-sorted (as servers send them) still takes n log n comparisons and
// log n nesting.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {
class CloudSortHelper;
}

namespace tsr::CloudRirizoReruzu {

void QuickSortDoublesEx(double* values, uint32_t lo, uint32_t hi);
void QuickSortUINTs(uint32_t* values, uint32_t count);
void QuickSortUINTsEx(uint32_t* values, uint32_t lo, uint32_t hi);
// In the order of sorter->Compare; nothing for a null or empty array.
void QuickSortArray(MutableArray* array, CloudSortHelper* sorter);
// Sorts permutation[lo..hi] by the elements they name; the array is not changed.
void QuickSortArrayEx(const Array* array, uint32_t* permutation, CloudSortHelper* sorter, uint32_t lo, uint32_t hi);
// New element i is old element permutation[i].
void RearrangeArray(MutableArray* array, const uint32_t* permutation);

// The range must lie within the string; one that does not changes nothing.
void DeleteCharactersInRange(MutableString* target, uint32_t location, uint32_t length);
// The range is clipped to the string; a location at or past the end appends; a null
// replacement deletes.
void ReplaceCharactersInRange(MutableString* target, uint32_t location, uint32_t length, const String* replacement);

// 32 bytes a line, at most 32 lines.
Ref<MutableString> BinaryToString(const uint8_t* bytes, uint32_t length);
// Per line: "0x%04x ", "%02x " per byte padded to a full line, the bytes as characters
// (below 32 as "."), "\r\n". Zero bytes per line gives the empty string.
Ref<MutableString> BinaryToStringEx(const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maxLines);

// MatchStringNoCase; the first string is the caller's to give up.
bool MatchStringWithRelease(Ref<String> a, const String* b);
bool MatchStringWithRelease_(Ref<String> a, const String* b);
// The condition when enabled, false otherwise.
bool Verify(bool condition, bool enabled);
// Reports nothing.
void Verify_(bool condition, const char* message);

}  // namespace tsr::CloudRirizoReruzu
