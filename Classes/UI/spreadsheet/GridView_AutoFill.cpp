// Auto-fill: the selection when "Fill" was chosen is the source, and each change of the dragged
// region refills the cells beyond it. Along each line of the source the pattern is repeated with
// the source's period; two numbers, and month and weekday names, continue as series instead.
//
// The fill is live, so what stood in a cell before the fill reached it is remembered by cell name
// and put back when the drag leaves the cell again; when the drag ends the cells stay as filled.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// Direction 0 is left for "none": TurnOnAutofill and autofill reset to it, and AutoFillCells then
// fills nothing. GetAutoFillArrays tests the range from kFillLeft to kFillDown, so the four values
// must stay consecutive.
constexpr int32_t kFillLeft = 1;
constexpr int32_t kFillUp = 2;
constexpr int32_t kFillRight = 3;
constexpr int32_t kFillDown = 4;
// Compared with GetCellType(). Cells of other types are still repeated by the copy, but they start
// no series.
constexpr int32_t kFillTextCell = 1;
constexpr int32_t kFillNumberCell = 2;

// False covers up, down and no direction, so AutoFillCells still tests for up and down before it
// treats the line as a column.
bool fillAlongRow(int32_t direction) { return direction == kFillLeft || direction == kFillRight; }
int32_t fillSign(int32_t direction) { return direction == kFillRight || direction == kFillDown ? 1 : -1; }

std::u16string fillCellName(int64_t col, int64_t row) {
    std::u16string name(ColumnTitleFromIndex(int32_t(col))->view());
    name += RowTitleFromIndex(int32_t(row))->view();
    return name;
}

// Takes 64-bit signed values because a fill to the left or up can compute -1, which would turn
// into a huge index if it were cast to uint32_t first. Callers test here, then cast.
bool fillInsideSheet(int64_t col, int64_t row) {
    return col >= 0 && row >= 0 && col < int64_t(Worksheet::GetMaxCols()) && row < int64_t(Worksheet::GetMaxRows());
}

// The names of one series: how many there are and how the n-th (from 1) is called.
struct FillNameKind {
    int32_t count;
    // Numbered from 1. The result may be null, which fillNameIndex passes over and
    // continueNameSeries answers by leaving the copied cell alone.
    Ref<String> (*name)(int32_t);
    // Decides what three or more names do: short names go on as a series, full names are only
    // repeated.
    bool shortNames;
};

// The first number whose name equals the text as the locale compares ignoring case; 0 for none.
int32_t fillNameIndex(const String* text, const FillNameKind& kind) {
    if (!text) return 0;
    for (int32_t i = 1; i <= kind.count; ++i) {
        Ref<String> candidate = kind.name(i);
        if (candidate && text::LocalizedCaseInsensitiveEqual(text->view(), candidate->view())) return i;
    }
    return 0;
}

// Any whole number names one of the series, wrapping round in both directions.
int32_t fillWrapIndex(int64_t number, int32_t count) {
    // The remainder of a negative number is negative in C++, hence the added count and second
    // remainder. With count 12, 13 gives 1, 0 gives 12 and -10 gives 2.
    const int64_t m = ((number - 1) % count + count) % count;
    return int32_t(m + 1);
}

// Null for a missing cell or one that is not text; fillNameIndex turns that null into 0, which
// ends a name series.
const String* fillCellText(const Cell* cell) {
    return cell && cell->GetCellType() == kFillTextCell ? cell->GetValueText_() : nullptr;
}

}  // namespace

void GridView::TurnOnAutofill(bool on) {
    m_bAutofilling = on;
    // The last region is the baseline for the next change, so it starts equal to the selection and
    // the first drag step sees just its own growth.
    m_lastAutofillRegion = m_selectedRegion;
    if (on) {
        m_initialAutofillRegion = m_selectedRegion;
        m_autoFillCoveredCells = std::make_unique<CoveredCells>();
    } else {
        m_eAutofillDirection = 0;
        // Dropping the remembered cells makes the fill final, since replaceUncoveredCells does
        // nothing without the map.
        m_autoFillCoveredCells.reset();
    }
}

void GridView::autofill() {
    TurnOnAutofill(true);
    m_eAutofillDirection = 0;
    m_initialAutofillRegion = m_selectedRegion;
    setNeedsDisplay();
}

void GridView::doAutoFill() {
    ++m_autoFillRequests;
    // The source is the region saved at the start, not the previous result, so each refill starts
    // again from the original pattern.
    AutoFillCells(m_initialAutofillRegion, m_selectedRegion, m_eAutofillDirection);
}

