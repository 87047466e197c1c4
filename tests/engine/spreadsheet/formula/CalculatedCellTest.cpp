// The formula node tree: construction, the cell setters, edit strings, deep copies, reference
// shifting and sheet deletion passed through the nodes, and release of very deep trees.
#include <gtest/gtest.h>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Text;
using Node = CalculatedCell;

// The fixture adds nothing to its base; it gives these tests a suite name of their own.
class CalculatedCellTest : public tsr::testing::FormulaTest {};

// A new node already counts as a reference, though it has no operand yet, and -1 marks that no
// function is set. Its edit string is then nothing but the optional leading "=".
TEST_F(CalculatedCellTest, NewNodeIsAnEmptyReferenceNode) {
    Ref<CalculatedCell> node = CalculatedCell::calculatedCell(sheet.get());
    EXPECT_EQ(node->GetType(), Node::NodeReference);
    EXPECT_EQ(node->GetFunction(), -1);
    EXPECT_EQ(node->GetLHS(), nullptr);
    EXPECT_EQ(node->GetRHS(), nullptr);
    EXPECT_EQ(node->GetArgumentCount(), 0u);
    EXPECT_EQ(node->GetParentWorksheet(), sheet.get());
    EXPECT_EQ(Text(node->GetEditString(true)), u"=");
    EXPECT_EQ(Text(node->GetEditString(false)), u"");
}

TEST_F(CalculatedCellTest, FormulaSettersMakeAFormulaCellAndKeepTheConstantFields) {
    Ref<Cell> cell = Cell::cell(sheet.get());
    WorksheetError error;
    cell->SetValue(String::literal(u"12").get(), &error, CellBase::CellTypeNumber, 0);
    // Making the cell a formula leaves its constant fields alone, so the text "12" and the number
    // 12 stay stored beside the new node.
    cell->SetEquationValue(Num(1), Node::NodeAdd, Num(2));
    EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeFormula);
    ASSERT_NE(cell->GetCalculatedCell(), nullptr);
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeAdd);
    EXPECT_EQ(Text(cell->GetTextValue()), u"12");
    EXPECT_EQ(cell->GetNumber_(), 12.0);

    // Each setter replaces the node with a new one of its kind.
    CalculatedCell* first = cell->GetCalculatedCell();
    cell->SetReferenceValue(At(0, 0));
    // The old node may be gone by now, so its pointer is used for the comparison of addresses and
    // isn't followed.
    EXPECT_NE(cell->GetCalculatedCell(), first);
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeReference);
    cell->SetRangeValue(Area(0, 0, 1, 1));
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeRange);
    cell->SetConstantValue(Num(3));
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeConstant);
    cell->SetUnaryEquationValue(Node::NodeNegate, Num(3));
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeNegate);
    // The operand of a unary node is kept on the right side, and the left side stays null.
    EXPECT_EQ(cell->GetCalculatedCell()->GetLHS(), nullptr);
    // A null argument list means a call without arguments, not a call with one omitted argument.
    cell->SetFunctionValue(Node::FunctionPI, nullptr);
    EXPECT_EQ(cell->GetCalculatedCell()->GetType(), Node::NodeFunction);
    EXPECT_EQ(cell->GetCalculatedCell()->GetFunction(), Node::FunctionPI);
    EXPECT_EQ(cell->GetCalculatedCell()->GetArgumentCount(), 0u);
}

// Here the setters are called on the node itself, so the same node is changed in place. Through a
// cell, as in the test above, the node is replaced.
TEST_F(CalculatedCellTest, EquationSetterReplacesOnlyChangedSides) {
    Ref<CalculatedCell> node = CalculatedCell::calculatedCell(sheet.get());
    Ref<Cell> left = Num(1);
    Ref<Cell> right = Num(2);
    node->SetEquationValue(left, Node::NodeAdd, right);
    // The same left operand is passed again and must still be the same object afterwards, while
    // the right one changes from 2 to 5.
    node->SetEquationValue(left, Node::NodeMultiply, Num(5));
    EXPECT_EQ(node->GetLHS(), left.get());
    EXPECT_EQ(Text(node->GetEditString(false)), u"1*5");
    // Switching to a unary kind has to clear the left side. If the old operand stayed there, the
    // node would still hold a value that isn't part of the formula.
    node->SetUnaryEquationValue(Node::NodeNegate, right);
    EXPECT_EQ(node->GetLHS(), nullptr);
    EXPECT_EQ(node->GetRHS(), right.get());
}

