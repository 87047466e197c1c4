// Tables over parsed "w:tbl" elements: rows and cells as the elements have them, grid and width
// edits, inserted rows and cells, cell colours from the cell and from the table style, row
// heights and the glyph lengths of cells and rows.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/formats/docx/DOCXTable.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::WrittenChildren;

// A table over a parsed "w:tbl" holding the children, listed in no container.
struct ParsedTable {
    // The string given becomes the content of a w:tbl root, so child 0 of the root tag is the
    // first element a test writes. The table is pointed at that tag by hand. The fixture holds
    // document and table together because tests compare tags by address and reach them through
    // both.
    explicit ParsedTable(const std::string& children)
        : document(ParseDOCXFragment("<w:tbl>" + children + "</w:tbl>")), table(make<DOCXTable>()) {
        table->m_pXMLContainerTag = document->GetRootTag();
    }
    // Gives the children alone, so the expected strings in the tests leave out the w:tbl element
    // itself.
    std::string written() const { return WrittenChildren(document->GetRootTag()); }

    Ref<XMLDocument> document;
    Ref<DOCXTable> table;
};

// A package whose body and styles part hold the elements given.
Ref<DOCXDocument> readPackageWithStyles(const std::string& body, const std::string& styles) {
    // The minimal entries are content types, package relationships and main document in that
    // order, so index 2 is the main document. Only its root is made here; the body string must
    // bring its own w:body. No relationship names the styles part, so tests that find a style rely
    // on word/styles.xml being read without one.
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    entries[2].bytes = testing::DOCXPartXML("document", body);
    entries.push_back({"word/styles.xml", testing::DOCXPartXML("styles", styles)});
    return testing::ReadDOCXPackage(entries);
}

TEST(DOCXTable, ListsEveryCellWhateverTheGridSays) {
    // One grid column stands against a first row of four cells. The column count comes from
    // w:tblGrid and the cell count from the row, and neither is adjusted to the other.
    ParsedTable f(
        "<w:tblPr/><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid>"
        "<w:tr><w:trPr/><w:tc><w:p/></w:tc><w:tc/><w:sdt><w:sdtContent><w:tc/></w:sdtContent></w:sdt><w:tc/></w:tr>"
        "<w:tr/>");
    EXPECT_EQ(f.table->GetColumnCount(), 1u);
    ASSERT_EQ(f.table->GetRowCount(), 2u);
    // A cell inside a content control is the row's, where it stands.
    ASSERT_EQ(f.table->GetRow(0)->GetCellCount(), 4u);
    // Root child 2 is the first row, after the properties and the grid. In that row child 3 is the
    // content control, after the row properties and two cells; then come its content element and
    // the cell. Comparing addresses proves it is that very element, not one with equal markup.
    const XMLTag* wrapped = f.document->GetRootTag()->GetSubTag(2)->GetSubTag(3)->GetSubTag(0)->GetSubTag(0);
    EXPECT_EQ(f.table->GetRow(0)->GetCell(2)->m_pXMLContainerTag.get(), wrapped);
    // An index equal to the count answers null, for cells (4 of 4) and for rows (2 of 2).
    EXPECT_EQ(f.table->GetRow(0)->GetCell(4), nullptr);
    EXPECT_EQ(f.table->GetRow(2), nullptr);
    // Without a grid the column count is 0, even though the table has a row.
    EXPECT_EQ(ParsedTable("<w:tr/>").table->GetColumnCount(), 0u);
}

