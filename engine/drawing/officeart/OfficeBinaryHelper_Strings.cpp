// The counted strings of the workbook format's records and the UTF-16 writer of shape names.
#include <memory>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// The largest numbers that a one-byte and a two-byte count can hold. The length functions and the
// writers cut with the same limits, so both see the same characters.
constexpr uint32_t kShortBiffStringLimit = 0xFF;
constexpr uint32_t kLongBiffStringLimit = 0xFFFF;

// The first characters of text that a count of limit can announce; a high surrogate whose partner
// would be cut off goes too.
std::u16string_view countedBiffCharacters(const String* text, uint32_t limit) {
    // A null text counts as an empty one, so the callers need no check of their own.
    if (!text) return {};
    std::u16string_view units = text->view();
    if (units.size() <= limit) return units;
    size_t cut = limit;
    // The mask keeps the top six bits, which match for 0xD800 to 0xDBFF. With 300 units and a
    // limit of 255, a high surrogate at index 254 would lose its partner, so 254 units are kept.
    if (cut > 0 && (units[cut - 1] & 0xFC00) == 0xD800) --cut;
    return units.substr(0, cut);
}

// One unit decides for the whole string: "é" (0xE9) still fits 8 bits, while a single "€" (0x20AC)
// makes every character take two bytes.
bool biffCharactersNeed16Bits(std::u16string_view units, bool force16Bit) {
    if (force16Bit) return true;
    for (char16_t unit : units)
        if (unit >= 0x100) return true;
    return false;
}

uint32_t biffCharacterBytes(std::u16string_view units, bool force16Bit) {
    return uint32_t(units.size()) * (biffCharactersNeed16Bits(units, force16Bit) ? 2 : 1);
}

// Stops at the first write that fails; what was written before it stays in the stream.
bool writeBiffCharacters(std::u16string_view units, bool sixteenBit, BaseBinaryOutputStream* stream) {
    for (char16_t unit : units) {
        const bool written =
            sixteenBit ? RirizoReruzu::WriteWord(stream, unit) : RirizoReruzu::WriteByte(stream, uint8_t(unit & 0xFF));
        if (!written) return false;
    }
    return true;
}

bool writeBiffFlagsAndCharacters(std::u16string_view units, bool force16Bit, BaseBinaryOutputStream* stream) {
    // Decided once and used for both the flag byte and the characters, because a reader takes the
    // width from bit 0 of that byte.
    const bool sixteenBit = biffCharactersNeed16Bits(units, force16Bit);
    return RirizoReruzu::WriteByte(stream, sixteenBit ? 1 : 0) && writeBiffCharacters(units, sixteenBit, stream);
}

// The count (one byte, or two when long), then the flags and characters or the bare bytes.
bool writeCountedBiffString(bool withFlags, std::u16string_view units, bool force16Bit, bool isLong,
                            BaseBinaryOutputStream* stream) {
    // The count is in UTF-16 units, not bytes: "€uro" is announced as 4 and followed by 8 bytes of
    // characters. The narrowing casts lose nothing because the callers have already cut the text
    // to the limit.
    const bool counted = isLong ? RirizoReruzu::WriteWord(stream, uint16_t(units.size()))
                                : RirizoReruzu::WriteByte(stream, uint8_t(units.size()));
    if (!counted) return false;
    return withFlags ? writeBiffFlagsAndCharacters(units, force16Bit, stream)
                     : writeBiffCharacters(units, false, stream);
}

// Checks only and consumes nothing. The 64-bit count lets callers pass a doubled or summed length
// that would wrap in 32 bits.
void requireBiffBytes(BaseBinaryInputStream* stream, uint64_t count) {
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
}

}  // namespace

// "Ab" at offset 0 with terminate writes 41 00 62 00 00 00 and answers 6. A null text writes no
// units, but still the zero if asked.
uint32_t OfficeBinaryHelper::UnicodeStringToData(const String* text, uint8_t* buffer, uint32_t offset, bool terminate) {
    auto put = [&](char16_t unit) {
        buffer[offset++] = uint8_t(unit & 0xFF);
        buffer[offset++] = uint8_t(unit >> 8);
    };
    if (text)
        for (char16_t unit : text->view()) put(unit);
    if (terminate) put(0);
    return offset;
}

uint32_t OfficeBinaryHelper::GetUnicodeStringByteLength(const String* text, bool force16Bit) {
    // Characters only, without count or flag byte, and with no cut to a limit.
    return biffCharacterBytes(text ? text->view() : std::u16string_view(), force16Bit);
}

uint32_t OfficeBinaryHelper::GetShortUnicodeStringByteLength(bool withFlags, const String* text, bool force16Bit) {
    // The addition is the one-byte count plus the flag byte if there is one: "abc" with flags
    // takes 3 + 2 = 5 bytes, or 8 when forced to 16 bits.
    return biffCharacterBytes(countedBiffCharacters(text, kShortBiffStringLimit), force16Bit) + (withFlags ? 2 : 1);
}

