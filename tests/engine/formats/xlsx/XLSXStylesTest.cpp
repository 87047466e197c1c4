/*
 * Checks how XLSXStyles finds, reads, creates, copies and compares the entries of a styles part,
 * and how XLSXReaderWriter turns engine border codes into side elements and back. Most tests parse
 * kStylesXML into a tree and ask for entries by zero-based position in their group, or by numFmtId
 * for number formats, so adding an element to that text shifts the numbers the assertions rely on.
 * Wrapper objects answer getters from fields, and their setters also write into the XML tree, so
 * the order of reads and edits within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Borders.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"

namespace tsr {
namespace {

// The groups of a new package's styles part, with a custom number format, a fourth cell format
// and a border whose sides carry styles and colours.
constexpr char16_t kStylesXML[] =
    u"<styleSheet>"
    u"<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/>"
    u"<numFmt numFmtId=\"14\" formatCode=\"d&quot;x&quot;\"/></numFmts>"
    u"<fonts count=\"2\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font>"
    u"<font><b/><i val=\"0\"/><u val=\"double\"/><sz val=\"14.5\"/><name val=\"Arial\"/></font></fonts>"
    u"<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    u"<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    u"<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    u"<border><left style=\"hair\"><color rgb=\"FF00FF00\"/></left><right style=\"thick\"/>"
    u"<top style=\"bogus\"/><bottom style=\"\"/><diagonal/></border></borders>"
    u"<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    u"<cellXfs count=\"4\">"
    u"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    u"<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    u"<xf numFmtId=\"9\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    u"<xf numFmtId=\"164\" fontId=\"1\" fillId=\"1\" borderId=\"1\" xfId=\"0\" applyFont=\"0\" "
    u"applyAlignment=\"1\" applyProtection=\"1\" quotePrefix=\"1\">"
    u"<alignment horizontal=\"centerContinuous\" vertical=\"top\" wrapText=\"1\" indent=\"2\"/>"
    u"<protection hidden=\"1\"/></xf>"
    u"</cellXfs>"
    u"<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    u"</styleSheet>";

// Each call parses a tree of its own, so a test may edit its styles without affecting another
// test.
Ref<XLSXStyles> stylesFromXML(const char16_t* xml) { return tsr::testing::XLSXStylesFromXML(xml); }

// Null results become text, so a failed look-up shows as a mismatch in the report instead of a
// crash. An attribute that is present but empty gives "" and stays distinct from "<absent>".
std::string attributeOf(const XMLTag* tag, const char16_t* name) {
    if (!tag) return "<no element>";
    Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(name).get());
    return value ? value->toUTF8() : "<absent>";
}

std::string nameOf(const XMLTag* tag) { return tag ? tag->GetName_()->toUTF8() : "<no element>"; }

TEST(XLSXStylesTest, GroupElementsByIndexAndNumberFormatsById) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    EXPECT_EQ(attributeOf(styles->GetCellXF(1), u"numFmtId"), "14");
    EXPECT_EQ(attributeOf(styles->GetCellXF(3), u"numFmtId"), "164");
    // The group has four xf elements, so 3 is the last valid index and the first one past it gives
    // null.
    EXPECT_EQ(styles->GetCellXF(4), nullptr);
    EXPECT_EQ(attributeOf(styles->GetCellStyleXF(0), u"fontId"), "0");
    // cellStyleXfs and cellXfs both hold xf elements. Index 1 exists only in cellXfs, so null here
    // shows that the look-up stays inside its own group.
    EXPECT_EQ(styles->GetCellStyleXF(1), nullptr);
    EXPECT_EQ(attributeOf(styles->GetFill(1)->GetSubTag(0), u"patternType"), "gray125");
    EXPECT_EQ(attributeOf(styles->GetFont(1)->FindSubTag(String::literal(u"name").get(), 0), u"val"), "Arial");
    EXPECT_EQ(nameOf(styles->GetBorder(1)->GetSubTag(0)), "left");
    // Another item name of the same group finds nothing; a missing group neither.
    EXPECT_EQ(styles->GetStyleXMLTag(String::literal(u"cellXfs").get(), String::literal(u"font").get(), 0), nullptr);
    EXPECT_EQ(styles->GetStyleXMLTag(String::literal(u"dxfs").get(), String::literal(u"dxf").get(), 0), nullptr);

    // A custom id, and a built-in id that the part redefines; other built-in ids have no element.
    EXPECT_EQ(attributeOf(styles->GetNumFmt(164), u"formatCode"), "0.000");
    // The part spells this code with &quot; entities; the value read back has plain quotation
    // marks.
    EXPECT_EQ(attributeOf(styles->GetNumFmt(14), u"formatCode"), "d\"x\"");
    // Null does not mean that the id is unused: the third cell format refers to 9, yet no numFmt
    // element describes it.
    EXPECT_EQ(styles->GetNumFmt(9), nullptr);
    EXPECT_EQ(styles->GetNumFmt(0), nullptr);

    // Two kinds of nothing: cellXfs is there but empty, and numFmts is missing altogether. Both
    // must give null.
    Ref<XLSXStyles> bare = stylesFromXML(u"<styleSheet><cellXfs count=\"0\"/></styleSheet>");
    EXPECT_EQ(bare->GetNumFmt(14), nullptr);
    EXPECT_EQ(bare->GetCellXF(0), nullptr);
    // With no document assigned, look-ups give null, and so does creating an entry, since there is
    // no tree to put it in.
    Ref<XLSXStyles> none = make<XLSXStyles>(nullptr);
    EXPECT_EQ(none->GetCellXF(0), nullptr);
    EXPECT_EQ(none->GetNumFmt(164), nullptr);
    EXPECT_EQ(none->CreateXLSXXfStyle(), nullptr);
}

// The groups are indexed once; what is added to them later, and a tree put in place of the
// first, must still be found.
TEST(XLSXStylesTest, GroupIndexFollowsChangesToTheTree) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    XMLTag* root = styles->m_pXMLDocument->GetRootTag();
    XMLTag* cellXfs = root->FindSubTag(String::literal(u"cellXfs").get(), 0);
    // This miss is needed: it makes the look-up visit the group before it grows, so the next
    // expectation fails if an outdated index is used.
    ASSERT_EQ(styles->GetCellXF(4), nullptr);

    XMLTag* appended = cellXfs->CreateSubTag(String::literal(u"xf").get(), false);
    EXPECT_EQ(styles->GetCellXF(4), appended);
    // Inserting at position 0 moves every xf up by one, so the element appended before goes from
    // index 4 to index 5.
    XMLTag* inFront = cellXfs->CreateSubTagEx(String::literal(u"xf").get(), false, 0);
    EXPECT_EQ(styles->GetCellXF(0), inFront);
    EXPECT_EQ(styles->GetCellXF(5), appended);

    // A group that comes into being after a look-up found none.
    ASSERT_EQ(styles->GetStyleXMLTag(String::literal(u"dxfs").get(), String::literal(u"dxf").get(), 0), nullptr);
    XMLTag* dxf =
        root->CreateSubTag(String::literal(u"dxfs").get(), false)->CreateSubTag(String::literal(u"dxf").get(), false);
    EXPECT_EQ(styles->GetStyleXMLTag(String::literal(u"dxfs").get(), String::literal(u"dxf").get(), 0), dxf);

    // The same order of miss first, element second, now for the look-up by id, where a remembered
    // miss for 165 would show.
    ASSERT_EQ(styles->GetNumFmt(165), nullptr);
    XMLTag* numFmt = root->FindSubTag(String::literal(u"numFmts").get(), 0)
                         ->CreateSubTagWithAttribute(String::literal(u"numFmt").get(),
                                                     String::literal(u"numFmtId").get(), String::literal(u"165").get());
    EXPECT_EQ(styles->GetNumFmt(165), numFmt);

    styles->m_pXMLDocument = XMLHelper::ParseXML(String::literal(u"<styleSheet><cellXfs><xf numFmtId=\"7\"/>"
                                                                 u"</cellXfs></styleSheet>")
                                                     .get(),
                                                 false, false);
    // The new tree has one xf and no numFmts. Index 1 and format 164 existed only in the first
    // tree, so finding either would mean that the old index is still in use.
    EXPECT_EQ(attributeOf(styles->GetCellXF(0), u"numFmtId"), "7");
    EXPECT_EQ(styles->GetCellXF(1), nullptr);
    EXPECT_EQ(styles->GetNumFmt(164), nullptr);
}

// A wrapper starts with default fields, and the first getter fills them from the xf element.
// Fields that are read directly, such as m_bSetup, do not trigger that step, which is how the test
// sees the state before and after.
TEST(XLSXStylesTest, CellFormatReadsItsElementOnFirstUse) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    XLSXXfStyle* plain = styles->GetXLSXXfStyle(0);
    XLSXXfStyle* rich = styles->GetXLSXXfStyle(3);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(styles->GetXLSXXfStyle(4), nullptr);
    // These two checks must come before any getter call on this wrapper, because the first getter
    // sets m_bSetup and replaces the -1.
    EXPECT_FALSE(rich->m_bSetup);
    EXPECT_EQ(rich->m_iNumberFormatId, -1);

    EXPECT_EQ(rich->GetNumberFormatId(), 164);
    EXPECT_TRUE(rich->m_bSetup);
    // The font id is reported even though the element says applyFont="0"; unlike alignment and
    // protection, the id is not dropped when its flag is off.
    EXPECT_EQ(rich->GetFontId(), 1);
    // The apply flags have three states: 0 for an explicit "0", as applyFont has here, and -1 when
    // the attribute is missing, as applyBorder is.
    EXPECT_EQ(rich->m_b3ApplyFont, 0);
    EXPECT_EQ(rich->m_b3ApplyBorder, -1);
    EXPECT_EQ(rich->GetHorizontalAlignment(), kXLSXHorizontalCenterContinuous);
    EXPECT_EQ(rich->GetVerticalAlignment(), kXLSXVerticalTop);
    EXPECT_TRUE(rich->GetWrapText());
    EXPECT_EQ(rich->GetIndent(), 2u);
    EXPECT_EQ(rich->GetHidden(), 1);
    // The protection element has hidden but no locked, so locked stays at -1, meaning not stated,
    // which differs from a stated 0.
    EXPECT_EQ(rich->GetLocked(), -1);
    EXPECT_TRUE(rich->GetQuotePrefix());
    // This xf has no alignment or protection child, so the getters give the defaults: bottom for
    // vertical and -1 for hidden.
    EXPECT_EQ(plain->GetVerticalAlignment(), kXLSXVerticalBottom);
    EXPECT_EQ(plain->GetHidden(), -1);

    // Read once: a later change of the element is not seen.
    rich->m_pXMLStyleTag->SetAttribute(String::literal(u"fontId").get(), String::literal(u"9").get());
    EXPECT_EQ(rich->GetFontId(), 1);

    // Alignment and protection count only when their apply flags say so.
    Ref<XLSXStyles> off = stylesFromXML(
        u"<styleSheet><cellXfs><xf applyAlignment=\"0\"><alignment "
        u"horizontal=\"right\" vertical=\"center\"/><protection locked=\"0\"/></xf>"
        u"<xf applyAlignment=\"1\"><alignment horizontal=\"Right\" vertical=\"\"/>"
        u"</xf></cellXfs></styleSheet>");
    // The first xf has applyAlignment="0" and no applyProtection at all. Both cases leave the
    // children out of account, so right, center and locked="0" read as general, bottom and -1.
    EXPECT_EQ(off->GetXLSXXfStyle(0)->GetHorizontalAlignment(), kXLSXHorizontalGeneral);
    EXPECT_EQ(off->GetXLSXXfStyle(0)->GetVerticalAlignment(), kXLSXVerticalBottom);
    EXPECT_EQ(off->GetXLSXXfStyle(0)->GetLocked(), -1);
    // Names compare exactly: "Right" is no name of the table and leaves the code.
    EXPECT_EQ(off->GetXLSXXfStyle(1)->GetHorizontalAlignment(), kXLSXHorizontalGeneral);
    // An empty name is handled like an unknown one and leaves the default, bottom.
    EXPECT_EQ(off->GetXLSXXfStyle(1)->GetVerticalAlignment(), kXLSXVerticalBottom);
}

TEST(XLSXStylesTest, CellFormatSettersWriteBackIntoTheElement) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    XLSXXfStyle* xf = styles->GetXLSXXfStyle(3);
    XMLTag* tag = xf->m_pXMLStyleTag;
    // Setting an id writes two attributes. The element had borderId="1" and no applyBorder;
    // afterwards it has "5" and "1".
    xf->SetBorderId(5);
    EXPECT_EQ(attributeOf(tag, u"applyBorder"), "1");
    EXPECT_EQ(attributeOf(tag, u"borderId"), "5");
    // An id of -1 means no font of its own: applyFont is removed and fontId is written as "0",
    // while the field keeps -1. The getter and the element therefore differ on purpose after this
    // call.
    xf->SetFontId(-1);
    EXPECT_EQ(attributeOf(tag, u"applyFont"), "<absent>");
    EXPECT_EQ(attributeOf(tag, u"fontId"), "0");
    EXPECT_EQ(xf->GetFontId(), -1);
    // xfId has no apply flag to go with it, so this setter must write the one attribute and
    // nothing else.
    xf->SetXfId(2);
    EXPECT_EQ(attributeOf(tag, u"xfId"), "2");
    EXPECT_EQ(attributeOf(tag, u"applyXf"), "<absent>");

    // A new cell format gets its alignment child in front of the protection child.
    XLSXXfStyle* fresh = styles->CreateXLSXXfStyle();
    // The protection child is made first so that the position of the alignment child is really
    // tested; with no sibling it would be at index 0 in any case.
    fresh->m_pXMLStyleTag->CreateSubTag(String::literal(u"protection").get(), false);
    fresh->SetHorizontalAlignment(kXLSXHorizontalRight);
    fresh->SetVerticalAlignment(kXLSXVerticalCenter);
    fresh->SetWrapText(true);
    XMLTag* alignment = fresh->m_pXMLStyleTag->GetSubTag(0);
    EXPECT_EQ(nameOf(alignment), "alignment");
    EXPECT_EQ(attributeOf(fresh->m_pXMLStyleTag, u"applyAlignment"), "1");
    EXPECT_EQ(attributeOf(alignment, u"horizontal"), "right");
    EXPECT_EQ(attributeOf(alignment, u"vertical"), "center");
    EXPECT_EQ(attributeOf(alignment, u"wrapText"), "1");
    // Three alignment setters share one alignment child, so the element has two children:
    // alignment and protection.
    EXPECT_EQ(fresh->m_pXMLStyleTag->GetSubTagCount(), 2u);
}

TEST(XLSXStylesTest, CreatedAndCopiedEntriesGoIntoTheirGroups) {
    // No cellXfs yet: the new group goes where the schema puts it, in front of cellStyles.
    Ref<XLSXStyles> styles = stylesFromXML(
        u"<styleSheet><fonts count=\"1\"><font><b/><u val=\"single\"/>"
        u"<sz val=\"9\"/><name val=\"R&amp;D Sans\"/></font></fonts>"
        u"<cellStyles/></styleSheet>");
    XMLTag* root = styles->m_pXMLDocument->GetRootTag();
    XLSXXfStyle* xf = styles->CreateXLSXXfStyle();
    ASSERT_NE(xf, nullptr);
    // The root held fonts at 0 and cellStyles at 1; the new group takes position 1 and pushes
    // cellStyles back to 2.
    EXPECT_EQ(nameOf(root->GetSubTag(1)), "cellXfs");
    EXPECT_EQ(attributeOf(root->GetSubTag(1), u"count"), "1");
    EXPECT_EQ(xf->GetNumberFormatId(), 0);
    EXPECT_EQ(styles->GetCellXF(0), xf->m_pXMLStyleTag);
    // The look-up returns the very object that the create call returned, so changes made through
    // one pointer are seen through the other.
    EXPECT_EQ(styles->GetXLSXXfStyle(0), xf);

    XLSXXfStyle* source = styles->CreateXLSXXfStyle();
    source->SetNumberFormatId(164);
    source->SetFontId(1);
    // This gives the source an alignment child, which the copy must not have: ids and apply flags
    // are carried over, child elements are not.
    source->SetWrapText(true);
    XLSXXfStyle* copied = styles->CopyXLSXXfStyle(source);
    EXPECT_EQ(attributeOf(copied->m_pXMLStyleTag, u"numFmtId"), "164");
    EXPECT_EQ(attributeOf(copied->m_pXMLStyleTag, u"applyFont"), "1");
    EXPECT_EQ(copied->m_pXMLStyleTag->GetSubTagCount(), 0u);
    // The count attribute follows each addition: the first xf, the source and the copy make 3.
    EXPECT_EQ(attributeOf(root->GetSubTag(1), u"count"), "3");

    // The underline is not copied; a name typed by a user is stored encoded and reads back.
    XLSXFontStyle* underlined = styles->GetXLSXFontStyle(0);
    // The name "single" has code 3 here, so a copy that reports 0 has really dropped the
    // underline.
    EXPECT_EQ(underlined->GetUnderline(), 3u);
    XLSXFontStyle* font = styles->CopyXLSXFontStyle(underlined);
    EXPECT_EQ(attributeOf(root->GetSubTag(0), u"count"), "2");
    EXPECT_TRUE(font->GetBold());
    EXPECT_EQ(font->GetUnderline(), 0u);
    EXPECT_EQ(font->m_pXMLStyleTag->FindSubTag(String::literal(u"u").get(), 0), nullptr);
    // The size is written from its number with two decimals, so the source's "9" becomes "9.00" in
    // the copy.
    EXPECT_EQ(attributeOf(font->m_pXMLStyleTag->FindSubTag(String::literal(u"sz").get(), 0), u"val"), "9.00");
    // A second styles object over the same tree has no filled wrappers, so its getters must read
    // the elements. Asking the first object would only return the fields set during the copy, and
    // a name encoded twice would go unnoticed.
    Ref<XLSXStyles> reread = make<XLSXStyles>(nullptr);
    reread->m_pXMLDocument = styles->m_pXMLDocument;
    EXPECT_EQ(reread->GetXLSXFontStyle(1)->GetFontName()->toUTF8(), "R&D Sans");
    EXPECT_DOUBLE_EQ(reread->GetXLSXFontStyle(1)->GetFontSize(), 9.0);

    XLSXFontStyle* plain = styles->CreateXLSXFontStyle();
    EXPECT_EQ(plain->GetFontName()->toUTF8(), "Calibri");
    EXPECT_DOUBLE_EQ(plain->GetFontSize(), 11.0);
    // 7 has no underline name. The u child is still written, with the value "none".
    plain->SetUnderline(7);
    EXPECT_EQ(attributeOf(plain->m_pXMLStyleTag->FindSubTag(String::literal(u"u").get(), 0), u"val"), "none");

    // A border copy carries the side styles, not their colours.
    Ref<XLSXStyles> bordered = stylesFromXML(kStylesXML);
    XLSXBorderStyle* border = bordered->CopyXLSXBorderStyle(bordered->GetXLSXBorderStyle(1));
    EXPECT_EQ(attributeOf(border->m_pXMLStyleTag->GetSubTag(0), u"style"), "hair");
    EXPECT_EQ(attributeOf(border->m_pXMLStyleTag->GetSubTag(1), u"style"), "thick");
    // Child 3 is the bottom side, whose style was empty in the source, so the copy gets no style
    // attribute there.
    EXPECT_EQ(attributeOf(border->m_pXMLStyleTag->GetSubTag(3), u"style"), "<absent>");
    EXPECT_EQ(border->GetLeftBorderSettings()->m_pXLSXColorSettings, nullptr);
    // The part had borders 0 and 1, so the copy is appended as index 2.
    EXPECT_EQ(bordered->GetBorder(2), border->m_pXMLStyleTag);
}

TEST(XLSXStylesTest, FontReadsItsChildren) {
    // Children are applied in document order. In the third row "single" sets 3 and the unknown
    // "wavy" leaves it; in the fourth the empty value sets it back to 0. Without an sz element the
    // size is the default 11, but an sz without val gives 0.
    struct Case {
        const char16_t* font;
        bool bold;
        uint32_t underline;
        double size;
    } const cases[] = {
        {u"<font><b/><u/><sz val=\"10\"/></font>", true, 0, 10.0},  // u without val: no underline
        {u"<font><b val=\"0\"/><u val=\"doubleAccounting\"/></font>", false, 2, 11.0},
        {u"<font><u val=\"single\"/><u val=\"wavy\"/><sz/></font>", false, 3, 0.0},  // unknown name keeps 3
        {u"<font><u val=\"single\"/><u val=\"\"/></font>", false, 0, 11.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::literal(c.font)->toUTF8());
        std::u16string xml = std::u16string(u"<styleSheet><fonts>") + c.font + u"</fonts></styleSheet>";
        Ref<XLSXStyles> styles = stylesFromXML(xml.c_str());
        XLSXFontStyle* font = styles->GetXLSXFontStyle(0);
        EXPECT_EQ(font->GetBold(), c.bold);
        EXPECT_EQ(font->GetUnderline(), c.underline);
        EXPECT_DOUBLE_EQ(font->GetFontSize(), c.size);
        // None of the fonts in the table has a color child, so the text colour is 0 in every row.
        EXPECT_EQ(font->GetTextColor(), 0u);
    }
}

// Each bit of the mask selects one field to compare, and a mask of 0 matches anything. A null
// other stands for a style with default fields, so Calibri at size 11 matches it while Arial does
// not.
TEST(XLSXStylesTest, MatchComparesTheMaskedFields) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    // This format and the next differ only in numFmtId, 14 against 9, so bit 0x8 alone tells them
    // apart.
    XLSXXfStyle* dateXf = styles->GetXLSXXfStyle(1);
    XLSXXfStyle* percentXf = styles->GetXLSXXfStyle(2);
    XLSXXfStyle* rich = styles->GetXLSXXfStyle(3);
    XLSXFontStyle* calibri = styles->GetXLSXFontStyle(0);
    XLSXFontStyle* arial = styles->GetXLSXFontStyle(1);
    XLSXBorderStyle* empty = styles->GetXLSXBorderStyle(0);
    // A border mask has six bits for each side, the lowest being the style: left starts at bit 0,
    // right at 6, top at 12, bottom at 18 and diagonal at 24. So 0x40 is the right style, and 0x3E
    // << 6, or 0xF80, is the rest of the right side without its style.
    XLSXBorderStyle* styled = styles->GetXLSXBorderStyle(1);
    // The Match calls run while the table is being built; the loop below only compares the stored
    // results, and a failing row does not stop the others.
    struct Case {
        const char* what;
        bool result;
        bool expected;
    } const cases[] = {
        {"xf: ids other than the format", dateXf->Match(percentXf, 0x1 | 0x2 | 0x4 | 0x10), true},
        {"xf: the format", dateXf->Match(percentXf, 0x8), false},
        {"xf: no bit", rich->Match(dateXf, 0), true},
        {"xf: horizontal", rich->Match(dateXf, 0x4000), false},
        {"xf: hidden", rich->Match(dateXf, 0x20), false},
        {"xf: locked", rich->Match(dateXf, 0x40), true},
        {"xf: null other has ids -1", dateXf->Match(nullptr, 0x1), false},
        {"xf: null other, vertical", dateXf->Match(nullptr, 0x8000), true},
        {"font: null other, name Calibri", calibri->Match(nullptr, 0x8), true},
        {"font: null other, name Arial", arial->Match(nullptr, 0x8), false},
        {"font: null other, size", calibri->Match(nullptr, 0x10), true},
        {"font: bold", calibri->Match(arial, 0x1), false},
        {"font: italic (val 0)", calibri->Match(arial, 0x2), true},
        {"font: underline", calibri->Match(arial, 0x4), false},
        {"border: left style", empty->Match(styled, 0x1), false},
        {"border: right style", empty->Match(styled, 0x40), false},
        {"border: top, unknown name keeps none", empty->Match(styled, 0x1000), true},
        {"border: bottom, empty style", empty->Match(styled, 0x40000), true},
        {"border: left rgb against no colour", styled->Match(empty, 0x8), false},
        {"border: left theme against no colour", styled->Match(empty, 0x10), true},
        {"border: right colour, neither has one", styled->Match(empty, 0x3E << 6), true},
        {"border: null other, right", styled->Match(nullptr, 0x40), false},
        {"border: null other, diagonal", styled->Match(nullptr, 0x3F000000), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(XLSXStylesTest, BorderSidesAndTheirColours) {
    Ref<XLSXStyles> styles = stylesFromXML(kStylesXML);
    XLSXBorderStyle* border = styles->GetXLSXBorderStyle(1);
    XLSXBorderSettings* left = border->GetBorderSettings(XLSXBorderStyle::kSideLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetStyle(), 6u);  // "hair"
    EXPECT_EQ(border->GetBorderSettings(XLSXBorderStyle::kSideRight)->GetStyle(), 12u);
    // A number that names no side still yields a settings object rather than null.
    EXPECT_EQ(border->GetBorderSettings(99)->GetStyle(), 0u);  // the top, "bogus"
    ASSERT_NE(left->m_pXLSXColorSettings, nullptr);
    EXPECT_EQ(left->m_pXLSXColorSettings->m_argbColor, 0xFF00FF00u);
    EXPECT_EQ(left->m_pXLSXColorSettings->m_uiIndexed, 0u);
    // The right side has a style but no color child, so its colour settings stay null and must be
    // checked before use.
    EXPECT_EQ(border->GetRightBorderSettings()->m_pXLSXColorSettings, nullptr);

    XLSXBorderSettings* right = border->GetRightBorderSettings();
    right->SetStyle(3);
    EXPECT_EQ(attributeOf(right->m_pXMLStyleTag, u"style"), "dashed");
    // 14 has no style name, so the attribute is removed; the "dashed" written just before must not
    // remain.
    right->SetStyle(14);
    EXPECT_EQ(attributeOf(right->m_pXMLStyleTag, u"style"), "<absent>");

    // The engine's codes: "hair" has none of its own and reads as thin.
    uint32_t color = 0x123456FF;
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(left->m_pXMLStyleTag, &color), 1u);
    // The file's text is in ARGB order and the engine's number in RGBA order: FF00FF00 becomes
    // 0x00FF00FF, opaque green in both.
    EXPECT_EQ(color, 0x00FF00FFu);
    color = 0x123456FF;
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(border->GetBottomBorderSettings()->m_pXMLStyleTag, &color), 0u);
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(nullptr, &color), 0u);
    // The last two calls, on a side without a color child and on null, must leave the caller's
    // colour as it was.
    EXPECT_EQ(color, 0x123456FFu);
}

TEST(XLSXStylesTest, EngineBorderCodesWrittenAndReadBack) {
    struct Case {
        uint32_t code;
        const char* name;
        // Codes 4 and 14 do not survive the round trip: 4 is written as "dashed" and reads as 3,
        // 14 is written as "thin" and reads as 1.
        uint32_t readBack;
    } const cases[] = {
        {0, "none", 0},          {1, "thin", 1},    {2, "dotted", 2},   {3, "dashed", 3}, {4, "dashed", 3},
        {9, "mediumDashDot", 9}, {12, "thick", 12}, {13, "double", 13}, {14, "thin", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Ref<XMLTag> side = make<XMLTag>(String::literal(u"left").get(), false, false);
        XLSXReaderWriter::AddBorderStyleAndColor(side.get(), c.code, 0xFF0000FF);
        EXPECT_EQ(attributeOf(side.get(), u"style"), c.name);
        // The engine's opaque red 0xFF0000FF has its alpha in the low byte; in the file the alpha
        // comes first, giving FFFF0000.
        EXPECT_EQ(attributeOf(side->GetSubTag(0), u"rgb"), "FFFF0000");
        uint32_t color = 0;
        EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(side.get(), &color), c.readBack);
        // For code 0 the color child is written, but reading a side of style "none" does not touch
        // the colour, so it keeps the 0 it started with.
        EXPECT_EQ(color, c.code == 0 ? 0u : 0xFF0000FFu);
    }
    // A colour with alpha 0 gets a color child without rgb.
    Ref<XMLTag> side = make<XMLTag>(String::literal(u"top").get(), false, false);
    // Alpha is the low byte, so this is red with alpha 0. Getting "<absent>" and not "<no
    // element>" shows that the color child itself exists.
    XLSXReaderWriter::AddBorderStyleAndColor(side.get(), 1, 0xFF000000);
    EXPECT_EQ(attributeOf(side->GetSubTag(0), u"rgb"), "<absent>");
}

}  // namespace
}  // namespace tsr
