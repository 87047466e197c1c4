// The cell wrapper of a worksheet part: its column, style index, value by value type, formula
// description and error value, over `c` elements parsed from text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xlsx/FormulaInfo.h"
#include "engine/formats/xlsx/XLSXCell.h"
#include "tests/engine/formats/xlsx/XLSXCellTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::ParsedXLSXCell;

// The sentinel for "no such number", shared by column and style index below, so that 0 stays a
// real answer for both.
constexpr uint32_t kNone = XLSXCell::kNone;

// Column letters are a base 26 number with A as 1, and the index is one less. AB is 1*26+2 = 28,
// so 27. XFD is 24*676+6*26+4 = 16384, so 16383, the last column a sheet has; XFE is the next and
// reads as kNone. A missing `r` gives 0, while an `r` that is there but empty or malformed gives
// kNone.
TEST(XLSXCell, ColumnIndexFromTheReference) {
    struct Case {
        const char* xml;
        uint32_t column;
    };
    const Case cases[] = {
        {"<c r=\"C5\"/>", 2},
        {"<c r=\"AB3\"/>", 27},
        {"<c/>", 0},
        {"<c r=\"XFD1048576\"/>", 16383},
        // References no sheet has read as absent rather than as a column or row past the sheet.
        {"<c r=\"XFE1\"/>", kNone},
        {"<c r=\"A0\"/>", kNone},
        {"<c r=\"A1048577\"/>", kNone},
        {"<c r=\"A99999999999999\"/>", kNone},
        {"<c r=\"ZZZZZZZZZZZZZZ1\"/>", kNone},
        {"<c r=\"$A$1\"/>", kNone},
        {"<c r=\"1A\"/>", kNone},
        {"<c r=\"\"/>", kNone},
    };
    for (const Case& c : cases) {
        ParsedXLSXCell parsed(c.xml);
        EXPECT_EQ(parsed.cell->GetColumnIndex(), c.column) << c.xml;
    }

    // The reference alone would give 2, so the 7 can come from nothing but the setter.
    ParsedXLSXCell given("<c r=\"C5\"/>");
    given.cell->SetColumnIndex_(7);
    EXPECT_EQ(given.cell->GetColumnIndex(), 7u) << "a column the row wrapper set is not read again";
}

// Reading stops at 2147483647: one more, or a number with too many digits, gives kNone, as does a
// negative one. Text is not refused in the same way. The leading digits count, so "12px" is 12 and
// "abc", which has none, is 0.
TEST(XLSXCell, StyleIndexReadAndWritten) {
    struct Case {
        const char* xml;
        uint32_t style;
    };
    const Case cases[] = {
        {"<c r=\"A1\" s=\"3\"/>", 3},
        {"<c r=\"A1\"/>", kNone},
        {"<c r=\"A1\" s=\"0\"/>", 0},
        {"<c r=\"A1\" s=\"2147483647\"/>", 2147483647},
        {"<c r=\"A1\" s=\"2147483648\"/>", kNone},
        {"<c r=\"A1\" s=\"99999999999999999999\"/>", kNone},
        {"<c r=\"A1\" s=\"-1\"/>", kNone},
        {"<c r=\"A1\" s=\"abc\"/>", 0},
        {"<c r=\"A1\" s=\"12px\"/>", 12},
    };
    for (const Case& c : cases) {
        ParsedXLSXCell parsed(c.xml);
        EXPECT_EQ(parsed.cell->GetStyleIndex(), c.style) << c.xml;
    }

    // A new `s` goes behind the attributes already there, a second write replaces its value, and
    // kNone takes the attribute out. The number is written as unsigned: 4000000000 does not turn
    // negative, though it is above what the reader takes from text.
    ParsedXLSXCell parsed("<c r=\"A1\" t=\"s\"><v>0</v></c>");
    parsed.cell->SetStyleIndex(7);
    EXPECT_EQ(parsed.written(), "<c r=\"A1\" t=\"s\" s=\"7\"><v>0</v></c>");
    parsed.cell->SetStyleIndex(4000000000u);
    EXPECT_EQ(parsed.written(), "<c r=\"A1\" t=\"s\" s=\"4000000000\"><v>0</v></c>");
    parsed.cell->SetStyleIndex(kNone);
    EXPECT_EQ(parsed.written(), "<c r=\"A1\" t=\"s\"><v>0</v></c>") << "no style index is no `s`, not \"-1\"";
    EXPECT_EQ(parsed.cell->GetStyleIndex(), kNone);
}

