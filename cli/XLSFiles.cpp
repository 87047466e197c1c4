#include "cli/XLSFiles.h"

#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"

namespace tsr::XLSFiles {

// The binary workbook reader and writer are not in the engine yet.
bool Available() { return false; }

Ref<Workbook> Read(const std::string&, ErrorOb*, WorkbookUIInfo*) { return nullptr; }

bool Write(Workbook*, const std::string&, ErrorOb*, WorkbookUIInfo*) { return false; }

}  // namespace tsr::XLSFiles
