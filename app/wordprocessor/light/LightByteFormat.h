#pragma once
// The byte form in which selections of the light model travel through the pasteboard (and in
// which the spreadsheet puts copied cells): little-endian integers packed without padding, texts as
// counted UTF-16 code units, no magic, no total length. The format trusts its counts, so the
// reader checks every count against the bytes that are left: short or crafted data makes a read
// fail instead of running past the data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"

namespace tsr {

// The pasteboard type of the light format.
inline constexpr std::u16string_view kLightPasteboardType = u"com.veltrane.scrivel.1";
// The version every container form is written with.
inline constexpr uint32_t kLightFormatVersion = 1;
// Each level of nested tables costs a few dozen bytes: without a bound, a small paste could nest
// deep enough to exhaust the stack in the reader, the tree walks or layout.
inline constexpr int32_t kLightMaximumTableDepth = 64;
// As many pixels as the picture decoder allows one picture.
inline constexpr uint64_t kLightPastedPixelBudget = uint64_t(64) << 20;
// Kinds of the entries of a container form and of a paragraph record.
inline constexpr uint32_t kLightParagraphKind = 0;
inline constexpr uint32_t kLightTableKind = 1;
inline constexpr uint32_t kLightTextBlockKind = 0;
inline constexpr uint32_t kLightImageBlockKind = 1;
// A text block that is a slide-number field: bit 8 of its character-style record's flags. Readers
// before it look at the flags' low byte alone, so they read such a block as the number's text, and
// a record without it (every record written before) reads as no field.
inline constexpr uint32_t kLightSlideNumberFieldFlag = 0x100;
// What a block is takes bits 8 to 15 of the flags.
inline constexpr uint32_t kLightBlockFlagsMask = 0xFF00;
// A style that keeps the face its file named (StyleObject::fileFontName): bits 16 to 31 of its
// record's flags number that name, from 1, in the face list that follows the outermost form (u32
// count, then each name as a u32 length and its UTF-16 code units). Readers before it look at the
// flags' low byte alone and stop at the form's end, so they read the index's face; a record whose
// bits are 0 (every record written before), or that numbers a name the list lacks, keeps no name.
// A form with no such style is written without the list.
inline constexpr uint32_t kLightFileFaceNumberShift = 16;
inline constexpr uint32_t kLightMostFileFaces = 0xFFFF;

class MutableArray;
class StyleChange;

// Read selections as the editor can paste them. The format holds cells of nothing and tables of
// no rows, which the editor never makes: the caret, and the undo of a paste, find their places in
// a cell through its paragraphs and lost their way in them. Every cell is given an empty paragraph
// at least, and rows of no cells and tables of no rows are taken out.
void PrepareLightObjectsForPaste(MutableArray* objects);

// A read position that knows where the bytes end. Every read answers false, and changes nothing,
// when fewer bytes are left than it needs.
class LightByteReader {
public:
    LightByteReader(const uint8_t* bytes, size_t length) : m_at(bytes), m_end(bytes + length) {}

