// Workbook reading of arbitrary bytes through the SpreadsheetML entry point: a zip package, or a
// compound file holding an encrypted package opened with a fixed password (that of the seeds);
// then every sheet written out as comma-separated text, which asks each formula for its value,
// as a viewer does after opening a file.
#include <cstdint>

#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "fuzz/FuzzCSVSink.h"
#include "fuzz/FuzzZipLimits.h"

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
    return 0;
}
