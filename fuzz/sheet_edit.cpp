// The spreadsheet's edit check (FuzzSheetEdit.h): a script of cell, row, column and sheet edits on
// a new workbook, checked against the script's own record after every edit and, saved as .xlsx or
// .xls and read again, at every save and at the end.
#include "fuzz/FuzzSheetEdit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!tsr::fuzzing::RunSheetEditScript(data, size).fault.empty()) __builtin_trap();
    return 0;
}
