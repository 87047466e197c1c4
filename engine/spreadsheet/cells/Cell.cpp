/*
 * Holds one cell's content as a type, a number and an optional text, and turns it on demand into
 * display text, a number, a date, a logical or an edit string. The value hooks switch on
 * GetValueCellType_: constants are answered from the cell's own fields, formulas go to
 * FormulaEvaluation. One link, tagged by m_eLink, holds a decoded formula, a pending formula or
 * the file-level cell, and setters must go through SetFormulaLink or SetLowLevelCell so that tag
 * and object agree. Rare fields live in a side block made when first needed and dropped when
 * empty. Formats may be shared between cells, so edits pass through GetFormatForEdit, which copies
 * a shared one first.
 */
#include "engine/spreadsheet/cells/Cell.h"

#include <cmath>
#include <cstdio>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/formula/FormulaEvaluation.h"
#include "engine/spreadsheet/formula/FormulaFileSyntax.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// Marked noreturn so that a switch can end its default branch here without producing a value.
[[noreturn]] void RaiseUnknownCellType() { throw Exception("Error", "Error"); }

// An immutable text is kept as it is (a CSV field or a read string is not copied per cell); only
// a mutable one, which its owner may still change, is copied.
Ref<String> CopyOf(const String* text) { return text ? text->copy() : nullptr; }

// A text made for the cell to keep, handed out by CopyOf without a copy per request.
Ref<String> Immutable(MutableString* text) { return String::create(std::move(text->mutableU16())); }

// Pushes the cell for the length of one hook; a refused push is a circular reference.
// A caller without a stack gets a private one, so a cycle is caught all the same.
class StackEntry {
public:
    // With no stack given, the private array is created first and m_stack then points into it. The
    // push comes last because it needs m_stack, and its refusal is reported through error, so
    // callers have to test pushed() before they compute anything.
    StackEntry(MutableArray* stack, CellBase* cell, WorksheetError* error)
        : m_own(stack ? nullptr : MutableArray::create()),
          m_stack(stack ? stack : m_own.get()),
          m_cell(cell),
          m_pushed(WorkbookHelper::PushCell(m_stack, cell)) {
        if (!m_pushed) error->SetCircularReference();
    }
    // Pops only what this entry pushed. After a refused push the cell on the stack belongs to an
    // outer hook, which pops it itself.
    ~StackEntry() {
        if (m_pushed) WorkbookHelper::PopCell(m_stack, m_cell);
    }
    bool pushed() const { return m_pushed; }
    MutableArray* stack() const { return m_stack; }

private:
    // Members are initialised in declaration order: m_own must stay before m_stack, and both
    // before m_pushed, whose initialiser uses the stack.
    Ref<MutableArray> m_own;
    // Borrowed: either the caller's array or the one m_own keeps alive.
    MutableArray* m_stack;
    CellBase* m_cell;
    bool m_pushed;
};

}  // namespace

Cell::Cell(Worksheet* worksheet) : CellBase(worksheet) {}

// The type stays CellTypeEmpty and the format is held by reference, not copied. The mark is not
// carried over by the copying constructor, so a copy made for an edit is an ordinary cell.
Ref<Cell> Cell::sharedBlank(Worksheet* worksheet, CellFormat* format) {
    Ref<Cell> blank = make<Cell>(worksheet);
    blank->m_pFormat_ = format;
    blank->m_bSharedBlank_ = true;
    return blank;
}

// The format goes in before the value, because parsing a date starts from the format's display,
// date and time types. SetValue's result is dropped: a text that does not parse still leaves a
// cell of the named type. The display type 0 asks for no change of format.
Cell::Cell(Worksheet* worksheet, const String* text, int32_t cellType, CellFormat* format) : CellBase(worksheet) {
    m_pFormat_ = format;
    WorksheetError error;
    SetValue(text, &error, cellType, 0);
}

