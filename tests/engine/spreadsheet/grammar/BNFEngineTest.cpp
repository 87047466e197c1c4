// The grammar engine on small hand-built grammars: leaves and their whitespace rules, greedy
// repetitions, checkpoints under the three constraints, left recursion through a choice, result
// shapes, creation by pass-through, teardown of cyclic grammars and bounded work.
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/grammar/BNFNode.h"

namespace tsr {
namespace {

using Holder = BNFSubNodeHolder;

Ref<BNFNode> MakeBNFNode(const char16_t* name, int32_t type, bool checkpoint = false) {
    return make<BNFNode>(name, type, checkpoint);
}

// Matches the whole text (constraint 1, leading whitespace allowed), as the grammars' callers do.
bool MatchesWhole(BNFBase* root, const char16_t* text) {
    return BNFBaseHelper::MatchText(root, String::literal(text)) != nullptr;
}

// Matches from the start with no end constraint; returns the position after the match or -1.
int32_t MatchPrefix(BNFBase* root, const char16_t* text, bool allowWhitespace = true) {
    Ref<String> s = String::literal(text);
    Ref<BNFStream> stream = make<BNFStream>(s);
    Ref<BNFStack> stack = make<BNFStack>();
    Ref<BNFResult> result = make<BNFResult>();
    if (!root->Match(stream, stack, result, -1, allowWhitespace)) {
        EXPECT_EQ(stream->GetPosition(), 0u) << "a failed match restores the position";
        return -1;
    }
    EXPECT_TRUE(stack->m_entries.empty()) << "every node pops its own entry";
    return static_cast<int32_t>(stream->GetPosition());
}

TEST(BNFStreamTest, ReadsUnitsAndStopsAtTheEnd) {
    Ref<String> s = String::literal(u"a \u2002b");
    Ref<BNFStream> stream = make<BNFStream>(s);
    EXPECT_EQ(stream->GetNextChar(), u'a');
    EXPECT_EQ(stream->GetNextNonWSChar(), u'b');
    EXPECT_EQ(stream->GetNextChar(), 0);
    EXPECT_EQ(stream->GetNextChar(), 0);
    EXPECT_EQ(stream->GetPosition(), 4u);
    stream->SetPosition(1);
    EXPECT_FALSE(BNFBaseHelper::CheckForLastNode(stream));
    EXPECT_EQ(stream->GetPosition(), 1u);
    stream->SetPosition(3);
    EXPECT_FALSE(BNFBaseHelper::CheckForLastNode(stream));
    Ref<BNFStream> tail = make<BNFStream>(String::literal(u"x \t"));
    tail->SetPosition(1);
    EXPECT_TRUE(BNFBaseHelper::CheckForLastNode(tail));
}

TEST(BNFLeafTest, CharRangeFollowsItsOwnWhitespaceFlag) {
    Ref<BNFNode> skipping = MakeBNFNode(u"S", BNFNode::NodeTypeSingle);
    skipping->AddCharRangeSubNode(u'0', u'9', true);
    Ref<BNFNode> strict = MakeBNFNode(u"N", BNFNode::NodeTypeSingle);
    strict->AddCharRangeSubNode(u'0', u'9', false);
    // The argument says no whitespace; the range's own flag wins.
    EXPECT_EQ(MatchPrefix(skipping, u" 5", false), 2);
    EXPECT_EQ(MatchPrefix(strict, u" 5", true), -1);
    EXPECT_EQ(MatchPrefix(strict, u"5", true), 1);
}

TEST(BNFLeafTest, TextIsCaseInsensitiveAndNeverSplitByWhitespace) {
    Ref<BNFNode> am = MakeBNFNode(u"AM", BNFNode::NodeTypeSingle);
    am->AddTextSubNode(String::literal(u"am"));
    EXPECT_EQ(MatchPrefix(am, u"AM"), 2);
    EXPECT_EQ(MatchPrefix(am, u"Am"), 2);
    EXPECT_EQ(MatchPrefix(am, u" am", true), 3);
    EXPECT_EQ(MatchPrefix(am, u" am", false), -1);
    EXPECT_EQ(MatchPrefix(am, u"a m"), -1);

    // The span of a text starts at its first character, not at skipped whitespace.
    Ref<BNFResult> top = BNFBaseHelper::MatchText(am, String::literal(u"  am"));
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetSubResultCount(), 1u);
    EXPECT_EQ(top->GetSubResult(0)->m_uiFirst, 2u);
    EXPECT_EQ(top->m_uiFirst, 0u);
}

TEST(BNFLeafTest, WhitespaceLeafIsTabOrSpaceOnly) {
    Ref<BNFNode> ws = MakeBNFNode(u"W", BNFNode::NodeTypeSingle);
    ws->AddWhitespaceSubNode();
    EXPECT_EQ(MatchPrefix(ws, u" "), 1);
    EXPECT_EQ(MatchPrefix(ws, u"\t"), 1);
    EXPECT_EQ(MatchPrefix(ws, u"\n"), -1);
}

TEST(BNFRepetitionTest, RepetitionsAreGreedyAndNeverGiveBack) {
    Ref<BNFNode> digit = MakeBNFNode(u"D", BNFNode::NodeTypeSingle);
    digit->AddCharRangeSubNode(u'0', u'9', false);
    Ref<BNFNode> seq = MakeBNFNode(u"SEQ", BNFNode::NodeTypeSequence);
    seq->AddSubNode(digit, Holder::RepeatOneOrMore, false, false);
    seq->AddSubNode(digit, Holder::RepeatOnce, false, false);
    EXPECT_EQ(MatchPrefix(seq, u"123"), -1);

    Ref<BNFNode> optional = MakeBNFNode(u"OPT", BNFNode::NodeTypeSequence);
    optional->AddCharSubNode(u'-', false);
    optional->AddSubNode(digit, Holder::RepeatOptional, false, false);
    optional->AddCharSubNode(u'x', false);
    // An optional element that does not match adds no child.
    Ref<BNFResult> with = BNFBaseHelper::MatchText(optional, String::literal(u"-5x"));
    Ref<BNFResult> without = BNFBaseHelper::MatchText(optional, String::literal(u"-x"));
    ASSERT_TRUE(with && without);
    EXPECT_EQ(with->GetSubResultCount(), 3u);
    EXPECT_EQ(without->GetSubResultCount(), 2u);

    Ref<BNFNode> many = MakeBNFNode(u"MANY", BNFNode::NodeTypeSingle);
    many->AddSubNode(digit, Holder::RepeatZeroOrMore, false, false);
    Ref<BNFResult> digits = BNFBaseHelper::MatchText(many, String::literal(u"4711"));
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->GetSubResultCount(), 4u);
    EXPECT_EQ(digits->GetSubResult(2)->m_uiFirst, 2u);
}

