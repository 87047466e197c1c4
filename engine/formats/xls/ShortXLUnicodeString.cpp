/*
 * Keeps a short string in its file form, as a character count, a width flag and the raw character
 * bytes, and turns it into text or back only in GetString and SetString. A string that is read and
 * written again therefore keeps its width. The fields are public and can disagree, so writing and
 * text conversion each reconcile the count with the buffer.
 */
#include "engine/formats/xls/ShortXLUnicodeString.h"

#include <algorithm>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool ShortXLUnicodeString::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!stream) return false;
    uint8_t count = 0;
    uint8_t options = 0;
    if (!RirizoReruzu::ReadByte(stream, &count) || !RirizoReruzu::ReadByte(stream, &options))
        RirizoReruzu::RaiseReadError();
    cch = count;
    fHighByte = (options & 0x01) != 0;
    // Sized from a one-byte count, so at most 510 bytes; three wide characters take 6.
    rgb.assign(fHighByte ? 2u * count : count, 0);
    if (!rgb.empty()) RirizoReruzu::ReadData(stream, rgb.data(), 0, static_cast<uint32_t>(rgb.size()), true);
    return true;
}

// Computed from the count and not the buffer, to agree with WriteToStream: five wide characters
// give 12.
uint32_t ShortXLUnicodeString::GetDataLength() const { return 2u + (fHighByte ? 2u * cch : cch); }

bool ShortXLUnicodeString::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteByte(stream, cch) || !RirizoReruzu::WriteByte(stream, fHighByte ? 1 : 0)) return false;
    // Exactly the bytes the count announces, whatever the buffer holds.
    const uint32_t size = fHighByte ? 2u * cch : cch;
    // A longer buffer is cut and a shorter one padded with zeros: count 4 over three 8-bit
    // characters writes those three and a zero byte.
    std::vector<uint8_t> bytes(rgb.begin(), rgb.begin() + std::min<size_t>(rgb.size(), size));
    bytes.resize(size, 0);
    return size == 0 || RirizoReruzu::WriteData(stream, bytes.data(), 0, size);
}

Ref<String> ShortXLUnicodeString::GetString() const {
    // The characters the buffer holds, however many the count announces.
    LittleEndianReader characters(rgb);
    std::u16string text;
    characters.ReadCharacters(std::min<uint32_t>(cch, characters.GetLength() / (fHighByte ? 2 : 1)), fHighByte, &text);
    return String::create(std::move(text));
}

void ShortXLUnicodeString::SetString(const String* string) {
    const std::u16string empty;
    const std::u16string& units = string ? string->u16() : empty;
    size_t count = std::min<size_t>(units.size(), 255);
    // Only a cut can split a pair: with 300 units and a high surrogate at index 254, the count
    // drops to 254.
    if (count < units.size() && count > 0 && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
    rgb.clear();
    LittleEndianAppender(rgb).AppendCharacters(std::u16string_view(units).substr(0, count), true);
    fHighByte = true;
    cch = static_cast<uint8_t>(count);
}

Ref<XLSRecord> ShortXLUnicodeString::CreateObject() const { return make<ShortXLUnicodeString>(); }

void ShortXLUnicodeString::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const ShortXLUnicodeString>(other)) {
        cch = o->cch;
        fHighByte = o->fHighByte;
        rgb = o->rgb;
    }
}

// Compares the stored form, so the same text held in 8-bit and in 16-bit characters does not
// match.
bool ShortXLUnicodeString::Match(const XLSRecord* other) const {
    const auto* o = cast<const ShortXLUnicodeString>(other);
    return o && cch == o->cch && fHighByte == o->fHighByte && rgb == o->rgb;
}

}  // namespace tsr
