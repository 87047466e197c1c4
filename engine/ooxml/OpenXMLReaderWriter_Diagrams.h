#pragma once
// A graphic frame's diagram (dgm:relIds) keeps its four parsed parts and takes its visible shapes
// from the diagram's drawing part; alternate content in a frame is read through the preview
// picture of its fallback's OLE object. The word-processing reader calls SetupDiagramShapes for
// its own diagrams.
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
void AddAlternateContentToContainer(XMLTag* frameTag, Object* owner, DrawingObjectList* container,
                                    OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                                    MutableDictionary* idMap, XMLTag* alternateContentTag);

}  // namespace tsr::OpenXMLReaderWriter
