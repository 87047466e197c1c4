#include "cli/XLSFiles.h"

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"

namespace tsr::XLSFiles {

// The binary workbook writer is not in the engine yet: saving as .xls is reported as unsupported.
bool CanWrite() { return false; }

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo) {
    return XLSReaderWriter::WorkbookFromXLSFile(String::createFromUTF8(path), error, uiInfo);
}

bool Write(Workbook*, const std::string&, ErrorOb*, WorkbookUIInfo*) { return false; }

}  // namespace tsr::XLSFiles
