#pragma once
// DocHelper's directory of the table stream: which holder of the in-memory DOC file keeps the
// table behind each FIB pair, in the order the tables are read and written. Tables the engine
// does not interpret pass through as plexes of raw elements, string tables with raw extra data,
// or raw blocks, so their bytes survive a save and only their position changes.
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;

namespace DocHelper {

// Reads every directory table in order; the first table that fails ends the read (later holders
// stay as created) and gives false. Any exception gives false as well.
bool ReadDocumentEx(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document);
// Writes the same tables in the same order, packed from the stream's position, and stores each
// one's pair; after a failed write the remaining pairs keep their values. The pairs whose tables
// are never kept get lcb 0 (their fc stays) whatever the writes gave.
bool WriteDocumentEx(DOCDocument* document, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
