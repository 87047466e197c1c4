/*
 * Answers exact lookups along one column or row by binary search over sorted lists built from its
 * key cells on the first request. Find reports a match, or the lack of one, only when no position
 * needing evaluation could come first; otherwise it leaves the lookup to the caller's walk. The
 * lists stay in m_lines until ForgetAt or Clear drops them, so a changed cell must be reported
 * before the next Find.
 */
#include "engine/spreadsheet/ExactLookupIndex.h"

#include <algorithm>
#include <cmath>

namespace tsr {

ExactLookupIndex::Answer ExactLookupIndex::Find(bool vertical, uint32_t line, uint32_t count, uint32_t first,
                                                uint32_t last, KeyValue key, const KeyReader& read,
                                                uint32_t* position) {
    // Not a number compares equal to everything: only the walk answers for it.
    if ((key.kind != KeyValue::Number && key.kind != KeyValue::Logical) || std::isnan(key.number)) return Answer::Walk;
    // Once the line is indexed, later calls ignore count and read.
    auto [entry, made] = m_lines.try_emplace(LineKey(vertical, line));
    Line& indexed = entry->second;
    // Positions past the stored extent stay empty while the line is kept: a cell stored there
    // would have dropped it.
    if (made) {
        for (uint32_t at = 0; at < count; ++at) {
            const KeyValue value = read(at);
            switch (value.kind) {
                case KeyValue::Number:
                    if (std::isnan(value.number)) indexed.needsWalk.push_back(at);
                    // Zero and minus zero are one value.
                    else indexed.numbers.emplace_back(value.number == 0.0 ? 0.0 : value.number, at);
                    break;
                case KeyValue::Logical: indexed.logicals.emplace_back(value.number, at); break;
                case KeyValue::NeedsWalk: indexed.needsWalk.push_back(at); break;
                case KeyValue::Nothing: break;
            }
        }
        std::sort(indexed.numbers.begin(), indexed.numbers.end());
        std::sort(indexed.logicals.begin(), indexed.logicals.end());
    }
    const auto& values = key.kind == KeyValue::Number ? indexed.numbers : indexed.logicals;
    const double wanted = key.number == 0.0 ? 0.0 : key.number;
    // Pairs order by value, then position, so this lands on the first equal value at or after
    // first: with 5 at positions 2 and 7 and first 3, it finds (5, 7).
    auto match = std::lower_bound(values.begin(), values.end(), std::make_pair(wanted, first));
    const bool found = match != values.end() && match->first == wanted && match->second <= last;
    const uint32_t end = found ? match->second : last;
    // needsWalk was filled in ascending order, so it needs no sort. With a match at 7 and first 3,
    // an entry at 4 forces the walk, while one at 9 does not.
    auto walk = std::lower_bound(indexed.needsWalk.begin(), indexed.needsWalk.end(), first);
    if (walk != indexed.needsWalk.end() && *walk <= end) return Answer::Walk;
    if (!found) return Answer::NotFound;
    *position = match->second;
    return Answer::Found;
}

void ExactLookupIndex::ForgetAt(uint32_t column, uint32_t row) {
    if (m_lines.empty()) return;
    m_lines.erase(LineKey(true, column));
    m_lines.erase(LineKey(false, row));
}

}  // namespace tsr
