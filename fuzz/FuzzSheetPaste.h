#pragma once
// Arbitrary bytes pasted as the spreadsheet's own cell block at some targets of a small two-sheet
// book, as data from another workbook or process reaches Paste: each paste must write the whole
// block or nothing, and a book a paste wrote must then save as .xlsx and read back. The targets that pass
// the sheet's last column are fuzz targets of their own (sheet_paste_edge, sheet_paste_edge_save): a
// block read there grows every row it touches to the sheet's full width, which made each input of
// the other targets several times slower, and which the save and the reading again walk cell slot
// by cell slot, so there the two checks are split between two targets.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "fuzz/FuzzRunOptions.h"
#include "platform/foundation/Data.h"

namespace tsr::fuzzing {

// Which of the two checks an input gets: that refused data leaves the sheet as it was, that a book
// a paste wrote saves and reads back, or both.
enum class SheetPasteChecks { Refusal, SaveAndReadBack, Both };

inline void PasteSheetBlockAtTargets(const uint8_t* data, size_t size, std::initializer_list<GridRegion> targets,
                                     SheetPasteChecks checks = SheetPasteChecks::Both) {
    const bool checksRefusal = checks != SheetPasteChecks::SaveAndReadBack;
    const bool saves = checks != SheetPasteChecks::Refusal;
    if (size > (1u << 16)) return;
    Ref<Data> block = Data::create(data, size);
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    Ref<Worksheet> other = book->CreateEmptyWorksheet(String::literal(u"Sheet2"));
    WorksheetError error;
    sheet->SetCellValue(0, 0, String::literal(u"7").get(), &error);
    sheet->SetCellValue(1, 1, String::literal(u"=A1*2").get(), &error);
    other->SetCellValue(2, 2, String::literal(u"text").get(), &error);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    bool anyPastes = false;
    for (const GridRegion& target : targets) {
        const bool pastes = controller->ClipboardDataPastesAtRegion(target, block.get());
        anyPastes |= pastes;
        if (!checksRefusal) {
            for (bool sameFile : {true, false}) controller->SetClipboardDataForRegion(target, block.get(), sameFile);
            continue;
        }
        Ref<Data> before = controller->clipboardDataForRegion(GridRegionMake(0, 0, 12, 8, false, false));
        for (bool sameFile : {true, false}) controller->SetClipboardDataForRegion(target, block.get(), sameFile);
        Ref<Data> after = controller->clipboardDataForRegion(GridRegionMake(0, 0, 12, 8, false, false));
        // Refused data leaves the sheet as it was.
        if (!pastes && (!before || !after || !before->isEqual(after.get()))) __builtin_trap();
    }
    // A book no paste wrote is the one built above: saving and reading it again would repeat the
    // same work at every mutated block that does not read.
    if (!saves || !anyPastes) return;
    ErrorOb saveError;
    WorkbookUIInfo ui;
    Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(book.get(), &saveError, &ui);
    if (!saved) __builtin_trap();
    ErrorOb readError;
    WorkbookUIInfo readUi;
    if (!XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), &readError, &readUi)) __builtin_trap();
}

}  // namespace tsr::fuzzing
