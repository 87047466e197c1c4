/*
 * Paints the path already laid on a graphics context, either stroking it with a line style or
 * filling it with a solid colour, picture, gradient or pattern. performActionWithPath decides
 * whether the path is painted or dropped, and hands fills to FillWithFillStyle, which clips to the
 * path for everything but a solid colour. Pictures reach the context as premultiplied bitmaps
 * through a small cache shared by the process, while pattern tiles become alpha masks kept by name
 * for as long as the process runs. Both caches are guarded by a mutex of their own. The context's
 * current path is an input throughout, so it has to be built before these methods are called.
 */
#include "Classes/UI/frames/PathAction.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryPathPoint.h"
#include "platform/foundation/ApplicationResources.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingTypes.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/graphics/PictureCodecFormats.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

namespace {

// A length of the model that is not finite or is negative counts as 0.
double pathActionLength(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// std::clamp cannot bring a NaN into range, so the callers replace values that are not finite
// before they get here.
double pathActionUnit(double v) { return std::clamp(v, 0.0, 1.0); }

// Device RGB of a packed colour with the shade added to red, green and blue, each held to 0..1.
graphics::Color pathActionShadedColor(uint32_t rgba, float shade, bool keepAlpha) {
    // A shade that is not finite counts as no shade.
    const double s = std::isfinite(shade) ? shade : 0;
    // The shade is a fraction of full intensity: a red of 0x80 with shade 0.25 becomes 0.502 +
    // 0.25 = 0.752. Alpha is never shaded; without keepAlpha the colour comes out opaque whatever
    // its low byte holds.
    return graphics::Color::rgb(
        pathActionUnit(double((rgba >> 24) & 0xFF) / 255 + s), pathActionUnit(double((rgba >> 16) & 0xFF) / 255 + s),
        pathActionUnit(double((rgba >> 8) & 0xFF) / 255 + s), keepAlpha ? double(rgba & 0xFF) / 255 : 1.0);
}

}  // namespace

// Gives none for a missing picture or one without pixels, so callers can pass a failed decode
// straight in.
Ref<graphics::Image> PremultipliedImageOfPicture(const Picture* picture) {
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return nullptr;
    const uint32_t w = picture->pixelWidth(), h = picture->pixelHeight();
    // Widened to size_t before multiplying, so that the product is not worked out in 32 bits.
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    const uint32_t channels = uint32_t(picture->channels());
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = picture->row(y);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = row + size_t(x) * channels;
            // Layouts without an alpha channel keep this 255, which leaves their colours unchanged
            // by the premultiplication below.
            uint32_t r = 0, g = 0, b = 0, a = 255;
            switch (picture->layout()) {
                case PixelLayout::Grey: r = g = b = p[0]; break;
                case PixelLayout::GreyAlpha: r = g = b = p[0], a = p[1]; break;
                case PixelLayout::RGB: r = p[0], g = p[1], b = p[2]; break;
                case PixelLayout::RGBA: r = p[0], g = p[1], b = p[2], a = p[3]; break;
            }
            // Alpha sits in the top byte of the native word and the division truncates: red 200 at
            // alpha 128 is stored as 200 * 128 / 255 = 100. No colour can exceed its alpha, as
            // premultiplied pixels require.
            const uint32_t word = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
            std::memcpy(&bytes[(size_t(y) * w + x) * 4], &word, 4);
        }
    }
    return graphics::Image::create(w, h, graphics::ImageFormat::ARGB32, w * 4, bytes.data(), bytes.size());
}

namespace {

// The pictures decoded last, by their bytes: a master's background or a logo drawn on every
// slide of a deck is decoded once rather than once a page. Images never change, so the views
// share them. A few entries, and no more pixels than a handful of large pictures hold.
class DecodedPictureCache {
public:
    // Matches on type and length before comparing contents, so the full memcmp runs only for
    // likely hits. An image without an encoded origin can never match.
    Ref<graphics::Image> find(const uint8_t* bytes, size_t length, int32_t type) {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            const graphics::Image::EncodedOrigin* origin = it->image->encodedOrigin();
            if (it->type != type || !origin || origin->bytes.size() != length ||
                std::memcmp(origin->bytes.data(), bytes, length) != 0)
                continue;
            Ref<graphics::Image> found = it->image;
            // Moves the hit to the front without copying or invalidating anything, which makes the
            // back of the list the least recently used entry, the one add drops first.
            m_entries.splice(m_entries.begin(), m_entries, it);
            return found;
        }
        return nullptr;
    }

