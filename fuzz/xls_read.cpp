// Binary workbook reading of arbitrary bytes (a compound file or a bare workbook stream), then
// every sheet written out as comma-separated text, which asks each shared-string cell for its
// text and each formula for its value, as a viewer does after opening a file; then the whole
// workbook written as an XLSX package, as a save in the other format does.
#include <cstdint>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXHelper_EmptyPackage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_Write.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "fuzz/FuzzCSVSink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tsr::Ref<tsr::Data> bytes = tsr::Data::create(data, size);
    tsr::WorkbookUIInfo ui;
    tsr::ErrorOb error;
    tsr::Ref<tsr::Workbook> workbook = tsr::XLSReaderWriter::WorkbookFromXLSData(bytes.get(), &error, &ui);
    if (!workbook) return 0;
    tsr::fuzzing::DiscardingCSVSink sink;
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i)
        tsr::Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(i), &sink, nullptr);
    auto package = tsr::make<tsr::XLSXDocument>();
    tsr::XLSXHelper::SetupEmptyXLSXDocument(package.get(), false);
    tsr::XLSXReaderWriter::SetupXLSXWorkbookFromWorkbook(workbook.get(), package->GetXLSXWorkbook());
    package->SaveToData();
    return 0;
}
