#pragma once
// DocHelper's reading and writing of the list tables together with the three tables beside them
// in the table stream: the definitions with their levels, the overrides, the list names, the list
// templates (SttbRgtplc) and the list styles (RgDofr).
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;

namespace DocHelper {

// Fills the document's list holders in place from the pairs of its information block; a pair of
// lcb 0 reads nothing. Stops and fails at the first table that fails: one recorded past the end
// of the stream, a count its lcb cannot hold, a refused record, or any exception.
bool ReadListFormatInfo(BaseBinaryInputStream* tableStream, DOCDocument* document);
// Empties those holders after a failed read and marks the document as read without its lists.
void LeaveOutListTables(DOCDocument* document);
// Writes the same tables in the same order at the stream's position, unaligned, and sets their
// pairs; lcbPlfLst covers the count and the definitions, not the levels written after them. The
// levels are written only after the definitions, the names only after the overrides and the
// templates only after the names; the overrides and the list styles are always attempted. True
// only when every write succeeded.
bool WriteListFormatInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