// A null source gives an empty cell.
Cell::Cell(Worksheet* worksheet, Cell* source, bool copyFormat) : CellBase(worksheet) {
    if (!source) return;
    // The copy belongs to the sheet it is made for: a cell pasted onto another sheet evaluates there.
    if (!worksheet) m_pParentWorksheet = source->GetParentWorksheet();
    // Set while the link is still free. If the source also has a formula, the SetCalculatedCell
    // below moves this copy into the side block.
    if (LowLevelCell* lowLevel = source->GetLowLevelCell()) SetLowLevelCell(lowLevel->copy());
    m_eCellType = source->m_eCellType;
    // Reads the field and not GetTextValue: a text not yet fetched stays unfetched, and the copy
    // asks its own file-level cell for it on first use.
    m_psValue_ = CopyOf(source->m_psValue_);
    m_dValue = source->m_dValue;
    m_bBracketed = source->m_bBracketed;
    if (copyFormat && source->m_pFormat_) {
        // A shared format is never edited in place, so the copy can share it too.
        m_pFormat_ = source->m_pFormat_->IsShared_() ? source->m_pFormat_ : make<CellFormat>(source->m_pFormat_.get());
    }
    // The merge-cover cache and a writer's mark belong to the source's place and save.
    if (const Extras* from = source->GetExtras(); from && (from->xlsFormat || from->comment)) {
        // The block is made only when there is a format string or a comment to carry, so a plain
        // copy costs no extra allocation.
        Extras& extras = MakeExtras();
        extras.xlsFormat = from->xlsFormat;
        extras.comment = from->comment;
    }
    // GetFormulaNode, not GetCalculatedCell: copying from a cell whose formula still waits must
    // not make that source keep its decoded tree.
    if (Ref<CalculatedCell> node = source->GetFormulaNode())
        SetCalculatedCell(CalculatedCell::clone(worksheet, node.get()));
    // Comes last, since a kept result is described by the cell's type, number and text together
    // with its formula, which are in place by now.
    KeepFileResultOfType_(source->GetFileResultType_());
}

Ref<Cell> Cell::cellFromCell(Worksheet* worksheet, Cell* source, bool copyFormat) {
    return make<Cell>(worksheet, source, copyFormat);
}

Ref<CellBase> Cell::copy(Worksheet* worksheet) { return cellFromCell(worksheet, this, true); }

// --- setting values ------------------------------------------------------------------------------

bool Cell::SetValue(const String* text, WorksheetError* /*error*/, int32_t cellType, int32_t displayType) {
    // What belonged to the old value goes first, before any early return: its text, a formula text
    // kept from a file and the array formula mark.
    m_psValue_ = nullptr;
    KeepFileFormulaText_(nullptr);
    SetArrayFormula_(false);
    // With -1 the type and number stay as they were and just the clearing above has happened.
    if (cellType == -1) return false;
    if (cellType == CellTypeEmpty) {
        m_eCellType = CellTypeEmpty;
        m_dValue = 0.0;
        return true;
    }
    // The type is set before the text is parsed, so a text that fails leaves a cell of this type
    // holding the text as given, and the caller learns of it from the result.
    m_eCellType = cellType;
    bool result = false;
    // Whether the text as typed stays with the cell. It then serves as the edit text, so "1.50" is
    // edited as "1.50" and not as 1.5.
    bool keepText = true;
    switch (cellType) {
        case CellTypeText: result = true; break;
        case CellTypeNumber: {
            Ref<String> number;
            if (displayType == CellFormat::DisplayTypePercentage) {
                number = WorkbookHelper::RemovePercentageSymbol(text);
            } else if (displayType == CellFormat::DisplayTypeCurrency) {
                number = WorkbookHelper::RemoveCurrencySymbol(text);
            } else {
                // The cast merely lets a Ref hold the text; nothing here changes it.
                number = const_cast<String*>(text);
            }
            m_dValue = RR::DoubleValue(number);
            // The number is stored as a fraction: "50%" is read as 50 and kept as 0.5, while the
            // text remains "50%". SetupConstantEditValue multiplies by 100 on the way back.
            if (displayType == CellFormat::DisplayTypePercentage) m_dValue /= 100.0;
            result = true;
            break;
        }
        case CellTypeDateTime: result = SetupDateTimeFromValueText(text); break;
        case CellTypeLogical:
            result = SetupLogicalValueFromText(text);
            // A recognised logical drops its text, so that typed "true" is later shown in the form
            // GetLogicalValueText gives. An unrecognised one keeps it, as nothing else records
            // what was typed.
            keepText = !result;
            break;
        case CellTypeError: result = SetupErrorFromValueText(text); break;
        default: result = false; break;
    }
    if (keepText) m_psValue_ = CopyOf(text);
    // Runs after parsing, so a display type passed by the caller wins over the one a date text has
    // just put into the format. A failed parse does not prevent it.
    if (displayType != 0) GetOrCreateFormat()->SetDisplayType(displayType);
    return result;
}

