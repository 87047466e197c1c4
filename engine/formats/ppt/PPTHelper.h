#pragma once
// The slide-background operations of the binary slide-show format that a slide's fill calls. They
// change nothing until the slide-show format keeps its records.
#include <cstdint>
#include <iterator>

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

// The drawing object's shape type code of a placeholder of the file's placement id (title 13
// gives 1, body 14 gives 2, notes body 12 gives 17, ...); 0 for none and for an id above the
// format's last, 26.
inline int32_t ShapeTypeFromPlaceholderEnum(int32_t placeholderId) {
    // clang-format off
    static constexpr int32_t kShapeTypes[] = {
        0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
    };
    // clang-format on
    return uint32_t(placeholderId) < std::size(kShapeTypes) ? kShapeTypes[placeholderId] : 0;
}

}  // namespace PPTHelper
}  // namespace tsr
