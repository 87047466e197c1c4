#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/spreadsheet/SpreadsheetUndoActions.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"

namespace tsr {
namespace {

constexpr const char* kModifierStylesPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "</styleSheet>";

// A workbook read from a package of three sheets, "Data", "Calc" and "Notes"; Calc refers to
// Data. Its package is the one the workbook's modifier holds.
struct ReadWorkbook {
    ReadWorkbook() {
        using namespace tsr::testing;
        package = ReadXLSXPackage({
            {"[Content_Types].xml",
             XLSXContentTypesXML(XLSXOverride("/xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
                                 XLSXOverride("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
                                 XLSXOverride("/xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml") +
                                 XLSXOverride("/xl/worksheets/sheet3.xml", "spreadsheetml.worksheet+xml"))},
            {"xl/workbook.xml", XLSXWorkbookXML("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                                                "<sheet name=\"Calc\" sheetId=\"2\" r:id=\"rId2\"/>"
                                                "<sheet name=\"Notes\" sheetId=\"3\" r:id=\"rId3\"/>")},
            {"xl/_rels/workbook.xml.rels", XLSXWorksheetRelsXML({{"rId1", "worksheets/sheet1.xml"},
                                                                 {"rId2", "worksheets/sheet2.xml"},
                                                                 {"rId3", "worksheets/sheet3.xml"}})},
            {"xl/styles.xml", kModifierStylesPart},
            {"xl/worksheets/sheet1.xml",
             XLSXSheetXML("<dimension ref=\"A1:B5\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
                          "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                          "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>"
                          "<row r=\"5\"><c r=\"B5\"><f>A1+A2</f><v>3</v></c></row></sheetData>")},
            {"xl/worksheets/sheet2.xml",
             XLSXSheetXML("<sheetData><row r=\"1\"><c r=\"A1\"><f>Data!B5*2</f><v>6</v></c></row></sheetData>")},
            {"xl/worksheets/sheet3.xml", XLSXSheetXML("<sheetData/>")},
        });
        if (package) workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(package.get());
    }
    Worksheet* sheet(uint32_t index) const { return workbook->FindWorksheetByIndex(index); }
    LowLevelXLSXWorksheet* lowLevel(uint32_t index) const {
        return dynamic_cast<LowLevelXLSXWorksheet*>(sheet(index)->GetLowLevelWorksheet());
    }
    XLSXWorksheet* part(uint32_t index) const { return package->GetXLSXWorkbook()->GetWorksheet(index); }
    // The part's tree with its rows: a read part has them parsed, and its row edits made, when
    // they are first asked for.
    std::string partText(uint32_t index) const {
        part(index)->GetSheetDataXMLTag(false);
        return tsr::testing::XLSXTreeText(part(index)->m_pXMLWorksheetDocument_->GetRootTag());
    }
    std::string workbookText() const {
        return tsr::testing::XLSXTreeText(package->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag());
    }
    std::string stylesText() const {
        return tsr::testing::XLSXTreeText(package->m_pStyles->m_pXMLDocument->GetRootTag());
    }
    // Every tree the hooks may change.
    std::string everything() const {
        std::string text = workbookText() + stylesText();
        for (uint32_t i = 0; i < package->GetXLSXWorkbook()->GetWorksheetCount(); ++i) text += partText(i);
        return text;
    }
    XMLTag* mergeCells(uint32_t index) const {
        return part(index)->m_pXMLWorksheetDocument_->GetRootTag()->FindSubTag(String::literal(u"mergeCells").get(), 0);
    }

    Ref<XLSXDocument> package;
    Ref<Workbook> workbook;
};

TEST(XLSXSpreadsheetModifier, RowsInsertedAndDeletedThroughTheModel) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    read.sheet(0)->InsertRows(1, 2);
    EXPECT_NE(read.partText(0).find("<row r=\"7\"><c r=\"B7\"><f>A1+A4</f>"), std::string::npos) << read.partText(0);
    EXPECT_NE(read.partText(1).find("<f>Data!B7*2</f>"), std::string::npos) << read.partText(1);
    read.sheet(0)->DeleteRows(0, 1);
    EXPECT_NE(read.partText(0).find("<row r=\"6\"><c r=\"B6\" t=\"e\"><f>#REF!+A3</f><v>#REF!</v>"), std::string::npos)
        << read.partText(0);
    EXPECT_NE(read.partText(1).find("<f>Data!B6*2</f>"), std::string::npos) << read.partText(1);
}

TEST(XLSXSpreadsheetModifier, MergeAndUnmerge) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    // The model's extents count the cells beyond the first: two more columns, three more rows.
    read.sheet(2)->MergeCells(1, 2, 2, 3);
    EXPECT_EQ(tsr::testing::XLSXTreeText(read.mergeCells(2)),
              "<mergeCells count=\"1\"><mergeCell ref=\"B3:D6\"/></mergeCells>");
    read.sheet(0)->MergeCells(0, 0, 1, 0);
    read.sheet(0)->MergeCells(4, 4, 0, 1);
    read.sheet(0)->UnMergeCell(0, 0);
    EXPECT_EQ(tsr::testing::XLSXTreeText(read.mergeCells(0)),
              "<mergeCells count=\"1\"><mergeCell ref=\"E5:E6\"/></mergeCells>");
    read.sheet(0)->UnMergeCell(4, 4);
    EXPECT_EQ(read.mergeCells(0), nullptr);
}

TEST(XLSXSpreadsheetModifier, FrozenPaneSetAndCleared) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    read.sheet(0)->SetFrozenState(2, 1, 0, 0);
    EXPECT_NE(read.partText(0).find("<pane xSplit=\"1\" ySplit=\"2\" topLeftCell=\"B3\" state=\"frozen\"/>"),
              std::string::npos)
        << read.partText(0);
    read.sheet(0)->SetFrozenState(0, 0, 0, 0);
    EXPECT_EQ(read.partText(0).find("<pane"), std::string::npos);
}

TEST(XLSXSpreadsheetModifier, CellFormatCodesThatReachThePackage) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    LowLevelXLSXWorksheet* low = read.lowLevel(2);
    ASSERT_TRUE(low);
    XLSXStyles* styles = dynamic_cast<XLSXStyles*>(read.package->m_pStyles.get());
    const auto xfOf = [&](uint32_t column, uint32_t row) {
        return styles->GetXLSXXfStyle(read.part(2)->GetCellStyleIndex(column, row));
    };
    const int32_t centre = 1;
    low->SetCellFormat(0, 0, CellFormat::AttrHAlign, &centre);
    EXPECT_EQ(xfOf(0, 0)->GetHorizontalAlignment(), kXLSXHorizontalCenter);
    const int32_t right = 2, left = 3, middle = 1, top = 0;
    low->SetCellFormat(1, 0, CellFormat::AttrHAlign, &right);
    EXPECT_EQ(xfOf(1, 0)->GetHorizontalAlignment(), kXLSXHorizontalRight);
    low->SetCellFormat(2, 0, CellFormat::AttrHAlign, &left);
    EXPECT_EQ(xfOf(2, 0)->GetHorizontalAlignment(), kXLSXHorizontalLeft);
    low->SetCellFormat(3, 0, CellFormat::AttrVAlign, &middle);
    EXPECT_EQ(xfOf(3, 0)->GetVerticalAlignment(), kXLSXVerticalCenter);
    low->SetCellFormat(4, 0, CellFormat::AttrVAlign, &top);
    // A cell without a style shows the first xf, bottom-aligned: top is a change and is kept.
    EXPECT_EQ(xfOf(4, 0)->GetVerticalAlignment(), kXLSXVerticalTop);
    const int32_t thin = 1;
    low->SetCellFormat(0, 1, CellFormat::AttrTopBorderStyle, &thin);
    low->SetCellFormat(1, 1, CellFormat::AttrRightBorderStyle, &thin);
    EXPECT_EQ(styles->GetXLSXBorderStyle(uint32_t(xfOf(0, 1)->GetBorderId()))->GetTopBorderSettings()->GetStyle(), 13u);
    EXPECT_EQ(styles->GetXLSXBorderStyle(uint32_t(xfOf(1, 1)->GetBorderId()))->GetRightBorderSettings()->GetStyle(),
              13u);
    const int8_t on = 1;
    low->SetCellFormat(0, 2, CellFormat::AttrBold, &on);
    low->SetCellFormat(1, 2, CellFormat::AttrItalic, &on);
    low->SetCellFormat(2, 2, CellFormat::AttrUnderlineStyle, &on);
    low->SetCellFormat(3, 2, CellFormat::AttrWrap, &on);
    EXPECT_TRUE(styles->GetXLSXFontStyle(uint32_t(xfOf(0, 2)->GetFontId()))->GetBold());
    EXPECT_TRUE(styles->GetXLSXFontStyle(uint32_t(xfOf(1, 2)->GetFontId()))->GetItalic());
    EXPECT_EQ(styles->GetXLSXFontStyle(uint32_t(xfOf(2, 2)->GetFontId()))->GetUnderline(), 1u);
    EXPECT_TRUE(xfOf(3, 2)->GetWrapText());
}

