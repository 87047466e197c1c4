#include "app/drawing/UIWMFHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/drawing/DCSelector.h"
#include "app/drawing/SelectObjArray.h"
#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFHelper.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/Utf.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint16_t kBaselineAlignment = 0x0018;

// The state one playback keeps besides the context's own.
struct WMFPlayback {
    graphics::Context* context = nullptr;
    graphics::Transform initialTransform;
    float width = 0;
    float height = 0;
    Ref<SelectObjArray> objects;
    Ref<DCSelector> savedStates;
    graphics::DrawingMode mode = graphics::DrawingMode::EOFillStroke;
    const Tsr_Font* font = nullptr;
    const META_CREATEBRUSHINDIRECTRecord* brush = nullptr;
    bool hasTextColor = false;
    graphics::Color textColor;
    uint16_t textAlignment = 0;
    Point windowOrigin;
    Size windowExtent;
    Size viewportScale{1, 1};
    Point position;

    void remap() {
        context->setCTM(initialTransform);
        UIWMFHelper::TranslateScaleTransform(context, width, height, windowExtent, {-windowOrigin.x, -windowOrigin.y},
                                             viewportScale);
    }
    void paint() { context->drawPath(mode); }
    const graphics::Color* currentTextColor() const { return hasTextColor ? &textColor : nullptr; }
};

graphics::Color opaqueColorOf(const ColorRef& color) {
    return graphics::Color::rgb(color.Red / 255.0, color.Green / 255.0, color.Blue / 255.0, 1);
}

void addPolyPoints(graphics::Context* context, const WMFPolyRecordFields& record, bool close) {
    if (record.NumberofPoints <= 0 || !record.aPoints) return;
    context->moveToPoint(record.GetPointCoordinate(0), record.GetPointCoordinate(1));
    for (int32_t i = 1; i < record.NumberofPoints; ++i)
        context->addLineToPoint(record.GetPointCoordinate(2 * i), record.GetPointCoordinate(2 * i + 1));
    if (close) context->closePath();
}

void playPolyPolygon(WMFPlayback& playback, const PolyPolygon_& polygons) {
    graphics::Path path;
    if (polygons.aPointsPerPolygon && polygons.aPoints) {
        uint32_t next = 0;
        for (uint32_t figure = 0; figure < polygons.NumberOfPolygons; ++figure) {
            const uint32_t count = polygons.aPointsPerPolygon[figure];
            // A count past the points present ends the figure with the points there are.
            for (uint32_t i = 0; i < count && next < polygons.NumberOfPoints; ++i, ++next) {
                const double x = polygons.GetPointCoordinate(2 * next), y = polygons.GetPointCoordinate(2 * next + 1);
                if (i == 0) path.moveTo(x, y);
                else path.lineTo(x, y);
            }
            path.close();
        }
    }
    playback.context->addPath(path);
    playback.context->closePath();
    playback.paint();
}

Rect rectOfBox(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return {{float(left), float(top)}, {float(int32_t(right) - left), float(int32_t(bottom) - top)}};
}

void playRoundRect(WMFPlayback& playback, const META_ROUNDRECTRecord& record) {
    playback.context->addPath(UIWMFHelper::RoundRectPath(record.LeftRect, record.TopRect, record.RightRect,
                                                         record.BottomRect, record.Width / 2.0, record.Height / 2.0));
    playback.paint();
}

void playSelect(WMFPlayback& playback, uint16_t index) {
    Object* object = playback.objects->getSelectObj(index);
    if (auto* pen = dynamic_cast<META_CREATEPENINDIRECTRecord*>(object)) {
        UIWMFHelper::activatePenPenRecord(playback.context, pen);
    } else if (auto* brush = dynamic_cast<META_CREATEBRUSHINDIRECTRecord*>(object)) {
        UIWMFHelper::activateBrush(playback.context, brush);
        playback.brush = brush;
    } else if (auto* font = dynamic_cast<META_CREATEFONTINDIRECTRecord*>(object)) {
        playback.font = &font->Font_;
    }
}

bool isObjectCreation(uint16_t function) {
    switch (function) {
        case 0x02FA:  // META_CREATEPENINDIRECT
        case 0x02FB:  // META_CREATEFONTINDIRECT
        case 0x02FC:  // META_CREATEBRUSHINDIRECT
        case 0x00F7:  // META_CREATEPALETTE
        case 0x0142:  // META_DIBCREATEPATTERNBRUSH
        case 0x01F9:  // META_CREATEPATTERNBRUSH
        case 0x06FF:  // META_CREATEREGION
            return true;
        default: return false;
    }
}

