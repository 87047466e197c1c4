#include "app/wordprocessor/light/ImageBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/wordprocessor/light/StyleObject.h"
#include "engine/drawing/emf/EMFHelper.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/graphics/PictureCodec.h"

namespace tsr {
namespace {

// The size a block shows without a picture.
constexpr int32_t kMissingPictureSide = 40;

int32_t twipsToPixelsSaturated(uint32_t twips) {
    return TwipsToPixels(int32_t(std::min<uint32_t>(twips, uint32_t(std::numeric_limits<int32_t>::max()))));
}

uint32_t nonNegative(int32_t value) { return value < 0 ? 0 : uint32_t(value); }

}  // namespace

ImageAttributes::ImageAttributes() = default;
ImageAttributes::~ImageAttributes() = default;

Ref<EMFObject> ImageAttributes::GetEMFObject() const {
    if (m_type != kEMFImage) return nullptr;
    Ref<ErrorOb> error = make<ErrorOb>();
    return EMFHelper::ReadFromEMFData(m_pData.get(), m_ulDataLength, error.get());
}

Ref<ImageAttributes> ImageAttributes::Clone() const {
    Ref<ImageAttributes> clone = make<ImageAttributes>();
    Copy(clone.get());
    return clone;
}

void ImageAttributes::Copy(ImageAttributes* target) const {
    if (!target || target == this) return;
    target->m_uiOriginalWidth = m_uiOriginalWidth;
    target->m_uiOriginalHeight = m_uiOriginalHeight;
    target->m_usXRatio = m_usXRatio;
    target->m_usYRatio = m_usYRatio;
    target->m_type = m_type;
    target->SetData(m_pData.get(), m_ulDataLength);
    target->m_psDescription = m_psDescription ? String::create(m_psDescription->view()) : nullptr;
}

void ImageAttributes::SetData(const uint8_t* bytes, uint32_t length) {
    std::unique_ptr<uint8_t[], FreeDeleter> copy;
    if (bytes && length > 0) {
        copy.reset(static_cast<uint8_t*>(SafeMalloc(length)));
        std::memcpy(copy.get(), bytes, length);
    } else {
        length = 0;
    }
    m_pData = std::move(copy);
    m_ulDataLength = length;
    ++m_ulDataGeneration;
}

ImageBlock::ImageBlock() : m_pImageAttributes(make<ImageAttributes>()) {
    m_pImageAttributes->m_usXRatio = 1000;
    m_pImageAttributes->m_usYRatio = 1000;
}

ImageBlock::ImageBlock(Ref<Picture> image, Ref<StyleChange> style) : ImageBlock() {
    style_ = std::move(style);
    setWidth(image ? TruncateToInt32(image->pixelWidth()) : kMissingPictureSide);
    setHeight(image ? image->pixelHeight() : uint32_t(kMissingPictureSide));
    _image = std::move(image);
    updateAttributes(_image.get());
}

ImageBlock::ImageBlock(const ImageBlock* other, Ref<StyleChange> style) : ImageBlock() {
    style_ = std::move(style);
    if (!other) {
        setWidth(kMissingPictureSide);
        setHeight(kMissingPictureSide);
        updateAttributes(nullptr);
        return;
    }
    // The other block's picture is decoded first when it holds none; so are its size and bitmap.
    auto* source = const_cast<ImageBlock*>(other);
    setWidth(source->width());
    setHeight(uint32_t(source->height()));
    _image = picture::PictureFromBitmap(source->image());
    updateAttributes(_image.get());
    const ImageAttributes* attributes = other->m_pImageAttributes.get();
    m_pImageAttributes->m_uiOriginalWidth = attributes->m_uiOriginalWidth;
    m_pImageAttributes->m_uiOriginalHeight = attributes->m_uiOriginalHeight;
    m_pImageAttributes->m_usXRatio = attributes->m_usXRatio;
    m_pImageAttributes->m_usYRatio = attributes->m_usYRatio;
}

ImageBlock::~ImageBlock() = default;

Picture* ImageBlock::image() {
    setupFromAttributes();
    return _image.get();
}

// The picture is a cache of the bytes: reading the size may fill it.
int32_t ImageBlock::width() const {
    const_cast<ImageBlock*>(this)->setupFromAttributes();
    return Block::width();
}

float ImageBlock::height() const {
    const_cast<ImageBlock*>(this)->setupFromAttributes();
    return Block::height();
}

void ImageBlock::updateAttributes(const Picture* picture) {
    Ref<Data> png = picture ? picture::EncodePictureAsPNG(picture) : nullptr;
    ImageAttributes& attributes = *m_pImageAttributes;
    if (png && png->length() <= std::numeric_limits<uint32_t>::max())
        attributes.SetData(png->bytes(), uint32_t(png->length()));
    else attributes.SetData(nullptr, 0);
    attributes.m_type = ImageAttributes::kPNGImage;
    attributes.m_uiOriginalWidth = picture ? nonNegative(PixelsToTwips(TruncateToInt32(picture->pixelWidth()))) : 0;
    attributes.m_uiOriginalHeight = picture ? nonNegative(PixelsToTwips(TruncateToInt32(picture->pixelHeight()))) : 0;
}

void ImageBlock::setupFromAttributes() {
    if (_image) return;
    const ImageAttributes& attributes = *m_pImageAttributes;
    const bool decodedBefore =
        m_pUndecodedAttributes.get() == &attributes && m_pUndecodedData == attributes.m_pData.get() &&
        m_ulUndecodedLength == attributes.m_ulDataLength && m_ulUndecodedGeneration == attributes.dataGeneration();
    Ref<Picture> picture =
        decodedBefore ? nullptr : picture::DecodePicture(attributes.m_pData.get(), attributes.m_ulDataLength);
    if (picture) {
        _image = std::move(picture);
        setWidth(twipsToPixelsSaturated(attributes.m_uiOriginalWidth));
        setHeight(nonNegative(twipsToPixelsSaturated(attributes.m_uiOriginalHeight)));
    } else {
        m_pUndecodedAttributes = m_pImageAttributes.get();
        m_pUndecodedData = attributes.m_pData.get();
        m_ulUndecodedLength = attributes.m_ulDataLength;
        m_ulUndecodedGeneration = attributes.dataGeneration();
        setWidth(kMissingPictureSide);
        setHeight(kMissingPictureSide);
    }
}

float ImageBlock::GetDisplayWidth() const { return GetViewScaleFactor() * float(width()) * GetXDisplayRatio(); }

float ImageBlock::GetDisplayHeight() const { return GetViewScaleFactor() * height() * GetYDisplayRatio(); }

float ImageBlock::widthBetween(uint32_t start, uint32_t end) {
    if (start != 0 || end != 1) return 0.0f;
    return std::trunc(GetDisplayWidth());
}

Ref<String> ImageBlock::text() const { return String::create(std::u16string_view(u" ")); }

Ref<BaseChildObject> ImageBlock::copyObject() const { return CopyObjectOfClass(this); }

void ImageBlock::Copy(BaseChildObject* target) const {
    Block::Copy(target);
    auto* block = cast<ImageBlock>(target);
    if (!block || block == this) return;
    block->m_pImageAttributes = m_pImageAttributes->Clone();
}

}  // namespace tsr
