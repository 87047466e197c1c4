#pragma once
// DOCReaderWriter, the conversion between a kept DOC file and the rich-text model. It keeps no
// state. So far it holds what the conversion and the model's table layout need of it: the named
// styles of the style sheet, and the column grid of a table from the file's row definitions.
namespace tsr {

class DOCDocument;
class Document1;
class Table1;

namespace DOCReaderWriter {

// One named style per filled slot of the style sheet, in order, appended to the model's; each is
// filled only once all exist, so a style may be based on a later one.
void SetupNamedStyles(DOCDocument* document, Document1* model);
// The grid columns and cell spans of a table of the model's DOC file from the row definitions of
// its rows; where those give no usable grid, the first row's cell widths (one inch when
// unspecified, a percentage of tableWidth in inches). Nothing without a DOC file.
void SetupTable(Table1* table, double tableWidth);

}  // namespace DOCReaderWriter
}  // namespace tsr
