/*
 * Turns picture bytes into drawable images and draws them in views. Loading goes from a file or
 * data through the decoder to a Picture, then to premultiplied ARGB32 words, then to a graphics
 * image wrapped with its scale; when one of these steps yields nothing, the result is null.
 * Drawing goes through drawInRect, which draws the image whole or, when it has caps, in pieces.
 * The image view chooses the image to show, gets its rectangle from UIImagePlacement and passes
 * that on; paintsBoundsOpaque asks for the same placement, so its answer agrees with what is
 * drawn.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {

// A scale that is zero, negative, infinite or NaN becomes 1, so size() can divide by m_scale
// unchecked. The image itself must not be null, because size() and drawing dereference it;
// imageWithCGImage tests that before it constructs.
UIImage::UIImage(Ref<graphics::Image> image, double scale)
    : m_image(std::move(image)), m_scale(scale > 0 && std::isfinite(scale) ? scale : 1) {}

Ref<UIImage> UIImage::imageWithCGImage(Ref<graphics::Image> image, double scale) {
    if (!image) return nullptr;
    return make<UIImage>(std::move(image), scale);
}

namespace {

// Premultiplied words from one layout's samples: the layout is chosen once a picture rather than
// at each pixel (the launch's icons spent 33 instructions a pixel here).
template <PixelLayout Layout>
void premultipliedWords(const Picture& picture, uint32_t* words) {
    // Bytes to step per pixel. A layout other than the three named counts as four, in agreement
    // with the default case in imageWithPicture.
    constexpr uint32_t channels = Layout == PixelLayout::Grey        ? 1
                                  : Layout == PixelLayout::GreyAlpha ? 2
                                  : Layout == PixelLayout::RGB       ? 3
                                                                     : 4;
    const uint32_t width = picture.pixelWidth(), height = picture.pixelHeight();
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* p = picture.row(y);
        // Widened before multiplying, so the offset of a late row in a large picture does not wrap
        // at 32 bits.
        uint32_t* out = words + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, p += channels) {
            uint32_t r, g, b, a = 255;
            // Layouts without alpha leave a at 255, which is why they can skip the multiplication
            // below.
            if constexpr (Layout == PixelLayout::Grey) r = g = b = p[0];
            else if constexpr (Layout == PixelLayout::GreyAlpha) r = g = b = p[0], a = p[1];
            else if constexpr (Layout == PixelLayout::RGB) r = p[0], g = p[1], b = p[2];
            else r = p[0], g = p[1], b = p[2], a = p[3];
            // The drawing layer's images hold colours premultiplied by their alpha.
            if constexpr (Layout == PixelLayout::GreyAlpha || Layout == PixelLayout::RGBA)
                r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
            // Adding 127 before dividing by 255 rounds to the nearest value: a red of 200 at alpha
            // 128 gives 25727 / 255 = 100, and with no green or blue the word is 0x80640000.
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace

// A null picture is an accepted input: the loaders below pass on a failed decode without testing
// it, and it comes back as a null image.
Ref<UIImage> UIImage::imageWithPicture(const Picture* picture, double scale) {
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return nullptr;
    const uint32_t width = picture->pixelWidth(), height = picture->pixelHeight();
    std::vector<uint32_t> words(size_t(width) * height);
    switch (picture->layout()) {
        case PixelLayout::Grey: premultipliedWords<PixelLayout::Grey>(*picture, words.data()); break;
        case PixelLayout::GreyAlpha: premultipliedWords<PixelLayout::GreyAlpha>(*picture, words.data()); break;
        case PixelLayout::RGB: premultipliedWords<PixelLayout::RGB>(*picture, words.data()); break;
        default: premultipliedWords<PixelLayout::RGBA>(*picture, words.data()); break;
    }
    // The words are packed with no padding between rows, so a row is exactly width * 4 bytes.
    Ref<graphics::Image> image =
        graphics::Image::create(width, height, graphics::ImageFormat::ARGB32, width * 4,
                                reinterpret_cast<const uint8_t*>(words.data()), words.size() * 4);
    return imageWithCGImage(std::move(image), scale);
}

Ref<UIImage> UIImage::imageWithData(const Data* data, double scale) {
    if (!data || data->length() == 0) return nullptr;
    Ref<Picture> picture = picture::DecodePicture(data->bytes(), data->length());
    return imageWithPicture(picture.get(), scale);
}

Ref<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of a vector.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    Ref<Picture> picture = picture::DecodePicture(bytes.data(), bytes.size());
    // A name ending in @2x holds pixels for a screen of two pixels a point.
    const size_t dot = path.rfind('.');
    const std::string stem = path.substr(0, dot);
    const double scale = stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0 ? 2 : 1;
    return imageWithPicture(picture.get(), scale);
}

// Divided as doubles, so odd pixel counts keep their half: 65 pixels at scale 2 are 32.5 points.
Size UIImage::size() const { return {float(m_image->width() / m_scale), float(m_image->height() / m_scale)}; }

namespace {

// One axis of a stretchable image: the source spans (in points) and where each goes in the
// destination: the cap as it is, the one stretched line, the rest as it is.
struct StretchSpan {
    // from and length measure inside the image, to is a position in the context, and drawn is the
    // extent there. Outside the stretched line of a split axis, drawn equals length.
    double from, length, to, drawn;
};

std::vector<StretchSpan> stretchSpans(double image, int32_t cap, double origin, double target) {
    // One span scales the axis as a whole. That is the answer without a cap, when nothing would
    // remain after the stretched line, and when the target is smaller than the image, where the
    // unscaled ends might not fit.
    if (cap <= 0 || image <= cap + 1 || target < image) return {{0, image, origin, target}};
    const double rest = image - cap - 1;
    // The ends keep their size and the middle point takes up the difference. An image of 21 with a
    // cap of 10, drawn at 0 over 100, has a rest of 10: the cap covers 0 to 10, the line covers 10
    // to 90, and the rest covers 90 to 100.
    return {{0, double(cap), origin, double(cap)},
            {double(cap), 1, origin + cap, target - cap - rest},
            {double(cap) + 1, rest, origin + target - rest, rest}};
}

// drawImage puts the first row at the rectangle's larger y: turned about the rectangle's middle,
// it stands upright in a y-down context.
void drawImageUpright(graphics::Context* context, const graphics::Image& image, const Rect& r) {
    context->saveGState();
    // Together with the scale, this maps y to minY + maxY - y: a rectangle from 10 to 30 lands on
    // itself with its edges swapped. The translation has to come first, or it would itself be
    // flipped. Saving and restoring the state keeps the flip from later drawing.
    context->translateCTM(0, RectGetMinY(r) + RectGetMaxY(r));
    context->scaleCTM(1, -1);
    context->drawImage(r, image);
    context->restoreGState();
}

}  // namespace

// Gives a new object over the same pixels and scale and leaves this one unchanged. Negative caps
// become 0.
Ref<UIImage> UIImage::stretchableImageWithLeftCapWidth(int32_t leftCapWidth, int32_t topCapHeight) const {
    Ref<UIImage> stretchable = make<UIImage>(m_image, m_scale);
    stretchable->m_leftCap = std::max(0, leftCapWidth);
    stretchable->m_topCap = std::max(0, topCapHeight);
    return stretchable;
}

void UIImage::drawInRect(graphics::Context* context, const Rect& rect) const {
    if (!context || RectIsEmpty(rect)) return;
    const Rect r = RectStandardize(rect);
    if (m_leftCap > 0 || m_topCap > 0) {
        const Size natural = size();
        // Spans and caps are both in points. Each axis is split on its own, so a left cap alone
        // gives three pieces and two caps give up to nine. If neither axis splits, the whole image
        // is drawn below.
        const std::vector<StretchSpan> columns = stretchSpans(natural.width, m_leftCap, r.origin.x, r.size.width);
        const std::vector<StretchSpan> rows = stretchSpans(natural.height, m_topCap, r.origin.y, r.size.height);
        if (columns.size() > 1 || rows.size() > 1) {
            // Each piece of pixels drawn on its own into its place: a piece scaled alone takes
            // nothing of its neighbours' colours at its edges.
            for (const StretchSpan& row : rows)
                for (const StretchSpan& column : columns) {
                    if (column.drawn <= 0 || row.drawn <= 0) continue;
                    // Cutting works in pixels, so the spans are multiplied back by the scale: at
                    // scale 2 a cap of 10 points is 20 pixels, and the stretched line is 2 pixels
                    // wide.
                    const Ref<graphics::Image> piece = m_image->createWithImageInRect(RectMake(
                        column.from * m_scale, row.from * m_scale, column.length * m_scale, row.length * m_scale));
                    if (piece) drawImageUpright(context, *piece, RectMake(column.to, row.to, column.drawn, row.drawn));
                }
            return;
        }
    }
    drawImageUpright(context, *m_image, r);
}

Ref<Data> UIImage::pngData() const {
    Ref<Picture> picture = m_image->toPicture();
    return picture::EncodePictureAsPNG(picture.get());
}

// The result may reach outside the bounds, or leave part of them uncovered; nothing is clipped
// here.
Rect UIImagePlacement(Size image, const Rect& bounds, UIViewContentMode mode) {
    const double w = image.width, h = image.height, bw = bounds.size.width, bh = bounds.size.height;
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;
    // Written as negated comparisons so that NaN is caught too. It also keeps a zero size out of
    // the divisions below.
    if (!(w > 0) || !(h > 0)) return bounds;
    auto at = [&](double x, double y, double width, double height) { return RectMake(x, y, width, height); };
    switch (mode) {
        case UIViewContentMode::ScaleToFill:
        case UIViewContentMode::Redraw: return bounds;
        case UIViewContentMode::ScaleAspectFit:
        case UIViewContentMode::ScaleAspectFill: {
            // Fit takes the smaller ratio and fill the larger. A 200 by 100 image in 100 by 100
            // bounds fits at 0.5, as 100 by 50 set 25 down; it fills at 1, as 200 by 100 starting
            // 50 left of the bounds.
            const double s =
                mode == UIViewContentMode::ScaleAspectFit ? std::min(bw / w, bh / h) : std::max(bw / w, bh / h);
            return at(x0 + (bw - w * s) / 2, y0 + (bh - h * s) / 2, w * s, h * s);
        }
        // From here on the image keeps its own size. A centred axis halves the space left over,
        // which is negative for a larger image, so it overhangs both sides equally.
        case UIViewContentMode::Center: return at(x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h);
        case UIViewContentMode::Top: return at(x0 + (bw - w) / 2, y0, w, h);
        case UIViewContentMode::Bottom: return at(x0 + (bw - w) / 2, y0 + bh - h, w, h);
        case UIViewContentMode::Left: return at(x0, y0 + (bh - h) / 2, w, h);
        case UIViewContentMode::Right: return at(x0 + bw - w, y0 + (bh - h) / 2, w, h);
        case UIViewContentMode::TopLeft: return at(x0, y0, w, h);
        case UIViewContentMode::TopRight: return at(x0 + bw - w, y0, w, h);
        case UIViewContentMode::BottomLeft: return at(x0, y0 + bh - h, w, h);
        case UIViewContentMode::BottomRight: return at(x0 + bw - w, y0 + bh - h, w, h);
    }
    return bounds;
}

// With an image, the view starts at the origin in the image's size in points; without one the
// frame is left alone.
UIImageView::UIImageView(Ref<UIImage> image) : m_image(std::move(image)) {
    if (m_image) setFrame({{0, 0}, m_image->size()});
    setUserInteractionEnabled(false);
    setOpaque(false);
}

// Only asks for a redraw. The frame stays as it was, so a caller who wants the view to follow the
// new image has to resize it, for instance from sizeThatFits.
void UIImageView::setImage(Ref<UIImage> image) {
    m_image = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(Ref<UIImage> image) {
    m_highlightedImage = std::move(image);
    // While the view is not highlighted this image is not on screen, so there is nothing to
    // redraw.
    if (m_highlighted) setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

// Ignores the offered size and measures the normal image even while the highlighted one is shown;
// with no image it is zero.
Size UIImageView::sizeThatFits(Size) const { return m_image ? m_image->size() : Size{}; }

void UIImageView::drawRect(const Rect& rect, graphics::Context* context) {
    // The base class goes first, so that whatever it paints lies under the image.
    UIView::drawRect(rect, context);
    const UIImage* shown = shownImage();
    if (!shown) return;
    shown->drawInRect(context, UIImagePlacement(shown->size(), bounds(), contentMode()));
}

// May answer true only if the bounds are fully covered by opaque pixels. An RGB24 image of 200 by
// 100 in 100 by 100 bounds passes when it fills, but not when it fits, since 25 points above and
// below stay open.
bool UIImageView::paintsBoundsOpaque() const {
    if (UIView::paintsBoundsOpaque()) return true;
    const UIImage* shown = shownImage();
    const graphics::Image* pixels = shown ? shown->CGImage() : nullptr;
    if (!pixels) return false;
    // Images without alpha are drawn opaque everywhere they land, their edge pixels held when
    // scaled; a stretchable image is drawn in pieces, which this does not follow.
    const graphics::ImageFormat format = pixels->format();
    if (format != graphics::ImageFormat::RGB24 && format != graphics::ImageFormat::RGB555) return false;
    if (shown->leftCapWidth() != 0 || shown->topCapHeight() != 0) return false;
    return RectContainsRect(UIImagePlacement(shown->size(), bounds(), contentMode()), bounds());
}

}  // namespace tsr