// Rows inside content controls (nested ones too) and inside custom markup are the table's, in
// document order; deleting one takes it out of the control that holds it, so it is not saved.
TEST(DOCXTable, RowsAndCellsInsideWrappersAreTheTables) {
    ParsedTable f(
        "<w:tblGrid/><w:tr><w:tc><w:p/></w:tc></w:tr>"
        "<w:sdt><w:sdtPr/><w:sdtContent><w:tr><w:tc><w:p/></w:tc></w:tr></w:sdtContent></w:sdt>"
        "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:tr><w:tc/><w:sdt><w:sdtContent><w:tc/></w:sdtContent>"
        "</w:sdt></w:tr></w:sdtContent></w:sdt></w:sdtContent></w:sdt>"
        "<w:customXml w:element=\"x\"><w:tr/></w:customXml>");
    ASSERT_EQ(f.table->GetRowCount(), 4u);
    EXPECT_EQ(f.table->GetRow(1)->GetCellCount(), 1u);
    EXPECT_EQ(f.table->GetRow(2)->GetCellCount(), 2u);
    EXPECT_EQ(f.table->GetRow(3)->GetCellCount(), 0u);
    // The cell goes first because deleting row 1 would move this row from index 2 to index 1.
    EXPECT_TRUE(f.table->GetRow(2)->DeleteCell(1));
    EXPECT_TRUE(f.table->DeleteRow(1));
    // Only the row or cell element is taken out. The control around it stays with an empty
    // w:sdtContent, and the rows in the other wrappers keep their places.
    EXPECT_EQ(f.written(),
              "<w:tblGrid/><w:tr><w:tc><w:p/></w:tc></w:tr><w:sdt><w:sdtPr/><w:sdtContent/></w:sdt>"
              "<w:sdt><w:sdtContent><w:sdt><w:sdtContent><w:tr><w:tc/><w:sdt><w:sdtContent/></w:sdt></w:tr>"
              "</w:sdtContent></w:sdt></w:sdtContent></w:sdt><w:customXml w:element=\"x\"><w:tr/></w:customXml>");
    EXPECT_EQ(f.table->GetRowCount(), 3u);
}

TEST(DOCXTable, InsertColumnsOnABareTableMakesPropertiesAndGridOnly) {
    ParsedTable f("");
    // There are no rows to put cells in, so the three columns show only as grid entries of 2310
    // each.
    EXPECT_TRUE(f.table->InsertColumns(0, 3, true));
    EXPECT_EQ(f.written(),
              "<w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/><w:tblStyle w:val=\"TableGrid\"/>"
              "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2310\"/><w:gridCol w:w=\"2310\"/><w:gridCol w:w=\"2310\"/>"
              "</w:tblGrid>");
    EXPECT_EQ(f.table->GetRowCount(), 0u);
    EXPECT_EQ(f.table->GetColumnCount(), 3u);

    // Existing properties get no style, look or width; every row gets its cells.
    ParsedTable rows("<w:tblPr><w:jc w:val=\"left\"/></w:tblPr><w:tr/>");
    // The grid is made between the properties and the row, and the row's new cell gets an
    // automatic width but no paragraph.
    rows.table->InsertColumns(0, 1, false);
    EXPECT_EQ(rows.written(),
              "<w:tblPr><w:jc w:val=\"left\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2310\"/></w:tblGrid>"
              "<w:tr><w:tc><w:tcPr><w:tcW w:type=\"auto\"/></w:tcPr></w:tc></w:tr>");
}