    // Does not look for an equal entry, since the caller adds only after a miss. If two threads
    // miss together, both copies are held and find returns the one nearer the front.
    void add(const Ref<graphics::Image>& image, int32_t type) {
        const size_t size = size_t(image->bytesPerRow()) * image->height();
        // A picture larger than the whole allowance would push out every other entry and then
        // itself. At four bytes a pixel, 4096 by 4096 is exactly 64 MiB and is still kept, though
        // alone.
        if (size > kMostBytes) return;
        std::lock_guard<std::mutex> hold(m_lock);
        m_entries.push_front({image, type, size});
        m_bytes += size;
        // Both limits have to hold. The loop ends before it reaches the new entry, because that
        // entry by itself satisfies both.
        while (m_entries.size() > kMostEntries || m_bytes > kMostBytes) {
            m_bytes -= m_entries.back().size;
            m_entries.pop_back();
        }
    }

private:
    static constexpr size_t kMostEntries = 8;
    // Counts decoded pixels only; the encoded bytes each image keeps for matching come on top.
    static constexpr size_t kMostBytes = size_t(64) << 20;
    struct Entry {
        Ref<graphics::Image> image;
        int32_t type;
        // Stored when the entry is added, so that eviction subtracts exactly what was added to
        // m_bytes.
        size_t size;
    };
    std::mutex m_lock;
    std::list<Entry> m_entries;
    size_t m_bytes = 0;
};

DecodedPictureCache& decodedPictureCache() {
    // Allocated once and never deleted, so no destructor runs at exit while something may still be
    // drawing.
    static DecodedPictureCache* cache = new DecodedPictureCache;
    return *cache;
}

}  // namespace

// Failed decodes are not remembered: bytes that do not decode are tried again on every call.
Ref<graphics::Image> PremultipliedImageOfEncodedPicture(const Data* data, int32_t type) {
    if (!data || data->length() == 0) return nullptr;
    const uint8_t* bytes = data->bytes();
    const size_t length = data->length();
    if (Ref<graphics::Image> known = decodedPictureCache().find(bytes, length, type)) return known;
    // JPEG and PNG go straight to their own codec; for any other type, DecodePicture gets the
    // bytes without a type. The type is also part of the cache key, so the same bytes asked for
    // under two types are decoded and kept twice.
    Ref<Picture> decoded = type == ImageAttributes1::JPEG  ? picture::DecodeJPEGPicture(bytes, length)
                           : type == ImageAttributes1::PNG ? picture::DecodePNGPicture(bytes, length)
                                                           : picture::DecodePicture(bytes, length);
    Ref<graphics::Image> image = PremultipliedImageOfPicture(decoded.get());
    if (!image) return nullptr;
    // Has to come before the add: find compares these bytes, and an entry without them would never
    // be found again.
    image->keepEncodedOrigin(bytes, length);
    decodedPictureCache().add(image, type);
    return image;
}

namespace {

// The picture's grey (or alpha, where it has one) as an image mask of the same size.
Ref<graphics::Image> pathActionMaskOf(const Picture* picture) {
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return nullptr;
    const uint32_t w = picture->pixelWidth(), h = picture->pixelHeight();
    std::vector<uint8_t> bytes(size_t(w) * h);
    const uint32_t channels = uint32_t(picture->channels());
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = picture->row(y) + size_t(x) * channels;
            // Right as it stands for plain grey; the other layouts replace it. RGB takes the plain
            // mean, so (30, 60, 90) gives 60, and the sum is done in int, where it cannot overflow
            // a byte.
            uint8_t v = p[0];
            if (picture->layout() == PixelLayout::GreyAlpha) v = p[1];
            else if (picture->layout() == PixelLayout::RGBA) v = p[3];
            else if (picture->layout() == PixelLayout::RGB) v = uint8_t((p[0] + p[1] + p[2]) / 3);
            bytes[size_t(y) * w + x] = v;
        }
    return graphics::Image::create(w, h, graphics::ImageFormat::A8, w, bytes.data(), bytes.size());
}