TEST(BNFCheckpointTest, CheckpointsEnforceTheEndConstraint) {
    Ref<BNFNode> cp = MakeBNFNode(u"CP", BNFNode::NodeTypeSingle, true);
    cp->AddCharSubNode(u'a', true);
    struct Case {
        const char16_t* text;
        int32_t constraint;
        bool matches;
    } cases[] = {
        {u"a", 1, true},   {u"a  ", 1, true}, {u"ab", 1, false}, {u"ab", 0, true},
        {u"a ", 0, false}, {u"a", 0, false},  {u"ab", -1, true}, {u"a", -1, true},
    };
    for (const Case& c : cases) {
        Ref<BNFStream> stream = make<BNFStream>(String::literal(c.text));
        Ref<BNFStack> stack = make<BNFStack>();
        Ref<BNFResult> result = make<BNFResult>();
        EXPECT_EQ(cp->Match(stream, stack, result, c.constraint, true), c.matches)
            << "\"" << String::literal(c.text)->toUTF8() << "\" under " << c.constraint;
    }
}

// E := E "+" T | T, T := digit: left recursive through the choice.
struct Arithmetic {
    Ref<BNFNode> expr = MakeBNFNode(u"E", BNFNode::NodeTypeOneOf, true);
    Ref<BNFNode> sum = MakeBNFNode(u"SUM", BNFNode::NodeTypeSequence);
    Ref<BNFNode> term = MakeBNFNode(u"T", BNFNode::NodeTypeSingle);
    Arithmetic() {
        term->AddCharRangeSubNode(u'0', u'9', true);
        sum->AddSubNode(expr, Holder::RepeatOnce, true, true);
        sum->AddCharSubNode(u'+', true);
        sum->AddSubNode(expr, Holder::RepeatOnce, true, true);
        expr->AddSubNode(sum, Holder::RepeatOnce, true, true);
        expr->AddSubNode(term, Holder::RepeatOnce, true, true);
        expr->AddCircularReference(sum, expr);
        expr->AddCircularReference(sum, expr);
    }
    ~Arithmetic() { expr->BreakCircularReferences(); }
};

