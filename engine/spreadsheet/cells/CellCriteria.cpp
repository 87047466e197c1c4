/*
 * Decides whether one cell satisfies one criterion. Match picks a handler from the operand's type,
 * and the handler asks for the cell's base type before it reads a text, number or logical value,
 * so a value is read only from a cell of a fitting kind. Text equality runs through a wildcard
 * matcher whose parts are built from the operand text on first use and then kept, while number and
 * text order tests end in OrderHolds. Read errors land in local holders and do not reach the
 * caller.
 */
#include "engine/spreadsheet/cells/CellCriteria.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace RR = RirizoReruzu;

namespace {

// The cell's text without any formatting; null when reading it failed.
Ref<String> PlainText(CellBase* cell, MutableArray* stack) {
    WorksheetError error;
    Ref<String> text = cell->newValue(nullptr, true, stack, 0, 0, &error);
    if (error.HasError()) return nullptr;
    return text;
}

// A failed type query becomes BaseTypeUnset. The number, logical and error handlers exclude that
// code explicitly, so a cell whose type cannot be read does not slip through "<>" as merely being
// of another kind.
int32_t BaseType(CellBase* cell, MutableArray* stack) {
    WorksheetError error;
    const int32_t type = cell->GetBaseType(stack, &error);
    return error.HasError() ? CellBase::BaseTypeUnset : type;
}

// The result of an order comparison (-1, 0, 1 of cell against operand) under the comparison type.
bool OrderHolds(int32_t type, int32_t c) {
    // Cell 5 against operand 10 gives c = -1, so "<", "<=" and "<>" hold and the others fail. A
    // comparison type outside the list matches nothing.
    switch (type) {
        case CellCriteria::CriteriaMatch:
        case CellCriteria::CriteriaEqual: return c == 0;
        case CellCriteria::CriteriaNoMatch:
        case CellCriteria::CriteriaNotEqual: return c != 0;
        case CellCriteria::CriteriaLess: return c < 0;
        case CellCriteria::CriteriaGreater: return c > 0;
        case CellCriteria::CriteriaLessEqual: return c <= 0;
        case CellCriteria::CriteriaGreaterEqual: return c >= 0;
        default: return false;
    }
}

bool IsNotEqualType(int32_t type) {
    return type == CellCriteria::CriteriaNoMatch || type == CellCriteria::CriteriaNotEqual;
}

}  // namespace

CellCriteria::CellCriteria(int32_t type, const String* text)
    : m_eType(type),
      m_psValue(RR::newStringWithString(text, true, -1)),
      m_eOperandType(CellBase::CellTypeText),
      m_dValue(0.0) {}

// m_psValue stays null here, which keeps MatchNumber from ever accepting a text cell under "=".
CellCriteria::CellCriteria(int32_t type, int32_t operandType, double value)
    : m_eType(type), m_eOperandType(operandType), m_dValue(value) {}

// The kept text matters to MatchNumber: with "12" as the written text, "=" takes the number 12 and
// also a text cell "12", but not a text cell "12.0".
CellCriteria::CellCriteria(int32_t type, int32_t operandType, double value, const String* written)
    : m_eType(type),
      m_psValue(RR::newStringWithString(written, true, -1)),
      m_eOperandType(operandType),
      m_dValue(value) {}

// A missing cell, an empty cell and an empty text all count as blank. A text that could not be
// read does not, because PlainText then returns null.
bool CellCriteria::IsBlank(CellBase* cell, MutableArray* stack) {
    if (RR::IsNull(cell)) return true;
    const int32_t type = BaseType(cell, stack);
    if (type == CellBase::CellTypeEmpty) return true;
    if (type != CellBase::CellTypeText) return false;
    Ref<String> text = PlainText(cell, stack);
    return text && text->empty();
}

