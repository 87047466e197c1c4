/*
 * Turns a picture description into a flat little-endian record and back, and copies, compares and
 * scales such descriptions. GetLength sizes the record, Write grows the buffer to that size, and
 * Read accepts the same layout. Write, and a Read that succeeds, move the caller's offset past the
 * record, so records can follow one another in one buffer.
 */
#include "engine/drawing/objects/ImageAttributes1.h"

#include <cstring>

#include "engine/foundation/LittleEndian.h"

namespace tsr {

namespace {
// Five 16-bit fields and a 32-bit byte count: 5 × 2 + 4 = 14. The fixed offsets in Write and Read
// must add up to this.
constexpr uint32_t kImageRecordHeaderLength = 14;
}  // namespace

uint32_t ImageAttributes1::GetLength(Object*) const {
    return kImageRecordHeaderLength + (m_pData_ ? static_cast<uint32_t>(m_pData_->length()) : 0);
}

void ImageAttributes1::Write(MutableData* buffer, uint32_t& offset, Object* context) const {
    const uint32_t count = m_pData_ ? static_cast<uint32_t>(m_pData_->length()) : 0;
    const size_t end = static_cast<size_t>(offset) + GetLength(context);
    // The buffer only ever grows here; bytes beyond the record stay as they are. Offset 100 with
    // 20 picture bytes needs 134.
    if (buffer->length() < end) buffer->setLength(end);
    // Taken after setLength, because growing may move the storage.
    uint8_t* at = buffer->mutableBytes() + offset;
    LittleEndian::StoreWord(at, static_cast<uint16_t>(m_uiOriginalWidth));
    LittleEndian::StoreWord(at + 2, static_cast<uint16_t>(m_uiOriginalHeight));
    LittleEndian::StoreWord(at + 4, m_usXRatio);
    LittleEndian::StoreWord(at + 6, m_usYRatio);
    LittleEndian::StoreWord(at + 8, static_cast<uint16_t>(m_type));
    LittleEndian::StoreDWord(at + 10, count);
    if (count) std::memcpy(at + kImageRecordHeaderLength, m_pData_->bytes(), count);
    offset = static_cast<uint32_t>(end);
}

bool ImageAttributes1::Read(const Data* buffer, uint32_t& offset, Object*) {
    const size_t length = buffer ? buffer->length() : 0;
    // The first test keeps the unsigned subtraction from wrapping. A null buffer counts as length
    // 0 and fails the second.
    if (offset > length || length - offset < kImageRecordHeaderLength) return false;
    const uint8_t* at = buffer->bytes() + offset;
    const uint32_t count = LittleEndian::LoadDWord(at + 10);
    // Subtracting instead of adding count to offset keeps a huge count from overflowing. With
    // length 50 and offset 20, 16 bytes remain for the picture, so a count of 17 is refused.
    if (length - offset - kImageRecordHeaderLength < count) return false;
    // Fields change only from here on, once the whole record is known to fit. The cast restores
    // the sign: 0xFFFF becomes -1.
    m_uiOriginalWidth = static_cast<int16_t>(LittleEndian::LoadWord(at));
    m_uiOriginalHeight = static_cast<int16_t>(LittleEndian::LoadWord(at + 2));
    m_usXRatio = LittleEndian::LoadWord(at + 4);
    m_usYRatio = LittleEndian::LoadWord(at + 6);
    m_type = LittleEndian::LoadWord(at + 8);
    m_pData_ = Data::create(at + kImageRecordHeaderLength, count);
    offset += kImageRecordHeaderLength + count;
    return true;
}

Ref<ImageAttributes1> ImageAttributes1::copy() const {
    auto target = make<ImageAttributes1>();
    setContent(target.get());
    return target;
}

bool ImageAttributes1::Match(const ImageAttributes1* other) const {
    if (!other) return false;
    // Missing and empty bytes both count as length 0, so they match each other.
    const size_t length = m_pData_ ? m_pData_->length() : 0;
    const size_t otherLength = other->m_pData_ ? other->m_pData_->length() : 0;
    if (length != otherLength) return false;
    if (length && std::memcmp(m_pData_->bytes(), other->m_pData_->bytes(), length) != 0) return false;
    return m_type == other->m_type && m_usYRatio == other->m_usYRatio && m_usXRatio == other->m_usXRatio &&
           m_uiOriginalHeight == other->m_uiOriginalHeight && m_uiOriginalWidth == other->m_uiOriginalWidth;
}

void ImageAttributes1::SetDescription(String* description) {
    // Compares the objects, not their text: an equal string in another object still replaces the
    // old one.
    if (description == m_psDescription.get()) return;
    m_psDescription = description;
}

namespace {
// Unscaled twips × ratio ÷ 1000 lies within ±32768 × 65.535, so the truncated value fits 32 bits;
// what does not fit 16 bits keeps its low bits, as the field that holds it would.
int16_t scaledImageTwips(int16_t original, uint16_t ratio) {
    // 1440 at ratio 500 gives 720; 30000 at ratio 2000 gives 60000, which wraps to -5536.
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<double>(original) * ratio / 1000.0));
}
}  // namespace

int16_t ImageAttributes1::GetWidth() const { return scaledImageTwips(m_uiOriginalWidth, m_usXRatio); }

int16_t ImageAttributes1::GetHeight() const { return scaledImageTwips(m_uiOriginalHeight, m_usYRatio); }

void ImageAttributes1::setContent(ImageAttributes1* target) const {
    target->m_type = m_type;
    target->m_pData_ = m_pData_;
    target->m_uiOriginalWidth = m_uiOriginalWidth;
    target->m_uiOriginalHeight = m_uiOriginalHeight;
    target->m_usXRatio = m_usXRatio;
    target->m_usYRatio = m_usYRatio;
}

}  // namespace tsr