// Leaves no text behind: GetEditString makes one from the number when first asked. The type is
// taken as given, so the caller must pass one whose value is a number.
void Cell::SetNumericValue(double number, int32_t cellType, int32_t displayType) {
    m_psValue_ = nullptr;
    KeepFileFormulaText_(nullptr);
    SetArrayFormula_(false);
    m_eCellType = cellType;
    m_dValue = number;
    if (displayType != 0) GetOrCreateFormat()->SetDisplayType(displayType);
}

bool Cell::SetupDateTimeFromValueText(const String* text) {
    int32_t displayType = -2;
    int32_t dateType = 0;
    int32_t timeType = 0;
    // The format's present types are handed to the parser as starting values, and the parser may
    // replace them through the pointers. GetFormat also moves a pending number-format string in
    // before they are read.
    if (CellFormat* format = GetFormat()) {
        displayType = format->GetDisplayType();
        dateType = format->GetDateFormatType();
        timeType = format->GetTimeFormatType();
    }
    Ref<Date> date = WorkbookHelper::DateTimeFromString(text, &displayType, &dateType, &timeType);
    m_dValue = date ? RR::DateAsNumber(date, Use1904DateSystem()) : 0.0;
    // A text that is no date leaves the number at 0 and returns before GetOrCreateFormat, so this
    // method neither creates a format nor changes its types.
    if (!date) return false;
    CellFormat* format = GetOrCreateFormat();
    format->SetDisplayType(displayType);
    format->SetDateFormatType(dateType);
    format->SetTimeFormatType(timeType);
    return true;
}

// Matches the words true and false in any letter case. On any other text the cell's type and
// number are untouched.
bool Cell::SetupLogicalValueFromText(const String* text) {
    if (RR::MatchStringLiteralNoCase(text, String::literal(u"true"))) {
        m_eCellType = CellTypeLogical;
        m_dValue = 1.0;
        return true;
    }
    if (RR::MatchStringLiteralNoCase(text, String::literal(u"false"))) {
        m_eCellType = CellTypeLogical;
        m_dValue = 0.0;
        return true;
    }
    return false;
}

bool Cell::SetupErrorFromValueText(const String* text) {
    if (RR::IsEmptySafe(text)) return false;
    // The number of an error cell is its code from 1 to 8, found by comparing the text with each
    // code's name. The value hooks and the edit text turn the code back into the name.
    for (int32_t code = 1; code <= 8; ++code) {
        if (RR::MatchStringLiteralNoCase(text, WorkbookHelper::GetErrorValue(code))) {
            m_eCellType = CellTypeError;
            m_dValue = code;
            return true;
        }
    }
    return false;
}

// --- value hooks ---------------------------------------------------------------------------------

Ref<String> Cell::newDoGetValue(CellFormat* format, bool forceFormat, MutableArray* stack, uint32_t row,
                                uint32_t column, WorksheetError* error) {
    Ref<String> text;
    // For a formula that keeps its file's result this is the result's type, so such a cell takes
    // the constant branch below and answers from its own number and text.
    const int32_t type = GetValueCellType_();
    if (type == CellTypeFormula) {
        // A formula cell without a node gives null, not an empty text. No entry is pushed here;
        // the stack is handed on to the evaluation.
        if (HasFormulaNode()) text = FormulaEvaluation::Text(this, format, forceFormat, stack, row, column, error);
    } else {
        StackEntry entry(stack, this, error);
        if (entry.pushed()) {
            if (!forceFormat) {
                // The cell's own format goes before the caller's, which serves as the fallback.
                // With forceFormat the caller's is used even when it is null.
                if (CellFormat* own = GetFormat()) format = own;
            }
            const bool date1904 = Use1904DateSystem();
            switch (type) {
                case CellTypeEmpty: text = String::literal(u""); break;
                case CellTypeText: text = GetTextValue(); break;
                case CellTypeNumber:
                    text = WorkbookHelper::GetNumberValue(format, CellTypeNumber, m_dValue, GetTextValue(), date1904);
                    break;
                case CellTypeDateTime: text = WorkbookHelper::GetDateTimeValue(format, m_dValue, true, date1904); break;
                case CellTypeLogical: text = WorkbookHelper::GetLogicalValue(format, m_dValue != 0.0); break;
                case CellTypeError: text = WorkbookHelper::GetErrorValue(SaturatingCast<int32_t>(m_dValue)); break;
                default: RaiseUnknownCellType();
            }
        }
    }
    // Checked last, so an error met on either path, a refused push included, replaces whatever
    // text was made.
    if (error->HasError()) text = error->GetErrorValue();
    return text;
}

