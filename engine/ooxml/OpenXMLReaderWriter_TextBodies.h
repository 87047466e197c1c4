#pragma once
// DrawingML text bodies read into a document model of their own.
#include "platform/foundation/Object.h"

namespace tsr {
class Document1;
class OpenXMLDocument;
class OpenXMLSetupShapeHelper;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// Paragraphs and runs with bold, italic, underline, colour (theme colours through the hook), size
// (times the font scale) and Latin font; "a:br" splits the paragraph.
Ref<Document1> DocumentFromDrawingTxBody(OpenXMLDocument* document, XMLTag* txBodyTag, XMLTag* fontFallbackTag,
                                         XMLTag* colorFallbackTag, double fontScale, OpenXMLSetupShapeHelper* helper);

}  // namespace tsr::OpenXMLReaderWriter
