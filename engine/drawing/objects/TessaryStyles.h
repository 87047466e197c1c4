#pragma once
// Everything a drawn shape is styled with: fill (with gradients, patterns and colours), outline,
// and the further effect and info holders.
#include "engine/drawing/objects/TessaryEffectStyles.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
