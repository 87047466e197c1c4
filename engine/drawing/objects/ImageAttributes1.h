#pragma once
// The engine's description of a picture: its format, unscaled size, scale and encoded bytes, and a
// description. Pictures, picture fills and the word processor's items share one set of bytes
// between copies; the fields are read and written directly by those classes.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class ImageAttributes1 : public Object {
public:
    // Picture formats (m_type); 0 is none recognised.
    enum : int32_t { JPEG = 1, PNG = 2, EMF = 3, WMF = 4, PICT = 5, DIB = 6, TIFF = 7, GIF = 8 };

    // A new object holding this one's format, size, ratios and bytes (shared); no description.
    Ref<ImageAttributes1> copy() const;
    // The target shares this picture's bytes; the description stays the target's own.
    void setContent(ImageAttributes1* target) const;
    // Same bytes, format, ratios and unscaled size; the descriptions are not compared.
    bool Match(const ImageAttributes1* other) const;
    String* GetDescription() const { return m_psDescription.get(); }
    // Keeps the caller's string itself, not a copy.
    void SetDescription(String* description);
    // The size at the current scale in twips, truncated toward zero.
    int16_t GetWidth() const;
    int16_t GetHeight() const;

    // The picture's record inside a byte buffer: original size, ratios, type, byte count and bytes.
    // The description is not part of it.
    uint32_t GetLength(Object* context) const;
    // Writes the record at offset, growing the buffer as needed, and moves offset past it.
    void Write(MutableData* buffer, uint32_t& offset, Object* context) const;
    // The buffer comes from outside: a record that runs past its end reads nothing, leaves offset
    // where it was and answers false.
    bool Read(const Data* buffer, uint32_t& offset, Object* context);

    int16_t m_uiOriginalWidth = 0;
    int16_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 1000;
    uint16_t m_usYRatio = 1000;
    int32_t m_type = 0;
    Ref<Data> m_pData_;
    Ref<String> m_psDescription;
};

}  // namespace tsr