TEST_F(CalculatedCellTest, EditStrings) {
    Ref<Cell> a1 = RefFormula(At(0, 0));
    EXPECT_EQ(Edit(a1), u"=A1");

    // 1+(2*3) written without brackets reads back without them; with them it keeps them.
    EXPECT_EQ(Edit(Op(Num(1), Node::NodeAdd, Op(Num(2), Node::NodeMultiply, Num(3)))), u"=1+2*3");
    // The brackets come from the flag passed to Op and aren't worked out from operator precedence.
    // Without the flag this tree would be written as 1+2*3, which reads back as a different
    // formula.
    EXPECT_EQ(Edit(Op(Op(Num(1), Node::NodeAdd, Num(2), true), Node::NodeMultiply, Num(3))), u"=(1+2)*3");
    // A bracketed formula cell at the top edits as =(...).
    EXPECT_EQ(Edit(Op(Num(1), Node::NodeAdd, Num(2), true)), u"=(1+2)");

    struct Case {
        int32_t kind;
        const char16_t* text;
    } operators[] = {
        {Node::NodeAdd, u"=A1+B2"},        {Node::NodeSubtract, u"=A1-B2"}, {Node::NodeMultiply, u"=A1*B2"},
        {Node::NodeDivide, u"=A1/B2"},     {Node::NodeEqual, u"=A1=B2"},    {Node::NodeNotEqual, u"=A1<>B2"},
        {Node::NodeLess, u"=A1<B2"},       {Node::NodeGreater, u"=A1>B2"},  {Node::NodeGreaterEqual, u"=A1>=B2"},
        {Node::NodeLessEqual, u"=A1<=B2"}, {Node::NodePower, u"=A1^B2"},    {Node::NodeConcatenate, u"=A1&B2"},
    };
    // The operands are the same in each case, so a failure points to the operator text; the kind
    // is printed to show which one.
    for (const Case& c : operators) EXPECT_EQ(Edit(Op(At(0, 0), c.kind, At(1, 1))), c.text) << c.kind;

    EXPECT_EQ(Edit(Unary(Node::NodeNegate, At(0, 0))), u"=-A1");
    EXPECT_EQ(Edit(Unary(Node::NodeUnaryPlus, Num(2))), u"=+2");
    // A null side appends nothing.
    EXPECT_EQ(Edit(Op(nullptr, Node::NodeSubtract, Num(4))), u"=-4");
    // A missing operand isn't an error for the edit string: the operator is still written, with
    // nothing on that side.
    EXPECT_EQ(Edit(Op(Num(4), Node::NodeSubtract, nullptr)), u"=4-");
    // Texts inside a formula are quoted, inner quotes doubled.
    EXPECT_EQ(Edit(Op(Str(u"a\"b"), Node::NodeConcatenate, Str(u""))), u"=\"a\"\"b\"&\"\"");
    // A range leaf and a reference to another sheet.
    Ref<Worksheet> other = Worksheet::worksheetWithName(nullptr, String::literal(u"My Sheet").get(), 0, 0);
    Ref<Cell> range = Cell::cell(sheet.get());
    range->SetRangeValue(Area(0, 0, 1, 2));
    EXPECT_EQ(Edit(range), u"=A1:B3");
    // A reference to a sheet other than the formula's own gets the sheet name in front, in single
    // quotes here because the name has a space. Column 2 and row 4, counted from 0, are C5.
    EXPECT_EQ(Edit(RefFormula(At(2, 4, other.get()))), u"='My Sheet'!C5");
}

