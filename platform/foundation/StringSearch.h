#pragma once
// Finding one string in another the way the platform's string search does: by UTF-16 code unit,
// optionally without regard to case (simple one-to-one folding, so a match is exactly as long as
// the sought text) and optionally the last match instead of the first.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tsr::text {

enum StringSearchOptions : uint32_t {
    kStringSearchCaseInsensitive = 1u << 0,
    kStringSearchBackwards = 1u << 2,
};

inline constexpr size_t kStringNotFound = std::u16string_view::npos;

// The location of the first (with kStringSearchBackwards the last) occurrence of the needle in the
// haystack; kStringNotFound when there is none, and for an empty needle.
size_t FindString(std::u16string_view haystack, std::u16string_view needle, uint32_t options);

}  // namespace tsr::text