void playRecord(WMFPlayback& playback, WMFRecordBase* record) {
    graphics::Context* context = playback.context;
    const uint16_t function = record->RecordFunction;
    if (isObjectCreation(function)) {
        playback.objects->addSelectObj(record);
        return;
    }
    switch (function) {
        case 0x001E:  // META_SAVEDC
            playback.savedStates->saveDC();
            break;
        case 0x0127:
            if (auto* r = dynamic_cast<META_RESTOREDCRecord*>(record)) playback.savedStates->restoreDC(r->nSavedDC);
            break;
        case 0x0106:
            if (auto* r = dynamic_cast<META_SETPOLYFILLMODERecord*>(record))
                playback.mode =
                    r->PolyFillMode == 1 ? graphics::DrawingMode::EOFillStroke : graphics::DrawingMode::FillStroke;
            break;
        case 0x012E:
            if (auto* r = dynamic_cast<META_SETTEXTALIGNRecord*>(record)) playback.textAlignment = r->TextAlignmentMode;
            break;
        case 0x0209:
            if (auto* r = dynamic_cast<META_SETTEXTCOLORRecord*>(record)) {
                playback.textColor = opaqueColorOf(r->ColorRef_);
                playback.hasTextColor = true;
            }
            break;
        case 0x020B:
            if (auto* r = dynamic_cast<META_SETWINDOWORGRecord*>(record)) {
                playback.windowOrigin = {float(r->X), float(r->Y)};
                playback.remap();
            }
            break;
        case 0x020C:
            if (auto* r = dynamic_cast<META_SETWINDOWEXTRecord*>(record); r && r->X != 0 && r->Y != 0) {
                playback.windowExtent = {float(r->X), float(r->Y)};
                playback.remap();
            }
            break;
        case 0x0412:
            // A zero denominator leaves the mapping as it was.
            if (auto* r = dynamic_cast<META_SCALEVIEWPORTEXTRecord*>(record); r && r->xDenom != 0 && r->yDenom != 0) {
                playback.viewportScale = {float(r->xNum) / float(r->xDenom), float(r->yNum) / float(r->yDenom)};
                playback.remap();
            }
            break;
        case 0x0214:
            if (auto* r = dynamic_cast<META_MOVETORecord*>(record)) playback.position = {float(r->X), float(r->Y)};
            break;
        case 0x0213:
            if (auto* r = dynamic_cast<META_LINETORecord*>(record)) {
                context->moveToPoint(playback.position.x, playback.position.y);
                playback.position = {float(r->X), float(r->Y)};
                context->addLineToPoint(r->X, r->Y);
                context->strokePath();
            }
            break;
        case 0x0324:
            if (auto* r = dynamic_cast<META_POLYGONRecord*>(record)) {
                addPolyPoints(context, *r, true);
                playback.paint();
            }
            break;
        case 0x0325:
            if (auto* r = dynamic_cast<META_POLYLINERecord*>(record)) {
                context->beginPath();
                addPolyPoints(context, *r, false);
                playback.paint();
            }
            break;
        case 0x0538:
            if (auto* r = dynamic_cast<META_POLYPOLYGONRecord*>(record); r && r->PolyPolygon)
                playPolyPolygon(playback, *r->PolyPolygon);
            break;
        case 0x0418:
            if (auto* r = dynamic_cast<META_ELLIPSERecord*>(record)) {
                context->addEllipseInRect(rectOfBox(r->LeftRect, r->TopRect, r->RightRect, r->BottomRect));
                playback.paint();
            }
            break;
        case 0x041B:
            if (auto* r = dynamic_cast<META_RECTANGLERecord*>(record)) {
                context->addRect(rectOfBox(r->LeftRect, r->TopRect, r->RightRect, r->BottomRect));
                playback.paint();
            }
            break;
        case 0x061C:
            if (auto* r = dynamic_cast<META_ROUNDRECTRecord*>(record)) playRoundRect(playback, *r);
            break;
        case 0x01F0:
            if (auto* r = dynamic_cast<META_DELETEOBJECTRecord*>(record))
                playback.objects->deleteSelectObj(r->ObjectIndex);
            break;
        case 0x012D:
            if (auto* r = dynamic_cast<META_SELECTOBJECTRecord*>(record)) playSelect(playback, r->ObjectIndex);
            break;
        case 0x0521:
            if (auto* r = dynamic_cast<META_TEXTOutRecord*>(record))
                UIWMFHelper::DrawWMFText(context, playback.font, r->StringLength, r->String_.get(),
                                         playback.currentTextColor(), playback.brush, r->XStart, r->YStart,
                                         playback.textAlignment);
            break;
        case 0x0A32:
            if (auto* r = dynamic_cast<META_EXTTEXTOutRecord*>(record))
                UIWMFHelper::DrawWMFTextExt(context, playback.font, r->StringLength, r->String_.get(),
                                            playback.currentTextColor(), playback.brush, r->X, r->Y,
                                            playback.textAlignment, r->fwOpts, &r->Rectangle, r->Dx.get());
            break;
        case 0x0940:
            if (auto* r = dynamic_cast<META_DIBBITBLTRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, r->WithoutBitmap, r->RasterOperation, r->Height, r->Width,
                                                     r->Height, r->Width, r->XDest, r->YDest, r->Target.get());
            break;
        case 0x0B41:
            if (auto* r = dynamic_cast<META_DIBSTRETCHBLTRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, r->WithoutBitmap, r->RasterOperation, r->SrcHeight,
                                                     r->SrcWidth, r->DestHeight, r->DestWidth, r->XDest, r->YDest,
                                                     r->Target.get());
            break;
        case 0x0F43:
            if (auto* r = dynamic_cast<META_STRETCHDIBRecord*>(record))
                UIWMFHelper::DeviceIndependentBitmap(context, false, r->RasterOperation, r->SrcHeight, r->SrcWidth,
                                                     r->DestHeight, r->DestWidth, r->xDst, r->yDst, r->DIB.get());
            break;
        default: break;
    }
}

