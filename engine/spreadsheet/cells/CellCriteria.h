#pragma once
// One parsed criterion of the conditional functions (COUNTIF, SUMIF): a comparison operator and an
// operand, and the test whether a cell satisfies it. The operand is a text pattern (wildcards "*",
// "?" and the escape "~") or a number-like value (number, date, logical, error).
//
// Matching follows the common spreadsheet rules:
//  - "=" / no operator with a text operand: a text cell matches the whole pattern, ignoring case;
//    "<>" is its exact complement (blank cells and cells of other kinds count).
//  - "<", ">", "<=", ">=" with a text operand compare text cells in collation order, ignoring case;
//    number cells never match them.
//  - a number operand: "=" and the order operators take number and date cells only; "<>" takes every
//    cell that is not a number equal to the operand (texts and blank cells included). A number
//    written as a text criterion ("12", "=12") keeps that text, and "=" also takes a text cell that
//    spells the same text, ignoring case, as other spreadsheets count a "12" typed as text.
//  - an empty operand: "=" (or "") takes blank cells and empty texts, "<>" every other cell.
// Errors met while reading a cell stay in a private holder: such a cell simply does not match.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class CellBase;

class CellCriteria : public Object {
public:
    // Comparison types.
    static constexpr int32_t CriteriaMatch = 0;  // "=" or none, text pattern
    static constexpr int32_t CriteriaNoMatch = 1;  // "<>", text pattern
    static constexpr int32_t CriteriaEqual = 2;  // "=" or none, value
    static constexpr int32_t CriteriaNotEqual = 3;  // "<>"
    static constexpr int32_t CriteriaLess = 4;  // "<"
    static constexpr int32_t CriteriaGreater = 5;  // ">"
    static constexpr int32_t CriteriaLessEqual = 6;  // "<="
    static constexpr int32_t CriteriaGreaterEqual = 7;  // ">="

    // A text criterion: the text is copied, operand type 1 (text), numeric operand 0.
    CellCriteria(int32_t type, const String* text);
    // A value criterion of the given operand type (a shared cell/base type code), no text.
    CellCriteria(int32_t type, int32_t operandType, double value);
    // A value criterion read from the text it was written as; the text is copied.
    CellCriteria(int32_t type, int32_t operandType, double value, const String* written);

    // Null never matches. The stack is passed on to the value queries (circular references).
    bool Match(CellBase* cell, MutableArray* stack);
    bool MatchText(CellBase* cell, MutableArray* stack);
    bool MatchNumber(CellBase* cell, MutableArray* stack);
    bool MatchLogical(CellBase* cell, MutableArray* stack);
    bool MatchErrorValue(CellBase* cell, MutableArray* stack);
    // The whole text against the pattern, ignoring case. A pattern without parts matches every text.
    bool WildcardMatchText(const String* text);
    void SetupWildcardParts();

    int32_t GetType() const { return m_eType; }
    int32_t GetOperandType() const { return m_eOperandType; }
    double GetValue() const { return m_dValue; }
    String* GetText() const { return m_psValue.get(); }

    // The pattern's parts: literal runs (upper case), any-one-character and any-run markers.
    struct WildcardPart {
        enum Kind : uint8_t { Literal, AnyOne, AnyRun } kind;
        std::u16string text;  // Literal only
    };
    const std::vector<WildcardPart>& GetWildcardParts();

private:
    // True when the cell holds no value at all or an empty text.
    static bool IsBlank(CellBase* cell, MutableArray* stack);

    int32_t m_eType;
    Ref<String> m_psValue;
    int32_t m_eOperandType;
    double m_dValue;
    bool m_bPartsReady = false;
    std::vector<WildcardPart> m_paWildcardParts;
};

}  // namespace tsr
