#pragma once
// The slide-background operations of the binary slide-show format that a slide's fill calls. They
// change nothing until the slide-show format keeps its records.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class ImageAttributes1;
class OfficeArtFBSE;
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

}  // namespace PPTHelper
}  // namespace tsr