Ref<Picture> pathActionDecode(const Data* data) {
    if (!data || data->length() == 0) return nullptr;
    // The codecs refuse pictures over 16,384 a side or 64 M pixels before reading their pixels.
    return picture::DecodePicture(data->bytes(), data->length());
}

// How much of the mask lets the foreground through, on average.
double pathActionMaskCoverage(const graphics::Image& mask) {
    // The mean of the mask's 0..255 values brought to 0..1: a tile with half its pixels at 255 and
    // half at 0 gives 0.5. A mask without pixels gives 0.
    double sum = 0;
    for (uint32_t y = 0; y < mask.height(); ++y)
        for (uint32_t x = 0; x < mask.width(); ++x) sum += mask.maskCoverageAt(x, y);
    const double n = double(mask.width()) * mask.height();
    return n > 0 ? sum / n / 255 : 0;
}

// The size of one user unit in device pixels, the smaller of the two axes.
double pathActionDeviceScale(const graphics::Context* context) {
    const Transform& t = context->getCTM();
    // The lengths of the transformed unit vectors, so rotation does not matter: a quarter turn at
    // scale 2 has a = 0 and b = 2, and still measures 2.
    return std::min(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
}

std::string& patternTileFolderOverride() {
    static std::string folder;
    return folder;
}

std::vector<std::filesystem::path> patternTileFolders() {
    // The override replaces the usual folders altogether and is searched directly, without a
    // "patterns" folder inside it.
    if (!patternTileFolderOverride().empty()) return {patternTileFolderOverride()};
    std::vector<std::filesystem::path> folders;
    for (const std::string& folder : resources::CandidateFolders())
        folders.push_back(std::filesystem::path(folder) / "patterns");
    return folders;
}

// Tile number of each preset pattern type, in the model's order.
// clang-format off
constexpr int kPatternTiles[54] = {
    43, 25, 27, 26, 28, 33, 5, 37, 15, 22, 16, 21, 15, 39, 38, 20, 34, 46,
    30, 44, 13, 20, 14, 19, 24, 21, 47, 2, 3, 4, 5, 6, 1, 7, 8, 9,
    10, 11, 12, 36, 40, 45, 29, 43, 48, 42, 41, 16, 19, 32, 17, 18, 35, 31,
};
// clang-format on

}  // namespace

std::string PatternTileNameForType(int32_t type) {
    // Types outside the table get a real tile name rather than an index past its end. Inside it,
    // type 0 gives "43.png" and type 53 gives "31.png"; several types share a tile, as 0 and 43
    // do.
    if (type < 0 || type > 53) return "1.png";
    return std::to_string(kPatternTiles[type]) + ".png";
}

void SetPatternTileFolderForTesting(const std::string& folder) { patternTileFolderOverride() = folder; }

// The returned pointer is borrowed from the cache. Entries are never removed or replaced, so it
// stays good after the lock is released.
graphics::Image* PatternTileNamed(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, Ref<graphics::Image>> cache;
    std::lock_guard<std::mutex> guard(lock);
    // The override folder is part of the key, so changing it cannot bring back a tile loaded from
    // another folder.
    const std::string key = patternTileFolderOverride() + "|" + name;
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    Ref<graphics::Image> tile;
    for (const auto& folder : patternTileFolders()) {
        const std::string path = (folder / name).string();
        if (access(path.c_str(), R_OK) != 0) continue;
        Ref<Data> data = Data::createWithContentsOfFile(path.c_str());
        tile = pathActionMaskOf(pathActionDecode(data.get()).get());
        // A file that is there but does not decode does not end the search; the next folder gets
        // its turn.
        if (tile) break;
    }
    // A tile found nowhere is stored as null, so the folders are searched once for each name and
    // not at every draw.
    cache[key] = tile;
    return tile.get();
}

