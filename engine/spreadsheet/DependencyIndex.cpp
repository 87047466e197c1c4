/*
 * Records which formula cells read which positions, so that a change at one position can clear the
 * cached results that rest on it. Register walks a formula's decoded tree and files the cell under
 * single points, under larger areas, or as untraceable when its inputs cannot be told from the
 * tree. ClearFrom follows those links outward from a changed position and treats the untraceable
 * cells as affected every time. Forget takes areas back out by the list kept in m_AreasOf, so that
 * list and the area tables must change together.
 */
#include "engine/spreadsheet/DependencyIndex.h"

#include <algorithm>
#include <typeinfo>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// Serves two limits: the most positions a range is split into by Register, and the most columns or
// rows an area is filed under by AddArea.
constexpr uint64_t kDependencyIndexPointsPerRange = 64;

// Functions whose answer depends on more than the cells their arguments name: the clock, chance,
// and references built from text or offsets.
bool isUntraceableFunctionForIndex(int32_t function) {
    // The ids are looked up by name once, on the first call, and kept for the life of the process.
    static const std::unordered_set<int32_t> untraceable = WorkbookHelper::FunctionIdsNamed(
        {u"NOW", u"TODAY", u"RAND", u"RANDBETWEEN", u"INDIRECT", u"OFFSET", u"CELL", u"INFO"});
    return untraceable.count(function) != 0;
}

}  // namespace

// Needs a non-null workbook. m_bValid is false from the first cleared table until the last cell is
// registered, so a rebuild that is cut short does not leave the index marked valid.
void DependencyIndex::Rebuild(Workbook* workbook) {
    m_bValid = false;
    m_PointDependents.clear();
    m_AreasOf.clear();
    m_AreasByColumn.clear();
    m_AreasByRow.clear();
    m_LargeAreas.clear();
    m_Untraceable.clear();
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        ForEachStoredCell(sheet, [&](uint32_t column, uint32_t row, Cell* cell) {
            Register({sheet, column, row}, cell);
        });
    }
    m_bValid = true;
}

// Takes out the area entries and the untraceable mark of one formula. Its entries in
// m_PointDependents stay until Rebuild; a leftover one makes ClearFrom clear a cache more than
// needed, never one fewer.
void DependencyIndex::Forget(const Position& at) {
    auto areas = m_AreasOf.find(at);
    if (areas != m_AreasOf.end()) {
        for (const Area& area : areas->second) RemoveArea(area, at);
        m_AreasOf.erase(areas);
    }
    m_Untraceable.erase(at);
}

// An area 3 columns wide and 100,000 rows high is Narrow and costs 3 entries; one of 100 columns
// by 10 rows is Short and costs 10; 100 by 100 is Large. The shape depends on the area alone, so
// RemoveArea looks in the same table that AddArea filled.
DependencyIndex::AreaShape DependencyIndex::ShapeOf(const Area& area) {
    if (uint64_t(area.right) - area.left < kDependencyIndexPointsPerRange) return AreaShape::Narrow;
    if (uint64_t(area.bottom) - area.top < kDependencyIndexPointsPerRange) return AreaShape::Short;
    return AreaShape::Large;
}

void DependencyIndex::AddArea(const Area& area, const Position& dependent) {
    switch (ShapeOf(area)) {
        case AreaShape::Narrow:
            // The 64-bit counter lets the loop end even when the last column is the highest 32-bit
            // value, where a 32-bit counter would wrap to 0. The entry is keyed by the area's
            // bottom row so that a lookup can skip areas ending above a position.
            for (uint64_t column = area.left; column <= area.right; ++column)
                m_AreasByColumn[{area.sheet, uint32_t(column)}].emplace(area.bottom, std::pair(area.top, dependent));
            break;
        case AreaShape::Short:
            for (uint64_t row = area.top; row <= area.bottom; ++row)
                m_AreasByRow[{area.sheet, uint32_t(row)}].emplace(area.right, std::pair(area.left, dependent));
            break;
        case AreaShape::Large: m_LargeAreas.emplace_back(area, dependent); break;
    }
}

