#pragma once
// Where a moved or resized shape inside a group is written: its OfficeArt child anchor, in 1/576
// inch. Not written yet: both operations change nothing until the child-anchor writer lands.
namespace tsr {

class Object;
class OfficeArtSpContainer;

namespace DocHelper {

// x, y and width, height in inches; info is not consulted.
void SetShapeAdjustedPosition(OfficeArtSpContainer* shape, double x, double y, Object* info);
void SetShapeAdjustedExtent(OfficeArtSpContainer* shape, double width, double height, Object* info);

}  // namespace DocHelper
}  // namespace tsr
