// A workbook read from a LibreOffice-saved package and edited through the model: the package held
// with it, written as it stands, must show independent readers what the model shows. The
// checks are in tests/fixtures/xlsx/edit/check_edited_xlsx.py; tests/fixtures/xlsx/edit/NOTE
// says how the source was made.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/spreadsheet/SpreadsheetUndoActions.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/formats/xlsx/XLSXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string editedSourcePath() { return std::string(TSR_FIXTURES_DIR) + "/xlsx/edit/edit-source.xlsx"; }

XLSXDocument* editedPackageOf(Workbook* workbook) {
    auto* modifier = dynamic_cast<XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
    return modifier ? modifier->m_pXLSXDocument_.get() : nullptr;
}

// The cells the script formats, and the neighbours a border line reaches (E2 below the top of
// E3, D3 left of its left side).
const std::vector<std::pair<uint32_t, uint32_t>> kEditedStyledCells = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
                                                                       {1, 2}, {4, 2}, {4, 1}, {3, 2}};

// The formulas the package must hold afterwards, by sheet and cell: moved references, and
// "#REF!" for those into the deleted row.
const std::map<std::string, std::map<std::string, std::string>> kEditedFormulas = {
    {"Data", {{"A5", "#REF!+A2"}, {"B5", "SUM(A3:A4)"}}},
    {"Calc", {{"A1", "Data!#REF!*2"}, {"A2", "Data!A5"}, {"A3", "A1+A2"}}},
};

// The fixed script of edits, made through the model. With record, each row, pane and format edit
// first leaves the undo record the editor would leave.
void editReadWorkbook(Workbook* workbook, bool record) {
    Worksheet* data = workbook->FindWorksheetByIndex(0);
    Worksheet* calc = workbook->FindWorksheetByIndex(1);
    Worksheet* notes = workbook->FindWorksheetByIndex(2);
    const auto formatUndo = [&](uint32_t column, uint32_t row, int32_t property) {
        if (record) workbook->AddUndo(make<UndoRangeFormatAction>(calc, column, row, column, row, property));
    };
    if (record) workbook->AddUndo(make<UndoInsertRowsColsAction>(data, true, 0, 1));
    data->InsertRows(0, 1);
    if (record) workbook->AddUndo(make<UndoDeleteRowsColsAction>(data, true, 3, 1));
    data->DeleteRows(3, 1);
    if (record) workbook->AddUndo(make<UndoFreezePaneAction>(data));
    data->SetFrozenState(1, 1, 0, 0);
    notes->MergeCells(1, 2, 2, 1);
    notes->MergeCells(0, 6, 1, 0);
    notes->UnMergeCell(1, 2);
    formatUndo(0, 0, CellFormat::AttrBold);
    calc->SetCellBold(0, 0, true);
    formatUndo(0, 1, CellFormat::AttrItalic);
    calc->SetCellItalic(0, 1, true);
    formatUndo(0, 2, CellFormat::AttrUnderlineStyle);
    calc->SetCellUnderline(0, 2, true);
    formatUndo(1, 0, CellFormat::AttrHAlign);
    calc->SetCellHAlign(1, 0, 1);
    formatUndo(1, 1, CellFormat::AttrVAlign);
    calc->SetCellVAlign(1, 1, 1);
    formatUndo(1, 2, CellFormat::AttrWrap);
    calc->SetCellWrap(1, 2, true);
    calc->SetCellTopBorderStyle(4, 2, 12);
    calc->SetCellLeftBorderStyle(4, 2, 5);
    workbook->CreateEmptyWorksheet(String::literal(u"R&D <x>").get());
    workbook->CreateEmptyWorksheet(String::literal(u"Extra").get());
    notes->SetName(String::literal(u"Notes & more").get());
    workbook->MoveWorksheet(0, workbook->GetWorksheetCount());
    workbook->DeleteWorksheet(3);
    workbook->SelectWorksheet(2);
}

