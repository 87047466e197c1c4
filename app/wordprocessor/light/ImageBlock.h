#pragma once
// An inline picture, one character of its paragraph. Beside the picture it shows, the block keeps
// the picture's encoded bytes, natural size and display ratios: they are what a copy carries, and
// the picture is decoded again from them on first use.
#include <cstdint>
#include <memory>

#include "app/wordprocessor/light/Block.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"
#include "platform/graphics/Picture.h"

namespace tsr {

class EMFObject;

class ImageAttributes : public Object {
public:
    // Kinds of the bytes (m_type).
    enum : int32_t { kNoImage = 0, kPNGImage = 2, kEMFImage = 3 };

    // Type 0, no bytes or description, sizes and ratios 0.
    ImageAttributes();
    ~ImageAttributes() override;

    String* GetDescription() const { return m_psDescription.get(); }
    void SetDescription(Ref<String> description) { m_psDescription = std::move(description); }
    // The metafile the bytes hold when they are of type 3; none otherwise, and for bytes the
    // metafile reader rejects.
    Ref<EMFObject> GetEMFObject() const;
    // A new record filled by Copy.
    Ref<ImageAttributes> Clone() const;
    // The target takes the natural size, ratios and type, a copy of the bytes and of the
    // description.
    void Copy(ImageAttributes* target) const;
    // The bytes become a copy of these (none for length 0). Raises "Error" ("Out of memory") when
    // the copy cannot be made.
    void SetData(const uint8_t* bytes, uint32_t length);

    uint32_t m_uiOriginalWidth = 0;  // twips
    uint32_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 0;  // thousandths
    uint16_t m_usYRatio = 0;
    int32_t m_type = kNoImage;
    std::unique_ptr<uint8_t[], FreeDeleter> m_pData;
    uint32_t m_ulDataLength = 0;
    Ref<String> m_psDescription;

    // The 12-byte record: natural width and height in twips, the two ratios.
    static constexpr uint64_t kSerializedLength = 12;
    uint64_t serializedLength() const { return kSerializedLength; }
    void serializeTo(uint8_t*& cursor) const;
    bool deserialize(LightByteReader& cursor, uint32_t version);

    // Counts the SetData calls, so that a reader of the bytes can tell new ones from those it saw
    // even where they were given the freed buffer's address.
    uint64_t dataGeneration() const { return m_ulDataGeneration; }

private:
    uint64_t m_ulDataGeneration = 0;
};

class ImageBlock : public Block {
public:
    // No picture; ratios 1000.
    ImageBlock();
    // The picture (which may be none) at its pixel size, or 40 by 40 without one, in the style
    // (which the block keeps); its PNG and natural size are recorded.
    ImageBlock(Ref<Picture> image, Ref<StyleChange> style);
    // The other block's size, a new picture from its bitmap (recorded as above), then its natural
    // size and ratios.
    ImageBlock(const ImageBlock* other, Ref<StyleChange> style);
    ~ImageBlock() override;

    // The shown picture, decoded from the bytes first when the block holds none.
    Picture* image();
    void setImage(Ref<Picture> image) { _image = std::move(image); }
    ImageAttributes* imageAttributes() const { return m_pImageAttributes.get(); }
    // Undisplayed size in pixels, after decoding the picture when the block holds none.
    int32_t width() const override;
    float height() const override;

    // Records the picture: its PNG becomes the bytes (type 2) and its size in twips the natural
    // size (0 by 0 for none); the ratios stay.
    void updateAttributes(const Picture* picture);
    // When the block holds no picture: decodes one from the bytes and takes the natural size in
    // pixels, or 40 by 40 when the bytes hold none.
    void setupFromAttributes();

    float GetXDisplayRatio() const { return float(m_pImageAttributes->m_usXRatio) / 1000.0f; }
    float GetYDisplayRatio() const { return float(m_pImageAttributes->m_usYRatio) / 1000.0f; }
    // View zoom x size x ratio.
    float GetDisplayWidth() const;
    float GetDisplayHeight() const;
    // The display width without its fraction for the one character (0, 1); 0.0 for any other range.
    float widthBetween(uint32_t start, uint32_t end) override;
    // One space: the character a picture stands for in extracted text.
    Ref<String> text() const;
    int32_t blockLength() const override { return 1; }

    // The style record, a fresh PNG of the picture as shown, the attributes record. A picture read
    // goes through the decoder's pixel limit; one that does not decode leaves the block 40 by 40.
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    bool deserialize(LightByteReader& cursor, uint32_t version) override;
    // The PNG the block writes: once per write session, else encoded on every call.
    Ref<Data> pngForWriting() const;

    Ref<BaseChildObject> copyObject() const override;
    // Base, then a clone of the attributes; the copy holds no picture until it is used.
    void Copy(BaseChildObject* target) const override;

private:
    Ref<Picture> _image;
    Ref<ImageAttributes> m_pImageAttributes;
    // The attributes and bytes that last gave no picture: the sizes are asked for again and again
    // in layout, and decoding the same bytes again would give none again. The record is held
    // weakly, so that one made later at the same address is not taken for it.
    WeakRef<ImageAttributes> m_pUndecodedAttributes;
    const uint8_t* m_pUndecodedData = nullptr;
    uint32_t m_ulUndecodedLength = 0;
    uint64_t m_ulUndecodedGeneration = 0;
};

}  // namespace tsr
