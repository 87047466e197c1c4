// Operator precedence: unbracketed operator chains are regrouped so that unary signs bind
// tightest, then "^", "*" "/", "+" "-", "&" and the comparisons, each level from the left,
// whatever shape the chain was built in.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/spreadsheet/FormulaTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;
using tsr::testing::Text;

// Builds the same chain in two opposite tree shapes and prints the tree that results. Comparing
// groupings is stricter than comparing values, since different groupings can give the same number.
class OperatorPrecedenceTest : public tsr::testing::FormulaTest {
protected:
    // o0 k0 (o1 k1 (o2 ...)): the shape a right-recursive grammar gives.
    Ref<Cell> RightNested(std::vector<Ref<CellBase>> operands, std::vector<int32_t> kinds) {
        // Needs one more operand than kinds. For 1, 2, 3 with add and multiply the tail starts as
        // 3, becomes 2*3, then 1+(2*3). The loop tests i before lowering it, so the unsigned index
        // runs from the last kind down to 0 without wrapping inside the body.
        Ref<CellBase> tail = operands.back();
        for (size_t i = kinds.size(); i-- > 0;) tail = Op(operands[i], kinds[i], tail);
        // The cast holds because Op returns a Cell; with no kinds the lone operand itself would
        // have to be one.
        return cast<Cell>(tail);
    }
    // ((o0 k0 o1) k1 o2) ...
    Ref<Cell> LeftNested(std::vector<Ref<CellBase>> operands, std::vector<int32_t> kinds) {
        // The same 1, 2, 3 with add and multiply comes out as (1+2)*3 here, a shape that
        // regrouping has to change.
        Ref<CellBase> head = operands.front();
        for (size_t i = 0; i < kinds.size(); ++i) head = Op(head, kinds[i], operands[i + 1]);
        return cast<Cell>(head);
    }
    // The formula with every node's grouping made visible.
    std::u16string Grouping(CellBase* value) {
        auto* cell = dynamic_cast<Cell*>(value);
        // Anything that is not a formula cell is a leaf and is printed as its edit text, which
        // puts quotes around text operands.
        if (!cell || cell->GetCellType() != CellBase::CellTypeFormula) return Text(value->GetEditString(false));
        CalculatedCell* node = cell->GetCalculatedCell();
        // The true argument lets the unary signs count as operators as well. Function calls and
        // plain references do not, so they are printed whole as leaves.
        if (!WorkbookHelper::IsEquationType(node->GetType(), true)) return Text(value->GetEditString(false));
        std::u16string text = u"(";
        // A unary node has no left operand, so it prints as (-3) through the same path that prints
        // (1+2).
        if (node->GetLHS()) text += Grouping(node->GetLHS());
        text += Text(CalculatedCell::GetOperatorString(node->GetType()));
        if (node->GetRHS()) text += Grouping(node->GetRHS());
        return text + u")";
    }
};

// Both shapes of each chain must end in one grouping. Several values would expose a wrong
// association: 2^3^2 is 64 from the left but 512 from the right, 10-4-3 is 3 but would be 9, and
// 8/4/2 is 1 but would be 4.
TEST_F(OperatorPrecedenceTest, LevelsAndAssociativityWhateverTheShape) {
    struct Case {
        std::vector<double> operands;
        std::vector<int32_t> kinds;
        const char16_t* grouping;
        double value;
    } cases[] = {
        {{1, 2, 3}, {Node::NodeAdd, Node::NodeMultiply}, u"(1+(2*3))", 7},
        {{1, 2, 3}, {Node::NodeMultiply, Node::NodeAdd}, u"((1*2)+3)", 5},
        {{2, 3, 2}, {Node::NodePower, Node::NodePower}, u"((2^3)^2)", 64},
        {{10, 4, 3}, {Node::NodeSubtract, Node::NodeSubtract}, u"((10-4)-3)", 3},
        {{8, 4, 2}, {Node::NodeDivide, Node::NodeDivide}, u"((8/4)/2)", 1},
        {{2, 3, 4, 5}, {Node::NodeAdd, Node::NodePower, Node::NodeMultiply}, u"(2+((3^4)*5))", 407},
        {{1, 2, 3, 4}, {Node::NodeSubtract, Node::NodeMultiply, Node::NodeSubtract}, u"((1-(2*3))-4)", -9},
    };
    for (const Case& c : cases) {
        std::vector<Ref<CellBase>> right, left;
        // Each shape gets operand cells of its own, so regrouping the first tree cannot disturb
        // the second.
        for (double v : c.operands) right.push_back(Num(v)), left.push_back(Num(v));
        for (Ref<Cell> formula : {RightNested(right, c.kinds), LeftNested(left, c.kinds)}) {
            // The second handle keeps the original root alive for the comparison below: the root
            // cell must be changed in place, not replaced, so that whoever holds it sees the new
            // grouping.
            Ref<Cell> root = formula;
            WorkbookHelper::SetupCellOperatorPrecedences(formula);
            EXPECT_EQ(formula.get(), root.get());
            EXPECT_EQ(Grouping(formula), c.grouping);
            EXPECT_EQ(NumberOf(formula), c.value) << tsr::testing::U8(c.grouping);
        }
    }
}

