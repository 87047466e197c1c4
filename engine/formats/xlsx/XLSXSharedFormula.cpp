/*
 * Gives each formula cell of a worksheet the text the model parses, working out a shared formula's
 * dependents from its master. GetCellFormulaText is called cell by cell with the same
 * sharedFormulas list: a master appends its record there, and later dependents look it up by group
 * index, so masters have to come first. A dependent's text comes from shifting a parsed copy of
 * the master, or, where the model has no formula to shift, from ShiftFormulaText, which moves the
 * references in the text itself. That second route rests on the XLSXFormulaText scanners, which
 * keep quoted and bracketed text out of its reach.
 */
#include "engine/formats/xlsx/XLSXSharedFormula.h"

#include <algorithm>
#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXIndexText.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace {

// "=" followed by the formula text.
Ref<String> xlsxFormulaInputText(const FormulaInfo* info) {
    std::u16string text = u"=";
    if (const String* formula = info->GetformulaText()) text += formula->view();
    return String::create(std::move(text));
}

// The group index of a shared formula's `f`; a missing `si` reads 0, as a missing integer does.
uint32_t readXlsxSharedIndex(const XMLTag* formulaTag) {
    static const Ref<String> si = String::literal(u"si");
    const Ref<String> text = formulaTag ? formulaTag->GetUnquotedAttributeValue(si.get()) : nullptr;
    return text ? XLSXIndexFromText(text.get()) : 0;
}

const Ref<String>& xlsxSharedRefName() {
    static const Ref<String> ref = String::literal(u"ref");
    return ref;
}

// A column ("$AB") or row ("$12") part read from the front of text: its number (one-based), and
// whether it is fixed. False when text is not wholly such a part or it lies off the sheet.
struct XLSXRefPart {
    bool fixed = false;
    uint32_t number = 0;
};

bool readXLSXRefPart(std::u16string_view text, bool letters, XLSXRefPart* part) {
    part->fixed = !text.empty() && text[0] == u'$';
    if (part->fixed) text.remove_prefix(1);
    // The length cap keeps the sum far inside 64 bits: seven letters reach about 8.35 billion,
    // which is already too much for 32 bits, so the limit is checked before the value is narrowed.
    // A lone "$" ends here as empty.
    if (text.empty() || text.size() > 7) return false;
    uint64_t value = 0;
    for (char16_t c : text) {
        if (letters) {
            if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
            if (c < u'A' || c > u'Z') return false;
            // Letters count from 1 with no zero digit, so "AB" is 1 * 26 + 2 = 28.
            value = value * 26 + uint64_t(c - u'A' + 1);
        } else {
            if (c < u'0' || c > u'9') return false;
            value = value * 10 + uint64_t(c - u'0');
        }
    }
    const uint64_t limit = letters ? XLSXHelper::kMaxColumnCount : XLSXHelper::kMaxRowCount;
    if (value == 0 || value > limit) return false;
    part->number = uint32_t(value);
    return true;
}

// The part moved by the distance, as text; false when it leaves the sheet.
bool appendShiftedXLSXRefPart(std::u16string& out, const XLSXRefPart& part, bool letters, int32_t by) {
    // Widened to 64 bits so that adding a negative or large distance cannot wrap before the range
    // check. Nothing is appended to out on failure.
    int64_t value = part.number;
    if (!part.fixed) value += by;
    const int64_t limit = letters ? XLSXHelper::kMaxColumnCount : XLSXHelper::kMaxRowCount;
    if (value < 1 || value > limit) return false;
    if (part.fixed) out += u'$';
    if (letters) {
        std::u16string name;
        // The v - 1 undoes the count from 1: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1 gives
        // "A", so "AB". Without it 26 would not come out as "Z".
        for (uint64_t v = uint64_t(value); v > 0; v = (v - 1) / 26)
            name.insert(name.begin(), char16_t(u'A' + (v - 1) % 26));
        out += name;
    } else {
        for (char digit : std::to_string(value)) out += char16_t(digit);
    }
    return true;
}