uint32_t OfficeBinaryHelper::GetLongUnicodeStringByteLength(bool withFlags, const String* text, bool force16Bit) {
    // As in the short form, but the count takes two bytes.
    return biffCharacterBytes(countedBiffCharacters(text, kLongBiffStringLimit), force16Bit) + (withFlags ? 3 : 2);
}

Ref<String> OfficeBinaryHelper::ReadShortUnicodeString(bool withFlags, BaseBinaryInputStream* stream) {
    const uint32_t count = RirizoReruzu::ReadByteX(stream);
    // A string without a flag byte is read with flags 0: one byte per character, no runs and no
    // extended data.
    return withFlags ? ReadBiff8UnicodeStringOfLength(stream, count)
                     : ReadUnicodeStringWithLengthAndOptions(stream, count, 0);
}

Ref<String> OfficeBinaryHelper::ReadLongUnicodeString(bool withFlags, BaseBinaryInputStream* stream) {
    const uint32_t count = RirizoReruzu::ReadWordX(stream);
    return withFlags ? ReadBiff8UnicodeStringOfLength(stream, count)
                     : ReadUnicodeStringWithLengthAndOptions(stream, count, 0);
}

Ref<String> OfficeBinaryHelper::ReadBiff8UnicodeStringOfLength(BaseBinaryInputStream* stream, uint32_t count) {
    const uint8_t flags = RirizoReruzu::ReadByteX(stream);
    return ReadUnicodeStringWithLengthAndOptions(stream, count, flags);
}

Ref<String> OfficeBinaryHelper::ReadUnicodeStringWithLengthAndOptions(BaseBinaryInputStream* stream, uint32_t count,
                                                                      uint8_t flags) {
    // Both sizes stand before the characters, runs first, so the order of these two reads is
    // fixed. Flags 0x0D announce runs, extended data and 16-bit characters at once.
    const uint32_t runs = (flags & 0x08) ? RirizoReruzu::ReadWordX(stream) : 0;
    const uint32_t extended = (flags & 0x04) ? RirizoReruzu::ReadDWordX(stream) : 0;
    const bool sixteenBit = flags & 0x01;
    const uint64_t byteCount = uint64_t(count) * (sixteenBit ? 2 : 1);
    // Checked before the buffer is made, so a count from the file never sizes more than it holds.
    requireBiffBytes(stream, byteCount);
    Ref<String> text;
    // No early return here: an empty string can still announce runs or extended data, which have
    // to be skipped below.
    if (byteCount == 0) {
        text = String::literal(u"");
    } else {
        std::unique_ptr<uint8_t, FreeDeleter> bytes(static_cast<uint8_t*>(SafeMalloc(size_t(byteCount))));
        RirizoReruzu::ReadData(stream, bytes.get(), 0, uint32_t(byteCount), true);
        if (sixteenBit) {
            text = CompoundFileHelper::newStringWithLMUnicodeBytes(bytes.get(), 0, uint32_t(byteCount));
        } else {
            // Each byte widens to one unit, so 0xE9 becomes U+00E9.
            std::u16string units(bytes.get(), bytes.get() + byteCount);
            text = String::create(std::move(units));
        }
    }
    // A run takes four bytes: 2 runs and 10 extended bytes make 18. Summed in 64 bits because a
    // large extended size plus the runs could wrap.
    const uint64_t trailing = 4 * uint64_t(runs) + extended;
    requireBiffBytes(stream, trailing);
    // Leaves the stream just behind the whole string, where the caller's next field begins.
    stream->Skip(uint32_t(trailing));
    return text;
}

bool OfficeBinaryHelper::WriteShortUnicodeString(bool withFlags, const String* text, bool force16Bit,
                                                 BaseBinaryOutputStream* stream) {
    // A null text is written as an empty string with count 0, and its flag byte still follows when
    // asked for.
    return writeCountedBiffString(withFlags, countedBiffCharacters(text, kShortBiffStringLimit), force16Bit, false,
                                  stream);
}

bool OfficeBinaryHelper::WriteLongUnicodeString(bool withFlags, const String* text, bool force16Bit,
                                                BaseBinaryOutputStream* stream) {
    return writeCountedBiffString(withFlags, countedBiffCharacters(text, kLongBiffStringLimit), force16Bit, true,
                                  stream);
}

bool OfficeBinaryHelper::WriteUnicodeStringWithFlags(const String* text, bool force16Bit,
                                                     BaseBinaryOutputStream* stream) {
    // Writes no count and cuts nothing, so announcing the length is left to the caller.
    return writeBiffFlagsAndCharacters(text ? text->view() : std::u16string_view(), force16Bit, stream);
}

bool OfficeBinaryHelper::WriteASCIIString(const String* text, BaseBinaryOutputStream* stream) {
    // Neither count, flags nor terminator are written; a null text writes nothing and answers
    // true.
    return writeBiffCharacters(text ? text->view() : std::u16string_view(), false, stream);
}

}  // namespace tsr
