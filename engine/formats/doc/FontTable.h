#pragma once
// The font table: a string table whose entries are the fonts that character properties and
// style defaults name by index (ftc). Each entry's element data is a fixed part of 39 bytes
// (family and pitch, weight, character set, alternate-name index, PANOSE, font signature) before
// the name; files carry it not extended, its count field the bytes of fixed part, name,
// terminator and any alternate name.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/formats/doc/STTB.h"

namespace tsr {

class Panose : public Object {
public:
    Panose() = default;  // init

    // Ten bytes in field order; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    uint8_t bFamilyType = 2;
    uint8_t bSerifStyle = 0;
    uint8_t bWeight = 0;
    uint8_t bProportion = 0;
    uint8_t bContrast = 0;
    uint8_t bStrokeVariation = 0;
    uint8_t bArmStyle = 0;
    uint8_t bLetterform = 0;
    uint8_t bMidline = 0;
    uint8_t bHeight = 0;
};

class FontTableEntry : public StringTableEntry {
public:
    static constexpr uint32_t kFixedLength = 39;
    static constexpr uint32_t kSignatureLength = 24;

    FontTableEntry() = default;  // init

    uint16_t m_usPRQ = 0;  // pitch request, 2 bits
    bool m_bTrueType = false;
    uint16_t m_usFF = 0;  // family, 3 bits
    int16_t m_nWeight = 0;
    uint8_t m_cbChs = 0;  // character set
    uint8_t m_cbIxchSzAlt = 0;  // where the alternate name starts, in units from the name's start
    Ref<Panose> m_pPanose = make<Panose>();
    // Absent in a new entry; one without writes 24 zero bytes.
    std::optional<std::array<uint8_t, kSignatureLength>> m_pFontSignature;
    // The units after the name's terminator, as read (the alternate name and its terminator), so
    // that ixchSzAlt still points at a name when the entry is written back. None when there were
    // none.
    Ref<String> m_psAlternateUnits;
};

class STTB_FontTable : public STTB {
public:
    // Reads the fixed part, then the name and whatever follows its terminator. None (the table's
    // read fails) when the count cannot hold the fixed part.
    Ref<StringTableEntry> ReadElement(BaseBinaryInputStream* stream, uint32_t count) override;
    uint32_t GetElementLength(StringTableEntry* entry, uint32_t length) override;
    // The fixed part, before the name.
    bool WriteElement(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;
    // Comes right after the name and its terminator: the alternate units first, which the count
    // covers, then the entry's extra data.
    bool WriteExtraData(BaseBinaryOutputStream* stream, StringTableEntry* entry) override;

    FontTableEntry* FontAt(uint32_t index) const { return static_cast<FontTableEntry*>(EntryAt(index)); }
};

}  // namespace tsr
