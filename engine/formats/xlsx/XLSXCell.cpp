/*
 * Reads one cell from its XML element on demand and rewrites parts of that element in place. The
 * column, the formula description and the tokens are kept in the object once made, while style,
 * type and value are looked up in the element at each call. Formula work has a fixed order: the
 * description is read from the formula element, its text is cut into tokens, and a token edit
 * changes the text and then repairs the tokens, so that their offsets fit it again. The tokenizer
 * is a single pass over the characters, followed by a second pass that corrects token kinds around
 * sheet separators.
 */
#include "engine/formats/xlsx/XLSXCell.h"

#include "engine/formats/xlsx/XLSXIndexText.h"

#include <string>

#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// One set of name strings serves all cells, so a lookup does not build them anew. The members r
// and run hold the same text but play different parts: the reference attribute of a cell and the
// run element inside a rich text.
struct XLSXCellNames {
    Ref<String> r = String::literal(u"r");
    Ref<String> s = String::literal(u"s");
    Ref<String> t = String::literal(u"t");
    Ref<String> v = String::literal(u"v");
    Ref<String> f = String::literal(u"f");
    Ref<String> ref = String::literal(u"ref");
    Ref<String> is = String::literal(u"is");
    Ref<String> run = String::literal(u"r");
    Ref<String> e = String::literal(u"e");
};

const XLSXCellNames& xlsxCellNames() {
    static const XLSXCellNames names;
    return names;
}

// The text of an `is` (or `si`) element: its `t`, or the `t` of each run `r` joined in order;
// phonetic runs and properties are not part of the text.
Ref<String> richTextOfXlsxStringItem(const XMLTag* item, const String* prefix) {
    const XLSXCellNames& names = xlsxCellNames();
    std::u16string text;
    // Walking the direct children in document order keeps the runs in reading order: two runs
    // holding "ab" and "cd" give "abcd".
    for (XMLTag* child : item->m_pSubTags) {
        if (child->MatchFullName(prefix, names.t.get())) {
            if (Ref<String> part = XLSXHelper::StringItemText(child)) text += part->view();
        } else if (child->MatchFullName(prefix, names.run.get())) {
            if (XMLTag* runText = child->FindSubTagEx(prefix, names.t.get(), 0))
                if (Ref<String> part = XLSXHelper::StringItemText(runText)) text += part->view();
        }
    }
    // An item without any text gives an empty string, not null, so it still differs from a cell
    // whose "is" element is absent.
    return String::create(std::move(text));
}

// Character classes of the tokenizer. Digits count only up to U+00FF: other scripts' digits are
// no part of a reference.
enum class XlsxTokenClass { White, Letter, Digit, Other };

// Everything that is not white space, a letter or a low digit is Other, and this includes "$", "."
// and "_". An absolute reference such as $A$1 is therefore cut into four tokens: "$", the name
// "A", "$" and the number "1".
XlsxTokenClass classifyXlsxFormulaUnit(char16_t c) {
    if (c == u'\u2002' || c == u'\u2003' || text::IsWhiteSpace(c)) return XlsxTokenClass::White;
    if (text::IsLetter(c)) return XlsxTokenClass::Letter;
    if (c <= 0xFF && text::IsDigit(c)) return XlsxTokenClass::Digit;
    return XlsxTokenClass::Other;
}

}  // namespace

XLSXCell::XLSXCell(XLSXRow* row) : m_pXLSXRow(row) {}

uint32_t XLSXCell::GetColumnIndex() {
    if (m_uiColIndex != kNone) return m_uiColIndex;
    const Ref<String> reference =
        m_pXMLCellTag ? m_pXMLCellTag->GetUnquotedAttributeValue(xlsxCellNames().r.get()) : nullptr;
    // The 0 is kept like a column that was read, so an "r" attribute added after this call is not
    // seen.
    if (!reference) {
        m_uiColIndex = 0;
        return 0;
    }
    int32_t column = 0;
    int32_t row = 0;
    // A reference off the sheet would otherwise give a column or row no sheet has (or -1).
    if (SpreadsheetBaseHelper::GetColRowIndexes(reference.get(), &column, &row) && column >= 0 && row >= 0 &&
        Worksheet::IsInsideSheet(static_cast<uint32_t>(column), static_cast<uint32_t>(row)))
        m_uiColIndex = static_cast<uint32_t>(column);
    return m_uiColIndex;
}

