/*
 * Keeps a frame's picture and draws it cropped and upright. SetImageData decodes the bytes,
 * passing metafiles to an installable player, and keeps one ARGB bitmap, along with the source
 * bytes if it was a metafile. Drawing replays the metafile through the installable drawer where
 * the context is a page, and otherwise paints the cropped bitmap, or a notice if there is none.
 * Player and drawer are shared by all views; the player is needed when a picture is set, the
 * drawer when it is drawn.
 */
#include "Classes/UI/frames/ImageFrameView.h"

#include <cmath>

#include "Classes/UI/frames/PathAction.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

// Empty until a player is installed; PlayMetafile then answers null and a metafile gives no
// picture.
ImageFrameView::MetafilePlayer& imageFrameMetafilePlayer() {
    static ImageFrameView::MetafilePlayer player;
    return player;
}

ImageFrameView::MetafileDrawer& imageFrameMetafileDrawer() {
    static ImageFrameView::MetafileDrawer drawer;
    return drawer;
}

}  // namespace

ImageFrameView::ImageFrameView(const Rect& frame) : SizedShapeFrameView(frame) {}

ImageFrameView::~ImageFrameView() = default;

void ImageFrameView::SetMetafilePlayer(MetafilePlayer player) { imageFrameMetafilePlayer() = std::move(player); }

const ImageFrameView::MetafilePlayer& ImageFrameView::GetMetafilePlayer() { return imageFrameMetafilePlayer(); }

void ImageFrameView::SetMetafileDrawer(MetafileDrawer drawer) { imageFrameMetafileDrawer() = std::move(drawer); }

