#pragma once
// The engine's description of a picture: its type, original size, scale and bytes.
#include <cstdint>

#include "platform/foundation/Data.h"

namespace tsr {

class ImageAttributes1 : public Object {
public:
    // Image types.
    enum : int32_t { JPEG = 1, PNG = 2, EMF = 3, WMF = 4, PICT = 5, DIB = 6, TIFF = 7 };

    int16_t m_uiOriginalWidth = 0;
    int16_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 0;
    uint16_t m_usYRatio = 0;
    int32_t m_type = 0;
    Ref<Data> m_pData_;
};

}  // namespace tsr
