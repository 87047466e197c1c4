#pragma once
// Which drawing object a DrawingML shape becomes, from its preset geometry name or its custom
// geometry, and the preset's adjust values carried into the object. Custom geometry is kept as
// paths in the unit square of the shape's box.
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {
class ObjectRef;
class TessaryComplexShape;
class TessaryGraphicObjectBase;
class TessaryObjectBase;
class XMLTag;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

// cast<T> for a kind of object nothing derives from: the object's own type answers alone. The
// reader asks what every shape it makes is, and cast looks in its memory of recent answers first.
template <class T, class Base>
T* drawingObjectAs(Base* object) {
    static_assert(std::is_final_v<T> && std::is_base_of_v<Base, T>);
    return object && &typeid(*object) == &typeid(T) ? static_cast<T*>(object) : nullptr;
}

// A rectangle for an empty or missing name, else the object of the name's shape-type code.
Ref<TessaryObjectBase> GetShapeFromPrst_(Object* owner, const String* presetName);
// The shape's spPr goes into the holder (null without one); a shape of its a:custGeom paths, or
// null without one. A path whose width or height is 0 keeps its points at 0 on that axis; one
// that states none is in the units of the shape's extent, which spPr's a:xfrm gives.
Ref<TessaryComplexShape> ReadCustGeomShape(Object* owner, XMLTag* shapeTag, ObjectRef* spPrHolder);
// The index-th a:pt child (counting a:pt only); a coordinate that is no number, or overflows,
// reads as 0.
bool ReadPoint(const XMLTag* tag, uint32_t index, int32_t* x, int32_t* y);
// The adjust guides of spPr's a:prstGeom into the object, by the object's kind and preset; the
// object's size must be set first.
void SetupShapeAdjustors(TessaryObjectBase* object, const XMLTag* spPrTag);
// The same two with the geometry element already found (the reader looks at spPr's children once).
Ref<TessaryComplexShape> readCustGeomPaths(Object* owner, const XMLTag* custGeomTag, const XMLTag* spPrTag = nullptr);
void setupShapeAdjustorsOfPrstGeom(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupRoundRectAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupTrapezoidAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupRightArrowAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupUpArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupDownArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupRightArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);
void SetupLeftArrowCalloutAdjustors(TessaryObjectBase* object, const XMLTag* prstGeomTag);

// Preset adjust guides written by the slide and sheet drawing writers alike.
// One a:gd of a preset: its own name and its value as a fraction (the file's 100,000 is 1).
struct PresetGuide {
    std::u16string_view name;
    double value = 0;
};
// The guides that carry the shape's corner, apex, slant or adjust values, in the preset's order,
// as the readers above read them back in a frame of the given size. False when the shape holds
// adjust values no guide of its preset is known to carry (what can be carried is still given).
bool PresetGuidesOf(const TessaryGraphicObjectBase* shape, double width, double height,
                    std::vector<PresetGuide>* guides);
// The guides into the shape element's a:prstGeom, each replacing one of its name.
void WritePresetGuides(XMLTag* shapeTag, const std::vector<PresetGuide>& guides);
// Whether the preset's guides depend on the frame's proportions, so that a resize rewrites them.
bool PresetGuidesFollowSize(const TessaryGraphicObjectBase* shape);

}  // namespace tsr::OpenXMLReaderWriter