// Draws one cell at the origin, at one unit per mask pixel, in the foreground colour alone; the
// background is left for the caller to paint. The pattern's own picture comes first and the preset
// tile stands in when it has none or it does not decode.
void DrawPatternCell(const TessaryPattern* pattern, graphics::Context* context) {
    if (!pattern || !context) return;
    Ref<graphics::Image> mask;
    if (ImageAttributes1* picture = pattern->GetImage())
        mask = pathActionMaskOf(pathActionDecode(picture->m_pData_.get()).get());
    if (!mask) mask = Ref<graphics::Image>(PatternTileNamed(PatternTileNameForType(pattern->GetPatternType())));
    if (!mask) return;
    const Rect cell{0, 0, float(mask->width()), float(mask->height())};
    context->saveGState();
    // The mask clip can only be undone by restoring the state, hence the save and restore around
    // it.
    context->clipToMask(cell, *mask);
    SetFillColorRGBA(context, pattern->GetForegroundColor_());
    context->fillRect(cell);
    context->restoreGState();
}

// Wherever nothing is to be painted, beginPath discards the path on the context, so that it does
// not become part of the next one drawn.
void PathAction::performActionWithPath(const TessaryPath* path, graphics::Context* context) {
    if (!context) return;
    if (m_bFilling) {
        // In sub-action mode each path's own flag decides whether it is filled. Outside it only a
        // gradient is painted here, and any other fill drops the path.
        if (m_bSubActionMode) {
            if (!path || !path->m_bFill) {
                context->beginPath();
                return;
            }
        } else if (!m_pFillStyle || m_pFillStyle->GetFillType() != kTessaryFillGradient) {
            context->beginPath();
            return;
        }
        // A null path can get this far only outside sub-action mode, and then nothing is shaded.
        const float shade = path ? float(path->m_dShadeAdjust) : 0.0f;
        FillWithFillStyle(context, m_pFillStyle, m_rect, shade);
        return;
    }
    if (m_bSubActionMode && (!path || !path->m_bBorders)) {
        context->beginPath();
        return;
    }
    if (!m_pLineStyle) {
        context->beginPath();
        return;
    }
    // Thickness and scale are each held to zero or more before multiplying, so two negative values
    // cannot make a positive width.
    context->setLineWidth(pathActionLength(m_pLineStyle->GetThickness()) * pathActionLength(scaleFactor));
    SetStrokeColorRGBA(context, m_pLineStyle->GetColor_());
    // Uses the same scaled thickness as the line width and must precede strokePath, so that dashes
    // keep their proportion to the line.
    SetLineDashFromLineStyle(context, m_pLineStyle);
    context->strokePath();
}

void PathAction::SetLineDashFromLineStyle(graphics::Context* context, TessaryLineStyle* line) const {
    if (!context || !line) return;
    // The unit of every dash below: thickness 2 at scale 1.5 gives t = 3, so style 2 draws 6 on
    // and 6 off.
    const double t = pathActionLength(line->GetThickness()) * pathActionLength(scaleFactor);
    // A dash of zeros would draw nothing at all: a line without width is solid.
    switch (line->GetStyle()) {
        case 1: context->setLineDash(0, t > 0 ? std::vector<double>{t, t} : std::vector<double>{}); break;
        case 2: context->setLineDash(0, t > 0 ? std::vector<double>{2 * t, 2 * t} : std::vector<double>{}); break;
        case 3: context->setLineDash(0, t > 0 ? std::vector<double>{4 * t, 4 * t} : std::vector<double>{}); break;
        case 4:
            // Dashes of no length show only through their round caps, as dots of diameter t with
            // centres 2t apart. With a butt cap they would not show at all.
            context->setLineDash(0, t > 0 ? std::vector<double>{0, 2 * t} : std::vector<double>{});
            context->setLineCap(graphics::LineCap::Round);
            break;
        // Any other style is solid, and the empty pattern also clears a dash left by an earlier
        // line.
        default: context->setLineDash(0, {}); break;
    }
}