// A read part's rows stay in the package while its cells are formatted: the formats wait, each
// made from the value as it was asked for, and reach the cells once the rows are asked for; a
// rectangle is cut to the cells the model holds. The save, written from the model, parses none.
TEST(XLSXSpreadsheetModifier, CellFormatsWaitForTheRowsOfAReadPart) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    LowLevelXLSXWorksheet* low = read.lowLevel(0);
    ASSERT_TRUE(low);
    XLSXWorksheet* part = read.part(0);
    ASSERT_TRUE(part->HasSheetDataRowsInPart());
    int8_t on = 1;
    low->SetRangeFormat(0, 0, Worksheet::kMaxCols - 1, 1, CellFormat::AttrBold, &on);
    on = 0;  // the caller's buffer changes once the call is over
    int32_t thick = 12;
    low->SetCellFormat(1, 4, CellFormat::AttrBottomBorderStyle, &thick);
    thick = 0;
    low->SetCellFormat(0, 4, CellFormat::AttrMergeCols, &thick);  // not carried: no edit
    EXPECT_TRUE(part->HasSheetDataRowsInPart());

    XLSXStyles* styles = dynamic_cast<XLSXStyles*>(read.package->m_pStyles.get());
    const auto fontOf = [&](uint32_t column, uint32_t row) {
        const uint32_t index = part->GetCellStyleIndex(column, row);
        XLSXXfStyle* xf = index == XLSXHelper::kNoIndex ? nullptr : styles->GetXLSXXfStyle(index);
        return xf ? styles->GetXLSXFontStyle(uint32_t(xf->GetFontId())) : nullptr;
    };
    // Every cell of the two rows the model holds, made where the part had none; none past them.
    for (uint32_t column : {0u, 1u}) {
        for (uint32_t row : {0u, 1u}) {
            ASSERT_TRUE(fontOf(column, row)) << column << "," << row;
            EXPECT_TRUE(fontOf(column, row)->GetBold()) << column << "," << row;
        }
    }
    EXPECT_FALSE(part->HasSheetDataRowsInPart());
    EXPECT_EQ(part->GetXLSXRow(0)->GetXLSXCell(2), nullptr);
    EXPECT_EQ(fontOf(0, 4), nullptr);
    const uint32_t b5 = part->GetCellStyleIndex(1, 4);
    ASSERT_NE(b5, XLSXHelper::kNoIndex);
    XLSXBorderStyle* border = styles->GetXLSXBorderStyle(uint32_t(styles->GetXLSXXfStyle(b5)->GetBorderId()));
    ASSERT_TRUE(border);
    EXPECT_EQ(border->GetBottomBorderSettings()->GetStyle(), 12u);

    // Edits a cell at a time wait only up to a bound, then run as they come.
    ReadWorkbook many;
    ASSERT_TRUE(many.workbook);
    const int8_t yes = 1, no = 0;
    for (size_t i = 0; i < XLSXWorksheet::kMostWaitingRowEdits; ++i)
        many.lowLevel(0)->SetCellFormat(0, 0, CellFormat::AttrItalic, i % 2 ? &no : &yes);
    EXPECT_TRUE(many.part(0)->HasSheetDataRowsInPart());
    many.lowLevel(0)->SetCellFormat(0, 0, CellFormat::AttrItalic, &yes);
    EXPECT_FALSE(many.part(0)->HasSheetDataRowsInPart());
    XLSXStyles* manyStyles = dynamic_cast<XLSXStyles*>(many.package->m_pStyles.get());
    XLSXXfStyle* italicXf = manyStyles->GetXLSXXfStyle(many.part(0)->GetCellStyleIndex(0, 0));
    ASSERT_TRUE(italicXf);
    EXPECT_TRUE(manyStyles->GetXLSXFontStyle(uint32_t(italicXf->GetFontId()))->GetItalic());

    ReadWorkbook saved;
    ASSERT_TRUE(saved.workbook);
    saved.sheet(0)->SetRangeBold(0, 0, 1, 4, true);
    ASSERT_TRUE(XLSXReaderWriter::WorkbookToXLSXData(saved.workbook.get(), nullptr, nullptr));
    EXPECT_TRUE(saved.part(0)->HasSheetDataRowsInPart());
}

