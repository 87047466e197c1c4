// Tables in graphic frames: grid widths, spans and merges, rotation and anchoring of cell text,
// cell fills from the cell, the table, the table style or the theme, and the one border line a
// cell reads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Tables.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"
#include "tests/support/drawing/ShapeTextRuns.h"

namespace tsr {
namespace {

// Builds small table frames as XML text, loads each through a test slide and checks the
// TessaryTable that comes out. The string helpers nest: gridColumns, cell and row make the pieces
// and tableFrame wraps them in a frame. The slide owns the objects, and onlyTable and rectangleAt
// hand out plain pointers into it, so each test keeps its slide alive while it reads. Fills, text
// styles and edges are read back from the cells, and many expectations show which of several
// sources won. Style tests add a table-styles part to the slide's package.
constexpr double kTableTestPi = 3.14159265358979;
// The test theme's accent2 (the master maps accent1 to it) and lt1.
constexpr uint32_t kTableTestAccent = 0xC0504DFF;
// Colours are 0xRRGGBBAA throughout, so a srgbClr of 123456 is expected as 0x123456FF.
constexpr uint32_t kTableTestLight = 0xFFFFFFFF;

// A frame at (1, 2) inches holding the table; widths and heights in inches.
std::string tableFrame(const std::string& tblPr, const std::string& grid, const std::string& rows) {
    // Lengths are in EMU, 914400 to the inch. The extent 5486400 by 1828800 is therefore 6 by 2
    // inches, and the frame spans 1 to 7 across and 2 to 4 down, whatever grid and rows are put
    // inside.
    return "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"t\"/><p:cNvGraphicFramePr/><p:nvPr/>"
           "</p:nvGraphicFramePr><p:xfrm><a:off x=\"914400\" y=\"1828800\"/><a:ext cx=\"5486400\" cy=\"1828800\"/>"
           "</p:xfrm><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
           "<a:tbl>" +
           tblPr + "<a:tblGrid>" + grid + "</a:tblGrid>" + rows +
           "</a:tbl></a:graphicData></a:graphic></p:graphicFrame>";
}

// The default width is one inch, so in a plain row column c runs from c + 1 to c + 2 on the slide.
std::string gridColumns(int count, int widthEmu = 914400) {
    std::string grid;
    for (int i = 0; i < count; ++i) grid += "<a:gridCol w=\"" + std::to_string(widthEmu) + "\"/>";
    return grid;
}

// The attributes go into the a:tc start tag (spans and merges), while tcPr is a whole element
// placed after the text body. The body's own a:bodyPr is empty, so rotation and anchoring can come
// only from tcPr.
std::string cell(const std::string& attributes = "", const std::string& tcPr = "<a:tcPr/>",
                 const std::string& text = "x") {
    return "<a:tc " + attributes + "><a:txBody><a:bodyPr/><a:p><a:r><a:t>" + text + "</a:t></a:r></a:p></a:txBody>" +
           tcPr + "</a:tc>";
}

// The default height is half an inch; two such rows make one inch.
std::string row(const std::string& cells, int heightEmu = 457200) {
    return "<a:tr h=\"" + std::to_string(heightEmu) + "\">" + cells + "</a:tr>";
}

std::string plainRows(int rows, int columns) {
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string cells;
        for (int c = 0; c < columns; ++c) cells += cell();
        text += row(cells);
    }
    return text;
}

// Gives null when the slide holds no object or more than one, so a stray extra shape fails the
// tests as well. The slide keeps ownership of the table.
TessaryTable* onlyTable(const tsr::testing::DrawingMLTestSlide& slide) {
    return slide.objects.size() == 1 ? cast<TessaryTable>(slide.objects[0].get()) : nullptr;
}

// Null passes through each step, so a missing table, row or cell ends as a null rectangle. A
// merged-away cell also gives null, though the cell itself exists; SpansAndMerges relies on that.
QuilletRectangle* rectangleAt(TessaryTable* table, uint32_t r, uint32_t c) {
    TessaryRow* tableRow = table ? table->GetRow(r) : nullptr;
    TessaryCell* tableCell = tableRow ? tableRow->GetCell(c) : nullptr;
    return tableCell ? tableCell->GetRectangle() : nullptr;
}

// Needs a rectangle that is not null; it reads the colour only and does not look at the fill type.
uint32_t fillOf(QuilletRectangle* rectangle) { return rectangle->GetFillStyle()->GetColor_(); }

void expectHorizontal(QuilletRectangle* rectangle, double left, double right) {
    // A failed ASSERT leaves this helper only and the calling test goes on, which is why the calls
    // can stand in a row.
    ASSERT_NE(rectangle, nullptr);
    double l = 0, r = 0;
    // The vertical edges are not wanted here, and GetExtent takes null for those.
    rectangle->GetExtent(&l, nullptr, &r, nullptr);
    EXPECT_NEAR(l, left, 1e-9);
    EXPECT_NEAR(r, right, 1e-9);
}

TEST(DrawingMLTables, GridRowsAndBoxes) {
    const tsr::testing::DrawingMLTestSlide slide(
        tableFrame("", gridColumns(2) + "<a:gridCol w=\"-5\"/>",
                   row(cell() + cell() + cell(), 457200) + row(cell() + cell() + cell(), 914400)));
    TessaryTable* table = onlyTable(slide);
    ASSERT_NE(table, nullptr);
    double l = 0, t = 0, r = 0, b = 0;
    table->GetExtent(&l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, 1);
    EXPECT_DOUBLE_EQ(t, 2);
    // The table keeps the frame's extent rather than the sum of its parts: the columns add up to 2
    // inches and would end at 3, the rows to 1.5 and would end at 3.5.
    EXPECT_DOUBLE_EQ(r, 7);
    EXPECT_DOUBLE_EQ(b, 4);
    EXPECT_EQ(table->m_uiGridColumns, 3u);
    // A negative width reads as 0.
    EXPECT_EQ(table->m_paGridWidths, (std::vector<double>{1, 1, 0}));
    ASSERT_EQ(table->GetRowCount(), 2u);
    // Row heights are kept in inches too: 914400 becomes 1.
    EXPECT_DOUBLE_EQ(table->GetRow(1)->m_luMinHeight, 1);
    QuilletRectangle* second = rectangleAt(table, 1, 1);
    ASSERT_NE(second, nullptr);
    table->GetRow(1)->GetCell(1)->GetRectangle()->GetExtent(&l, &t, &r, &b);
    // The second column starts at the frame's left edge plus the first width, 1 + 1 = 2. The top
    // is 2 + 0.5 and the bottom adds this row's own height of 1.
    EXPECT_DOUBLE_EQ(l, 2);
    EXPECT_DOUBLE_EQ(t, 2.5);  // below the first row
    EXPECT_DOUBLE_EQ(r, 3);
    EXPECT_DOUBLE_EQ(b, 3.5);
    EXPECT_TRUE(second->IsTextBox());
    // Compares addresses, not contents: the table must point at the very tag that stands in the
    // slide's shape tree, not at an equal one.
    EXPECT_EQ(table->m_pXMLGraphicFrameTag, slide.hook->GetShapeTree()->GetSubTag(0));
}

TEST(DrawingMLTables, SpansAndMerges) {
    // gridSpan 2 then its hMerge continuation, then a plain cell; a gridSpan 3 from the second-to-
    // last column runs past the grid and keeps width 0, and the next cell starts where it stood.
    const tsr::testing::DrawingMLTestSlide slide(
        tableFrame("", gridColumns(4),
                   row(cell("gridSpan=\"2\"") + cell("hMerge=\"1\"") + cell() + cell()) +
                       row(cell() + cell() + cell("gridSpan=\"3\"") + cell()) +
                       row(cell("rowSpan=\"5\"") + cell() + cell() + cell()) +
                       row(cell("vMerge=\"1\"") + cell() + cell() + cell())));
    TessaryTable* table = onlyTable(slide);
    ASSERT_NE(table, nullptr);
    // Starts at the frame's left edge, 1, and covers two one-inch columns, so it ends at 3.
    expectHorizontal(rectangleAt(table, 0, 0), 1, 3);
    EXPECT_EQ(rectangleAt(table, 0, 1), nullptr);
    // The continuation keeps its place in the row and is marked as merged; only its rectangle is
    // left out. Cell indexes therefore still match the a:tc elements of the file.
    EXPECT_TRUE(table->GetRow(0)->GetCell(1)->m_bHMerged);
    // The span has already moved the position on by two columns, and the merged cell adds nothing,
    // so the third cell stands at 3 and not at 4.
    expectHorizontal(rectangleAt(table, 0, 2), 3, 4);
    // From column 2 a span of 3 would need columns 2, 3 and 4, but the grid ends at column 3. Left
    // and right are both 3, and the cell after it still gets its full inch.
    expectHorizontal(rectangleAt(table, 1, 2), 3, 3);
    expectHorizontal(rectangleAt(table, 1, 3), 3, 4);
    // A row span past the last row covers the rows there are.
    QuilletRectangle* tall = rectangleAt(table, 2, 0);
    ASSERT_NE(tall, nullptr);
    double t = 0, b = 0;
    tall->GetExtent(nullptr, &t, nullptr, &b);
    // Rows 2 and 3 are half an inch each, so the height is 1; five rows of that height would have
    // given 2.5.
    EXPECT_DOUBLE_EQ(b - t, 1);
    EXPECT_EQ(rectangleAt(table, 3, 0), nullptr);
}

TEST(DrawingMLTables, RotationAndAnchoringOfCellText) {
    struct {
        const char* tcPr;
        // In radians, as the attribute states it. For vert270 that is 4.712 while the rectangle
        // reads back -1.571; the difference of -6.283 is one full turn, and std::remainder brings
        // it to 0.
        double rotation;
        // The codes run top, centre, bottom from 0, and anchorCtr adds 3: t goes from 0 to 3 and
        // ctr gives 4. An anchor value outside these, such as just, leaves 0 even with anchorCtr
        // set.
        int32_t anchoring;
    } cases[] = {
        {"<a:tcPr vert=\"vert270\"/>", 3 * kTableTestPi / 2, 0},
        {"<a:tcPr vert=\"vert\"/>", kTableTestPi / 2, 0},
        {"<a:tcPr vert=\"horz\"/>", 0, 0},
        {"<a:tcPr anchor=\"ctr\" anchorCtr=\"1\"/>", 0, 4},
        {"<a:tcPr anchor=\"b\"/>", 0, 2},
        {"<a:tcPr anchor=\"t\" anchorCtr=\"true\"/>", 0, 3},
        {"<a:tcPr anchor=\"just\" anchorCtr=\"1\"/>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tcPr);
        const tsr::testing::DrawingMLTestSlide slide(tableFrame("", gridColumns(1), row(cell("", c.tcPr))));
        QuilletRectangle* rectangle = rectangleAt(onlyTable(slide), 0, 0);
        ASSERT_NE(rectangle, nullptr);
        // The object stores angles in [-pi, pi): three quarter turns read back as minus one.
        EXPECT_NEAR(std::remainder(rectangle->GetRotation() - c.rotation, 2 * kTableTestPi), 0, 1e-9);
        EXPECT_EQ(rectangle->GetEmbeddedText(false)->GetTextAlignment(), c.anchoring);
    }
}

TEST(DrawingMLTables, ThemeLookWithoutAStyle) {
    // Four rows: firstRow takes the accent, then bands of tint 0.4 (odd) and 0.2 (even), and the
    // last row is lt1 when lastRow is set.
    const tsr::testing::DrawingMLTestSlide slide(
        tableFrame("<a:tblPr firstRow=\"1\" bandRow=\"1\" lastRow=\"1\"/>", gridColumns(2), plainRows(4, 2)));
    TessaryTable* table = onlyTable(slide);
    ASSERT_NE(table, nullptr);
    // Row 0 has an even index, yet the header look comes before the bands.
    EXPECT_EQ(fillOf(rectangleAt(table, 0, 0)), kTableTestAccent);
    EXPECT_EQ(fillOf(rectangleAt(table, 1, 1)), ColorTransformHelper::ApplyLinearTint(kTableTestAccent, 0.4));
    EXPECT_EQ(fillOf(rectangleAt(table, 2, 0)), ColorTransformHelper::ApplyLinearTint(kTableTestAccent, 0.2));
    // Row 3 has an odd index and would take the 0.4 tint; the last-row look is chosen before the
    // band.
    EXPECT_EQ(fillOf(rectangleAt(table, 3, 1)), kTableTestLight);

    // Without bandRow, columns band when bandCol is set.
    const tsr::testing::DrawingMLTestSlide columns(
        tableFrame("<a:tblPr bandCol=\"1\"/>", gridColumns(3), plainRows(1, 3)));
    // Odd and even go by the zero-based index: column 1 takes 0.4 and column 2 takes 0.2, although
    // no first column is marked.
    EXPECT_EQ(fillOf(rectangleAt(onlyTable(columns), 0, 1)), ColorTransformHelper::ApplyLinearTint(kTableTestAccent, 0.4));
    EXPECT_EQ(fillOf(rectangleAt(onlyTable(columns), 0, 2)), ColorTransformHelper::ApplyLinearTint(kTableTestAccent, 0.2));
}

// The whole table and the odd band have different greys, so the colour read back tells which part
// it came from. The list also names {S} as its default, which lets the tests show that an unknown
// id does not fall back to it.
const char* kTableTestStyles =
    "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"{S}\">"
    "<a:tblStyle styleId=\"{S}\" styleName=\"s\">"
    "<a:wholeTbl><a:tcTxStyle i=\"on\"><a:srgbClr val=\"111111\"/></a:tcTxStyle>"
    "<a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"AAAAAA\"/></a:solidFill></a:fill></a:tcStyle></a:wholeTbl>"
    "<a:band1H><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"BBBBBB\"/></a:solidFill></a:fill></a:tcStyle>"
    "</a:band1H>"
    // The first row's part has text but no fill: its fill falls back to the whole table's.
    "<a:firstRow><a:tcTxStyle b=\"on\"><a:schemeClr val=\"accent1\"/></a:tcTxStyle></a:firstRow>"
    "</a:tblStyle></a:tblStyleLst>";

TEST(DrawingMLTables, FillsFromCellTableAndStyle) {
    struct {
        const char* what;
        std::string tblPr;
        std::string tcPr;  // of the cell at row 1, column 0
        // Read at row 1, column 0, the one cell that may state its own fill.
        uint32_t row1Fill;
        // Read at row 0, column 1, which never states a fill. It shows that a cell's fill stays in
        // that cell, while a table fill reaches the header row too.
        uint32_t row0Fill;
    } cases[] = {
        {"style band", "<a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>{S}</a:tableStyleId></a:tblPr>",
         "<a:tcPr/>", 0xBBBBBBFF, 0xAAAAAAFF},
        {"cell fill over the style",
         "<a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>{S}</a:tableStyleId></a:tblPr>",
         "<a:tcPr><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:tcPr>", 0x123456FF, 0xAAAAAAFF},
        {"table fill over the style",
         "<a:tblPr firstRow=\"1\" bandRow=\"1\"><a:solidFill><a:srgbClr val=\"654321\"/></a:solidFill>"
         "<a:tableStyleId>{S}</a:tableStyleId></a:tblPr>",
         "<a:tcPr/>", 0x654321FF, 0x654321FF},
        {"cell fill over the table's", "<a:tblPr><a:solidFill><a:srgbClr val=\"654321\"/></a:solidFill></a:tblPr>",
         "<a:tcPr><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:tcPr>", 0x123456FF, 0x654321FF},
        {"a style the part does not hold reads as none",
         "<a:tblPr firstRow=\"1\"><a:tableStyleId>{missing}</a:tableStyleId></a:tblPr>", "<a:tcPr/>",
         ColorTransformHelper::ApplyLinearTint(kTableTestAccent, 0.2), kTableTestAccent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tsr::testing::DrawingMLTestSlide slide(
            tableFrame(c.tblPr, gridColumns(2), row(cell() + cell()) + row(cell("", c.tcPr) + cell())), nullptr, "",
            {{"ppt/tableStyles.xml", kTableTestStyles}});
        TessaryTable* table = onlyTable(slide);
        ASSERT_NE(table, nullptr);
        // The last case does not set bandRow, so row 1 takes the 0.2 tint although its index is
        // odd; with bandRow the theme look gives that row 0.4.
        EXPECT_EQ(fillOf(rectangleAt(table, 1, 0)), c.row1Fill);
        EXPECT_EQ(fillOf(rectangleAt(table, 0, 1)), c.row0Fill);
    }

    // noFill in the cell wins over everything.
    const tsr::testing::DrawingMLTestSlide none(
        tableFrame("<a:tblPr><a:solidFill><a:srgbClr val=\"654321\"/></a:solidFill></a:tblPr>", gridColumns(1),
                   row(cell("", "<a:tcPr><a:noFill/></a:tcPr>"))));
    // Type 0 is no fill. A stated a:noFill counts as an answer, so the search stops at the cell
    // and does not go on to the table's 654321.
    EXPECT_EQ(rectangleAt(onlyTable(none), 0, 0)->GetFillStyle()->GetFillType(), 0);
}

// A style whose parts each give the cell text its own look; the last row's part has none.
const char* kTableTextStyles =
    "<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" def=\"{T}\">"
    "<a:tblStyle styleId=\"{T}\" styleName=\"t\">"
    "<a:wholeTbl><a:tcTxStyle i=\"on\"><a:srgbClr val=\"111111\"/></a:tcTxStyle></a:wholeTbl>"
    "<a:band1H><a:tcTxStyle b=\"off\" i=\"off\"/></a:band1H>"
    "<a:band2H><a:tcTxStyle b=\"on\" i=\"on\"><a:srgbClr val=\"222222\"/></a:tcTxStyle></a:band2H>"
    "<a:firstRow><a:tcTxStyle b=\"on\"><a:schemeClr val=\"accent1\"/></a:tcTxStyle></a:firstRow>"
    "<a:lastRow><a:tcStyle><a:fill><a:solidFill><a:srgbClr val=\"333333\"/></a:solidFill></a:fill></a:tcStyle>"
    "</a:lastRow></a:tblStyle></a:tblStyleLst>";

TEST(DrawingMLTables, TextStyleFromTheStylesParts) {
    // The text of a cell whose body the hook does not read is the shape's default run: what the
    // style leaves alone keeps that run's look.
    const Ref<QuilletRectangle> plain = make<QuilletRectangle>(nullptr);
    // Asks the bare rectangle for its text first, so that there is a run to read the defaults
    // from.
    plain->GetEmbeddedText(true);
    const std::vector<TextRun*> plainRuns = tsr::testing::shapeTextRuns(plain.get());
    ASSERT_EQ(plainRuns.size(), 1u);
    CharacterStyle* plainStyle = plainRuns[0]->GetOrCreateCharacterStyle();
    // The defaults are read from a real run instead of being written out, so these cases keep
    // their meaning if the defaults change.
    const bool plainBold = plainStyle->GetBold_();
    const bool plainItalic = plainStyle->GetItalic_();
    const uint32_t plainColor = plainStyle->GetTextColor_();

    // With all three flags on, the four rows show four sources in turn: first row, odd band, even
    // band, last row.
    const std::string styled =
        "<a:tblPr firstRow=\"1\" bandRow=\"1\" lastRow=\"1\"><a:tableStyleId>{T}</a:tableStyleId>"
        "</a:tblPr>";
    struct {
        const char* what;
        std::string tblPr;
        uint32_t r;
        // The parts are not merged. The first row's part says nothing of italic, so the plain
        // value is expected and not the whole table's on; likewise the odd band gives no colour
        // and keeps the plain one, not 111111. The whole table's text style serves only where the
        // part has none, as in the last row.
        bool bold, italic;
        uint32_t color;
    } cases[] = {
        {"first row: bold in the mapped accent", styled, 0, true, plainItalic, kTableTestAccent},
        {"odd band: its own offs win over the whole table's italic", styled, 1, false, false, plainColor},
        {"even band", styled, 2, true, true, 0x222222FF},
        {"last row's part has no text style: the whole table's", styled, 3, plainBold, true, 0x111111FF},
        {"no style: the run is left alone", "<a:tblPr firstRow=\"1\"/>", 0, plainBold, plainItalic, plainColor},
        {"a style the part does not hold", "<a:tblPr firstRow=\"1\"><a:tableStyleId>{none}</a:tableStyleId></a:tblPr>",
         0, plainBold, plainItalic, plainColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tsr::testing::DrawingMLTestSlide slide(tableFrame(c.tblPr, gridColumns(2), plainRows(4, 2)), nullptr, "",
                                                     {{"ppt/tableStyles.xml", kTableTextStyles}});
        // Both columns are read, since a row's text style must reach each cell of the row.
        for (uint32_t column = 0; column < 2; ++column) {
            const std::vector<TextRun*> runs = tsr::testing::shapeTextRuns(rectangleAt(onlyTable(slide), c.r, column));
            ASSERT_EQ(runs.size(), 1u);
            CharacterStyle* style = runs[0]->GetOrCreateCharacterStyle();
            EXPECT_EQ(style->GetBold_(), c.bold);
            EXPECT_EQ(style->GetItalic_(), c.italic);
            EXPECT_EQ(style->GetTextColor_(), c.color);
        }
    }
}

// The four edges a cell keeps, left, right, top and bottom (the rectangle draws no outline).
const std::array<TessaryCellEdge, 4>& cellEdgesAt(TessaryTable* table, uint32_t r, uint32_t c) {
    // Static, so that the reference handed back for a missing cell stays valid after the return.
    static const std::array<TessaryCellEdge, 4> none{};
    const TessaryCell* cell = table && table->GetRow(r) ? table->GetRow(r)->GetCell(c) : nullptr;
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded here
    // and the caller goes on with the empty edges.
    EXPECT_TRUE(cell && cell->m_edges);
    return cell && cell->m_edges ? *cell->m_edges : none;
}

TEST(DrawingMLTables, EveryEdgeOfACellKeepsItsOwnLineAndNeverTheFill) {
    // Every cell states all four edges, and every cell keeps all four, wherever it stands.
    const std::string edges =
        "<a:tcPr><a:lnL><a:solidFill><a:srgbClr val=\"000001\"/></a:solidFill></a:lnL>"
        "<a:lnR><a:solidFill><a:srgbClr val=\"000002\"/></a:solidFill></a:lnR>"
        "<a:lnT><a:solidFill><a:srgbClr val=\"000003\"/></a:solidFill><a:prstDash val=\"dash\"/></a:lnT>"
        "<a:lnB><a:solidFill><a:srgbClr val=\"000004\"/></a:solidFill></a:lnB>"
        "<a:solidFill><a:srgbClr val=\"ABCDEF\"/></a:solidFill></a:tcPr>";
    std::string rows;
    for (int r = 0; r < 3; ++r) rows += row(cell("", edges) + cell("", edges) + cell("", edges));
    const tsr::testing::DrawingMLTestSlide slide(
        tableFrame("<a:tblPr><a:solidFill><a:srgbClr val=\"654321\"/></a:solidFill></a:tblPr>", gridColumns(3), rows));
    TessaryTable* table = onlyTable(slide);
    ASSERT_NE(table, nullptr);
    // Indexed by side in the order left, right, top, bottom, the same as the cell's array, so
    // index 2 is lnT with 000003.
    const uint32_t colours[4] = {0x000001FF, 0x000002FF, 0x000003FF, 0x000004FF};
    // The nine cells of a 3 by 3 table cover corners, sides and the middle. Neighbours both state
    // the border they share, and neither gives its line up to the other.
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            QuilletRectangle* rectangle = rectangleAt(table, r, c);
            ASSERT_NE(rectangle, nullptr);
            EXPECT_FALSE(rectangle->GetLineStyle()->GetHasLine());
            const std::array<TessaryCellEdge, 4>& kept = cellEdgesAt(table, r, c);
            for (size_t side = 0; side < 4; ++side) {
                EXPECT_TRUE(kept[side].drawn);
                EXPECT_EQ(kept[side].color, colours[side]);
            }
            // Only lnT states a dash. The expected number is taken from the name table itself, so
            // this checks that the edge carries the dash and not which number it has.
            EXPECT_EQ(kept[2].dash, OpenXMLHelper::LineStyleFromPrstDash(String::literal(u"dash").get()));
            // The cell's own fill stays: the border step never writes the table's colour over it.
            EXPECT_EQ(fillOf(rectangle), 0xABCDEFFFu);
        }
}

TEST(DrawingMLTables, EdgeFillDecidesTheLine) {
    // Each cell's top edge; a width of 0 is still a line (of the default width), and a cell's own
    // line without a fill draws in the default colour.
    const Ref<QuilletRectangle> plain = make<QuilletRectangle>(nullptr);
    // The defaults come from an untouched rectangle's line style; an edge that leaves out colour
    // or width must end up with these.
    const uint32_t defaultLineColor = plain->GetLineStyle()->GetColor_();
    const double defaultWidth = plain->GetLineStyle()->GetThickness();
    struct {
        const char* edge;
        bool drawn;
        uint32_t color;
        // In points, 12700 EMU each: 12700 reads as 1 and 25400 as 2.
        double width;
    } cases[] = {
        {"<a:lnT w=\"12700\"><a:noFill/></a:lnT>", false, 0, 0},
        {"<a:lnT w=\"12700\"><a:noFill/><a:prstDash val=\"dash\"/></a:lnT>", false, 0, 0},
        {"<a:lnT w=\"12700\"><a:solidFill><a:srgbClr val=\"112233\"/></a:solidFill></a:lnT>", true, 0x112233FF, 1},
        {"<a:lnT w=\"0\"><a:solidFill><a:srgbClr val=\"445566\"/></a:solidFill></a:lnT>", true, 0x445566FF,
         defaultWidth},
        {"<a:lnT w=\"25400\"/>", true, defaultLineColor, 2},
        {"<a:lnT><a:prstDash val=\"dot\"/></a:lnT>", true, defaultLineColor, defaultWidth},
    };
    // The cases become the columns of a single row, so case i is read back from cell i and one
    // slide serves them all.
    std::string cells;
    for (const auto& c : cases) cells += cell("", std::string("<a:tcPr>") + c.edge + "</a:tcPr>");
    const tsr::testing::DrawingMLTestSlide slide(
        tableFrame("<a:tblPr/>", gridColumns(int(std::size(cases))), row(cells)));
    TessaryTable* table = onlyTable(slide);
    ASSERT_NE(table, nullptr);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].edge);
        const TessaryCellEdge& top = cellEdgesAt(table, 0, i)[2];
        EXPECT_EQ(top.drawn, cases[i].drawn);
        // For an edge that is not drawn only the flag matters; its colour and width are not
        // compared.
        if (cases[i].drawn) {
            EXPECT_EQ(top.color, cases[i].color);
            EXPECT_DOUBLE_EQ(top.width, cases[i].width);
        }
        // No other edge is stated, and no style rules them.
        for (size_t side : {0, 1, 3}) EXPECT_FALSE(cellEdgesAt(table, 0, i)[side].drawn);
    }
}

// The row is looked at before the column: the corners (0, 0) and (0, 2) give the top line and (3,
// 0) the bottom one. Left and right are named only in the rows between, and an inner cell has no
// name.
TEST(DrawingMLTables, BorderNames) {
    struct {
        uint32_t r, c;
        const char16_t* name;
    } cases[] = {{0, 0, u"a:lnT"}, {0, 2, u"a:lnT"}, {3, 0, u"a:lnB"},
                 {1, 0, u"a:lnL"}, {2, 2, u"a:lnR"}, {1, 1, nullptr}};
    for (const auto& c : cases) {
        // The table is taken as 4 rows by 3 columns, so row 3 and column 2 are the last ones.
        const char16_t* name = OpenXMLReaderWriter::GetCellBorderTagName(c.r, c.c, 4, 3);
        // The names are compared as text, since two char16_t pointers would compare by address. An
        // unexpected null is turned into an empty name first, because a string_view must not be
        // built from null.
        if (!c.name) EXPECT_EQ(name, nullptr);
        else EXPECT_EQ(std::u16string_view(name ? name : u""), std::u16string_view(c.name));
    }
}

}  // namespace
}  // namespace tsr
