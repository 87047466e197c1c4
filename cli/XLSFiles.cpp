#include "cli/XLSFiles.h"

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSFiles {

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSReaderWriter::WorkbookFromXLSFile(String::createFromUTF8(path), error, uiInfo);
}

bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSReaderWriter::WorkbookToXLSFile(workbook, String::createFromUTF8(path), error, uiInfo);
}

}  // namespace tsr::XLSFiles
