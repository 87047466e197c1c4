#pragma once
// A slide's drawing: the OfficeArt drawing container a slide-show drawing record holds. Its groups
// and shapes are still the generic ones, which keep the client records as their bytes, so that a
// drawing is written back as it was read; the slide-show group and shape classes come later.
#include "engine/drawing/officeart/OfficeArtGeneric.h"

namespace tsr {

class PPTOfficeArtDgContainer : public GenericOfficeArtDgContainer {
public:
    // Tells the read/write context every shape id of the drawing, so that new shapes get unused
    // ids. The generic shapes report nothing yet.
    void UpdateNextContainerID(Object* context);
};

}  // namespace tsr
