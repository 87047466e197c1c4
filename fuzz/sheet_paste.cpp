// Arbitrary bytes pasted as the spreadsheet's own cell block at a few targets of a small sheet, as
// data from another workbook or process reaches Paste: each paste must write the whole block or
// nothing, and the sheet must then save and read back.
#include <cstdint>

#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    tsr::Ref<tsr::Data> block = tsr::Data::create(data, size);
    tsr::Ref<tsr::Workbook> book = tsr::XLSXReaderWriter::NewWorkbookForXLSX();
    tsr::Ref<tsr::Worksheet> sheet = book->CreateEmptyWorksheet(tsr::String::literal(u"Sheet1"));
    tsr::Ref<tsr::Worksheet> other = book->CreateEmptyWorksheet(tsr::String::literal(u"Sheet2"));
    tsr::WorksheetError error;
    sheet->SetCellValue(0, 0, tsr::String::literal(u"7").get(), &error);
    sheet->SetCellValue(1, 1, tsr::String::literal(u"=A1*2").get(), &error);
    other->SetCellValue(2, 2, tsr::String::literal(u"text").get(), &error);
    tsr::Ref<tsr::GridController> controller = tsr::make<tsr::GridController>();
    controller->setWorkbook(book.get());
    // A cell, a block to repeat into, whole rows, and the sheet's last column.
    const tsr::GridRegion targets[] = {
        tsr::GridRegionMake(1, 1, 1, 1, false, false),
        tsr::GridRegionMake(3, 0, 4, 6, false, false),
        tsr::GridRegionMake(10, 0, 2, 0, true, false),
        tsr::GridRegionMake(0, int32_t(tsr::Worksheet::GetMaxCols()) - 1, 1, 1, false, false),
    };
    for (const tsr::GridRegion& target : targets) {
        const bool pastes = controller->ClipboardDataPastesAtRegion(target, block.get());
        tsr::Ref<tsr::Data> before = controller->clipboardDataForRegion(tsr::GridRegionMake(0, 0, 12, 8, false, false));
        for (bool sameFile : {true, false}) controller->SetClipboardDataForRegion(target, block.get(), sameFile);
        tsr::Ref<tsr::Data> after = controller->clipboardDataForRegion(tsr::GridRegionMake(0, 0, 12, 8, false, false));
        // Refused data leaves the sheet as it was.
        if (!pastes && (!before || !after || !before->isEqual(after.get()))) __builtin_trap();
    }
    tsr::ErrorOb saveError;
    tsr::WorkbookUIInfo ui;
    tsr::Ref<tsr::Data> saved = tsr::XLSXReaderWriter::WorkbookToXLSXData(book.get(), &saveError, &ui);
    if (!saved) __builtin_trap();
    tsr::ErrorOb readError;
    tsr::WorkbookUIInfo readUi;
    if (!tsr::XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), &readError, &readUi)) __builtin_trap();
    return 0;
}
