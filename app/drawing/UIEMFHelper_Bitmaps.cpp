// The bitmap records of enhanced metafiles: device-independent bitmaps converted to 32-bit
// pixels (or used in place at 16 bits), the one-bit mask a source-paint record leaves for the
// source-and record after it, and the pattern copy.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/drawing/EMFPlayback.h"
#include "engine/foundation/LittleEndian.h"

namespace tsr {
namespace {

constexpr uint32_t kEMFDestinationUnchanged = 0x00AA0029;
constexpr uint32_t kEMFPatternCopy = 0x00F00021;
constexpr uint32_t kEMFSourceCopy = 0x00CC0020;
constexpr uint32_t kEMFSourceAnd = 0x008800C6;
constexpr uint32_t kEMFSourcePaint = 0x00EE0086;
constexpr uint32_t kDIBHeaderSize = 40;

// The fields of the 40-byte header at the start of a bitmap buffer.
struct EMFDIBHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t imageSize = 0;
};

EMFDIBHeader readEMFDIBHeader(const uint8_t* bytes) {
    EMFDIBHeader header;
    header.width = int32_t(LittleEndian::LoadDWord(bytes + 4));
    header.height = int32_t(LittleEndian::LoadDWord(bytes + 8));
    header.bitCount = LittleEndian::LoadWord(bytes + 14);
    header.imageSize = LittleEndian::LoadDWord(bytes + 20);
    return header;
}

// A source bitmap's parts: the header and colour table, then the bits, as the record holds them.
struct EMFSourceBitmap {
    const uint8_t* colorTable = nullptr;
    uint32_t colorCount = 0;
    const uint8_t* bits = nullptr;
    uint32_t bitsLength = 0;
    EMFDIBHeader header;
};

// None when the record has no 40-byte header.
std::optional<EMFSourceBitmap> sourceBitmapOf(const EMFBitmapRecordBase& record) {
    if (!record.BitmapBuffer || record.cbBmiSrc < kDIBHeaderSize) return std::nullopt;
    EMFSourceBitmap source;
    source.header = readEMFDIBHeader(record.BitmapBuffer.get());
    source.colorTable = record.BitmapBuffer.get() + kDIBHeaderSize;
    source.colorCount = (record.cbBmiSrc - kDIBHeaderSize) / 4;
    source.bits = record.BitmapBuffer.get() + record.cbBmiSrc;
    source.bitsLength = record.cbBitsSrc;
    return source;
}

uint32_t opaqueWordOfColorEntry(const EMFSourceBitmap& source, uint32_t index) {
    // An index past the table gives black.
    if (index >= source.colorCount) return 0xFF000000u;
    return 0xFF000000u | (LittleEndian::LoadDWord(source.colorTable + 4 * size_t(index)) & 0x00FFFFFFu);
}

// The source rows' length, when every row holds cxSrc pixels of the bit count; 0 otherwise.
uint64_t usableEMFRowLength(const EMFBitmapRecordBase& record, uint32_t bitCount) {
    if (record.cxSrc <= 0 || record.cySrc <= 0) return 0;
    if (uint64_t(record.cxSrc) * uint64_t(record.cySrc) > graphics::kMaximumImagePixels) return 0;
    const uint64_t rowLength = record.cbBitsSrc / uint32_t(record.cySrc);
    const uint64_t needed = (uint64_t(record.cxSrc) * bitCount + 7) / 8;
    return needed <= rowLength ? rowLength : 0;
}

// 32-bit pixels (bytes blue, green, red, alpha) in stored row order; empty when the bit count
// is not converted or the rows do not hold the picture.
std::vector<uint8_t> convertEMFDIB(const EMFBitmapRecordBase& record, const EMFSourceBitmap& source) {
    const uint16_t bitCount = source.header.bitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return {};
    const uint64_t rowLength = usableEMFRowLength(record, bitCount);
    if (rowLength == 0) return {};
    const uint32_t width = uint32_t(record.cxSrc), height = uint32_t(record.cySrc);
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* row = source.bits + r * rowLength;
        uint8_t* out = &pixels[size_t(r) * width * 4];
        for (uint32_t c = 0; c < width; ++c) {
            uint32_t word = 0;
            switch (bitCount) {
                case 32: word = LittleEndian::LoadDWord(row + 4 * size_t(c)); break;
                case 24: word = 0xFF000000u | row[3 * c] | row[3 * c + 1] << 8 | uint32_t(row[3 * c + 2]) << 16; break;
                case 16: {
                    const uint32_t v = row[2 * c] | row[2 * c + 1] << 8;
                    const uint32_t blue = (v & 31) * 255 / 31, green = ((v >> 5) & 31) * 255 / 31,
                                   red = ((v >> 10) & 31) * 255 / 31;
                    word = 0xFF000000u | red << 16 | green << 8 | blue;
                    break;
                }
                case 8: word = opaqueWordOfColorEntry(source, row[c]); break;
                case 4: word = opaqueWordOfColorEntry(source, (row[c / 2] >> (c % 2 ? 0 : 4)) & 15); break;
                default: word = opaqueWordOfColorEntry(source, (row[c / 8] >> (7 - c % 8)) & 1); break;
            }
            out[4 * c] = uint8_t(word);
            out[4 * c + 1] = uint8_t(word >> 8);
            out[4 * c + 2] = uint8_t(word >> 16);
            out[4 * c + 3] = uint8_t(word >> 24);
        }
    }
    return pixels;
}

