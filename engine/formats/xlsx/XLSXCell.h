#pragma once
// A cell of a worksheet part: a wrapper over one `c` element of a `row`, built by the row wrapper.
// It reads the cell's column from `r`, its style index from `s`, its value by the value type `t`
// and its formula from the `f` child, and cuts the formula into tokens for the row edits, which
// rewrite references in place without parsing the formula.
//
// Value types (`t`): absent or "n" a number as decimal text in `v`; "s" an index into the
// shared-string table; "inlineStr" a text held in `is` instead of `v`; "b" a boolean ("1" or
// "0"); "e" an error text such as "#REF!"; "str" the text result of a formula.
//
// The wrapper reads the element tree, which its worksheet owns and which must outlive it. The
// formula description and the tokens are made once; a change of `f` by another route is not seen.
#include <cstdint>
#include <functional>

#include "engine/formats/xlsx/FormulaInfo.h"
#include "engine/formats/xlsx/XLSXFormulaToken.h"
#include "engine/formats/xlsx/XLSXIndexText.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class XLSXRow;
class XMLTag;

class XLSXCell : public Object {
public:
    static constexpr uint32_t kNone = kXLSXNoIndex;

    // init: no element, the column not read yet, no formula looked for.
    explicit XLSXCell(XLSXRow* row);

    XLSXRow* GetXLSXRow() const { return m_pXLSXRow; }
    XMLTag* GetXMLCellTag() const { return m_pXMLCellTag; }
    void SetXMLCellTag(XMLTag* tag) { m_pXMLCellTag = tag; }

    // Zero-based, read from `r` once: 0 for a cell without `r`; kNone (read again next time)
    // for a reference that is no cell of a sheet (past column XFD or row 1,048,576, row 0, or
    // not letters followed by digits).
    uint32_t GetColumnIndex();
    // For the row wrapper, which knows the column of a cell it makes.
    void SetColumnIndex_(uint32_t column) { m_uiColIndex = column; }
    // `s`; kNone when absent, negative or too large for 32 bits.
    uint32_t GetStyleIndex() const;
    // Writes `s`; kNone removes it, as no style index reads back as kNone.
    void SetStyleIndex(uint32_t index);

    // `t`, or null when absent.
    Ref<String> GetValueType() const;
    // The same as text in place (decoded into *decoded where it holds a reference); false
    // without the attribute.
    bool GetValueTypeText(std::u16string_view* text, Ref<String>* decoded) const;
    // The text the cell's value gives the model's cell parser, its formula aside: for
    // "inlineStr" the text of `is` (its runs joined, phonetic runs left out); for "s" the shared
    // string that lookupString answers for the index in `v` (null when `v` is no index); for "b"
    // "TRUE" or "FALSE"; for any other type the text of `v`. Null when there is no value.
    Ref<String> GetValueText(const std::function<Ref<String>(uint32_t)>& lookupString) const;

    // The `f` child, read once; null when the cell has none.
    FormulaInfo* GetFormulaInfo();
    // The `f` element found by GetFormulaInfo, or null.
    XMLTag* GetFormulaXMLTag() {
        GetFormulaInfo();
        return m_pXMLFormulaTag;
    }
    // The formula's tokens, cut once; empty without a formula. Each is an XLSXFormulaToken.
    MutableArray* GetFormulaTokens();
    // Replaces the text of one token in the formula, in the description and in the `f` element;
    // later tokens move by the change of length and every token points into the new formula.
    // Nothing happens for an index past the tokens.
    void ReplaceFormulaToken(uint32_t index, const String* text);
    // `t` becomes "e" and the text of `v`, when there is one, the error text.
    void SetErrorValue(const String* text);

    // --- the tokenizer ---------------------------------------------------------------------
    // Appends the tokens of the formula to the array: DoTokenizeFormula, then PostProcessTokens.
    static void TokenizeFormula(const String* formula, MutableArray* tokens);
    // Cuts the text at white space, quotes and characters that are neither letters nor digits;
    // a run of letters and digits with a digit after a letter is a reference, so function names
    // such as LOG10 read as references too.
    static void DoTokenizeFormula(const String* formula, MutableArray* tokens);
    // Marks each "!" as a sheet separator and the token before it as a name.
    static void PostProcessTokens(MutableArray* tokens);

    XLSXRow* m_pXLSXRow = nullptr;
    XMLTag* m_pXMLCellTag = nullptr;
    uint32_t m_uiColIndex = kNone;
    bool m_bFormulaSetup = false;
    XMLTag* m_pXMLFormulaTag = nullptr;
    Ref<FormulaInfo> m_pFormulaInfo;
    Ref<MutableArray> m_pFormulaTokens;
};

}  // namespace tsr
