#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"

namespace tsr {
namespace {

// Fonts: 0 plain, 1 bold. Borders: 0 empty, 1 left thin and top thick, 2 as 1 with a double
// bottom. Cell xfs: 0 plain; 1 vertical centre; 2 horizontal centre on another fill; 3 border 1;
// 4 border 2; 5 the bold font.
constexpr const char* kCellStylesPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"3\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"/><right/><top style=\"thick\"/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"/><right/><top style=\"thick\"/><bottom style=\"double\"/><diagonal/></border>"
    "</borders>"
    "<cellXfs count=\"6\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment vertical=\"center\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment horizontal=\"center\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"2\" xfId=\"0\" applyBorder=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "</cellXfs></styleSheet>";

struct StyledSheet {
    explicit StyledSheet(const std::string& body)
        : package(tsr::testing::ReadXLSXPackage(
              tsr::testing::XLSXOneSheetEntries(body, {{"xl/styles.xml", kCellStylesPart}}))),
          sheet(package ? package->GetXLSXWorkbook()->GetWorksheet(0) : nullptr),
          styles(package ? dynamic_cast<XLSXStyles*>(package->m_pStyles.get()) : nullptr) {}

    uint32_t xfCount() const { return styles->GetXLSXfStyles()->count(); }
    uint32_t fontCount() const { return styles->GetXLSFontStyles()->count(); }
    uint32_t borderCount() const { return styles->GetXLSBorderStyles()->count(); }
    std::string sheetData() const { return tsr::testing::XLSXTreeText(sheet->GetSheetDataXMLTag(false)); }
    XLSXXfStyle* xfOf(uint32_t column, uint32_t row) const {
        return styles->GetXLSXXfStyle(sheet->GetCellStyleIndex(column, row));
    }

    Ref<XLSXDocument> package;
    XLSXWorksheet* sheet;
    XLSXStyles* styles;
};

TEST(XLSXCellStyles, StyleIndexFromCellRowOrColumn) {
    StyledSheet styled(
        "<cols><col min=\"2\" max=\"3\" style=\"4\"/></cols><sheetData>"
        "<row r=\"1\"><c r=\"A1\" s=\"2\"/><c r=\"B1\"/></row>"
        "<row r=\"2\" s=\"1\" customFormat=\"1\"><c r=\"A2\"/></row>"
        "<row r=\"3\" s=\"1\"><c r=\"A3\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    struct Case {
        uint32_t column, row, index;
    };
    const Case cases[] = {
        {0, 0, 2},  // the cell's own s
        {1, 0, 4},  // no s: the column range's style
        {0, 1, 1},  // the row's s when it has customFormat
        {1, 1, 1},  // a cell the row does not hold yet
        {0, 2, 0xFFFFFFFF},  // s without customFormat is no row style
        {2, 9, 4},  // no row at all
        {3, 9, 0xFFFFFFFF},  // past the column ranges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        EXPECT_EQ(styled.sheet->GetCellStyleIndex(c.column, c.row), c.index);
    }
}

TEST(XLSXCellStyles, RequestForTheCurrentValueChangesNothing) {
    StyledSheet styled("<sheetData/>");
    ASSERT_TRUE(styled.sheet);
    styled.sheet->SetCellBold(0, 0, false);
    styled.sheet->SetCellItalic(0, 0, false);
    styled.sheet->SetCellUnderline(0, 0, 0);
    styled.sheet->SetCellWrap(0, 0, false);
    styled.sheet->SetCellHorizontalAlignment(0, 0, kXLSXHorizontalGeneral);
    styled.sheet->SetCellVerticalAlignment(0, 0, kXLSXVerticalBottom);
    for (uint32_t side = 0; side < 4; ++side) styled.sheet->SetCellBorderStyle(0, 0, side, 0);
    EXPECT_EQ(styled.sheetData(), "<sheetData/>");
    EXPECT_EQ(styled.xfCount(), 6u);
    EXPECT_EQ(styled.fontCount(), 2u);
    EXPECT_EQ(styled.borderCount(), 3u);
}

// Cells that name no xf show the first one: formatting a run of them shares one new xf (and one
// new font or border) rather than adding a format per cell.
TEST(XLSXCellStyles, UnstyledCellsShareTheFormatTheyAreGiven) {
    StyledSheet styled("<sheetData/>");
    ASSERT_TRUE(styled.sheet);
    for (uint32_t column = 0; column < 20; ++column) {
        styled.sheet->SetCellBold(column, 0, true);
        styled.sheet->SetCellLeftBorderStyle(column, 1, 13);
        styled.sheet->SetCellVerticalAlignment(column, 2, kXLSXVerticalTop);
    }
    // Bold finds xf 5, the first xf with the bold font; the border and the alignment add one each.
    EXPECT_EQ(styled.xfCount(), 6u + 2u);
    EXPECT_EQ(styled.fontCount(), 2u);
    EXPECT_EQ(styled.borderCount(), 3u + 1u);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(7, 0), 5u);
    for (uint32_t column = 0; column < 20; ++column) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(styled.styles->GetXLSXFontStyle(uint32_t(styled.xfOf(column, 0)->GetFontId()))->GetBold());
        EXPECT_EQ(styled.styles->GetXLSXBorderStyle(uint32_t(styled.xfOf(column, 1)->GetBorderId()))
                      ->GetLeftBorderSettings()
                      ->GetStyle(),
                  13u);
        EXPECT_EQ(styled.xfOf(column, 2)->GetVerticalAlignment(), kXLSXVerticalTop);
    }
}

