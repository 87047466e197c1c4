// The find operation of the spreadsheet editor: the next cell in reading order whose display text
// or edit text matches a search text.
#include <algorithm>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"

namespace tsr {

namespace {

enum MatchMode : int32_t { MatchWhole = 0, MatchStart = 1, MatchEnd = 2, MatchContains = 3 };
enum LookIn : int32_t { LookInValues = 0, LookInEditTexts = 1, LookInBoth = 2 };

}  // namespace

bool Worksheet::MatchValue(const String* search, const String* cellText, bool matchCase, int32_t matchMode) {
    const std::u16string_view sought = search ? search->view() : std::u16string_view();
    const std::u16string_view text = cellText ? cellText->view() : std::u16string_view();
    if (matchMode == MatchContains) {
        return (matchCase ? RirizoReruzu::FindString(cellText, search)
                          : RirizoReruzu::FindStringNoCase(cellText, search)) >= 0;
    }
    Ref<String> compared;
    if (matchMode == MatchStart) {
        compared = String::create(text.substr(0, std::min(text.size(), sought.size())));
    } else if (matchMode == MatchEnd) {
        compared = String::create(text.size() <= sought.size() ? text : text.substr(text.size() - sought.size()));
    } else {
        compared = String::create(text);
    }
    return matchCase ? RirizoReruzu::MatchString(search, compared) : RirizoReruzu::MatchStringNoCase(search, compared);
}

bool Worksheet::MatchCell(uint32_t column, uint32_t row, const String* text, bool matchCase, int32_t matchMode,
                          int32_t lookIn, bool* outFoundInValue) {
    if (!text || text->length() == 0) return true;
    if (lookIn == LookInValues || lookIn == LookInBoth) {
        if (MatchValue(text, GetCellValue(column, row), matchCase, matchMode)) {
            if (outFoundInValue) *outFoundInValue = true;
            return true;
        }
    }
    if (lookIn == LookInEditTexts || lookIn == LookInBoth) {
        if (MatchValue(text, GetEditString(column, row), matchCase, matchMode)) {
            if (outFoundInValue) *outFoundInValue = false;
            return true;
        }
    }
    return false;
}

// Only an empty search text can match a position without a cell (its texts are empty), so for any
// other text the visit keeps to the stored cells and costs what the sheet holds.
bool Worksheet::Search(const String* text, uint32_t startCol, uint32_t startRow, bool includeStart, bool backwards,
                       bool matchCase, int32_t matchMode, int32_t lookIn, uint32_t* outCol, uint32_t* outRow,
                       bool* outFoundInValue) {
    const uint32_t rows = GetRowCount();
    const uint32_t cols = GetColCount();
    if (rows == 0 || cols == 0) return false;
    const bool anyCell = !text || text->length() == 0;

    // Tests one position; true on a match.
    auto visit = [&](uint32_t column, uint32_t row) {
        if (!includeStart && column == startCol && row == startRow) return false;
        if (!anyCell && !GetCell(column, row)) return false;
        if (!MatchCell(column, row, text, matchCase, matchMode, lookIn, outFoundInValue)) return false;
        if (outCol) *outCol = column;
        if (outRow) *outRow = row;
        return true;
    };
    // The columns of a row worth visiting: all of them for an empty search text, else the stored ones.
    auto columnEnd = [&](uint32_t row) -> uint32_t {
        if (anyCell) return cols;
        Ref<MutableArray> list = GetRow(row);
        return list ? std::min(cols, list->count()) : 0;
    };

    if (!backwards) {
        for (uint32_t row = startRow; row < rows; ++row) {
            const uint32_t end = columnEnd(row);
            for (uint32_t column = row == startRow ? startCol : 0; column < end; ++column) {
                if (visit(column, row)) return true;
            }
        }
        return false;
    }
    // Backwards: from the start cell towards the top left, in reverse reading order.
    for (int64_t row = std::min<int64_t>(startRow, rows - 1); row >= 0; --row) {
        const uint32_t end = columnEnd(uint32_t(row));
        if (end == 0) continue;
        int64_t column = end - 1;
        if (uint32_t(row) == startRow) column = std::min<int64_t>(column, startCol);
        for (; column >= 0; --column) {
            if (visit(uint32_t(column), uint32_t(row))) return true;
        }
    }
    return false;
}

}  // namespace tsr