namespace {

// The resolution a picture's file states (a PNG's pHYs, a JPEG's JFIF density), else the 96 dots
// an inch a picture that states none is shown at.
std::pair<double, double> pictureDotsPerInch(const Data* data) {
    constexpr double kUnstated = 96;
    const uint8_t* b = data ? data->bytes() : nullptr;
    const size_t n = data ? data->length() : 0;
    // Reads four bytes without a bounds check; each use below first makes sure that they lie
    // inside the data.
    const auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
    };
    if (n > 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
        // A PNG chunk is a 4-byte length, a 4-byte name, its data and a 4-byte checksum, hence the
        // 12 bytes that must remain beyond the data.
        for (size_t at = 8; at + 12 <= n;) {
            const uint32_t length = be32(at);
            // Written as a subtraction, which cannot wrap because the loop condition holds at + 12
            // within n. A chunk claiming more than is left ends the search.
            if (length > n - at - 12) break;
            // The length test must come before the unit byte at at + 16 is read. Only unit 1, the
            // metre, gives a resolution: 11811 pixels a metre come to about 300 an inch. Unit 0
            // states only the pixels' shape.
            if (std::memcmp(b + at + 4, "pHYs", 4) == 0 && length >= 9 && b[at + 16] == 1) {
                constexpr double kInchesPerMetre = 39.3700787;
                const double x = be32(at + 8) / kInchesPerMetre, y = be32(at + 12) / kInchesPerMetre;
                if (x >= 1 && y >= 1) return {x, y};
                break;
            }
            // The standard puts pHYs before the image data, so there is no point in walking
            // further.
            if (std::memcmp(b + at + 4, "IDAT", 4) == 0) break;
            at += 12 + size_t(length);
        }
    } else if (n > 18 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF && b[3] == 0xE0 &&
               std::memcmp(b + 6, "JFIF", 5) == 0) {
        const double x = b[14] << 8 | b[15], y = b[16] << 8 | b[17];
        // Unit 1 is dots an inch and 2 is dots a centimetre, so 118 in unit 2 becomes 299.72. Unit
        // 0 is a mere aspect ratio and falls through to 96, as does a density of zero.
        if (x >= 1 && y >= 1 && (b[13] == 1 || b[13] == 2))
            return b[13] == 1 ? std::pair{x, y} : std::pair{x * 2.54, y * 2.54};
    }
    return {kUnstated, kUnstated};
}

}  // namespace