// A cell reference "$A$1" split at its first digit or "$" before one.
bool readXLSXCellRef(std::u16string_view token, XLSXRefPart* column, XLSXRefPart* row) {
    // For "$A$1" the split stops at 2, giving "$A" and "$1". A token with no row part, such as
    // "SUM", leaves an empty rest and is refused.
    size_t split = 0;
    if (split < token.size() && token[split] == u'$') ++split;
    while (split < token.size() &&
           ((token[split] >= u'A' && token[split] <= u'Z') || (token[split] >= u'a' && token[split] <= u'z')))
        ++split;
    return readXLSXRefPart(token.substr(0, split), true, column) && readXLSXRefPart(token.substr(split), false, row);
}

}  // namespace

bool XLSXFormulaText::IsNameUnit(char16_t c) {
    // "$" belongs here so that "$A$1" reaches the name callback as one run. ":", "!" and "(" stay
    // out, because ShiftFormulaText looks at the unit after a run to tell what the run is.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' ||
           c == u'\\' || c == u'$' || c >= 0x80;
}

// The unit at `at` has to exist, and whichever quote it is must also close the text.
size_t XLSXFormulaText::QuotedEnd(std::u16string_view text, size_t at) {
    const char16_t quote = text[at];
    for (size_t end = at + 1; end < text.size(); ++end) {
        if (text[end] != quote) continue;
        // A doubled quote is stepped over as a pair, so "a""b" ends after its sixth unit and not
        // at the inner quotes.
        if (end + 1 < text.size() && text[end + 1] == quote) {
            ++end;
            continue;
        }
        return end + 1;
    }
    return text.size();
}

size_t XLSXFormulaText::BracketEnd(std::u16string_view text, size_t at) {
    int depth = 0;
    for (size_t end = at; end < text.size(); ++end) {
        // The first unit is the "[" itself, so depth is at least 1 before a "]" is met;
        // "[[A],[B]]" returns to 0 only at its last unit.
        if (text[end] == u'[') ++depth;
        else if (text[end] == u']' && --depth == 0) return end + 1;
    }
    return text.size();
}

Ref<String> XLSXSharedFormula::ShiftFormulaText(const String* formula, int32_t columns, int32_t rows) {
    if (!formula) return nullptr;
    const std::u16string_view text = formula->view();
    std::u16string out;
    out.reserve(text.size() + 8);
    XLSXFormulaText::CopyWithNames(text, out, [&](size_t at, size_t end) {
        const std::u16string_view token = text.substr(at, end - at);
        const char16_t after = end < text.size() ? text[end] : u'\0';
        // A whole-column or whole-row range: both ends are columns, or both rows.
        if (after == u':') {
            size_t end2 = end + 1;
            while (end2 < text.size() && XLSXFormulaText::IsNameUnit(text[end2])) ++end2;
            const std::u16string_view second = text.substr(end + 1, end2 - end - 1);
            // Both ends must be of the same kind. "A1:B2" fits neither pass and falls through, so
            // its two cells are moved one at a time by separate calls.
            for (bool letters : {true, false}) {
                XLSXRefPart first, last;
                if (!readXLSXRefPart(token, letters, &first) || !readXLSXRefPart(second, letters, &last)) continue;
                const int32_t by = letters ? columns : rows;
                std::u16string from, to;
                // Both ends are built aside first, so a range with one end off the sheet becomes a
                // single "#REF!" and leaves no half behind.
                if (appendShiftedXLSXRefPart(from, first, letters, by) &&
                    appendShiftedXLSXRefPart(to, last, letters, by))
                    out += from + u':' + to;
                else out += u"#REF!";
                // The second end is already written, so the copy resumes after it; answering end
                // would write it twice.
                return end2;
            }
        }
        XLSXRefPart column, row;
        // A sheet's name before "!" and a function's before "(" are no references.
        if (after != u'(' && after != u'!' && readXLSXCellRef(token, &column, &row)) {
            std::u16string moved;
            if (appendShiftedXLSXRefPart(moved, column, true, columns) &&
                appendShiftedXLSXRefPart(moved, row, false, rows))
                out += moved;
            else out += u"#REF!";
        } else {
            out.append(token);
        }
        return end;
    });
    return String::create(std::move(out));
}