void GridView::AutoFillCells(const GridRegion& source, const GridRegion& selected, int32_t direction) {
    if (currentWorksheet() && source.row >= 0 && source.col >= 0) {
        if (fillAlongRow(direction)) {
            // The selection includes the source, so the difference is the number of cells to fill.
            // A selection no longer than the source gives 0 rather than a huge unsigned count, but
            // the lines are still visited so that uncovered cells are put back.
            const uint32_t count = uint32_t(std::max(0, selected.colExtent - source.colExtent));
            for (int32_t r = source.row; r < source.row + source.rowExtent; ++r)
                RepeatCellsAlongLine(uint32_t(source.col), uint32_t(r), uint32_t(std::max(0, source.colExtent)),
                                     direction, count);
        } else if (direction == kFillUp || direction == kFillDown) {
            const uint32_t count = uint32_t(std::max(0, selected.rowExtent - source.rowExtent));
            for (int32_t c = source.col; c < source.col + source.colExtent; ++c)
                RepeatCellsAlongLine(uint32_t(c), uint32_t(source.row), uint32_t(std::max(0, source.rowExtent)),
                                     direction, count);
        }
    }
    // Set after all lines are done, because RepeatCellsAlongLine compares this region with the
    // selection for each line. Set earlier, the two extents would match and nothing would be
    // remembered or put back.
    m_lastAutofillRegion = selected;
}

void GridView::RepeatCellsAlongLine(uint32_t column, uint32_t row, uint32_t sourceLength, int32_t direction,
                                    uint32_t targetCount) {
    Worksheet* sheet = currentWorksheet();
    // A length of 0 must not get past here, as the pattern below is taken modulo the length.
    if (!sheet || sourceLength == 0) return;
    const bool alongRow = fillAlongRow(direction);
    const GridRegion& s = m_selectedRegion;
    const int64_t p = alongRow ? m_lastAutofillRegion.colExtent : m_lastAutofillRegion.rowExtent;
    const int64_t e = alongRow ? s.colExtent : s.rowExtent;
    const int64_t c = column, r = row, length = sourceLength;

    // What the region newly covers is remembered before it is written; what it no longer covers
    // gets back what stood there.
    if (e != p) {
        const bool grew = e > p;
        const uint32_t n = uint32_t(grew ? e - p : p - e);
        int64_t from = 0;
        // To the right or down the start is fixed and the far end moves: start 2 growing from 2 to
        // 4 columns newly covers 4 and 5. To the left or up the start itself moves: shrinking from
        // columns 3-6 to 4-6 gives 4 - 1 = 3, the column just left.
        switch (direction) {
            case kFillRight: from = grew ? s.col + p : s.col + e; break;
            case kFillLeft: from = grew ? s.col : s.col - (p - e); break;
            case kFillDown: from = grew ? s.row + p : s.row + e; break;
            case kFillUp: from = grew ? s.row : s.row - (p - e); break;
            default: return;
        }
        const uint32_t at = uint32_t(std::max<int64_t>(from, 0));
        if (grew) rememberCoveredCells(alongRow ? at : column, alongRow ? row : at, n, alongRow);
        else replaceUncoveredCells(alongRow ? at : column, alongRow ? row : at, n, alongRow);
    }

    // Sources are always read from the original cells, wrapping with i % length. Filling left from
    // columns 5 and 6 copies 6 to 4, 5 to 3, then 6 to 2, so the pattern runs on unbroken away
    // from the source.
    for (int64_t i = 0; i < int64_t(targetCount); ++i) {
        int64_t sc = c, sr = r, tc = c, tr = r;
        switch (direction) {
            case kFillRight: sc = c + i % length, tc = c + length + i; break;
            case kFillLeft: sc = c + length - 1 - i % length, tc = c - 1 - i; break;
            case kFillDown: sr = r + i % length, tr = r + length + i; break;
            case kFillUp: sr = r + length - 1 - i % length, tr = r - 1 - i; break;
            default: return;
        }
        // The fill stops at the sheet's edges.
        if (!fillInsideSheet(tc, tr)) break;
        sheet->CopyCells(uint32_t(sc), uint32_t(sr), uint32_t(tc), uint32_t(tr), 1, 1, true);
    }

    // FillSeries wants the lowest coordinate of the target line. To the right or down that is the
    // cell after the source; to the left or up it is the start of the selection.
    int64_t tc = c, tr = r;
    switch (direction) {
        case kFillRight: tc = c + length; break;
        case kFillLeft: tc = s.col; break;
        case kFillDown: tr = r + length; break;
        case kFillUp: tr = s.row; break;
        default: break;
    }
    // Runs after the copies because the series reads the type and format of the target cells and
    // then replaces their values. Where no series applies, the repeated pattern stays.
    if (fillInsideSheet(tc, tr))
        FillSeries(column, row, sourceLength, uint32_t(tc), uint32_t(tr), targetCount, direction);
}