// The picture at its own size times the tiling's scales, repeated from the offset across the
// shape; each copy draws only its part inside the shape, so that a PDF holds the pixels shown
// (a large picture whose corner alone fills a small shape writes that corner). False, drawing
// nothing, where the copies would be too many to draw one by one.
bool PathAction::drawTiledPicture(graphics::Context* context, const graphics::Image& image, const Data* data,
                                  const TessaryPictureTiling& tiling) const {
    const auto [dpiX, dpiY] = pictureDotsPerInch(data);
    // Pixels to points at 72 an inch: 300 pixels at 150 dots an inch are 144 points, or 72 with a
    // scale of 0.5.
    const double tileW = image.width() * 72.0 / dpiX * tiling.scaleX;
    const double tileH = image.height() * 72.0 / dpiY * tiling.scaleY;
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(tileW > 0) || !(tileH > 0)) return false;
    const double left = m_rect.origin.x, top = m_rect.origin.y;
    const double right = left + m_rect.size.width, bottom = top + m_rect.size.height;
    // The first column and row at or before the shape's edge.
    const double startX = left + tiling.offsetX - std::ceil(tiling.offsetX / tileW) * tileW;
    // The start lies less than one tile before the edge, or on it. With tiles 100 high, an offset
    // of 30 starts at top - 70, -30 starts at top - 30, and 100 starts at top itself.
    const double startY = top + tiling.offsetY - std::ceil(tiling.offsetY / tileH) * tileH;
    constexpr double kMostCopies = 4096;
    // Tested before the first copy is drawn, so the caller can fall back to a stretched picture
    // without anything showing underneath.
    if (std::ceil((right - startX) / tileW) * std::ceil((bottom - startY) / tileH) > kMostCopies) return false;
    for (double y = startY; y < bottom; y += tileH) {
        for (double x = startX; x < right; x += tileW) {
            const double x0 = std::max(x, left), y0 = std::max(y, top);
            const double x1 = std::min(x + tileW, right), y1 = std::min(y + tileH, bottom);
            if (!(x1 > x0) || !(y1 > y0)) continue;
            // The part in the picture's pixels, widened to whole ones, and where it lands.
            const double px0 = std::floor((x0 - x) / tileW * image.width());
            const double py0 = std::floor((y0 - y) / tileH * image.height());
            // Rounding up could land one past the last pixel through floating-point error, so the
            // end is held to the picture's size.
            const double px1 = std::min<double>(image.width(), std::ceil((x1 - x) / tileW * image.width()));
            const double py1 = std::min<double>(image.height(), std::ceil((y1 - y) / tileH * image.height()));
            const Ref<graphics::Image> part =
                image.createWithImageInRect({float(px0), float(py0), float(px1 - px0), float(py1 - py0)});
            if (!part) continue;
            // Placed from the whole-pixel bounds and not from x0 and y0, so the pixels keep their
            // scale. If the visible part starts at pixel 66.6 of 200 in a tile 100 wide, the cut
            // starts at pixel 66 and lands at x + 33. The sliver outside the shape is removed by
            // the caller's clip.
            const double dx = x + px0 / image.width() * tileW, dy = y + py0 / image.height() * tileH;
            const double dw = (px1 - px0) / image.width() * tileW, dh = (py1 - py0) / image.height() * tileH;
            // Pictures stand upright in the views' y-down space.
            context->saveGState();
            // Together with the scale this maps y to 2 * dy + dh - y, a flip about the copy's own
            // middle, so the copy stays in its place. The translation has to come first.
            context->translateCTM(0, 2 * dy + dh);
            context->scaleCTM(1, -1);
            context->drawImage({float(dx), float(dy), float(dw), float(dh)}, *part);
            context->restoreGState();
        }
    }
    return true;
}

