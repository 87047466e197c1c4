#include "engine/richtext/model/DocSerializeHelper.h"

#include <cstring>

#include "engine/richtext/model/InfoBase.h"
#include "engine/richtext/model/NamedStyle.h"
#include "platform/foundation/Exception.h"

namespace tsr {

void DocSerializeHelper::Fail() { throw Exception("Read Error", "Read Error"); }

// The named style's name as the byte count of its UTF-16 code units and the units (0 and none
// for a style in no named style, or in one without a name), then its kind.
uint32_t DocSerializeHelper::StyleNameLength(const FormatStyleBase* style) const {
    const NamedStyle* named = style ? style->GetNamedStyle() : nullptr;
    const String* name = named ? named->styleName() : nullptr;
    return 4 + 2 * (name ? name->length() : 0) + 1;
}

void DocSerializeHelper::WriteStyleName(uint8_t* buffer, uint32_t& offset, const FormatStyleBase* style) const {
    const NamedStyle* named = style ? style->GetNamedStyle() : nullptr;
    const String* name = named ? named->styleName() : nullptr;
    WriteUInt32(buffer, offset, 2 * (name ? name->length() : 0));
    if (name) WriteCodeUnits(buffer, offset, name->view());
    WriteUInt8(buffer, offset, name ? uint8_t(named->m_eKind) : 0);
}

void DocSerializeHelper::ReadStyleName(const uint8_t* buffer, uint32_t& offset, FormatStyleBase* style) const {
    const uint32_t byteCount = ReadUInt32(buffer, offset);
    const std::u16string name = ReadCodeUnits(buffer, offset, byteCount);
    const uint8_t kind = ReadUInt8(buffer, offset);
    if (kind > NamedStyle::kNumberingKind || (byteCount == 0 && kind != 0)) Fail();
    // A name the document has no style of leaves the style as the older layout reads it.
    if (byteCount == 0 || !m_namedStyleOf || !style) return;
    if (NamedStyle* named = m_namedStyleOf(name, kind)) style->SetNamedStyle_(named);
}

void DocSerializeHelper::requireRoom(uint32_t offset, uint32_t count) const {
    if (offset > m_uiBufferLength || count > m_uiBufferLength - offset) Fail();
}

uint8_t DocSerializeHelper::ReadUInt8(const uint8_t* buffer, uint32_t& offset) const {
    requireRoom(offset, 1);
    return buffer[offset++];
}

uint64_t DocSerializeHelper::readLittleEndianField(const uint8_t* buffer, uint32_t& offset, uint32_t width) const {
    requireRoom(offset, width);
    uint64_t value = 0;
    for (uint32_t i = width; i-- > 0;) value = (value << 8) | buffer[offset + i];
    offset += width;
    return value;
}

uint16_t DocSerializeHelper::ReadUInt16(const uint8_t* buffer, uint32_t& offset) const {
    return uint16_t(readLittleEndianField(buffer, offset, 2));
}

uint32_t DocSerializeHelper::ReadUInt32(const uint8_t* buffer, uint32_t& offset) const {
    return uint32_t(readLittleEndianField(buffer, offset, 4));
}

double DocSerializeHelper::ReadDouble(const uint8_t* buffer, uint32_t& offset) const {
    const uint64_t bits = readLittleEndianField(buffer, offset, 8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const uint8_t* DocSerializeHelper::ReadBytes(const uint8_t* buffer, uint32_t& offset, uint32_t count) const {
    requireRoom(offset, count);
    const uint8_t* start = buffer + offset;
    offset += count;
    return start;
}

std::u16string DocSerializeHelper::ReadCodeUnits(const uint8_t* buffer, uint32_t& offset, uint32_t byteCount) const {
    if (byteCount % 2 != 0) Fail();
    const uint8_t* units = ReadBytes(buffer, offset, byteCount);
    std::u16string text(byteCount / 2, u'\0');
    for (uint32_t i = 0; i < byteCount / 2; ++i) text[i] = char16_t(units[2 * i] | (units[2 * i + 1] << 8));
    return text;
}

void DocSerializeHelper::WriteUInt8(uint8_t* buffer, uint32_t& offset, uint8_t value) const {
    requireRoom(offset, 1);
    buffer[offset++] = value;
}

void DocSerializeHelper::WriteUInt16(uint8_t* buffer, uint32_t& offset, uint16_t value) const {
    requireRoom(offset, 2);
    buffer[offset] = uint8_t(value);
    buffer[offset + 1] = uint8_t(value >> 8);
    offset += 2;
}

void DocSerializeHelper::WriteUInt32(uint8_t* buffer, uint32_t& offset, uint32_t value) const {
    requireRoom(offset, 4);
    for (int i = 0; i < 4; ++i) buffer[offset + i] = uint8_t(value >> (8 * i));
    offset += 4;
}

void DocSerializeHelper::WriteDouble(uint8_t* buffer, uint32_t& offset, double value) const {
    requireRoom(offset, 8);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) buffer[offset + i] = uint8_t(bits >> (8 * i));
    offset += 8;
}

void DocSerializeHelper::WriteCount16(uint8_t* buffer, uint32_t& offset, uint32_t count) const {
    if (count > 0xFFFF) throw Exception("Write Error", "more than 65535 entries for a 16-bit count");
    WriteUInt16(buffer, offset, uint16_t(count));
}

}  // namespace tsr
