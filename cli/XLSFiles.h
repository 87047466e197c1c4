#pragma once
// The program's road to the binary workbook reader and writer.
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class ErrorOb;
class Workbook;
class WorkbookUIInfo;

namespace XLSFiles {

// Whether the engine has the binary workbook reader and writer.
bool Available();
Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);
bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);

}  // namespace XLSFiles
}  // namespace tsr
