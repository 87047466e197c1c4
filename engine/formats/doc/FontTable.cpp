/*
 * Converts font entries between their stored bytes and FontTableEntry objects for the string
 * table. On reading, ReadElement consumes the whole entry: the packed fixed part, the name, and
 * any units after the name's terminator. On writing, that work is divided: GetElementLength gives
 * the count, WriteElement puts out the fixed part, and WriteExtraData adds the units kept after
 * the name. These three must agree on the same byte layout, because the count written in front of
 * an entry is what ReadElement later uses to find its end.
 */
#include "engine/formats/doc/FontTable.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr uint8_t kFfidPitchMask = 0x03;
constexpr uint8_t kFfidTrueType = 0x04;
constexpr uint8_t kFfidFamilyShift = 4;
constexpr uint8_t kFfidFamilyMask = 0x07;

// An absent string and an empty one both count as 0, so the length and the writing below treat
// them alike.
uint32_t alternateUnitCount(const FontTableEntry* entry) {
    return entry->m_psAlternateUnits ? entry->m_psAlternateUnits->length() : 0;
}

}  // namespace

bool Panose::Read(BaseBinaryInputStream* stream) {
    // The list order is the byte order on file, and it must stay the same as the array in Write.
    for (uint8_t* field : {&bFamilyType, &bSerifStyle, &bWeight, &bProportion, &bContrast, &bStrokeVariation,
                           &bArmStyle, &bLetterform, &bMidline, &bHeight}) {
        *field = RirizoReruzu::ReadByteX(stream);
    }
    return true;
}

bool Panose::Write(BaseBinaryOutputStream* stream) const {
    const uint8_t bytes[10] = {bFamilyType,      bSerifStyle, bWeight,     bProportion, bContrast,
                               bStrokeVariation, bArmStyle,   bLetterform, bMidline,    bHeight};
    return RirizoReruzu::WriteData(stream, bytes, 0, sizeof bytes);
}

Ref<StringTableEntry> STTB_FontTable::ReadElement(BaseBinaryInputStream* stream, uint32_t count) {
    // A shorter count would take the rest of the fixed part out of the next entry.
    if (count < FontTableEntry::kFixedLength) return nullptr;
    Ref<FontTableEntry> entry = make<FontTableEntry>();
    // One byte packs three values. For example, 0x26 gives pitch 2 (bits 0-1), TrueType set (bit
    // 2) and family 2 (bits 4-6). Bits 3 and 7 are dropped.
    const uint8_t ffid = RirizoReruzu::ReadByteX(stream);
    entry->m_usPRQ = ffid & kFfidPitchMask;
    entry->m_bTrueType = (ffid & kFfidTrueType) != 0;
    entry->m_usFF = (ffid >> kFfidFamilyShift) & kFfidFamilyMask;
    entry->m_nWeight = RirizoReruzu::ReadShortX(stream);
    entry->m_cbChs = RirizoReruzu::ReadByteX(stream);
    entry->m_cbIxchSzAlt = RirizoReruzu::ReadByteX(stream);
    if (!entry->m_pPanose->Read(stream)) RirizoReruzu::RaiseReadError();
    std::array<uint8_t, FontTableEntry::kSignatureLength> signature{};
    RirizoReruzu::ReadData(stream, signature.data(), 0, uint32_t(signature.size()), true);
    entry->m_pFontSignature = signature;

    // The name and what follows it are read here, not by the table, to keep the units after the
    // first terminator.
    const uint32_t rest = count - FontTableEntry::kFixedLength;
    // Extended tables count units here, others count bytes. Not extended, a count of 51 leaves 12
    // bytes after the fixed part, which is 6 units: a five-letter name and its terminator.
    const uint32_t units = m_bExtended ? rest : rest / 2;
    if (units == 0) return entry;
    // Checked before the vector is sized, since the count comes from the file.
    if (2 * units > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    std::vector<char16_t> characters(units);
    RirizoReruzu::ReadTCharArray(stream, characters.data(), units, true);
    // The units A B 0 C 0 give the name "AB" and the alternate units C 0. Without a terminator the
    // whole run is the name. With the terminator last, m_psAlternateUnits stays null.
    const auto terminator = std::find(characters.begin(), characters.end(), u'\0');
    entry->m_psString = String::create(std::u16string(characters.begin(), terminator));
    if (terminator != characters.end() && terminator + 1 != characters.end())
        entry->m_psAlternateUnits = String::create(std::u16string(terminator + 1, characters.end()));
    return entry;
}

uint32_t STTB_FontTable::GetElementLength(StringTableEntry* entry, uint32_t length) {
    const uint32_t alternate = alternateUnitCount(static_cast<FontTableEntry*>(entry));
    // Not extended, the base already counts the terminator; extended, it counts none, so one is
    // added before alternate units.
    const uint32_t alternateField = m_bExtended ? (alternate ? alternate + 1 : 0) : 2 * alternate;
    // For 2 alternate units the added field is 4 bytes when not extended, and 3 units (separator
    // included) when extended.
    return STTB::GetElementLength(entry, length) + FontTableEntry::kFixedLength + alternateField;
}

bool STTB_FontTable::WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* base) {
    const FontTableEntry* entry = static_cast<FontTableEntry*>(base);
    const uint8_t ffid = uint8_t(((entry->m_usFF & kFfidFamilyMask) << kFfidFamilyShift) |
                                 (entry->m_bTrueType ? kFfidTrueType : 0) | (entry->m_usPRQ & kFfidPitchMask));
    const bool written = RirizoReruzu::WriteByte(stream, ffid) && RirizoReruzu::WriteShort(stream, entry->m_nWeight) &&
                         RirizoReruzu::WriteByte(stream, entry->m_cbChs) &&
                         RirizoReruzu::WriteByte(stream, entry->m_cbIxchSzAlt);
    if (!entry->m_pPanose->Write(stream)) RirizoReruzu::RaiseReadError();
    if (!written) return false;
    // The space is filled even without a signature, so that the name still starts 39 bytes into
    // the entry.
    if (!entry->m_pFontSignature) return stream->Pad(FontTableEntry::kSignatureLength);
    return RirizoReruzu::WriteData(stream, entry->m_pFontSignature->data(), 0, FontTableEntry::kSignatureLength);
}

bool STTB_FontTable::WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* base) {
    FontTableEntry* entry = static_cast<FontTableEntry*>(base);
    if (const uint32_t alternate = alternateUnitCount(entry)) {
        // This zero unit is the extra one GetElementLength counts for extended tables. It
        // separates the name from the alternate units, as ReadElement expects.
        if (m_bExtended && !RirizoReruzu::WriteUShort(stream, 0)) return false;
        if (!RirizoReruzu::WriteTCharArray(stream, entry->m_psAlternateUnits->data(), 0, alternate)) return false;
    }
    return STTB::WriteExtraData(stream, entry);
}

}  // namespace tsr
