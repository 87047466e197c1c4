#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_NumberFormats.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

namespace tsr {
namespace {

// Cell formats over built-in and custom ids; the part redefines built-in id 14 and defines 30,
// which has no built-in code, and 50, the first id the writer gives a code of its own.
constexpr char16_t kNumberFormatStylesXML[] =
    u"<styleSheet>"
    u"<numFmts count=\"5\">"
    u"<numFmt numFmtId=\"30\" formatCode=\"0.000\"/>"
    u"<numFmt numFmtId=\"14\" formatCode=\"dd/mm/yyyy\"/>"
    u"<numFmt numFmtId=\"50\" formatCode=\"#,##0&quot; kg&quot;\"/>"
    u"<numFmt numFmtId=\"51\"/>"
    u"<numFmt numFmtId=\"52\" formatCode=\"[Red]&lt;0&gt;&amp;@\"/>"
    u"</numFmts>"
    u"<cellXfs>"
    u"<xf numFmtId=\"0\" applyNumberFormat=\"1\"/>"  // 0: General is no code
    u"<xf numFmtId=\"4\" applyNumberFormat=\"1\"/>"  // 1: built-in
    u"<xf numFmtId=\"4\"/>"  // 2: no flag: applied
    u"<xf numFmtId=\"4\" applyNumberFormat=\"0\"/>"  // 3: not applied
    u"<xf numFmtId=\"4\" applyNumberFormat=\"true\"/>"  // 4: built-in
    u"<xf numFmtId=\"14\" applyNumberFormat=\"1\"/>"  // 5: redefined by the part
    u"<xf numFmtId=\"30\" applyNumberFormat=\"1\"/>"  // 6: defined by the part
    u"<xf numFmtId=\"31\" applyNumberFormat=\"1\"/>"  // 7: no code anywhere
    u"<xf numFmtId=\"50\" applyNumberFormat=\"1\"/>"  // 8: custom, entities in the code
    u"<xf numFmtId=\"51\" applyNumberFormat=\"1\"/>"  // 9: numFmt without formatCode
    u"<xf numFmtId=\"53\" applyNumberFormat=\"1\"/>"  // 10: custom id not defined
    u"<xf applyNumberFormat=\"1\"/>"  // 11: no id: 0
    u"<xf numFmtId=\"52\" applyNumberFormat=\"1\"/>"  // 12: more entities
    u"<xf numFmtId=\"-14\" applyNumberFormat=\"1\"/>"  // 13: not an id
    u"<xf numFmtId=\"49\" applyNumberFormat=\"1\"/>"  // 14: last built-in
    u"</cellXfs>"
    u"</styleSheet>";

// The same cell format with no numFmts at all.
constexpr char16_t kBareDateStylesXML[] =
    u"<styleSheet><cellXfs><xf numFmtId=\"0\"/>"
    u"<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    u"<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    u"<xf numFmtId=\"30\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";


std::string codeText(const String* code) { return code ? code->toUTF8() : "<null>"; }

TEST(XLSXNumberFormatCodesTest, BuiltInCodesByIdWithTheirGaps) {
    struct Case {
        int32_t id;
        const char* code;  // "" for an id with no built-in code
    };
    const Case cases[] = {
        {-1, ""},
        {0, ""},  // General is no code
        {1, "0"},
        {4, "#,##0.00"},
        {5, "$#,##0_);($#,##0)"},
        {9, "0%"},
        {13, "# ?\?/?\?"},
        {14, "m/d/yy"},
        {15, "d-mmm-yy"},
        {22, "m/d/yy hh:mm"},
        {23, ""},
        {30, ""},
        {36, ""},
        {37, "#,##0_);(#,##0)"},
        {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
        {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
        {46, "[h]:mm:ss"},
        {48, "##0.0E+0"},
        {49, "@"},
        {50, ""},
        {164, ""},
    };
    for (const Case& c : cases) {
        const std::u16string_view code = XLSXHelper::GetBuiltInNumberFormatCode(c.id);
        EXPECT_EQ(String::create(code)->toUTF8(), c.code) << c.id;
    }
    // Every id from 1 to 22 and from 37 to 49 has a code, and none from 23 to 36.
    for (int32_t id = 1; id < 50; ++id)
        EXPECT_EQ(XLSXHelper::GetBuiltInNumberFormatCode(id).empty(), id >= 23 && id <= 36) << id;
    // The writer's own codes begin just past the built-in ones, and at no built-in id.
    EXPECT_EQ(XLSXHelper::GetFirstCustomNumFmtIndex(), 50u);
    EXPECT_TRUE(XLSXHelper::GetBuiltInNumberFormatCode(int32_t(XLSXHelper::GetFirstCustomNumFmtIndex())).empty());
}

TEST(XLSXNumberFormatCodesTest, CodeOfACellFormat) {
    Ref<XLSXStyles> styles = tsr::testing::XLSXStylesFromXML(kNumberFormatStylesXML);
    struct Case {
        uint32_t xf;
        const char* code;
    };
    const Case cases[] = {
        {0, "<null>"},
        {1, "#,##0.00"},
        {2, "#,##0.00"},  // the flag left out, as LibreOffice writes cell formats
        {3, "<null>"},
        {4, "#,##0.00"},
        {5, "dd/mm/yyyy"},  // the part's numFmt wins over the built-in m/d/yy
        {6, "0.000"},
        {7, "<null>"},
        {8, "#,##0\" kg\""},
        {9, "<null>"},  // a numFmt without formatCode
                        // does not fall back to anything
        {10, "<null>"},
        {11, "<null>"},
        {12, "[Red]<0>&@"},
        {13, "<null>"},
        {14, "@"},
        {15, "<null>"},  // past the last xf
        {0xFFFFFFFF, "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codeText(XLSXHelper::GetNumberFormatCode(styles.get(), c.xf).get()), c.code) << c.xf;

    Ref<XLSXStyles> bare = tsr::testing::XLSXStylesFromXML(kBareDateStylesXML);
    EXPECT_EQ(codeText(XLSXHelper::GetNumberFormatCode(bare.get(), 1).get()), "m/d/yy");
    EXPECT_EQ(codeText(XLSXHelper::GetNumberFormatCode(bare.get(), 2).get()), "m/d/yy");  // no flag: applied
    EXPECT_EQ(codeText(XLSXHelper::GetNumberFormatCode(bare.get(), 3).get()), "<null>");
    EXPECT_EQ(XLSXHelper::GetNumberFormatCode(nullptr, 1), nullptr);
    EXPECT_EQ(XLSXHelper::GetNumberFormatCode(make<XLSXStyles>(nullptr).get(), 0), nullptr);  // no tree
}

class XLSXNumberFormatSetupTest : public tsr::testing::FormattingTest {
protected:
    Ref<XLSXStyles> styles = tsr::testing::XLSXStylesFromXML(kNumberFormatStylesXML);

    std::string cellCode(uint32_t column, uint32_t row) {
        Ref<Cell> cell = sheet->GetCell(column, row);
        if (!cell) return "<no cell>";
        CellFormat* format = cell->GetFormat();
        return format ? codeText(format->GetFileXLSFormat_()) : "<no format>";
    }
    static std::string defaultCode(const CellFormat* format) {
        return format ? codeText(format->GetFileXLSFormat_()) : "<no format>";
    }
};

TEST_F(XLSXNumberFormatSetupTest, CellGetsTheCodeOrIsNotMade) {
    // Row and column are in that order here, unlike the worksheet's own operations.
    XLSXReaderWriter::SetupCellNumberFormat(styles.get(), sheet.get(), 3, 1, 5);
    EXPECT_EQ(cellCode(1, 3), "dd/mm/yyyy");
    EXPECT_EQ(sheet->GetCell(3, 1), nullptr);

    // An existing cell keeps its value and takes the code.
    PutNumber(2, 0, 0.25);
    XLSXReaderWriter::SetupCellNumberFormat(styles.get(), sheet.get(), 0, 2, 1);
    EXPECT_EQ(cellCode(2, 0), "#,##0.00");
    EXPECT_EQ(sheet->GetCell(2, 0)->GetNumber_(), 0.25);

    // No code: the sheet is not touched.
    for (uint32_t xf : {0u, 3u, 7u, 9u, 99u}) {
        XLSXReaderWriter::SetupCellNumberFormat(styles.get(), sheet.get(), 5, 5, xf);
        EXPECT_EQ(sheet->GetCell(5, 5), nullptr) << xf;
    }
    // Off the sheet: nothing, and no failure.
    XLSXReaderWriter::SetupCellNumberFormat(styles.get(), sheet.get(), XLSXHelper::kMaxRowCount, 0, 1);
    XLSXReaderWriter::SetupCellNumberFormat(styles.get(), nullptr, 0, 0, 1);
}

TEST_F(XLSXNumberFormatSetupTest, RowAndColumnRunsTakeTheCode) {
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), 4, 3, 6);
    for (uint32_t row = 3; row <= 7; ++row)
        EXPECT_EQ(defaultCode(sheet->GetRowDefaultFormat(row)), row >= 4 && row <= 6 ? "0.000" : "<no format>") << row;

    // A later style replaces the code of a row that had one.
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), 6, 1, 14);
    EXPECT_EQ(defaultCode(sheet->GetRowDefaultFormat(6)), "@");
    EXPECT_EQ(defaultCode(sheet->GetRowDefaultFormat(5)), "0.000");

    // A count of 0, or a style without a code, makes no format.
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), 10, 0, 6);
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), 11, 2, 3);
    XLSXReaderWriter::SetupColsNumberFormat(styles.get(), sheet.get(), 10, 0, 6);
    XLSXReaderWriter::SetupColsNumberFormat(styles.get(), sheet.get(), 11, 2, 7);
    for (uint32_t index = 10; index <= 12; ++index) {
        EXPECT_EQ(sheet->GetRowDefaultFormat(index), nullptr) << index;
        EXPECT_EQ(sheet->GetColDefaultFormat(index), nullptr) << index;
    }

    XLSXReaderWriter::SetupColsNumberFormat(styles.get(), sheet.get(), 1, 2, 8);
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(0)), "<no format>");
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(1)), "#,##0\" kg\"");
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(2)), "#,##0\" kg\"");
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(3)), "<no format>");
    // Rows stay as they were.
    EXPECT_EQ(sheet->GetRowDefaultFormat(1), nullptr);
}

TEST_F(XLSXNumberFormatSetupTest, RunsStopAtTheSheetsEdge) {
    const uint32_t lastColumn = XLSXHelper::kMaxColumnCount - 1;
    XLSXReaderWriter::SetupColsNumberFormat(styles.get(), sheet.get(), lastColumn - 1, 0xFFFFFFFF, 1);
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(lastColumn - 1)), "#,##0.00");
    EXPECT_EQ(defaultCode(sheet->GetColDefaultFormat(lastColumn)), "#,##0.00");
    const uint32_t lastRow = XLSXHelper::kMaxRowCount - 1;
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), lastRow, 0xFFFFFFFF, 1);
    EXPECT_EQ(defaultCode(sheet->GetRowDefaultFormat(lastRow)), "#,##0.00");
    XLSXReaderWriter::SetupRowsNumberFormat(styles.get(), sheet.get(), 0xFFFFFFFF, 2, 1);
}

}  // namespace
}  // namespace tsr
