#pragma once
// The reflection, 3-D format, 3-D rotation and picture-correction holders of a drawn shape. They
// keep nothing yet; their stream record is empty, so a shape read back has them with defaults.
#include "engine/drawing/objects/TessaryEffectStyles.h"

namespace tsr {

class TessaryReflectionStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;
};

class Tessary3DFormatStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;
};

class Tessary3DRotationStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;
};

class TessaryAdjustPictureStyle : public TessaryEmptyStyleRecord {
public:
    using TessaryEmptyStyleRecord::TessaryEmptyStyleRecord;
};

}  // namespace tsr
