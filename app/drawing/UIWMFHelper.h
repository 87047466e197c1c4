#pragma once
// Windows metafiles played onto a drawing context: the records of a parsed metafile become calls
// on the context, in file order, through the window and viewport the records set and within
// their clip. Records of kinds it does not draw are skipped, and counted for callers that ask.
#include <cstdint>

#include "app/drawing/MetafileReport.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

class WMFObject;
class DeviceIndependentBitmap;
class LogBrush;
class Pen;
class Tsr_Font;
class WMFRect;
class META_CREATEBRUSHINDIRECTRecord;
class META_CREATEPENINDIRECTRecord;

class UIWMFHelper {
public:
    // The coordinate space the records play in: the placeable header's bounding box, else the
    // size given (fractions truncated). Zero when the object has no header record.
    static Size PlaybackSizeOfWMFObject(const WMFObject* object, Size imageSize);

    // A picture size in whole pixels: rounded, or when larger than kMaximumImageSide a side or
    // kMaximumImagePixels in all, scaled down to fit with its aspect ratio kept and rounded down.
    // At least 1 by 1.
    static Size PixelSizeWithinBounds(double width, double height);

    // The picture as a bitmap of the playback size; a size past kMaximumImageSide a side or
    // kMaximumImagePixels in all is scaled down to fit, the records keeping their coordinate
    // space. None without a header record or when no context can be made (a size of 0).
    static Ref<graphics::Image> CGImageFromWMFObjectImageSize(const WMFObject* object, Size imageSize);

    // Plays the records onto the context, whose transform at the call stands for the bitmap's
    // (y down, one unit per point of the playback size). False without a header record. The
    // report, when given, counts the drawing records and those of kinds not drawn.
    static bool PlayWMFObjectInContext(graphics::Context* context, const WMFObject* object, Size imageSize,
                                       MetafilePlaybackReport* report = nullptr);

    static void activateLogBrush(graphics::Context* context, const LogBrush* brush);
    static void activateBrush(graphics::Context* context, const META_CREATEBRUSHINDIRECTRecord* record);
    static void activatePenPen(graphics::Context* context, const Pen* pen);
    static void activatePenPenRecord(graphics::Context* context, const META_CREATEPENINDIRECTRecord* record);
    static Ref<String> FontNameFromWMFFontString(const String* faceName);

    // length bytes of text, at most those present (bytes may be null).
    static void DrawWMFText(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                            const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush, int16_t x,
                            int16_t y, uint16_t alignment);
    static void DrawWMFTextExt(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                               const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush, int16_t x,
                               int16_t y, uint16_t alignment, uint16_t options, const WMFRect* rectangle,
                               const uint16_t* widths);

    // The bitmap's source rectangle stretched over the destination, combined by the raster
    // operation. A one-bit bitmap's rows start at ySrc from its top (an icon's mask is one half of
    // a bitmap twice its height); deeper ones are taken from their first stored row.
    static void DeviceIndependentBitmap(graphics::Context* context, bool withoutBitmap, uint32_t rasterOperation,
                                        int16_t srcHeight, int16_t srcWidth, int16_t destHeight, int16_t destWidth,
                                        int16_t x, int16_t y, const tsr::DeviceIndependentBitmap* dib,
                                        int16_t ySrc = 0);

    // A rectangle with corners of quadratic curves, a wide and b high, closed; both metafile
    // players draw their rounded rectangles so.
    static graphics::Path RoundRectPath(double left, double top, double right, double bottom, double a, double b);

    static void TranslateScaleTransform(graphics::Context* context, float width, float height, Size extent,
                                        Point origin, Size scale);
};

}  // namespace tsr
