#pragma once
// The program's road to the binary workbook reader and writer, and to the record-level workbook.
#include <cstdio>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class ErrorOb;
class Workbook;
class WorkbookUIInfo;

namespace XLSFiles {

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);
bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);

// The records of the workbook at path as the record-level workbook would write them back: for the
// globals, then for each sheet (its position from 1, kind and name), one line per record number
// in ascending order with how many records of it the substream holds, nested substreams (embedded
// charts) included; a Continue record is counted with the record it continues. False, with
// nothing printed, when the file does not read as one.
bool PrintRecords(const std::string& path, FILE* out);

}  // namespace XLSFiles
}  // namespace tsr