bool CellCriteria::Match(CellBase* cell, MutableArray* stack) {
    // The handlers test the cell with a plain pointer check, so whatever IsNull recognises is
    // reduced to nullptr before they run.
    if (RR::IsNull(cell)) cell = nullptr;
    switch (m_eOperandType) {
        case CellBase::CellTypeEmpty: {
            // "" or "=" takes blank cells; "<>" every other cell; order operators nothing.
            if (m_eType == CriteriaEqual || m_eType == CriteriaMatch) return IsBlank(cell, stack);
            if (IsNotEqualType(m_eType)) return !IsBlank(cell, stack);
            return false;
        }
        case CellBase::CellTypeText: return MatchText(cell, stack);
        case CellBase::CellTypeNumber:
        // Dates share the number handler, so a date operand can match a number cell holding the
        // same serial, and the reverse.
        case CellBase::CellTypeDateTime: return MatchNumber(cell, stack);
        case CellBase::CellTypeLogical: return MatchLogical(cell, stack);
        case CellBase::CellTypeError: return MatchErrorValue(cell, stack);
        default: return false;
    }
}

bool CellCriteria::MatchText(CellBase* cell, MutableArray* stack) {
    if (m_eType == CriteriaMatch || m_eType == CriteriaNoMatch || m_eType == CriteriaEqual ||
        m_eType == CriteriaNotEqual) {
        // Patterns match texts only; a number is never taken for its digits.
        bool matched = false;
        // An empty text is kept away from the pattern, so not even "*" takes it.
        if (cell && BaseType(cell, stack) == CellBase::CellTypeText) {
            Ref<String> text = PlainText(cell, stack);
            matched = !RR::IsEmptySafe(text) && WildcardMatchText(text);
        }
        // Inverting the result here is what makes "<>" the complement: "<>a*" takes "Bob", the
        // number 5 and a missing cell, but not "Apple".
        return IsNotEqualType(m_eType) ? !matched : matched;
    }
    // Order operators compare text cells only, in collation order and ignoring case.
    if (!cell || BaseType(cell, stack) != CellBase::CellTypeText) return false;
    Ref<String> text = PlainText(cell, stack);
    if (RR::IsEmptySafe(text)) return false;
    // Wildcards mean nothing to the order operators; the operand's characters are compared as they
    // stand.
    return OrderHolds(m_eType, RR::CompareStringsNoCase(text, m_psValue));
}

bool CellCriteria::MatchNumber(CellBase* cell, MutableArray* stack) {
    // A missing cell is handled as an empty one, so "<>" takes it and the other operators do not.
    const int32_t type = cell ? BaseType(cell, stack) : CellBase::CellTypeEmpty;
    // This applies to "=" alone. A text "12" therefore satisfies both "=12" and "<>12", and the
    // two are not complements for text cells.
    if (type == CellBase::CellTypeText && m_eType == CriteriaEqual && !RR::IsEmptySafe(m_psValue)) {
        Ref<String> text = PlainText(cell, stack);
        return text && text::EqualIgnoringCase(text->view(), m_psValue->view());
    }
    if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) {
        // Only "<>" takes what is not a number (texts, logical values, blank cells).
        return IsNotEqualType(m_eType) && type != CellBase::BaseTypeUnset;
    }
    WorksheetError error;
    const double number = cell->GetNumberValue(stack, 0, 0, false, &error);
    if (error.HasError()) return false;
    return OrderHolds(m_eType, RR::CompareDoubles(number, m_dValue));
}

bool CellCriteria::MatchLogical(CellBase* cell, MutableArray* stack) {
    if (m_eType != CriteriaEqual && m_eType != CriteriaNotEqual) return false;
    const int32_t type = cell ? BaseType(cell, stack) : CellBase::CellTypeEmpty;
    // There is no conversion between kinds: a number cell 1 does not equal TRUE, and so it
    // satisfies "<>TRUE".
    if (type != CellBase::CellTypeLogical) return m_eType == CriteriaNotEqual && type != CellBase::BaseTypeUnset;
    WorksheetError error;
    const bool value = cell->GetLogicalValue(stack, 0, 0, &error);
    if (error.HasError()) return false;
    // Equality is worked out first and then compared with whether equality was wanted. A FALSE
    // cell against a TRUE operand is unequal, which fails "=" and satisfies "<>".
    return (value == (m_dValue != 0.0)) == (m_eType == CriteriaEqual);
}

