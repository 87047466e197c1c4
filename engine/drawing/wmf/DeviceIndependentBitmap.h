#pragma once
// A device-independent bitmap as metafile records carry it: a core or an info header, a colour
// table of RGB quads or 16-bit entries, and the pixel data.
#include <cstdint>
#include <vector>

#include "engine/drawing/wmf/WMFObjects.h"

namespace tsr {

class DeviceIndependentBitmap : public Object {
public:
    // Reads the header, the colour table and the pixel data. Sizes are computed in 64 bits from
    // the header and checked against the bytes the stream holds ("Read Error" otherwise); a
    // negative width gives a negative size and so a read error too.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;

    // The header by its kind; none when the other kind (or nothing) was read.
    BitmapCoreHeader* GetCoreHeader() const;
    BitmapInfoHeader* GetInfoHeader() const;

    uint32_t ColorUsage = 0xFFFF;  // not set: only a DIB pattern brush or a Brush gives one
    uint32_t BitmapBufferLen = 0;
    uint32_t ColorsUsed = 0;
    bool Is16BitColors = true;
    bool IsBitmapInfoHeader = false;
    Ref<Object> DIBHeaderInfo;  // a BitmapCoreHeader or a BitmapInfoHeader
    std::vector<Ref<WMF_RGBQuad>> Colors;
    WMFBuffer<uint16_t> Colors16;
    WMFBuffer<uint8_t> BitmapBuffer;
};

}  // namespace tsr