// The name the package gives the border style a model border type is written as.
const char* editedBorderName(int32_t type) {
    static const char* const kByCode[] = {
        "none",   "dashDot",       "dashDotDot",       "dashed",       "dotted",       "double", "hair",
        "medium", "mediumDashDot", "mediumDashDotDot", "mediumDashed", "slantDashDot", "thick",  "thin"};
    const uint32_t code = LowLevelXLSXWorksheet::XLSXBorderStyleFromBorderType(type);
    return code < std::size(kByCode) ? kByCode[code] : "none";
}

// What the model shows, in the terms the checker compares.
std::string editedExpectations(Workbook* workbook) {
    using tsr::testing::XLSXJsonText;
    std::string sheets;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        const std::string name = sheet->GetName()->toUTF8();
        std::string formulas;
        for (uint32_t row = 0; row < sheet->GetRowCount(); ++row) {
            for (uint32_t column = 0; column < sheet->GetColCount(); ++column) {
                Ref<Cell> cell = sheet->GetCell(column, row);
                if (!cell || cell->GetCellType() != CellBase::CellTypeFormula) continue;
                const std::string ref = XLSXHelper::GetRefFromDimension(row, column, row, column)->toUTF8();
                const auto sheetFormulas = kEditedFormulas.find(name);
                const auto formula = sheetFormulas != kEditedFormulas.end()
                                         ? sheetFormulas->second.find(ref)
                                         : std::map<std::string, std::string>::const_iterator();
                const std::string text =
                    sheetFormulas != kEditedFormulas.end() && formula != sheetFormulas->second.end()
                        ? formula->second
                        : "<a formula the script does not expect>";
                formulas += std::string(formulas.empty() ? "" : ",") + XLSXJsonText(ref) + ":" + XLSXJsonText(text);
            }
        }
        std::string merges;
        for (const auto& object : *sheet->GetMergeInfo()) {
            auto* anchor = static_cast<CellHolder*>(object.get());
            CellFormat* f = anchor->m_pCell->GetFormat();
            if (!f || (f->GetMergeCols() <= 0 && f->GetMergeRows() <= 0)) continue;
            merges += std::string(merges.empty() ? "" : ",") +
                      XLSXJsonText(XLSXHelper::GetRefFromDimension(anchor->m_uiRow, anchor->m_uiCol,
                                                                   anchor->m_uiRow + uint32_t(f->GetMergeRows()),
                                                                   anchor->m_uiCol + uint32_t(f->GetMergeCols()))
                                       ->toUTF8());
        }
        std::string pane = "null";
        if (sheet->GetFrozenRows() || sheet->GetFrozenCols())
            pane = XLSXJsonText(XLSXHelper::GetRefFromDimension(sheet->GetFrozenRows(), sheet->GetFrozenCols(),
                                                                sheet->GetFrozenRows(), sheet->GetFrozenCols())
                                    ->toUTF8());
        std::string styles;
        if (name == "Calc") {
            for (const auto& [column, row] : kEditedStyledCells) {
                CellFormat* f = sheet->GetCellFormat(column, row);
                EXPECT_NE(f, nullptr) << column << "," << row;
                if (!f) continue;
                static const char* const kHorizontal[] = {"general", "center", "right", "left"};
                const int32_t h = f->GetHAlign();
                const int32_t v = f->GetVAlign();
                styles += std::string(styles.empty() ? "" : ",") +
                          XLSXJsonText(XLSXHelper::GetRefFromDimension(row, column, row, column)->toUTF8()) +
                          ":{\"bold\":" + (f->GetBold() ? "true" : "false") +
                          ",\"italic\":" + (f->GetItalic() ? "true" : "false") +
                          ",\"underline\":" + (f->GetUnderlineStyle() != 0 ? "true" : "false") + ",\"horizontal\":\"" +
                          (h >= 0 && h < 4 ? kHorizontal[h] : "general") + "\",\"vertical\":\"" +
                          (v == 0   ? "top"
                           : v == 1 ? "center"
                                    : "bottom") +
                          "\",\"wrap\":" + (f->GetWrap() ? "true" : "false") + ",\"top\":\"" +
                          editedBorderName(f->GetTopBorderStyle()) + "\",\"left\":\"" +
                          editedBorderName(f->GetLeftBorderStyle()) + "\",\"bottom\":\"" +
                          editedBorderName(f->GetBottomBorderStyle()) + "\",\"right\":\"" +
                          editedBorderName(f->GetRightBorderStyle()) + "\"}";
            }
        }
        sheets += std::string(i ? "," : "") + "{\"name\":" + XLSXJsonText(name) + ",\"formulas\":{" + formulas +
                  "},\"merges\":[" + merges + "],\"pane\":" + pane + ",\"styles\":{" + styles + "}}";
    }
    return "{\"active\":" + std::to_string(workbook->GetSelectedWorksheetIndex()) + ",\"sheets\":[" + sheets + "]}";
}

