// The cell-input grammar (constants and formulas) and the parse of a typed cell text.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_TextEdit.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFBaseHelper.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/ConstantCellCreators.h"
#include "engine/spreadsheet/grammar/FormulaCellCreators.h"
#include "engine/spreadsheet/grammar/ReferenceCellCreators.h"

namespace tsr::BNFHelper {

namespace RR = RirizoReruzu;

namespace {

using Holder = BNFSubNodeHolder;
constexpr int32_t OneOf = BNFNode::NodeTypeOneOf;
constexpr int32_t Sequence = BNFNode::NodeTypeSequence;
constexpr int32_t Single = BNFNode::NodeTypeSingle;
// Names the checkpoint argument at the call sites of Rule; a rule created without it gets false.
constexpr bool CP = true;

Ref<BNFNode> Rule(const char16_t* name, int32_t type, bool checkpoint = false) {
    return make<BNFNode>(name, type, checkpoint);
}

// A rule name in a sub-node list: both whitespace flags true unless marked (no ws).
void Add(BNFNode* parent, const Ref<BNFNode>& child, int32_t repetition = Holder::RepeatOnce, bool ws = true,
         bool wsBetween = true) {
    parent->AddSubNode(child, repetition, ws, wsBetween);
}

// Covers the 52 ASCII letters as two ranges, one per case. Accented letters are not included, so a
// rule that wants them adds its own range, as DEFINED_NAME_0 does.
void AddLetters(BNFNode* node, bool ws) {
    node->AddCharRangeSubNode(u'a', u'z', ws);
    node->AddCharRangeSubNode(u'A', u'Z', ws);
}

// Bracket depth outside quoted strings and quoted sheet names; the matcher's own bound catches
// everything else, this one answers early and keeps the trees the creators build shallow.
bool NestsTooDeep(std::u16string_view text) {
    // The depth counts open brackets of both kinds together and does not check that they pair up:
    // "((1))" runs 1, 2, 1, 0. The answer is true only when a bracket would bring the depth above
    // kMaxNesting, so exactly kMaxNesting levels still pass.
    uint32_t depth = 0;
    char16_t quote = 0;
    for (char16_t c : text) {
        if (quote) {
            if (c == quote) quote = 0;  // a doubled quote closes and reopens: depth unaffected
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(' || c == u'{') {
            // The quote branch above runs first, so brackets inside "((((" or a sheet name such as
            // 'a(b' are not counted.
            if (++depth > kMaxNesting) return true;
        } else if ((c == u')' || c == u'}') && depth > 0) {
            // The depth > 0 test matters because depth is unsigned: a stray ")" at the start would
            // otherwise wrap it to a huge value, and the next opening bracket would be judged too
            // deep.
            --depth;
        }
    }
    return false;
}

// Callers hand over the text as it was typed, not the trimmed copy, so the blanks around a text
// entry stay in the cell.
Ref<CellBase> TextCell(Worksheet* worksheet, const String* text) {
    return make<Cell>(worksheet, text, CellBase::CellTypeText, nullptr);
}

}  // namespace

// Builds the rule graph on the first call and returns the same root on later ones. Every rule
// named at the top is created before any is linked, because the rules refer to each other in
// circles: FORMULA_VALUE contains BRACKETED_FORMULA_VALUE, which contains FORMULA_VALUE again.
BNFNode* SetupBNF() {
    if (BNFNode* root = get_pRoot()) return root;
    // The separators are read once and built into the nodes. A later change of them does not reach
    // a finished grammar; that takes a new build, which happens only when get_pRoot returns null.
    const char16_t list = RR::get_cListSeparator();
    const char16_t sep1 = RR::get_cDateSeparator1();
    const char16_t sep2 = RR::get_cDateSeparator2();

    Ref<BNFNode> EDIT_STR = Rule(u"EDIT_STR", OneOf, CP);
    Ref<BNFNode> CONSTANT = Rule(u"CONSTANT", OneOf, CP);
    Ref<BNFNode> FORMULA = Rule(u"FORMULA", Sequence);
    Ref<BNFNode> FORMULA_VALUE = Rule(u"FORMULA_VALUE", OneOf, CP);
    Ref<BNFNode> BRACKETED_FORMULA_VALUE = Rule(u"BRACKETED_FORMULA_VALUE", Sequence, CP);
    Ref<BNFNode> FORMULA_EXPRESSION = Rule(u"FORMULA_EXPRESSION", OneOf, CP);
    Ref<BNFNode> EQUATION = Rule(u"EQUATION", OneOf, CP);
    Ref<BNFNode> BINARY_EQUATION = Rule(u"BINARY_EQUATION", Sequence, CP);
    Ref<BNFNode> UNARY_EQUATION = Rule(u"UNARY_EQUATION", Sequence, CP);
    Ref<BNFNode> UNARY_OPERATOR = Rule(u"UNARY_OPERATOR", OneOf);
    Ref<BNFNode> BINARY_OPERATOR = Rule(u"BINARY_OPERATOR", OneOf);
    Ref<BNFNode> PERCENT_EQUATION = Rule(u"PERCENT_EQUATION", Sequence, CP);
    Ref<BNFNode> PERCENT_OPERAND = Rule(u"PERCENT_OPERAND", OneOf, CP);
    Ref<BNFNode> PERCENT_SIGN = Rule(u"PERCENT_SIGN", Single);
    Ref<BNFNode> FUNCTION = Rule(u"FUNCTION", Sequence);
    Ref<BNFNode> FUNCTION_NAME_PREFIX = Rule(u"FUNCTION_NAME_PREFIX", Single);
    Ref<BNFNode> FUNCTION_NAME = Rule(u"FUNCTION_NAME", Sequence);
    Ref<BNFNode> FUNCTION_NAME_0 = Rule(u"FUNCTION_NAME_0", OneOf);
    Ref<BNFNode> FUNCTION_NAME_X = Rule(u"FUNCTION_NAME_X", OneOf);
    Ref<BNFNode> ARGUMENT_LIST = Rule(u"ARGUMENT_LIST", Sequence);
    Ref<BNFNode> ARGUMENT_LIST_X = Rule(u"ARGUMENT_LIST_X", Sequence);
    Ref<BNFNode> ARGUMENT = Rule(u"ARGUMENT", OneOf, CP);
    Ref<BNFNode> BRACKETED_ARGUMENT = Rule(u"BRACKETED_ARGUMENT", Sequence);
    Ref<BNFNode> UNBRACKETED_ARGUMENT = Rule(u"UNBRACKETED_ARGUMENT", OneOf);
    Ref<BNFNode> ARGUMENT_EQUATION = Rule(u"ARGUMENT_EQUATION", OneOf, CP);
    Ref<BNFNode> UNARY_ARGUMENT_EQUATION = Rule(u"UNARY_ARGUMENT_EQUATION", Sequence);
    Ref<BNFNode> BINARY_ARGUMENT_EQUATION = Rule(u"BINARY_ARGUMENT_EQUATION", Sequence);
    Ref<BNFNode> REFERENCE = Rule(u"REFERENCE", OneOf, CP);
    Ref<BNFNode> EXTERNAL_REF = Rule(u"EXTERNAL_REF", Sequence);
    Ref<BNFNode> LOCAL_REF = Rule(u"LOCAL_REF", Sequence);
    Ref<BNFNode> COL = Rule(u"COL", OneOf);
    Ref<BNFNode> FIXED_COL = Rule(u"FIXED_COL", Sequence);
    Ref<BNFNode> REL_COL = Rule(u"REL_COL", Single);
    Ref<BNFNode> REL_COL_IMP = Rule(u"REL_COL_IMP", OneOf);
    Ref<BNFNode> ROW = Rule(u"ROW", OneOf);
    Ref<BNFNode> FIXED_ROW = Rule(u"FIXED_ROW", Sequence);
    Ref<BNFNode> REL_ROW = Rule(u"REL_ROW", Sequence);
    Ref<BNFNode> REL_ROW_IMP_0 = Rule(u"REL_ROW_IMP_0", Single);
    Ref<BNFNode> REL_ROW_IMP_X = Rule(u"REL_ROW_IMP_X", Single);
    Ref<BNFNode> AREA = Rule(u"AREA", OneOf, CP);
    Ref<BNFNode> RANGE_EQUATION = Rule(u"RANGE_EQUATION", Sequence, CP);
    Ref<BNFNode> RANGE_OPERAND = Rule(u"RANGE_OPERAND", OneOf);
    Ref<BNFNode> EXTERNAL_AREA = Rule(u"EXTERNAL_AREA", Sequence);
    Ref<BNFNode> LOCAL_AREA = Rule(u"LOCAL_AREA", OneOf);
    Ref<BNFNode> CELL_AREA = Rule(u"CELL_AREA", Sequence);
    Ref<BNFNode> COLUMN_AREA = Rule(u"COLUMN_AREA", Sequence);
    Ref<BNFNode> ROW_AREA = Rule(u"ROW_AREA", Sequence);
    Ref<BNFNode> WORKSHEET_NAME = Rule(u"WORKSHEET_NAME", OneOf, CP);
    Ref<BNFNode> UNQUOTED_WORKSHEET_NAME = Rule(u"UNQUOTED_WORKSHEET_NAME", Sequence);
    Ref<BNFNode> WORKSHEET_NAME_0 = Rule(u"WORKSHEET_NAME_0", OneOf);
    Ref<BNFNode> WORKSHEET_NAME_X = Rule(u"WORKSHEET_NAME_X", OneOf);
    Ref<BNFNode> QUOTED_WORKSHEET_NAME = Rule(u"QUOTED_WORKSHEET_NAME", Sequence);
    Ref<BNFNode> QUOTED_WORKSHEET_NAME_PARTS = Rule(u"QUOTED_WORKSHEET_NAME_PARTS", Single);
    Ref<BNFNode> QUOTED_WORKSHEET_NAME_PART = Rule(u"QUOTED_WORKSHEET_NAME_PART", OneOf);
    Ref<BNFNode> QUOTED_SINGLE_QUOTES = Rule(u"QUOTED_SINGLE_QUOTES", Sequence);
    Ref<BNFNode> FORMULA_CONSTANT = Rule(u"FORMULA_CONSTANT", OneOf, CP);
    Ref<BNFNode> NAME_OPERAND = Rule(u"NAME_OPERAND", OneOf);
    Ref<BNFNode> SHEET_DEFINED_NAME = Rule(u"SHEET_DEFINED_NAME", Sequence);
    Ref<BNFNode> DEFINED_NAME = Rule(u"DEFINED_NAME", Sequence);
    Ref<BNFNode> DEFINED_NAME_0 = Rule(u"DEFINED_NAME_0", OneOf);
    Ref<BNFNode> DEFINED_NAME_X = Rule(u"DEFINED_NAME_X", OneOf);
    Ref<BNFNode> QUOTED_STRING_CONSTANT = Rule(u"QUOTED_STRING_CONSTANT", Sequence);
    Ref<BNFNode> STRING_CONSTANT = Rule(u"STRING_CONSTANT", Single);
    Ref<BNFNode> STRING_PART = Rule(u"STRING_PART", OneOf);
    Ref<BNFNode> QUOTED_QUOTES = Rule(u"QUOTED_QUOTES", Sequence);
    Ref<BNFNode> BASE_CONSTANT = Rule(u"BASE_CONSTANT", OneOf, CP);
    Ref<BNFNode> LOGICAL_CONSTANT = Rule(u"LOGICAL_CONSTANT", OneOf, CP);
    Ref<BNFNode> ERROR_CONSTANT = Rule(u"ERROR_CONSTANT", OneOf, CP);
    Ref<BNFNode> NUMBER_CONSTANT = Rule(u"NUMBER_CONSTANT", OneOf, CP);
    // This rule arrives with its own sub-nodes and only gets its creator below. The percentage,
    // currency and scientific forms all link to this one node, so a change to it affects all of
    // them.
    Ref<BNFNode> NUM_CONST = BNFBaseHelper::CreateBNFNumber();
    Ref<BNFNode> PCNT_CONST = Rule(u"PCNT_CONST", Sequence);
    Ref<BNFNode> CRNCY_CONST = Rule(u"CRNCY_CONST", Sequence);
    Ref<BNFNode> CURRENCY_SYMBOL = Rule(u"CURRENCY_SYMBOL", OneOf);
    Ref<BNFNode> ENGINEERING_CONST = Rule(u"ENGINEERING_CONST", Sequence);
    Ref<BNFNode> ENGINEERING_SIGN = Rule(u"ENGINEERING_SIGN", Single);
    Ref<BNFNode> ENGINEERING_INT_CONST_VALUE = Rule(u"ENGINEERING_INT_CONST_VALUE", Single);
    Ref<BNFNode> DATE_TIME_CONSTANT = Rule(u"DATE_TIME_CONSTANT", OneOf, CP);
    Ref<BNFNode> TIMESTAMP_CONSTANT = Rule(u"TIMESTAMP_CONSTANT", Sequence);
    Ref<BNFNode> DATE_CONSTANT = Rule(u"DATE_CONSTANT", OneOf);
    Ref<BNFNode> TIME_CONSTANT = Rule(u"TIME_CONSTANT", OneOf);
    Ref<BNFNode> TIME_CONSTANT_1 = Rule(u"TIME_CONSTANT_1", Sequence);
    Ref<BNFNode> TIME_CONSTANT_2 = Rule(u"TIME_CONSTANT_2", Sequence);
    Ref<BNFNode> COLON_SECOND = Rule(u"COLON_SECOND", Sequence);
    Ref<BNFNode> AM_PM = Rule(u"AM_PM", OneOf);
    Ref<BNFNode> ARRAY = Rule(u"ARRAY", Sequence, CP);
    Ref<BNFNode> ARRAY_ROWS = Rule(u"ARRAY_ROWS", Sequence);
    Ref<BNFNode> ARRAY_ROWS_X = Rule(u"ARRAY_ROWS_X", Sequence);
    Ref<BNFNode> ARRAY_ROW = Rule(u"ARRAY_ROW", Single);
    Ref<BNFNode> ARRAY_VALUES = Rule(u"ARRAY_VALUES", Sequence);
    Ref<BNFNode> ARRAY_VALUES_X = Rule(u"ARRAY_VALUES_X", Sequence);
    Ref<BNFNode> ARRAY_VALUE = Rule(u"ARRAY_VALUE", OneOf);
    set_pRoot(EDIT_STR);

    Add(EDIT_STR, FORMULA);
    Add(EDIT_STR, CONSTANT);
    // Dates and times hang under CONSTANT alone, not under FORMULA_CONSTANT. With "/" as the date
    // separator, a typed 1/2 can therefore be a date, while =1/2 is a division. They are listed
    // before BASE_CONSTANT so that the number at the start of a date is not taken first.
    Add(CONSTANT, DATE_TIME_CONSTANT);
    Add(CONSTANT, BASE_CONSTANT);

    // The leading "=" is what separates the two halves of the grammar: without it, only CONSTANT
    // can match, so a typed A1 or SUM(A1) is not read as a formula.
    FORMULA->AddCharSubNode(u'=', true);
    Add(FORMULA, FORMULA_VALUE);
    FORMULA->SetObjectCreator(make<FormulaCellCreator>());
    Add(FORMULA_VALUE, FORMULA_EXPRESSION);
    // The bracketed form comes after the expressions because an expression may itself begin with a
    // bracket. In (1+2)*3 the whole text is a BINARY_EQUATION whose left operand is (1+2); taking
    // the bracket first would leave "*3" over.
    Add(FORMULA_VALUE, BRACKETED_FORMULA_VALUE);
    BRACKETED_FORMULA_VALUE->AddCharSubNode(u'(', true);
    Add(BRACKETED_FORMULA_VALUE, FORMULA_VALUE);
    BRACKETED_FORMULA_VALUE->AddCharSubNode(u')', true);
    BRACKETED_FORMULA_VALUE->SetObjectCreator(make<BracketedCellCreator>());
    // A range where one value is wanted (=A7:A12*2) stands for its cell in the formula's row or
    // column. It is tried before the equations: tried after them, a formula that begins with a
    // range and ends with one (=A1:A3*B1:B3, an array formula's usual form) was not read at all.
    Add(FORMULA_EXPRESSION, AREA);
    Add(FORMULA_EXPRESSION, RANGE_EQUATION);
    // Listed before EQUATION and before the plain operands, since its operand is also a complete
    // expression: for A1% a REFERENCE tried first would take A1 and leave the sign.
    Add(FORMULA_EXPRESSION, PERCENT_EQUATION);
    Add(FORMULA_EXPRESSION, EQUATION);
    Add(FORMULA_EXPRESSION, FUNCTION);
    Add(FORMULA_EXPRESSION, REFERENCE);
    Add(FORMULA_EXPRESSION, FORMULA_CONSTANT);
    Add(FORMULA_EXPRESSION, NAME_OPERAND);
    Add(EQUATION, BINARY_EQUATION);
    Add(EQUATION, UNARY_EQUATION);
    // Both operands are full FORMULA_VALUE rules, so the rule is left-recursive: it comes back to
    // itself before a character is consumed, and the matcher has to bound that. All operators
    // share one level here, so the rules do not say whether 1+2*3 groups as (1+2)*3 or 1+(2*3).
    // CellFromText settles the grouping afterwards with SetupCellOperatorPrecedences.
    Add(BINARY_EQUATION, FORMULA_VALUE);
    Add(BINARY_EQUATION, BINARY_OPERATOR);
    Add(BINARY_EQUATION, FORMULA_VALUE);
    BINARY_EQUATION->SetObjectCreator(make<BinaryEquationCellCreator>());
    Add(UNARY_EQUATION, UNARY_OPERATOR);
    Add(UNARY_EQUATION, FORMULA_VALUE);
    UNARY_EQUATION->SetObjectCreator(make<UnaryEquationCellCreator>());
    UNARY_OPERATOR->AddCharSubNode(u'+', true);
    UNARY_OPERATOR->AddCharSubNode(u'-', true);
    for (char16_t op : std::u16string_view(u"+-*/^&=")) BINARY_OPERATOR->AddCharSubNode(op, true);
    // The two-character operators stand before "<" and ">", which are their first characters. If
    // "<" were taken from A1<=5, the right operand would have to begin with "=5", which no operand
    // rule accepts.
    BINARY_OPERATOR->AddTextSubNode(String::literal(u"<>"));
    BINARY_OPERATOR->AddTextSubNode(String::literal(u"<="));
    BINARY_OPERATOR->AddTextSubNode(String::literal(u">="));
    BINARY_OPERATOR->AddCharSubNode(u'<', true);
    BINARY_OPERATOR->AddCharSubNode(u'>', true);

    // A percent sign after any operand, any number of times ("(1+10)%", "10%%", "A1%", "A1:A3%"); it binds
    // to the operand alone, so the chain regrouping treats the result as one operand.
    Add(PERCENT_EQUATION, PERCENT_OPERAND);
    Add(PERCENT_EQUATION, PERCENT_SIGN, Holder::RepeatOneOrMore);
    PERCENT_EQUATION->SetObjectCreator(make<PercentEquationCellCreator>());
    PERCENT_SIGN->AddCharSubNode(u'%', true);
    Add(PERCENT_OPERAND, BRACKETED_FORMULA_VALUE);
    Add(PERCENT_OPERAND, FUNCTION);
    // A range before a reference, as in a formula's own expression: "A1:A3%" is the range's
    // percentages, not "A1" followed by text that does not parse.
    Add(PERCENT_OPERAND, AREA);
    Add(PERCENT_OPERAND, REFERENCE);
    Add(PERCENT_OPERAND, FORMULA_CONSTANT);
    Add(PERCENT_OPERAND, NAME_OPERAND);

    Add(FUNCTION, FUNCTION_NAME_PREFIX, Holder::RepeatOptional);
    Add(FUNCTION, FUNCTION_NAME);
    FUNCTION->AddCharSubNode(u'(', true);
    Add(FUNCTION, ARGUMENT_LIST, Holder::RepeatOptional);
    FUNCTION->AddCharSubNode(u')', true);
    FUNCTION->SetObjectCreator(make<FunctionCellCreator>());
    FUNCTION_NAME_PREFIX->AddCharSubNode(u'@', true);
    Add(FUNCTION_NAME, FUNCTION_NAME_0);
    // Both whitespace flags are off so that a name stays in one piece. The opening bracket is
    // added with its flag on, so a blank between name and bracket is treated differently from a
    // blank inside the name.
    Add(FUNCTION_NAME, FUNCTION_NAME_X, Holder::RepeatZeroOrMore, false, false);
    AddLetters(FUNCTION_NAME_0, true);
    FUNCTION_NAME_0->AddCharSubNode(u'_', true);
    // Characters after the first may be whatever can start a name, plus digits and dots. LOG10
    // matches as L, then O, G, 1, 0, while a name cannot begin with a digit.
    Add(FUNCTION_NAME_X, FUNCTION_NAME_0, Holder::RepeatOnce, false, false);
    FUNCTION_NAME_X->AddCharRangeSubNode(u'0', u'9', false);
    FUNCTION_NAME_X->AddCharSubNode(u'.', false);

    // Arguments, array rows and array values repeat rather than recurse, so long lists cost no
    // nesting. Any argument may be left empty (IF(A1,,2), ROUND(A1,)): the function takes it as
    // missing.
    Add(ARGUMENT_LIST, ARGUMENT, Holder::RepeatOptional);
    // In IF(A1,,2) with "," as list separator, A1 is the first ARGUMENT, then one ARGUMENT_LIST_X
    // matches "," with no argument and the next matches ",2". Each separator thus gives one item,
    // filled or empty, which keeps later arguments in their positions.
    Add(ARGUMENT_LIST, ARGUMENT_LIST_X, Holder::RepeatZeroOrMore);
    ARGUMENT_LIST_X->AddCharSubNode(list, true);
    Add(ARGUMENT_LIST_X, ARGUMENT, Holder::RepeatOptional);
    Add(ARGUMENT, UNBRACKETED_ARGUMENT);
    // As with formula values, the bracketed form comes second, so that an argument like (A1+1)*2
    // is first tried as an equation.
    Add(ARGUMENT, BRACKETED_ARGUMENT);
    BRACKETED_ARGUMENT->AddCharSubNode(u'(', true);
    Add(BRACKETED_ARGUMENT, ARGUMENT);
    BRACKETED_ARGUMENT->AddCharSubNode(u')', true);
    BRACKETED_ARGUMENT->SetObjectCreator(make<BracketedCellCreator>());
    Add(UNBRACKETED_ARGUMENT, PERCENT_EQUATION);
    Add(UNBRACKETED_ARGUMENT, ARGUMENT_EQUATION);
    Add(UNBRACKETED_ARGUMENT, AREA);
    Add(UNBRACKETED_ARGUMENT, RANGE_EQUATION);
    Add(UNBRACKETED_ARGUMENT, FUNCTION);
    Add(UNBRACKETED_ARGUMENT, REFERENCE);
    Add(UNBRACKETED_ARGUMENT, FORMULA_CONSTANT);
    // This is the one place that links to ARRAY, so an array literal is read as a function
    // argument, as in SUM({1,2}), and not as an operand of a formula outside a function.
    Add(UNBRACKETED_ARGUMENT, ARRAY);
    Add(UNBRACKETED_ARGUMENT, NAME_OPERAND);
    // These two rules mirror UNARY_EQUATION and BINARY_EQUATION and share their creator classes,
    // but their operands are ARGUMENT, which also admits arrays. A new operator goes into
    // UNARY_OPERATOR or BINARY_OPERATOR and reaches both sets.
    Add(ARGUMENT_EQUATION, UNARY_ARGUMENT_EQUATION);
    Add(ARGUMENT_EQUATION, BINARY_ARGUMENT_EQUATION);
    Add(UNARY_ARGUMENT_EQUATION, UNARY_OPERATOR);
    Add(UNARY_ARGUMENT_EQUATION, ARGUMENT);
    UNARY_ARGUMENT_EQUATION->SetObjectCreator(make<UnaryEquationCellCreator>());
    Add(BINARY_ARGUMENT_EQUATION, ARGUMENT);
    Add(BINARY_ARGUMENT_EQUATION, BINARY_OPERATOR);
    Add(BINARY_ARGUMENT_EQUATION, ARGUMENT);
    BINARY_ARGUMENT_EQUATION->SetObjectCreator(make<BinaryEquationCellCreator>());

    Add(REFERENCE, EXTERNAL_REF);
    Add(REFERENCE, LOCAL_REF);
    // A cell followed by ":" begins a range. Read as a cell, the right operand of an operator
    // inside a longer formula (=2*B1:B2) would leave ":B2" that nothing reads, and the formula
    // would not be read at all; refused, the range is read whole.
    REFERENCE->SetRefusedFollower(u':');
    Add(EXTERNAL_REF, WORKSHEET_NAME);
    EXTERNAL_REF->AddCharSubNode(u'!', true);
    Add(EXTERNAL_REF, LOCAL_REF);
    EXTERNAL_REF->SetObjectCreator(make<ExternalRefCellCreator>());
    // The rule puts no upper limit on the letters or the digits, so an address beyond the edge of
    // a sheet still matches as a reference here.
    Add(LOCAL_REF, COL);
    Add(LOCAL_REF, ROW);
    LOCAL_REF->SetObjectCreator(make<RefCellCreator>());
    Add(COL, FIXED_COL);
    Add(COL, REL_COL);
    // The "$" is its own sub-node in front of REL_COL. GetRefRowOrColText relies on this order: it
    // recognises the rule by its name and takes the last sub-result to drop the sign. The same
    // holds for FIXED_ROW.
    FIXED_COL->AddCharSubNode(u'$', true);
    Add(FIXED_COL, REL_COL);
    Add(REL_COL, REL_COL_IMP, Holder::RepeatOneOrMore);
    AddLetters(REL_COL_IMP, true);
    Add(ROW, FIXED_ROW);
    Add(ROW, REL_ROW);
    FIXED_ROW->AddCharSubNode(u'$', true);
    Add(FIXED_ROW, REL_ROW);
    // The first digit is 1 to 9 and the following ones 0 to 9, so A10 is a reference but A0 and
    // A01 are not. Inside a formula, such a text can still match DEFINED_NAME, a letter followed
    // by digits.
    Add(REL_ROW, REL_ROW_IMP_0);
    Add(REL_ROW, REL_ROW_IMP_X, Holder::RepeatZeroOrMore, false, false);
    REL_ROW_IMP_0->AddCharRangeSubNode(u'1', u'9', true);
    REL_ROW_IMP_X->AddCharRangeSubNode(u'0', u'9', true);

    Add(AREA, EXTERNAL_AREA);
    Add(AREA, LOCAL_AREA);
    Add(EXTERNAL_AREA, WORKSHEET_NAME);
    EXTERNAL_AREA->AddCharSubNode(u'!', true);
    // The sheet name stands before the whole area: Sheet1!A1:B2 is the name, "!", and then the
    // LOCAL_AREA A1:B2, so both corners belong to that sheet.
    Add(EXTERNAL_AREA, LOCAL_AREA);
    EXTERNAL_AREA->SetObjectCreator(make<ExternalAreaCellCreator>());
    // Two cells, two columns (A:A, $B:$C) or two rows (3:3).
    Add(LOCAL_AREA, CELL_AREA);
    Add(LOCAL_AREA, COLUMN_AREA);
    Add(LOCAL_AREA, ROW_AREA);
    // The creator sits on the choice and not on its three alternatives, so AreaCellCreator
    // receives cell, column and row areas alike and has to handle each.
    LOCAL_AREA->SetObjectCreator(make<AreaCellCreator>());
    // The corners are LOCAL_REF and not REFERENCE, because REFERENCE refuses a following ":" and
    // could never be the first corner.
    Add(CELL_AREA, LOCAL_REF);
    CELL_AREA->AddCharSubNode(u':', true);
    Add(CELL_AREA, LOCAL_REF);
    Add(COLUMN_AREA, COL);
    COLUMN_AREA->AddCharSubNode(u':', true);
    Add(COLUMN_AREA, COL);
    Add(ROW_AREA, ROW);
    ROW_AREA->AddCharSubNode(u':', true);
    Add(ROW_AREA, ROW);

    // The area between two references where one side is made by a function (A1:OFFSET(A1,2,0),
    // INDIRECT("A1"):B5); two written cells are an area above. A side is a cell as written, which
    // the operator may follow, or a function.
    Add(RANGE_EQUATION, RANGE_OPERAND);
    RANGE_EQUATION->AddCharSubNode(u':', true);
    Add(RANGE_EQUATION, RANGE_OPERAND);
    RANGE_EQUATION->SetObjectCreator(make<RangeEquationCellCreator>());
    Add(RANGE_OPERAND, FUNCTION);
    Add(RANGE_OPERAND, EXTERNAL_REF);
    Add(RANGE_OPERAND, LOCAL_REF);

    // A defined name: what is no reference, function, constant or sheet of a cell, tried last; with
    // a sheet before it, that sheet's own name. Its first unit is a letter, "_" or "\\", or any
    // unit past ASCII; then those, digits, "." and "?".
    Add(NAME_OPERAND, SHEET_DEFINED_NAME);
    Add(NAME_OPERAND, DEFINED_NAME);
    // "B1" before ":" begins a range, as a reference does; a name before "!" is a sheet's.
    NAME_OPERAND->SetRefusedFollower(u':');
    DEFINED_NAME->SetRefusedFollower(u'!');
    Add(SHEET_DEFINED_NAME, WORKSHEET_NAME);
    SHEET_DEFINED_NAME->AddCharSubNode(u'!', true);
    Add(SHEET_DEFINED_NAME, DEFINED_NAME);
    SHEET_DEFINED_NAME->SetObjectCreator(make<DefinedNameCellCreator>());
    Add(DEFINED_NAME, DEFINED_NAME_0);
    Add(DEFINED_NAME, DEFINED_NAME_X, Holder::RepeatZeroOrMore, false, false);
    DEFINED_NAME->SetObjectCreator(make<DefinedNameCellCreator>());
    AddLetters(DEFINED_NAME_0, true);
    DEFINED_NAME_0->AddCharSubNode(u'_', true);
    DEFINED_NAME_0->AddCharSubNode(u'\\', true);
    // The range includes the surrogate units, so a character stored as two UTF-16 units passes as
    // two consecutive matches, one by DEFINED_NAME_0 and one by DEFINED_NAME_X.
    DEFINED_NAME_0->AddCharRangeSubNode(u'\u00C0', u'\uFFFD', true);
    Add(DEFINED_NAME_X, DEFINED_NAME_0, Holder::RepeatOnce, false, false);
    DEFINED_NAME_X->AddCharRangeSubNode(u'0', u'9', false);
    DEFINED_NAME_X->AddCharSubNode(u'.', false);
    DEFINED_NAME_X->AddCharSubNode(u'?', false);

    Add(WORKSHEET_NAME, UNQUOTED_WORKSHEET_NAME);
    Add(WORKSHEET_NAME, QUOTED_WORKSHEET_NAME);
    // An unquoted name starts with an ASCII letter or "_" and goes on with those, digits and dots.
    // A name with a blank, a hyphen or a leading digit needs the quoted form: 'My Sheet'!A1.
    Add(UNQUOTED_WORKSHEET_NAME, WORKSHEET_NAME_0);
    Add(UNQUOTED_WORKSHEET_NAME, WORKSHEET_NAME_X, Holder::RepeatZeroOrMore, false, false);
    AddLetters(WORKSHEET_NAME_0, true);
    WORKSHEET_NAME_0->AddCharSubNode(u'_', true);
    Add(WORKSHEET_NAME_X, WORKSHEET_NAME_0);
    WORKSHEET_NAME_X->AddCharRangeSubNode(u'0', u'9', true);
    WORKSHEET_NAME_X->AddCharSubNode(u'.', true);
    QUOTED_WORKSHEET_NAME->AddCharSubNode(u'\'', true);
    Add(QUOTED_WORKSHEET_NAME, QUOTED_WORKSHEET_NAME_PARTS);
    QUOTED_WORKSHEET_NAME->AddCharSubNode(u'\'', true);
    Add(QUOTED_WORKSHEET_NAME_PARTS, QUOTED_WORKSHEET_NAME_PART, Holder::RepeatOneOrMore);
    // The two ranges leave out exactly NUL and the apostrophe, which lies between "&" and "(". An
    // apostrophe can therefore enter only as a doubled pair through QUOTED_SINGLE_QUOTES, and a
    // single one ends the name. The text 'Q1''s data' yields the parts Q1''s data, which
    // GetWorksheetName turns into Q1's data.
    QUOTED_WORKSHEET_NAME_PART->AddCharRangeSubNode(u'\u0001', u'&', true);
    QUOTED_WORKSHEET_NAME_PART->AddCharRangeSubNode(u'(', u'\uFFFF', true);
    Add(QUOTED_WORKSHEET_NAME_PART, QUOTED_SINGLE_QUOTES);
    QUOTED_SINGLE_QUOTES->AddCharSubNode(u'\'', true);
    QUOTED_SINGLE_QUOTES->AddCharSubNode(u'\'', true);

    Add(FORMULA_CONSTANT, QUOTED_STRING_CONSTANT);
    Add(FORMULA_CONSTANT, BASE_CONSTANT);
    QUOTED_STRING_CONSTANT->AddCharSubNode(u'"', true);
    Add(QUOTED_STRING_CONSTANT, STRING_CONSTANT);
    QUOTED_STRING_CONSTANT->AddCharSubNode(u'"', true);
    QUOTED_STRING_CONSTANT->SetObjectCreator(make<QuotedStringConstantCellCreator>());
    // Zero repetitions are allowed, so "" matches as an empty string constant.
    Add(STRING_CONSTANT, STRING_PART, Holder::RepeatZeroOrMore, false, false);
    STRING_CONSTANT->SetObjectCreator(make<StringConstantCellCreator>());
    // The ranges skip the double quote, which lies between "!" and "#", so a lone one closes the
    // string and a doubled one is content. A blank falls in the first range and is an ordinary
    // character of the string.
    STRING_PART->AddCharRangeSubNode(u'\u0001', u'!', false);
    STRING_PART->AddCharRangeSubNode(u'#', u'\uFFFF', false);
    Add(STRING_PART, QUOTED_QUOTES, Holder::RepeatOnce, false, false);
    QUOTED_QUOTES->AddCharSubNode(u'"', false);
    QUOTED_QUOTES->AddCharSubNode(u'"', false);

    Add(BASE_CONSTANT, LOGICAL_CONSTANT);
    Add(BASE_CONSTANT, NUMBER_CONSTANT);
    Add(BASE_CONSTANT, ERROR_CONSTANT);
    LOGICAL_CONSTANT->AddTextSubNode(String::literal(u"TRUE"));
    LOGICAL_CONSTANT->AddTextSubNode(String::literal(u"FALSE"));
    LOGICAL_CONSTANT->SetObjectCreator(make<LogicalConstantCellCreator>());
    for (const char16_t* error :
         {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A", u"#GETTING_DATA"}) {
        ERROR_CONSTANT->AddTextSubNode(String::literal(error));
    }
    ERROR_CONSTANT->SetObjectCreator(make<ErrorCellCreator>());
    // The plain number comes last because the percentage and scientific forms begin with one: in
    // 5% it would match 5 and leave the sign unread.
    Add(NUMBER_CONSTANT, PCNT_CONST);
    Add(NUMBER_CONSTANT, CRNCY_CONST);
    Add(NUMBER_CONSTANT, ENGINEERING_CONST);
    Add(NUMBER_CONSTANT, NUM_CONST);
    NUM_CONST->SetObjectCreator(make<NumberConstantCellCreator>());
    Add(PCNT_CONST, NUM_CONST);
    PCNT_CONST->AddCharSubNode(u'%', true);
    PCNT_CONST->SetObjectCreator(make<PercentageConstantCellCreator>());
    // The symbol has to stand in front of the number, as in $5; this rule has no form with the
    // symbol behind it.
    Add(CRNCY_CONST, CURRENCY_SYMBOL);
    Add(CRNCY_CONST, NUM_CONST);
    CRNCY_CONST->SetObjectCreator(make<CurrencyConstantCellCreator>());
    for (char16_t symbol : std::u16string_view(u"$\u00A3\u20AC\u00A5")) CURRENCY_SYMBOL->AddCharSubNode(symbol, true);
    // Scientific notation: the exponent's sign is optional and it has any number of digits, with
    // nothing between the parts.
    Add(ENGINEERING_CONST, NUM_CONST);
    ENGINEERING_CONST->AddOneOfSubNode(String::literal(u"Ee"), false);
    // In 1.5E-12 NUM_CONST takes 1.5, then come the letter, the optional sign, and the digits 1
    // and 2 as two repetitions. At least one digit is required, so 1.5E does not match this rule.
    Add(ENGINEERING_CONST, ENGINEERING_SIGN, Holder::RepeatOptional, false, false);
    Add(ENGINEERING_CONST, ENGINEERING_INT_CONST_VALUE, Holder::RepeatOneOrMore, false, false);
    ENGINEERING_CONST->SetObjectCreator(make<NumberConstantCellCreator>());
    ENGINEERING_SIGN->AddOneOfSubNode(String::literal(u"+-"), false);
    ENGINEERING_INT_CONST_VALUE->AddCharRangeSubNode(u'0', u'9', false);

    // A timestamp begins with a date, so it is tried before DATE_CONSTANT, which would stop at the
    // end of the date and leave the time unread.
    Add(DATE_TIME_CONSTANT, TIMESTAMP_CONSTANT);
    Add(DATE_TIME_CONSTANT, DATE_CONSTANT);
    Add(DATE_TIME_CONSTANT, TIME_CONSTANT);
    DATE_TIME_CONSTANT->SetObjectCreator(make<DateCellCreator>());
    Add(TIMESTAMP_CONSTANT, DATE_CONSTANT);
    // The blank is a required part here. Without it, 1/2/2012:30 could be split into the two-digit
    // year 20 and the time 12:30.
    TIMESTAMP_CONSTANT->AddWhitespaceSubNode();
    Add(TIMESTAMP_CONSTANT, TIME_CONSTANT);
    {
        // Matches one or two digits, so both 5 and 05 pass; the second digit is optional and must
        // follow directly. Only the form is checked here: 99 fits DAY and 75 fits MINUTE.
        auto twoDigits = [](const char16_t* name, const char16_t* second) {
            Ref<BNFNode> node = Rule(name, Sequence);
            node->AddCharRangeSubNode(u'0', u'9', true);
            Ref<BNFNode> next = Rule(second, Single);
            next->AddCharRangeSubNode(u'0', u'9', false);
            node->AddSubNode(next, Holder::RepeatOptional, false, false);
            return node;
        };
        // Matches exactly count digits. Only the first has the whitespace flag on, so the digits
        // of one year have to stand together.
        auto digits = [](const char16_t* name, int count) {
            Ref<BNFNode> node = Rule(name, Sequence);
            for (int i = 0; i < count; ++i) node->AddCharRangeSubNode(u'0', u'9', i == 0);
            return node;
        };
        Ref<BNFNode> DAY = twoDigits(u"DAY", u"DAY_1");
        Ref<BNFNode> MONTH = twoDigits(u"MONTH", u"MONTH_1");
        Ref<BNFNode> YEAR = Rule(u"YEAR", OneOf);
        // Longest form first: with YEAR_2 ahead, 2024 would be read as 20 with 24 left over. Years
        // of three digits have no form of their own.
        Add(YEAR, digits(u"YEAR_4", 4));
        Add(YEAR, digits(u"YEAR_2", 2));
        Add(YEAR, digits(u"YEAR_1", 1));
        // Puts the separator between the parts but not before the first, and appends the finished
        // form to DATE_CONSTANT, so the order of the calls below is the order of the alternatives.
        // The part nodes are shared between the forms.
        auto date = [&](const char16_t* name, std::initializer_list<Ref<BNFNode>> parts, char16_t separator) {
            Ref<BNFNode> node = Rule(name, Sequence);
            bool first = true;
            for (const Ref<BNFNode>& part : parts) {
                if (!first) node->AddCharSubNode(separator, true);
                Add(node, part);
                first = false;
            }
            Add(DATE_CONSTANT, node);
        };
        // With "/" as separator, 3/4/2024 fits the first form. In 2024/3/4 the first form fails,
        // since DAY takes at most two digits and then needs a separator, and the year-first form
        // matches. Day and month alone come last, because they are also the beginning of a full
        // date.
        date(u"DATE_DMY_1_CONST", {DAY, MONTH, YEAR}, sep1);
        date(u"DATE_YDM_1_CONST", {YEAR, MONTH, DAY}, sep1);
        date(u"DATE_DM_1_CONST", {DAY, MONTH}, sep1);
        // Zero means there is no second separator; the forms would otherwise be built around a NUL
        // character.
        if (sep2 != 0) {
            date(u"DATE_DMY_2_CONST", {DAY, MONTH, YEAR}, sep2);
            date(u"DATE_YDM_2_CONST", {YEAR, MONTH, DAY}, sep2);
            date(u"DATE_DM_2_CONST", {DAY, MONTH}, sep2);
        }
        BNFBaseHelper::AddMonthNameDateForms(DATE_CONSTANT, DAY, YEAR);
        Ref<BNFNode> HOUR = twoDigits(u"HOUR", u"HOUR_1");
        Ref<BNFNode> MINUTE = twoDigits(u"MINUTE", u"MINUTE_1");
        Ref<BNFNode> SECOND = twoDigits(u"SECOND", u"SECOND_1");
        Add(TIME_CONSTANT, TIME_CONSTANT_1);
        Add(TIME_CONSTANT, TIME_CONSTANT_2);
        Add(TIME_CONSTANT_1, HOUR);
        TIME_CONSTANT_1->AddCharSubNode(u':', true);
        Add(TIME_CONSTANT_1, MINUTE);
        Add(TIME_CONSTANT_1, COLON_SECOND, Holder::RepeatOptional);
        Add(TIME_CONSTANT_1, AM_PM, Holder::RepeatOptional);
        Add(TIME_CONSTANT_2, HOUR);
        // AM_PM is required here, unlike in TIME_CONSTANT_1. If it were optional, a bare 10 would
        // match as a time, and since dates and times are tried before BASE_CONSTANT, typed whole
        // numbers could end up as times.
        Add(TIME_CONSTANT_2, AM_PM);
        COLON_SECOND->AddCharSubNode(u':', true);
        Add(COLON_SECOND, SECOND);
        AM_PM->AddTextSubNode(String::literal(u"am"));
        AM_PM->AddTextSubNode(String::literal(u"pm"));
    }

    ARRAY->AddCharSubNode(u'{', true);
    Add(ARRAY, ARRAY_ROWS);
    ARRAY->AddCharSubNode(u'}', true);
    ARRAY->SetObjectCreator(make<ArrayCellCreator>());
    Add(ARRAY_ROWS, ARRAY_ROW);
    Add(ARRAY_ROWS, ARRAY_ROWS_X, Holder::RepeatZeroOrMore);
    ARRAY_ROWS_X->AddCharSubNode(u';', true);
    Add(ARRAY_ROWS_X, ARRAY_ROW);
    // The values are optional, so a row may be empty and {} matches too. With "," as list
    // separator, {1,2;3,4} gives the row 1,2 and then one ARRAY_ROWS_X with 3,4.
    Add(ARRAY_ROW, ARRAY_VALUES, Holder::RepeatOptional);
    Add(ARRAY_VALUES, ARRAY_VALUE);
    Add(ARRAY_VALUES, ARRAY_VALUES_X, Holder::RepeatZeroOrMore);
    ARRAY_VALUES_X->AddCharSubNode(list, true);
    Add(ARRAY_VALUES_X, ARRAY_VALUE);
    // Array elements are constants only: numbers, logical values and quoted strings. References,
    // expressions and error constants are not accepted.
    Add(ARRAY_VALUE, NUMBER_CONSTANT);
    Add(ARRAY_VALUE, LOGICAL_CONSTANT);
    Add(ARRAY_VALUE, QUOTED_STRING_CONSTANT);

    // The links that close cycles, for teardown.
    // clang-format off
    const std::pair<Ref<BNFNode>, Ref<BNFNode>> cycles[] = {
        {BRACKETED_FORMULA_VALUE, FORMULA_VALUE}, {UNARY_EQUATION, FORMULA_VALUE},
        {BINARY_EQUATION, FORMULA_VALUE},         {BINARY_EQUATION, FORMULA_VALUE},
        {UNBRACKETED_ARGUMENT, ARGUMENT_EQUATION}, {UNBRACKETED_ARGUMENT, FUNCTION},
        {ARGUMENT_LIST_X, ARGUMENT},              {BRACKETED_ARGUMENT, ARGUMENT},
        {UNARY_ARGUMENT_EQUATION, ARGUMENT},      {BINARY_ARGUMENT_EQUATION, ARGUMENT},
        {BINARY_ARGUMENT_EQUATION, ARGUMENT},     {PERCENT_OPERAND, FUNCTION},
        {PERCENT_OPERAND, BRACKETED_FORMULA_VALUE},
    };
    // clang-format on
    for (const auto& link : cycles) EDIT_STR->AddCircularReference(link.first, link.second);
    return EDIT_STR.get();
}

// Turns a typed text into a cell and falls back to a text cell when the text does not parse, so
// =1+ stays in the cell as typed. A null or empty text gives an empty cell, while a text of blanks
// alone gives a text cell that keeps them.
Ref<CellBase> CellFromText(Worksheet* worksheet, const String* text, CellFormat* format) {
    Ref<MutableString> trimmed = RR::TrimString(text);
    if (trimmed->length() == 0) {
        if (!text || text->length() == 0) return make<Cell>(worksheet, text, CellBase::CellTypeEmpty, nullptr);
        return TextCell(worksheet, text);
    }
    // Texts beyond these bounds are kept as typed rather than parsed.
    if (trimmed->length() > kMaxParsedLength || NestsTooDeep(trimmed->view())) return TextCell(worksheet, text);
    Ref<BNFResult> top = BNFBaseHelper::MatchText(SetupBNF(), trimmed);
    if (!top) return TextCell(worksheet, text);
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = make<SpreadsheetBNFCreateObjectCookie>(worksheet, format);
    // The match was made on the trimmed text, so the creators must get that same string: positions
    // in it differ from those in the original when blanks were cut from the front.
    Ref<CellBase> value = cast<CellBase>(top->CreateObject_(trimmed, cookie));
    // Nothing made means the text would be lost: keep it as typed instead.
    if (!value) return TextCell(worksheet, text);
    // Runs on the finished tree, because the operands have to exist before they can be regrouped.
    // A caller that builds cells from a match by another route needs this step as well.
    WorkbookHelper::SetupCellOperatorPrecedences(value);
    return value;
}

namespace {

// A number in the syntax files use, the whole text of it: digits with "." and an exponent.
bool numberInFileSyntax(std::u16string_view text, double* number) {
    // The character check comes before strtod, which would also accept inf, nan and hexadecimal
    // forms such as 0x1F. It also makes the narrowing cast lossless, since the allowed characters
    // are all ASCII.
    std::string ascii;
    for (char16_t c : text) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-';
        if (!allowed) return false;
        ascii.push_back(static_cast<char>(c));
    }
    // An empty string needs its own test: strtod would return 0 with end at the start, which is
    // also the end of the text, and the check below would accept it as the number 0.
    if (ascii.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    // The end check rejects texts that are only partly a number: 1e and 1-2 both stop after the 1.
    // The finite check rejects overflow, as 1e999 comes back as infinity.
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(value)) return false;
    *number = value;
    return true;
}

}  // namespace

// Reads a text as a number, first the way a cell entry is read and then in file syntax. Either
// output pointer may be null, and neither output is written when the result is false.
bool NumberFromValueText(Worksheet* worksheet, const String* text, double* number, int32_t* type) {
    if (!text) return false;
    Ref<MutableString> trimmed = RR::TrimString(text);
    if (trimmed->length() == 0 || trimmed->length() > kMaxParsedLength) return false;
    // A formula is typed with "=", which no number starts with: the grammar is not asked for one.
    if (trimmed->view().front() != u'=') {
        // The cell is built only to find out how the text would be read and is released at the end
        // of the block. A text cell or a logical value such as TRUE is not an answer, so control
        // goes on to the file syntax.
        Ref<CellBase> value = CellFromText(worksheet, trimmed, nullptr);
        if (auto* cell = cast<Cell>(value.get())) {
            const int32_t found = cell->GetCellType();
            if (found == CellBase::CellTypeNumber || found == CellBase::CellTypeDateTime) {
                if (number) *number = cell->GetNumber_();
                if (type) *type = found;
                return true;
            }
        }
    }
    double value = 0.0;
    // Reached also by texts starting with "=", which fail here because that character is not in
    // the allowed set.
    if (!numberInFileSyntax(trimmed->view(), &value)) return false;
    if (number) *number = value;
    if (type) *type = CellBase::CellTypeNumber;
    return true;
}

// Expects a match of WORKSHEET_NAME, whose first sub-result is the alternative that matched.
// Returns an empty string, not null, when there is no match to read.
Ref<String> GetWorksheetName(BNFResult* result, const String* text) {
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative) return String::create(std::u16string());
    if (alternative->GetNodeName() == u"UNQUOTED_WORKSHEET_NAME") {
        return RR::TrimString(alternative->GetResultText(text));
    }
    // Index 1 is the content between the quotes, as index 0 is the opening one. Blanks inside the
    // quotes belong to the name, so this branch does not trim, unlike the unquoted one.
    BNFResult* parts = alternative->GetSubResult(1);
    if (!parts) return String::create(std::u16string());
    Ref<MutableString> name =
        RR::ReplaceLiteral(parts->GetResultText(text), String::literal(u"''"), String::literal(u"'"), false);
    return name ? Ref<String>(name) : String::create(std::u16string());
}

// Gives the caller a string of its own, for use where the view from GetRefRowOrColText might
// outlive the text.
Ref<String> GetRefRowOrCol(BNFResult* result, const String* text, bool* fixed) {
    return String::create(GetRefRowOrColText(result, text, fixed));
}

// Works on a COL or ROW match: $B gives B with fixed set to true, and B gives B with false. The
// returned view owns no characters, so its source must stay alive while it is used. With no match
// the view is empty and *fixed is left unwritten, so callers should initialise it.
std::u16string_view GetRefRowOrColText(BNFResult* result, const String* text, bool* fixed) {
    BNFResult* alternative = result ? result->GetSubResult(0) : nullptr;
    if (!alternative) return {};
    const std::u16string_view name = alternative->GetNodeName();
    const bool isFixed = name == u"FIXED_COL" || name == u"FIXED_ROW";
    if (fixed) *fixed = isFixed;
    if (isFixed) alternative = alternative->GetLastSubResult();
    return alternative ? alternative->GetResultView(text) : std::u16string_view();
}

void GetRefRowAndCol(BNFResult* result, const String* text, bool* columnFixed, ObjectRef* column, bool* rowFixed,
                     ObjectRef* row) {
    if (!result) return;
    // Takes the column from the first and the row from the last sub-result, the order in which
    // LOCAL_REF links them. For $B7 the column is B and fixed, the row 7 and not fixed. When
    // result is null, none of the outputs is touched.
    Ref<String> columnText = GetRefRowOrCol(result->GetSubResult(0), text, columnFixed);
    Ref<String> rowText = GetRefRowOrCol(result->GetLastSubResult(), text, rowFixed);
    if (column) column->SetRef(RR::TrimString(columnText));
    if (row) row->SetRef(RR::TrimString(rowText));
}

}  // namespace tsr::BNFHelper
