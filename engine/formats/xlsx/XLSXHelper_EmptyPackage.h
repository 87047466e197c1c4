#pragma once
// The empty SpreadsheetML package a save starts from: content types, package relationships, the
// styles template, a workbook part with no sheets and the workbook's relationships. The new
// package's source archive starts empty: a save writes the parts built here and by the workbook
// writer, and the parts of a package read earlier that the save carries over
// (XLSXReaderWriter_KeptParts.h) are put in that archive.
#include "platform/foundation/Object.h"

namespace tsr {
class Relationships;
class XLSXContentTypes;
class XLSXDocument;
class XLSXWorkbook;
}  // namespace tsr

namespace tsr::XLSXHelper {

// Fills a new, empty package. The flag is false on the save road; the template is the same
// either way (the sheets come from the workbook writer).
void SetupEmptyXLSXDocument(XLSXDocument* document, bool flag);
// Defaults for rels and xml, and overrides for the workbook and styles parts.
Ref<XLSXContentTypes> SetupContentTypes(XLSXDocument* document);
// One relationship, rId1, to "xl/workbook.xml", in the tree only.
Ref<Relationships> SetupRelationships();
// The workbook part's tree: file version, properties, one book view, an empty sheets element
// and the calculation properties. The flag is passed on from SetupEmptyXLSXDocument.
void SetupWorkbook(XLSXWorkbook* workbook, bool flag);
// The workbook's relationships with styles.xml as rId1.
void SetupWorkbookRelationships(XLSXDocument* document);

}  // namespace tsr::XLSXHelper