TEST(DOCXTable, GridEditsSetATypedWidthToTheGridSum) {
    // The width is the w:tblW element before the two grid edits, and expected is the same element
    // after them.
    struct Case {
        const char* width;
        const char* expected;
    };
    // The grid ends as 100 + 200 + 50 = 350. A width typed dxa or pct takes that sum and becomes
    // dxa, while an auto width, or one without a type, is left as it was.
    for (const Case& c : {Case{"<w:tblW w:w=\"10\" w:type=\"dxa\"/>", "<w:tblW w:w=\"350\" w:type=\"dxa\"/>"},
                          Case{"<w:tblW w:w=\"5000\" w:type=\"pct\"/>", "<w:tblW w:w=\"350\" w:type=\"dxa\"/>"},
                          Case{"<w:tblW w:w=\"0\" w:type=\"auto\"/>", "<w:tblW w:w=\"0\" w:type=\"auto\"/>"},
                          Case{"<w:tblW w:w=\"10\"/>", "<w:tblW w:w=\"10\"/>"}}) {
        ParsedTable f(std::string("<w:tblPr>") + c.width + "</w:tblPr><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid>");
        // Index 1 is the end of a grid of one column, so the insertion appends. The next call
        // names index 2, again just past the end, and setting a width there adds a column instead
        // of being ignored.
        f.table->InsertGridCol(1, 200);
        f.table->SetGridCol(2, 50);
        // Child 0 of the root is w:tblPr, so this compares only the width element inside it.
        EXPECT_EQ(WrittenChildren(f.document->GetRootTag()->GetSubTag(0)), c.expected) << c.width;
        EXPECT_EQ(f.table->GetColumnCount(), 3u) << c.width;
    }
    ParsedTable f(
        "<w:tblPr><w:tblW w:w=\"1\" w:type=\"dxa\"/></w:tblPr>"
        "<w:tblGrid><w:gridCol w:w=\"100\"/><w:gridCol w:w=\"200\"/></w:tblGrid>");
    // Removing the 100 column leaves 200, and the table width follows from 1 to 200. With one
    // column left, index 1 could still be set but index 5 could not, so the later call changes
    // neither grid nor width.
    f.table->DeleteGridCol(0);
    // Past the column after the last, nothing is made.
    f.table->SetGridCol(5, 999);
    EXPECT_EQ(f.written(),
              "<w:tblPr><w:tblW w:w=\"200\" w:type=\"dxa\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"200\"/></w:tblGrid>");
    // A table without a grid gets one second, after its properties.
    ParsedTable bare("<w:tblPr/><w:tr/>");
    bare.table->SetGridCol(0, 720);
    EXPECT_EQ(bare.written(), "<w:tblPr/><w:tblGrid><w:gridCol w:w=\"720\"/></w:tblGrid><w:tr/>");
    // The grid object is made along with the element, so the table's own view of the width agrees
    // with the markup.
    EXPECT_EQ(bare.table->m_pTableGrid->GetColumnWidth(0), 720);
}

TEST(DOCXTable, RowsAndCellsGoWhereTheirIndexesSay) {
    // The w:tblPrEx after the rows makes the two numberings differ: row indexes skip it, child
    // indexes of the w:tbl count it.
    ParsedTable f("<w:tr><w:tc/></w:tr><w:tr/><w:tr/><w:tblPrEx/>");
    // Index 5 is past the three rows, so the new row becomes row 3. Its element goes to the end of
    // the table, child 4, after w:tblPrEx at child 3.
    DOCXTableRow* appended = f.table->DoInsertRow(5, 2, false);
    EXPECT_EQ(f.table->GetRow(3), appended);
    EXPECT_EQ(f.document->GetRootTag()->GetSubTag(4), appended->m_pXMLContainerTag.get());
    EXPECT_EQ(appended->GetCellCount(), 2u);

    // A row put at index 0 moves the others down by one, so the row that began with one cell is
    // now row 1.
    DOCXTableRow* first = f.table->DoInsertRow(0, 0, false);
    EXPECT_EQ(f.document->GetRootTag()->GetSubTag(0), first->m_pXMLContainerTag.get());
    // A cell index past the row's cells goes after its last cell.
    DOCXTableCell* cell = f.table->InsertRowCell(1, 9);
    // A cell inserted by itself comes with an empty paragraph, unlike the cells made with a new
    // row, which hold only their properties.
    EXPECT_EQ(WrittenChildren(f.table->GetRow(1)->m_pXMLContainerTag),
              "<w:tc/><w:tc><w:tcPr><w:tcW w:type=\"auto\"/></w:tcPr><w:p/></w:tc>");
    // The one document object is that new paragraph.
    EXPECT_EQ(cell->GetDocumentObjectCount(), 1u);
    EXPECT_EQ(f.table->GetRow(1)->GetCell(1), cell);

    // Five rows stand here. Rows 1 and 2 go, which are the original first and second, and three
    // are left: the one put in front, the original third and the appended one.
    EXPECT_TRUE(f.table->DeleteRows(1, 2));
    EXPECT_EQ(f.table->GetRowCount(), 3u);
    // Row 0 was made without cells, so there is nothing to delete. The call still answers true,
    // and the markup below shows that no other row lost a cell.
    EXPECT_TRUE(f.table->DeleteCell(0, 0));
    EXPECT_EQ(f.written(),
              "<w:tr/><w:tr/><w:tblPrEx/><w:tr><w:tc><w:tcPr><w:tcW w:type=\"auto\"/></w:tcPr></w:tc>"
              "<w:tc><w:tcPr><w:tcW w:type=\"auto\"/></w:tcPr></w:tc></w:tr>");
}