TEST_F(OperatorPrecedenceTest, ConcatenationAndComparisonsBindLoosest) {
    // "a"&1+1 gives a2: "+" binds tighter than "&".
    Ref<Cell> joined = LeftNested({Str(u"a"), Num(1), Num(1)}, {Node::NodeConcatenate, Node::NodeAdd});
    // Built as ("a"&1)+1, which would try to add 1 to a text; the sum has to move below the join.
    WorkbookHelper::SetupCellOperatorPrecedences(joined);
    EXPECT_EQ(Grouping(joined), u"(\"a\"&(1+1))");
    EXPECT_EQ(Show(joined), u"a2");
    // 1+2&3<4 groups as ((1+2)&3)<4.
    Ref<Cell> mixed =
        RightNested({Num(1), Num(2), Num(3), Num(4)}, {Node::NodeAdd, Node::NodeConcatenate, Node::NodeLess});
    // Built as 1+(2&(3<4)), with the loosest operator deepest, so the comparison has to rise all
    // the way to the root.
    WorkbookHelper::SetupCellOperatorPrecedences(mixed);
    EXPECT_EQ(Grouping(mixed), u"(((1+2)&3)<4)");
    // All comparisons share one level: 1=1<2 is (1=1)<2.
    Ref<Cell> compared = RightNested({Num(1), Num(1), Num(2)}, {Node::NodeEqual, Node::NodeLess});
    // Built as 1=(1<2), so a shared level read from the left has to turn the tree around.
    WorkbookHelper::SetupCellOperatorPrecedences(compared);
    EXPECT_EQ(Grouping(compared), u"((1=1)<2)");
    // The edit text is unchanged by the regrouping.
    EXPECT_EQ(Edit(compared), u"=1=1<2");
}

// The signs are built over everything to their right, so each test tree starts with the sign too
// high and regrouping has to bring it down onto the first operand.
TEST_F(OperatorPrecedenceTest, UnarySigns) {
    // -2^2 is (-2)^2.
    Ref<Cell> square = Unary(Node::NodeNegate, Op(Num(2), Node::NodePower, Num(2)));
    // Before regrouping this is -(2^2), which is -4; the expected 4 shows that the sign moved.
    WorkbookHelper::SetupCellOperatorPrecedences(square);
    EXPECT_EQ(Grouping(square), u"((-2)^2)");
    EXPECT_EQ(NumberOf(square), 4);
    // 2*-3^2 is 2*((-3)^2).
    Ref<Cell> product = Op(Num(2), Node::NodeMultiply, Unary(Node::NodeNegate, Op(Num(3), Node::NodePower, Num(2))));
    // The sign sits in the middle of the chain here. Left over the power it would give 2*-9 = -18
    // instead of 18.
    WorkbookHelper::SetupCellOperatorPrecedences(product);
    EXPECT_EQ(Grouping(product), u"(2*((-3)^2))");
    EXPECT_EQ(NumberOf(product), 18);
    // - - 3: the root stays a unary minus, on a new node -3.
    Ref<Cell> twice = Unary(Node::NodeNegate, Unary(Node::NodeNegate, Num(3)));
    // Taken before the regrouping and later compared by address only. It must not be read after
    // that, since the regrouping may have let go of the cell.
    CellBase* oldInner = twice->GetCalculatedCell()->GetRHS();
    WorkbookHelper::SetupCellOperatorPrecedences(twice);
    EXPECT_EQ(twice->GetCalculatedCell()->GetType(), Node::NodeNegate);
    EXPECT_EQ(Grouping(twice), u"(-(-3))");
    EXPECT_NE(twice->GetCalculatedCell()->GetRHS(), oldInner);
    EXPECT_EQ(NumberOf(twice), 3);
    // -1+2 is (-1)+2, not -(1+2).
    Ref<Cell> sum = Unary(Node::NodeNegate, Op(Num(1), Node::NodeAdd, Num(2)));
    // With the sign left on top the result would be -(1+2) = -3 instead of 1.
    WorkbookHelper::SetupCellOperatorPrecedences(sum);
    EXPECT_EQ(Grouping(sum), u"((-1)+2)");
    EXPECT_EQ(NumberOf(sum), 1);
}

