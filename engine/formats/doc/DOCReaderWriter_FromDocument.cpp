// DOCReaderWriter's building of a new DOC file from a rich-text document. Not built yet.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"

namespace tsr::DOCReaderWriter {

Ref<DOCDocument> DOCDocumentFromDocument(Document1*) { return nullptr; }

}  // namespace tsr::DOCReaderWriter
