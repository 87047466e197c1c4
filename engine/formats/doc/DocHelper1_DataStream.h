#pragma once
// The walk that writes the inline pictures of a converted document into its Data stream.
#include <cstdint>

#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/richtext/model/DocumentIterator1.h"

namespace tsr {

class BaseBinaryOutputStream;

// The picture shapes' property tables are built in the order their entries are written: a simple
// value, or a complex text (UTF-16 units and a terminating zero) without the blip-id flag.
inline void addDocPictureProperty(OfficeArtFOPT* table, uint16_t id, uint32_t value, bool blipId = false) {
    table->fopt.push_back(OfficeArtFOPTE::initWithProperty(id, blipId, false, value));
}

inline void addDocPictureTextProperty(OfficeArtFOPT* table, uint16_t id, const String* text) {
    OfficeArtFOPTE entry = OfficeArtFOPTE::initWithText(id, text);
    entry.opid.fBid = false;
    table->fopt.push_back(std::move(entry));
}

class DataStreamDocumentIterator1 : public DocumentIterator1 {
public:
    // The stream is borrowed; no picture written yet.
    static Ref<DataStreamDocumentIterator1> init(BaseBinaryOutputStream* stream);

    // An inline item holding a picture gets its record written at the stream's position, which
    // the item keeps in an ImageDataHolder; every other leaf is skipped. A failed write raises
    // "Write Error", which ends the walk.
    void HandleLeaf(BaseChildObject1* node, int32_t level) override;

    BaseBinaryOutputStream* m_pOutputStream = nullptr;
    uint32_t m_uiPIB = 0;  // pictures written so far; numbers them from 1
};

}  // namespace tsr
