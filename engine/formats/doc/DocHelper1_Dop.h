#pragma once
// The document properties of a document converted to a new DOC file.
namespace tsr {

class DOCDocument;
class Document1;

namespace DocHelper1 {

// One fixed set of document properties, the same for every converted document: nothing in the
// model is looked at. The DOP2007 fields of the newest version keep their defaults.
void SetupDop(DOCDocument* document, Document1* model);

}  // namespace DocHelper1
}  // namespace tsr
