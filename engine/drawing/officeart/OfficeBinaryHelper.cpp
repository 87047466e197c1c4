#include "engine/drawing/officeart/OfficeBinaryHelper.h"

#include "engine/drawing/officeart/OfficeArtShapes.h"

namespace tsr {

void OfficeBinaryHelper::SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value) {
    if (!container) return;
    container->GetOrCreateShapePrimaryOptions()->GetOrCreateProperty(id, value)->op = value;
}

OfficeArtFSP* OfficeBinaryHelper::GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeBinaryInfo* info,
                                                       bool* created) {
    if (!container) return nullptr;
    bool made = false;
    OfficeArtFSP* shape = container->GetOrCreateShapeProp(0, &made);
    if (made) {
        shape->spid = info ? info->GetNextContainerID() : 0;
        shape->fHaveAnchor = true;
        shape->fHaveSpt = true;
    }
    if (created) *created = made;
    return shape;
}

}  // namespace tsr