// Every tree of the package the hooks change, as text.
std::string editedPackageText(XLSXDocument* package) {
    std::string text = tsr::testing::XLSXTreeText(package->GetXLSXWorkbook()->m_pWorkbookXML_->GetRootTag()) +
                       tsr::testing::XLSXTreeText(package->m_pStyles->m_pXMLDocument->GetRootTag());
    for (uint32_t i = 0; i < package->GetXLSXWorkbook()->GetWorksheetCount(); ++i)
        text += tsr::testing::XLSXTreeText(
            package->GetXLSXWorkbook()->GetWorksheet(i)->m_pXMLWorksheetDocument_->GetRootTag());
    return text;
}

Ref<Workbook> readEditedSource() {
    return XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(editedSourcePath()).get(), nullptr, nullptr);
}

TEST(XLSXEditHooksEndToEnd, HeldPackageShowsReadersWhatTheModelShows) {
    Ref<Workbook> workbook = readEditedSource();
    ASSERT_TRUE(workbook);
    editReadWorkbook(workbook.get(), false);
    XLSXDocument* package = editedPackageOf(workbook.get());
    ASSERT_TRUE(package);
    tsr::testing::TemporaryFolder folder;
    Ref<Data> bytes = package->SaveToData();
    ASSERT_TRUE(bytes);
    folder.write("edited.xlsx", std::vector<uint8_t>(bytes->bytes(), bytes->bytes() + bytes->length()));
    folder.write("edited.json", editedExpectations(workbook.get()));
    if (!tsr::testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    const tsr::testing::ToolRun run =
        tsr::testing::RunPythonChecker(std::string(TSR_FIXTURES_DIR) + "/xlsx/edit/check_edited_xlsx.py " +
                                       folder.native("edited.xlsx") + " " + folder.native("edited.json"));
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// Undo and redo run the model's edits again, and with them the hooks: the package ends as after
// the edits alone.
TEST(XLSXEditHooksEndToEnd, UndoThenRedoGivesTheSamePackage) {
    Ref<Workbook> once = readEditedSource();
    Ref<Workbook> replayed = readEditedSource();
    ASSERT_TRUE(once && replayed);
    editReadWorkbook(once.get(), false);
    editReadWorkbook(replayed.get(), true);
    const uint32_t steps = replayed->GetUndoCount();
    ASSERT_EQ(steps, 9u);
    for (uint32_t i = 0; i < steps; ++i) EXPECT_TRUE(replayed->Undo()) << i;
    for (uint32_t i = 0; i < steps; ++i) EXPECT_TRUE(replayed->Redo()) << i;
    // Undoing the frozen pane unfreezes it, which drops the view's top-left cell; LibreOffice's
    // file named A1 there, the cell a view without one shows. Nothing else may differ.
    const auto withoutDefaultTopLeft = [](std::string text) {
        const std::string attribute = " topLeftCell=\"A1\"";
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute))
            text.erase(at, attribute.size());
        return text;
    };
    EXPECT_EQ(withoutDefaultTopLeft(editedPackageText(editedPackageOf(replayed.get()))),
              withoutDefaultTopLeft(editedPackageText(editedPackageOf(once.get()))));
}

}  // namespace
}  // namespace tsr