TEST(DOCXTable, GlyphLengthsCountCellsAtLeastOneAndRowEnds) {
    // An empty cell counts 1 and a row adds 1 for its end, so the rows count 1 + 1 + 1 = 3, then 1
    // for the row without cells, then 4: two letters, the paragraph mark and the row end. The
    // table is their sum, 8, and adds nothing of its own.
    ParsedTable f("<w:tr><w:tc/><w:tc/></w:tr><w:tr/><w:tr><w:tc><w:p><w:r><w:t>ab</w:t></w:r></w:p></w:tc></w:tr>");
    EXPECT_EQ(f.table->GetRow(0)->GetCell(0)->GetGlyphLength(), 1u);
    EXPECT_EQ(f.table->GetRow(0)->GetGlyphLength(), 3u);
    EXPECT_EQ(f.table->GetRow(1)->GetGlyphLength(), 1u);
    EXPECT_EQ(f.table->GetRow(2)->GetGlyphLength(), 4u);
    EXPECT_EQ(f.table->GetGlyphLength(), 8u);
    EXPECT_EQ(ParsedTable("").table->GetGlyphLength(), 0u);
}

TEST(DOCXTableRowProperties, HeightRuleCodesAndHeight) {
    // The type codes are 1 for automatic, 2 for exact and 3 for at least. The height is in inches,
    // the twips of w:val divided by 1440, so 720 gives 0.5.
    struct Case {
        const char* rowProperties;
        int32_t type;
        double inches;
    };
    // A height without a rule reads as at least. An unknown rule falls back to automatic, but its
    // height is still read: 1 twip is 1/1440 inch.
    for (const Case& c : {Case{"", 1, 0.0}, Case{"<w:trHeight w:val=\"720\"/>", 3, 0.5},
                          Case{"<w:trHeight w:val=\"1440\" w:hRule=\"exact\"/>", 2, 1.0},
                          Case{"<w:trHeight w:val=\"360\" w:hRule=\"atLeast\"/>", 3, 0.25},
                          Case{"<w:trHeight w:hRule=\"auto\"/>", 1, 0.0},
                          Case{"<w:trHeight w:val=\"1\" w:hRule=\"odd\"/>", 1, 1.0 / 1440}}) {
        ParsedTable f(std::string("<w:tr><w:trPr>") + c.rowProperties + "</w:trPr></w:tr>");
        DOCXTableRow* row = f.table->GetRow(0);
        // The answer is dropped. The call comes before the property member is looked at because a
        // plain field, unlike a getter, cannot read the row on demand.
        row->GetCellCount();
        ASSERT_TRUE(row->m_pRowProperties) << c.rowProperties;
        EXPECT_EQ(row->m_pRowProperties->GetHeightType(), c.type) << c.rowProperties;
        EXPECT_DOUBLE_EQ(row->m_pRowProperties->GetHeight(), c.inches) << c.rowProperties;
    }
}

TEST(DOCXTableCell, SettingTheBackgroundWritesOrRemovesTheShading) {
    ParsedTable f("<w:tr><w:tc><w:tcPr><w:tcW w:w=\"1\"/></w:tcPr><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr>");
    DOCXTableCell* own = f.table->GetRow(0)->GetCell(0);
    // Colours are packed as red, green, blue, alpha, so 0x12AB34FF writes the fill 12AB34. The
    // shading goes in ahead of the width that was already there.
    own->SetBackgroundColor(0x12AB34FFu);
    EXPECT_EQ(WrittenChildren(own->m_pXMLContainerTag),
              "<w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"12AB34\"/><w:tcW w:w=\"1\"/></w:tcPr><w:p/>");
    EXPECT_EQ(own->GetBackgroundColor(), 0x12AB34FFu);
    // Zero alpha means no colour. The whole w:shd element goes, not just its fill, and the rest of
    // the cell's properties stay.
    own->SetBackgroundColor(0xFFFFFF00u);
    EXPECT_EQ(WrittenChildren(own->m_pXMLContainerTag), "<w:tcPr><w:tcW w:w=\"1\"/></w:tcPr><w:p/>");
    // A cell without properties gets them, so the colour is saved.
    DOCXTableCell* bare = f.table->GetRow(0)->GetCell(1);
    // Black with full alpha is a real colour although its red, green and blue are all 0, so it is
    // written as 000000 and not taken for none.
    bare->SetBackgroundColor(0x000000FFu);
    EXPECT_EQ(WrittenChildren(bare->m_pXMLContainerTag),
              "<w:tcPr><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"000000\"/></w:tcPr><w:p/>");
}

