#pragma once
// The word-processing flavour of the OfficeArt traverser, one per drawn object anchored in the
// text: its shape container makes the drawing object, and every property of the shape's tables
// reaches that object. Pictures are taken from the document's own picture list (the blip store in
// order), colours are plain RGB bytes whatever their flags say (the format keeps no palette or
// scheme a colour could index), and the text of a metro blob is dropped: the DOC text box story
// carries a shape's text.
#include "engine/drawing/officeart/OfficeTraverser.h"

namespace tsr {

class DOCTraverser : public OfficeTraverser {
public:
    // info is not held; its picture list resolves picture references.
    explicit DOCTraverser(OfficeProtocolInfo* info) : OfficeTraverser(info) {}

    bool HandleProperty(OfficeArtFOPTE* entry, const uint8_t* complexData, uint32_t* offset) override;
    void AddText(TessaryDocumentObject* textObject, const String* text) override;
    // 0xRRGGBBFF: always opaque, the flags ignored.
    uint32_t GetColorFromOfficeArtCOLORREF(const OfficeArtCOLORREF* color) override;
};

}  // namespace tsr
