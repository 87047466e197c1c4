// Texts matched again by shape: a text whose shape (the digits 1 to 9 read alike) was matched
// before gets a result tree equal to matching it afresh, and the cell it becomes is the cell a
// fresh parse makes; grammars that tell those digits apart, and edited grammars, are matched anew.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "engine/spreadsheet/grammar/BNFNode.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

// Random cell texts built from the pieces typed cells are made of, digits of every kind included:
// rows with leading zeros and past the sheet's end, strings and sheet names holding reference-like
// text, numbers, percentages, currencies, dates, times, arrays and broken formulas.
class RememberedMatchTextMaker {
public:
    explicit RememberedMatchTextMaker(uint32_t seed) : m_random(seed) {}

    std::u16string Text() {
        switch (Below(8)) {
            case 0: return Constant();
            case 1: return u"=" + Expression(0) + (Below(10) == 0 ? u")" : u"");
            default: return u"=" + Expression(0);
        }
    }

private:
    uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_random); }
    std::u16string Pick(std::initializer_list<std::u16string> choices) {
        return *(choices.begin() + Below(uint32_t(choices.size())));
    }
    std::u16string Digits(uint32_t count) {
        std::u16string digits;
        for (uint32_t i = 0; i < count; ++i) digits += char16_t(u'0' + Below(10));
        return digits;
    }
    std::u16string Row() {
        if (Below(12) == 0) return u"0" + Digits(1 + Below(3));
        if (Below(12) == 0) return u"1048577";
        return std::u16string(1, char16_t(u'1' + Below(9))) + Digits(Below(6));
    }
    std::u16string Column() {
        std::u16string letters;
        for (uint32_t i = 0, n = 1 + Below(3); i < n; ++i) letters += char16_t((Below(2) ? u'A' : u'a') + Below(26));
        return letters;
    }
    std::u16string Reference() {
        std::u16string reference = (Below(3) == 0 ? u"$" : u"") + Column() + (Below(3) == 0 ? u"$" : u"") + Row();
        switch (Below(6)) {
            case 0: return u"Data!" + reference;
            case 1: return u"'It''s here'!" + reference;
            case 2: return u"Sheet" + Digits(1) + u"!" + reference;
            default: return reference;
        }
    }
    std::u16string Constant() {
        switch (Below(10)) {
            case 0: return Digits(1 + Below(6));
            case 1: return Digits(1 + Below(3)) + u"." + Digits(1 + Below(3));
            case 2: return Digits(1 + Below(2)) + u"e" + Pick({u"", u"+", u"-"}) + Digits(1 + Below(2));
            case 3: return Digits(1 + Below(3)) + u"%";
            case 4: return u"$" + Digits(1 + Below(4));
            case 5: return Digits(1 + Below(2)) + u"/" + Digits(1 + Below(2)) + u"/" + Digits(Below(2) ? 2 : 4);
            case 6: return Digits(1 + Below(2)) + u":" + Digits(2) + Pick({u"", u" am", u"pm", u":" + Digits(2)});
            case 7: return u"item" + Digits(1 + Below(4));
            case 8: return Pick({u"TRUE", u"false", u"#DIV/0!", u"#N/A"});
            default: return u"A" + Row() + u" text";
        }
    }
    std::u16string Operand(uint32_t depth) {
        switch (Below(depth > 3 ? 4 : 8)) {
            case 0: return Reference();
            case 1: return Reference() + u":" + Reference();
            case 2: return Digits(1 + Below(4)) + Pick({u"", u".5", u"%", u"e3"});
            case 3: return u"\"" + Pick({u"A1", u"B$2:C3", u"=1+2", u"x\"\"9", u""}) + Digits(Below(2)) + u"\"";
            case 4:
                return Pick({u"SUM", u"VLOOKUP", u"LOG10", u"ATAN2", u"IF", u"Total" + Digits(1)}) + u"(" +
                       Arguments(depth + 1) + u")";
            case 5: return u"(" + Expression(depth + 1) + u")";
            case 6: return u"{" + Digits(1) + u"," + Digits(2) + u";" + Digits(1) + u",\"a1\"}";
            default: return Pick({u"-", u"+"}) + Operand(depth + 1);
        }
    }
    std::u16string Arguments(uint32_t depth) {
        std::u16string arguments = Expression(depth);
        for (uint32_t i = 0, n = Below(3); i < n; ++i) arguments += u"," + Expression(depth);
        return arguments;
    }
    std::u16string Expression(uint32_t depth) {
        std::u16string expression = Operand(depth);
        for (uint32_t i = 0, n = Below(3); i < n && depth < 4; ++i)
            expression += Pick({u"+", u"-", u"*", u"/", u"^", u"&", u"=", u"<>", u"<=", u" + "}) + Operand(depth);
        return expression;
    }

    std::mt19937 m_random;
};

// The same text with every digit from 1 to 9 changed for another from 1 to 9: the same shape.
std::u16string rememberedMatchSibling(const std::u16string& text, std::mt19937& random) {
    std::u16string sibling = text;
    for (char16_t& c : sibling) {
        if (c >= u'1' && c <= u'9') c = char16_t(u'1' + (c - u'1' + 1 + random() % 8) % 9);
    }
    return sibling;
}