    size_t remaining() const { return size_t(m_end - m_at); }
    bool readU8(uint8_t& value) {
        if (remaining() < 1) return false;
        value = *m_at++;
        return true;
    }
    bool readU16(uint16_t& value) {
        if (remaining() < 2) return false;
        value = uint16_t(m_at[0] | (m_at[1] << 8));
        m_at += 2;
        return true;
    }
    bool readU32(uint32_t& value) {
        if (remaining() < 4) return false;
        value = uint32_t(m_at[0]) | (uint32_t(m_at[1]) << 8) | (uint32_t(m_at[2]) << 16) | (uint32_t(m_at[3]) << 24);
        m_at += 4;
        return true;
    }
    bool readI32(int32_t& value) {
        uint32_t bits = 0;
        if (!readU32(bits)) return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // The next length bytes, in place.
    bool readBytes(size_t length, const uint8_t*& bytes) {
        if (remaining() < length) return false;
        bytes = m_at;
        m_at += length;
        return true;
    }
    bool skip(size_t length) {
        const uint8_t* ignored = nullptr;
        return readBytes(length, ignored);
    }

    // How many tables the reader is inside.
    int32_t tableDepth = 0;
    // The pixels the pictures of one read may still hold all together: the decoder bounds each
    // picture, and this bounds how many such pictures a small paste can make the reader keep.
    uint64_t picturePixelsLeft = kLightPastedPixelBudget;
    // The styles read whose records number a file's face name, with the number: the names follow
    // the outermost form, so they are given once it has been read. The blocks of the list read
    // hold the styles.
    std::vector<std::pair<StyleChange*, uint32_t>> fileFaceNumbers;

private:
    const uint8_t* m_at;
    const uint8_t* m_end;
};

inline void writeLightU8(uint8_t*& cursor, uint8_t value) { *cursor++ = value; }
inline void writeLightU16(uint8_t*& cursor, uint16_t value) {
    cursor[0] = uint8_t(value);
    cursor[1] = uint8_t(value >> 8);
    cursor += 2;
}
inline void writeLightU32(uint8_t*& cursor, uint32_t value) {
    cursor[0] = uint8_t(value);
    cursor[1] = uint8_t(value >> 8);
    cursor[2] = uint8_t(value >> 16);
    cursor[3] = uint8_t(value >> 24);
    cursor += 4;
}
inline void writeLightI32(uint8_t*& cursor, int32_t value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeLightU32(cursor, bits);
}

// While one is alive on a thread, each picture block's PNG is encoded once: the length pass and
// the writing pass then use the same bytes.
class LightFormatWriteSession {
public:
    LightFormatWriteSession();
    ~LightFormatWriteSession();
    LightFormatWriteSession(const LightFormatWriteSession&) = delete;
    LightFormatWriteSession& operator=(const LightFormatWriteSession&) = delete;

    struct Encodings;

private:
    std::unique_ptr<Encodings> m_encodings;
    Encodings* m_previous;
};

class DocumentObjectContainer;
class Table;
class TableRow;

// The container form of a container holding one table, written a row at a time: the bytes
// dataFromDocumentObjects writes for the container and the table alone once the table's rows are
// the rows given to writeRow, in order. A caller with many rows of the same shape (a worksheet's
// copied block) fills one row again for each and never holds the whole table as objects. The
// table's own header is read from the table as it is, whatever rows it holds.
class LightTableRowWriter {
public:
    // The container (never null) holds the table; rowCount rows follow.
    LightTableRowWriter(const DocumentObjectContainer* container, const Table* table, uint32_t rowCount);
    ~LightTableRowWriter();
    LightTableRowWriter(const LightTableRowWriter&) = delete;
    LightTableRowWriter& operator=(const LightTableRowWriter&) = delete;

    void writeRow(const TableRow* row);
    // A row whose cells each hold one paragraph of one text block, written with the blocks' texts
    // taken from texts, one a cell in order, in place of those the blocks hold: writeRow's bytes
    // once each block was given its text. A caller filling one row again for every row of a
    // large block so copies no cell's text into its block, and the row is walked once. A row of
    // another shape, or a count of texts that is not its cells', makes finish answer none.
    void writeRowWithTexts(const TableRow* row, std::span<const std::u16string_view> texts);
    // None when the rows written are not the count announced, or the form would pass 4 GB.
    Ref<Data> finish();

private:
    // Room for every row taken once the first is known, instead of the vector's doublings.
    void reserveFromFirstRow(uint64_t rowLength);
    // Room for a row of length bytes at the end of the form; none when the form would pass 4 GB
    // or the room cannot be had.
    uint8_t* grow(uint64_t length);

    LightFormatWriteSession m_session;
    const DocumentObjectContainer* m_container;
    std::vector<uint8_t> m_bytes;
    uint32_t m_rowCount;
    uint32_t m_rowsWritten = 0;
    bool m_failed = false;
};

}  // namespace tsr