double Cell::DoGetNumberValue(MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                              WorksheetError* error) {
    switch (GetValueCellType_()) {
        case CellTypeEmpty: return 0.0;
        case CellTypeNumber:
        case CellTypeDateTime:
        case CellTypeLogical:
        case CellTypeError: return m_dValue;
        case CellTypeFormula:
            // A formula cell with no node counts as 0, like an empty cell, and sets no error.
            if (!HasFormulaNode()) return 0.0;
            return FormulaEvaluation::Number(this, stack, row, column, textIsInvalid, error);
        default: {
            // A text counts as the number it spells in full (="3"+4 is 7); any other text is
            // #VALUE!, as in every spreadsheet.
            double number = 0.0;
            // With textIsInvalid even a text such as "3" is refused, and GetTextValue is then not
            // called.
            if (!textIsInvalid && BNFHelper::NumberFromValueText(GetParentWorksheet(), GetTextValue(), &number))
                return number;
            error->SetInvalidValue();
            return 0.0;
        }
    }
}

Ref<Date> Cell::DoGetDateValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    const int32_t type = GetValueCellType_();
    if (type == CellTypeFormula)
        return HasFormulaNode() ? FormulaEvaluation::DateValue(this, stack, row, column, error) : nullptr;
    StackEntry entry(stack, this, error);
    if (!entry.pushed()) return nullptr;
    switch (type) {
        // A number read as a date is the date of its serial (HOUR(0.75) is 18).
        case CellTypeNumber:
        case CellTypeDateTime: return RR::NumberAsDate(m_dValue, Use1904DateSystem());
        // Text, logical, error and empty cells have no date. Null is returned without setting an
        // error.
        default: return nullptr;
    }
}

bool Cell::DoGetLogicalValue(MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    const int32_t type = GetValueCellType_();
    if (type == CellTypeFormula) return HasFormulaNode() && FormulaEvaluation::Logical(this, stack, row, column, error);
    StackEntry entry(stack, this, error);
    if (!entry.pushed()) return false;
    // Nonzero numbers and logicals are true. A date or a text is false, without an error, even
    // when it holds a number other than 0 or spells "true".
    return (type == CellTypeNumber || type == CellTypeLogical) && m_dValue != 0.0;
}

int32_t Cell::DoGetBaseType(MutableArray* stack, WorksheetError* error) {
    const int32_t type = GetValueCellType_();
    if (type == CellTypeFormula)
        return HasFormulaNode() ? FormulaEvaluation::BaseType(this, stack, error) : BaseTypeUnset;
    StackEntry entry(stack, this, error);
    if (!entry.pushed()) return BaseTypeUnset;
    switch (type) {
        case CellTypeEmpty:
        case CellTypeText:
        case CellTypeNumber:
        case CellTypeDateTime:
        case CellTypeLogical:
        // For constants the cell type is itself the base type, so the two sets of values have to
        // stay in step.
        case CellTypeError: return type;
        default: return BaseTypeUnset;
    }
}

// --- edit strings --------------------------------------------------------------------------------

Ref<String> Cell::MakeQuotedAndEscaped(const String* text) {
    Ref<MutableString> result = MutableString::create(u"\"");
    if (text) {
        for (char16_t c : text->view()) {
            result->appendCharacter(c);
            if (c == u'"') result->appendCharacter(c);
        }
    }
    result->appendCharacter(u'"');
    return result;
}

