// A slide's drawing container.
#include "engine/formats/ppt/PPTOfficeArtDgContainer.h"

namespace tsr {

void PPTOfficeArtDgContainer::UpdateNextContainerID(Object*) {}

}  // namespace tsr