void GridView::GetAutoFillArrays(std::vector<Ref<Cell>>* sources, std::vector<Ref<Cell>>* targets,
                                 uint32_t sourceColumn, uint32_t sourceRow, uint32_t sourceLength,
                                 uint32_t targetColumn, uint32_t targetRow, uint32_t targetCount, int32_t direction) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || direction < kFillLeft || direction > kFillDown) return;
    const bool alongRow = fillAlongRow(direction);
    const bool forward = fillSign(direction) > 0;
    // The line's i-th cell in fill order from a start; none past the sheet.
    const auto cellAt = [&](int64_t col, int64_t row, int64_t length, int64_t i) -> Ref<Cell> {
        // Backward fills are read from the high end, so the last source is the one next to the
        // first target in all four directions. For columns 5 and 6 filled left, sources are 6, 5
        // and targets start at 4.
        const int64_t k = forward ? i : length - 1 - i;
        const int64_t x = alongRow ? col + k : col, y = alongRow ? row : row + k;
        // A null keeps its place in the list, so later cells keep their position in the series.
        if (!fillInsideSheet(x, y)) return nullptr;
        // Empty places stay empty: an empty source has no type, which no series continues.
        return sheet->cellForColumnRow(uint32_t(x), uint32_t(y));
    };
    for (int64_t i = 0; i < int64_t(sourceLength); ++i)
        sources->push_back(cellAt(sourceColumn, sourceRow, sourceLength, i));
    for (int64_t i = 0; i < int64_t(targetCount); ++i)
        targets->push_back(cellAt(targetColumn, targetRow, targetCount, i));
}

void GridView::FillSeries(uint32_t sourceColumn, uint32_t sourceRow, uint32_t sourceLength, uint32_t targetColumn,
                          uint32_t targetRow, uint32_t targetCount, int32_t direction) {
    std::vector<Ref<Cell>> sources, targets;
    GetAutoFillArrays(&sources, &targets, sourceColumn, sourceRow, sourceLength, targetColumn, targetRow, targetCount,
                      direction);
    // The first cell in fill order chooses the kind of series; if it is missing, the copies are
    // left as they are.
    if (sources.empty() || !sources[0]) return;
    Cell* first = sources[0].get();
    if (first->GetCellType() == kFillNumberCell) {
        // One number, or three and more, stay a repeated pattern.
        if (sources.size() != 2 || !sources[1] || sources[1]->GetCellType() != kFillNumberCell) return;
        const double a = first->GetNumber_(), b = sources[1]->GetNumber_();
        const double step = b - a;
        // Worked out from b each time, so rounding errors do not add up: 5 and 8 give 11, 14, 17.
        // Filling left from 10 and 20 reads a = 20 and b = 10, giving 0 and then -10.
        for (size_t k = 1; k <= targets.size(); ++k) {
            Cell* target = targets[k - 1].get();
            if (!target) continue;
            CellFormat* format = target->GetFormat();
            target->SetNumericValue(b + double(k) * step, target->GetCellType(), format ? format->GetDisplayType() : 0);
        }
    } else if (first->GetCellType() == kFillTextCell) {
        const String* text = first->GetValueText_();
        if (RirizoReruzu::IsEmptySafe(text)) return;
        // The order matters where a full and a short name are spelt alike, as with May in English:
        // full months win over short ones, while for days the short names are tried first.
        if (fillNameIndex(text, {12, RirizoReruzu::GetMonthName, false}))
            ContinueMonthNameSeries(sources, targets, direction);
        else if (fillNameIndex(text, {12, RirizoReruzu::GetShortMonthName, true}))
            ContinueShortMonthNameSeries(sources, targets, direction);
        else if (fillNameIndex(text, {7, RirizoReruzu::GetShortDayName, true}))
            ContinueShortDayNameSeries(sources, targets, direction);
        else if (fillNameIndex(text, {7, RirizoReruzu::GetDayName, false}))
            ContinueDayNameSeries(sources, targets, direction);
    }
}

void GridView::ContinueMonthNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                       int32_t direction) {
    continueNameSeries(AutoFillNames::Months, sources, targets, direction);
}

void GridView::ContinueShortMonthNameSeries(const std::vector<Ref<Cell>>& sources,
                                            const std::vector<Ref<Cell>>& targets, int32_t direction) {
    continueNameSeries(AutoFillNames::ShortMonths, sources, targets, direction);
}

void GridView::ContinueDayNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                     int32_t direction) {
    continueNameSeries(AutoFillNames::Days, sources, targets, direction);
}

void GridView::ContinueShortDayNameSeries(const std::vector<Ref<Cell>>& sources, const std::vector<Ref<Cell>>& targets,
                                          int32_t direction) {
    continueNameSeries(AutoFillNames::ShortDays, sources, targets, direction);
}

