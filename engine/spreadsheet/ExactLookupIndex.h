#pragma once
// The key cells of a sheet's columns (and rows) that exact lookups walk, indexed by value on the
// first lookup, so that a lookup costs a search instead of a walk. Only constant numbers and
// logicals are indexed; positions whose value needs an evaluation (formulas, anything not plainly
// a constant) are kept as such, and a lookup that would have to read one of them before its match
// walks the line as before, so the answer is always the walk's. A line is dropped when a cell on
// it is handed out to change, and every line when the sheet's caches are cleared.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tsr {

class ExactLookupIndex {
public:
    // What a key cell holds for the index.
    struct KeyValue {
        enum Kind { Nothing, Number, Logical, NeedsWalk } kind = Nothing;
        double number = 0.0;
    };
    enum class Answer { Found, NotFound, Walk };
    // Reads the key cell at a position of the line (nothing stored reads as Nothing).
    using KeyReader = std::function<KeyValue(uint32_t position)>;

    // The first position in [first, last] holding the value (a logical as 0 or 1) under the walk's
    // rules, or Walk when a position there before the match needs evaluating. The line's first
    // `count` positions (those the sheet stores) are read through the reader the first time it is
    // asked for.
    Answer Find(bool vertical, uint32_t line, uint32_t count, uint32_t first, uint32_t last, KeyValue key,
                const KeyReader& read, uint32_t* position);
    void ForgetAt(uint32_t column, uint32_t row);
    void Clear() { m_lines.clear(); }

    // Off, every lookup walks: a comparison of the two answers, and a way round the index should
    // one ever be in doubt.
    static bool IsUsed() { return s_bUsed; }
    static void SetUsed(bool used) { s_bUsed = used; }

private:
    struct Line {
        // (value, position) by value then position; logicals under kind Logical.
        std::vector<std::pair<double, uint32_t>> numbers;
        std::vector<std::pair<double, uint32_t>> logicals;
        std::vector<uint32_t> needsWalk;
    };
    static uint64_t LineKey(bool vertical, uint32_t line) { return (uint64_t(vertical) << 32) | line; }

    std::unordered_map<uint64_t, Line> m_lines;
    static inline bool s_bUsed = true;
};

}  // namespace tsr
