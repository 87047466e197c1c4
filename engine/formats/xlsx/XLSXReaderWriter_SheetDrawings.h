#pragma once
// What the editor changed of a sheet's floating objects, written into the package being saved:
// an object read from the sheet's drawing part and moved or resized gets its new anchor in the
// copy of that part, and a picture or shape placed in the editor is added to it (the sheet given
// a drawing part of its own when it had none). Runs after the kept parts were added.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tsr {
class Workbook;
class XLSXDocument;
}  // namespace tsr

namespace tsr::XLSXReaderWriter {

// The anchors the kept parts left out of each drawing they wrote again, by the drawing's entry key
// (OpenXMLPackagePaths::EntryKey of its part name): their places among the drawing's children as
// the source package held them, in order.
using DroppedDrawingAnchors = std::unordered_map<std::u16string, std::vector<uint32_t>>;

// False when a part the changes need cannot be read back from the package being written. With
// the anchors left out of the drawings, the moves that follow them land on their own anchors.
bool WriteSheetDrawingChanges(Workbook* workbook, XLSXDocument* target, const DroppedDrawingAnchors* dropped = nullptr);

}  // namespace tsr::XLSXReaderWriter
