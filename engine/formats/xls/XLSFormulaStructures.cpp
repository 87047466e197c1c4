/*
 * Reads and writes the small pieces of a formula token: row and column words, and the typed values
 * of an array constant. A flagged column word packs a 14-bit number with two flags, which the
 * readers split into fields and the writers pack again. For an array value the caller reads the
 * type byte, asks SerRecord::CreateForType for an object and lets it read the rest, so the type
 * has to come first.
 */
#include "engine/formats/xls/XLSFormulaStructures.h"

#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
// The flags are only ORed in, so the word has to be 0x3FFF or less, or its own upper bits would
// read back as flags. Column 5 with both flags set gives 0xC005.
uint16_t withReferenceFlags(uint16_t word, bool bit14, bool bit15) {
    return static_cast<uint16_t>(word | (bit14 ? 0x4000 : 0) | (bit15 ? 0x8000 : 0));
}
}  // namespace

bool ColU::ReadFromStream(BaseBinaryInputStream* stream) {
    col = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool ColU::WriteToStream(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteUShort(stream, col); }

bool ColU::Read(const uint8_t* bytes, uint32_t length, uint32_t& position) {
    return XLSBody::ReadWord(bytes, length, position, &col);
}

bool RwU::ReadFromStream(BaseBinaryInputStream* stream) {
    rw = RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool RwU::WriteToStream(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteUShort(stream, rw); }

bool RwU::Read(const uint8_t* bytes, uint32_t length, uint32_t& position) {
    return XLSBody::ReadWord(bytes, length, position, &rw);
}

bool RwU::Write(uint8_t* bytes, uint32_t length, uint32_t& position) const {
    return XLSBody::WriteWord(bytes, length, position, rw);
}

bool ColRelU::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    col = word & 0x3FFF;
    colRelative = (word & 0x4000) != 0;
    rowRelative = (word & 0x8000) != 0;
    return true;
}

bool ColRelU::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, withReferenceFlags(col, colRelative, rowRelative));
}

bool ColRelNegU::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    const uint16_t bits = word & 0x3FFF;
    // Bit 13 is the sign of the offset and is copied into bits 14 and 15, which held the flags.
    // The word 0x7FFF leaves 0x3FFF, which becomes 0xFFFF, so col is -1 and only colRelative is
    // true.
    col = static_cast<int16_t>((bits & 0x2000) ? (bits | 0xC000) : bits);
    colRelative = (word & 0x4000) != 0;
    rowRelative = (word & 0x8000) != 0;
    return true;
}

bool ColRelNegU::WriteToStream(BaseBinaryOutputStream* stream) const {
    // Masking drops the copied sign bits, which would otherwise be written as flags: -1 is 0xFFFF
    // and becomes 0x3FFF.
    const uint16_t bits = static_cast<uint16_t>(col) & 0x3FFF;
    return RirizoReruzu::WriteUShort(stream, withReferenceFlags(bits, colRelative, rowRelative));
}

bool ColElfU::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    col = word & 0x3FFF;
    fQuoted = (word & 0x4000) != 0;
    fRelative = (word & 0x8000) != 0;
    return true;
}

bool ColElfU::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, withReferenceFlags(col, fQuoted, fRelative));
}

bool SerRecord::ReadFromStream(BaseBinaryInputStream*) { return true; }

bool SerRecord::WriteToStream(BaseBinaryOutputStream*) const { return true; }

// The type byte goes first because a reader picks the value class from it.
bool SerRecord::WriteToStreamWithType(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, m_type) && WriteToStream(stream);
}

// Null makes the array's reader fail: without a known type the size of the value is unknown, and
// the next value cannot be found.
Ref<SerRecord> SerRecord::CreateForType(uint8_t type) {
    switch (type) {
        case 0x00: return make<SerNil>();
        case 0x01: return make<SerNum>();
        case 0x02: return make<SerStr>();
        case 0x04: return make<SerBool>();
        case 0x10: return make<SerErr>();
        default: return nullptr;
    }
}

// Eight bytes follow the type even here; leaving them unread would misplace the next value's type
// byte.
bool SerNil::ReadFromStream(BaseBinaryInputStream* stream) {
    m_unused1 = RirizoReruzu::ReadULongX(stream);
    m_unused2 = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool SerNil::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, m_unused1) && RirizoReruzu::WriteULong(stream, m_unused2);
}

bool SerNum::ReadFromStream(BaseBinaryInputStream* stream) {
    m_xnum = RirizoReruzu::ReadDoubleX(stream);
    return true;
}

bool SerNum::WriteToStream(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteDouble(stream, m_xnum); }

SerStr::SerStr() : SerRecord(0x02), m_psstring(String::create(std::u16string())) {}

bool SerStr::ReadFromStream(BaseBinaryInputStream* stream) {
    Ref<String> text = OfficeBinaryHelper::ReadLongUnicodeString(true, stream);
    // A failed read leaves an empty string, not null, as the constructor and Setstring do, so the
    // writer has a String to pass on.
    m_psstring = text ? text : String::create(std::u16string());
    return true;
}

bool SerStr::WriteToStream(BaseBinaryOutputStream* stream) const {
    return OfficeBinaryHelper::WriteLongUnicodeString(true, m_psstring.get(), false, stream);
}

void SerStr::Setstring(const String* value) {
    m_psstring = value ? String::create(value->view()) : String::create(std::u16string());
}

bool SerBool::ReadFromStream(BaseBinaryInputStream* stream) {
    m_f = RirizoReruzu::ReadBoolX(stream);
    m_reserved2 = RirizoReruzu::ReadByteX(stream);
    m_unused1 = RirizoReruzu::ReadUShortX(stream);
    m_unused2 = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool SerBool::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteBool(stream, m_f) && RirizoReruzu::WriteByte(stream, m_reserved2) &&
           RirizoReruzu::WriteUShort(stream, m_unused1) && RirizoReruzu::WriteULong(stream, m_unused2);
}

bool SerErr::ReadFromStream(BaseBinaryInputStream* stream) {
    m_err = RirizoReruzu::ReadByteX(stream);
    m_reserved2 = RirizoReruzu::ReadByteX(stream);
    m_unused1 = RirizoReruzu::ReadUShortX(stream);
    m_unused2 = RirizoReruzu::ReadULongX(stream);
    return true;
}

bool SerErr::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, m_err) && RirizoReruzu::WriteByte(stream, m_reserved2) &&
           RirizoReruzu::WriteUShort(stream, m_unused1) && RirizoReruzu::WriteULong(stream, m_unused2);
}

}  // namespace tsr