TEST(XLSXCellStyles, HorizontalAlignmentAddsOneXfThenReusesIt) {
    // Xf 2 is centred but on another fill: it is no candidate.
    StyledSheet styled("<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\"/><c r=\"B1\" s=\"0\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    styled.sheet->SetCellHorizontalAlignment(0, 0, kXLSXHorizontalCenter);
    ASSERT_EQ(styled.xfCount(), 7u);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 0), 6u);
    EXPECT_EQ(styled.xfOf(0, 0)->GetHorizontalAlignment(), kXLSXHorizontalCenter);
    EXPECT_EQ(styled.xfOf(0, 0)->GetFillId(), 0);
    styled.sheet->SetCellHorizontalAlignment(1, 0, kXLSXHorizontalCenter);
    EXPECT_EQ(styled.xfCount(), 7u);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(1, 0), 6u);
}

TEST(XLSXCellStyles, RowStyleStartAndTheCopyKeepsItsAlignment) {
    // The row's xf 1 centres vertically: the copy keeps that, so the second cell of the row finds
    // it rather than appending another.
    StyledSheet styled("<sheetData><row r=\"2\" s=\"1\" customFormat=\"1\"><c r=\"A2\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    styled.sheet->SetCellHorizontalAlignment(1, 1, kXLSXHorizontalCenter);
    EXPECT_EQ(
        styled.sheetData(),
        "<sheetData><row r=\"2\" s=\"1\" customFormat=\"1\"><c r=\"A2\"/><c r=\"B2\" s=\"6\"/></row></sheetData>");
    EXPECT_EQ(styled.xfOf(1, 1)->GetVerticalAlignment(), kXLSXVerticalCenter);
    EXPECT_EQ(styled.xfOf(1, 1)->GetHorizontalAlignment(), kXLSXHorizontalCenter);
    styled.sheet->SetCellHorizontalAlignment(0, 1, kXLSXHorizontalCenter);
    EXPECT_EQ(styled.xfCount(), 7u);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 1), 6u);
    // A new font or border keeps the alignment too: bold on the centred cells shares one copy.
    styled.sheet->SetCellBold(0, 1, true);
    styled.sheet->SetCellBold(1, 1, true);
    EXPECT_EQ(styled.xfCount(), 8u);
    EXPECT_EQ(styled.xfOf(0, 1), styled.xfOf(1, 1));
    EXPECT_EQ(styled.xfOf(0, 1)->GetHorizontalAlignment(), kXLSXHorizontalCenter);
    EXPECT_EQ(styled.xfOf(0, 1)->GetVerticalAlignment(), kXLSXVerticalCenter);
}

TEST(XLSXCellStyles, WrapAndVerticalAlignment) {
    StyledSheet styled("<sheetData><row r=\"5\"><c r=\"D5\" s=\"0\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    // A cell with no style: a new xf, its row and cell made in order.
    styled.sheet->SetCellWrap(2, 4, true);
    EXPECT_EQ(styled.sheetData(),
              "<sheetData><row r=\"5\"><c r=\"C5\" s=\"6\"/><c r=\"D5\" s=\"0\"/></row></sheetData>");
    EXPECT_TRUE(styled.xfOf(2, 4)->GetWrapText());
    // Vertical centre on the plain xf: xf 1 has it and matches it otherwise.
    styled.sheet->SetCellVerticalAlignment(3, 4, kXLSXVerticalCenter);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(3, 4), 1u);
    EXPECT_EQ(styled.xfCount(), 7u);
}