TEST_F(OperatorPrecedenceTest, BracketsAndShortChainsAreKept) {
    // (1+2)*3: the bracketed operand is one unit; two operands leave the node as it is.
    Ref<Cell> inner = Op(Num(1), Node::NodeAdd, Num(2), true);
    Ref<Cell> product = Op(inner, Node::NodeMultiply, Num(3));
    WorkbookHelper::SetupCellOperatorPrecedences(product);
    // The same cell object must still be the left operand, which shows that the bracketed unit was
    // not taken apart or rebuilt.
    EXPECT_EQ(product->GetCalculatedCell()->GetLHS(), inner.get());
    EXPECT_EQ(NumberOf(product), 9);
    EXPECT_EQ(Edit(product), u"=(1+2)*3");
    // A bracketed chain inside is regrouped on its own: (1*2+3)*4 = 20.
    Ref<Cell> bracketed = RightNested({Num(1), Num(2), Num(3)}, {Node::NodeMultiply, Node::NodeAdd});
    // RightNested takes no bracket flag, so it is set afterwards on the root of the chain, which
    // starts as 1*(2+3).
    bracketed->SetBracketed(true);
    Ref<Cell> outer = Op(bracketed, Node::NodeMultiply, Num(4));
    WorkbookHelper::SetupCellOperatorPrecedences(outer);
    // The grouping is the telling check: 1*(2+3) and (1*2)+3 are both 5, so the outer value is 20
    // either way.
    EXPECT_EQ(Grouping(bracketed), u"((1*2)+3)");
    EXPECT_EQ(NumberOf(outer), 20);
    // One operator, a unary operator on a value, and cells that are no chain are left alone.
    Ref<Cell> single = Op(Num(1), Node::NodeSubtract, Num(2));
    // Kept to show that a lone operator keeps its very node, not just an equal one.
    CalculatedCell* node = single->GetCalculatedCell();
    WorkbookHelper::SetupCellOperatorPrecedences(single);
    EXPECT_EQ(single->GetCalculatedCell(), node);
    EXPECT_EQ(Grouping(single), u"(1-2)");
    Ref<Cell> number = Num(5);
    WorkbookHelper::SetupCellOperatorPrecedences(number);
    // Null is accepted and does nothing, so callers need no check of their own.
    WorkbookHelper::SetupCellOperatorPrecedences(nullptr);
    EXPECT_EQ(Edit(number), u"5");
    // Function arguments are not descended into: they were regrouped when the call was built.
    Ref<Cell> argument = RightNested({Num(1), Num(2), Num(3)}, {Node::NodeMultiply, Node::NodeAdd});
    Ref<Cell> call = Op(Call(Node::FunctionT, {argument}), Node::NodeConcatenate, Str(u"x"));
    // The argument was left as 1*(2+3) on purpose: finding it still in that shape proves that the
    // call was treated as one unit.
    WorkbookHelper::SetupCellOperatorPrecedences(call);
    EXPECT_EQ(Grouping(argument), u"(1*(2+3))");
}

