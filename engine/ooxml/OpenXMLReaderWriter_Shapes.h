#pragma once
// The DrawingML reader's driver: the shape elements of a shape tree (a slide's spTree, a group's
// children, a diagram drawing's spTree) become drawing objects appended to a container list, each
// filled in with the storing setters. Lengths are inches, angles radians; whatever depends on the
// container format is asked of the hook object.
#include <cstdint>
#include <vector>

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Object.h"

namespace tsr {
class ObjectRef;
class OpenXMLGrpXfrm;
class OpenXMLNvSpPr;
class OpenXMLSetupShapeHelper;
class TessaryDocumentObject;
class TessaryObjectBase;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

using DrawingObjectList = std::vector<Ref<TessaryObjectBase>>;

// Groups nested deeper than this are read as empty groups, so a hostile file cannot exhaust the
// call stack; files from office programs stay far below it.
inline constexpr uint32_t kMaxShapeTreeGroupNesting = 64;

// Every child of the parent, in order, through AddShapeToContainer.
void AddShapesToContainer(XMLTag* parentTag, Object* owner, DrawingObjectList* container,
                          OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook, MutableDictionary* idMap);
// The object made for an sp, cxnSp or pic (appended to the container and filled in); null for a
// group, a graphic frame and any other element, and for a shape whose geometry gives no object.
// The id map (may be absent) receives the cNvPr id of shapes whose owner is a slide.
Ref<TessaryObjectBase> AddShapeToContainer(XMLTag* shapeTag, Object* owner, DrawingObjectList* container,
                                           OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                           MutableDictionary* idMap);
// AddShapeToContainer's object borrowed from the container, for walks that do not keep it.
TessaryObjectBase* addShapeToContainerOf(XMLTag* shapeTag, Object* owner, DrawingObjectList* container,
                                         OpenXMLGrpXfrm* groupTransform, OpenXMLSetupShapeHelper* hook,
                                         MutableDictionary* idMap);
// The first of a:tbl, c:chart, dgm:relIds and mc:AlternateContent in the frame's graphic data,
// through its own reader; a frame holding none of them adds nothing.
void AddGraphicFrameShapesToSlide(XMLTag* frameTag, Object* owner, DrawingObjectList* container,
                                  OpenXMLGrpXfrm* frameTransform, OpenXMLSetupShapeHelper* hook,
                                  MutableDictionary* idMap);
// True when the shape's spPr has an a:xfrm, which was then applied.
bool SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLGrpXfrm* groupTransform);
// Rotation, flips, then a:off and a:ext mapped through the group transform.
void DoSetupShapeTransform(TessaryObjectBase* object, XMLTag* xfrmTag, OpenXMLGrpXfrm* groupTransform);
void SetupShapeAlignment(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                         OpenXMLNvSpPr* nvSpPr);
void SetupShapeInsets(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                      OpenXMLNvSpPr* nvSpPr);
// With the wrap flag, the shrink-on-overflow and the fit the file holds.
void SetupShapeWrapText(TessaryDocumentObject* text, OpenXMLSetupShapeHelper* hook, XMLTag* txBodyTag,
                        OpenXMLNvSpPr* nvSpPr);
// A rectangle's text-box flag from nvSpPr/cNvSpPr txBox.
void SetupShapeTextBox(TessaryObjectBase* object, XMLTag* shapeTag);
XMLTag* GetNonVisualCanvasPropertiesTag(XMLTag* shapeTag);

// OpenXMLHelper::GetShapePrst and SetupShapeTransform for a format's hooks: while the reader is
// reading the shape, its spPr and spPr's children come from what the reader found
// (ShapeChildrenBeingRead) instead of being looked up again.
Ref<String> readShapePrstThroughHook(OpenXMLSetupShapeHelper* hook, XMLTag* shapeTag, ObjectRef* spPrHolder);
bool setupShapeTransformThroughHook(OpenXMLSetupShapeHelper* hook, TessaryObjectBase* object, XMLTag* shapeTag,
                                    OpenXMLGrpXfrm* groupTransform);

}  // namespace tsr::OpenXMLReaderWriter