TEST_F(CalculatedCellTest, FunctionEditStrings) {
    EXPECT_EQ(Edit(Call(Node::FunctionPI, {})), u"=PI()");
    EXPECT_EQ(Edit(Call(Node::FunctionVLOOKUP, {At(0, 0), Area(1, 0, 2, 8), Num(2)})), u"=VLOOKUP(A1,B1:C9,2)");
    // The list separator is the locale's.
    RirizoReruzu::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    // The same call as above now has semicolons between its arguments. The setting stays in force
    // for the rest of this test, so the lines below expect semicolons too.
    EXPECT_EQ(Edit(Call(Node::FunctionVLOOKUP, {At(0, 0), Area(1, 0, 2, 8), Num(2)})), u"=VLOOKUP(A1;B1:C9;2)");
    // An omitted argument shows as typed: nothing between its separators.
    EXPECT_EQ(Edit(Call(Node::FunctionFIND, {Str(u"a"), nullptr})), u"=FIND(\"a\";)");
    // Three arguments give two separators whether or not they are null. Dropping a null would
    // shift the others to a wrong position when the text is read back.
    EXPECT_EQ(Edit(Call(Node::FunctionFIND, {nullptr, Str(u"a"), nullptr})), u"=FIND(;\"a\";)");
    // A nested call keeps its own brackets.
    EXPECT_EQ(Edit(Op(Call(Node::FunctionT, {Str(u"x")}), Node::NodeConcatenate, Call(Node::FunctionSEARCH, {}))),
              u"=T(\"x\")&SEARCH()");
}

// An unknown function or kind raises as soon as its text is asked for, so a formula isn't written
// with a part silently missing.
TEST_F(CalculatedCellTest, NamesAndKindsOutsideTheTablesRaise) {
    EXPECT_EQ(Text(CalculatedCell::GetFunctionString(Node::FunctionSUMPRODUCT)), u"SUMPRODUCT");
    EXPECT_EQ(Text(CalculatedCell::GetFunctionString(Node::FunctionHLOOKUP)), u"HLOOKUP");
    EXPECT_THROW(CalculatedCell::GetFunctionString(123456), Exception);
    for (int32_t kind : {0, 1, 6, 13, 15, 19, 20, 23, -1}) {
        EXPECT_THROW(CalculatedCell::GetOperatorString(kind), Exception) << kind;
    }
    for (int32_t kind : {6, 13, 23, -3}) {
        Ref<CalculatedCell> node = CalculatedCell::calculatedCell(sheet.get());
        // The setter stores an unknown kind without complaint. The node raises later, when it is
        // written, cleared, searched for a sheet or asked for its value.
        node->SetEquationValue(Num(1), kind, Num(2));
        EXPECT_THROW(node->GetEditString(true), Exception) << kind;
        EXPECT_THROW(node->ClearCache(), Exception) << kind;
        EXPECT_THROW(node->InvalidateReferenceToWorksheet(sheet.get()), Exception) << kind;
        WorksheetError error;
        EXPECT_THROW(node->GetValue(nullptr, nullptr, 0, 0, &error), Exception) << kind;
        // Unlike GetValue, these two requests don't raise for an unknown kind. They answer 0 and
        // the unset type, so a caller can't count on an exception here.
        EXPECT_EQ(node->GetNumberValue(nullptr, 0, 0, false, &error), 0.0);
        EXPECT_EQ(node->GetBaseType(nullptr, &error), CellBase::BaseTypeUnset);
    }
}