bool CellCriteria::MatchErrorValue(CellBase* cell, MutableArray* stack) {
    if (m_eType != CriteriaEqual && m_eType != CriteriaNotEqual) return false;
    const int32_t type = cell ? BaseType(cell, stack) : CellBase::CellTypeEmpty;
    if (type != CellBase::CellTypeError) return m_eType == CriteriaNotEqual && type != CellBase::BaseTypeUnset;
    WorksheetError error;
    // An error cell is told apart by the numeric code its number query yields, compared with the
    // code stored as the operand.
    const double code = cell->GetNumberValue(stack, 0, 0, false, &error);
    if (error.HasError()) return false;
    return (RR::CompareDoubles(code, m_dValue) == 0) == (m_eType == CriteriaEqual);
}

void CellCriteria::SetupWildcardParts() {
    // The operand text has no setter, so parts built once stay valid for the life of the object.
    if (m_bPartsReady) return;
    m_bPartsReady = true;
    m_paWildcardParts.clear();
    std::u16string literal;
    auto flush = [&] {
        if (literal.empty()) return;
        // Upper-casing here pairs with the same call on the subject in WildcardMatchText; the two
        // must stay alike or case would start to matter.
        m_paWildcardParts.push_back({WildcardPart::Literal, text::ToUpper(literal)});
        literal.clear();
    };
    const std::u16string_view pattern = m_psValue ? m_psValue->view() : std::u16string_view();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'~') {
            // The escape takes the next unit as a literal, so "a~*b?" becomes the literal "A*B"
            // followed by one AnyOne, and "~~" stands for a single "~".
            if (i + 1 < pattern.size()) literal.push_back(pattern[++i]);
        } else if (c == u'?') {
            flush();
            m_paWildcardParts.push_back({WildcardPart::AnyOne, {}});
        } else if (c == u'*') {
            flush();
            m_paWildcardParts.push_back({WildcardPart::AnyRun, {}});
        } else {
            literal.push_back(c);
        }
    }
    // Stores the run after the last wildcard; without it "a*b" would lose its "B" and match
    // whatever starts with "a".
    flush();
}

const std::vector<CellCriteria::WildcardPart>& CellCriteria::GetWildcardParts() {
    SetupWildcardParts();
    return m_paWildcardParts;
}

bool CellCriteria::WildcardMatchText(const String* text) {
    SetupWildcardParts();
    if (m_paWildcardParts.empty()) return true;
    // One token per pattern position: a literal unit, "?" or "*".
    struct Token {
        WildcardPart::Kind kind;
        char16_t unit;
    };
    std::vector<Token> tokens;
    for (const WildcardPart& part : m_paWildcardParts) {
        if (part.kind == WildcardPart::Literal) {
            for (char16_t u : part.text) tokens.push_back({WildcardPart::Literal, u});
        } else {
            tokens.push_back({part.kind, 0});
        }
    }
    const std::u16string subject = text::ToUpper(text ? text->view() : std::u16string_view());
    // Greedy two-pointer match that remembers only the last "*": on a mismatch the last star takes
    // one more unit. Each unit of the text is passed a bounded number of times per star, so the
    // work stays polynomial whatever the pattern.
    const size_t n = subject.size();
    const size_t m = tokens.size();
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t t = 0, p = 0, starP = kNone, starT = 0;
    while (t < n) {
        if (p < m && (tokens[p].kind == WildcardPart::AnyOne ||
                      (tokens[p].kind == WildcardPart::Literal && tokens[p].unit == subject[t]))) {
            ++p;
            ++t;
        } else if (p < m && tokens[p].kind == WildcardPart::AnyRun) {
            // The star first takes nothing, and the position after it is remembered so that a
            // later mismatch can return there.
            starP = ++p;
            starT = t;
        } else if (starP != kNone) {
            // Pattern "*ab" on "aab": "A" matches, "B" meets the second "A", so the star takes one
            // unit, matching restarts at the second "A" and succeeds.
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && tokens[p].kind == WildcardPart::AnyRun) ++p;
    // The text is used up here, so tokens still left after trailing stars mean the pattern wanted
    // more.
    return p == m;
}

}  // namespace tsr