// The input is nested 2999 operators deep, so a method that recursed once per operator could run
// out of stack on longer formulas.
TEST_F(OperatorPrecedenceTest, LongChainsRegroupWithoutDeepRecursion) {
    std::vector<Ref<CellBase>> operands;
    std::vector<int32_t> kinds;
    for (int i = 0; i < 3000; ++i) operands.push_back(Num(1));
    // Even positions multiply and odd ones add: 2999 operators make 1500 products joined by 1499
    // additions.
    for (int i = 0; i + 1 < 3000; ++i) kinds.push_back(i % 2 ? Node::NodeAdd : Node::NodeMultiply);
    Ref<Cell> chain = RightNested(operands, kinds);
    // The count follows the operands, 3000, not the 2999 operators between them.
    EXPECT_EQ(WorkbookHelper::CountEquationNodes(chain), 3000u);
    WorkbookHelper::SetupCellOperatorPrecedences(chain);
    // 1*1+1*1+... : 1500 products of 1 added up.
    EXPECT_EQ(NumberOf(chain), 1500);
}

// Covers how operators are recognised from characters, separately from any tree. The case "=<" is
// no operator of its own: only "=" is taken, and the "<" is left for the caller.
TEST_F(OperatorPrecedenceTest, OperatorCharacters) {
    struct Case {
        const char16_t* text;
        bool found;
        int32_t kind;
        bool two;
    } cases[] = {
        {u"&", true, Node::NodeConcatenate, false},
        {u"*", true, Node::NodeMultiply, false},
        {u"+", true, Node::NodeAdd, false},
        {u"-", true, Node::NodeSubtract, false},
        {u"/", true, Node::NodeDivide, false},
        {u"^", true, Node::NodePower, false},
        {u"=", true, Node::NodeEqual, false},
        {u"<>", true, Node::NodeNotEqual, true},
        {u"<=", true, Node::NodeLessEqual, true},
        {u"<", true, Node::NodeLess, false},
        {u">=", true, Node::NodeGreaterEqual, true},
        {u">", true, Node::NodeGreater, false},
        {u"=<", true, Node::NodeEqual, false},
        {u"%", false, 0, false},
        {u"a", false, 0, false},
    };
    for (const Case& c : cases) {
        const std::u16string text = c.text;
        int32_t kind = -1;
        bool two = false;
        // A one-character text passes a zero as its second character, the way a reader at the end
        // of its input would have to.
        EXPECT_EQ(WorkbookHelper::IsOperator(text[0], text.size() > 1 ? text[1] : u'\0', &kind, &two), c.found)
            << tsr::testing::U8(c.text);
        // For a refused character only the return value is checked; what the out parameters hold
        // then is not relied on.
        if (!c.found) continue;
        EXPECT_EQ(kind, c.kind) << tsr::testing::U8(c.text);
        EXPECT_EQ(two, c.two) << tsr::testing::U8(c.text);
        int32_t fromString = -1;
        // The string form must agree with the character form on the kind, and it looks only at the
        // start of the text: "=<" still succeeds as equal.
        EXPECT_TRUE(WorkbookHelper::IsOperatorString(String::literal(c.text), &fromString));
        EXPECT_EQ(fromString, c.kind);
    }
    int32_t kind = -1;
    EXPECT_TRUE(WorkbookHelper::IsUnaryOperator(u'-', &kind));
    EXPECT_EQ(kind, Node::NodeNegate);
    EXPECT_TRUE(WorkbookHelper::IsUnaryOperatorString(String::literal(u"+1"), &kind));
    EXPECT_EQ(kind, Node::NodeUnaryPlus);
    EXPECT_FALSE(WorkbookHelper::IsUnaryOperator(u'*', &kind));
    // An empty string is refused, not treated as an error.
    EXPECT_FALSE(WorkbookHelper::IsOperatorString(String::literal(u""), &kind));
    // The kinds are written as numbers, not names, so renumbering them fails here. The range runs
    // past the listed kinds at both ends, and the second argument adds exactly 16 and 17.
    for (int32_t k = -1; k <= 21; ++k) {
        const bool binary = (k >= 2 && k <= 5) || (k >= 7 && k <= 12) || k == 14 || k == 18;
        EXPECT_EQ(WorkbookHelper::IsEquationType(k, false), binary) << k;
        EXPECT_EQ(WorkbookHelper::IsEquationType(k, true), binary || k == 16 || k == 17) << k;
    }
}

}  // namespace
}  // namespace tsr
