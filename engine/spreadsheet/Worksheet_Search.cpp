// The find operation of the spreadsheet editor: the next cell in reading order whose display text
// or edit text matches a search text.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Null.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

enum MatchMode : int32_t { MatchWhole = 0, MatchStart = 1, MatchEnd = 2, MatchContains = 3 };
enum LookIn : int32_t { LookInValues = 0, LookInEditTexts = 1, LookInBoth = 2 };

// The find screen's default, a text contained with the case ignored, read from the texts the
// cells hold without copying them, as FindStringNoCase compares: unit by unit under FoldCase. A
// number in general form is passed over without being written when the sought text holds a
// unit no such number's text can, so a search for a word costs the sheet's texts alone.
class HeldTextFind {
public:
    HeldTextFind(const String* text, bool matchCase, int32_t matchMode) {
        if (matchCase || matchMode != MatchContains || !text || text->length() == 0) return;
        m_active = true;
        const char16_t separator = text::FoldCase(RirizoReruzu::get_cDecimalSeparator());
        for (char16_t c : text->view()) {
            const char16_t folded = text::FoldCase(c);
            m_folded.push_back(folded);
            const bool numeralUnit = (folded >= u'0' && folded <= u'9') || folded == u'-' || folded == u'.';
            if (!numeralUnit && folded != separator) m_numeralCanMatch = false;
        }
    }
    bool active() const { return m_active; }

    // 1 on a match, 0 on none, -1 where the cell's texts have to be made to tell.
    int Match(const Worksheet& sheet, uint32_t column, uint32_t row, Cell* cell, int32_t lookIn,
              bool* outFoundInValue) const {
        Cell::PeekedText shown, edit;
        if (!cell->PeekTexts_(sheet, column, row, &shown, &edit)) return -1;
        const bool values = lookIn == LookInValues || lookIn == LookInBoth;
        const bool edits = lookIn == LookInEditTexts || lookIn == LookInBoth;
        if ((values && shown.numeral && m_numeralCanMatch) || (edits && edit.numeral && m_numeralCanMatch)) return -1;
        if (values && !shown.numeral && Contains(shown.text)) {
            if (outFoundInValue) *outFoundInValue = true;
            return 1;
        }
        // A text cell's edit text is its shown text, already read.
        const bool same =
            values && !shown.numeral && edit.text.data() == shown.text.data() && edit.text.size() == shown.text.size();
        if (edits && !edit.numeral && !same && Contains(edit.text)) {
            if (outFoundInValue) *outFoundInValue = false;
            return 1;
        }
        return 0;
    }

private:
    bool Contains(std::u16string_view text) const {
        return text::FindFolded(text, m_folded) != std::u16string_view::npos;
    }

    bool m_active = false;
    bool m_numeralCanMatch = true;
    std::u16string m_folded;
};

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
    const HeldTextFind held(text, matchCase, matchMode);

    // The row's stored cells, read in place: a find visits every one of them.
    const Object* const none = Null::null();
    // Tests one position of a row whose list (null for none) is given; true on a match.
    auto visit = [&](uint32_t column, uint32_t row, const MutableArray* list) {
        if (!includeStart && column == startCol && row == startRow) return false;
        if (!anyCell) {
            Object* object = list && column < list->count() ? list->objects()[column].get() : nullptr;
            if (!object || object == none) return false;
            const int quick = held.active()
                                  ? held.Match(*this, column, row, static_cast<Cell*>(object), lookIn, outFoundInValue)
                                  : -1;
            if (quick == 0) return false;
            if (quick < 0 && !MatchCell(column, row, text, matchCase, matchMode, lookIn, outFoundInValue)) return false;
        } else if (!MatchCell(column, row, text, matchCase, matchMode, lookIn, outFoundInValue)) {
            return false;
        }
        if (outCol) *outCol = column;
        if (outRow) *outRow = row;
        return true;
    };
    // The columns of a row worth visiting: all of them for an empty search text, else the stored ones.
    auto columnEnd = [&](const MutableArray* list) -> uint32_t {
        if (anyCell) return cols;
        return list ? std::min(cols, list->count()) : 0;
    };

    if (!backwards) {
        for (uint32_t row = startRow; row < rows; ++row) {
            const Ref<MutableArray> list = GetRow(row);
            const uint32_t end = columnEnd(list.get());
            for (uint32_t column = row == startRow ? startCol : 0; column < end; ++column) {
                if (visit(column, row, list.get())) return true;
            }
        }
        return false;
    }
    // Backwards: from the start cell towards the top left, in reverse reading order.
    for (int64_t row = std::min<int64_t>(startRow, rows - 1); row >= 0; --row) {
        const Ref<MutableArray> list = GetRow(uint32_t(row));
        const uint32_t end = columnEnd(list.get());
        if (end == 0) continue;
        int64_t column = end - 1;
        if (uint32_t(row) == startRow) column = std::min<int64_t>(column, startCol);
        for (; column >= 0; --column) {
            if (visit(uint32_t(column), uint32_t(row), list.get())) return true;
        }
    }
    return false;
}

}  // namespace tsr