// The value type in `t` decides where the text comes from: `v` as it stands for numbers, errors
// and formula strings, the caller's lookup for shared strings, `is` for inline ones. Numbers are
// not reformatted, so "-2E3" stays "-2E3". A boolean has a text even without `v`, while the other
// types without their element have no value.
TEST(XLSXCell, ValueTextByValueType) {
    struct Case {
        const char* name;
        const char* xml;
        const char* text;  // null: no value
    };
    const Case cases[] = {
        {"number without a type", "<c r=\"A1\"><v>1.5</v></c>", "1.5"},
        {"number typed n", "<c r=\"A1\" t=\"n\"><v>-2E3</v></c>", "-2E3"},
        {"shared string", "<c r=\"A1\" t=\"s\"><v>1</v></c>", "second"},
        {"shared string index past the table", "<c r=\"A1\" t=\"s\"><v>7</v></c>", nullptr},
        {"shared string index past 32 bits", "<c r=\"A1\" t=\"s\"><v>99999999999</v></c>", nullptr},
        {"negative shared string index", "<c r=\"A1\" t=\"s\"><v>-1</v></c>", nullptr},
        {"inline string", "<c r=\"A1\" t=\"inlineStr\"><is><t>Hi &amp; bye</t></is></c>", "Hi & bye"},
        {"inline string of runs, phonetic run left out",
         "<c r=\"A1\" t=\"inlineStr\"><is><r><t>日本</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> 語</t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>ニホン</t></rPh><phoneticPr fontId=\"1\"/></is></c>",
         "日本 語"},
        {"inline string without `is`", "<c r=\"A1\" t=\"inlineStr\"><v>ignored</v></c>", nullptr},
        {"boolean true", "<c r=\"A1\" t=\"b\"><v>1</v></c>", "TRUE"},
        {"boolean false", "<c r=\"A1\" t=\"b\"><v>0</v></c>", "FALSE"},
        {"boolean without a value", "<c r=\"A1\" t=\"b\"/>", "FALSE"},
        {"error", "<c r=\"A1\" t=\"e\"><v>#REF!</v></c>", "#REF!"},
        {"string result of a formula", "<c r=\"A1\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>", "ab"},
        {"no value", "<c r=\"A1\" s=\"2\"/>", nullptr},
        {"elements in the cell's own prefix",
         "<x:c xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"A1\" "
         "t=\"inlineStr\"><x:is><x:t>p</x:t></x:is></x:c>",
         "p"},
        {"a value in another prefix is not the cell's", "<c r=\"A1\"><y:v xmlns:y=\"urn:y\">3</y:v></c>", nullptr},
    };
    // The cell holds no string table itself and gets its texts through this callback. Index 1
    // answers "second"; index 7 answers null, which must come out as no value and not as an empty
    // text.
    const std::vector<std::u16string> table = {u"first", u"second"};
    auto lookup = [&](uint32_t index) -> Ref<String> {
        return index < table.size() ? String::create(table[index]) : nullptr;
    };
    for (const Case& c : cases) {
        ParsedXLSXCell parsed(c.xml);
        const Ref<String> text = parsed.cell->GetValueText(lookup);
        // Null is checked apart from the text comparison, because no value and an empty value are
        // different answers.
        if (!c.text) {
            EXPECT_FALSE(text) << c.name << ": " << tsr::testing::Utf8(text.get());
        } else {
            EXPECT_EQ(tsr::testing::Utf8(text.get()), c.text) << c.name;
        }
    }
}

// The type name is matched by case, so "Shared" falls back to normal, as a missing `t` does. A
// cell that merely joins a shared formula by its `si` reports an empty text and range: the
// description covers this element alone and does not fetch the formula from the cell that defines
// it. Entities are resolved, so `&lt;` arrives as "<".
TEST(XLSXCell, FormulaDescriptionReadOnce) {
    struct Case {
        const char* xml;
        int32_t type;
        const char* ref;
        const char* text;
    };
    const Case cases[] = {
        {"<c r=\"A1\"><f>SUM(A2:A3)</f><v>3</v></c>", FormulaInfo::kFormulaNormal, "", "SUM(A2:A3)"},
        {"<c r=\"A1\"><f t=\"shared\" ref=\"A1:A4\" si=\"0\">B1*2</f></c>", FormulaInfo::kFormulaShared, "A1:A4",
         "B1*2"},
        {"<c r=\"A2\"><f t=\"shared\" si=\"0\"/></c>", FormulaInfo::kFormulaShared, "", ""},
        {"<c r=\"A1\"><f t=\"array\" ref=\"A1:B2\">A3:B4*2</f></c>", FormulaInfo::kFormulaArray, "A1:B2", "A3:B4*2"},
        {"<c r=\"A1\"><f t=\"dataTable\" ref=\"B2:C3\" dt2D=\"1\"/></c>", FormulaInfo::kFormulaDataTable, "B2:C3", ""},
        {"<c r=\"A1\"><f t=\"normal\">1</f></c>", FormulaInfo::kFormulaNormal, "", "1"},
        {"<c r=\"A1\"><f t=\"Shared\">1</f></c>", FormulaInfo::kFormulaNormal, "", "1"},
        {"<c r=\"A1\" t=\"str\"><f>A2&amp;\"&lt;x&gt;\"</f></c>", FormulaInfo::kFormulaNormal, "", "A2&\"<x>\""},
        {"<x:c xmlns:x=\"urn:main\" r=\"A1\"><x:f>A2</x:f></x:c>", FormulaInfo::kFormulaNormal, "", "A2"},
    };
    for (const Case& c : cases) {
        ParsedXLSXCell parsed(c.xml);
        FormulaInfo* info = parsed.cell->GetFormulaInfo();
        // Must stop the test on null, as the lines below go through the pointer.
        ASSERT_TRUE(info) << c.xml;
        EXPECT_EQ(info->Gettype(), c.type) << c.xml;
        EXPECT_EQ(tsr::testing::Utf8(info->Getref()), c.ref) << c.xml;
        EXPECT_EQ(tsr::testing::Utf8(info->GetformulaText()), c.text) << c.xml;
        EXPECT_EQ(parsed.cell->GetFormulaInfo(), info) << "made once";
        // In each case `f` is the first child, so the tag must be that very element of the tree
        // and not a copy.
        EXPECT_EQ(parsed.cell->GetFormulaXMLTag(), parsed.tag()->GetSubTag(0)) << c.xml;
    }

    // An `f` from a foreign namespace counts as no formula. Description and tag are then null, but
    // the token array is there and empty, so a caller may loop over it without a null check.
    for (const char* xml : {"<c r=\"A1\"><v>1</v></c>", "<c r=\"A1\"><g:f xmlns:g=\"urn:g\">A2</g:f></c>"}) {
        ParsedXLSXCell parsed(xml);
        EXPECT_FALSE(parsed.cell->GetFormulaInfo()) << xml;
        EXPECT_FALSE(parsed.cell->GetFormulaXMLTag()) << xml;
        ASSERT_TRUE(parsed.cell->GetFormulaTokens()) << xml;
        EXPECT_EQ(parsed.cell->GetFormulaTokens()->count(), 0u) << xml;
    }
}