void applyEMFMask(EMFPlayback& playback, std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
    const std::vector<uint8_t>& mask = playback.savedMask;
    const int64_t rowLength = playback.savedMaskRowLength;
    for (uint32_t r = 0; r < height; ++r) {
        for (uint32_t c = 0; c < width; ++c) {
            const int64_t at = int64_t(r) * rowLength + c / 8;
            // Bits past the saved mask keep the pixel.
            if (at < 0 || at >= int64_t(mask.size())) continue;
            if (!((mask[size_t(at)] >> (7 - c % 8)) & 1)) pixels[(size_t(r) * width + c) * 4 + 3] = 0;
        }
    }
}

// Colours above their pixel's alpha are not valid premultiplied values, and a compositor would add
// them where the alpha says there is nothing: they are held to the alpha.
void holdEMFColoursToAlpha(std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const uint8_t alpha = pixels[i + 3];
        for (size_t k = 0; k < 3; ++k) pixels[i + k] = std::min(pixels[i + k], alpha);
    }
}

Ref<graphics::Image> emfBitmapImage(EMFPlayback& playback, const EMFBitmapRecordBase& record, bool useMask) {
    const std::optional<EMFSourceBitmap> source = sourceBitmapOf(record);
    if (!source) return nullptr;
    if (source->header.bitCount == 16 && !useMask) {
        const uint64_t rowLength = usableEMFRowLength(record, 16);
        if (rowLength == 0 || rowLength > UINT32_MAX) return nullptr;
        return graphics::Image::create(uint32_t(record.cxSrc), uint32_t(record.cySrc), graphics::ImageFormat::RGB555,
                                       uint32_t(rowLength), source->bits, source->bitsLength);
    }
    std::vector<uint8_t> pixels = convertEMFDIB(record, *source);
    if (pixels.empty()) return nullptr;
    const uint32_t width = uint32_t(record.cxSrc), height = uint32_t(record.cySrc);
    if (useMask) {
        applyEMFMask(playback, pixels, width, height);
        playback.savedMask.clear();
        playback.hasSavedMask = false;
    }
    holdEMFColoursToAlpha(pixels);
    return graphics::Image::create(width, height, graphics::ImageFormat::ARGB32, width * 4, pixels.data(),
                                   pixels.size());
}

// The image over the destination rectangle in logical units, through the transform in force: its
// stored first row at the rectangle's y + cy edge and its first column at x, as the device draws a
// bottom-up bitmap, so that a rectangle of negative extent (or a mapping that turns an axis)
// mirrors it.
void showEMFImage(EMFPlayback& playback, const graphics::Image& image, double x, double y, double cx, double cy) {
    if (cx == 0 || cy == 0 || !std::isfinite(x + y + cx + cy)) return;
    graphics::Context* context = playback.context;
    context->saveGState();
    // The unit square onto the rectangle, (0, 1) (where the context puts the first row) onto y + cy.
    context->concatCTM({cx, 0, 0, cy, x, y});
    context->drawImage({{0, 0}, {1, 1}}, image);
    context->restoreGState();
}

