/*
 * Does the work of the lookup functions. MATCH and the counting functions come in through
 * EvaluateNumber, ADDRESS through EvaluateText, and the selecting functions through
 * SelectedTarget, whose found flag tells an empty cell from a failed selection. Callers that need
 * the place itself use AsReference, which unfolds names, range operators and nested calls, and is
 * called back by SpanOf, offsetReference and indexReference for their operands. Errors travel in
 * the call's error, often tested once after a group of reads.
 */
#include "engine/spreadsheet/functions/LookupFunctions.h"

#include <algorithm>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellCriteria.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/LookupOperations.h"
#include "engine/spreadsheet/functions/TextOperations.h"
#include "engine/spreadsheet/grammar/DefinedNameCell.h"

namespace tsr::LookupFunctions {

namespace AV = ArgumentValues;
namespace RR = RirizoReruzu;

namespace {

// A failed read leaves its error in the call and still returns a number, so callers may read
// several arguments in a row but must test Failed before they use the results.
double NumberAt(const FunctionCall& call, size_t index) {
    return AV::Number(call.At(index), call.stack, call.row, call.column, call.error);
}


// Gives null a kind of its own, so callers can compare kinds without testing for null first.
int32_t KindOf(CellBase* value) { return RR::IsNull(value) ? CellBase::ValueKindNone : value->GetType(); }

// Values that MATCH compares with each other: numbers with dates, texts, logical values.
enum class Family { None, Number, Text, Logical };

// Dates share the number family, so a sought date can match a plain number of the same value.
// Types outside the three families, such as empty, give None, and Compare passes such candidates
// over.
Family FamilyOf(int32_t baseType) {
    switch (baseType) {
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime: return Family::Number;
        case CellBase::CellTypeText: return Family::Text;
        case CellBase::CellTypeLogical: return Family::Logical;
        default: return Family::None;
    }
}

// The sought value, read once, and its comparison with each candidate.
class Sought {
public:
    // Reading the sought value can fail; the error goes to the call, so the caller has to test it
    // before scanning. The object keeps a reference to the call and must not outlive it.
    Sought(CellBase* value, int32_t baseType, int32_t matchType, const FunctionCall& call)
        : m_family(FamilyOf(baseType)), m_matchType(matchType), m_call(call) {
        switch (m_family) {
            // Reads argument 0 of the call rather than the value parameter, so the two have to be
            // the same argument, as they are in Match.
            case Family::Number: m_number = NumberAt(call, 0); break;
            case Family::Text: {
                m_text = String::create(AV::Text(value, call.stack, call.row, call.column, call.error));
                const std::u16string_view t = m_text->view();
                // Wildcards count for exact matching alone. With match type 0, "a*" finds "apple";
                // with type 1 or -1 the star is compared as an ordinary character.
                if (matchType == 0 && t.find_first_of(u"*?~") != std::u16string_view::npos) {
                    m_pattern = make<CellCriteria>(CellCriteria::CriteriaMatch, m_text);
                }
                break;
            }
            case Family::Logical:
                m_logical = value->GetLogicalValue(call.stack, call.row, call.column, call.error);
                break;
            default: break;
        }
    }

    // -1, 0 or 1 (sought below, equal to, above the candidate); false when the candidate is of
    // another family, empty or unreadable (it is passed over).
    bool Compare(CellBase* candidate, int32_t* c) const {
        if (RR::IsNull(candidate)) return false;
        // Candidates report to an error of their own, so an unreadable cell in the searched line
        // is skipped instead of failing the whole call.
        WorksheetError error;
        const int32_t type = candidate->GetBaseType(m_call.stack, &error);
        if (error.HasError() || FamilyOf(type) != m_family) return false;
        switch (m_family) {
            case Family::Number: {
                const double value = candidate->GetNumberValue(m_call.stack, m_call.row, m_call.column, false, &error);
                *c = RR::CompareDoubles(m_number, value);
                break;
            }
            case Family::Text: {
                Ref<String> value = candidate->newValue(nullptr, true, m_call.stack, m_call.row, m_call.column, &error);
                // A pattern has no order, only match or no match. The 1 for no match is harmless
                // because a pattern exists for type 0 alone, where ScanStep looks at nothing but
                // equality.
                if (m_pattern) {
                    *c = m_pattern->WildcardMatchText(value) ? 0 : 1;
                } else {
                    *c = RR::CompareStringsNoCase(m_text, value);
                }
                break;
            }
            case Family::Logical:
                *c = RR::CompareBooleans(m_logical,
                                         candidate->GetLogicalValue(m_call.stack, m_call.row, m_call.column, &error));
                break;
            // Reached when the sought value and the candidate both belong to no family, which the
            // family test above lets through as equal.
            default: return false;
        }
        // Reading the value can fail even after its type was read, and c is then not to be used.
        return !error.HasError();
    }

