#pragma once
// A shared formula of a worksheet part: the master cell's `f` carries the formula and the range
// it covers, and each dependent cell only the group index `si`. The dependents' formulas are the
// master's, its references moved as a copy of the master to the dependent would move them.
//
// A reader keeps one list of these records for the cells of one worksheet, met in document order.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class Cell;
class MutableArray;
class Worksheet;
class XLSXCell;

// Formula text as files write it, for the readers that walk it without parsing it.
namespace XLSXFormulaText {
// A unit of a name, a reference or a number: ASCII letters and digits, "_", ".", "\", "$", and
// everything beyond ASCII.
bool IsNameUnit(char16_t c);
// Just past the string literal or quoted sheet name whose quote stands at `at` (a doubled quote
// stays inside it); the end of the text when it is not closed.
size_t QuotedEnd(std::u16string_view text, size_t at);
// Just past the bracketed part (a structured reference, nested brackets and all, or an external
// book's number) whose "[" stands at `at`; the end of the text when it is not closed.
size_t BracketEnd(std::u16string_view text, size_t at);

// Copies the formula text to out: quoted and bracketed text as it stands, other units one by one,
// and each run of name units [at, end) through name(at, end), which appends what stands for it and
// answers where the copy goes on (end, or past what it took along).
template <typename Name>
void CopyWithNames(std::u16string_view text, std::u16string& out, Name&& name) {
    for (size_t at = 0; at < text.size();) {
        const char16_t c = text[at];
        size_t end = at + 1;
        if (c == u'"' || c == u'\'') {
            end = QuotedEnd(text, at);
        } else if (c == u'[') {
            end = BracketEnd(text, at);
        } else if (IsNameUnit(c)) {
            while (end < text.size() && IsNameUnit(text[end])) ++end;
            at = name(at, end);
            continue;
        }
        out.append(text.substr(at, end - at));
        at = end;
    }
}
}  // namespace XLSXFormulaText

class XLSXSharedFormula : public Object {
public:
    // init: all fields zero.
    XLSXSharedFormula();
    ~XLSXSharedFormula() override;

    // The text a cell with a formula gives the model's cell parser ("=" and the formula), null
    // for a cell without one. A shared formula's master (with `ref`) adds a record to the list;
    // a dependent takes the first record with its `si` and gets the master's formula shifted by
    // its distance from the master. A dependent met before its master, or whose master's formula
    // is no formula to the model, gets the master's text with its references moved in the text
    // (ShiftFormulaText); cells whose position, or a
    // `si` that does not read as a number, cannot place them in a group. Array and data-table
    // formulas read as written. prepare, when given, rewrites each formula text before the model
    // sees it (a reader taking file-only prefixes off, say); a master is parsed as rewritten.
    static Ref<String> GetCellFormulaText(Worksheet* worksheet, MutableArray* sharedFormulas, XLSXCell* cell,
                                          uint32_t row,
                                          const std::function<Ref<String>(Ref<String>)>& prepare = nullptr);

    // The formula text with every relative A1 reference (cells, whole columns "C:D", whole rows
    // "2:3") moved by the distance; "$" parts stay, text in quotes and in brackets (structured
    // references, external book numbers) is left alone, and a reference moved off the sheet
    // becomes "#REF!". Function names and defined names are no references.
    static Ref<String> ShiftFormulaText(const String* formula, int32_t columns, int32_t rows);

    uint32_t m_uiId = 0;
    uint32_t m_uiRow = 0;
    uint32_t m_uiCol = 0;
    Ref<Cell> m_pCell;
    // The master's formula as read, for dependents of a master the model could not parse.
    Ref<String> m_psFormulaText;
};

}  // namespace tsr