// The source is built on one sheet and copied to another, with a bracketed operand, a function
// call and an omitted argument, so that the copy has to carry all of them over.
TEST_F(CalculatedCellTest, CopiesAreIndependentDeepCopies) {
    Ref<Worksheet> target = Worksheet::worksheetWithName(nullptr, String::literal(u"Target").get(), 0, 0);
    Ref<Cell> inner = Op(At(0, 0), Node::NodeMultiply, Num(2), true);
    Ref<Cell> source = Op(inner, Node::NodeAdd, Call(Node::FunctionFIND, {Str(u"a"), nullptr}));
    // This sheet link is separate from the parent sheet: the copy takes its parent from the target
    // passed to cellFromCell and the link from the source node.
    source->GetCalculatedCell()->SetRefWorksheet_(target.get());

    Ref<Cell> copy = Cell::cellFromCell(target.get(), source.get(), true);
    ASSERT_NE(copy->GetCalculatedCell(), nullptr);
    EXPECT_NE(copy->GetCalculatedCell(), source->GetCalculatedCell());
    EXPECT_EQ(copy->GetCalculatedCell()->GetParentWorksheet(), target.get());
    EXPECT_EQ(copy->GetCalculatedCell()->GetRefWorksheet_(), target.get());
    // The reference still reads the source's sheet, which is now another sheet to the formula.
    EXPECT_EQ(Edit(copy), u"=(Sheet1!A1*2)+FIND(\"a\",)");
    // The operands are copied as well. Sharing them would let an edit of one formula change the
    // other, which the next steps check.
    EXPECT_NE(copy->GetCalculatedCell()->GetLHS(), inner.get());

    // Changing the copy's operand leaves the source alone.
    auto* copiedInner = dynamic_cast<Cell*>(copy->GetCalculatedCell()->GetLHS());
    ASSERT_NE(copiedInner, nullptr);
    // The brackets remain around 7/8 in the result, so they belong to the cell and not to the node
    // that is replaced here.
    copiedInner->SetEquationValue(Num(7), Node::NodeDivide, Num(8));
    EXPECT_EQ(Edit(source), u"=(A1*2)+FIND(\"a\",)");
    EXPECT_EQ(Edit(copy), u"=(7/8)+FIND(\"a\",)");
    // The omitted argument stays omitted in the copy.
    CalculatedCell* call = dynamic_cast<Cell*>(copy->GetCalculatedCell()->GetRHS())->GetCalculatedCell();
    // The omitted argument still counts: the copy has two arguments and the second is null.
    EXPECT_EQ(call->GetArgumentCount(), 2u);
    EXPECT_EQ(call->GetArgument(1), nullptr);
}

// References sit at several depths here: directly under an operator, in an argument list and below
// a unary minus. A shift that skipped one kind of node would leave its reference at the old place.
TEST_F(CalculatedCellTest, ShiftsReachEveryReferenceOfTheTree) {
    // =C3+SUM-like call(D4, A1:A10) - -E5, with a constant, copied one row down and one column right.
    Ref<Cell> formula = Op(Op(At(2, 2), Node::NodeAdd, Call(Node::FunctionSEARCH, {At(3, 3), Area(0, 0, 0, 9)})),
                           Node::NodeSubtract, Unary(Node::NodeNegate, At(4, 4)));
    Ref<Cell> constant = Cell::cell(sheet.get());
    constant->SetConstantValue(Num(5));
    ShiftReferencesContext copy(ShiftReferencesContext::ShiftCopyCells, sheet.get(), nullptr);
    // Relative references move with the copied formula: C3 becomes D4 and both corners of A1:A10
    // move, giving B2:B11.
    copy.SetShift(1, 1);
    formula->ShiftReferences(&copy);
    constant->ShiftReferences(&copy);
    // The two minus signs are the subtraction followed by the negation of F6.
    EXPECT_EQ(Edit(formula), u"=D4+SEARCH(E5,B2:B11)--F6");
    EXPECT_EQ(Edit(constant), u"=5");

    // Deleting row 3 across the sheet: a reference into the band becomes #REF!, below moves up.
    Ref<Cell> second = Op(At(0, 2), Node::NodeAdd, RefFormula(At(0, 4)));
    ShiftReferencesContext deletion(ShiftReferencesContext::ShiftDeleteUp, sheet.get(), nullptr);
    deletion.SetSourceArea(2, 0, 0xFFFFFFFFu, 0xFFFFFFFFu);
    deletion.SetBandStart(2, 0);
    // SetShift takes columns before rows, so this moves references up by one row. A5 becomes A4,
    // while A3 lies in the deleted row and has no new place.
    deletion.SetShift(0, -1);
    second->ShiftReferences(&deletion);
    EXPECT_EQ(Edit(second), u"=#REF!+A4");
}