// Makes the missing text of a constant from its number and stores it in m_psValue_, so later
// requests reuse it. The result depends on the display type: 0.25 becomes "25%" under a percentage
// format and "0.25" otherwise.
void Cell::SetupConstantEditValue() {
    CellFormat* format = GetFormat();
    const int32_t displayType = format ? format->GetDisplayType() : 0;
    const bool date1904 = Use1904DateSystem();
    switch (m_eCellType) {
        case CellTypeNumber:
            if (displayType == CellFormat::DisplayTypePercentage) {
                Ref<MutableString> text = CellFormat::newGeneralNumberString(m_dValue * 100.0);
                text->appendCharacter(u'%');
                m_psValue_ = Immutable(text);
            } else {
                m_psValue_ = Immutable(CellFormat::newGeneralNumberString(m_dValue));
            }
            break;
        case CellTypeDateTime:
            // Without a format, or with display type 0, there is no date pattern to write with, so
            // the text is the serial number.
            if (displayType == 0 || !format) {
                m_psValue_ = Immutable(CellFormat::newGeneralNumberString(m_dValue));
            } else {
                Ref<Date> date = RR::NumberAsDate(m_dValue, date1904);
                m_psValue_ = format->GetDateTimeValue(date, 0, 0, 0, true, date1904);
            }
            break;
        case CellTypeLogical: m_psValue_ = WorkbookHelper::GetLogicalValueText(m_dValue != 0.0); break;
        case CellTypeError: m_psValue_ = WorkbookHelper::GetErrorValue(SaturatingCast<int32_t>(m_dValue)); break;
        default: break;
    }
}

Ref<String> Cell::GetEditString(bool topLevel) {
    // What the user edits is the formula the file holds, not the value it cached for it.
    if (String* kept = topLevel ? GetFileFormulaText_() : nullptr) return String::create(u"=" + kept->u16());
    // Here topLevel means the cell as the user edits it; otherwise the text becomes part of a
    // larger formula, where a text constant must be quoted.
    Ref<String> text;
    switch (m_eCellType) {
        case CellTypeEmpty: text = String::literal(u""); break;
        case CellTypeText:
            text = topLevel ? (GetTextValue() ? CopyOf(GetTextValue()) : String::literal(u""))
                            : MakeQuotedAndEscaped(GetTextValue());
            break;
        case CellTypeNumber:
        case CellTypeDateTime:
            // A file holds the number itself: the text as typed may carry the engine's decimal
            // separator, a percent sign or a date, none of which a file's formula can hold.
            if (FormulaFileSyntax::IsActive()) {
                std::u16string number;
                // A number that cannot be written this way falls through to the text path below.
                if (RR::AppendShortestDoubleString(number, m_dValue)) {
                    text = String::create(std::move(number));
                    break;
                }
            }
            [[fallthrough]];
        case CellTypeLogical:
        case CellTypeError:
            // Made once and kept. Code that changes the number through SetNumber_ must also
            // replace the text, or the old one is returned here.
            if (!m_psValue_) SetupConstantEditValue();
            text = m_psValue_ ? CopyOf(m_psValue_) : String::literal(u"");
            break;
        case CellTypeFormula: {
            Ref<CalculatedCell> node = GetFormulaNode();
            if (!node) return nullptr;
            // The node leaves out its top-level form when the cell is bracketed, because the
            // wrapping below adds the sign itself: A1+1 becomes "=(A1+1)", with a single "=".
            text = node->GetEditString(topLevel && !m_bBracketed);
            break;
        }
        default: RaiseUnknownCellType();
    }
    // A bracketed 5 reads "(5)" inside a formula and "=(5)" at top level.
    if (m_bBracketed) {
        Ref<MutableString> wrapped = MutableString::create(topLevel ? u"=(" : u"(");
        wrapped->appendString(text);
        wrapped->appendCharacter(u')');
        text = wrapped;
    }
    return text;
}

bool Cell::PeekTexts_(const Worksheet& sheet, uint32_t column, uint32_t row, PeekedText* shown, PeekedText* edit) {
    // A kept file formula is the edit text; a pending number format is moved in by GetFormat,
    // which a find leaves to the texts' own making.
    if (const Extras* extras = GetExtras(); extras && (extras->fileFormula || extras->xlsFormat)) return false;
    // The brackets appear in the edit text but not in the shown one, so the edit text would have
    // to be made.
    if (m_bBracketed) return false;
    if (m_eCellType == CellTypeText) {
        const String* text = GetTextValue();
        // The views point into the cell's own string and last no longer than that string does.
        // Each return of false comes before shown or edit is written, so a caller finds them
        // unchanged then.
        shown->text = edit->text = text ? text->view() : std::u16string_view();
        shown->numeral = edit->numeral = false;
        return true;
    }
    // While formulas are written in a file's syntax the edit text is the shortest round trip,
    // which may hold an exponent.
    if (m_eCellType != CellTypeNumber || !std::isfinite(m_dValue) || FormulaFileSyntax::IsActive()) return false;
    // As newDoGetValue and WorkbookHelper::GetNumberValue: the general form shows the kept text
    // (what was typed), a cell with no format at all the number; the edit text is the kept text
    // or the number, with a percent sign only under a percentage format of the cell's own.
    CellFormat* format = m_pFormat_ ? m_pFormat_.get() : sheet.GetDefaultFormat(column, row);
    if (format && (format->GetDisplayType() != CellFormat::DisplayTypeGeneral || format->GetRenderedFileFormat_()))
        return false;
    const String* kept = m_psValue_.get();
    // For a typed "1.50" under a general format both texts are "1.50". With no format at all the
    // shown one is the numeral of 1.5, while the edit text is still "1.50".
    shown->numeral = !format || !kept;
    shown->text = shown->numeral ? std::u16string_view() : kept->view();
    edit->numeral = !kept;
    edit->text = kept ? kept->view() : std::u16string_view();
    return true;
}