uint32_t XLSXCell::GetStyleIndex() const {
    if (!m_pXMLCellTag) return kNone;
    return XLSXIndexFromText(m_pXMLCellTag->GetUnquotedAttributeValue(xlsxCellNames().s.get()).get());
}

// Changes the attribute only; whether the styles part has an entry at this index is not checked
// here.
void XLSXCell::SetStyleIndex(uint32_t index) {
    if (!m_pXMLCellTag) return;
    if (index == kNone) {
        m_pXMLCellTag->DeleteAttributeByName(xlsxCellNames().s.get());
        return;
    }
    m_pXMLCellTag->SetAttribute(xlsxCellNames().s.get(), String::fromUTF8(std::to_string(index)).get());
}

Ref<String> XLSXCell::GetValueType() const {
    return m_pXMLCellTag ? m_pXMLCellTag->GetUnquotedAttributeValue(xlsxCellNames().t.get()) : nullptr;
}

// The view may point into the attribute or into *decoded, so the caller has to keep both alive
// while it uses *text.
bool XLSXCell::GetValueTypeText(std::u16string_view* text, Ref<String>* decoded) const {
    return XLSXHelper::AttributeText(m_pXMLCellTag, xlsxCellNames().t.get(), text, decoded);
}

Ref<String> XLSXCell::GetValueText(const std::function<Ref<String>(uint32_t)>& lookupString) const {
    if (!m_pXMLCellTag) return nullptr;
    const XLSXCellNames& names = xlsxCellNames();
    const Ref<String> prefix = m_pXMLCellTag->GetNamespace();
    // Stays empty when the type attribute is absent. Such a cell passes all the type tests below
    // and reaches the last return, as numbers, errors and formula results do.
    std::u16string_view typeView;
    Ref<String> typeDecoded;
    GetValueTypeText(&typeView, &typeDecoded);
    if (typeView == u"inlineStr") {
        const XMLTag* item = m_pXMLCellTag->FindSubTagEx(prefix.get(), names.is.get(), 0);
        return item ? richTextOfXlsxStringItem(item, prefix.get()) : nullptr;
    }
    const XMLTag* value = m_pXMLCellTag->FindSubTagEx(prefix.get(), names.v.get(), 0);
    if (typeView == u"b") {
        // A missing value is false, as the platform reads a missing boolean.
        const Ref<String> text = value ? value->GetCText(true) : nullptr;
        return String::literal(OpenXMLHelper::BoolFromString(text.get()) ? u"TRUE" : u"FALSE");
    }
    if (!value) return nullptr;
    const Ref<String> text = value->GetCText(true);
    if (typeView == u"s") {
        // An empty index (<v/>) is an empty cell, not the first string, as other readers take it.
        const std::u16string_view digits = text ? text->view() : std::u16string_view();
        // A text without a single digit is refused before it is parsed as an index. A "v" of "3"
        // passes, and lookupString is asked for string 3.
        if (digits.find_first_of(u"0123456789") == std::u16string_view::npos) return nullptr;
        const uint32_t index = XLSXIndexFromText(text.get());
        if (index == kNone || !lookupString) return nullptr;
        return lookupString(index);
    }
    return text;
}

FormulaInfo* XLSXCell::GetFormulaInfo() {
    if (m_bFormulaSetup) return m_pFormulaInfo.get();
    // Set before the search, so a cell without a formula is searched once and not at each call.
    // The element has to be in place by then: a call without one also counts as done, and later
    // calls return null.
    m_bFormulaSetup = true;
    if (!m_pXMLCellTag) return nullptr;
    const XLSXCellNames& names = xlsxCellNames();
    const Ref<String> prefix = m_pXMLCellTag->GetNamespace();
    m_pXMLFormulaTag = m_pXMLCellTag->FindSubTagEx(prefix.get(), names.f.get(), 0);
    if (!m_pXMLFormulaTag) return nullptr;
    m_pFormulaInfo = make<FormulaInfo>();
    const Ref<String> type = m_pXMLFormulaTag->GetUnquotedAttributeValue(names.t.get());
    const std::u16string_view typeView = type ? type->view() : std::u16string_view();
    // An absent or unknown type matches none of these and leaves the description at its initial
    // kFormulaNormal.
    if (typeView == u"array") m_pFormulaInfo->Settype(FormulaInfo::kFormulaArray);
    else if (typeView == u"dataTable") m_pFormulaInfo->Settype(FormulaInfo::kFormulaDataTable);
    else if (typeView == u"shared") m_pFormulaInfo->Settype(FormulaInfo::kFormulaShared);
    m_pFormulaInfo->Setref(m_pXMLFormulaTag->GetUnquotedAttributeValue(names.ref.get()).get());
    m_pFormulaInfo->SetformulaText(m_pXMLFormulaTag->GetCText(true).get());
    return m_pFormulaInfo.get();
}

