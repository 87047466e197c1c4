// Workbook bytes (a package or a binary workbook, told apart by their first bytes) read and every
// sheet printed onto the recording context as the printing callers print the grid: Letter pages,
// one a sheet. The grid must leave the context's saved states balanced and give back the zoom,
// offset and sheet it had.
#include <cstdint>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "platform/graphics/RecordingContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::WorkbookUIInfo ui;
    tsr::ErrorOb error;
    const bool zip = size >= 2 && data[0] == 'P' && data[1] == 'K';
    tsr::Ref<tsr::Workbook> workbook = zip ? tsr::XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), &error, &ui)
                                           : tsr::XLSReaderWriter::WorkbookFromXLSData(bytes.get(), &error, &ui);
    if (!workbook) return 0;
    tsr::Ref<tsr::GridController> controller = tsr::make<tsr::GridController>();
    controller->setWorkbook(workbook.get());
    tsr::Ref<tsr::GridView> grid = tsr::make<tsr::GridView>(tsr::RectMake(0, 0, 1024, 768));
    grid->setController(controller.get());
    grid->setSelectedRegion(tsr::GridRegionMake(0, 0, 1, 1, false, false));
    const tsr::Rect page = tsr::RectMake(0, 0, 612, 792);
    grid->prepareForPrintRendering(page);
    const int32_t pages = grid->numberOfPrintPages();
    for (int32_t i = 0; i < pages && i < 64; ++i) {
        tsr::Ref<tsr::graphics::Context> context = tsr::graphics::CreateRecordingContext(792);
        tsr::graphics::PushContext(context.get());
        context->saveGState();
        grid->prepareForPrintPageIntoRect(i, page);
        grid->drawPageIntoRect(i, page);
        context->restoreGState();
        tsr::graphics::PopContext();
        if (context->savedStateCount() != 0) __builtin_trap();
    }
    grid->finishPrintRendering();
    if (grid->getScaleFactor() != 1.0f || controller->currentWorksheetIndex() != 0) __builtin_trap();
    return 0;
}
