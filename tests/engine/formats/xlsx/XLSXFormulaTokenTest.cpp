// The formula tokenizer of the cell level: where it cuts a formula and what kind each token has,
// the replacement of a token's text, and the token accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXCell.h"
#include "engine/formats/xlsx/XLSXFormulaToken.h"
#include "tests/engine/formats/xlsx/XLSXCellTestSupport.h"

namespace tsr {
namespace {

using Token = XLSXFormulaToken;

// "text@offset:kind" for each token, the kind as GetType reports it.
std::vector<std::string> DescribeTokens(MutableArray* tokens) {
    // The kind is asked for through GetType rather than read from m_iType, because GetType stores
    // the kind it reports. Describing a token therefore also settles its m_iType.
    std::vector<std::string> described;
    for (Object* object : *tokens) {
        Token* token = cast<Token>(object);
        // A placeholder keeps the later tokens at their own positions, so a wrong object shows up
        // as one differing entry in the compared lists.
        if (!token) {
            described.push_back("<not a token>");
            continue;
        }
        described.push_back(tsr::testing::Utf8(token->GetString()) + "@" + std::to_string(token->m_uiOffset) + ":" +
                            std::to_string(token->GetType()));
    }
    return described;
}

std::vector<std::string> Tokenize(const std::u16string& formula) {
    Ref<MutableArray> tokens = MutableArray::create();
    XLSXCell::TokenizeFormula(String::create(formula), tokens);
    return DescribeTokens(tokens);
}

TEST(XLSXFormulaTokenizer, CutsFormulasIntoTokensOfTheirKinds) {
    // Offsets count UTF-16 units from the start of the formula. In SUM(A1:B3)*2 the bracket stands
    // at 3, so A1 starts at 4 and B3, after the colon at 6, starts at 7. Operators and punctuation
    // report 100, the kind the accessor test below knows as kTokenCharacter.
    struct Case {
        const char* name;
        std::u16string formula;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"function over a range",
         u"SUM(A1:B3)*2",
         {"SUM@0:4", "(@3:100", "A1@4:1", ":@6:100", "B3@7:1", ")@9:100", "*@10:100", "2@11:3"}},
        {"sheet name before the separator, a decimal number in three tokens",
         u"Sheet1!C4+1.5",
         {"Sheet1@0:4", "!@6:5", "C4@7:1", "+@9:100", "1@10:3", ".@11:100", "5@12:3"}},
        {"an absolute reference holds no reference token", u"$A$1", {"$@0:100", "A@1:4", "$@2:100", "1@3:3"}},
        {"blanks: the first emits A1, the second the plus", u"A1 + C2", {"A1@0:1", "+@3:100", "C2@5:1"}},
        {"a blank after a closing quote emits an empty token",
         u"\"ab\" & A1",
         {"\"ab\"@0:2", "@4:0", "&@5:100", "A1@7:1"}},
        {"a function name with digits reads as a reference",
         u"LOG10(A1)",
         {"LOG10@0:1", "(@5:100", "A1@6:1", ")@8:100"}},
        {"lower case is a reference too", u"a1", {"a1@0:1"}},
        {"a leading separator has nothing before it to change", u"!A1", {"!@0:5", "A1@1:1"}},
        {"blanks, commas and operators inside a string stay in it",
         u"IF(A1>0,\"x, y+\",B2)",
         {"IF@0:4", "(@2:100", "A1@3:1", ">@5:100", "0@6:3", ",@7:100", "\"x, y+\"@8:2", ",@15:100", "B2@16:1",
          ")@18:100"}},
        {"an unterminated string runs to the end with the kind before it",
         u"A1&\"ab",
         {"A1@0:1", "&@2:100", "\"ab@3:0"}},
        {"a letter after a digit makes a name; a digit after it a reference again",
         u"1E5+2B",
         {"1E5@0:1", "+@3:100", "2B@4:4"}},
        {"letters of other scripts are letters", u"\u00C4B1*2", {"\u00C4B1@0:1", "*@3:100", "2@4:3"}},
        {"digits of other scripts are no digits", u"A\u0661", {"A@0:4", "\u0661@1:100"}},
        {"an em space is white space", u"A1\u2003+B2", {"A1@0:1", "+@3:100", "B2@4:1"}},
        {"leading and repeated blanks emit nothing", u"  A1  ", {"A1@2:1"}},
        {"nothing to cut", u"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        // The expected text goes through the engine's own string and back, so both sides of the
        // comparison have had the same UTF-8 conversion. This matters for the cases with letters
        // and digits outside ASCII.
        for (const std::string& token : c.tokens) expected.push_back(String::fromUTF8(token)->toUTF8());
        EXPECT_EQ(Tokenize(c.formula), expected) << c.name;
    }
}

TEST(XLSXFormulaTokenizer, TokensShareTheFormulaAndAppendToTheArray) {
    Ref<MutableArray> tokens = MutableArray::create();
    // A token already in the array must survive: the count of 4 below is this one plus A1, the
    // plus sign and B2.
    tokens->addObject(make<Token>(u"X"_s, 0, 1));
    Ref<MutableString> formula = MutableString::create(u"A1+B2");
    XLSXCell::TokenizeFormula(formula, tokens);
    ASSERT_EQ(tokens->count(), 4u);
    // A change of the caller's text does not move under the tokens.
    formula->appendString(u"+C3"_s);
    // The text is first asked for after the append, so it is cut now, at offset 3 with length 2,
    // from the formula the token holds.
    Token* last = cast<Token>(tokens->lastObject());
    EXPECT_EQ(tsr::testing::Text(last->GetFormula()), u"A1+B2");
    EXPECT_EQ(tsr::testing::Text(last->GetString()), u"B2");
}

TEST(XLSXFormulaToken, AccessorsKeepTheirAnswers) {
    Ref<String> formula = u"A1+B2"_s;
    // Without a kind argument the token starts as kTokenOther, and the first GetType looks at its
    // text, here the plus sign at offset 2.
    Token plus(formula, 2, 1);
    EXPECT_EQ(plus.m_iType, Token::kTokenOther);
    EXPECT_EQ(plus.GetType(), Token::kTokenCharacter);
    EXPECT_EQ(plus.m_iType, Token::kTokenCharacter) << "the reported kind is stored";

    Token reference(formula, 3, 2, Token::kTokenReference);
    EXPECT_EQ(tsr::testing::Text(reference.GetString()), u"B2");
    // Offset 3 and length 2 would give C9 in the new formula. B2 comes back because GetString had
    // already cut and cached it before SetFormula.
    reference.SetFormula(u"A1+C9"_s);
    EXPECT_EQ(tsr::testing::Text(reference.GetString()), u"B2") << "the text is cut once and kept";
    // SetString replaces the cached text and the length together, here from 2 to 4, while the
    // formula is left alone.
    reference.SetString(u"B100"_s);
    EXPECT_EQ(reference.m_uiLength, 4u);
    EXPECT_EQ(tsr::testing::Text(reference.GetString()), u"B100");

    // Offset 5 is just past the five characters of the formula, and with length 0 it is a valid
    // token with empty text.
    Token empty(formula, 5, 0);
    EXPECT_EQ(empty.GetType(), Token::kTokenOther);
    EXPECT_EQ(tsr::testing::Text(empty.GetString()), u"");
    // The token starts inside the formula but would end at 11, beyond its 5 characters. The answer
    // is empty text, not the one character that is there.
    Token pastTheEnd(formula, 4, 7);
    EXPECT_EQ(tsr::testing::Text(pastTheEnd.GetString()), u"");
}

struct ReplacedFormula {
    std::string formula;
    std::vector<std::string> tokens;
    std::string written;
};

// The formula is pasted into the XML as it stands, so a caller must escape it. The index counts
// tokens from 0, operators and brackets included.
ReplacedFormula ReplaceToken(const char* formula, uint32_t index, const String* text) {
    const std::string xml = std::string("<c r=\"A1\"><f>") + formula + "</f><v>0</v></c>";
    tsr::testing::ParsedXLSXCell parsed(xml.c_str());
    // The array is fetched before the replacement, so what is described afterwards shows that the
    // cell changed these tokens in place.
    MutableArray* tokens = parsed.cell->GetFormulaTokens();
    parsed.cell->ReplaceFormulaToken(index, text);
    ReplacedFormula result{tsr::testing::Utf8(parsed.cell->GetFormulaInfo()->GetformulaText()), DescribeTokens(tokens),
                           parsed.written()};
    for (Object* object : *tokens) {
        EXPECT_EQ(tsr::testing::Utf8(cast<Token>(object)->GetFormula()), result.formula)
            << "every token points into the new formula";
    }
    return result;
}

TEST(XLSXCellReplaceFormulaToken, ReplacesTheTextAndMovesLaterTokens) {
    // Token 4 is B3. Its new text is one character longer, so the tokens after it move by one: the
    // bracket from 9 to 10, the star to 11 and the 2 to 12.
    const ReplacedFormula longer = ReplaceToken("SUM(A1:B3)*2", 4, u"B13"_s);
    EXPECT_EQ(longer.formula, "SUM(A1:B13)*2");
    EXPECT_EQ(longer.tokens, (std::vector<std::string>{"SUM@0:4", "(@3:100", "A1@4:1", ":@6:100", "B13@7:1", ")@10:100",
                                                       "*@11:100", "2@12:3"}));
    EXPECT_EQ(longer.written, "<c r=\"A1\"><f>SUM(A1:B13)*2</f><v>0</v></c>");

    // Going from three characters to one moves the later tokens back by two. C still reports the
    // kind of A10, although a lone letter cut by the tokenizer has kind 4.
    const ReplacedFormula shorter = ReplaceToken("A10+B2", 0, u"C"_s);
    EXPECT_EQ(shorter.formula, "C+B2");
    EXPECT_EQ(shorter.tokens, (std::vector<std::string>{"C@0:1", "+@1:100", "B2@2:1"}));

    const ReplacedFormula last = ReplaceToken("A1+B2", 2, u"Sheet2!B2"_s);
    EXPECT_EQ(last.formula, "A1+Sheet2!B2");
    EXPECT_EQ(last.tokens, (std::vector<std::string>{"A1@0:1", "+@2:100", "Sheet2!B2@3:1"}))
        << "other tokens keep their cached texts; the replaced one is not cut again";

    // The parser turns the entity into a plain ampersand, so token 2 is B2. The formula in memory
    // holds the raw characters, and escaping happens again when the cell is written.
    const ReplacedFormula escaped = ReplaceToken("A1&amp;B2", 2, u"\"<&>\""_s);
    EXPECT_EQ(escaped.formula, "A1&\"<&>\"");
    EXPECT_EQ(escaped.written, "<c r=\"A1\"><f>A1&amp;&quot;&lt;&amp;&gt;&quot;</f><v>0</v></c>");

    // A1+B2 has tokens 0 to 2, so index 3 is the first one out of range and must change nothing.
    const ReplacedFormula outOfRange = ReplaceToken("A1+B2", 3, u"X"_s);
    EXPECT_EQ(outOfRange.formula, "A1+B2");
    EXPECT_EQ(outOfRange.written, "<c r=\"A1\"><f>A1+B2</f><v>0</v></c>");
}

}  // namespace
}  // namespace tsr
