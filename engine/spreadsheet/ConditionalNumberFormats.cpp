/*
 * Picks a number format code for a cell by testing its value against comparison rules held in
 * priority order. Add files a rule by its priority and widens both the rule's own bounds and the
 * shared m_bounds. FormatCodeFor uses those bounds to turn away uncovered places before it reads a
 * value, then answers with the code of the first rule that holds.
 */
#include "engine/spreadsheet/ConditionalNumberFormats.h"

#include <algorithm>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellBase.h"

namespace tsr {

namespace {

using Comparison = ConditionalNumberFormats::Comparison;

// Here first and second are the signs of the value against the rule's two constants. For Between
// 10 and 20, the value 15 gives 1 and -1 and holds; 20 gives 1 and 0 and holds too, since both
// ends count.
bool conditionHolds(Comparison comparison, int32_t first, int32_t second) {
    switch (comparison) {
        case Comparison::Between: return first >= 0 && second <= 0;
        case Comparison::NotBetween: return first < 0 || second > 0;
        case Comparison::Equal: return first == 0;
        case Comparison::NotEqual: return first != 0;
        case Comparison::Greater: return first > 0;
        case Comparison::Less: return first < 0;
        case Comparison::GreaterOrEqual: return first >= 0;
        case Comparison::LessOrEqual: return first <= 0;
    }
    return false;
}

}  // namespace

void ConditionalNumberFormats::Add(Rule rule) {
    // The cap goes by arrival, not priority: once kMaxRules are kept, a later rule is dropped
    // however low its number. An empty area list has to stop here because front() below needs an
    // element.
    if (m_rules.size() >= kMaxRules || rule.areas.empty() || !rule.formatCode) return;
    const auto widen = [](Area& bounds, const Area& area) {
        bounds.firstColumn = std::min(bounds.firstColumn, area.firstColumn);
        bounds.firstRow = std::min(bounds.firstRow, area.firstRow);
        bounds.lastColumn = std::max(bounds.lastColumn, area.lastColumn);
        bounds.lastRow = std::max(bounds.lastRow, area.lastRow);
    };
    rule.bounds = rule.areas.front();
    for (const Area& area : rule.areas) widen(rule.bounds, area);
    if (m_rules.empty()) m_bounds = rule.bounds;
    else widen(m_bounds, rule.bounds);
    // upper_bound places a rule after those of equal priority, so ties keep the order they were
    // added in: a new 5 among 1, 5, 9 goes between 5 and 9.
    const auto after = std::upper_bound(m_rules.begin(), m_rules.end(), rule.priority,
                                        [](int32_t priority, const Rule& kept) { return priority < kept.priority; });
    m_rules.insert(after, std::move(rule));
}

String* ConditionalNumberFormats::FormatCodeFor(Cell* cell, uint32_t column, uint32_t row, MutableArray* stack) const {
    if (!cell || !m_bounds.Covers(column, row)) return nullptr;
    bool read = false;
    double number = 0.0;
    for (const Rule& rule : m_rules) {
        // Bounds can span gaps between a rule's areas, so a place inside them must still be found
        // in one of the areas.
        if (!rule.bounds.Covers(column, row) ||
            std::none_of(rule.areas.begin(), rule.areas.end(),
                         [&](const Area& area) { return area.Covers(column, row); }))
            continue;
        // The value is read once, the first time a rule covers the cell; a value that is no
        // number or date is formatted by no rule.
        if (!read) {
            read = true;
            WorksheetError error;
            const int32_t type = cell->GetBaseType(stack, &error);
            if (error.HasError() || (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime))
                return nullptr;
            number = cell->GetNumberValue(stack, row, column, false, &error);
            if (error.HasError()) return nullptr;
        }
        const int32_t first = std::clamp(RirizoReruzu::CompareDoubles(number, rule.first), -1, 1);
        const int32_t second = std::clamp(RirizoReruzu::CompareDoubles(number, rule.second), -1, 1);
        if (conditionHolds(rule.comparison, first, second)) return rule.formatCode.get();
    }
    return nullptr;
}

}  // namespace tsr
