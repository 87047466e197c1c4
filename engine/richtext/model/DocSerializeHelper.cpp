#include "engine/richtext/model/DocSerializeHelper.h"

#include <cstring>

#include "platform/foundation/Exception.h"

namespace tsr {

void DocSerializeHelper::Fail() { throw Exception("Read Error", "Read Error"); }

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