// 24-bit rows with blue and red swapped, as the Part's conversion lays them out.
std::vector<uint8_t> rgbRowsOf24BitDIB(const uint8_t* source, uint32_t length, uint32_t rowLength, uint32_t rows) {
    std::vector<uint8_t> converted(length, 0);
    for (uint32_t row = 0; row < rows; ++row) {
        const size_t base = size_t(row) * rowLength;
        for (uint32_t i = 0; i < rowLength && base + i < length; ++i) {
            const size_t at = base + i;
            switch (i % 3) {
                case 0:
                    if (at + 2 < length) converted[at] = source[at + 2];
                    break;
                case 1: converted[at] = source[at]; break;
                default: converted[at] = source[at - 2]; break;
            }
        }
    }
    return converted;
}

// Each 8-bit index as its colour entry's three bytes; an index past the entries present stays black.
std::vector<uint8_t> rgbRowsOf8BitDIB(const tsr::DeviceIndependentBitmap& dib) {
    std::vector<uint8_t> converted(size_t(dib.BitmapBufferLen) * 3, 0);
    const uint32_t entries = std::min<uint32_t>(dib.ColorsUsed, uint32_t(dib.Colors.size()));
    for (uint32_t i = 0; i < dib.BitmapBufferLen; ++i) {
        const uint8_t index = dib.BitmapBuffer[i];
        if (index >= entries || !dib.Colors[index]) continue;
        converted[size_t(i) * 3] = dib.Colors[index]->Red;
        converted[size_t(i) * 3 + 1] = dib.Colors[index]->Green;
        converted[size_t(i) * 3 + 2] = dib.Colors[index]->Blue;
    }
    return converted;
}

}  // namespace

Size UIWMFHelper::PlaybackSizeOfWMFObject(const WMFObject* object, Size imageSize) {
    if (!object || !object->m_pHeaderRecord) return {};
    if (auto* placeable = dynamic_cast<const META_PLACEABLERecord*>(object->m_pHeaderRecord.get())) {
        const WMFRect& box = *placeable->BoundingBox;
        return {float(int32_t(box.Right) - box.Left), float(int32_t(box.Bottom) - box.Top)};
    }
    auto truncated = [](float value) { return std::isfinite(value) ? std::trunc(value) : 0.0f; };
    return {truncated(imageSize.width), truncated(imageSize.height)};
}