// The array is made even when there is no formula, so callers can count the tokens without a null
// test.
MutableArray* XLSXCell::GetFormulaTokens() {
    if (!m_pFormulaTokens) {
        m_pFormulaTokens = MutableArray::create();
        if (FormulaInfo* info = GetFormulaInfo()) TokenizeFormula(info->GetformulaText(), m_pFormulaTokens.get());
    }
    return m_pFormulaTokens.get();
}

// With the formula A1+B2 and the text A10 for token 0, the formula becomes A10+B2, and the tokens
// "+" and "B2" move from offsets 2 and 3 to 3 and 4.
void XLSXCell::ReplaceFormulaToken(uint32_t index, const String* text) {
    MutableArray* tokens = GetFormulaTokens();
    FormulaInfo* info = GetFormulaInfo();
    if (!info || index >= tokens->count()) return;
    XLSXFormulaToken* replaced = static_cast<XLSXFormulaToken*>(tokens->objectAtIndex(index));
    // This view points into the text the description holds now, so the joined text has to be
    // complete before SetformulaText replaces that string.
    const std::u16string_view formula = info->GetformulaText()->view();
    const Ref<String> newText = RirizoReruzu::newStringWithString(text, true, -1);
    // Both ends are clamped to the formula's length because substr throws when its start lies past
    // the end.
    const size_t offset = std::min<size_t>(replaced->m_uiOffset, formula.size());
    const size_t end = std::min<size_t>(offset + replaced->m_uiLength, formula.size());
    std::u16string joined(formula.substr(0, offset));
    joined += newText->view();
    joined += formula.substr(end);
    const Ref<String> newFormula = String::create(std::move(joined));

    info->SetformulaText(newFormula.get());
    if (m_pXMLFormulaTag) m_pXMLFormulaTag->SetCText(newFormula);
    // Taken before SetString, since the move is the difference between the token's length after
    // that call and this one.
    const uint32_t oldLength = replaced->m_uiLength;
    replaced->SetString(newText);
    // Unsigned arithmetic: a shorter text moves the later offsets back by the difference.
    const uint32_t move = replaced->m_uiLength - oldLength;
    for (uint32_t i = 0; i < tokens->count(); ++i) {
        XLSXFormulaToken* token = static_cast<XLSXFormulaToken*>(tokens->objectAtIndex(i));
        // This includes the replaced token itself. Tokens stand in the array in text order, so
        // comparing positions is enough to tell which ones lie behind the edit.
        token->SetFormula(newFormula);
        if (i > index) token->m_uiOffset += move;
    }
}

// The formula element is left alone, so a cell with a formula keeps it beside the error value.
void XLSXCell::SetErrorValue(const String* text) {
    if (!m_pXMLCellTag) return;
    const XLSXCellNames& names = xlsxCellNames();
    m_pXMLCellTag->SetAttribute(names.t.get(), names.e.get());
    if (XMLTag* value = m_pXMLCellTag->FindSubTag(names.v.get(), 0))
        value->SetCText(RirizoReruzu::newStringWithString(text, true, -1));
}

void XLSXCell::TokenizeFormula(const String* formula, MutableArray* tokens) {
    DoTokenizeFormula(formula, tokens);
    PostProcessTokens(tokens);
}