Ref<graphics::Image> ImageFrameView::PlayMetafile(int32_t type, const Data* data, Size imageSize) {
    const MetafilePlayer& player = imageFrameMetafilePlayer();
    // The player takes a 32-bit length. Longer data is refused, because the cast below would cut
    // it: 4294967297 bytes would be passed as 1.
    if (!player || !data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
    try {
        return player(type, data->bytes(), uint32_t(data->length()), imageSize);
    } catch (...) {
        // A metafile that throws while read or played is shown as undecodable.
        return nullptr;
    }
}

Ref<graphics::Image> ImageFrameView::CGImageFromData(Data* data, int32_t type) const {
    if (!data || data->length() == 0) return nullptr;
    // A metafile is played for the frame's present size, so the frame should have its extent
    // before the data is set.
    if (type == ImageAttributes1::EMF || type == ImageAttributes1::WMF) return PlayMetafile(type, data, frame().size);
    return PremultipliedImageOfEncodedPicture(data, type);
}

void ImageFrameView::SetImageData(Data* data, int32_t type) {
    Ref<graphics::Image> image = CGImageFromData(data, type);
    // A picture that cannot be decoded changes nothing: the earlier bitmap and metafile both stay
    // and still belong together.
    if (!image) return;
    const bool metafile = type == ImageAttributes1::EMF || type == ImageAttributes1::WMF;
    m_metafile = metafile ? Ref<Data>(data) : nullptr;
    m_metafileType = metafile ? type : 0;
    // This is the size the player was given. It is kept for the drawer, since the frame may have
    // another size by the time the page is drawn.
    m_metafileSize = frame().size;
    // Whatever the source, the view keeps its picture as premultiplied ARGB, drawn once. A decoded
    // picture already is: kept as it came, it keeps its encoded bytes for the PDF writer.
    if (image->format() == graphics::ImageFormat::ARGB32) {
        m_image = image;
        return;
    }
    Ref<graphics::Context> bitmap = graphics::CreateBitmapContext(image->width(), image->height());
    if (!bitmap) return;
    const float w = float(image->width()), h = float(image->height());
    // The bitmap context is flipped: its first row is the image's first row when drawn upright.
    bitmap->saveGState();
    // Together the two steps take y to h - y: in a bitmap 100 high, 0 goes to 100 and 30 to 70.
    bitmap->translateCTM(0, h);
    bitmap->scaleCTM(1, -1);
    bitmap->drawImage({0, 0, w, h}, *image);
    bitmap->restoreGState();
    if (Ref<graphics::Image> kept = bitmap->makeImage()) m_image = kept;
}

void ImageFrameView::CopyImageFromImageFrameView(const ImageFrameView* other) {
    graphics::Image* image = other ? other->GetImageRef() : nullptr;
    // The byte count is stride times height, widened to size_t before multiplying so that a large
    // picture does not wrap in 32 bits. The metafile's data below is shared by reference, and a
    // null source clears everything.
    m_image = image ? graphics::Image::create(image->width(), image->height(), image->format(), image->bytesPerRow(),
                                              image->bytes(), size_t(image->bytesPerRow()) * image->height())
                    : nullptr;
    m_metafile = other ? other->m_metafile : nullptr;
    m_metafileType = other ? other->m_metafileType : 0;
    m_metafileSize = other ? other->m_metafileSize : Size{};
}

// Crops are fractions of the full size, measured inwards from each edge. For 200 by 100 with left
// 0.1, right 0.25 and bottom 0.5, x is 20, the width 200 * 0.75 - 20 = 130 and the height 50.
// Without a picture object the whole size comes back. Crossing crops give a negative width or
// height, which the caller has to check.
Rect ImageFrameView::GetCroppedRect(Size size) const {
    double l = 0, t = 0, r = 0, b = 0;
    if (auto* picture = dynamic_cast<TessaryImage*>(GetQuilletObjectBase())) picture->GetCropInfo(&l, &t, &r, &b);
    const float x = float(size.width * l), y = float(size.height * t);
    const float w = float(size.width * (1 - r)) - x, h = float(size.height * (1 - b)) - y;
    return {x, y, w, h};
}

Ref<graphics::Image> ImageFrameView::croppedImage(graphics::Image* image) const {
    if (!image) return nullptr;
    auto* picture = dynamic_cast<TessaryImage*>(GetQuilletObjectBase());
    // An uncropped picture is returned as the same image, with no new one made.
    if (!picture || !picture->IsCropped()) return Ref<graphics::Image>(image);
    const Rect r = GetCroppedRect({float(image->width()), float(image->height())});
    // Crops that meet or cross leave nothing, rather than a rectangle turned inside out.
    if (!(r.size.width > 0 && r.size.height > 0) || !std::isfinite(r.origin.x) || !std::isfinite(r.origin.y))
        return nullptr;
    return image->createWithImageInRect(r);
}

void ImageFrameView::SetContentPosition(double x, double y) { MoveObjectKeepingSize(x, y); }

void ImageFrameView::drawOther(const Rect& rect) {
    // The notice stands for a missing bitmap only; a picture cropped away entirely draws nothing.
    if (!m_image) drawNotice(rect);
    else drawImage();
}

// True means that drawImage has nothing left to do, which includes a crop that leaves nothing.
// False sends it on to the bitmap.
bool ImageFrameView::drawMetafileOnPage(graphics::Context* context) {
    const MetafileDrawer& drawer = imageFrameMetafileDrawer();
    Rect page;
    // Only the success of pictureBounds matters here; the bounds themselves are not used.
    if (!drawer || !m_metafile || m_metafile->length() == 0 || m_metafile->length() > UINT32_MAX ||
        !context->backend() || context->backend()->isPixelSurface() || !context->backend()->pictureBounds(page))
        return false;
    double l = 0, t = 0, r = 0, b = 0;
    if (auto* picture = dynamic_cast<TessaryImage*>(GetQuilletObjectBase())) {
        if (picture->m_isObjectPreview) return false;  // an embedded object's preview prints as its bitmap
        if (picture->IsCropped()) picture->GetCropInfo(&l, &t, &r, &b);
    }
    const double shownWidth = 1 - l - r, shownHeight = 1 - t - b;
    if (!(shownWidth > 0) || !(shownHeight > 0) || !std::isfinite(shownWidth) || !std::isfinite(shownHeight))
        return true;  // the crop leaves nothing, as on the screen
    // The whole picture is laid so that the part the crop leaves fills the inner rectangle.
    const Rect inner = GetRectInner();
    // With an inner rectangle 300 wide at x 10 and crops of 0.1 left and 0.3 right, 0.6 is shown,
    // so the whole picture is 500 wide and starts at 10 - 50 = -40. Its shown part then runs from
    // 10 to 310.
    const double width = inner.size.width / shownWidth, height = inner.size.height / shownHeight;
    const Rect whole{float(inner.origin.x - l * width), float(inner.origin.y - t * height), float(width),
                     float(height)};
    // Counted before this method's own save, so the loop at the end undoes that one and its clips
    // too.
    const uint32_t saved = context->savedStateCount();
    context->saveGState();
    context->clipToRect(GetContainerRect());
    // This clip does the cropping, since the whole picture reaches past the inner rectangle by the
    // cropped parts.
    context->clipToRect(inner);
    bool drawn = false;
    try {
        drawn =
            drawer(m_metafileType, m_metafile->bytes(), uint32_t(m_metafile->length()), m_metafileSize, context, whole);
    } catch (...) {
        drawn = false;
    }
    // A player that threw may leave states of its own saved.
    while (context->savedStateCount() > saved) context->restoreGState();
    // After a failure the bitmap is painted over whatever the drawer had already put on the page.
    return drawn;
}

void ImageFrameView::drawImage() {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context || !m_image) return;
    if (drawMetafileOnPage(context)) return;
    const Rect inner = GetRectInner();
    Ref<graphics::Image> image = croppedImage(m_image.get());
    if (!image) return;
    const float m = FrameMarginOfClass(scaleFactor());
    context->saveGState();
    // The clip is set before the flip, while the container rectangle's coordinates still hold.
    context->clipToRect(GetContainerRect());
    // The drawing layer lays an image's first row at the rectangle's larger y; flipped about the
    // inner rectangle's middle, the picture stands upright.
    context->scaleCTM(1, -1);
    // Now y goes to 2 * m + height - y. With a margin of 10 and a height of 100, 10 and 110 change
    // places, so the inner rectangle covers itself; this holds only while it starts at y = m.
    context->translateCTM(0, -(2 * m + inner.size.height));
    context->drawImage(inner, *image);
    context->restoreGState();
}

