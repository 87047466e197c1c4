#pragma once
// A presentation, as far as the drawing objects on its slides need one: the slide show's
// write-back object, none for a presentation read from an XML package. The presentation model
// fills in the rest.
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/foundation/OfficeDocument.h"

namespace tsr {

class PresentationDocument : public OfficeDocument {
public:
    Ref<PPTInfo> m_pPPTInfo;
};

}  // namespace tsr
