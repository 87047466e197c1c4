#include "engine/drawing/wmf/DeviceIndependentBitmap.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// Rows padded to 32 bits, in 64 bits: a row of bitsPerPixel × width bits (width may be negative,
// which makes the size negative) times |height| rows. A row longer than the bytes left raises at
// once, which also keeps the product within 64 bits.
int64_t dibPaddedPixelLength(BaseBinaryInputStream* stream, int64_t bitsPerPixel, int64_t width, int64_t height) {
    const int64_t rowBytes = (bitsPerPixel * width + 31) / 32 * 4;
    const int64_t rows = height < 0 ? -height : height;  // |INT32_MIN| fits in 64 bits
    if (rows == 0) return 0;
    RequireWMFBytes(stream, rowBytes);
    return rowBytes * rows;
}

}  // namespace

BitmapCoreHeader* DeviceIndependentBitmap::GetCoreHeader() const {
    return IsBitmapInfoHeader ? nullptr : static_cast<BitmapCoreHeader*>(DIBHeaderInfo.get());
}

BitmapInfoHeader* DeviceIndependentBitmap::GetInfoHeader() const {
    return IsBitmapInfoHeader ? static_cast<BitmapInfoHeader*>(DIBHeaderInfo.get()) : nullptr;
}

bool DeviceIndependentBitmap::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const uint32_t headerSize = RirizoReruzu::ReadDWordX(stream);
    stream->SetOffset(start);

    bool ok = true;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    int64_t pixelLength = 0;
    if (headerSize == 12) {
        Ref<BitmapCoreHeader> header = make<BitmapCoreHeader>();
        DIBHeaderInfo = header;
        ok = header->ReadFromStream(stream);
        bitCount = header->BitCount;
        pixelLength =
            dibPaddedPixelLength(stream, int64_t(header->BitCount) * header->Planes, header->Width, header->Height);
    } else {
        Ref<BitmapInfoHeader> header = make<BitmapInfoHeader>();
        DIBHeaderInfo = header;
        IsBitmapInfoHeader = true;
        ok = header->ReadFromStream(stream);
        ColorsUsed = header->ColorUsed;
        bitCount = header->BitCount;
        compression = header->Compression;
        if (compression == 0 || compression == 3 || compression == 11)
            pixelLength =
                dibPaddedPixelLength(stream, int64_t(header->BitCount) * header->Planes, header->Width, header->Height);
        else pixelLength = header->ImageSize;
    }

    switch (bitCount) {
        case 0: ColorsUsed = 0; break;
        case 1:
            Is16BitColors = false;
            if (ColorUsage == 0) ColorsUsed = 2;
            // A bit-block record gives its bitmap no colour usage, and its colours are RGB: a
            // one-bit picture that counts none has the format's two where the record holds them
            // beside its pixels. Read without them, the pixels would start 8 bytes early and the
            // records after it be read from inside the picture.
            else if (ColorUsage == 0xFFFF && ColorsUsed == 0 && pixelLength >= 0 &&
                     int64_t(stream->GetBytesRemaining()) >= 8 + pixelLength)
                ColorsUsed = 2;
            break;
        case 4:
            Is16BitColors = false;
            if (ColorsUsed == 0) ColorsUsed = 16;
            break;
        case 8:
            Is16BitColors = false;
            if (ColorsUsed == 0) ColorsUsed = 256;
            break;
        case 16:
        case 32:
            Is16BitColors = false;
            ColorsUsed = compression == 3 ? 3 : 0;
            break;
        default: break;
    }

    if (Is16BitColors) {
        Colors16 = ReadWMFWordBuffer(stream, ColorsUsed);
    } else {
        RequireWMFBytes(stream, 4 * int64_t(ColorsUsed));
        Colors.reserve(ColorsUsed);
        for (uint32_t i = 0; i < ColorsUsed; ++i) {
            Ref<WMF_RGBQuad> quad = make<WMF_RGBQuad>();
            if (ok) ok = quad->ReadFromStream(stream);
            Colors.push_back(std::move(quad));
        }
    }

    BitmapBuffer = ReadWMFByteBuffer(stream, pixelLength);
    BitmapBufferLen = uint32_t(pixelLength);
    return ok;
}

uint32_t DeviceIndependentBitmap::GetLength() const {
    const uint32_t header = IsBitmapInfoHeader ? 40 : DIBHeaderInfo ? 12 : 0;
    return header + ColorsUsed * (Is16BitColors ? 2 : 4) + BitmapBufferLen;
}

}  // namespace tsr