// A move to another sheet has two things to update in this cell: the sheet link of the node and
// the range it holds.
TEST_F(CalculatedCellTest, ShiftRelinksTheNodeSheetAndRangeLeaves) {
    Ref<Worksheet> destination = Worksheet::worksheetWithName(nullptr, String::literal(u"Dest").get(), 0, 0);
    Ref<Cell> range = Cell::cell(sheet.get());
    range->SetRangeValue(Area(0, 0, 0, 1));
    range->GetCalculatedCell()->SetRefWorksheet_(sheet.get());
    ShiftReferencesContext move(ShiftReferencesContext::ShiftMoveCells, sheet.get(), destination.get());
    // A1:A2 lies inside the moved area, so the range follows the move one column to the right.
    move.SetSourceArea(0, 0, 5, 5);
    move.SetShift(1, 0);
    range->ShiftReferences(&move);
    EXPECT_EQ(range->GetCalculatedCell()->GetRefWorksheet_(), destination.get());
    // The formula cell itself stays on its old sheet, so the range now needs the name of the new
    // one in front.
    EXPECT_EQ(Edit(range), u"=Dest!B1:B2");
}

// The references to the sheet are placed on the left of an operator and under a unary minus inside
// a function argument, so the call has to pass through all these nodes to reach them.
TEST_F(CalculatedCellTest, DeletedSheetInvalidatesReferencesInTheTree) {
    Ref<Worksheet> other = Worksheet::worksheetWithName(nullptr, String::literal(u"Other").get(), 0, 0);
    Ref<Cell> formula = Op(At(0, 0, other.get()), Node::NodeAdd,
                           Call(Node::FunctionT, {Unary(Node::NodeNegate, At(1, 1, other.get())), At(2, 2)}));
    EXPECT_EQ(Edit(formula), u"=Other!A1+T(-Other!B2,C3)");
    formula->InvalidateReferenceToWorksheet(other.get());
    // C3 is on the formula's own sheet and stays as it was. The invalid references lose their
    // sheet name together with their address.
    EXPECT_EQ(Edit(formula), u"=#REF!+T(-#REF!,C3)");
}

TEST_F(CalculatedCellTest, VeryDeepTreesAreCopiedAndReleasedWithoutRecursingPerLevel) {
    // 200000 nested unary minus signs: a release that recursed once per level would overflow.
    Ref<Cell> root = Num(1);
    // Each turn wraps the tree so far in one more node, so the depth equals the number of turns.
    for (int i = 0; i < 200000; ++i) root = Unary(Node::NodeNegate, root);
    EXPECT_EQ(root->GetCalculatedCell()->GetType(), Node::NodeNegate);
    // Copying such a tree has the same limit as releasing it: one call per level would use up the
    // stack.
    Ref<Cell> copy = Cell::cellFromCell(sheet.get(), root.get(), true);
    // The source is released before the copy is walked, so an operand still shared without
    // ownership would show up below.
    root = nullptr;
    // The copy stands on its own: its innermost operand is still there after the source is gone.
    CellBase* value = copy;
    int depth = 0;
    // The walk follows the right side, where unary nodes keep their operand, and ends at the first
    // value without a node. That value must be the innermost 1.
    while (auto* cell = dynamic_cast<Cell*>(value)) {
        if (!cell->GetCalculatedCell()) break;
        value = cell->GetCalculatedCell()->GetRHS();
        ++depth;
    }
    EXPECT_EQ(depth, 200000);
    EXPECT_EQ(Edit(value), u"1");
    // This releases the second deep tree, the one made by copying and not by the setters.
    copy = nullptr;
    // A long argument list, too.
    Ref<MutableArray> list = MutableArray::create();
    for (int i = 0; i < 1000; ++i) list->addObject(Num(i));
    Ref<Cell> call = Cell::cell(sheet.get());
    // A long list makes the tree wide and not deep, and all 1000 arguments must be taken over.
    call->SetFunctionValue(Node::FunctionSUMPRODUCT, list);
    EXPECT_EQ(call->GetCalculatedCell()->GetArgumentCount(), 1000u);
}

}  // namespace
}  // namespace tsr