Ref<graphics::Image> UIWMFHelper::CGImageFromWMFObjectImageSize(const WMFObject* object, Size imageSize) {
    if (!object || !object->m_pHeaderRecord) return nullptr;
    const Size size = PlaybackSizeOfWMFObject(object, imageSize);
    if (!(size.width >= 1) || !(size.height >= 1)) return nullptr;
    // The metafile's own units can ask for gigapixels: the bitmap is bounded, the records keep
    // their space under a device scale.
    const Size pixels = PixelSizeWithinBounds(std::trunc(size.width), std::trunc(size.height));
    const uint32_t pixelWidth = uint32_t(pixels.width), pixelHeight = uint32_t(pixels.height);
    if (!graphics::BeginImageContext({float(pixelWidth), float(pixelHeight)})) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    context->scaleCTM(double(pixelWidth) / size.width, double(pixelHeight) / size.height);
    PlayWMFObjectInContext(context, object, imageSize);
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return image;
}

Size UIWMFHelper::PixelSizeWithinBounds(double width, double height) {
    if (!(width > 0) || !(height > 0)) return {1, 1};
    double fit = 1;
    fit = std::min(fit, graphics::kMaximumImageSide / width);
    fit = std::min(fit, graphics::kMaximumImageSide / height);
    fit = std::min(fit, std::sqrt(double(graphics::kMaximumImagePixels) / (width * height)));
    // Down when scaled to fit, so that rounding cannot pass the bounds.
    auto toPixels = [fit](double side) {
        return float(std::max(1.0, fit < 1 ? std::floor(side * fit) : std::round(side)));
    };
    return {toPixels(width), toPixels(height)};
}

bool UIWMFHelper::PlayWMFObjectInContext(graphics::Context* context, const WMFObject* object, Size imageSize) {
    if (!context || !object || !object->m_pHeaderRecord) return false;
    const Size size = PlaybackSizeOfWMFObject(object, imageSize);
    WMFPlayback playback;
    playback.context = context;
    playback.initialTransform = context->getCTM();
    playback.width = size.width;
    playback.height = size.height;
    playback.windowExtent = size;
    const auto& records = object->m_pRecords;
    size_t start = 0;
    uint32_t objectCount = 0;
    if (!records.empty() && dynamic_cast<const META_HEADERRecord*>(records[0].get())) {
        objectCount = static_cast<const META_HEADERRecord*>(records[0].get())->NumberOfObjects;
        start = 1;
    } else if (auto* header = dynamic_cast<const META_HEADERRecord*>(object->m_pHeaderRecord.get())) {
        objectCount = header->NumberOfObjects;
    }
    playback.objects = make<SelectObjArray>(objectCount);
    playback.savedStates = make<DCSelector>(context);
    // The context is handed back with as many states saved as it came with.
    context->saveGState();
    for (size_t i = start; i < records.size(); ++i)
        if (records[i]) playRecord(playback, records[i].get());
    playback.savedStates->restoreDC(0);
    context->restoreGState();
    return true;
}

void UIWMFHelper::activateLogBrush(graphics::Context* context, const LogBrush* brush) {
    if (!context || !brush) return;
    if (brush->BrushStyle == 1) context->setFillColor(graphics::Color::rgb(1, 1, 1, 0));
    else if (brush->BrushStyle == 0) context->setFillColor(opaqueColorOf(brush->ColorRef_));
}

void UIWMFHelper::activateBrush(graphics::Context* context, const META_CREATEBRUSHINDIRECTRecord* record) {
    if (record) activateLogBrush(context, &record->LogBrush_);
}

void UIWMFHelper::activatePenPen(graphics::Context* context, const Pen* pen) {
    if (!context || !pen) return;
    context->setLineWidth(float(pen->Width.x));
    graphics::Color color = opaqueColorOf(pen->ColorRef_);
    if (pen->PenStyle_ == 5) color.alpha = 0;
    context->setStrokeColor(color);
}

void UIWMFHelper::activatePenPenRecord(graphics::Context* context, const META_CREATEPENINDIRECTRecord* record) {
    if (record) activatePenPen(context, &record->Pen_);
}

Ref<String> UIWMFHelper::FontNameFromWMFFontString(const String* faceName) {
    static const Ref<String> boldArial = String::literal(u"arial bold");
    if (faceName && RirizoReruzu::MatchString(faceName, boldArial.get())) return String::literal(u"ArialMT-Bold");
    return String::literal(u"ArialMT");
}