TEST(XLSXCellStyles, BorderSideFindsAFittingXfOrCopiesTheBorder) {
    StyledSheet styled("<sheetData><row r=\"1\"><c r=\"A1\" s=\"3\"/><c r=\"B1\" s=\"3\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    // The bottom double that border 2 adds to border 1: xf 4 is taken.
    styled.sheet->SetCellBottomBorderStyle(0, 0, 5);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 0), 4u);
    EXPECT_EQ(styled.xfCount(), 6u);
    // A right side no border has: a copy of border 1 with it, the other sides kept.
    styled.sheet->SetCellRightBorderStyle(1, 0, 13);
    ASSERT_EQ(styled.borderCount(), 4u);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(1, 0), 6u);
    EXPECT_EQ(styled.xfOf(1, 0)->GetBorderId(), 3);
    XLSXBorderStyle* border = styled.styles->GetXLSXBorderStyle(3);
    EXPECT_EQ(border->GetLeftBorderSettings()->GetStyle(), 13u);
    EXPECT_EQ(border->GetTopBorderSettings()->GetStyle(), 12u);
    EXPECT_EQ(border->GetRightBorderSettings()->GetStyle(), 13u);
    EXPECT_EQ(border->GetBottomBorderSettings()->GetStyle(), 0u);
    // Border 1 itself, shared with xf 3, is as it was.
    EXPECT_EQ(styled.styles->GetXLSXBorderStyle(1)->GetRightBorderSettings()->GetStyle(), 0u);
}

TEST(XLSXCellStyles, BorderMatchMaskStyleBits) {
    EXPECT_EQ(XLSXWorksheet::GetBorderMatchMaskStyle(XLSXBorderStyle::kSideLeft), 0x1u);
    EXPECT_EQ(XLSXWorksheet::GetBorderMatchMaskStyle(XLSXBorderStyle::kSideRight), 0x40u);
    EXPECT_EQ(XLSXWorksheet::GetBorderMatchMaskStyle(XLSXBorderStyle::kSideBottom), 0x40000u);
    EXPECT_EQ(XLSXWorksheet::GetBorderMatchMaskStyle(0), 0x1000u);
    EXPECT_EQ(XLSXWorksheet::GetBorderMatchMaskStyle(XLSXBorderStyle::kSideDiagonal), 0x1000u);
}

TEST(XLSXCellStyles, FontFlagsReuseOrCopyTheFont) {
    StyledSheet styled("<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\"/><c r=\"B1\" s=\"0\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    // Xf 5 differs only by its bold font.
    styled.sheet->SetCellBold(0, 0, true);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 0), 5u);
    EXPECT_EQ(styled.fontCount(), 2u);
    styled.sheet->SetCellUnderline(1, 0, 1);
    ASSERT_EQ(styled.fontCount(), 3u);
    EXPECT_EQ(styled.styles->GetXLSXFontStyle(2)->GetUnderline(), 1u);
    EXPECT_EQ(styled.xfOf(1, 0)->GetFontId(), 2);
    styled.sheet->SetCellItalic(1, 0, true);
    EXPECT_EQ(styled.fontCount(), 4u);
    EXPECT_TRUE(styled.styles->GetXLSXFontStyle(3)->GetItalic());
    // Bold back off on the bold cell: the plain xf 0 fits.
    styled.sheet->SetCellBold(0, 0, false);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 0), 0u);
}

TEST(XLSXCellStyles, StyleIndexPastTheListReadsAsNoStyle) {
    StyledSheet styled("<sheetData><row r=\"1\"><c r=\"A1\" s=\"99\"/></row></sheetData>");
    ASSERT_TRUE(styled.sheet);
    styled.sheet->SetCellBold(0, 0, false);
    EXPECT_EQ(styled.sheet->GetCellStyleIndex(0, 0), 99u);
    styled.sheet->SetCellBold(0, 0, true);
    XLSXXfStyle* xf = styled.xfOf(0, 0);
    ASSERT_NE(xf, nullptr);
    EXPECT_TRUE(styled.styles->GetXLSXFontStyle(uint32_t(xf->GetFontId()))->GetBold());
}

TEST(XLSXCellStyles, WithoutAStylesPartNothingChanges) {
    Ref<XLSXDocument> package = tsr::testing::ReadXLSXPackage(tsr::testing::XLSXOneSheetEntries("<sheetData/>"));
    ASSERT_TRUE(package);
    ASSERT_FALSE(package->m_pStyles && package->m_pStyles->m_pXMLDocument);
    XLSXWorksheet* sheet = package->GetXLSXWorkbook()->GetWorksheet(0);
    sheet->SetCellBold(0, 0, true);
    sheet->SetCellTopBorderStyle(0, 0, 13);
    sheet->SetCellWrap(0, 0, true);
    EXPECT_EQ(tsr::testing::XLSXTreeText(sheet->GetSheetDataXMLTag(false)), "<sheetData/>");
}

}  // namespace
}  // namespace tsr