// A one-bit pattern as opaque pixels, bit 1 the table's second colour and bit 0 its first (white
// and black without a table); patterns of other depths, or of no height or image size, give none.
Ref<graphics::Image> emfPatternImage(const EMR_CREATEDIBPATTERNBRUSHPTRecord& brush) {
    if (!brush.BitmapBuffer || brush.cbBmi < kDIBHeaderSize) return nullptr;
    const EMFDIBHeader header = readEMFDIBHeader(brush.BitmapBuffer.get());
    if (header.bitCount != 1 || header.width <= 0 || header.height <= 0 || header.imageSize == 0) return nullptr;
    const uint64_t rowLength = header.imageSize / uint32_t(header.height);
    const uint64_t width = uint64_t(header.width), height = uint64_t(header.height);
    if ((width + 7) / 8 > rowLength || rowLength * height > brush.cbBits) return nullptr;
    if (width * height > graphics::kMaximumImagePixels) return nullptr;
    const uint8_t* table = brush.BitmapBuffer.get() + kDIBHeaderSize;
    const bool hasTable = brush.cbBmi >= kDIBHeaderSize + 8;
    const uint8_t* bits = brush.BitmapBuffer.get() + brush.cbBmi;
    std::vector<uint8_t> rgb(size_t(width * height * 3), 0);
    for (uint64_t r = 0; r < height; ++r) {
        for (uint64_t c = 0; c < width; ++c) {
            const uint32_t bit = (bits[r * rowLength + c / 8] >> (7 - c % 8)) & 1;
            uint8_t* out = &rgb[size_t((r * width + c) * 3)];
            if (hasTable) {
                const uint8_t* entry = table + 4 * bit;
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
            } else {
                std::memset(out, bit ? 255 : 0, 3);
            }
        }
    }
    return graphics::Image::createFromRGBBytes(uint32_t(width), uint32_t(height), uint32_t(width * 3), rgb.data(),
                                               rgb.size());
}

void playEMFPatternCopy(EMFPlayback& playback, const EMR_BITBLTRecord& record) {
    graphics::Context* context = playback.context;
    context->saveGState();
    const int64_t cx = record.cxDest, cy = record.cyDest;
    const double x = cx < 0 ? double(int64_t(record.xDest) + cx) : record.xDest;
    const double y = cy < 0 ? double(int64_t(record.yDest) + cy) : record.yDest;
    const Rect normalised{{float(x), float(y)}, {float(std::llabs(cx)), float(std::llabs(cy))}};
    if (playback.dc.patternBrush) {
        if (Ref<graphics::Image> pattern = emfPatternImage(*playback.dc.patternBrush))
            showEMFImage(playback, *pattern, x, y, double(std::llabs(cx)), double(std::llabs(cy)));
    } else {
        graphics::Path rectangle;
        rectangle.addRect(normalised);
        // A source transform that is not invertible (the zeros of a record without a source) is
        // not applied.
        const graphics::Transform matrix = TransformOfXForm(*record.XformSrc);
        graphics::Path path;
        path.addPath(rectangle, matrix.isInvertible() ? matrix : graphics::Transform{});
        context->addPath(path);
        context->fillPath();
    }
    context->restoreGState();
}

}  // namespace