// Where two result trees first differ, or empty when they are the same. A leaf's unit is compared
// only where it is no digit from 1 to 9: a reused tree keeps the first text's there.
std::string rememberedMatchDifference(const BNFResult* got, const BNFResult* want, const std::u16string& text) {
    if (!got || !want) return got == want ? "" : "one tree is missing";
    if (got->m_pNode != want->m_pNode || got->m_uiFirst != want->m_uiFirst || got->m_uiAfter != want->m_uiAfter ||
        got->GetSubResultCount() != want->GetSubResultCount()) {
        return "node or span differs at " + std::to_string(want->m_uiFirst);
    }
    const bool digit = want->m_c >= u'1' && want->m_c <= u'9';
    if (!digit && got->m_c != want->m_c) return "unit differs at " + std::to_string(want->m_uiFirst);
    for (size_t i = 0; i < want->GetSubResultCount(); ++i) {
        std::string difference = rememberedMatchDifference(got->GetSubResult(i), want->GetSubResult(i), text);
        if (!difference.empty()) return difference;
    }
    return "";
}

class RememberedMatchTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        // The texts name these sheets; a grammar of its own for the test.
        for (const char16_t* name : {u"Sheet1", u"Data", u"It's here"})
            book->CreateEmptyWorksheet(String::literal(name));
        sheet = book->FindWorksheetByIndex(0);
        BNFHelper::Reset();
    }
    void TearDown() override {
        BNFHelper::Reset();
        SpreadsheetTest::TearDown();
    }
    // What a typed text becomes, as the cell prints it back and its kind.
    std::u16string Parsed(const std::u16string& text) {
        Ref<CellBase> value = BNFHelper::CellFromText(sheet, String::create(text), nullptr);
        auto* cell = cast<Cell>(value.get());
        if (!cell) return u"<none>";
        Ref<String> edit = cell->GetEditString(true);
        return std::u16string(1, char16_t(u'0' + cell->GetCellType())) + u":" + (edit ? edit->u16() : u"<null>");
    }

    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet;
};

TEST_F(RememberedMatchTest, ATreeReusedBySiblingTextEqualsAFreshMatch) {
    RememberedMatchTextMaker maker(20261214);
    std::mt19937 random(7);
    BNFNode* root = BNFHelper::SetupBNF();
    size_t reused = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::u16string text = maker.Text();
        const std::u16string sibling = rememberedMatchSibling(text, random);
        Ref<BNFResult> first = BNFBaseHelper::MatchText(root, String::create(sibling));
        Ref<BNFResult> got = BNFBaseHelper::MatchText(root, String::create(text));
        Ref<BNFResult> want = BNFBaseHelper::MatchTextAfresh(root, String::create(text));
        if (got && got.get() == first.get()) ++reused;
        EXPECT_EQ(rememberedMatchDifference(got.get(), want.get(), text), "") << tsr::testing::U8(text.c_str());
    }
    // The texts must have reached the remembered trees for the comparison to mean anything.
    EXPECT_GT(reused, 1000u);
}

TEST_F(RememberedMatchTest, ACellParsedAfterItsSiblingIsTheCellAFreshParseMakes) {
    RememberedMatchTextMaker maker(1214);
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        const std::u16string text = maker.Text();
        Parsed(rememberedMatchSibling(text, random));
        const std::u16string reused = Parsed(text);
        // A new grammar remembers nothing.
        BNFHelper::Reset();
        EXPECT_EQ(reused, Parsed(text)) << tsr::testing::U8(text.c_str());
    }
}

TEST(RememberedMatchGrammarTest, GrammarsThatTellDigitsApartAreMatchedAfresh) {
    auto single = [](auto add) {
        Ref<BNFNode> node = make<BNFNode>(u"N", BNFNode::NodeTypeSingle, false);
        add(node.get());
        return node;
    };
    const std::vector<std::pair<const char*, Ref<BNFNode>>> grammars = {
        {"char", single([](BNFNode* n) { n->AddCharSubNode(u'5', false); })},
        {"range", single([](BNFNode* n) { n->AddCharRangeSubNode(u'0', u'5', false); })},
        {"one of", single([](BNFNode* n) { n->AddOneOfSubNode(String::literal(u"a5"), false); })},
        {"text", single([](BNFNode* n) { n->AddTextSubNode(String::literal(u"5")); })},
    };
    for (const auto& [name, grammar] : grammars) {
        EXPECT_TRUE(BNFBaseHelper::MatchText(grammar.get(), String::literal(u"5"))) << name;
        EXPECT_FALSE(BNFBaseHelper::MatchText(grammar.get(), String::literal(u"7"))) << name;
    }
    // Leaves that read every digit alike let the tree be reused.
    Ref<BNFNode> digits = single([](BNFNode* n) { n->AddCharRangeSubNode(u'0', u'9', false); });
    Ref<BNFResult> first = BNFBaseHelper::MatchText(digits.get(), String::literal(u"5"));
    EXPECT_EQ(BNFBaseHelper::MatchText(digits.get(), String::literal(u"7")).get(), first.get());
    // "0" is another shape: a tree of its own.
    Ref<BNFResult> zero = BNFBaseHelper::MatchText(digits.get(), String::literal(u"0"));
    EXPECT_TRUE(zero && zero.get() != first.get());
}

TEST(RememberedMatchGrammarTest, AnEditedGrammarIsMatchedAnew) {
    Ref<BNFNode> letters = make<BNFNode>(u"L", BNFNode::NodeTypeOneOf, false);
    letters->AddCharSubNode(u'a', false);
    EXPECT_FALSE(BNFBaseHelper::MatchText(letters.get(), String::literal(u"b")));
    letters->AddCharSubNode(u'b', false);
    EXPECT_TRUE(BNFBaseHelper::MatchText(letters.get(), String::literal(u"b")));
}

}  // namespace
}  // namespace tsr
