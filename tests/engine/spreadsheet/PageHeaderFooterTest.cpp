// A page header's or footer's code read into its three sections, the fields filled in.
#include "engine/spreadsheet/PageHeaderFooter.h"

#include <gtest/gtest.h>

#include <string>

namespace tsr {
namespace {

using PageHeaderFooter::Fields;
using PageHeaderFooter::Read;
using PageHeaderFooter::Section;
using PageHeaderFooter::Sections;

TEST(PageHeaderFooter, SectionsTakeTheirTextsWithTheFieldsFilledIn) {
    Fields fields;
    fields.page = 3;
    fields.pages = 12;
    fields.sheet = u"Costs";
    fields.file = u"book.xlsx";
    fields.date = u"01/03/2027";
    fields.time = u"07:31:40";
    struct Case {
        std::u16string code;
        std::u16string left, centre, right;
    };
    const Case cases[] = {
        {u"&LPage &P of &N&C&A&R&F", u"Page 3 of 12", u"Costs", u"book.xlsx"},
        // Text before any section code is the centre's; a section named again goes on.
        {u"plain &Rright&Lleft&R more", u"left", u"plain ", u"right more"},
        {u"&l&p&c&a&r&n", u"3", u"Costs", u"12"},
        {u"&D &T", u"", u"01/03/2027 07:31:40", u""},
        {u"fish && chips &&&P", u"", u"fish & chips &3", u""},
        // Faces, sizes, colours, pictures and the other effects leave nothing on the page.
        {u"&\"Arial,Bold\"&14Big&K00FF00green&G&U&S&X&Y&E&O&H&Zend", u"", u"Biggreenend", u""},
        {u"&KFF0000red&K01S020theme", u"", u"redtheme", u""},
        {u"line one\nline two", u"", u"line one\nline two", u""},
        // A code cut off at its end: a lone ampersand, an unclosed face, a short colour.
        {u"tail&", u"", u"tail", u""},
        {u"tail&\"Arial,Bold", u"", u"tail", u""},
        {u"tail&K12", u"", u"tail", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code.begin(), c.code.end()));
        const Sections sections = Read(c.code, fields);
        EXPECT_EQ(sections.left.text, c.left);
        EXPECT_EQ(sections.centre.text, c.centre);
        EXPECT_EQ(sections.right.text, c.right);
    }
    EXPECT_TRUE(Read(u"&G&K000000", fields).Empty());
}

TEST(PageHeaderFooter, EachSectionTakesTheFaceItsCodesAskFor) {
    struct Case {
        std::u16string code;
        float points;
        bool bold, italic;
    };
    const Case cases[] = {
        {u"plain", 0, false, false},
        {u"&14big", 14, false, false},
        {u"&8small &20large", 20, false, false},
        {u"&Bbold", 0, true, false},
        {u"&iitalic", 0, false, true},
        {u"&\"Arial,Bold Italic\"styled", 0, true, true},
        {u"&\"Times New Roman,Regular\"12", 0, false, false},
        // At most three digits make a size; the next are text.
        {u"&1234", 123, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code.begin(), c.code.end()));
        const Section centre = Read(c.code, Fields{}).centre;
        EXPECT_EQ(centre.points, c.points);
        EXPECT_EQ(centre.bold, c.bold);
        EXPECT_EQ(centre.italic, c.italic);
    }
    EXPECT_EQ(Read(u"&1234", Fields{}).centre.text, u"4");
    // A section's face is its own.
    const Sections sections = Read(u"&L&Bleft&Rright", Fields{});
    EXPECT_TRUE(sections.left.bold);
    EXPECT_FALSE(sections.right.bold);
}

// Text outside a section is the centre's: written so by name it reads the same.
TEST(PageHeaderFooter, TextOutsideASectionIsNamedTheCentres) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"&P", u"&C&P"},           {u"&LLeft&RRight", u"&LLeft&RRight"},
        {u"&cmiddle", u"&cmiddle"}, {u"Top&Rright", u"&CTop&Rright"},
        {u"&&L", u"&C&&L"},         {u"", u""}};
    for (const auto& [code, named] : cases) {
        EXPECT_EQ(PageHeaderFooter::WithNamedSections(code), named);
        const Sections before = Read(code, Fields{}), after = Read(named, Fields{});
        EXPECT_EQ(before.left.text, after.left.text);
        EXPECT_EQ(before.centre.text, after.centre.text);
        EXPECT_EQ(before.right.text, after.right.text);
    }
}

TEST(PageHeaderFooter, DatesAndTimesAreWrittenInFullFigures) {
    EXPECT_EQ(PageHeaderFooter::DateText(2027, 1, 3), u"01/03/2027");
    EXPECT_EQ(PageHeaderFooter::DateText(987, 12, 31), u"12/31/0987");
    EXPECT_EQ(PageHeaderFooter::TimeText(7, 5, 9), u"07:05:09");
    EXPECT_EQ(PageHeaderFooter::TimeText(23, 59, 59), u"23:59:59");
}

}  // namespace
}  // namespace tsr