namespace {

void saveEMFMask(EMFPlayback& playback, const EMFBitmapRecordBase& record) {
    playback.savedMask.clear();
    if (record.BitmapBuffer && record.cbBitsSrc)
        playback.savedMask.assign(record.BitmapBuffer.get() + record.cbBmiSrc,
                                  record.BitmapBuffer.get() + record.cbBmiSrc + record.cbBitsSrc);
    playback.savedMaskRowLength = record.cySrc != 0 ? int64_t(record.cbBitsSrc) / record.cySrc : 0;
    playback.hasSavedMask = true;
}

uint32_t emfRasterOperationOf(const EMFRecordBase* record) {
    if (auto* r = dynamic_cast<const EMR_STRETCHBLTRecord*>(record)) return r->BitBltRasterOperation;
    if (auto* r = dynamic_cast<const EMR_STRETCHDIBITSRecord*>(record)) return r->BitBltRasterOperation;
    if (auto* r = dynamic_cast<const EMR_BITBLTRecord*>(record)) return r->BitBltRasterOperation;
    return 0;
}

// Whether a source-and bitmap record comes after the one playing before another source paint:
// plain copies may stand between the mask and its picture.
bool masksALaterPicture(const EMFPlayback& playback) {
    if (!playback.records) return false;
    const auto& records = *playback.records;
    for (size_t i = playback.recordIndex + 1; i < records.size(); ++i) {
        const uint32_t operation = emfRasterOperationOf(records[i].get());
        if (operation == kEMFSourceAnd) return true;
        if (operation == kEMFSourcePaint) return false;
    }
    return false;
}

// The destination rectangle filled with a colour (black, white), combined as the mode says.
void fillEMFDestination(EMFPlayback& playback, double x, double y, double cx, double cy, const graphics::Color& color,
                        graphics::BlendMode blend) {
    graphics::Context* context = playback.context;
    context->saveGState();
    context->setBlendMode(blend);
    context->setFillColor(color);
    context->beginPath();
    context->addRect(
        {{float(std::min(x, x + cx)), float(std::min(y, y + cy))}, {float(std::fabs(cx)), float(std::fabs(cy))}});
    context->fillPath();
    context->restoreGState();
}

constexpr uint32_t kEMFBlackness = 0x00000042, kEMFWhiteness = 0x00FF0062, kEMFDestinationInvert = 0x00550009,
                   kEMFSourceInvert = 0x00660046, kEMFNotSourceCopy = 0x00330008;

// A bitmap record's raster operation over its destination rectangle (logical units). The
// operations that combine the source with what is there are drawn with the blend that gives
// their result on black and white: and as a product, or as the lighter, exclusive or as the
// difference. A source paint followed at once by a source and is the pair that makes a masked
// picture: its bits are kept as the mask of the next picture. Other operations are not drawn.
void playEMFBitmap(EMFPlayback& playback, const EMFBitmapRecordBase& record, uint32_t operation, double x, double y,
                   double cx, double cy) {
    switch (operation) {
        case kEMFDestinationUnchanged: return;
        case kEMFBlackness:
            return fillEMFDestination(playback, x, y, cx, cy, graphics::Color::blackColor(),
                                      graphics::BlendMode::Normal);
        case kEMFWhiteness:
            return fillEMFDestination(playback, x, y, cx, cy, graphics::Color::whiteColor(),
                                      graphics::BlendMode::Normal);
        case kEMFDestinationInvert:
            return fillEMFDestination(playback, x, y, cx, cy, graphics::Color::whiteColor(),
                                      graphics::BlendMode::Difference);
        case kEMFSourcePaint:
            if (masksALaterPicture(playback)) return saveEMFMask(playback, record);
            break;
        case kEMFSourceCopy:
        case kEMFSourceAnd:
        case kEMFSourceInvert:
        case kEMFNotSourceCopy: break;
        default: return;
    }
    const bool useMask = operation == kEMFSourceAnd && playback.hasSavedMask;
    Ref<graphics::Image> image = emfBitmapImage(playback, record, useMask);
    if (!image) return;
    if (operation == kEMFNotSourceCopy) {
        // Any source format becomes 32-bit pixels of the inverted colours.
        std::vector<uint8_t> inverted(size_t(image->width()) * image->height() * 4);
        for (uint32_t row = 0; row < image->height(); ++row)
            for (uint32_t column = 0; column < image->width(); ++column) {
                uint8_t rgba[4];
                image->pixelAt(column, row, rgba);
                uint8_t* out = &inverted[size_t(row) * image->width() * 4 + size_t(column) * 4];
                out[0] = uint8_t(255 - rgba[2]);
                out[1] = uint8_t(255 - rgba[1]);
                out[2] = uint8_t(255 - rgba[0]);
                out[3] = 255;
            }
        image = graphics::Image::create(image->width(), image->height(), graphics::ImageFormat::ARGB32,
                                        image->width() * 4, inverted.data(), inverted.size());
        if (!image) return;
    }
    graphics::Context* context = playback.context;
    context->saveGState();
    // A masked picture is drawn over what is there; the mask made its transparency.
    if (!useMask) {
        if (operation == kEMFSourceAnd) context->setBlendMode(graphics::BlendMode::Multiply);
        else if (operation == kEMFSourcePaint) context->setBlendMode(graphics::BlendMode::Lighten);
        else if (operation == kEMFSourceInvert) context->setBlendMode(graphics::BlendMode::Difference);
    }
    showEMFImage(playback, *image, x, y, cx, cy);
    context->restoreGState();
}

}  // namespace