TEST(BNFLeftRecursionTest, ChoiceSurvivesLeftRecursion) {
    Arithmetic g;
    EXPECT_TRUE(MatchesWhole(g.expr, u"1"));
    EXPECT_TRUE(MatchesWhole(g.expr, u"1+2"));
    EXPECT_TRUE(MatchesWhole(g.expr, u" 1 + 2 + 3 "));
    EXPECT_FALSE(MatchesWhole(g.expr, u"1+"));
    EXPECT_FALSE(MatchesWhole(g.expr, u"+1"));
    EXPECT_FALSE(MatchesWhole(g.expr, u"1+2x"));

    // Under the whole-text constraint the last operator is the top: (1+(2+3)) shapes as SUM(E, +, E)
    // whose right operand is the last term.
    Ref<BNFResult> top = BNFBaseHelper::MatchText(g.expr, String::literal(u"1+2+3"));
    ASSERT_TRUE(top);
    BNFResult* sum = top->GetSubResult(0);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->GetNodeName(), u"SUM");
    ASSERT_EQ(sum->GetSubResultCount(), 3u);
    EXPECT_EQ(sum->GetSubResult(2)->m_uiFirst, 4u);
    EXPECT_EQ(sum->GetSubResult(0)->m_uiAfter, 3u);
}

TEST(BNFLeftRecursionTest, LongChainsStayBoundedAndDeepOnesAreAbandoned) {
    Arithmetic g;
    std::u16string chain = u"1";
    for (int i = 0; i < 200; ++i) chain += u"+1";
    EXPECT_TRUE(MatchesWhole(g.expr, chain.c_str()));

    // A chain too long for the nesting bound is abandoned rather than exhausting the call stack.
    std::u16string huge = u"1";
    for (int i = 0; i < 5000; ++i) huge += u"+1";
    Ref<String> text = String::create(huge);
    Ref<BNFStream> stream = make<BNFStream>(text);
    Ref<BNFStack> stack = make<BNFStack>();
    Ref<BNFResult> result = make<BNFResult>();
    EXPECT_FALSE(g.expr->Match(stream, stack, result, 1, true));
    EXPECT_TRUE(stack->IsAborted());
    EXPECT_LE(stack->GetWork(), BNFStack::kMaxWork + 1);
}