TEST(XLSXSpreadsheetModifier, HooksThatLeaveThePackageAsItIs) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    LowLevelXLSXWorksheet* low = read.lowLevel(0);
    ASSERT_TRUE(low);
    const std::string before = read.everything();
    const int32_t value = 1;
    for (int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25, 26, 30, 31, 32, 34})
        low->SetCellFormat(2, 2, code, &value);
    low->InsertCols(0, 2);
    low->DeleteCols(0, 1);
    low->SetCellValue(0, 0, nullptr);
    low->SetDefaultRowFormat(0, 2, CellFormat::AttrBold, &value);
    low->SetDefaultColFormat(0, 2, CellFormat::AttrBold, &value);
    EXPECT_EQ(read.everything(), before);
}

TEST(XLSXSpreadsheetModifier, SheetsAddedRenamedMovedDeletedAndSelected) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    Ref<Worksheet> added = read.workbook->CreateEmptyWorksheet(String::literal(u"R&D<\"x\">").get());
    ASSERT_TRUE(added);
    ASSERT_EQ(read.package->GetXLSXWorkbook()->GetWorksheetCount(), 4u);
    auto* low = dynamic_cast<LowLevelXLSXWorksheet*>(added->GetLowLevelWorksheet());
    ASSERT_TRUE(low && low->m_pXLSXWorksheet);
    EXPECT_EQ(low->m_pXLSXWorksheet.get(), read.package->GetXLSXWorkbook()->GetWorksheet(3));
    EXPECT_NE(read.workbookText().find("<sheet name=\"R&amp;D&lt;&quot;x&quot;&gt;\" sheetId=\"4\""), std::string::npos)
        << read.workbookText();
    EXPECT_EQ(read.package->GetXLSXContentTypes()->m_pWorksheets->count(), 4u);
    read.sheet(1)->SetName(String::literal(u"A&B").get());
    EXPECT_EQ(read.part(1)->GetName()->toUTF8(), "A&B");
    EXPECT_NE(read.workbookText().find("<sheet name=\"A&amp;B\" sheetId=\"2\""), std::string::npos)
        << read.workbookText();
    // The model's target counts positions before the sheet left its own.
    read.workbook->MoveWorksheet(0, 4);
    const std::vector<std::string> order = {"A&B", "Notes", "R&D<\"x\">", "Data"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.sheet(i)->GetName()->toUTF8(), order[i]) << i;
        EXPECT_EQ(read.part(i)->GetName()->toUTF8(), order[i]) << i;
    }
    read.workbook->DeleteWorksheet(1);
    EXPECT_EQ(read.package->GetXLSXWorkbook()->GetWorksheetCount(), 3u);
    EXPECT_EQ(read.part(1)->GetName()->toUTF8(), "R&D<\"x\">");
    read.workbook->SelectWorksheet(2);
    EXPECT_EQ(read.package->GetXLSXWorkbook()->GetActiveTab(), 2u);
}

