#pragma once
// The entries of the application's compiled string tables and the look-up they share: each table
// is an array sorted by key, checked so at compile time.
#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace tsr::stringtable {

struct StringTableEntry {
    std::u16string_view key;
    std::u16string_view text;
};

constexpr bool IsSortedByKey(std::span<const StringTableEntry> table) {
    return std::is_sorted(table.begin(), table.end(),
                          [](const StringTableEntry& a, const StringTableEntry& b) { return a.key < b.key; });
}

inline std::optional<std::u16string_view> LookupSorted(std::span<const StringTableEntry> table,
                                                       std::u16string_view key) {
    const auto found = std::lower_bound(table.begin(), table.end(), key,
                                        [](const StringTableEntry& e, std::u16string_view k) { return e.key < k; });
    if (found == table.end() || found->key != key) return std::nullopt;
    return found->text;
}

}  // namespace tsr::stringtable