TEST(DOCXTableCell, ConditionalBitsTakeTheColourFromTheTableStyle) {
    // The lastRow block comes first and holds no shading, so the right colour is found only by
    // matching the block's type, not by taking the first block.
    const std::string styles =
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:tblStylePr w:type=\"lastRow\"/>"
        "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:tcPr></w:tblStylePr>"
        "</w:style>";
    // The first digit of the bits stands for the first row, which the style has a block for. The
    // second cell sets the fourth digit, which neither block answers to.
    const std::string body =
        "<w:body><w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr>"
        "<w:tr><w:tc><w:tcPr><w:cnfStyle w:val=\"100000000000\"/><w:shd w:fill=\"00FF00\"/></w:tcPr></w:tc>"
        "<w:tc><w:tcPr><w:cnfStyle w:val=\"000100000000\"/><w:shd w:fill=\"00FF00\"/></w:tcPr></w:tc>"
        "<w:tc><w:tcPr><w:shd w:fill=\"00FF00\"/></w:tcPr></w:tc></w:tr>"
        "<w:tr><w:trPr><w:cnfStyle w:val=\"100000000000\"/></w:trPr><w:tc/></w:tr></w:tbl></w:body>";
    Ref<DOCXDocument> package = readPackageWithStyles(body, styles);
    ASSERT_TRUE(package);
    auto* table = cast<DOCXTable>(package->GetDocumentObject(0));
    ASSERT_TRUE(table);
    DOCXTableRow* row = table->GetRow(0);
    // The style's red wins over the cell's own green fill, because the cell carries bits.
    EXPECT_EQ(row->GetCell(0)->GetBackgroundColor(), 0xFF0000FFu);
    // Bits with no matching block give no colour, not the cell's own.
    EXPECT_EQ(row->GetCell(1)->GetBackgroundColor(), 0xFFFFFF00u);
    // With no bits on the cell or its row, the cell's own fill counts.
    EXPECT_EQ(row->GetCell(2)->GetBackgroundColor(), 0x00FF00FFu);
    // The row's bits count for its cells.
    EXPECT_EQ(table->GetRow(1)->GetCell(0)->GetBackgroundColor(), 0xFF0000FFu);
}

TEST(DOCXTable, StyleIsLookedUpOnceByItsId) {
    const std::string styles =
        "<w:style w:type=\"table\" w:styleId=\"Grid\"/><w:style w:type=\"table\" w:styleId=\"Plain\"/>";
    // Four tables in turn: an id that exists, an id no style has, an empty id, and a table with no
    // properties at all.
    const std::string body =
        "<w:body><w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr></w:tbl>"
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"Missing\"/></w:tblPr></w:tbl>"
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"\"/></w:tblPr></w:tbl><w:tbl/></w:body>";
    Ref<DOCXDocument> package = readPackageWithStyles(body, styles);
    ASSERT_TRUE(package);
    DOCXStyles* all = package->GetStyles();
    auto* styled = cast<DOCXTable>(package->GetDocumentObject(0));
    ASSERT_TRUE(styled);
    ASSERT_NE(all->FindStyle(String::literal(u"Grid").get()), nullptr);
    // A recognisable value goes in so that the check after the call can show it untouched: this
    // table has no conditional bits to give back.
    uint32_t bits = 0xABCDu;
    EXPECT_EQ(styled->GetStyle(&bits), all->FindStyle(String::literal(u"Grid").get()));
    EXPECT_EQ(bits, 0xABCDu);
    // The answer is kept: a later change of the id is not seen.
    styled->GetTableProperties()->m_psStyle_ = String::literal(u"Plain");
    EXPECT_EQ(styled->GetStyle(nullptr), all->FindStyle(String::literal(u"Grid").get()));
    // A lookup that finds nothing answers null but is still marked as done, so it is kept in the
    // same way as a successful one.
    for (uint32_t i = 1; i < 4; ++i) {
        auto* table = cast<DOCXTable>(package->GetDocumentObject(i));
        ASSERT_TRUE(table) << i;
        EXPECT_EQ(table->GetStyle(nullptr), nullptr) << i;
        EXPECT_TRUE(table->m_bStyleSetup) << i;
    }
}