    int32_t MatchType() const { return m_matchType; }

private:
    Family m_family;
    int32_t m_matchType;
    const FunctionCall& m_call;
    double m_number = 0.0;
    Ref<String> m_text;
    Ref<CellCriteria> m_pattern;
    bool m_logical = false;
};

// One step of the scan: updates the position and answers false when the scan ends.
bool ScanStep(const Sought& sought, int32_t c, uint64_t position, uint64_t* found) {
    // Type 0 takes the first equal candidate in any order of the line and stops there, so of
    // several duplicates the first wins.
    if (sought.MatchType() == 0) {
        if (c == 0) {
            *found = position;
            return false;
        }
        return true;
    }
    // Type 1 expects a rising line and keeps the last candidate not above the sought value.
    // Seeking 5 in 1, 3, 5, 5, 8 records positions 1 to 4 and stops at 8, giving 4. Seeking 0
    // stops at once and leaves found at 0.
    if (sought.MatchType() > 0) {
        if (c < 0) return false;
        *found = position;
        return true;
    }
    // Type -1 expects a falling line and keeps the last candidate not below the sought value.
    // Seeking 6 in 9, 7, 5 records 1 and 2, then stops at 5, giving 2.
    if (c > 0) return false;
    *found = position;
    // An equal candidate ends the falling scan, so duplicates give the first of them here, unlike
    // the rising scan, which gives the last.
    return c != 0;
}

// Scans a line of candidates (a cell or null for each position, 1-based positions) in order.
template <typename CandidateAt>
void ScanLine(const Sought& sought, uint64_t length, CandidateAt candidateAt, uint64_t* found) {
    for (uint64_t i = 0; i < length; ++i) {
        // A fresh error for each position keeps one failed read from spoiling the next.
        WorksheetError error;
        const Ref<CellBase> candidate = candidateAt(i, &error);
        int32_t c = 0;
        // A candidate passed over still takes up its position: seeking 5 among the text "x" and
        // the number 5 gives 2. It also does not end an ordered scan.
        if (!sought.Compare(candidate.get(), &c)) continue;
        if (!ScanStep(sought, c, i + 1, found)) break;
    }
}

// Returns the 1-based position within the searched line, or 0 with an error set. LookupTarget
// calls it too, with an argument list it builds itself.
double Match(const FunctionCall& call) {
    CellBase* value = call.At(0);
    CellBase* lookup = call.At(1);
    if (KindOf(value) == CellBase::ValueKindRange) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    if (RR::IsNull(value) || RR::IsNull(lookup)) {
        call.error->SetNA();
        return 0.0;
    }
    if (AV::TakeErrorValue(value, call.stack, call.row, call.column, call.error)) return 0.0;
    const int32_t baseType = value->GetBaseType(call.stack, call.error);
    if (Failed(call)) return 0.0;
    // An empty sought cell matches nothing, not even another empty cell, so the scan is not
    // started.
    if (baseType == CellBase::CellTypeEmpty) {
        call.error->SetNA();
        return 0.0;
    }
    // A call without a match type searches a rising line, as type 1.
    const int64_t type = call.Has(2) ? TextOperations::WholeNumber(NumberAt(call, 2)) : 1;
    if (Failed(call)) return 0.0;
    // Only the sign of the type counts, so 5 acts as 1 and -3 as -1; ScanStep relies on zero,
    // above or below zero.
    const Sought sought(value, baseType, type > 0 ? 1 : type < 0 ? -1 : 0, call);
    if (Failed(call)) return 0.0;

    uint64_t found = 0;
    const int32_t kind = lookup->GetType();
    if (kind == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(lookup);
        if (!range->GetValid()) {
            call.error->SetInvalidReference();
            return 0.0;
        }
        const uint32_t width = range->GetWidth(), height = range->GetHeight();
        // The searched range has to be a single row or column, since the answer is one position. A
        // range of one cell passes and is treated as a column.
        if (width != 1 && height != 1) {
            call.error->SetNA();
            return 0.0;
        }
        const bool vertical = width == 1;
        // Positions past the sheet's stored cells are empty and never match.
        uint64_t length = vertical ? height : width;
        // For A5:A1000 on a sheet with 20 stored rows, first is 4 and the scan covers 16 positions
        // instead of 996. Comparing stored with first before subtracting keeps the unsigned
        // difference from wrapping when the range starts below the stored cells; the length is
        // then 0. Without a sheet the full length stays.
        if (Worksheet* sheet = range->GetRefWorksheet()) {
            const uint64_t stored = vertical ? sheet->GetRowCount() : sheet->GetColCount();
            const uint64_t first = vertical ? range->GetTopRow() : range->GetLeftCol();
            length = std::min<uint64_t>(length, stored > first ? stored - first : 0);
        }
        ScanLine(
            sought, length,
            [&](uint64_t i, WorksheetError* error) -> Ref<CellBase> {
                const uint32_t at = static_cast<uint32_t>(i);
                // Column offset first, then row offset. The array branch below has the opposite
                // order.
                return range->GetCellInRange(vertical ? 0 : at, vertical ? at : 0, error);
            },
            &found);
    } else if (kind == CellBase::ValueKindArray) {
        auto* array = static_cast<CellArray*>(lookup);
        const uint32_t rows = array->GetRowCount(), columns = array->GetColumnCount();
        if (rows != 1 && columns != 1) {
            call.error->SetNA();
            return 0.0;
        }
        const bool vertical = columns == 1;
        const uint32_t length = vertical ? rows : columns;
        ScanLine(
            sought, length,
            [&](uint64_t i, WorksheetError* error) -> Ref<CellBase> {
                const uint32_t at = static_cast<uint32_t>(i);
                // GetCellInArray takes the row before the column.
                return Ref<CellBase>(array->GetCellInArray(vertical ? at : 0, vertical ? 0 : at, error));
            },
            &found);
    } else if (kind == CellBase::ValueKindReference) {
        // A single cell is a line of one position, so the step's answer about going on is not
        // needed; found becomes 1 or stays 0.
        int32_t c = 0;
        if (sought.Compare(lookup, &c)) ScanStep(sought, c, 1, &found);
    }
    // Positions start at 1, so 0 is free to mean that nothing matched. A lookup argument that is
    // neither range, array nor cell reference also ends here, as nothing was scanned.
    if (found == 0) {
        call.error->SetNA();
        return 0.0;
    }
    return static_cast<double>(found);
}

// A 1-based index of a range's dimension; 0 stands for the whole dimension, which a single cell
// formula meets at its own row or column (or at the only one).
bool ResolveIndex(int64_t* index, uint32_t size, uint32_t first, uint32_t formulaPosition, WorksheetError* error) {
    // On success the index lies between 1 and size, which lets the caller subtract 1 and narrow it
    // to 32 bits. A negative index gives "#VALUE!" and one past the end "#REF!".
    if (*index < 0) {
        error->SetInvalidValue();
        return false;
    }
    if (*index > static_cast<int64_t>(size)) {
        error->SetInvalidReference();
        return false;
    }
    // For B3:B10, with size 8 and first 2, a formula in row 5 has position 4, so the index becomes
    // 4 - 2 + 1 = 3, the cell B5. A formula in row 20 lies outside the range and gets "#VALUE!".
    // Testing the position against first before subtracting avoids unsigned wrapping.
    if (*index == 0) {
        if (size == 1) {
            *index = 1;
        } else if (formulaPosition >= first && formulaPosition - first < size) {
            *index = static_cast<int64_t>(formulaPosition - first) + 1;
        } else {
            error->SetInvalidValue();
            return false;
        }
    }
    return true;
}

}  // namespace

// Handles ADDRESS alone; any other id gets the invalid name error. An empty text comes back with
// every error.
std::u16string EvaluateText(int32_t function, const FunctionCall& call) {
    if (function != kADDRESS) {
        call.error->SetInvalidName();
        return std::u16string();
    }
    if (call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return std::u16string();
    }
    const double row = NumberAt(call, 0);
    const double column = NumberAt(call, 1);
    // The optional arguments may be left out or written empty, as in ADDRESS(1,2,,FALSE); both
    // cases take the default, here 1.
    const double kind = call.Has(2) && call.At(2) ? NumberAt(call, 2) : 1.0;
    const bool a1 =
        !(call.Has(3) && call.At(3)) || AV::Logical(call.At(3), call.stack, call.row, call.column, call.error);
    std::u16string sheet;
    const bool hasSheet = call.Has(4) && call.At(4);
    if (hasSheet) sheet = AV::Text(call.At(4), call.stack, call.row, call.column, call.error);
    // One test covers all the reads above, so AddressText is not given values from a failed read.
    if (Failed(call)) return std::u16string();
    std::u16string text;
    // AddressText answers 0 on success and an error code otherwise, and the code becomes the
    // call's error. The sheet is passed as null when none was written, so that no sheet part is
    // asked for.
    if (const int32_t code = LookupOperations::AddressText(row, column, kind, a1, hasSheet ? &sheet : nullptr, &text)) {
        call.error->SetErrorType(code);
        return std::u16string();
    }
    return text;
}

double EvaluateNumber(int32_t function, const FunctionCall& call) {
    switch (function) {
        case kMATCH: return Match(call);
        // ROWS(B2:D5) is 4 and COLUMNS(B2:D5) is 3. The cells' contents play no part.
        case kROWS:
        case kCOLUMNS: {
            CellBase* value = call.At(0);
            if (RR::IsNull(value)) {
                call.error->SetInvalidName();
                return 0.0;
            }
            if (value->GetType() == CellBase::ValueKindRange) {
                auto* range = static_cast<CellRange*>(value);
                if (!range->GetValid()) {
                    call.error->SetInvalidReference();
                    return 0.0;
                }
                return function == kROWS ? range->GetHeight() : range->GetWidth();
            }
            if (value->GetType() == CellBase::ValueKindArray) {
                auto* array = static_cast<CellArray*>(value);
                return function == kROWS ? array->GetRowCount() : array->GetColumnCount();
            }
            // A single cell or plain value counts as one row and one column.
            return 1.0;
        }
        case kAREAS: {
            // One rectangle a reference or range names; anything else is no reference.
            const int32_t kind = KindOf(call.At(0));
            if (kind != CellBase::ValueKindRange && kind != CellBase::ValueKindReference) {
                call.error->SetInvalidValue();
                return 0.0;
            }
            // The cast to CellRefBase holds because the kind test above has let only ranges and
            // references through; it has also turned null away.
            if (!static_cast<CellRefBase*>(call.At(0))->GetValid()) {
                call.error->SetInvalidReference();
                return 0.0;
            }
            return 1.0;
        }
        default: call.error->SetInvalidName(); return 0.0;
    }
}

// Selects one cell for INDEX out of a range, an array or a single value. A null result with found
// set is an empty cell; a null with found clear comes with an error.
Ref<CellBase> IndexTarget(const FunctionCall& call, bool* found) {
    *found = false;
    CellBase* source = call.At(0);
    // A missing index becomes 0, the same as a written 0, and the branches below then decide which
    // row or column that stands for.
    int64_t row = call.Has(1) ? TextOperations::WholeNumber(NumberAt(call, 1)) : 0;
    int64_t column = call.Has(2) ? TextOperations::WholeNumber(NumberAt(call, 2)) : 0;
    const int64_t area = call.Has(3) && call.At(3) ? TextOperations::WholeNumber(NumberAt(call, 3)) : 1;
    if (Failed(call)) return nullptr;
    // A source here has a single area, so any other area number names no place.
    if (area != 1) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    if (RR::IsNull(source)) {
        call.error->SetInvalidValue();
        return nullptr;
    }
    if (source->GetType() == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(source);
        if (!range->GetValid()) {
            call.error->SetInvalidReference();
            return nullptr;
        }
        const uint32_t height = range->GetHeight(), width = range->GetWidth();
        // With one index, a one-row range is indexed by column.
        if (!call.Has(2) && height == 1) std::swap(row, column);
        // INDEX(A1:E1,3) starts as row 3, column 0; the swap makes it row 0, column 3. Row 0 of a
        // one-row range resolves to 1, so the answer is C1. The row is resolved first, so its
        // error wins when both indexes are bad.
        if (!ResolveIndex(&row, height, range->GetTopRow(), call.row, call.error) ||
            !ResolveIndex(&column, width, range->GetLeftCol(), call.column, call.error)) {
            return nullptr;
        }
        // Both indexes are at least 1 by now, so turning them into zero-based offsets cannot go
        // below zero.
        Ref<Cell> cell =
            range->GetCellInRange(static_cast<uint32_t>(column - 1), static_cast<uint32_t>(row - 1), call.error);
        if (Failed(call)) return nullptr;
        *found = true;
        return cell;
    }
    if (source->GetType() == CellBase::ValueKindArray) {
        auto* array = static_cast<CellArray*>(source);
        const int64_t rows = array->GetRowCount(), columns = array->GetColumnCount();
        // With one index, a one-row array is indexed by column; 0 stands for the only row or column.
        if (!call.Has(2) && rows == 1) std::swap(row, column);
        // An array has no place on the sheet, so a 0 cannot be resolved by the formula's own row.
        // With several rows it stays 0 and fails the bounds test below with "#REF!".
        if (row == 0 && rows == 1) row = 1;
        if (column == 0 && columns == 1) column = 1;
        // Tested before the bounds, which would also catch a negative index but report it as
        // "#REF!" instead of "#VALUE!".
        if (row < 0 || column < 0) {
            call.error->SetInvalidValue();
            return nullptr;
        }
        if (row < 1 || row > rows || column < 1 || column > columns) {
            call.error->SetInvalidReference();
            return nullptr;
        }
        Ref<CellBase> cell(
            array->GetCellInArray(static_cast<uint32_t>(row - 1), static_cast<uint32_t>(column - 1), call.error));
        if (Failed(call)) return nullptr;
        *found = true;
        return cell;
    }
    // A source that is one cell or value acts as a 1 by 1 table: indexes 0 and 1 both select it,
    // and larger ones give "#REF!".
    if (row < 0 || column < 0) {
        call.error->SetInvalidValue();
        return nullptr;
    }
    if (row > 1 || column > 1) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    *found = true;
    return Ref<CellBase>(source);
}

// CHOOSE selects among its own arguments. Argument 0 is the index, so the index also serves
// directly as the position of the chosen argument.
Ref<CellBase> ChooseTarget(const FunctionCall& call, bool* found) {
    *found = false;
    const int64_t index = TextOperations::WholeNumber(NumberAt(call, 0));
    if (Failed(call)) return nullptr;
    // The count includes the index argument itself: CHOOSE(n,"a","b") has 3 arguments, so n may be
    // 1 or 2. The test for less than 1 comes first, so a negative index is not cast to unsigned.
    if (index < 1 || static_cast<uint64_t>(index) >= call.Count()) {
        call.error->SetInvalidValue();
        return nullptr;
    }
    *found = true;
    if (CellBase* chosen = call.At(static_cast<size_t>(index))) return Ref<CellBase>(chosen);
    // A value written empty, CHOOSE(2,1,,3), is the number 0.
    Ref<Cell> zero = Cell::cell(nullptr);
    zero->SetNumericValue(0.0, CellBase::CellTypeNumber, 0);
    return zero;
}

// LOOKUP works in three steps: it cuts one line out of the lookup area, lets Match find the
// position in it, and reads the cell at that offset in the result line.
Ref<CellBase> LookupTarget(const FunctionCall& call, bool* found) {
    *found = false;
    CellBase* lookup = call.At(1);
    if (KindOf(lookup) != CellBase::ValueKindRange && KindOf(lookup) != CellBase::ValueKindReference) {
        call.error->SetNA();
        return nullptr;
    }
    // A single cell reference keeps the height and width of 1 set here; a range replaces them.
    Worksheet* sheet = nullptr;
    uint32_t top = 0, left = 0, height = 1, width = 1;
    if (lookup->GetType() == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(lookup);
        if (!range->GetValid()) {
            call.error->SetInvalidReference();
            return nullptr;
        }
        sheet = range->GetRefWorksheet();
        top = range->GetTopRow();
        left = range->GetLeftCol();
        height = range->GetHeight();
        width = range->GetWidth();
    } else {
        auto* reference = static_cast<CellReference*>(lookup);
        sheet = reference->GetRefWorksheet();
        // Raised to 0 before the cast, because a negative row would turn into a huge unsigned one.
        top = static_cast<uint32_t>(std::max(reference->GetRow(), 0));
        left = static_cast<uint32_t>(std::max(reference->GetCol(), 0));
    }
    // The array form searches along its longer side and answers from the far line.
    const bool across = width > height;
    // The corners are inclusive. A1:E2 is wider than high, so A1:E1 is searched and row 2 answers;
    // A1:B4 is searched down column A and answers from column B. A square area counts as not
    // wider, so its first column is searched.
    const Ref<CellRange> searched =
        CellRange::cellRange(sheet, sheet, static_cast<int32_t>(left), static_cast<int32_t>(top),
                             static_cast<int32_t>(across ? left + width - 1 : left),
                             static_cast<int32_t>(across ? top : top + height - 1), false, false, false, false);
    // The copy has just two arguments, so Match falls back to type 1, a rising line; a result
    // vector left in place would be read as the match type. The list holds a bare pointer to the
    // searched range, which therefore has to live until Match returns.
    FunctionCall match = call;
    match.args = {call.At(0), searched.get()};
    match.written = match.args;
    const double position = Match(match);
    // The copied call shares the error pointer with the original, so a failure inside Match shows
    // up here.
    if (Failed(call) || position < 1) return nullptr;
    const uint32_t offset = static_cast<uint32_t>(position) - 1;
    // LOOKUP(5,A1:B4) with 1, 3, 5, 9 in column A finds position 3, so offset is 2, row is 0 + 2
    // and column is 0 + 2 - 1: the cell B3.
    uint64_t row = across ? top + height - 1 : top + offset, column = across ? left + offset : left + width - 1;
    // The result range gives just its first cell and its direction; its length is not compared
    // with the offset. With position 3 and a result vector D10:D11, the row is 9 + 2 = 11, so D12
    // is read.
    if (call.Has(2)) {
        // The result vector from its first cell, along its own longer side.
        Worksheet* resultSheet = nullptr;
        uint32_t resultTop = 0, resultLeft = 0;
        bool resultAcross = false;
        CellBase* result = call.At(2);
        if (KindOf(result) == CellBase::ValueKindRange) {
            auto* range = static_cast<CellRange*>(result);
            resultSheet = range->GetRefWorksheet();
            resultTop = range->GetTopRow();
            resultLeft = range->GetLeftCol();
            resultAcross = range->GetWidth() > range->GetHeight();
        } else if (KindOf(result) == CellBase::ValueKindReference) {
            // A single cell as the result vector leaves resultAcross false, so the offset runs
            // down from that cell.
            auto* reference = static_cast<CellReference*>(result);
            resultSheet = reference->GetRefWorksheet();
            resultTop = static_cast<uint32_t>(std::max(reference->GetRow(), 0));
            resultLeft = static_cast<uint32_t>(std::max(reference->GetCol(), 0));
        } else {
            call.error->SetNA();
            return nullptr;
        }
        sheet = resultSheet;
        // Widened to 64 bits before adding, so a start near the sheet's end cannot wrap round and
        // slip past the bounds test below.
        row = resultAcross ? resultTop : uint64_t{resultTop} + offset;
        column = resultAcross ? uint64_t{resultLeft} + offset : resultLeft;
    }
    if (!sheet || row >= Worksheet::kMaxRows || column >= Worksheet::kMaxCols) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    *found = true;
    // GetCell takes the column first, NoteCellPlace the row first. A position without a stored
    // cell gives null, with found already set so that it counts as empty and not as a failure.
    Ref<Cell> cell = sheet->GetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    if (cell) FormulaEvaluation::NoteCellPlace(cell.get(), static_cast<uint32_t>(row), static_cast<uint32_t>(column));
    return Ref<CellBase>(cell.get());
}

namespace {

// One corner of a reference text: a column, a row, or both (-1 for the one not written).
struct WrittenCorner {
    // Positions are zero-based, so 0 is a real column or row and -1 is needed for a part not
    // written.
    int64_t column = -1;
    int64_t row = -1;
};

// "$A$1", "A1", "A", "1": letters, then digits, each with an optional "$" before it.
bool readA1Corner(std::u16string_view text, WrittenCorner* corner) {
    size_t i = 0;
    if (i < text.size() && text[i] == u'$') ++i;
    const size_t letters = i;
    while (i < text.size() && ((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z'))) ++i;
    const std::u16string_view columnText = text.substr(letters, i - letters);
    if (columnText.empty() && letters != 0) return false;
    if (i < text.size() && text[i] == u'$') {
        if (columnText.empty()) return false;
        ++i;
    }
    const size_t digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    const std::u16string_view rowText = text.substr(digits, i - digits);
    // The whole text has to be used up, so "A1x" is refused, as is a text with neither letters nor
    // digits. More than three letters cannot be a column, which leaves a word like "Sales" to be
    // tried as a defined name.
    if (i != text.size() || (columnText.empty() && rowText.empty()) || columnText.size() > 3) return false;
    if (!columnText.empty()) corner->column = WorkbookHelper::ColumnIndexOfLetters(columnText);
    if (!rowText.empty()) corner->row = WorkbookHelper::RowIndexOfDigits(rowText);
    // A part that was written but could not be turned into a position is refused here. Passed on
    // as a negative number, it would look like a part that was not written and make a whole column
    // or row of it.
    return (columnText.empty() || corner->column >= 0) && (rowText.empty() || corner->row >= 0);
}

// "R1C1", "R[-1]C", "RC[2]", "R2", "C3": each part absolute, relative in brackets, or the formula's
// own row or column when no number follows; a part left out is the whole row or column.
bool readR1C1Part(std::u16string_view text, size_t* i, char16_t letter, int64_t own, int64_t* value) {
    // The letter may be in either case. On success i is left just past the part, so the caller can
    // go on with the next one.
    if (*i >= text.size() || (text[*i] != letter && text[*i] != letter + (u'a' - u'A'))) return false;
    ++*i;
    const bool relative = *i < text.size() && text[*i] == u'[';
    if (relative) ++*i;
    bool negative = false;
    if (relative && *i < text.size() && text[*i] == u'-') {
        negative = true;
        ++*i;
    }
    int64_t number = 0;
    size_t digits = 0;
    // The number is held at 2 to the power 40, so a long run of digits cannot overflow; it stays
    // far beyond the sheet and fails the position tests later.
    for (; *i < text.size() && text[*i] >= u'0' && text[*i] <= u'9'; ++*i, ++digits)
        number = std::min<int64_t>(number * 10 + (text[*i] - u'0'), int64_t(1) << 40);
    // For a formula in row 5, own is 4: "R[-1]" gives 3, which is row 4, "R2" gives 1, and a bare
    // "R" gives 4. Brackets without digits or without their end are refused.
    if (relative) {
        if (digits == 0 || *i >= text.size() || text[*i] != u']') return false;
        ++*i;
        *value = own + (negative ? -number : number);
    } else {
        *value = digits == 0 ? own : number - 1;
    }
    return true;
}

// The row part is tried if the text starts with R, and whatever remains has to be the column part.
// "C3" thus leaves the row at -1 and sets the column to 2.
bool readR1C1Corner(std::u16string_view text, uint32_t row, uint32_t column, WrittenCorner* corner) {
    size_t i = 0;
    if (i < text.size() && (text[i] == u'R' || text[i] == u'r') &&
        !readR1C1Part(text, &i, u'R', int64_t(row), &corner->row))
        return false;
    if (i < text.size() && !readR1C1Part(text, &i, u'C', int64_t(column), &corner->column)) return false;
    // Refuses leftover characters after the column part, and an empty text, which would otherwise
    // pass with neither part set.
    return i == text.size() && i != 0;
}

// The sheet part of a reference text ("Sheet1!", "'My sheet'!"), taken off the front; empty when
// the text names none. False for a quoted name left open.
bool takeSheetName(std::u16string_view* text, std::u16string* sheet) {
    if (!text->empty() && (*text)[0] == u'\'') {
        for (size_t i = 1; i < text->size(); ++i) {
            if ((*text)[i] != u'\'') {
                sheet->push_back((*text)[i]);
                continue;
            }
            // Two quotes in a row stand for one quote within the name: 'It''s'!A1 gives the sheet
            // It's and leaves A1 in text.
            if (i + 1 < text->size() && (*text)[i + 1] == u'\'') {
                sheet->push_back(u'\'');
                ++i;
                continue;
            }
            // A single quote closes the name and has to be followed at once by "!"; an empty name
            // is refused.
            if (i + 1 >= text->size() || (*text)[i + 1] != u'!' || sheet->empty()) return false;
            *text = text->substr(i + 2);
            return true;
        }
        return false;
    }
    const size_t bang = text->find(u'!');
    // No "!" means no sheet part, which is a success with sheet left empty.
    if (bang == std::u16string_view::npos) return true;
    *sheet = std::u16string(text->substr(0, bang));
    *text = text->substr(bang + 1);
    return !sheet->empty();
}

// The cell or range a defined name stands for, or null: the formula's sheet's own name before the
// workbook's, or with a sheet before it ("Sheet2!Rate") that sheet's own name only.
Ref<CellBase> namedReference(const std::u16string& written, Worksheet* sheet) {
    // Without a sheet there is no workbook to look names up in, so nothing is found.
    Workbook* book = sheet ? sheet->GetWorkbook() : nullptr;
    if (!book || written.empty()) return nullptr;
    std::u16string_view text = written;
    std::u16string sheetName;
    // The name may carry a sheet part of its own, split off by the same rules as for an address.
    if (!takeSheetName(&text, &sheetName) || text.empty()) return nullptr;
    Worksheet* scope = sheet;
    if (!sheetName.empty()) {
        const Ref<String> named = String::create(sheetName);
        scope = book->FindWorksheetByName(named.get());
        if (!scope) return nullptr;
    }
    const Ref<String> name = String::create(std::u16string(text));
    NamedValue* named = nullptr;
    if (sheetName.empty()) {
        named = book->FindNamedValue(name.get(), scope);
    } else if (const int32_t index = book->FindNamedValueIndex(name.get(), scope); index >= 0) {
        named = book->GetNamedValue(uint32_t(index));
    }
    CellBase* value = named ? named->GetValue() : nullptr;
    const int32_t kind = KindOf(value);
    // A name defined as a number, a text or a formula gives null here, and so does one whose
    // reference is no longer valid; indirectReference then reports "#REF!".
    if (kind != CellBase::ValueKindReference && kind != CellBase::ValueKindRange) return nullptr;
    if (!static_cast<CellRefBase*>(value)->GetValid()) return nullptr;
    return Ref<CellBase>(value);
}

// The reference a text names, made on the given sheet; null with "#REF!" when it names none.
// A text that is no cell's or range's address may be a defined name ("Sales").
Ref<CellBase> indirectReference(const std::u16string& written, bool a1, const FunctionCall& call, Worksheet* sheet) {
    std::u16string_view text = written;
    std::u16string sheetName;
    WrittenCorner first, second;
    // Problems are gathered in valid instead of returned at once, because a text that fails as an
    // address still has to be tried as a defined name further down.
    bool valid = takeSheetName(&text, &sheetName);
    const size_t colon = text.find(u':');
    // Without a colon the length is npos, and substr then takes the whole text.
    const std::u16string_view one = text.substr(0, colon);
    const std::u16string_view other =
        colon == std::u16string_view::npos ? std::u16string_view() : text.substr(colon + 1);
    const auto readCorner = [&](std::u16string_view part, WrittenCorner* corner) {
        return a1 ? readA1Corner(part, corner) : readR1C1Corner(part, call.row, call.column, corner);
    };
    valid = valid && readCorner(one, &first);
    // A text without a colon uses its one corner twice, so the tests below can treat cells and
    // ranges alike.
    if (valid && colon != std::u16string_view::npos) valid = readCorner(other, &second);
    else second = first;
    // A whole column ("A:B") or row ("1:2") has its two corners of the same kind; a single corner
    // names a cell.
    const bool columns = first.row < 0 && second.row < 0, rows = first.column < 0 && second.column < 0;
    // "A" or "1" alone is no address; "A:A" is.
    if (valid && (columns || rows) && colon == std::u16string_view::npos) valid = false;
    // Refuses corners of mixed kinds, such as "A1:B", where one row is missing but not both.
    if (valid && !columns && !rows && (first.row < 0 || first.column < 0 || second.row < 0 || second.column < 0))
        valid = false;
    // "B:C" has no rows written, so it is stretched from row 0 to the last row; whole rows get the
    // same treatment across the columns below.
    if (valid && columns) {
        first.row = 0;
        second.row = CellRefBase::kMaxRows - 1;
    }
    if (valid && rows) {
        first.column = 0;
        second.column = CellRefBase::kMaxColumns - 1;
    }
    if (!valid || !CellRefBase::IsRowOnSheet(first.row) || !CellRefBase::IsRowOnSheet(second.row) ||
        !CellRefBase::IsColumnOnSheet(first.column) || !CellRefBase::IsColumnOnSheet(second.column)) {
        // The full text is tried, including any sheet part. A name is looked at after the address
        // reading has failed, so a text that is both a cell address and a name means the cell.
        if (Ref<CellBase> named = namedReference(written, sheet)) return named;
        call.error->SetInvalidReference();
        return nullptr;
    }
    // A null name stands for no sheet written. Equal corners, as in "A1:A1", make a cell reference
    // rather than a range.
    Ref<String> name = sheetName.empty() ? nullptr : String::create(sheetName);
    Ref<CellBase> made =
        first.row == second.row && first.column == second.column
            ? WorkbookHelper::CreateCellReferenceAt(sheet, name.get(), false, first.column, false, first.row)
            : WorkbookHelper::CreateCellRangeAt(sheet, name.get(), false, first.column, false, first.row, false,
                                                second.column, false, second.row);
    // The sheet name has not been looked up in this function, so the made reference is asked
    // whether it is valid.
    if (!static_cast<CellRefBase*>(made.get())->GetValid()) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    return made;
}

// The cells a reference covers, and the sheet it names (null: the formula's own).
struct PlaceArea {
    // Signed 64-bit values let a shifted area lie above, left of or far beyond the sheet until it
    // is checked, without wrapping.
    int64_t top = 0, left = 0, height = 1, width = 1;
    Worksheet* target = nullptr;
};

// The area of a value that is a reference or a range; false with "#VALUE!" for a value that is
// neither, "#REF!" for one that names no place.
bool areaOfPlace(CellBase* value, WorksheetError* error, PlaceArea* area) {
    const int32_t kind = KindOf(value);
    if (kind != CellBase::ValueKindReference && kind != CellBase::ValueKindRange) {
        error->SetInvalidValue();
        return false;
    }
    // Ranges and cell references both derive from CellRefBase, so validity can be asked before
    // telling them apart.
    auto* place = static_cast<CellRefBase*>(value);
    if (!place->GetValid()) {
        error->SetInvalidReference();
        return false;
    }
    *area = PlaceArea{place->GetRow(), place->GetCol(), 1, 1, place->GetRefWorksheet()};
    if (kind == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(value);
        area->top = range->GetTopRow();
        area->left = range->GetLeftCol();
        area->height = range->GetHeight();
        area->width = range->GetWidth();
    }
    return true;
}

// A cell reference for an area of one position, a range for more, made on the sheet.
Ref<CellBase> referenceToArea(Worksheet* sheet, const PlaceArea& area) {
    if (area.height == 1 && area.width == 1)
        return CellReference::cellReference(sheet, area.target, int32_t(area.left), int32_t(area.top), false, false);
    // The far corner is inclusive: top 2 with height 3 ends at row 4. The positions are narrowed
    // to 32 bits here, so the area has to be on the sheet already.
    return CellRange::cellRange(sheet, area.target, int32_t(area.left), int32_t(area.top),
                                int32_t(area.left + area.width - 1), int32_t(area.top + area.height - 1), false, false,
                                false, false);
}

Ref<CellBase> offsetReference(const FunctionCall& call, Worksheet* sheet) {
    // The base may itself be a name or a call that makes a reference, such as
    // OFFSET(INDEX(A1:A9,3),1,0), so it is unfolded first.
    const Ref<CellBase> base = AsReference(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return nullptr;
    PlaceArea area;
    if (!areaOfPlace(base.get(), call.error, &area)) return nullptr;
    const int64_t rows = TextOperations::WholeNumber(NumberAt(call, 1));
    const int64_t columns = TextOperations::WholeNumber(NumberAt(call, 2));
    // A height or width left out or written empty keeps the size of the base.
    if (call.Has(3) && call.At(3)) area.height = TextOperations::WholeNumber(NumberAt(call, 3));
    if (call.Has(4) && call.At(4)) area.width = TextOperations::WholeNumber(NumberAt(call, 4));
    if (Failed(call)) return nullptr;
    // OFFSET(B2:C3,1,2) moves top from 1 to 2 and left from 1 to 3 and keeps the 2 by 2 size,
    // giving D3:E4. Both the first and last row and column are checked below, since an area can
    // start on the sheet and still run off its end.
    area.top += rows;
    area.left += columns;
    // A height or width of 0 covers nothing, and one below it is not a size.
    if (area.height < 1 || area.width < 1 || !CellRefBase::IsRowOnSheet(area.top) ||
        !CellRefBase::IsColumnOnSheet(area.left) || !CellRefBase::IsRowOnSheet(area.top + area.height - 1) ||
        !CellRefBase::IsColumnOnSheet(area.left + area.width - 1)) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    return referenceToArea(sheet, area);
}

// The sheet the call's formula is on: its arguments are made on it.
Worksheet* sheetOfCall(const FunctionCall& call) {
    // The arguments as written are asked before the current ones, and the first with a parent
    // sheet decides. The result is null when no argument has one.
    for (CellBase* written : call.written)
        if (written && written->GetParentWorksheet()) return written->GetParentWorksheet();
    for (CellBase* argument : call.args)
        if (argument && argument->GetParentWorksheet()) return argument->GetParentWorksheet();
    return nullptr;
}

}  // namespace

// INDEX is left out because it makes a reference only for some sources; referenceNodeOf decides
// that from the call's arguments.
bool MakesReference(int32_t function) { return function == kINDIRECT || function == kOFFSET; }

// Any function other than OFFSET is read as INDIRECT, so callers have to rule out the others
// first, as SelectedTarget does with MakesReference and AsReference with its own branch for INDEX.
Ref<CellBase> ReferenceOf(int32_t function, const FunctionCall& call, Worksheet* sheet) {
    if (function == kOFFSET) return offsetReference(call, sheet);
    const std::u16string text = AV::Text(call.At(0), call.stack, call.row, call.column, call.error);
    // Without a second argument the text is read in A1 style.
    const bool a1 =
        call.Has(1) && call.At(1) ? AV::Logical(call.At(1), call.stack, call.row, call.column, call.error) : true;
    if (Failed(call)) return nullptr;
    return indirectReference(text, a1, call, sheet);
}

namespace {

// Declared ahead because it and indexOfAPlace call each other: the source of an INDEX may be
// another INDEX or OFFSET, to any depth.
Ref<CalculatedCell> referenceNodeOf(CellBase* value);

// Whether INDEX's first argument is a place on a sheet (a range, a cell, or a formula that makes
// one), so that the call makes a reference too: A1:INDEX(A1:A9,3) is A1:A3. INDEX of an array
// constant or of an expression stays a value.
bool indexOfAPlace(const CalculatedCell* node) {
    CellBase* source = node->GetArgument(0);
    if (!source) return false;
    const int32_t kind = source->GetType();
    return kind == CellBase::ValueKindRange || kind == CellBase::ValueKindReference || referenceNodeOf(source);
}

// The formula node of a value that yields a reference, or null.
Ref<CalculatedCell> referenceNodeOf(CellBase* value) {
    auto* cell = cast<Cell>(value);
    if (!cell || cell->GetCellType() != CellBase::CellTypeFormula || !cell->HasFormulaNode()) return nullptr;
    Ref<CalculatedCell> node = cell->GetFormulaNode();
    if (!node) return nullptr;
    if (node->GetType() == CalculatedCell::NodeRangeOperator) return node;
    if (node->GetType() != CalculatedCell::NodeFunction) return nullptr;
    if (MakesReference(node->GetFunction())) return node;
    // An INDEX with an area argument, four in all, is not treated as a reference and stays a
    // value.
    if (node->GetFunction() == kINDEX && node->GetArgumentCount() >= 2 && node->GetArgumentCount() <= 3 &&
        indexOfAPlace(node.get()))
        return node;
    return nullptr;
}

// INDEX(place, row, column) as the reference to what it selects: the cell at the row and column
// of the range (1 the first), or with a 0 the whole column or row of it (INDEX(A1:B5,0,2) is
// B1:B5); with one index a one-row range is indexed by column. "#REF!" past the range, "#VALUE!"
// for a negative index.
Ref<CellBase> indexReference(const FunctionCall& call, Worksheet* sheet) {
    // Unlike IndexTarget, this keeps a 0 as the whole row or column instead of picking the one the
    // formula stands in, because the caller wants a place and not a single value.
    const Ref<CellBase> source = AsReference(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return nullptr;
    PlaceArea area;
    if (!areaOfPlace(source.get(), call.error, &area)) return nullptr;
    int64_t row = TextOperations::WholeNumber(NumberAt(call, 1));
    int64_t column = call.Has(2) && call.At(2) ? TextOperations::WholeNumber(NumberAt(call, 2)) : 0;
    if (Failed(call)) return nullptr;
    // INDEX(A1:E1,3) is meant as column 3, so the indexes change places: row 0 keeps the one row
    // and column 3 selects C1.
    if (!(call.Has(2) && call.At(2)) && area.height == 1) std::swap(row, column);
    if (row < 0 || column < 0) {
        call.error->SetInvalidValue();
        return nullptr;
    }
    if (row > area.height || column > area.width) {
        call.error->SetInvalidReference();
        return nullptr;
    }
    // INDEX(A1:B5,3,2) moves top by 2 and left by 1 and cuts the size to 1 by 1, giving B3. An
    // index of 0 skips its block and leaves that side at full length.
    if (row > 0) {
        area.top += row - 1;
        area.height = 1;
    }
    if (column > 0) {
        area.left += column - 1;
        area.width = 1;
    }
    return referenceToArea(sheet, area);
}

}  // namespace

// Judges by the form of the value or of the name's definition, without making the reference. A
// true answer can therefore still end in an error from AsReference.
bool YieldsReference(CellBase* value) {
    if (auto* name = cast<DefinedNameCell>(value)) {
        NamedValue* named = name->FindNamedValue();
        CellBase* definition = named ? named->GetValue() : nullptr;
        const int32_t kind = definition ? definition->GetType() : CellBase::ValueKindNone;
        return kind == CellBase::ValueKindReference || kind == CellBase::ValueKindRange ||
               (definition && referenceNodeOf(definition));
    }
    return referenceNodeOf(value) != nullptr;
}

// Builds the smallest rectangle covering both sides of a range operator, so the order of the
// corners does not matter: C5:A1 gives A1:C5. Each side may be a range or a call that makes a
// reference.
Ref<CellBase> SpanOf(CellBase* left, CellBase* right, MutableArray* stack, uint32_t row, uint32_t column,
                     Worksheet* sheet, WorksheetError* error) {
    PlaceArea span;
    // The sheet each side lies on, its own link or the formula's.
    Worksheet* spanSheet = nullptr;
    bool first = true;
    for (CellBase* side : {left, right}) {
        const Ref<CellBase> reference = AsReference(side, stack, row, column, error);
        if (error->HasError()) return nullptr;
        PlaceArea area;
        if (!areaOfPlace(reference.get(), error, &area)) return nullptr;
        // A side without a sheet of its own lies on the formula's sheet. Resolving that first lets
        // a side that names this sheet be joined with one that names none.
        Worksheet* on = area.target ? area.target : sheet;
        if (first) {
            span = area;
            spanSheet = on;
            first = false;
            continue;
        }
        // A span across two sheets names no area.
        if (on != spanSheet) {
            error->SetInvalidReference();
            return nullptr;
        }
        // The far edges are taken before top and left move, since they are computed from the old
        // values. Joining A1:B2 with D4 gives end 4 and after 4, then top 0 and left 0, so height
        // and width are 4: A1:D4.
        const int64_t end = std::max(span.top + span.height, area.top + area.height);
        const int64_t after = std::max(span.left + span.width, area.left + area.width);
        span.top = std::min(span.top, area.top);
        span.left = std::min(span.left, area.left);
        span.height = end - span.top;
        span.width = after - span.left;
    }
    return referenceToArea(sheet, span);
}

// Turns a name, a range operator or a reference-making call into the reference it stands for. Any
// other argument comes back unchanged and without an error, so callers still have to check the
// kind of the result, as areaOfPlace does.
Ref<CellBase> AsReference(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column,
                          WorksheetError* error) {
    if (auto* name = cast<DefinedNameCell>(argument)) {
        // A name stands for its definition written in its place; one that reaches itself through
        // names alone makes nothing.
        static thread_local uint32_t depth = 0;
        // The depth is shared by the nested calls on one thread and stops endless recursion
        // through names: beyond 64 levels the name is reported as a circular reference.
        if (depth > 64) {
            error->SetCircularReference();
            return nullptr;
        }
        Ref<CellBase> placed = name->Placed(row, column, error);
        if (!placed) return nullptr;
        const int32_t kind = placed->GetType();
        if (kind == CellBase::ValueKindReference || kind == CellBase::ValueKindRange) return placed;
        // No return lies between raising and lowering the depth, so a failed inner call leaves the
        // count balanced as well.
        ++depth;
        Ref<CellBase> made = AsReference(placed.get(), stack, row, column, error);
        --depth;
        return made;
    }
    const Ref<CalculatedCell> node = referenceNodeOf(argument);
    if (!node) return Ref<CellBase>(argument);
    if (node->GetType() == CalculatedCell::NodeRangeOperator)
        return SpanOf(node->GetLHS(), node->GetRHS(), stack, row, column, argument->GetParentWorksheet(), error);
    // The node's arguments are handed over unevaluated, so the functions called below can still
    // see an inner name or call and unfold it.
    FunctionCall call;
    for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) call.args.push_back(node->GetArgument(i));
    call.written = call.args;
    call.stack = stack;
    call.row = row;
    call.column = column;
    call.error = error;
    // INDEX has to be taken out here, because ReferenceOf would read its first argument as an
    // INDIRECT text.
    if (node->GetFunction() == kINDEX) return indexReference(call, argument->GetParentWorksheet());
    return ReferenceOf(node->GetFunction(), call, argument->GetParentWorksheet());
}

// Sends each selecting function to its own search. Callers that want a value come here, so a
// reference made by INDIRECT or OFFSET is narrowed down to one cell.
Ref<CellBase> SelectedTarget(int32_t function, const FunctionCall& call, bool* found) {
    if (function == kCHOOSE) return ChooseTarget(call, found);
    if (function == kLOOKUP) return LookupTarget(call, found);
    if (MakesReference(function)) {
        *found = false;
        const Ref<CellBase> reference = ReferenceOf(function, call, sheetOfCall(call));
        if (!reference) return nullptr;
        Ref<CellReference> cell;
        if (reference->GetType() == CellBase::ValueKindReference) {
            cell = static_cast<CellReference*>(reference.get());
        } else {
            auto* range = static_cast<CellRange*>(reference.get());
            // A range of one position is read directly, wherever the formula stands;
            // IntersectionAt below depends on the formula's row and column.
            if (range->GetPositionCount() == 1) {
                *found = true;
                return range->GetCellInRange(0, 0, call.error);
            }
            // A range of several cells is reduced by the formula's own position: with A1:A5 and a
            // formula in C3, that is A3. Where nothing is met, found stays false.
            cell = range->IntersectionAt(call.row, call.column, call.error);
            if (!cell) return nullptr;
        }
        *found = true;
        // The cell may be null when the place is empty; found has been set before this, so it does
        // not count as a failure.
        return cell->GetCell();
    }
    // Every id not handled above is treated as INDEX.
    return IndexTarget(call, found);
}

}  // namespace tsr::LookupFunctions