void DependencyIndex::RemoveArea(const Area& area, const Position& dependent) {
    auto removeFrom = [&](std::unordered_map<Line, AreasAlong, LineHash>& lines, Line line, uint32_t end,
                          uint32_t begin) {
        auto found = lines.find(line);
        if (found == lines.end()) return;
        auto [first, last] = found->second.equal_range(end);
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second.first == begin && entry->second.second == dependent) {
                // One entry goes per call, because a formula naming the same area twice has added
                // it twice and Forget calls once for each. The loop must stop here, as the erased
                // iterator can't be advanced.
                found->second.erase(entry);
                break;
            }
        }
        if (found->second.empty()) lines.erase(found);
    };
    switch (ShapeOf(area)) {
        case AreaShape::Narrow:
            for (uint64_t column = area.left; column <= area.right; ++column)
                removeFrom(m_AreasByColumn, {area.sheet, uint32_t(column)}, area.bottom, area.top);
            break;
        case AreaShape::Short:
            for (uint64_t row = area.top; row <= area.bottom; ++row)
                removeFrom(m_AreasByRow, {area.sheet, uint32_t(row)}, area.right, area.left);
            break;
        case AreaShape::Large: {
            auto entry = std::find_if(m_LargeAreas.begin(), m_LargeAreas.end(), [&](const auto& large) {
                return large.second == dependent && large.first.sheet == area.sheet && large.first.left == area.left &&
                       large.first.top == area.top && large.first.right == area.right &&
                       large.first.bottom == area.bottom;
            });
            if (entry != m_LargeAreas.end()) m_LargeAreas.erase(entry);
            break;
        }
    }
}

// May visit a dependent more than once, for instance when two of its areas overlap at the
// position; the caller has to filter repeats.
template <class Visit>
void DependencyIndex::ForEachAreaDependent(const Position& at, Visit visit) const {
    auto along = [&](const std::unordered_map<Line, AreasAlong, LineHash>& lines, Line line, uint32_t position) {
        auto found = lines.find(line);
        if (found == lines.end()) return;
        // Entries are ordered by where their area ends, so lower_bound passes over those that end
        // before the position. For row 500, an area over rows 1 to 400 is skipped, one over 600 to
        // 900 is reached but fails the begin test, and one over 450 to 700 is visited.
        for (auto entry = found->second.lower_bound(position); entry != found->second.end(); ++entry) {
            if (entry->second.first <= position) visit(entry->second.second);
        }
    };
    along(m_AreasByColumn, {at.sheet, at.column}, at.row);
    along(m_AreasByRow, {at.sheet, at.row}, at.column);
    for (const auto& [area, dependent] : m_LargeAreas) {
        if (area.sheet == at.sheet && at.column >= area.left && at.column <= area.right && at.row >= area.top &&
            at.row <= area.bottom) {
            visit(dependent);
        }
    }
}

