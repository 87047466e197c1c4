#pragma once
// The slide-background operations of the binary slide-show format that a slide's fill calls. They
// change nothing until the slide-show format keeps its records.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ImageAttributes1;
class OfficeArtFBSE;
class OfficeArtSpContainer;
class OfficeProtocolInfo;

namespace PPTHelper {

// slideRecord is the slide's kept record; entry holds the blip-store entry of the background
// picture and receives the new one.
inline void SetSlideFillType(Object* slideRecord, int32_t fillType, OfficeProtocolInfo* info) {
    (void)slideRecord, (void)fillType, (void)info;
}
inline void SetSlideFillColor(Object* slideRecord, uint32_t rgba, OfficeProtocolInfo* info) {
    (void)slideRecord, (void)rgba, (void)info;
}
inline void SetSlideFillImage(Object* slideRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                              OfficeProtocolInfo* info) {
    (void)slideRecord, (void)entry, (void)picture, (void)info;
}
inline void SetNotesSlideFillImage(Object* notesRecord, Ref<OfficeArtFBSE>* entry, ImageAttributes1* picture,
                                   OfficeProtocolInfo* info) {
    (void)notesRecord, (void)entry, (void)picture, (void)info;
}

// Replaces the picture record the shape's property refers to with the bytes, or adds one made
// from the blip-store entry; a new record needs the entry.
inline void SetImageData(OfficeArtSpContainer* container, uint16_t propertyId, OfficeArtFBSE* entry,
                         const uint8_t* bytes, uint32_t length, int32_t pictureType, const String* description,
                         OfficeProtocolInfo* info) {
    (void)container, (void)propertyId, (void)entry, (void)bytes, (void)length, (void)pictureType, (void)description,
        (void)info;
}

}  // namespace PPTHelper
}  // namespace tsr
