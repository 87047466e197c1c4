#pragma once
// The number formats a sheet's conditional formats give the cells where their rule holds, read
// from a file: a value shows under the format of the first rule, in priority order, that holds
// for it, and under its own where none does. Only rules that compare a number or a date with
// number constants (a file's "cell is" rules) are kept; the rest of a conditional format (fonts,
// fills, borders) is not shown.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Cell;
class MutableArray;

class ConditionalNumberFormats : public Object {
public:
    enum class Comparison : uint8_t {
        Between,
        NotBetween,
        Equal,
        NotEqual,
        Greater,
        Less,
        GreaterOrEqual,
        LessOrEqual,
    };
    struct Area {
        uint32_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
        bool Covers(uint32_t column, uint32_t row) const {
            return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
        }
    };
    struct Rule {
        std::vector<Area> areas;
        Comparison comparison = Comparison::Equal;
        // The constants compared with; the second only for Between and NotBetween.
        double first = 0.0, second = 0.0;
        // The number format code the rule gives ("0.00").
        Ref<String> formatCode;
        int32_t priority = 0;
        // The smallest area holding every one of the rule's (set by Add).
        Area bounds;
    };

    // The rules are kept in priority order, the lowest number first; a sheet holds at most
    // kMaxRules, the rest are dropped. A cell outside every rule's bounds is passed at once, so a
    // sheet's cells cost one comparison each where its rules cover other cells.
    static constexpr size_t kMaxRules = 1024;
    void Add(Rule rule);
    bool empty() const { return m_rules.empty(); }
    size_t size() const { return m_rules.size(); }

    // The format code of the first rule that covers the place and holds for the cell's value;
    // null where none does.
    String* FormatCodeFor(Cell* cell, uint32_t column, uint32_t row, MutableArray* stack) const;

private:
    std::vector<Rule> m_rules;
    Area m_bounds;
};

}  // namespace tsr
