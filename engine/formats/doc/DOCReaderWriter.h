#pragma once
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

// DOCReaderWriter, the conversion between a kept DOC file and the rich-text model. It keeps no
// state. So far it holds what the conversion and the model's table layout need of it: the named
// styles of the style sheet, and the column grid of a table from the file's row definitions.
namespace tsr {

class DOCDocument;
class Document1;
class DocumentInfo_;
class DocumentUIInfo;
class ErrorOb;
class PaperInfo;
class String;
class Table1;

namespace DOCReaderWriter {

// One named style per filled slot of the style sheet, in order, appended to the model's; each is
// filled only once all exist, so a style may be based on a later one.
void SetupNamedStyles(DOCDocument* document, Document1* model);
// The grid columns and cell spans of a table of the model's DOC file from the row definitions of
// its rows; where those give no usable grid, the first row's cell widths (one inch when
// unspecified, a percentage of tableWidth in inches). Nothing without a DOC file.
void SetupTable(Table1* table, double tableWidth);

// ---- opening and saving DOC files
// The readers answer none for a file that does not read (the error object keeps the reader's
// code: 0x8000 for a protected file without password, 0x8002 for a wrong one) or whose
// conversion fails; the document keeps the DOC file it was read from. Every failure, an exception
// included, leaves the document's internal calls as they were.
Ref<Document1> NewDocumentForDOC(PaperInfo* paper);
Ref<Document1> DocumentFromDOCFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> DocumentFromDOCData(const Data* data, ErrorOb* error, DocumentUIInfo* info);
// The main text walked into a new document holding document and info (which may be none).
Ref<Document1> DocumentFromDOCDocument(DOCDocument* document, DocumentInfo_* info);
// A document without a DOC file gets one built from its model; it keeps it unless it keeps a
// package, whose file then stays the one its edits reach, and each save builds the DOC file
// afresh. The document is marked clean only when the write succeeded and info (when given) asks
// for it.
bool DocumentToDOCFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<MutableData> DocumentToDOCData(Document1* model, ErrorOb* error, DocumentUIInfo* info);
// ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
Ref<Document1> documentFromFile(const String* path, ErrorOb* error, DocumentUIInfo* info);
Ref<Document1> documentFromData(const Data* data, ErrorOb* error, DocumentUIInfo* info);
Ref<MutableData> dataFromDocument(Document1* model, ErrorOb* error, DocumentUIInfo* info);
bool saveDocumentToFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info);
// A new DOC file built from the model's main text (owned by the caller); none without a model.
// Headers and footers, comments and text-box texts (but the main text's floating text boxes) are
// not carried over; notes keep their shown text.
Ref<DOCDocument> DOCDocumentFromDocument(Document1* model);
// ---- end of opening and saving DOC files

}  // namespace DOCReaderWriter
}  // namespace tsr