// --- format, text, comment -----------------------------------------------------------------------

CellFormat* Cell::GetFormat() {
    // The string is moved out of the side block, so this work happens once per string. Storing it
    // changes the format, hence the copy first when other cells share it. Despite its name this
    // method can therefore replace m_pFormat_ and free the block.
    if (HasPendingXLSFormat_()) {
        if (!m_pFormat_) {
            m_pFormat_ = make<CellFormat>();
        } else if (m_pFormat_->IsShared_()) {
            m_pFormat_ = m_pFormat_->CopyForEdit_();
        }
        m_pFormat_->SetXLSFormat_(std::move(GetExtras()->xlsFormat));
        GetExtras()->xlsFormat = nullptr;
        DropExtrasIfEmpty();
    }
    return m_pFormat_.get();
}

// Creates the format before GetFormatForEdit, which would otherwise return null for a cell with
// neither a format nor a pending string.
CellFormat* Cell::GetOrCreateFormat() {
    if (!m_pFormat_) m_pFormat_ = make<CellFormat>();
    return GetFormatForEdit();
}

CellFormat* Cell::GetFormatForEdit() {
    // Called for its effect: a pending format string must be inside the format before an edit, or
    // it would be applied later on top of that edit.
    GetFormat();
    if (m_pFormat_ && m_pFormat_->IsShared_()) m_pFormat_ = m_pFormat_->CopyForEdit_();
    return m_pFormat_.get();
}

// A pending number-format string stays pending and goes into this new format at the next
// GetFormat.
void Cell::SetFormat(CellFormat* format) { m_pFormat_ = format; }

String* Cell::GetTextValue() {
    // A format may keep texts apart (a shared table) and hand each over on first use.
    if (!m_psValue_ && m_eCellType == CellTypeText) {
        // The fetched text is stored in the cell, so the file-level cell is asked again only if it
        // gave null.
        if (LowLevelCell* lowLevel = GetLowLevelCell()) m_psValue_ = lowLevel->GetTextValue();
    }
    return m_psValue_.get();
}

// A text cell with an empty text counts as blank. A formula does not, even when it evaluates to
// nothing visible.
bool Cell::IsBlank() {
    if (m_eCellType == CellTypeEmpty) return true;
    return m_eCellType == CellTypeText && RR::IsEmptySafe(GetTextValue());
}

void Cell::ClearCache() {
    CellBase::ClearCache();
    if (m_eCellType == CellTypeFormula) {
        // A formula still waiting has no answers of its own to drop, unless recently decoded.
        if (CalculatedCell* node = GetDecodedFormulaNode_()) node->ClearCache();
    }
    // Without a side block the cover is unknown already. SetCoveredBy may free the block, so no
    // pointer to it may be used afterwards.
    if (GetExtras()) SetCoveredBy(kCoverUnknown, kCoverUnknown);
}

// --- the rarely used fields ----------------------------------------------------------------------

Cell::Extras& Cell::MakeExtras() {
    if (Extras* extras = GetExtras()) return *extras;
    auto extras = std::make_unique<Extras>();
    Extras& made = *extras;
    SetSideFields_(std::move(extras));
    return made;
}

void Cell::DropExtrasIfEmpty() {
    if (Extras* extras = GetExtras(); extras && extras->IsEmpty()) SetSideFields_(nullptr);
}

