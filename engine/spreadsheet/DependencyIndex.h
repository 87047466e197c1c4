#pragma once
// Which formulas a stored cell can change: for every position, the formula cells whose node refers
// to it directly, through a range, or in a way that cannot be traced (these are cleared on every
// change). Clearing through it drops the answers of the changed position and, transitively, of
// everything that depends on it, instead of every answer in the workbook.
//
// The index may over-approximate: a registration left behind by a formula that was replaced only
// makes a clear do more. It must never miss a dependency, so anything the index was not told about
// (a structural edit, a sheet renamed, a bulk load) makes it invalid, and the next cell stored
// rebuilds it from the formulas the sheets hold.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tsr {

class Cell;
class Workbook;
class Worksheet;

class DependencyIndex {
public:
    struct Position {
        Worksheet* sheet = nullptr;
        uint32_t column = 0;
        uint32_t row = 0;
        bool operator==(const Position&) const = default;
    };

    bool IsValid() const { return m_bValid; }
    // Cheap, for every road that stores cells: the entries stay until the next rebuild.
    void Invalidate() { m_bValid = false; }
    // For the one road that registers what it stored itself.
    void Revalidate() { m_bValid = true; }
    void Rebuild(Workbook* workbook);
    // Registers what the formula at the position refers to (a non-formula cell registers nothing).
    void Register(const Position& at, Cell* cell);
    // Drops the answers of the position and of every formula that depends on it, transitively.
    void ClearFrom(const Position& at);

private:
    struct PositionHash {
        size_t operator()(const Position& p) const {
            return std::hash<const void*>()(p.sheet) ^ (size_t(p.column) * 0x9E3779B97F4A7C15ull) ^
                   (size_t(p.row) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    struct Area {
        Worksheet* sheet;
        uint32_t left, top, right, bottom;
    };
    struct Collected {
        std::vector<Position> points;
        std::vector<Area> areas;
        bool untraceable = false;
    };

    // One column (or row) of a sheet.
    struct Line {
        Worksheet* sheet;
        uint32_t index;
        bool operator==(const Line&) const = default;
    };
    struct LineHash {
        size_t operator()(const Line& l) const {
            return std::hash<const void*>()(l.sheet) ^ (size_t(l.index) * 0x9E3779B97F4A7C15ull);
        }
    };
    // The areas over a line by where they end along it (bottom row or right column), with where
    // they begin and the formula: a position finds the areas covering it among those ending at or
    // after it, not among all of them.
    using AreasAlong = std::multimap<uint32_t, std::pair<uint32_t, Position>>;
    enum class AreaShape { Narrow, Short, Large };

    void Forget(const Position& at);
    static AreaShape ShapeOf(const Area& area);
    void AddArea(const Area& area, const Position& dependent);
    void RemoveArea(const Area& area, const Position& dependent);
    template <class Visit>
    void ForEachAreaDependent(const Position& at, Visit visit) const;

    bool m_bValid = false;
    std::unordered_map<Position, std::vector<Position>, PositionHash> m_PointDependents;
    std::unordered_map<Position, std::vector<Area>, PositionHash> m_AreasOf;
    // Areas a few columns wide by column; a few rows tall (and wider) by row; the rest, large both
    // ways and rare, in one list every store looks through.
    std::unordered_map<Line, AreasAlong, LineHash> m_AreasByColumn;
    std::unordered_map<Line, AreasAlong, LineHash> m_AreasByRow;
    std::vector<std::pair<Area, Position>> m_LargeAreas;
    std::unordered_set<Position, PositionHash> m_Untraceable;
};

}  // namespace tsr