TEST(XLSXSpreadsheetModifier, PartWithoutMergesOrViews) {
    ReadWorkbook read;
    ASSERT_TRUE(read.workbook);
    // Notes has neither mergeCells nor sheetViews: unmerging and unfreezing leave it as it is.
    const std::string before = read.partText(2);
    read.sheet(2)->UnMergeCell(0, 0);
    read.lowLevel(2)->UnfreezePane();
    EXPECT_EQ(read.partText(2), before);
}

TEST(XLSXSpreadsheetModifier, WithoutAPackage) {
    Ref<Workbook> workbook = make<Workbook>();
    Ref<XLSXSpreadsheetModifier> modifier = make<XLSXSpreadsheetModifier>(workbook.get());
    workbook->SetSpreadsheetModifier(modifier);
    Ref<Worksheet> sheet = workbook->CreateEmptyWorksheet(String::literal(u"One").get());
    auto* low = dynamic_cast<LowLevelXLSXWorksheet*>(sheet->GetLowLevelWorksheet());
    ASSERT_TRUE(low);
    EXPECT_FALSE(low->m_pXLSXWorksheet);
    EXPECT_FALSE(modifier->DeleteWorksheet(0));
    EXPECT_FALSE(modifier->MoveWorksheet(0, 1));
    EXPECT_FALSE(modifier->SelectWorksheet(0));
    // A low-level sheet without a part changes nothing and does not fail.
    sheet->InsertRows(0, 1);
    sheet->MergeCells(0, 0, 1, 1);
    sheet->UnMergeCell(0, 0);
    sheet->SetCellBold(0, 0, true);
    sheet->SetName(String::literal(u"Two").get());
}