// The eight tokens are Sheet1, !, B2, +, LOG10, (, C3 and ). LOG10 has the shape of a cell, column
// LOG and row 10, and the bracket after it does not change its type, so the type alone does not
// tell a function from a cell.
TEST(XLSXCell, FormulaTokensCutOnceFromTheDescription) {
    ParsedXLSXCell parsed("<c r=\"A1\"><f>Sheet1!B2+LOG10(C3)</f></c>");
    MutableArray* tokens = parsed.cell->GetFormulaTokens();
    ASSERT_EQ(tokens->count(), 8u);
    EXPECT_EQ(cast<XLSXFormulaToken>(tokens->objectAtIndex(0))->GetType(), XLSXFormulaToken::kTokenName);
    EXPECT_EQ(cast<XLSXFormulaToken>(tokens->objectAtIndex(1))->GetType(), XLSXFormulaToken::kTokenSheetSeparator);
    EXPECT_EQ(cast<XLSXFormulaToken>(tokens->objectAtIndex(4))->GetType(), XLSXFormulaToken::kTokenReference)
        << "LOG10 reads as a reference";
    EXPECT_EQ(parsed.cell->GetFormulaTokens(), tokens);
}

// `t` becomes "e" whether it was there or not, and the text of `v` is replaced. The formula and
// the style index stay as they were.
TEST(XLSXCell, ErrorValueSetsTheTypeAndAnExistingValue) {
    ParsedXLSXCell withValue("<c r=\"B2\" s=\"1\"><f>A1/0</f><v>3</v></c>");
    withValue.cell->SetErrorValue(u"#DIV/0!"_s);
    EXPECT_EQ(withValue.written(), "<c r=\"B2\" s=\"1\" t=\"e\"><f>A1/0</f><v>#DIV/0!</v></c>");

    ParsedXLSXCell typed("<c r=\"B2\" t=\"n\"><v>3</v></c>");
    typed.cell->SetErrorValue(u"#REF!"_s);
    EXPECT_EQ(typed.written(), "<c r=\"B2\" t=\"e\"><v>#REF!</v></c>");

    // Without a `v` none is made: the type changes and the text #REF! is not written.
    ParsedXLSXCell withoutValue("<c r=\"B2\"><f>A1</f></c>");
    withoutValue.cell->SetErrorValue(u"#REF!"_s);
    EXPECT_EQ(withoutValue.written(), "<c r=\"B2\" t=\"e\"><f>A1</f></c>");
}

TEST(FormulaInfo, StartsEmptyAndKeepsCopies) {
    Ref<FormulaInfo> info = make<FormulaInfo>();
    EXPECT_EQ(info->Gettype(), FormulaInfo::kFormulaNormal);
    EXPECT_EQ(tsr::testing::Utf8(info->GetformulaText()), "");
    EXPECT_EQ(tsr::testing::Utf8(info->Getref()), "");
    Ref<MutableString> text = MutableString::create(u"A1");
    info->SetformulaText(text);
    info->Setref(text);
    // The caller's string changes after both setters took it. Had they kept the same object, the
    // two getters would now answer "A1+1".
    text->append(u"+1");
    EXPECT_EQ(tsr::testing::Utf8(info->GetformulaText()), "A1");
    EXPECT_EQ(tsr::testing::Utf8(info->Getref()), "A1");
}

}  // namespace
}  // namespace tsr
