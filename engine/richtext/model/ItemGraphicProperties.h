#pragma once
// What inline and floating items share about the properties of their drawing object: the reads,
// each with the value it answers for an object of another kind, and the one list of property
// setters both kinds of item declare and build. The items differ only in what wraps a setter (how
// internal calls are allowed, whether an undo record is registered) and in how each holds a
// fraction to 0 ... 1 (its own static HeldFraction).
#include <cstdint>

namespace tsr {

class TessaryFillStyle;
class TessaryLineStyle;
class TessaryObjectBase;

namespace ItemGraphicProperties {

// None for an object that is not a drawn shape.
TessaryLineStyle* LineStyle(TessaryObjectBase* graphic);
TessaryFillStyle* FillStyle(TessaryObjectBase* graphic);

// The line and fill of a drawn shape; for any other object no border, an opaque black line of
// width 0 and style 0, and an opaque fill.
bool HasBorder(TessaryObjectBase* graphic);
uint32_t BorderColor_(TessaryObjectBase* graphic);
double BorderWidth(TessaryObjectBase* graphic);
int32_t BorderStyle(TessaryObjectBase* graphic);
double BorderOpacity(TessaryObjectBase* graphic);
double Opacity(TessaryObjectBase* graphic);

// A drawn shape that is not a picture: only such an object takes shape text and its alignment.
bool TakesShapeText(TessaryObjectBase* graphic);

}  // namespace ItemGraphicProperties

}  // namespace tsr
