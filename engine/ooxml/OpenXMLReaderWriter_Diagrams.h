#pragma once
// A graphic frame's diagram (dgm:relIds) keeps its four parsed parts and takes its visible shapes
// from the diagram's drawing part; alternate content in a frame is read through the preview
// picture of its fallback's OLE object. The word-processing reader calls SetupDiagramShapes for
// its own diagrams.
#include <string>
#include <vector>

#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"

namespace tsr {
class TessaryDiagram;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

void AddDiagramToContainer(XMLTag* frameTag, XMLTag* relIdsTag, Object* owner, DrawingObjectList* container,
                           OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook, MutableDictionary* idMap);
// The drawing part named by the data model's extension: its shapes into the diagram's group, read
// with pictures and relationships resolved against the drawing part.
void SetupDiagramShapes(TessaryDiagram* diagram, OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                        MutableDictionary* idMap);
// The text of a diagram's data, a paragraph an entry, of each point its file shows as text (a
// node or an assistant; connections and the layout's own points hold none a reader sees): what a
// diagram whose writer left no drawing of it says.
std::vector<std::u16string> DiagramDataParagraphs(const TessaryDiagram* diagram);
void AddAlternateContentToContainer(XMLTag* frameTag, Object* owner, DrawingObjectList* container,
                                    OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                                    MutableDictionary* idMap, XMLTag* alternateContentTag);
// An embedded object of the older form (p:oleObj without a picture of its own) names its preview
// only by the id of a shape of the page's legacy drawing (spid): that shape's picture
// (v:imagedata, its o:relid or r:id among the drawing's own relationships), a picture in the
// frame's place. Nothing where the page has no such drawing, the drawing no such shape or the
// shape no picture.
void AddLegacyDrawingPreviewToContainer(XMLTag* frameTag, const XMLTag* oleObjTag, Object* owner,
                                        DrawingObjectList* container, OpenXMLGrpXfrm* frameTransform,
                                        OpenXMLSetupShapeHelper* hook);

}  // namespace tsr::OpenXMLReaderWriter
