#pragma once
// The engine's description of a picture: its type, original size, scale and bytes.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/String.h"

namespace tsr {

class ImageAttributes1 : public Object {
public:
    // Image types.
    enum : int32_t { JPEG = 1, PNG = 2, EMF = 3, WMF = 4, PICT = 5, DIB = 6, TIFF = 7 };

    // The picture's record inside a byte buffer: original size, ratios, type, byte count and bytes.
    // The description is not part of it.
    uint32_t GetLength(Object* context) const;
    // Writes the record at offset, growing the buffer as needed, and moves offset past it.
    void Write(MutableData* buffer, uint32_t& offset, Object* context) const;
    // The buffer comes from outside: a record that runs past its end reads nothing, leaves offset
    // where it was and answers false.
    bool Read(const Data* buffer, uint32_t& offset, Object* context);
    // The target shares this picture's bytes; the description stays the target's own.
    void setContent(ImageAttributes1* target) const;
    String* GetDescription() const { return m_psDescription.get(); }
    void SetDescription(const String* description) { m_psDescription = description ? description->copy() : nullptr; }

    int16_t m_uiOriginalWidth = 0;
    int16_t m_uiOriginalHeight = 0;
    uint16_t m_usXRatio = 0;
    uint16_t m_usYRatio = 0;
    int32_t m_type = 0;
    Ref<Data> m_pData_;
    Ref<String> m_psDescription;
};

}  // namespace tsr
