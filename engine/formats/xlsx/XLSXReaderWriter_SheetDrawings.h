#pragma once
// What the editor changed of a sheet's floating objects, written into the package being saved:
// an object read from the sheet's drawing part and moved or resized gets its new anchor in the
// copy of that part, and a picture or shape placed in the editor is added to it (the sheet given
// a drawing part of its own when it had none). Runs after the kept parts were added.

namespace tsr {
class Workbook;
class XLSXDocument;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// False when a part the changes need cannot be read back from the package being written.
bool WriteSheetDrawingChanges(Workbook* workbook, XLSXDocument* target);

}  // namespace tsr::XLSXReaderWriter
