#pragma once
// The frame view of a picture: its bytes decoded once, when they are set, into a bitmap of
// premultiplied colour kept for every redraw, of which the part the picture's crop leaves is
// drawn stretched over the shape's rectangle. Metafiles are played into bitmaps by the metafile
// drawing, which lies above this folder and hands its player in; on a page (a PDF), where a
// bitmap would turn the picture's text into pixels no reader can find, their records are played
// onto the page itself. A picture that cannot be decoded shows a grey frame with a notice.
#include <cstdint>
#include <functional>

#include "Classes/UI/frames/ShapeFrameViews.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingImage.h"

namespace tsr {

class ImageFrameView : public SizedShapeFrameView {
public:
    explicit ImageFrameView(const Rect& frame);
    ~ImageFrameView() override;

    // Plays a metafile's bytes (type 3 enhanced, 4 Windows) into a bitmap for an image size in
    // points; none when it cannot. The metafile drawing hands one in (UIEMFHelper.cpp's
    // neighbour); without one, metafile pictures show the notice.
    using MetafilePlayer =
        std::function<Ref<graphics::Image>(int32_t type, const uint8_t* bytes, uint32_t length, Size imageSize)>;
    static void SetMetafilePlayer(MetafilePlayer player);
    static const MetafilePlayer& GetMetafilePlayer();
    // The metafile of that type played by the player handed in; none without a player, for a
    // metafile it cannot play, or when playing it throws.
    static Ref<graphics::Image> PlayMetafile(int32_t type, const Data* data, Size imageSize);
    // Plays a metafile's records onto a context so that the whole picture fills target (in the
    // context's space, y down), for an image size in points as the player's; false, nothing
    // drawn, when it cannot. The metafile drawing hands one in beside its player.
    using MetafileDrawer = std::function<bool(int32_t type, const uint8_t* bytes, uint32_t length, Size imageSize,
                                              graphics::Context* context, const Rect& target)>;
    static void SetMetafileDrawer(MetafileDrawer drawer);

    // Decodes the bytes by their type (ImageAttributes1::m_type) and keeps the result in the
    // one pixel format of the view; a picture that does not decode leaves the view as it was.
    void SetImageData(Data* data, int32_t type);
    // The decoded picture; none when nothing decodes. Metafiles are played at the view's size.
    Ref<graphics::Image> CGImageFromData(Data* data, int32_t type) const;
    graphics::Image* GetImageRef() const { return m_image.get(); }
    void CopyImageFromImageFrameView(const ImageFrameView* other);
    // The part of the image the crop of the model leaves; the image itself when uncropped or
    // without a model; none when the crop leaves nothing.
    Ref<graphics::Image> croppedImage(graphics::Image* image) const;
    // For an image of that pixel size: the rectangle the crop fractions leave (which may be empty
    // or negative for crops that meet or cross).
    Rect GetCroppedRect(Size size) const;

    void SetContentPosition(double x, double y) override;
    void drawOther(const Rect& rect) override;
    void drawImage();
    // The grey frame and centred "Cannot display!" of a picture that could not be decoded.
    void drawNotice(const Rect& rect);
    bool SupportsEmbeddedText() const override { return false; }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void viewLostFocus() override;

    bool IsEditingMask() const { return m_bEditingMask; }
    bool SupportsMasking() const { return m_bSupportMasking; }

private:
    // The metafile's records onto a page, the crop's part filling the inner rectangle; false
    // where the view holds no metafile, the surface has pixels or the drawer cannot play it.
    bool drawMetafileOnPage(graphics::Context* context);

    Ref<graphics::Image> m_image;
    // A metafile picture's bytes, its type and the size it was played at, kept for pages.
    Ref<Data> m_metafile;
    int32_t m_metafileType = 0;
    Size m_metafileSize;
    bool m_bEditingMask = false;
    // Set at creation and at the end of every touch; the crop-mask mode would read them.
    bool m_bFirstStretch = true;
    bool m_bFirstMoved = true;
    bool m_bFirstScale = true;
    // Allows the crop-mask mode, which nothing turns on: a double tap is swallowed all the same.
    bool m_bSupportMasking = false;
};

}  // namespace tsr