void ImageFrameView::drawNotice(const Rect& r) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    context->saveGState();
    const graphics::Color grey = graphics::Color::grey(0.5);
    context->setFillColor(grey);
    context->setStrokeColor(grey);
    context->strokeRect(r);
    context->setLineWidth(1.0);
    const std::u16string_view key = u"Cannot display!";
    // The English text is itself the key, and is shown when the table has no entry for it.
    const std::u16string_view notice = stringtable::Lookup(key).value_or(key);
    const float size = 14 * scaleFactor();
    // With a scale that is zero, negative or not finite no font is asked for, and only the border
    // is drawn.
    Ref<text::TextFont> font =
        size > 0 && std::isfinite(size) ? text::TextFont::fontWithName(u"Helvetica", size) : nullptr;
    if (font) {
        const Size measured = text::SizeWithFontConstrainedToWidth(notice, font.get(), float(r.size.width),
                                                                   text::LineBreakMode::WordWrap);
        // The text is centred by height: 20 points of text in a frame 100 high start 40 down. Text
        // taller than the frame sticks out equally above and below.
        text::DrawStringInRect(
            context, notice, font.get(),
            {r.origin.x, r.origin.y + (r.size.height - measured.height) / 2, r.size.width, measured.height},
            text::LineBreakMode::WordWrap, text::TextAlignment::Center);
    }
    context->restoreGState();
}

void ImageFrameView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    const bool doubleTap = !touches.empty() && touches.front() && touches.front()->tapCount() == 2;
    // A double tap would enter the crop-mask mode, which no picture allows: it is swallowed.
    if (!doubleTap) SizedShapeFrameView::touchesEnded(touches, event);
    // Reset after a swallowed double tap as well, so the next stretch or move counts as a first
    // one again.
    m_bFirstStretch = true;
    m_bFirstMoved = true;
}

void ImageFrameView::viewLostFocus() {
    m_bEditingMask = false;
    // The redraw is asked for even if no mask was being edited.
    setNeedsDisplay();
}

}  // namespace tsr