TEST(DOCXTable, MarginsAreTheIndentationOfItsProperties) {
    ParsedTable f("<w:tblPr><w:ind w:left=\"144\"/></w:tblPr>");
    EXPECT_EQ(f.table->GetLeftMargin(0, 7), 144);
    // A side the element does not name reads as 0.
    EXPECT_EQ(f.table->GetRightMargin(7), 0);
    // The new side is added to the existing w:ind element in twips, and its left attribute is not
    // disturbed.
    f.table->SetRightMargin(288);
    EXPECT_EQ(f.written(), "<w:tblPr><w:ind w:left=\"144\" w:right=\"288\"/></w:tblPr>");
}

// The left indent is "w:tblInd" in twips, placed where the schema orders it among the table's
// properties; an indentation element's left, as older saves wrote it, gives way to it.
TEST(DOCXTable, TheLeftIndentIsTheTableIndentElement) {
    // The second value is the indent read before any change; the last is the table's whole content
    // after the indent is set to 720.
    struct Case {
        const char* properties;
        int16_t read;
        const char* written;
    };
    // clang-format off
    const Case cases[] = {
        {"", 0, "<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/></w:tblPr>"},
        {"<w:tblPr/>", 0, "<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/></w:tblPr>"},
        {"<w:tblPr><w:tblStyle w:val=\"G\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLook w:val=\"04A0\"/></w:tblPr>", 0,
         "<w:tblPr><w:tblStyle w:val=\"G\"/><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblInd w:w=\"720\" w:type=\"dxa\"/>"
         "<w:tblLook w:val=\"04A0\"/></w:tblPr>"},
        {"<w:tblPr><w:jc w:val=\"left\"/><w:tblInd w:w=\"-108\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr>", -108,
         "<w:tblPr><w:jc w:val=\"left\"/><w:tblInd w:w=\"720\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/></w:tblPr>"},
        {"<w:tblPr><w:tblInd w:w=\"10\" w:type=\"pct\"/></w:tblPr>", 0,
         "<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/></w:tblPr>"},
        {"<w:tblPr><w:tblInd w:w=\"360\"/><w:ind w:left=\"144\" w:right=\"288\"/></w:tblPr>", 360,
         "<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/><w:ind w:right=\"288\"/></w:tblPr>"},
        {"<w:tblPr><w:ind w:left=\"144\"/></w:tblPr>", 144,
         "<w:tblPr><w:tblInd w:w=\"720\" w:type=\"dxa\"/></w:tblPr>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ParsedTable f(c.properties);
        // Reading comes before writing here. A type of pct is no length and reads as 0, a missing
        // type is taken as twips (360), and w:ind counts only where there is no w:tblInd, as in
        // the last case with 144.
        EXPECT_EQ(f.table->GetLeftMargin(0, 7), c.read) << c.properties;
        f.table->SetLeftMargin(720);
        // Setting the indent drops the left attribute of w:ind and keeps its right one. Where left
        // was all it had, the element itself goes.
        EXPECT_EQ(f.written(), c.written) << c.properties;
        EXPECT_EQ(f.table->GetLeftMargin(0, 7), 720) << c.properties;
    }
}

}  // namespace
}  // namespace tsr