void GridView::continueNameSeries(AutoFillNames which, const std::vector<Ref<Cell>>& sources,
                                  const std::vector<Ref<Cell>>& targets, int32_t direction) {
    FillNameKind kind{};
    switch (which) {
        case AutoFillNames::Months: kind = {12, RirizoReruzu::GetMonthName, false}; break;
        case AutoFillNames::ShortMonths: kind = {12, RirizoReruzu::GetShortMonthName, true}; break;
        case AutoFillNames::Days: kind = {7, RirizoReruzu::GetDayName, false}; break;
        case AutoFillNames::ShortDays: kind = {7, RirizoReruzu::GetShortDayName, true}; break;
    }
    if (sources.empty()) return;
    std::vector<int64_t> numbers;
    for (const Ref<Cell>& cell : sources) {
        const int32_t index = fillNameIndex(fillCellText(cell.get()), kind);
        // A single cell that is not a name of this kind ends the series before anything is
        // written, leaving the repeated pattern.
        if (index == 0) return;
        numbers.push_back(index);
    }
    const size_t length = numbers.size();
    // Three or more full names are a list to repeat, not a series.
    if (length >= 3 && !kind.shortNames) return;
    // The letter case comes from the first source in fill order, or from the last when there are
    // three or more. Its text cannot be null here, since every source has matched a name.
    const Cell* reference = length >= 3 ? sources.back().get() : sources.front().get();
    const std::u16string_view ref = fillCellText(reference)->view();
    enum class FillCase : uint8_t { Upper, Capitalised, Lower };
    FillCase letters = FillCase::Lower;
    // Upper is tested first, so a name in a script without letter case counts as Upper. Mixed
    // forms such as "jAN" match neither test and are written in lower case.
    if (text::LocalizedEqual(ref, text::ToUpper(ref))) letters = FillCase::Upper;
    else if (text::LocalizedEqual(ref, text::Capitalize(ref))) letters = FillCase::Capitalised;
    const int64_t s = fillSign(direction);
    for (size_t k = 1; k <= targets.size(); ++k) {
        Cell* target = targets[k - 1].get();
        if (!target) continue;
        int64_t number = 0;
        // One name steps by 1 in the fill direction, so January filled left gives 0, which wraps
        // to December. Two names need no sign because the sources are already in fill order:
        // December and January give 1 - 11 = -10, which wraps to February. Three or more step by 1
        // from the last one, whatever their spacing.
        if (length == 1) number = numbers[0] + int64_t(k) * s;
        else if (length == 2) number = numbers[1] + int64_t(k) * (numbers[1] - numbers[0]);
        else number = numbers[length - 1] + int64_t(k) * s;
        Ref<String> name = kind.name(fillWrapIndex(number, kind.count));
        if (!name) continue;
        std::u16string written;
        switch (letters) {
            case FillCase::Upper: written = text::ToUpper(name->view()); break;
            case FillCase::Capitalised: written = text::Capitalize(name->view()); break;
            case FillCase::Lower: written = text::ToLower(name->view()); break;
        }
        target->SetValue(String::create(written).get(), nullptr, target->GetCellType(), 0);
    }
}

void GridView::rememberCoveredCells(uint32_t column, uint32_t row, uint32_t count, bool alongRow) {
    Worksheet* sheet = currentWorksheet();
    // The map exists only while auto-fill is on; without it nothing is remembered or put back.
    if (!sheet || !m_autoFillCoveredCells) return;
    for (int64_t i = 0; i < int64_t(count); ++i) {
        const int64_t x = alongRow ? int64_t(column) + i : column, y = alongRow ? row : int64_t(row) + i;
        if (!fillInsideSheet(x, y)) break;
        (*m_autoFillCoveredCells)[fillCellName(x, y)] = sheet->cellForColumnRow(uint32_t(x), uint32_t(y));
    }
}

void GridView::replaceUncoveredCells(uint32_t column, uint32_t row, uint32_t count, bool alongRow) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !m_autoFillCoveredCells) return;
    for (int64_t i = 0; i < int64_t(count); ++i) {
        const int64_t x = alongRow ? int64_t(column) + i : column, y = alongRow ? row : int64_t(row) + i;
        if (!fillInsideSheet(x, y)) break;
        // Looked up by the same name it was stored under. The entry stays in the map after use and
        // is overwritten if the drag covers the cell again.
        const auto found = m_autoFillCoveredCells->find(fillCellName(x, y));
        sheet->SetCell(uint32_t(x), uint32_t(y),
                       found == m_autoFillCoveredCells->end() ? nullptr : found->second.get());
    }
    // Done once after the whole run, also when the loop stopped at the sheet's edge.
    sheet->SetDirty();
    sheet->ClearCache();
}

}  // namespace tsr