// Defined here, where Cell is a complete type; the header only declares it.
XLSXSharedFormula::XLSXSharedFormula() = default;
XLSXSharedFormula::~XLSXSharedFormula() = default;

Ref<String> XLSXSharedFormula::GetCellFormulaText(Worksheet* worksheet, MutableArray* sharedFormulas, XLSXCell* cell,
                                                  uint32_t row,
                                                  const std::function<Ref<String>(Ref<String>)>& prepare) {
    FormulaInfo* info = cell ? cell->GetFormulaInfo() : nullptr;
    if (!info) return nullptr;
    Ref<String> ownText = xlsxFormulaInputText(info);
    if (prepare) ownText = prepare(std::move(ownText));
    // The text has been through prepare by now, so the early returns from here on hand out the
    // rewritten form too.
    if (info->Gettype() != FormulaInfo::kFormulaShared || !sharedFormulas) return ownText;
    const uint32_t column = cell->GetColumnIndex();
    const uint32_t id = readXlsxSharedIndex(cell->GetFormulaXMLTag());
    // A cell that cannot be placed on the sheet has no distance to its master.
    if (id == kXLSXNoIndex || !Worksheet::IsInsideSheet(column, row)) return ownText;

    if (cell->GetFormulaXMLTag()->GetUnquotedAttributeValue(xlsxSharedRefName().get())) {
        Ref<XLSXSharedFormula> master = make<XLSXSharedFormula>();
        master->m_uiId = id;
        master->m_uiRow = row;
        master->m_uiCol = column;
        // The record is kept even if this yields no formula cell, since dependents can still be
        // served from m_psFormulaText.
        master->m_pCell = cast<Cell>(BNFHelper::CellFromText(worksheet, ownText.get(), nullptr));
        master->m_psFormulaText = ownText;
        sharedFormulas->addObject(master);
        return ownText;
    }

    XLSXSharedFormula* master = nullptr;
    for (Object* object : *sharedFormulas) {
        XLSXSharedFormula* record = cast<XLSXSharedFormula>(object);
        if (record && record->m_uiId == id) {
            master = record;
            break;
        }
    }
    // With no record for this index yet, the cell keeps its own text, which before prepare is just
    // "=" if its formula has none.
    if (!master) return ownText;
    // Both positions lie on the sheet, so the distances fit.
    const int32_t columns = static_cast<int32_t>(column) - static_cast<int32_t>(master->m_uiCol);
    // The casts come before the subtraction because a dependent may lie above or left of its
    // master. From a master in C5 to B7 the distance is -1 column and 2 rows, turning D5+$E$1 into
    // C7+$E$1.
    const int32_t rows = static_cast<int32_t>(row) - static_cast<int32_t>(master->m_uiRow);
    Ref<Cell> copy = master->m_pCell ? make<Cell>(worksheet, master->m_pCell.get(), true) : nullptr;
    // The leading "=" passes through ShiftFormulaText untouched, being no name unit. The master's
    // text can be null if prepare answered null.
    if (!copy || copy->GetCellType() != CellTypeFormula || !copy->GetCalculatedCell())
        return master->m_psFormulaText ? ShiftFormulaText(master->m_psFormulaText.get(), columns, rows) : ownText;
    Ref<ShiftReferencesContext> shift =
        make<ShiftReferencesContext>(ShiftReferencesContext::ShiftCopyCells, worksheet, nullptr);
    shift->SetShift(columns, rows);
    // The shift goes to the copy, not to the record's cell, because later dependents measure their
    // distance from the unmoved formula.
    copy->GetCalculatedCell()->ShiftReferences(shift.get());
    return copy->GetCalculatedCell()->GetEditString(true);
}

}  // namespace tsr