void Cell::SetLowLevelCell(Ref<LowLevelCell> lowLevelCell) {
    // The link is free or already holds a file-level cell, so the new one goes straight in. A null
    // one leaves the empty state, which is LinkNode with no object.
    if (!m_pLink || m_eLink == LinkLowLevel) {
        m_pLink = std::move(lowLevelCell);
        m_eLink = m_pLink ? LinkLowLevel : LinkNode;
        return;
    }
    if (!lowLevelCell && !GetExtras()) return;
    // The link is taken by a formula, decoded or pending, so the file-level cell waits in the side
    // block until SetFormulaLink gives the link back.
    MakeExtras().lowLevelCell = std::move(lowLevelCell);
    DropExtrasIfEmpty();
}

void Cell::SetCalculatedCell(Ref<CalculatedCell> node) { SetFormulaLink(std::move(node), LinkNode); }

// A null source removes the formula but leaves the cell's type alone. Nothing is decoded here.
void Cell::SetPendingFormula(Ref<PendingFormula> source) {
    if (!source) return SetCalculatedCell(nullptr);
    m_eCellType = CellTypeFormula;
    SetFormulaLink(std::move(source), LinkPending);
}

void Cell::SetFormulaLink(Ref<Object> formula, uint8_t kind) {
    if (m_eLink == LinkLowLevel) {
        // The link holds no formula, so there is none to remove, and the file-level cell must
        // stay.
        if (!formula) return;
        // Detach and adopt pass the one reference from the link to the side block without touching
        // the count, leaving the link empty for the formula.
        MakeExtras().lowLevelCell = Ref<LowLevelCell>::adopt(static_cast<LowLevelCell*>(m_pLink.detach()));
        m_eLink = kind;
        m_pLink = std::move(formula);
        return;
    }
    // The formula is being removed and a file-level cell was waiting: it returns to the link,
    // which releases the formula, and the side block goes if nothing else is in it.
    if (Extras* extras = GetExtras(); !formula && extras && extras->lowLevelCell) {
        m_pLink = std::move(extras->lowLevelCell);
        m_eLink = LinkLowLevel;
        DropExtrasIfEmpty();
        return;
    }
    // An empty link is tagged LinkNode whatever kind was asked for; code that sees LinkPending
    // casts the object and uses it without a null check.
    m_eLink = formula ? kind : static_cast<uint8_t>(LinkNode);
    m_pLink = std::move(formula);
}

namespace {

// The pending formulas whose trees a thread decoded last, oldest first. Only these hold a tree,
// so a read-only pass over a workbook keeps a handful of trees whatever its size.
class RecentTrees {
public:
    // A ring: once 64 formulas are noted, the 65th takes the first slot and the formula there
    // loses its tree, to be decoded again when next read. If the slot already names this same
    // formula its tree is spared, since it has just been stored.
    void Note(const PendingFormula* formula) {
        Ref<PendingFormula>& slot = m_slots[m_next];
        if (slot && slot.get() != formula) slot->m_pRecentTree_ = nullptr;
        slot = Ref<PendingFormula>(const_cast<PendingFormula*>(formula));
        m_next = (m_next + 1) % kCount;
    }

private:
    static constexpr size_t kCount = 64;
    // Owning references, so a formula whose cell has since been changed or destroyed can still be
    // reached to clear its tree.
    Ref<PendingFormula> m_slots[kCount];
    size_t m_next = 0;
};

thread_local RecentTrees t_recentTrees;

}  // namespace

// Requires LinkPending, as GetCalculatedCell checks. A recently decoded tree is taken over instead
// of decoding again, so a reader still holding it sees the same node the cell now keeps.
CalculatedCell* Cell::KeepPendingFormula() const {
    const auto* pending = static_cast<const PendingFormula*>(m_pLink.get());
    Ref<CalculatedCell> node =
        pending->m_pRecentTree_ ? std::move(pending->m_pRecentTree_) : pending->Decode(GetParentWorksheet());
    // The source may outlive the link in t_recentTrees, and must not go on handing out a tree that
    // now belongs to this cell and may be changed.
    pending->m_pRecentTree_ = nullptr;
    // The cell's own link: decoding is what a const caller asks for, keeping it is bookkeeping.
    auto* self = const_cast<Cell*>(this);
    // Replaces the link and so may destroy the pending formula; the pointer to it must not be used
    // after this.
    self->SetFormulaLink(std::move(node), LinkNode);
    return GetDecodedFormulaNode_();
}