void UIWMFHelper::DrawWMFText(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                              const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush, int16_t x,
                              int16_t y, uint16_t alignment) {
    if (!context || !font || length <= 0 || !bytes) return;
    const std::optional<std::u16string> text =
        utf::decodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes), size_t(length)));
    if (!text) return;
    const size_t faceLength = strnlen(reinterpret_cast<const char*>(font->Facename), sizeof font->Facename);
    const Ref<String> faceName =
        String::createFromUTF8(std::string_view(reinterpret_cast<const char*>(font->Facename), faceLength));
    const Ref<String> fontName = FontNameFromWMFFontString(faceName.get());
    const float size = float(std::abs(int32_t(font->Height)));
    // Text before any text colour is drawn black, as a device context's default text colour.
    context->setFillColor(textColor ? *textColor : graphics::Color::blackColor());
    if (size > 0) {
        if (Ref<text::TextFont> textFont = text::TextFont::fontWithName(fontName->view(), size)) {
            const float top = alignment == kBaselineAlignment ? float(y) - size : float(y);
            text::DrawStringAtPoint(context, *text, textFont.get(), {float(x), top});
        }
    }
    if (brush) activateBrush(context, brush);
}

void UIWMFHelper::DrawWMFTextExt(graphics::Context* context, const Tsr_Font* font, int16_t length, const uint8_t* bytes,
                                 const graphics::Color* textColor, const META_CREATEBRUSHINDIRECTRecord* brush,
                                 int16_t x, int16_t y, uint16_t alignment, uint16_t, const WMFRect*, const uint16_t*) {
    DrawWMFText(context, font, length, bytes, textColor, brush, x, y, alignment);
}

void UIWMFHelper::DeviceIndependentBitmap(graphics::Context* context, bool withoutBitmap, uint32_t rasterOperation,
                                          int16_t srcHeight, int16_t srcWidth, int16_t destHeight, int16_t destWidth,
                                          int16_t x, int16_t y, const tsr::DeviceIndependentBitmap* dib) {
    if (!context || withoutBitmap || rasterOperation != kSourceCopy || !dib) return;
    const BitmapInfoHeader* header = dib->GetInfoHeader();
    if (!header || !dib->BitmapBuffer || dib->BitmapBufferLen == 0) return;
    // A top-down DIB (negative height) or one without an image size gives no row length.
    if (header->Height <= 0 || header->ImageSize == 0 || srcWidth <= 0 || srcHeight <= 0) return;
    const uint64_t rows = uint64_t(srcHeight);
    std::vector<uint8_t> converted;
    uint64_t rowLength = 0;
    if (header->BitCount == 24) {
        rowLength = header->ImageSize / uint32_t(header->Height);
        if (rowLength < uint64_t(srcWidth) * 3 ||
            rowLength * (rows - 1) + uint64_t(srcWidth) * 3 > dib->BitmapBufferLen)
            return;
        converted =
            rgbRowsOf24BitDIB(dib->BitmapBuffer.get(), dib->BitmapBufferLen, uint32_t(rowLength), uint32_t(rows));
    } else if (header->BitCount == 8) {
        rowLength = uint64_t(header->ImageSize) * 3 / uint32_t(header->Height);
        if (rowLength < uint64_t(srcWidth) * 3 ||
            rowLength * (rows - 1) + uint64_t(srcWidth) * 3 > uint64_t(dib->BitmapBufferLen) * 3)
            return;
        converted = rgbRowsOf8BitDIB(*dib);
    } else {
        return;
    }
    if (rowLength > UINT32_MAX) return;
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(
        uint32_t(srcWidth), uint32_t(srcHeight), uint32_t(rowLength), converted.data(), converted.size());
    if (!image) return;
    context->drawImage({{float(x), float(y)}, {float(destWidth), float(destHeight)}}, *image);
}

graphics::Path UIWMFHelper::RoundRectPath(double l, double t, double r, double bt, double a, double b) {
    graphics::Path path;
    path.moveTo(l, t + b);
    path.quadTo(l, t, l + a, t);
    path.lineTo(r - a, t);
    path.quadTo(r, t, r, t + b);
    path.lineTo(r, bt - b);
    path.quadTo(r, bt, r - a, bt);
    path.lineTo(l + a, bt);
    path.quadTo(l, bt, l, bt - b);
    path.close();
    return path;
}

void UIWMFHelper::TranslateScaleTransform(graphics::Context* context, float width, float height, Size extent,
                                          Point origin, Size scale) {
    if (!context) return;
    const float sx = width * scale.width / extent.width;
    const float sy = height * scale.height / extent.height;
    context->translateCTM(origin.x * sx, origin.y * sy);
    context->scaleCTM(sx, sy);
}

}  // namespace tsr