TEST(XLSXSpreadsheetModifier, BorderStyleFromBorderType) {
    const uint32_t expected[] = {0, 13, 4, 3, 3, 2, 1, 9, 11, 8, 10, 7, 12, 5, 0};
    for (int32_t type = 0; type < 15; ++type)
        EXPECT_EQ(LowLevelXLSXWorksheet::XLSXBorderStyleFromBorderType(type), expected[type]) << type;
    EXPECT_EQ(LowLevelXLSXWorksheet::XLSXBorderStyleFromBorderType(-1), 0u);
}

// Undo and redo run the model's edits again, and with them the hooks: the package ends as it
// does after the edits alone. The records are made as the editor makes them, before each edit.
TEST(XLSXSpreadsheetModifier, UndoThenRedoGivesTheSamePackage) {
    const auto edit = [](ReadWorkbook& read, bool record) {
        Worksheet* sheet = read.sheet(0);
        if (record) read.workbook->AddUndo(make<UndoInsertRowsColsAction>(sheet, true, 1, 2));
        sheet->InsertRows(1, 2);
        if (record) read.workbook->AddUndo(make<UndoFreezePaneAction>(sheet));
        sheet->SetFrozenState(1, 1, 0, 0);
        if (record) read.workbook->AddUndo(make<UndoDeleteRowsColsAction>(sheet, true, 0, 1));
        sheet->DeleteRows(0, 1);
    };
    ReadWorkbook once;
    ASSERT_TRUE(once.workbook);
    edit(once, false);
    ReadWorkbook replayed;
    ASSERT_TRUE(replayed.workbook);
    edit(replayed, true);
    ASSERT_EQ(replayed.workbook->GetUndoCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(replayed.workbook->Undo()) << i;
    // Taken back, the rows and the pane are as read; the reference into the deleted row stays an
    // error, as the package keeps no copy of what the deletion removed.
    EXPECT_EQ(replayed.partText(0).find("<pane"), std::string::npos);
    EXPECT_NE(replayed.partText(0).find("<row r=\"5\"><c r=\"B5\" t=\"e\"><f>#REF!+A2</f>"), std::string::npos)
        << replayed.partText(0);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(replayed.workbook->Redo()) << i;
    EXPECT_EQ(replayed.everything(), once.everything());
}

}  // namespace
}  // namespace tsr
