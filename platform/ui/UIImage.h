#pragma once
// Pictures as views show them: an image of pixels at a scale (pixels a point), read from PNG,
// JPEG, GIF, BMP or TIFF bytes or a file, and the image view that draws one in its bounds by its
// content mode.
#include <cstdint>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIView.h"

namespace tsr {

class Picture;

class UIImage : public Object {
public:
    UIImage(Ref<graphics::Image> image, double scale);
    // None when the bytes are no picture the codecs read.
    static Ref<UIImage> imageWithData(const Data* data, double scale = 1);
    static Ref<UIImage> imageWithContentsOfFile(const std::string& path);
    static Ref<UIImage> imageWithPicture(const Picture* picture, double scale = 1);
    static Ref<UIImage> imageWithCGImage(Ref<graphics::Image> image, double scale = 1);

    // In points: the pixels divided by the scale.
    Size size() const;
    double scale() const { return m_scale; }
    graphics::Image* CGImage() const { return m_image.get(); }
    // Drawn upright (top row at the top) into the rectangle of a flipped context.
    void drawInRect(graphics::Context* context, const Rect& rect) const;
    // The PNG bytes of the image.
    Ref<Data> pngData() const;

    // --- stretchable images ---
    // The same pixels, drawn larger by stretching the one column after the left cap and the one
    // row after the top cap (in points); a cap of 0 stretches the whole image that way.
    Ref<UIImage> stretchableImageWithLeftCapWidth(int32_t leftCapWidth, int32_t topCapHeight) const;
    int32_t leftCapWidth() const { return m_leftCap; }
    int32_t topCapHeight() const { return m_topCap; }

private:
    Ref<graphics::Image> m_image;
    double m_scale;
    int32_t m_leftCap = 0, m_topCap = 0;
};

class UIImageView : public UIView {
public:
    UIImageView() = default;
    explicit UIImageView(Ref<UIImage> image);
    UIImage* image() const { return m_image.get(); }
    void setImage(Ref<UIImage> image);
    UIImage* highlightedImage() const { return m_highlightedImage.get(); }
    void setHighlightedImage(Ref<UIImage> image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The image's size.
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // Also when the image shown has no alpha and its placement covers the bounds.
    bool paintsBoundsOpaque() const override;

private:
    const UIImage* shownImage() const {
        return m_highlighted && m_highlightedImage ? m_highlightedImage.get() : m_image.get();
    }
    Ref<UIImage> m_image;
    Ref<UIImage> m_highlightedImage;
    bool m_highlighted = false;
};

// Where an image of a size goes in a rectangle by a view's content mode.
Rect UIImagePlacement(Size image, const Rect& bounds, UIViewContentMode mode);

}  // namespace tsr
