// Workbook reading of arbitrary bytes through the SpreadsheetML entry point: a zip package, or a
// compound file holding an encrypted package opened with a fixed password (that of the seeds);
// then every sheet written out as comma-separated text, which asks each formula for its value,
// as a viewer does after opening a file. Then a fixed script of model edits runs on the workbook,
// each repeated by the edit hooks in the package read, and that package is written out: the hooks
// meet whatever rows, cells, formulas, styles and calculation chain the input holds.
#include <cstdint>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "fuzz/FuzzCSVSink.h"
#include "fuzz/FuzzZipLimits.h"

namespace {

void editXLSXWorkbookForFuzzing(tsr::Workbook* workbook) {
    const uint32_t count = workbook->GetWorksheetCount();
    for (uint32_t i = 0; i < count && i < 4; ++i) {
        tsr::Worksheet* sheet = workbook->FindWorksheetByIndex(i);
        sheet->InsertRows(1, 2);
        sheet->DeleteRows(0, 1);
        sheet->InsertRows(1048574, 3);
        sheet->MergeCells(1, 2, 2, 3);
        sheet->MergeCells(5, 5, 1, 0);
        sheet->UnMergeCell(1, 2);
        sheet->SetFrozenState(1, 1, 0, 0);
        sheet->SetCellBold(0, 0, true);
        sheet->SetCellItalic(1, 1, true);
        sheet->SetCellUnderline(2, 2, true);
        sheet->SetCellHAlign(0, 1, 1);
        sheet->SetCellVAlign(1, 0, 1);
        sheet->SetCellWrap(2, 0, true);
        sheet->SetCellTopBorderStyle(3, 3, 1);
        sheet->SetCellLeftBorderStyle(3, 3, 12);
        sheet->SetCellBold(0, 0, false);
        sheet->SetFrozenState(0, 0, 0, 0);
    }
    tsr::Ref<tsr::Worksheet> added = workbook->CreateEmptyWorksheet(tsr::String::literal(u"R&D<\"x\">").get());
    if (added) added->SetName(tsr::String::literal(u"Fuzz & more").get());
    const uint32_t now = workbook->GetWorksheetCount();
    if (now > 1) workbook->MoveWorksheet(0, now);
    if (now > 2) workbook->DeleteWorksheet(1);
    if (workbook->GetWorksheetCount() > 0) workbook->SelectWorksheet(workbook->GetWorksheetCount() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::fuzzing::LimitZipReads();
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::Ref<tsr::WorkbookUIInfo> ui = tsr::make<tsr::WorkbookUIInfo>();
    ui->m_psPassword = tsr::String::literal(u"p\u00e4ss-W0rd");
    tsr::Ref<tsr::ErrorOb> error = tsr::make<tsr::ErrorOb>();
    tsr::Ref<tsr::Workbook> workbook = tsr::XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), error.get(), ui.get());
    if (!workbook) return 0;
    workbook->ClearCache();
    tsr::fuzzing::DiscardingCSVSink sink;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        tsr::Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(i), &sink, nullptr);
    editXLSXWorkbookForFuzzing(workbook.get());
    if (auto* modifier = dynamic_cast<tsr::XLSXSpreadsheetModifier*>(workbook->GetSpreadsheetModifier()))
        if (modifier->m_pXLSXDocument_) modifier->m_pXLSXDocument_->SaveToData();
    return 0;
}