// Returns an owning reference, because the tree may lose its slot in t_recentTrees while the
// caller is still evaluating. The link stays pending, so changes made to this node would be lost
// once the tree is dropped and decoded anew.
Ref<CalculatedCell> Cell::GetFormulaNode() const {
    if (m_eLink != LinkPending) return Ref<CalculatedCell>(GetDecodedFormulaNode_());
    const auto* pending = static_cast<const PendingFormula*>(m_pLink.get());
    if (!pending->m_pRecentTree_) {
        pending->m_pRecentTree_ = pending->Decode(GetParentWorksheet());
        // A failed decode is not noted and takes no slot; the next request tries again.
        if (pending->m_pRecentTree_) t_recentTrees.Note(pending);
    }
    return pending->m_pRecentTree_;
}

// Stores the string without parsing it; GetFormat moves it into the format when one is first asked
// for.
void Cell::SetXLSFormat(Ref<String> format) {
    if (!format && !GetExtras()) return;
    MakeExtras().xlsFormat = std::move(format);
    DropExtrasIfEmpty();
}

void Cell::SetComment(Ref<String> comment) {
    if (!comment && !GetExtras()) return;
    MakeExtras().comment = std::move(comment);
    DropExtrasIfEmpty();
}

void Cell::SetCoveredBy(uint32_t row, uint32_t column) {
    // Unknown is also what a missing block reports. A lookup that found no cover has to store
    // kCoverNone instead, which does keep a block.
    if (row == kCoverUnknown && column == kCoverUnknown && !GetExtras()) return;
    Extras& extras = MakeExtras();
    extras.coveredByRow = row;
    extras.coveredByCol = column;
    DropExtrasIfEmpty();
}

// The pointer is stored, not owned: dropping the block does not free what it points to.
void Cell::SetCookie_(void* cookie) {
    if (!cookie && !GetExtras()) return;
    MakeExtras().cookie = cookie;
    DropExtrasIfEmpty();
}

void Cell::ResetNonDataFormatting(int32_t mode) {
    // A copy is edited when the format is shared, so other cells keep their look. A cell with no
    // format stays without one.
    CellFormat* f = GetFormatForEdit();
    if (!f) return;
    // Mode 2 leaves these number settings alone and resets appearance only. The display type and
    // the date and time types are not set in any mode.
    if (mode != 2) {
        f->SetDecimalPlaces(2);
        f->SetThousandSeparator(false);
        f->SetShowNegativeSymbol(true);
        f->SetBracketNegatives(false);
        f->SetRedNegatives(false);
        f->SetCurrencyCode(WorkbookHelper::get_uiDefaultCurrencyCode());
        f->SetCurrencySymbolPosition(0);
        f->SetShowPercentageSymbol(true);
    }
    f->SetHAlign(0);
    f->SetVAlign(2);
    f->SetBackgroundColor_(0xFFFFFF00u);
    f->SetTextColor_(0xFFu);
    f->SetTopBorderColor_(0xFFu);
    f->SetBottomBorderColor_(0xFFu);
    f->SetLeftBorderColor_(0xFFu);
    f->SetRightBorderColor_(0xFFu);
    f->SetTopBorderStyle(0);
    f->SetBottomBorderStyle(0);
    f->SetLeftBorderStyle(0);
    f->SetRightBorderStyle(0);
    f->SetFontName(String::literal(u""));
    f->SetFontSize_(11);
    f->SetFontFamily_(0);
    f->SetCharset(0);
    f->SetBold(false);
    f->SetItalic(false);
    f->SetUnderlineStyle(0);
    f->SetStrikethrough(false);
    f->SetWrap(false);
    f->SetWidth_(84.0);
    f->SetHeight_(20.0);
    f->SetLocked(false);
    f->SetMergeCols(0);
    f->SetMergeRows(0);
}

Ref<String> Cell::GetXMLDateTime(const Date* date) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    RR::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    // Large enough for any field values: six ints of at most 11 characters, 9 fixed characters and
    // the terminator make 76.
    char buffer[80];
    // The day 1899-12-31 is written as 1900-01-01 with its time kept, so 18:00 on it gives
    // "1900-01-01T18:00:00.000". Other dates keep their own day.
    if (year == 1899 && month == 12 && day == 31) {
        std::snprintf(buffer, sizeof buffer, "1900-01-01T%02d:%02d:%02d.000", hour, minute, second);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d-%02d-%02dT%02d:%02d:%02d.000", year, month, day, hour, minute, second);
    }
    return String::fromUTF8(buffer);
}

}  // namespace tsr
