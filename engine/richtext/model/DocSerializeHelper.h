#pragma once
// The context of the engine's own byte format (clipboard content and undo copies): whether the
// records are being read or written, and the cursor every record goes through. Clipboard data can
// come from other programs, so reading never trusts a count or a length: a field that would run
// past the end of the buffer, or a value no writer produces, raises "Read Error" and the whole
// conversion answers none.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/foundation/Object.h"

namespace tsr {

class FormatStyleBase;
class NamedStyle;
class String;

class DocSerializeHelper : public Object {
public:
    // Nodes nested deeper than this are refused: a reader of crafted data must not recurse
    // without bound. The writers' deepest trees (tables in cells in tables) stay far below it.
    static constexpr uint32_t kMaxNestingDepth = 64;

    // length: the number of bytes of the buffer the records are read from or written into.
    DocSerializeHelper(bool reading, uint32_t length) : m_bReading(reading), m_uiBufferLength(length) {}

    bool m_bReading;
    uint32_t m_uiBufferLength;
    // The number of nodes being read around the current one.
    uint32_t m_uiDepth = 0;
    // The layout of the node records. From kStyleNamesLayout a paragraph's and a run's style are
    // followed by the name and kind of the named style they are in; clipboard data says which
    // layout it holds, every other record is of layout 0.
    static constexpr uint16_t kStyleNamesLayout = 1;
    // From kMarkStyleLayout a paragraph's record ends with its mark's character style, when it
    // keeps one (a flag, then the style and its named style as a run's).
    static constexpr uint16_t kMarkStyleLayout = 2;
    uint16_t m_uiLayout = 0;
    // Reading: the style of that name and kind (NamedStyle::Kind) of the document the records are
    // read for; none leaves the style read without a named style.
    std::function<NamedStyle*(std::u16string_view name, uint8_t kind)> m_namedStyleOf;

    // The named-style fields after a style record in layouts that have them.
    uint32_t StyleNameLength(const FormatStyleBase* style) const;
    void WriteStyleName(uint8_t* buffer, uint32_t& offset, const FormatStyleBase* style) const;
    void ReadStyleName(const uint8_t* buffer, uint32_t& offset, FormatStyleBase* style) const;

    // Raises "Read Error".
    [[noreturn]] static void Fail();

    // Each reads at the offset and advances it; a field past the end raises "Read Error".
    uint8_t ReadUInt8(const uint8_t* buffer, uint32_t& offset) const;
    bool ReadFlag(const uint8_t* buffer, uint32_t& offset) const { return ReadUInt8(buffer, offset) != 0; }
    uint16_t ReadUInt16(const uint8_t* buffer, uint32_t& offset) const;
    uint32_t ReadUInt32(const uint8_t* buffer, uint32_t& offset) const;
    double ReadDouble(const uint8_t* buffer, uint32_t& offset) const;
    // The start of count bytes at the offset, which moves past them.
    const uint8_t* ReadBytes(const uint8_t* buffer, uint32_t& offset, uint32_t count) const;
    // Text stored as byteCount bytes of UTF-16 code units; an odd count raises "Read Error".
    std::u16string ReadCodeUnits(const uint8_t* buffer, uint32_t& offset, uint32_t byteCount) const;

    // Each writes at the offset and advances it. Buffers are sized from the records' lengths, so
    // running past the end is a fault of a record's GetLength; it raises rather than write outside.
    void WriteUInt8(uint8_t* buffer, uint32_t& offset, uint8_t value) const;
    void WriteFlag(uint8_t* buffer, uint32_t& offset, bool value) const { WriteUInt8(buffer, offset, value ? 1 : 0); }
    void WriteUInt16(uint8_t* buffer, uint32_t& offset, uint16_t value) const;
    void WriteUInt32(uint8_t* buffer, uint32_t& offset, uint32_t value) const;
    void WriteDouble(uint8_t* buffer, uint32_t& offset, double value) const;
    // The code units of text, 16-bit little-endian, without count or terminator.
    void WriteCodeUnits(uint8_t* buffer, uint32_t& offset, std::u16string_view text) const {
        for (char16_t unit : text) WriteUInt16(buffer, offset, unit);
    }
    // A count the format keeps in 16 bits; a larger one cannot be written.
    void WriteCount16(uint8_t* buffer, uint32_t& offset, uint32_t count) const;

    // An optional record: a presence byte, then the record when there is one.
    template <class Record>
    uint32_t OptionalRecordLength(Record* record) {
        return 1 + (record ? record->GetLength(this) : 0);
    }
    template <class Record>
    void WriteOptionalRecord(uint8_t* buffer, uint32_t& offset, Record* record) {
        WriteFlag(buffer, offset, record != nullptr);
        if (record) record->Write(buffer, offset, this);
    }

private:
    void requireRoom(uint32_t offset, uint32_t count) const;
    // The little-endian value of width bytes at the offset, which moves past them.
    uint64_t readLittleEndianField(const uint8_t* buffer, uint32_t& offset, uint32_t width) const;
};

}  // namespace tsr
