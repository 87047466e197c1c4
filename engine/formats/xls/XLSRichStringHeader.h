#pragma once
// Where a rich extended string ends. Every entry of the shared-string table has this form, and so
// do the strings of a few other records: a 16-bit character count, an option byte, a run count and
// a phonetic block's size when the options call for them, the characters (8 or 16 bits each), then
// 4 bytes for each formatting run and the phonetic block. Reading the table, carrying an entry on
// across CONTINUE records and splitting the table when it is written all depend on that length;
// it is worked out here and nowhere else.
#include <cstdint>

#include "engine/foundation/LittleEndian.h"

namespace tsr {

struct XLSRichStringHeader {
    // The bits of the option byte.
    static constexpr uint8_t kWideCharacters = 0x01;
    static constexpr uint8_t kPhonetic = 0x04;
    static constexpr uint8_t kRichText = 0x08;

    uint32_t count = 0;
    uint8_t options = 0;
    uint16_t runs = 0;  // 0 unless the options say there are runs
    uint32_t phoneticSize = 0;  // 0 unless the options say there is a phonetic block

    // The run count and phonetic size fields, between the option byte and the characters.
    static uint32_t FieldsLength(uint8_t options) {
        return ((options & kRichText) ? 2 : 0) + ((options & kPhonetic) ? 4 : 0);
    }
    // A whole entry's header: the count, the option byte and those fields.
    static uint32_t Length(uint8_t options) { return 3 + FieldsLength(options); }

    // The fields that follow an option byte (the count is not stored in front of it), from offset
    // on. A field that does not lie wholly inside the bytes reads as 0; HasAt(offset,
    // FieldsLength(options)) tells whether they are all there.
    static XLSRichStringHeader ReadFieldsAt(const LittleEndianReader& bytes, uint64_t offset, uint32_t count,
                                            uint8_t options) {
        XLSRichStringHeader header;
        header.count = count;
        header.options = options;
        if (options & kRichText) {
            header.runs = bytes.WordAt(offset);
            offset += 2;
        }
        if (options & kPhonetic) header.phoneticSize = bytes.DWordAt(offset);
        return header;
    }
    // The header of the entry at offset, fields that are not all there reading as 0 as above.
    static XLSRichStringHeader ReadAt(const LittleEndianReader& bytes, uint64_t offset) {
        const uint8_t options = bytes.ByteAt(offset + 2);
        return ReadFieldsAt(bytes, offset + 3, bytes.WordAt(offset), options);
    }

    bool IsWide() const { return (options & kWideCharacters) != 0; }
    uint64_t CharactersLength() const { return static_cast<uint64_t>(count) * (IsWide() ? 2 : 1); }
    // The runs and the phonetic block after the characters.
    uint64_t TrailerLength() const {
        return ((options & kRichText) ? 4ull * runs : 0) + ((options & kPhonetic) ? phoneticSize : 0);
    }
    // From the byte after the option byte to the end of the phonetic block.
    uint64_t LengthAfterOptions() const { return FieldsLength(options) + CharactersLength() + TrailerLength(); }
    // The whole entry, header included.
    uint64_t EntryLength() const { return 3 + LengthAfterOptions(); }
};

}  // namespace tsr
