#pragma once
// Edits of kept shape containers that the shape-property writers use.
#include <cstdint>

namespace tsr {

class OfficeArtFSP;
class OfficeArtSpContainer;
class OfficeBinaryInfo;

namespace OfficeBinaryHelper {
// Sets the property in the container's primary table, creating table and entry when missing.
void SetShapePropertyValue(OfficeArtSpContainer* container, uint16_t id, uint32_t value);
// The container's shape record, created when missing with the next shape id of info (0 without one)
// and with an anchor and a shape type.
OfficeArtFSP* GetOrCreateShapeProp(OfficeArtSpContainer* container, OfficeBinaryInfo* info, bool* created = nullptr);
}  // namespace OfficeBinaryHelper

}  // namespace tsr