void PlayEMFBitBlt(EMFPlayback& playback, const EMR_BITBLTRecord& record) {
    if (record.BitBltRasterOperation == kEMFPatternCopy) return playEMFPatternCopy(playback, record);
    playEMFBitmap(playback, record, record.BitBltRasterOperation, record.xDest, record.yDest, record.cxDest,
                  record.cyDest);
}

void PlayEMFStretchBlt(EMFPlayback& playback, const EMR_STRETCHBLTRecord& record) {
    if (record.BitBltRasterOperation == kEMFPatternCopy) {
        EMR_BITBLTRecord copy;
        copy.xDest = record.xDest;
        copy.yDest = record.yDest;
        copy.cxDest = record.cxDest;
        copy.cyDest = record.cyDest;
        return playEMFPatternCopy(playback, copy);
    }
    playEMFBitmap(playback, record, record.BitBltRasterOperation, record.xDest, record.yDest, record.cxDest,
                  record.cyDest);
}

void PlayEMFStretchDIBits(EMFPlayback& playback, const EMR_STRETCHDIBITSRecord& record) {
    // The extents are read as unsigned words; a negative one mirrors the picture, as programs write it.
    playEMFBitmap(playback, record, record.BitBltRasterOperation, record.xDest, record.yDest, int32_t(record.cxDest),
                  int32_t(record.cyDest));
}

namespace {

// 32-bit pixels of a record's bitmap as playEMFBitmap would draw them, for the records that change
// their alpha first; empty when the bitmap is not converted.
std::vector<uint8_t> emfPixelsOf(const EMFBitmapRecordBase& record) {
    const std::optional<EMFSourceBitmap> source = sourceBitmapOf(record);
    return source ? convertEMFDIB(record, *source) : std::vector<uint8_t>{};
}

void showEMFPixels(EMFPlayback& playback, std::vector<uint8_t>& pixels, const EMFBitmapDestRecordBase& record) {
    holdEMFColoursToAlpha(pixels);
    const uint32_t width = uint32_t(record.cxSrc), height = uint32_t(record.cySrc);
    Ref<graphics::Image> image =
        graphics::Image::create(width, height, graphics::ImageFormat::ARGB32, width * 4, pixels.data(), pixels.size());
    if (image) showEMFImage(playback, *image, record.xDest, record.yDest, record.cxDest, record.cyDest);
}

}  // namespace

void PlayEMFAlphaBlend(EMFPlayback& playback, const EMR_ALPHABLENDRecord& record) {
    std::vector<uint8_t> pixels = emfPixelsOf(record);
    if (pixels.empty()) return;
    // With AC_SRC_ALPHA the bitmap's own alpha (its colours premultiplied by it) counts; without,
    // the bitmap is opaque. The constant alpha then scales every pixel.
    const bool ownAlpha = (record.AlphaFormat & 0x01) != 0;
    const uint32_t constant = record.SrcConstantAlpha;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (!ownAlpha) pixels[i + 3] = 255;
        for (size_t k = 0; k < 4; ++k) pixels[i + k] = uint8_t(pixels[i + k] * constant / 255);
    }
    showEMFPixels(playback, pixels, record);
}

void PlayEMFTransparentBlt(EMFPlayback& playback, const EMR_TRANSPARENTBLTRecord& record) {
    std::vector<uint8_t> pixels = emfPixelsOf(record);
    if (pixels.empty()) return;
    // The pixels of the transparent colour are left out; the rest are opaque.
    const ColorRef& key = *record.TransparentColor;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const bool transparent = pixels[i] == key.Blue && pixels[i + 1] == key.Green && pixels[i + 2] == key.Red;
        if (transparent) pixels[i] = pixels[i + 1] = pixels[i + 2] = pixels[i + 3] = 0;
        else pixels[i + 3] = 255;
    }
    showEMFPixels(playback, pixels, record);
}

}  // namespace tsr
