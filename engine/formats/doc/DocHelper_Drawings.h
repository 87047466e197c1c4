#pragma once
// The drawing content's place in the table-stream directory: reading it (with its pictures from
// the WordDocument stream) and writing it back.
namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DOCDocument;
class Object;

namespace DocHelper {

// Stores the drawing content in the document before reading it, so whatever was read stays. It
// answers true whatever happens to the drawings: damaged drawings never keep a document from
// opening. A content read only in part marks the document (m_psDrawingsReadInPart_).
// drawingInfo's next shape id is raised above every shape id read.
bool ReadDggInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document,
                 Object* drawingInfo);
// Writes the content at the stream's position and sets its FIB pair (lcb 0 without content).
// A document whose drawings were read only in part is refused: false, with the document's reason.
bool WriteDggInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream);

}  // namespace DocHelper
}  // namespace tsr