// Pictures are placed by m_rect, gradients and patterns by the rect passed in;
// performActionWithPath passes m_rect, so there the two agree.
void PathAction::FillWithFillStyle(graphics::Context* context, TessaryFillStyle* fill, const Rect& rect, float shade) {
    if (!context) return;
    if (!fill) {
        context->beginPath();
        return;
    }
    switch (fill->GetFillType()) {
        case kTessaryFillSolid: {
            const uint32_t c = fill->GetColor_();
            // Clamped before the conversion, as a huge float would not fit the integer. The result
            // truncates: a shade of 0.1 is 25.5, so 25 steps.
            const int32_t s = std::isfinite(shade) ? int32_t(std::clamp(shade * 255.0f, -255.0f, 255.0f)) : 0;
            // Signed arithmetic lets a negative shade stop at 0 instead of wrapping: 20 - 25 gives
            // 0, and 200 + 102 stops at 255.
            auto channel = [&](int shift) { return uint32_t(std::clamp(int32_t((c >> shift) & 0xFF) + s, 0, 255)); };
            SetFillColorRGBA(context, (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | (c & 0xFF));
            context->fillPath();
            return;
        }
        case kTessaryFillPicture: {
            Ref<graphics::Image> image;
            ImageAttributes1* picture = fill->GetImage();
            // A metafile is played into a bitmap at the shape's size, as a picture frame plays it
            // (an embedded object's preview is one); any other picture is decoded.
            if (picture && (picture->m_type == ImageAttributes1::EMF || picture->m_type == ImageAttributes1::WMF))
                image = ImageFrameView::PlayMetafile(picture->m_type, picture->m_pData_.get(), m_rect.size);
            else if (picture)
                image = PremultipliedImageOfEncodedPicture(picture->m_pData_.get(), kAnyPictureType);
            context->saveGState();
            context->clip();
            // A non-null image implies a non-null picture, which makes the use of picture here
            // valid. When the tiling declines, the picture is drawn once, stretched over m_rect.
            // Metafile bytes carry no PNG or JFIF header, so a tiled one is sized at 96 dots an
            // inch.
            if (image && !RectIsEmpty(m_rect) && fill->m_pictureTiling.tiled &&
                drawTiledPicture(context, *image, picture->m_pData_.get(), fill->m_pictureTiling)) {
                context->restoreGState();
                return;
            }
            if (image && !RectIsEmpty(m_rect)) {
                // Pictures stand upright in the views' y-down space.
                context->translateCTM(0, 2 * double(m_rect.origin.y) + m_rect.size.height);
                context->scaleCTM(1, -1);
                context->drawImage(m_rect, *image);
            }
            context->restoreGState();
            return;
        }
        case kTessaryFillGradient: DrawGradient(context, fill, rect, shade); return;
        case kTessaryFillPattern: {
            TessaryPattern* pattern = fill->m_pPattern.get();
            context->saveGState();
            context->clip();
            if (pattern) {
                // The background goes down first, always opaque, and it alone takes the shade; the
                // foreground keeps its own colour and alpha.
                context->setFillColor(pathActionShadedColor(pattern->GetBackgroundColor_(), shade, false));
                context->fillRect(rect);
                Ref<graphics::Image> mask;
                if (ImageAttributes1* picture = pattern->GetImage())
                    mask = pathActionMaskOf(pathActionDecode(picture->m_pData_.get()).get());
                if (!mask)
                    mask = Ref<graphics::Image>(PatternTileNamed(PatternTileNameForType(pattern->GetPatternType())));
                if (mask) {
                    const double scale = pathActionDeviceScale(context);
                    const double cellW = mask->width(), cellH = mask->height();
                    SetFillColorRGBA(context, pattern->GetForegroundColor_());
                    // A tile 8 units wide at a scale of 0.1 covers 0.8 device pixels, so it takes
                    // the averaged path.
                    if (cellW * scale < 1 || cellH * scale < 1) {
                        // Cells smaller than a pixel: their average, so that tiling stays bounded.
                        const double coverage = pathActionMaskCoverage(*mask);
                        context->saveGState();
                        // Multiplies the alpha already in force, so a half-transparent shape with
                        // a half-covered tile is filled at 0.25.
                        context->setAlpha(context->state().alpha * coverage);
                        context->fillRect(rect);
                        context->restoreGState();
                    } else {
                        // Flips about the rectangle's middle. In the flipped space rect.origin.y
                        // is the bottom edge of the shape, so the cells line up from the bottom
                        // left corner.
                        context->translateCTM(0, 2 * double(rect.origin.y) + rect.size.height);
                        context->scaleCTM(1, -1);
                        context->drawTiledImage({rect.origin.x, rect.origin.y, float(cellW), float(cellH)}, *mask);
                    }
                }
            }
            context->restoreGState();
            return;
        }
        default: context->beginPath(); return;
    }
}

void PathAction::DrawGradient(graphics::Context* context, TessaryFillStyle* fill, const Rect& rect, float shade) {
    TessaryGradient* g = fill ? fill->m_pGradient.get() : nullptr;
    // Without a gradient, or without stops further down, nothing is drawn and the path is left on
    // the context.
    if (!context || !g) return;
    graphics::Gradient gradient;
    for (const auto& stop : g->GetGraduationColors()) {
        if (!stop) continue;
        const double at = std::isfinite(stop->GetPercentage()) ? pathActionUnit(stop->GetPercentage()) : 0;
        // Unlike a pattern's background, a stop keeps its own alpha. Stops at equal positions keep
        // their order through the stable sort that follows, which preserves a hard edge between
        // two colours.
        gradient.stops.push_back({at, pathActionShadedColor(stop->GetColor_(), shade, true)});
    }
    // Stops out of order or outside 0..1 are sorted and clamped before the gradient is made.
    std::stable_sort(
        gradient.stops.begin(), gradient.stops.end(),
        [](const graphics::GradientStop& a, const graphics::GradientStop& b) { return a.location < b.location; });
    // Must come before the styles below, one of which takes the last stop.
    if (gradient.stops.empty()) return;
    const double w = rect.size.width, h = rect.size.height, d = std::sqrt(w * w + h * h);
    // By default the focus is the bottom right corner and the radius is the diagonal, which
    // reaches the opposite corner. Directions 1, 3 and 4 move it to the bottom left, top right and
    // top left. From the centre half the diagonal is enough: 25 for a 30 by 40 rectangle.
    double fx = 1, fy = 1, radius = d;
    switch (g->m_direction) {
        case 1: fx = 0, fy = 1; break;
        case 2: fx = 0.5, fy = 0.5, radius = d / 2; break;
        case 3: fx = 1, fy = 0; break;
        case 4: fx = 0, fy = 0; break;
        default: break;
    }
    const Point k{float(rect.origin.x + fx * w), float(rect.origin.y + fy * h)};
    const double L = rect.origin.x, T = rect.origin.y, Rt = rect.origin.x + w, B = rect.origin.y + h;
    switch (g->GetGradientStyle()) {
        case 1:
            context->saveGState();
            context->clip();
            if (radius > 0 && std::isfinite(radius)) {
                context->drawRadialGradient(gradient, k, 0, k, radius, false, true);
            } else {
                // A circle of no size: its last colour.
                context->setFillColor(gradient.stops.back().color);
                context->fillRect(rect);
            }
            context->restoreGState();
            return;
        case 2: {
            context->saveGState();
            context->clip();
            struct Triangle {
                Point a, b, c, from, to;
            };
            // Top, bottom, left and right triangles that meet around the focus, each with a
            // gradient running from the focus side to its own edge, so the first stop is
            // innermost. Ten points are added to bases and apexes so that neighbours overlap
            // instead of leaving seams, and later triangles cover earlier ones.
            const Triangle triangles[4] = {
                {{float(L - 10), float(T)},
                 {float(Rt + 10), float(T)},
                 {k.x, k.y + 10},
                 {float(L), k.y + 10},
                 {float(L), float(T)}},
                {{k.x, k.y - 10},
                 {float(Rt + 10), float(B)},
                 {float(L - 10), float(B)},
                 {float(L), k.y - 10},
                 {float(L), float(B)}},
                {{float(L), float(T - 10)},
                 {k.x + 10, k.y},
                 {float(L), float(B + 10)},
                 {k.x + 10, float(T)},
                 {float(L), float(T)}},
                {{k.x - 10, k.y},
                 {float(Rt), float(T - 10)},
                 {float(Rt), float(B + 10)},
                 {k.x - 10, float(T)},
                 {float(Rt), float(T)}},
            };
            for (const Triangle& t : triangles) {
                // A clip can only shrink, so each triangle needs its own saved state; otherwise
                // the second would be confined to its overlap with the first.
                context->saveGState();
                context->beginPath();
                context->moveToPoint(t.a.x, t.a.y);
                context->addLineToPoint(t.b.x, t.b.y);
                context->addLineToPoint(t.c.x, t.c.y);
                context->closePath();
                context->clip();
                context->drawLinearGradient(gradient, t.from, t.to, false, false);
                context->restoreGState();
            }
            context->restoreGState();
            return;
        }
        case 3: return;  // the shape's own path: nothing is drawn, and the path stays
        default: {
            context->saveGState();
            context->clip();
            const double a = g->GetAngle() * 6.28318530717958 / 360;
            const double mx = L + w / 2, my = T + h / 2;
            // The axis runs through the centre, its ends on the ellipse inscribed in the
            // rectangle. Angle 0 runs left to right and 90 top to bottom; at 45 a 100 by 60
            // rectangle at the origin gets about (14.6, 8.8) to (85.4, 51.2). The corners lie
            // beyond those ends, so the colours have to carry on past them.
            const double dx = w / 2 * std::cos(a), dy = h / 2 * std::sin(a);
            context->drawLinearGradient(gradient, {float(mx - dx), float(my - dy)}, {float(mx + dx), float(my + dy)},
                                        true, true);
            context->restoreGState();
            return;
        }
    }
}

}  // namespace tsr
