#pragma once
// The program's road to the binary workbook reader and writer, and to the record-level workbook.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"

namespace tsr {

class ErrorOb;
struct InputProbe;
class Workbook;
class WorkbookUIInfo;
struct WorkbookPartCounts;

namespace XLSFiles {

Ref<Workbook> Read(const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);
bool Write(Workbook* workbook, const std::string& path, ErrorOb* error, WorkbookUIInfo* uiInfo);

// The records of the workbook at path as the record-level workbook would write them back: for the
// globals, then for each sheet (its position from 1, kind and name), one line per record number
// in ascending order with how many records of it the substream holds, nested substreams (embedded
// charts) included; a Continue record is counted with the record it continues. False, with
// nothing printed, when the file does not read as one.
bool PrintRecords(const std::string& path, FILE* out);

// A workbook read from in (a .xls, or a package, plain or opened with password) about to be written
// as a .xls: the file's pictures, shapes and groups (and a .xls's charts) handed over to the model
// for the writer, as the editor does when it opens a file. Gives what the copy is still short of,
// named as XLSXFiles::NamePartCounts names it: readNotHeld (a .xls's count of what its model does
// not hold) or the package's parts, less what the writer now carries.
std::string CarryDrawingsOver(Workbook* workbook, const std::string& in, const InputProbe& probe,
                              const std::optional<std::string>& password, const WorkbookPartCounts& readNotHeld);

}  // namespace XLSFiles
}  // namespace tsr
