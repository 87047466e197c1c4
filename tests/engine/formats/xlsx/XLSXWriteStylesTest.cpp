/*
 * Formats set on cells are turned into the XML of a styles part, and the tests check the resulting
 * tree or its serialised text. WriteStyles runs the two writer calls; they put entries into the
 * template's groups and leave an xf index in the WorkbookStyle that hangs on a cell format as its
 * cookie. A test follows that chain: from the cell to the index, to the xf in cellXfs, and from
 * its fontId, fillId or borderId to the entry. Expected ids build on the template, which holds one
 * font, two fills, one border and three cellXfs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Borders.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Styles.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

namespace tsr {
namespace {

// A missing attribute comes back as the text "<absent>", so a test can check for absence with the
// same string comparison it uses for values.
std::string writeStylesAttr(const XMLTag* tag, const char16_t* name) {
    return tsr::testing::XLSXAttributeText(tag, name);
}

// Names come in document order, so comparing the list checks the sequence of the children as well
// as their presence. A null tag gives an empty list.
std::vector<std::string> writeStylesChildNames(const XMLTag* tag) {
    std::vector<std::string> names;
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        names.push_back(tag->GetSubTag(i)->GetName_()->toUTF8());
    return names;
}

// A workbook of one sheet and a package holding nothing but the styles template, the way the
// writer has it when the formats are written.
class XLSXWriteStylesTest : public tsr::testing::FormattingTest {
protected:
    // The styles part is put together by hand here: the package gets a styles object, and that
    // object gets the template document. No other part is set up by the fixture.
    void SetUp() override {
        FormattingTest::SetUp();
        package = make<XLSXDocument>();
        package->m_pStyles = make<XLSXStyles>(package.get());
        package->m_pStyles->m_pXMLDocument = XLSXHelper::SetupStyles(package.get());
        xlsxWorkbook = make<XLSXWorkbook>();
        // The writer calls are handed the workbook and not the package, so this link is how they
        // reach the styles part.
        xlsxWorkbook->m_pXLSXDocument = package.get();
    }
    void TearDown() override {
        // Members are destroyed after TearDown has run, so the link is cut first and the workbook
        // does not refer to the package while the two are released.
        xlsxWorkbook->m_pXLSXDocument = nullptr;
        FormattingTest::TearDown();
    }

    // The default font goes first: it edits font 0 in place, while the second call appends entries
    // behind the template's own and numbers the xfs.
    void WriteStyles() {
        XLSXReaderWriter::SetXLSXWorkbookDefaultFont(book, xlsxWorkbook);
        XLSXReaderWriter::SetupWorkbookStyles(styles, book, xlsxWorkbook);
    }
    XMLTag* Root() const { return package->m_pStyles->m_pXMLDocument->GetRootTag(); }
    XMLTag* Group(const char16_t* name) const { return Root()->FindSubTag(String::literal(name).get(), 0); }
    // The index counts the children of the group from zero, as the ids in an xf do: fontId="1"
    // means Item(u"fonts", 1). A missing group gives null.
    XMLTag* Item(const char16_t* group, uint32_t index) const {
        XMLTag* tag = Group(group);
        return tag ? tag->GetSubTag(index) : nullptr;
    }
    // Null in gives null out, so calls can be nested, as in the colour of a border side, without a
    // check at each level.
    XMLTag* Child(const XMLTag* tag, const char16_t* name) const {
        return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
    }
    // The cell itself must exist, since it is used unchecked. A cell without a format, or whose
    // format got no style from the writer, gives 0xFFFFFFFF, which the tests read as "no xf of its
    // own".
    uint32_t XfIndexOf(uint32_t column, uint32_t row) {
        CellFormat* format = sheet->GetCell(column, row)->GetFormat();
        auto* style = format ? static_cast<WorkbookStyle*>(format->GetCookie()) : nullptr;
        return style ? style->m_uiXFIndex : 0xFFFFFFFFu;
    }
    // Meaningful after WriteStyles, and for a cell that was given an xf; otherwise the lookup runs
    // with 0xFFFFFFFF as its index.
    XMLTag* XfOf(uint32_t column, uint32_t row) { return Item(u"cellXfs", XfIndexOf(column, row)); }
    // Gives the part as it would stand in the file, with attribute values encoded. The tree
    // helpers return the decoded values, so tests that care about escaping search this text.
    std::string DocumentText() const {
        MemoryOutputStream stream(0);
        package->m_pStyles->m_pXMLDocument->WriteToStream(&stream, -1);
        uint32_t length = 0;
        const uint8_t* bytes = stream.GetBytes(&length);
        return std::string(bytes, bytes + length);
    }

    Ref<XLSXDocument> package;
    Ref<XLSXWorkbook> xlsxWorkbook;
    // Google Test builds a new fixture object for each test, so the collection of styles starts
    // afresh every time.
    Ref<WorkbookStyles> styles = make<WorkbookStyles>();
};

TEST_F(XLSXWriteStylesTest, PlainCellsLeaveTheTemplateAsItIs) {
    PutNumber(0, 0, 1);
    PutText(1, 0, u"x");
    sheet->SetCellVAlign(0, 1, 2);  // bottom is the default alignment
    // Taken after the cells are filled and before the writer runs, so the later comparison shows
    // any byte the writer changes.
    const std::string before = DocumentText();
    // The stylesheet schema fixes this sequence of groups. There is no numFmts group until a cell
    // needs a format code of its own.
    EXPECT_EQ(writeStylesChildNames(Root()),
              (std::vector<std::string>{"fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                        "tableStyles"}));
    EXPECT_EQ(writeStylesAttr(Group(u"fonts"), u"count"), "1");
    EXPECT_EQ(writeStylesAttr(Group(u"fills"), u"count"), "2");
    EXPECT_EQ(writeStylesAttr(Group(u"borders"), u"count"), "1");
    EXPECT_EQ(writeStylesAttr(Group(u"cellStyleXfs"), u"count"), "1");
    // The three are the plain xf 0, a date xf 1 and a percentage xf 2, so the first xf added for a
    // cell gets index 3.
    EXPECT_EQ(writeStylesAttr(Group(u"cellXfs"), u"count"), "3");
    EXPECT_EQ(writeStylesAttr(Item(u"cellXfs", 1), u"numFmtId"), "14");
    EXPECT_EQ(writeStylesAttr(Item(u"cellXfs", 2), u"numFmtId"), "9");
    // Fills 0 and 1 are reserved by spreadsheet readers, which is why a cell's own fill is
    // numbered from 2.
    EXPECT_EQ(writeStylesAttr(Item(u"fills", 1)->GetSubTag(0), u"patternType"), "gray125");
    WriteStyles();
    EXPECT_EQ(DocumentText(), before);
    // The alignment set on this cell equals the default, so its format leads to no xf at all.
    EXPECT_EQ(XfIndexOf(0, 1), 0xFFFFFFFFu);
}

TEST_F(XLSXWriteStylesTest, BoldCellGetsAFontAndTheFirstFreeXf) {
    PutNumber(0, 0, 1);
    sheet->SetCellBold(0, 0, true);
    WriteStyles();
    XMLTag* font = Item(u"fonts", 1);
    // Bold alone yields a complete font: size, colour, name, family and scheme are written too,
    // filled in from the defaults.
    EXPECT_EQ(writeStylesChildNames(font), (std::vector<std::string>{"b", "sz", "color", "name", "family", "scheme"}));
    EXPECT_EQ(writeStylesAttr(Child(font, u"sz"), u"val"), "11");
    // The part puts alpha first, so this is opaque black. The template's font 0 has a theme colour
    // instead.
    EXPECT_EQ(writeStylesAttr(Child(font, u"color"), u"rgb"), "FF000000");
    EXPECT_EQ(writeStylesAttr(Child(font, u"name"), u"val"), "Calibri");
    EXPECT_EQ(writeStylesAttr(Child(font, u"scheme"), u"val"), "minor");
    EXPECT_EQ(writeStylesAttr(Group(u"fonts"), u"count"), "2");
    EXPECT_EQ(writeStylesAttr(Group(u"cellXfs"), u"count"), "4");
    EXPECT_EQ(XfIndexOf(0, 0), 3u);
    XMLTag* xf = XfOf(0, 0);
    EXPECT_EQ(writeStylesAttr(xf, u"fontId"), "1");
    EXPECT_EQ(writeStylesAttr(xf, u"applyFont"), "1");
    EXPECT_EQ(writeStylesAttr(xf, u"numFmtId"), "0");
    // Aspects that keep their default get no apply flag; the font is the one thing this style
    // changes.
    EXPECT_EQ(writeStylesAttr(xf, u"applyFill"), "<absent>");
    EXPECT_EQ(xf->GetSubTagCount(), 0u);
}

TEST_F(XLSXWriteStylesTest, FontNamesAndSizes) {
    struct Case {
        const char16_t* name;
        int32_t size;
        const char* writtenName;
        const char* writtenSize;
        bool scheme;
    };
    // The scheme child is expected for the exact name "Calibri" alone: "calibri" in lower case
    // counts as another font. The name made of one forbidden character is empty once that is
    // dropped, so it falls back to Calibri and gets the scheme as well.
    const Case cases[] = {
        {u"Arial", 10, "Arial", "10", false},
        {u"Calibri", 14, "Calibri", "14", true},
        {u"calibri", 11, "calibri", "11", false},
        {u"R&D \"Sans\"", 12, "R&D \"Sans\"", "12", false},
        // Characters no XML parser accepts are dropped; tab survives attribute normalisation.
        {u"Bad\u0001\uFFFFName\tX", 11, "BadName\tX", "11", false},
        {u"\u0002", 11, "Calibri", "11", true},
        // Sizes a reader refuses are brought into its range.
        {u"Arial", 0, "Arial", "1", false},
        {u"Arial", 1000, "Arial", "409", false},
    };
    for (uint32_t row = 0; row < std::size(cases); ++row) {
        PutNumber(0, row, row);
        sheet->SetCellFontName(0, row, String::literal(cases[row].name));
        sheet->SetCellFontSize(0, row, cases[row].size);
        sheet->SetCellItalic(0, row, true);  // every case differs from the default font
    }
    WriteStyles();
    for (uint32_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        // The font is found through the cell's xf, not by assuming that row n has font n + 1. If
        // the attribute were missing, std::stoi would throw on "<absent>" and the test would fail
        // here.
        XMLTag* font = Item(u"fonts", uint32_t(std::stoi(writeStylesAttr(XfOf(0, row), u"fontId"))));
        EXPECT_EQ(writeStylesAttr(Child(font, u"name"), u"val"), cases[row].writtenName);
        EXPECT_EQ(writeStylesAttr(Child(font, u"sz"), u"val"), cases[row].writtenSize);
        EXPECT_EQ(Child(font, u"scheme") != nullptr, cases[row].scheme);
        EXPECT_NE(Child(font, u"i"), nullptr);
    }
    // Attribute values are written as stored, so the stored text is the encoded one.
    const std::string text = DocumentText();
    EXPECT_NE(text.find("val=\"R&amp;D &quot;Sans&quot;\""), std::string::npos) << text;
    EXPECT_NE(text.find("val=\"BadName&#9;X\""), std::string::npos) << text;
    // Two formats with the same font do not share it: one font per style.
    EXPECT_EQ(writeStylesAttr(Group(u"fonts"), u"count"), std::to_string(1 + std::size(cases)));
}

TEST_F(XLSXWriteStylesTest, BackgroundBecomesASolidFill) {
    PutNumber(0, 0, 1);
    PutNumber(0, 1, 2);
    PutNumber(0, 2, 3);
    // The model keeps colours as red, green, blue, alpha with alpha in the low byte, and the file
    // wants alpha first: 0xFF0000FF, opaque red, is written as FFFF0000.
    sheet->SetCellBackgroundColor(0, 0, 0xFF0000FFu);
    sheet->SetCellBackgroundColor(0, 1, 0x00FF00FFu);
    sheet->SetCellBackgroundColor(0, 2, 0x12345600u);  // no alpha: no colour, like the no-fill value
    WriteStyles();
    XMLTag* pattern = Item(u"fills", 2)->GetSubTag(0);
    EXPECT_EQ(writeStylesAttr(pattern, u"patternType"), "solid");
    // In a solid pattern the foreground colour is the one that shows, so the cell's background has
    // to end up in fgColor.
    EXPECT_EQ(writeStylesChildNames(pattern), (std::vector<std::string>{"fgColor", "bgColor"}));
    EXPECT_EQ(writeStylesAttr(Child(pattern, u"fgColor"), u"rgb"), "FFFF0000");
    EXPECT_EQ(writeStylesAttr(Child(pattern, u"bgColor"), u"indexed"), "64");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"fillId"), "2");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"applyFill"), "1");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 1), u"fillId"), "3");
    // Two from the template and one for each of the first two cells; the colour without alpha adds
    // none.
    EXPECT_EQ(writeStylesAttr(Group(u"fills"), u"count"), "4");
    EXPECT_EQ(XfIndexOf(0, 2), 0xFFFFFFFFu);
}

TEST_F(XLSXWriteStylesTest, CodesOfTheirOwnAreNumberedFromFiftyAndBuiltInsKeepTheirIds) {
    PutNumber(0, 0, 1)->SetXLSFormat(String::literal(u"0.000"));
    PutNumber(0, 1, 2)->SetXLSFormat(String::literal(u"0.000"));
    sheet->SetCellBold(0, 1, true);  // another style with the same code
    PutNumber(0, 2, 3)->SetXLSFormat(String::literal(u"\"a&b\" 0"));
    PutNumber(0, 3, 4)->SetXLSFormat(String::literal(u"0%"));
    WriteStyles();
    // The group is created on demand and has to stand before fonts, so it is looked up by position
    // and its name checked.
    XMLTag* numFmts = Root()->GetSubTag(0);
    EXPECT_EQ(numFmts->GetName_()->toUTF8(), "numFmts");
    // Four cells have a code, but "0%" is a built-in one and needs no entry.
    EXPECT_EQ(writeStylesAttr(numFmts, u"count"), "3");
    EXPECT_EQ(writeStylesAttr(numFmts->GetSubTag(0), u"numFmtId"), "50");
    EXPECT_EQ(writeStylesAttr(numFmts->GetSubTag(0), u"formatCode"), "0.000");
    // The ids follow the styles and not the codes: the plain and the bold cell share "0.000" and
    // still get 50 and 51.
    EXPECT_EQ(writeStylesAttr(numFmts->GetSubTag(1), u"numFmtId"), "51");
    EXPECT_EQ(writeStylesAttr(numFmts->GetSubTag(1), u"formatCode"), "0.000");
    EXPECT_EQ(writeStylesAttr(numFmts->GetSubTag(2), u"formatCode"), "\"a&b\" 0");
    // The tree holds the code with plain quotes and ampersand; the encoding appears in the
    // serialised text.
    EXPECT_NE(DocumentText().find("formatCode=\"&quot;a&amp;b&quot; 0\""), std::string::npos);
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"numFmtId"), "50");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"applyNumberFormat"), "1");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 1), u"numFmtId"), "51");
    // Built-in id 9 is the percentage format. The apply flag is set here too, although no numFmt
    // entry was written.
    EXPECT_EQ(writeStylesAttr(XfOf(0, 3), u"numFmtId"), "9");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 3), u"applyNumberFormat"), "1");
}

TEST_F(XLSXWriteStylesTest, TopBorderOnlyFillsTheTopSide) {
    PutNumber(0, 0, 1);
    sheet->SetCellTopBorderStyle(0, 0, 11);
    sheet->SetCellTopBorderColor(0, 0, 0x0000FFFFu);
    WriteStyles();
    XMLTag* border = Item(u"borders", 1);
    // A border entry lists its five sides in schema order even if one alone is set; the loop below
    // checks that the others are empty elements.
    EXPECT_EQ(writeStylesChildNames(border), (std::vector<std::string>{"left", "right", "top", "bottom", "diagonal"}));
    EXPECT_EQ(writeStylesAttr(Child(border, u"top"), u"style"), "medium");
    // Blue in the model is 0x0000FFFF, alpha last, and becomes FF0000FF with alpha first.
    EXPECT_EQ(writeStylesAttr(Child(Child(border, u"top"), u"color"), u"rgb"), "FF0000FF");
    for (const char16_t* side : {u"left", u"right", u"bottom", u"diagonal"}) {
        EXPECT_EQ(Child(border, side)->GetAttributeCount(), 0u);
        EXPECT_EQ(Child(border, side)->GetSubTagCount(), 0u);
    }
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"borderId"), "1");
    EXPECT_EQ(writeStylesAttr(XfOf(0, 0), u"applyBorder"), "1");
    EXPECT_EQ(writeStylesAttr(Group(u"borders"), u"count"), "2");
}

TEST_F(XLSXWriteStylesTest, AlignmentCodesAndNames) {
    struct Case {
        int32_t hAlign, vAlign;
        bool wrap;
        const char* horizontal;
        const char* vertical;
        const char* wrapText;
    };
    // Horizontal 1, 2 and 3 are center, right and left, and 0 writes nothing. Vertical 0 and 1 are
    // top and center, and 2, the default bottom, writes nothing. The fourth case shows that
    // horizontal 7 comes out like 2 and vertical 5 like 1.
    const Case cases[] = {
        {1, 1, false, "center", "center", "<absent>"}, {3, 2, false, "left", "<absent>", "<absent>"},
        {2, 0, false, "right", "top", "<absent>"},     {7, 5, false, "right", "center", "<absent>"},
        {0, 2, true, "<absent>", "<absent>", "1"},
    };
    for (uint32_t row = 0; row < std::size(cases); ++row) {
        PutNumber(0, row, row);
        sheet->SetCellHAlign(0, row, cases[row].hAlign);
        sheet->SetCellVAlign(0, row, cases[row].vAlign);
        sheet->SetCellWrap(0, row, cases[row].wrap);
    }
    WriteStyles();
    for (uint32_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        XMLTag* xf = XfOf(0, row);
        EXPECT_EQ(writeStylesAttr(xf, u"applyAlignment"), "1");
        XMLTag* alignment = Child(xf, u"alignment");
        EXPECT_EQ(writeStylesAttr(alignment, u"horizontal"), cases[row].horizontal);
        EXPECT_EQ(writeStylesAttr(alignment, u"vertical"), cases[row].vertical);
        EXPECT_EQ(writeStylesAttr(alignment, u"wrapText"), cases[row].wrapText);
        // A style that differs in alignment alone keeps pointing at the template's font.
        EXPECT_EQ(writeStylesAttr(xf, u"fontId"), "0");
    }
}

TEST_F(XLSXWriteStylesTest, DefaultFontGoesIntoTheTemplateFont) {
    Ref<CellFormat> font = make<CellFormat>();
    font->SetFontName(String::literal(u"Arial & Co"));
    font->SetFontSize_(10);
    book->SetDefaultFont(font);
    WriteStyles();
    XMLTag* first = Item(u"fonts", 0);
    EXPECT_EQ(writeStylesAttr(Child(first, u"sz"), u"val"), "10");
    EXPECT_EQ(writeStylesAttr(Child(first, u"name"), u"val"), "Arial & Co");
    EXPECT_NE(DocumentText().find("val=\"Arial &amp; Co\""), std::string::npos);
    // The default font set above has a name and a size; the template font's theme colour stays as
    // it was.
    EXPECT_EQ(writeStylesAttr(Child(first, u"color"), u"theme"), "1");
    // The scheme font would be shown in place of the name.
    EXPECT_EQ(writeStylesChildNames(first), (std::vector<std::string>{"sz", "color", "name", "family"}));
}

TEST_F(XLSXWriteStylesTest, WithoutADefaultFontTheTemplateFontStays) {
    ASSERT_EQ(book->GetDefaultFont(), nullptr);
    // The second writer call is left out, so the test sees the effect of the default font step
    // alone.
    XLSXReaderWriter::SetXLSXWorkbookDefaultFont(book, xlsxWorkbook);
    XMLTag* first = Item(u"fonts", 0);
    EXPECT_EQ(writeStylesAttr(Child(first, u"sz"), u"val"), "11");
    EXPECT_EQ(writeStylesAttr(Child(first, u"name"), u"val"), "Calibri");
    EXPECT_NE(Child(first, u"scheme"), nullptr);
}

// Formats of cells on two sheets, of a row and of a column, written and read back through the
// styles part model: the part's own reading gives the fonts, fills, borders and alignment the
// model held.
TEST_F(XLSXWriteStylesTest, WrittenStylesReadBackThroughThePartModel) {
    PutNumber(0, 0, 1);
    sheet->SetCellBold(0, 0, true);
    sheet->SetCellUnderline(0, 0, true);
    sheet->SetCellFontName(0, 0, String::literal(u"Arial"));
    sheet->SetCellFontSize(0, 0, 14);
    sheet->SetCellTextColor(0, 0, 0x336699FFu);
    PutText(1, 0, u"x");
    sheet->SetCellBackgroundColor(1, 0, 0xFFFF00FFu);
    sheet->SetCellHAlign(1, 0, 1);
    sheet->SetCellVAlign(1, 0, 0);
    sheet->SetCellWrap(1, 0, true);
    sheet->SetCellBottomBorderStyle(1, 0, 13);
    sheet->SetCellBottomBorderColor(1, 0, 0xFF0000FFu);
    Ref<Worksheet> second = book->CreateWorksheet(String::literal(u"Sheet2"), 1, 0);
    // The fixture's Put helpers fill the first sheet, so the cell for the second is built and
    // placed by hand.
    Ref<Cell> cell = Cell::cell(second);
    cell->SetNumericValue(2, CellBase::CellTypeNumber, 0);
    second->SetCell(0, 0, cell);
    second->SetCellItalic(0, 0, true);
    WriteStyles();

    const std::string text = DocumentText();
    // The tree is parsed anew from the text, so encoding and parsing are part of the round trip.
    // The reading model works here without an owning package.
    auto parsed = make<XLSXStyles>(nullptr);
    parsed->m_pXMLDocument = XMLHelper::ParseXML(String::fromUTF8(text).get(), false, false);
    ASSERT_NE(parsed->m_pXMLDocument, nullptr);

    XLSXXfStyle* xf = parsed->GetXLSXXfStyle(XfIndexOf(0, 0));
    ASSERT_NE(xf, nullptr);
    XLSXFontStyle* font = parsed->GetXLSXFontStyle(uint32_t(xf->GetFontId()));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->GetBold());
    EXPECT_FALSE(font->GetItalic());
    EXPECT_NE(font->GetUnderline(), 0u);
    EXPECT_EQ(font->GetFontName()->toUTF8(), "Arial");
    EXPECT_EQ(font->GetFontSize(), 14.0);
    // A cell with no background keeps fill 0 of the template.
    EXPECT_EQ(xf->GetFillId(), 0);

    xf = parsed->GetXLSXXfStyle(XfIndexOf(1, 0));
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(xf->GetHorizontalAlignment(), kXLSXHorizontalCenter);
    EXPECT_EQ(xf->GetVerticalAlignment(), kXLSXVerticalTop);
    EXPECT_TRUE(xf->GetWrapText());
    EXPECT_EQ(xf->GetFontId(), 0);
    XMLTag* fill = parsed->GetFill(uint32_t(xf->GetFillId()));
    EXPECT_EQ(writeStylesAttr(Child(Child(fill, u"patternFill"), u"fgColor"), u"rgb"), "FFFFFF00");
    XLSXBorderStyle* border = parsed->GetXLSXBorderStyle(uint32_t(xf->GetBorderId()));
    ASSERT_NE(border, nullptr);
    // Filled in by the border reader, which turns the colour back into the model's order with
    // alpha last.
    uint32_t color = 0;
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(border->GetBottomBorderSettings()->m_pXMLStyleTag, &color), 13u);
    EXPECT_EQ(color, 0xFF0000FFu);
    // The colour pointer may be null when it is of no interest. Style 0 means the side has no
    // border.
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(border->GetTopBorderSettings()->m_pXMLStyleTag, nullptr), 0u);

    // XfIndexOf looks at the fixture's first sheet, so the index for the second sheet is taken
    // from the cookie directly.
    auto* secondStyle = static_cast<WorkbookStyle*>(second->GetCell(0, 0)->GetFormat()->GetCookie());
    ASSERT_NE(secondStyle, nullptr);
    xf = parsed->GetXLSXXfStyle(secondStyle->m_uiXFIndex);
    ASSERT_NE(xf, nullptr);
    EXPECT_TRUE(parsed->GetXLSXFontStyle(uint32_t(xf->GetFontId()))->GetItalic());
    EXPECT_EQ(
        writeStylesAttr(parsed->GetStyleXMLTag(String::literal(u"cellXfs").get(), String::literal(u"xf").get(), 0),
                        u"numFmtId"),
        "0");
    // The template's three, then the bold cell, the filled cell, the cell below it (a bottom border
    // is also the top border of the cell below) and the second sheet's italic cell.
    EXPECT_EQ(parsed->GetXLSXfStyles()->count(), 7u);
    // The test puts no cell at column 1, row 1; it exists because setting the bottom border above
    // it created it, and its top side has the same style 13.
    EXPECT_EQ(XLSXReaderWriter::GetBorderStyleFromTag(
                  parsed->GetXLSXBorderStyle(uint32_t(parsed->GetXLSXXfStyle(XfIndexOf(1, 1))->GetBorderId()))
                      ->GetTopBorderSettings()
                      ->m_pXMLStyleTag,
                  nullptr),
              13u);
}

}  // namespace
}  // namespace tsr
