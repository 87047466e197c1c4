#pragma once
// One token of a cell's formula text, as the formula tokenizer of XLSXCell cuts it: a slice of
// the formula (offset and length in UTF-16 units) with its kind. Tokens do not parse the formula;
// they are just fine enough to find the cell references in it, so that row edits can rewrite a
// reference in place.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class XLSXFormulaToken : public Object {
public:
    // Token kinds.
    enum : int32_t {
        // Any token of another length than 1, the empty token included.
        kTokenOther = 0,
        // Letters then digits, maybe more of both: "B12", but also "Sheet1" and "LOG10".
        kTokenReference = 1,
        // From the opening to the closing double quote, both included.
        kTokenString = 2,
        // Starts with a digit.
        kTokenNumber = 3,
        // Letters without a digit after them ("SUM", "TRUE"), and whatever stands before a "!".
        kTokenName = 4,
        kTokenSheetSeparator = 5,
        // Any other single character; reported for a stored kTokenOther of length 1.
        kTokenCharacter = 100,
    };

    // init (formula, offset, length, kind).
    XLSXFormulaToken(Ref<String> formula, uint32_t offset, uint32_t length, int32_t type = kTokenOther)
        : m_psFormula_(std::move(formula)), m_uiOffset(offset), m_uiLength(length), m_iType(type) {}

    // The stored kind; a kTokenOther of length 1 becomes kTokenCharacter, stored from then on.
    int32_t GetType();
    // The token's text, cut from the formula on first use and kept (empty where the slice would
    // reach past the formula's end).
    String* GetString();
    // Keeps the text as the token's; the length becomes its length.
    void SetString(Ref<String> text);
    // The formula the offset points into.
    void SetFormula(Ref<String> formula) { m_psFormula_ = std::move(formula); }
    String* GetFormula() const { return m_psFormula_.get(); }
    uint32_t GetOffset() const { return m_uiOffset; }
    uint32_t GetLength() const { return m_uiLength; }

    Ref<String> m_psFormula_;
    uint32_t m_uiOffset = 0;
    uint32_t m_uiLength = 0;
    int32_t m_iType = kTokenOther;
    Ref<String> m_psToken;
};

}  // namespace tsr