TEST(BNFCanBeEmptyTest, AnswersFollowTheRepetitionsAndAreCached) {
    Ref<BNFNode> digit = MakeBNFNode(u"D", BNFNode::NodeTypeSingle);
    digit->AddCharRangeSubNode(u'0', u'9', false);
    Ref<BNFNode> optional = MakeBNFNode(u"O", BNFNode::NodeTypeSequence);
    optional->AddSubNode(digit, Holder::RepeatOptional, true, true);
    Ref<BNFNode> required = MakeBNFNode(u"R", BNFNode::NodeTypeSequence);
    required->AddSubNode(digit, Holder::RepeatOneOrMore, true, true);
    Ref<BNFNode> choice = MakeBNFNode(u"C", BNFNode::NodeTypeOneOf);
    choice->AddSubNode(required, Holder::RepeatOnce, true, true);
    choice->AddSubNode(optional, Holder::RepeatOnce, true, true);
    std::vector<BNFBase*> visiting;
    EXPECT_TRUE(optional->CanBeEmpty(visiting, true));
    EXPECT_FALSE(required->CanBeEmpty(visiting, true));
    EXPECT_TRUE(choice->CanBeEmpty(visiting, false));
    EXPECT_TRUE(visiting.empty());
    // An element that can be empty at the end of a sequence leaves the constraint open.
    Ref<BNFNode> seq = MakeBNFNode(u"SEQ", BNFNode::NodeTypeSequence);
    seq->AddSubNode(required, Holder::RepeatOnce, true, true);
    seq->AddSubNode(optional, Holder::RepeatOnce, true, true);
    seq->AddSubNode(required, Holder::RepeatOnce, true, true);
    EXPECT_EQ(seq->GetLastSubNode(1, 3), 1);
    EXPECT_EQ(seq->GetLastSubNode(1, 2), 0);
    EXPECT_EQ(seq->GetLastSubNode(-1, 1), 0);
    Ref<BNFNode> tail = MakeBNFNode(u"TAIL", BNFNode::NodeTypeSequence);
    tail->AddSubNode(required, Holder::RepeatOnce, true, true);
    tail->AddSubNode(optional, Holder::RepeatOnce, true, true);
    EXPECT_EQ(tail->GetLastSubNode(1, 1), -1);
    EXPECT_EQ(tail->GetLastSubNode(0, 1), 0);
}

class Counting : public ObjectCreator {
public:
    Ref<Object> CreateObject_(const String* text, BNFResult* result, BNFCreateObjectCookie*) override {
        ++calls;
        return result->GetResultText(text);
    }
    int calls = 0;
};

TEST(BNFCreationTest, CreationPassesToTheFirstChildUntilACreator) {
    Ref<BNFNode> inner = MakeBNFNode(u"INNER", BNFNode::NodeTypeSequence);
    inner->AddCharSubNode(u'x', true);
    inner->AddCharSubNode(u'y', true);
    Ref<Counting> creator = make<Counting>();
    inner->SetObjectCreator(creator);
    Ref<BNFNode> wrap = MakeBNFNode(u"WRAP", BNFNode::NodeTypeOneOf);
    wrap->AddSubNode(inner, Holder::RepeatOnce, true, true);
    Ref<BNFNode> outer = MakeBNFNode(u"OUTER", BNFNode::NodeTypeSingle);
    outer->AddSubNode(wrap, Holder::RepeatOnce, true, true);

    Ref<String> text = String::literal(u" x y");
    Ref<BNFResult> top = BNFBaseHelper::MatchText(outer, text);
    ASSERT_TRUE(top);
    Ref<String> made = cast<String>(top->CreateObject_(text, nullptr));
    ASSERT_TRUE(made);
    // The rule's span includes the whitespace its first leaf skipped.
    EXPECT_EQ(made->u16(), u" x y");
    EXPECT_EQ(creator->calls, 1);

    Ref<BNFResult> leafOnly = make<BNFResult>();
    EXPECT_FALSE(leafOnly->CreateObject_(text, nullptr));
}

TEST(BNFTeardownTest, BreakingCyclesFreesTheGrammar) {
    WeakRef<BNFNode> watch;
    {
        Arithmetic g;
        watch = g.sum.get();
        EXPECT_TRUE(MatchesWhole(g.expr, u"1+2"));
    }
    // The cycle sum -> expr -> sum was cut, so nothing keeps the nodes alive.
    EXPECT_FALSE(watch.get());
}

}  // namespace
}  // namespace tsr