// Replaces what the index holds for this position, so it can be called again after a cell changes.
// A null cell or one without a formula just ends up forgotten.
void DependencyIndex::Register(const Position& at, Cell* cell) {
    Forget(at);
    if (!cell || cell->GetCellType() != CellBase::CellTypeFormula) return;
    if (typeid(*cell) != typeid(Cell) || !cell->GetDecodedFormulaNode_()) {
        // A formula still waiting to be decoded is not decoded just to be indexed.
        m_Untraceable.insert(at);
        return;
    }
    // Findings are gathered here first and filed only after the walk, so a formula that proves
    // untraceable leaves no points or areas behind.
    Collected collected;
    std::vector<CellBase*> work{cell};
    std::unordered_set<const NamedValue*> namesSeen;
    std::vector<CalculatedCell*> nodes;
    while (!work.empty() && !collected.untraceable) {
        CellBase* value = work.back();
        work.pop_back();
        if (!value || value == static_cast<Object*>(Null::null())) continue;
        // The types are matched exactly: a class derived from one of these falls to the last
        // branch and makes the formula untraceable.
        const std::type_info& type = typeid(*value);
        if (type == typeid(CellReference)) {
            auto* reference = static_cast<CellReference*>(value);
            Worksheet* sheet = reference->GetRefWorksheet();
            if (sheet && reference->GetRow() >= 0 && reference->GetCol() >= 0)
                collected.points.push_back({sheet, uint32_t(reference->GetCol()), uint32_t(reference->GetRow())});
        } else if (type == typeid(CellRange)) {
            auto* range = static_cast<CellRange*>(value);
            Worksheet* sheet = range->GetRefWorksheet();
            if (!sheet) continue;
            const uint32_t left = range->GetLeftCol(), top = range->GetTopRow();
            const uint32_t right = range->GetRightCol(), bottom = range->GetBottomRow();
            // A small range is looked up as its positions, so that a store only finds the
            // formulas over it; the larger ones are matched against every store.
            const uint64_t width = right >= left ? uint64_t(right) - left + 1 : 0;
            const uint64_t height = bottom >= top ? uint64_t(bottom) - top + 1 : 0;
            // Each side is tested before the product, since two sides of 2^32 would multiply to a
            // 64-bit 0 and pass. A range of 8 by 8 becomes 64 points, while 9 by 8 makes 72 and is
            // kept as an area.
            if (width != 0 && height != 0 && width <= kDependencyIndexPointsPerRange &&
                height <= kDependencyIndexPointsPerRange && width * height <= kDependencyIndexPointsPerRange) {
                for (uint64_t y = 0; y < height; ++y) {
                    for (uint64_t x = 0; x < width; ++x)
                        collected.points.push_back({sheet, uint32_t(left + x), uint32_t(top + y)});
                }
            } else {
                collected.areas.push_back({sheet, left, top, right, bottom});
            }
        } else if (type == typeid(DefinedNameCell)) {
            // A name depends on what its definition refers to; a relative one on what its using
            // cell makes of it, which the index does not follow.
            NamedValue* named = static_cast<DefinedNameCell*>(value)->FindNamedValue();
            CellBase* definition = named ? named->GetValue() : nullptr;
            if (!definition || DefinedNameCell::IsRelativeDefinition(definition) || !named->GetName()) {
                collected.untraceable = true;
                continue;
            }
            // A definition is followed once per formula, which also ends the walk for names that
            // refer to each other in a circle.
            if (!namesSeen.insert(named).second) continue;
            work.push_back(definition);
        } else if (type == typeid(Cell)) {
            auto* inner = static_cast<Cell*>(value);
            if (inner->GetCellType() != CellBase::CellTypeFormula) continue;
            CalculatedCell* node = inner->GetDecodedFormulaNode_();
            if (!node) {
                collected.untraceable = true;
                continue;
            }
            if (node->GetType() == CalculatedCell::NodeFunction && isUntraceableFunctionForIndex(node->GetFunction()))
                collected.untraceable = true;
            // Absent operands may be pushed as they are, because the top of the loop skips null
            // values.
            work.push_back(node->GetLHS());
            work.push_back(node->GetRHS());
            for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) work.push_back(node->GetArgument(i));
        } else {
            collected.untraceable = true;
        }
    }
    if (collected.untraceable) {
        m_Untraceable.insert(at);
        return;
    }
    for (const Position& point : collected.points) {
        std::vector<Position>& dependents = m_PointDependents[point];
        // In =A1+A1 the point comes up twice in a row for the same formula, so a look at the last
        // entry is enough to keep it from being filed twice.
        if (dependents.empty() || !(dependents.back() == at)) dependents.push_back(at);
    }
    if (!collected.areas.empty()) {
        for (const Area& area : collected.areas) AddArea(area, at);
        // Kept so that Forget can remove exactly these areas later; the move comes after the loop
        // that still reads them.
        m_AreasOf[at] = std::move(collected.areas);
    }
}

void DependencyIndex::ClearFrom(const Position& start) {
    // A position enters the work list only when first seen, so circular references end and a cell
    // reached by several paths is cleared once.
    std::unordered_set<Position, PositionHash> seen{start};
    std::vector<Position> work{start};
    for (const Position& at : m_Untraceable) {
        if (seen.insert(at).second) work.push_back(at);
    }
    while (!work.empty()) {
        const Position at = work.back();
        work.pop_back();
        // The start position is cleared as well. Where no cell is stored the walk still goes on,
        // since formulas can refer to an empty place.
        if (Ref<Cell> cell = at.sheet->GetCell(at.column, at.row)) cell->ClearCache();
        auto points = m_PointDependents.find(at);
        if (points != m_PointDependents.end()) {
            for (const Position& dependent : points->second) {
                if (seen.insert(dependent).second) work.push_back(dependent);
            }
        }
        ForEachAreaDependent(at, [&](const Position& dependent) {
            if (seen.insert(dependent).second) work.push_back(dependent);
        });
    }
}

}  // namespace tsr