void XLSXCell::DoTokenizeFormula(const String* formula, MutableArray* tokens) {
    if (!formula || !tokens) return;
    // The tokens keep a text of their own: a mutable formula changed later would move under them.
    const Ref<String> shared = RirizoReruzu::newStringWithString(formula, true, -1);
    const std::u16string_view text = shared->view();
    bool inString = false;
    uint32_t start = 0;
    uint32_t length = 0;
    int32_t kind = XLSXFormulaToken::kTokenOther;
    // Starting as White keeps the first letter or digit from sending out a pending token that does
    // not exist yet.
    XlsxTokenClass previous = XlsxTokenClass::White;
    // Takes start by reference and reads it when called, so each branch has to emit before it
    // moves start to the next token.
    auto emit = [&](uint32_t tokenLength, int32_t tokenKind) {
        tokens->addObject(make<XLSXFormulaToken>(shared, start, tokenLength, tokenKind));
    };
    for (uint32_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const XlsxTokenClass current = classifyXlsxFormulaUnit(c);
        if (inString) {
            // A doubled quote inside a string closes one token and opens the next at once, so
            // "a""b" gives two string tokens of length 3, at offsets 0 and 3.
            if (c == u'"') {
                emit(length + 1, XLSXFormulaToken::kTokenString);
                length = 0;
                start = i + 1;
                inString = false;
            } else {
                ++length;
            }
        } else if (c == u'"') {
            if (length != 0) {
                emit(length, kind);
                kind = XLSXFormulaToken::kTokenOther;
            }
            start = i;
            length = 1;
            inString = true;
        } else if (current == XlsxTokenClass::White) {
            // Also an empty token, as after a closing quote.
            if (previous != XlsxTokenClass::White) {
                emit(length, kind);
                length = 0;
                kind = XLSXFormulaToken::kTokenOther;
            }
        } else if (current == XlsxTokenClass::Letter || current == XlsxTokenClass::Digit) {
            const bool letter = current == XlsxTokenClass::Letter;
            if (previous == XlsxTokenClass::Letter || previous == XlsxTokenClass::Digit) {
                ++length;
                // The kind follows the last character of the run: A1 turns from name to reference,
                // A1B is a name again, and A1B2 ends as a reference. A run of digits alone stays a
                // number.
                if (letter) kind = XLSXFormulaToken::kTokenName;
                else if (kind == XLSXFormulaToken::kTokenName) kind = XLSXFormulaToken::kTokenReference;
            } else {
                // Right after a closing quote the pending length is 0, so an empty token goes out
                // here as well.
                if (previous == XlsxTokenClass::Other) emit(length, XLSXFormulaToken::kTokenOther);
                start = i;
                length = 1;
                kind = letter ? XLSXFormulaToken::kTokenName : XLSXFormulaToken::kTokenNumber;
            }
        } else {
            // Each such character starts a token of its own, so "<=" becomes two tokens of length
            // 1. PostProcessTokens relies on this when it looks for a lone "!".
            if (length != 0) emit(length, kind);
            start = i;
            length = 1;
            kind = XLSXFormulaToken::kTokenOther;
        }
        previous = current;
    }
    // A string that is not closed also ends here, as kTokenOther because its opening quote left
    // that kind: a quote followed by ab gives offset 0 and length 3.
    if (length != 0) emit(length, kind);
}

// In Sheet1!A1 the first pass takes "Sheet1" for a reference, as a digit follows letters. This
// pass makes it a name, so only "A1" remains a reference.
void XLSXCell::PostProcessTokens(MutableArray* tokens) {
    if (!tokens) return;
    for (uint32_t i = 0; i < tokens->count(); ++i) {
        XLSXFormulaToken* token = static_cast<XLSXFormulaToken*>(tokens->objectAtIndex(i));
        // Kind and length are tested first, so the token's text is fetched only for single
        // characters of the Other kind.
        if (token->m_iType != XLSXFormulaToken::kTokenOther || token->m_uiLength != 1) continue;
        if (token->GetString()->view() != u"!") continue;
        token->m_iType = XLSXFormulaToken::kTokenSheetSeparator;
        if (i > 0) static_cast<XLSXFormulaToken*>(tokens->objectAtIndex(i - 1))->m_iType = XLSXFormulaToken::kTokenName;
    }
}

}  // namespace tsr
