/*
 * Turns the result tree of a matched constant into a cell. Simple constants cut their span out of
 * the text and let the cell parse it under a fixed cell type. Percentages and currency amounts ask
 * the number's sub-result for a finished cell and then adjust its value or format, and a quoted
 * string passes the work to one of its sub-results. Worksheet and format come from the cookie, and
 * a null return means no cell was made.
 */
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

namespace RR = RirizoReruzu;

// A cookie of another kind fails the cast and counts as having no worksheet.
Worksheet* SpreadsheetBNFCreateObjectCookie::WorksheetOf(BNFCreateObjectCookie* cookie) {
    auto* own = cast<SpreadsheetBNFCreateObjectCookie>(cookie);
    return own ? own->m_pWorksheet : nullptr;
}

CellFormat* SpreadsheetBNFCreateObjectCookie::FormatOf(BNFCreateObjectCookie* cookie) {
    auto* own = cast<SpreadsheetBNFCreateObjectCookie>(cookie);
    return own ? own->m_pFormat : nullptr;
}

namespace {

using Cookie = SpreadsheetBNFCreateObjectCookie;

// A missing result reads as empty text, so callers can trim or replace without a null check.
Ref<String> SpanText(const String* text, BNFResult* result) {
    return result ? result->GetResultText(text) : String::create(std::u16string());
}

// The sub-result's own creator does the parsing. Null means no part, or nothing that is a cell, so
// callers must test for it.
Ref<Cell> NumberCellOf(const String* text, BNFResult* part, BNFCreateObjectCookie* cookie) {
    if (!part) return nullptr;
    return cast<Cell>(part->CreateObject_(text, cookie));
}

}  // namespace

Ref<Object> ErrorCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<Cell> cell = make<Cell>(Cookie::WorksheetOf(cookie));
    // Trimmed first, so whitespace around the error text plays no part in recognising it.
    Ref<MutableString> trimmed = RR::TrimString(SpanText(text, result));
    cell->SetupErrorFromValueText(trimmed);
    return cell;
}

Ref<Object> LogicalConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                      BNFCreateObjectCookie* cookie) {
    Ref<MutableString> trimmed = RR::TrimString(SpanText(text, result));
    return make<Cell>(Cookie::WorksheetOf(cookie), trimmed.get(), CellBase::CellTypeLogical, nullptr);
}

Ref<Object> NumberConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                     BNFCreateObjectCookie* cookie) {
    // The grammar admits only contiguous signed digits with at most one separator and an
    // exponent, so the conversion never sees anything the number grammar would refuse.
    Ref<String> span = SpanText(text, result);
    return make<Cell>(Cookie::WorksheetOf(cookie), span.get(), CellBase::CellTypeNumber, Cookie::FormatOf(cookie));
}

Ref<Object> PercentageConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                         BNFCreateObjectCookie* cookie) {
    Ref<Cell> cell = NumberCellOf(text, result ? result->GetSubResult(0) : nullptr, cookie);
    if (!cell) return nullptr;
    // The text keeps the percentage while the number becomes the fraction: a number cell of 50
    // ends with the text "50%" and the value 0.5.
    Ref<MutableString> valueText =
        MutableString::create(cell->GetValueText_() ? cell->GetValueText_()->view() : std::u16string_view());
    valueText->append(u"%");
    cell->SetValueText_(valueText);
    cell->SetNumber_(cell->GetNumber_() / 100.0);
    cell->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypePercentage);
    return cell;
}

Ref<Object> CurrencyConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                       BNFCreateObjectCookie* cookie) {
    if (!result) return nullptr;
    BNFResult* symbolRule = result->GetSubResult(0);
    BNFResult* symbol = symbolRule ? symbolRule->GetSubResult(0) : nullptr;
    // The symbol is read from the first sub-result, the amount from the last. Value text and
    // number stay those of the plain number; the symbol goes into the format alone, as 0 when no
    // leaf was found.
    Ref<Cell> cell = NumberCellOf(text, result->GetLastSubResult(), cookie);
    if (!cell) return nullptr;
    CellFormat* format = cell->GetOrCreateFormat();
    format->SetDisplayType(CellFormat::DisplayTypeCurrency);
    format->SetCurrencySymbol(symbol ? symbol->m_c : 0);
    return cell;
}

Ref<Object> DateCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<String> span = SpanText(text, result);
    // A text of a date's shape that names no day ("31-Feb-2020") stays the text it is.
    Ref<Cell> cell =
        make<Cell>(Cookie::WorksheetOf(cookie), nullptr, CellBase::CellTypeEmpty, Cookie::FormatOf(cookie));
    WorksheetError error;
    // The cell starts empty because SetValue can report a refusal, which a constructor call
    // cannot. The error's details are dropped; null alone tells the caller.
    if (!cell->SetValue(span.get(), &error, CellBase::CellTypeDateTime, 0)) return nullptr;
    return cell;
}

Ref<Object> TimeCellCreator::CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie) {
    Ref<String> span = SpanText(text, result);
    return make<Cell>(Cookie::WorksheetOf(cookie), span.get(), CellBase::CellTypeDateTime, nullptr);
}

Ref<Object> QuotedStringConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                           BNFCreateObjectCookie* cookie) {
    // The content is sub-result 1, so sub-result 0 is stepped over; with fewer than two there is
    // no cell.
    BNFResult* inner = result ? result->GetSubResult(1) : nullptr;
    return inner ? inner->CreateObject_(text, cookie) : nullptr;
}

Ref<Object> StringConstantCellCreator::CreateObject_(const String* text, BNFResult* result,
                                                     BNFCreateObjectCookie* cookie) {
    // Each doubled quote becomes one: say ""hi"" is stored as say "hi".
    Ref<MutableString> unescaped =
        RR::ReplaceLiteral(SpanText(text, result), String::literal(u"\"\""), String::literal(u"\""), false);
    // A null replacement becomes an empty string, so the cell still gets a text.
    if (!unescaped) unescaped = MutableString::create();
    return make<Cell>(Cookie::WorksheetOf(cookie), unescaped.get(), CellBase::CellTypeText, nullptr);
}

}  // namespace tsr
