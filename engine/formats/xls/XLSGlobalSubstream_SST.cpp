// The shared string table of the globals: read from an SST record and the Continue records that
// carry its rest into one flat table, looked up by an offset per string, added to, and written
// back split over records again with a fresh EXTSST index.
#include <algorithm>

#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// Option bits of a table entry.
constexpr uint8_t kSSTWide = 0x01;
constexpr uint8_t kSSTExtended = 0x04;
constexpr uint8_t kSSTRich = 0x08;

// Where the table's counts end and its first entry starts.
constexpr uint32_t kSSTHeadSize = 8;
// The split rules of the written table: a record takes string bytes up to this position, and a
// string starts a record of its own when fewer bytes than this would be left of it.
constexpr uint32_t kSSTRecordLimit = 8223;
constexpr uint32_t kSSTMinimumPiece = 9;
constexpr uint32_t kSSTContinuePiece = 8222;
// An EXTSST body holds its bucket size and 8 bytes an entry within one record.
constexpr uint32_t kExtSSTMaxEntries = (kMaxXLSRecordData - 2) / 8;

uint32_t sstEntryHeadSize(uint8_t options) {
    return 3 + ((options & kSSTRich) ? 2 : 0) + ((options & kSSTExtended) ? 4 : 0);
}

void appendSSTBytes(std::vector<uint8_t>& table, const uint8_t* bytes, size_t count) {
    if (count > 0) table.insert(table.end(), bytes, bytes + count);
}

// The fields of the head of the entry at offset at; 0 for those it does not have.
uint32_t sstEntryRuns(const LittleEndianReader& table, uint64_t at) {
    return (table.ByteAt(at + 2) & kSSTRich) ? table.WordAt(at + 3) : 0;
}
uint32_t sstEntryExtended(const LittleEndianReader& table, uint64_t at) {
    const uint8_t options = table.ByteAt(at + 2);
    return (options & kSSTExtended) ? table.DWordAt(at + ((options & kSSTRich) ? 5 : 3)) : 0;
}

uint64_t sstEntryLengthOf(uint32_t characters, uint8_t options, uint32_t runs, uint32_t extended) {
    uint64_t length = (options & kSSTExtended) ? uint64_t{extended} + 7 : 3;
    if (options & kSSTRich) length += 4 * uint64_t{runs} + 2;
    return length + ((options & kSSTWide) ? 2 * uint64_t{characters} : characters);
}

// The whole length of the entry at offset at; 0 when its head does not lie wholly in the table.
uint64_t sstEntryLengthAt(const LittleEndianReader& table, uint64_t at) {
    if (!table.HasAt(at, 3)) return 0;
    const uint8_t options = table.ByteAt(at + 2);
    if (!table.HasAt(at, sstEntryHeadSize(options))) return 0;
    return sstEntryLengthOf(table.WordAt(at), options, sstEntryRuns(table, at), sstEntryExtended(table, at));
}

}  // namespace

uint32_t XLSGlobalSubstream::GetSSTEntryLengthEx(uint32_t characters, uint8_t options, uint32_t runs,
                                                 uint32_t extended) {
    return static_cast<uint32_t>(std::min<uint64_t>(sstEntryLengthOf(characters, options, runs, extended), 0xFFFFFFFF));
}

uint32_t XLSGlobalSubstream::GetSSTEntryLength(uint32_t offset) const {
    return static_cast<uint32_t>(std::min<uint64_t>(sstEntryLengthAt(LittleEndianReader(m_sst), offset), 0xFFFFFFFF));
}

uint32_t XLSGlobalSubstream::GetNumSSTStrings() const { return LittleEndianReader(m_sst).DWordAt(4); }

void XLSGlobalSubstream::GenerateSSTLookupTable() {
    if (m_sst.size() < kSSTHeadSize) m_sst.resize(kSSTHeadSize, 0);
    // The count comes from the file: the table grows with the entries it really holds.
    m_pSSTOffsets.clear();
    const uint32_t unique = GetNumSSTStrings();
    const uint64_t size = m_sst.size();
    for (uint64_t at = kSSTHeadSize; m_pSSTOffsets.size() < unique && at < size;) {
        const uint32_t length = GetSSTEntryLength(static_cast<uint32_t>(at));
        if (length == 0 || at + length > size) break;
        m_pSSTOffsets.push_back(static_cast<uint32_t>(at));
        at += length;
    }
}

uint32_t XLSGlobalSubstream::GetSSTEntriesEnd() const {
    if (m_pSSTOffsets.empty()) return kSSTHeadSize;
    return m_pSSTOffsets.back() + GetSSTEntryLength(m_pSSTOffsets.back());
}

uint32_t XLSGlobalSubstream::AddSSTString(const String* string) {
    if (m_sst.size() < kSSTHeadSize) GenerateSSTLookupTable();
    // A table whose counts or bytes go beyond its whole entries (a file cut short) is brought back
    // to them first, so that the new entry is the one its index names to any reader.
    const uint32_t present = static_cast<uint32_t>(m_pSSTOffsets.size());
    const uint32_t end = GetSSTEntriesEnd();
    LittleEndianAppender table(m_sst);
    if (GetNumSSTStrings() != present || m_sst.size() != end) {
        m_sst.resize(end);
        table.PutDWordAt(4, present);
    }
    // The count field holds 16 bits: a longer text keeps the characters it can count.
    std::u16string_view units = string ? string->view() : std::u16string_view();
    units = units.substr(0, std::min<size_t>(units.size(), 0xFFFF));
    const bool wide = std::any_of(units.begin(), units.end(), [](char16_t c) { return c >= 0x100; });
    const uint32_t offset = static_cast<uint32_t>(m_sst.size());
    table.AppendWord(static_cast<uint16_t>(units.size()));
    table.AppendByte(wide ? kSSTWide : 0);
    table.AppendCharacters(units, wide);
    const LittleEndianReader counts(m_sst);
    table.PutDWordAt(0, counts.DWordAt(0) + 1);
    table.PutDWordAt(4, present + 1);
    m_pSSTOffsets.push_back(offset);
    return present;
}

Ref<String> XLSGlobalSubstream::GetSSTString(uint32_t index) const {
    if (index >= m_pSSTOffsets.size() || index >= GetNumSSTStrings()) return nullptr;
    const uint32_t offset = m_pSSTOffsets[index];
    MemoryInputStream entry(m_sst.data() + offset, GetSSTEntryLength(offset));
    try {
        return OfficeBinaryHelper::ReadLongUnicodeString(true, &entry);
    } catch (const Exception&) {
        return nullptr;
    }
}

// --- reading -----------------------------------------------------------------------------------

namespace {

// The table is read one Continue record at a time; this walks it and joins each piece.
class SSTContinueJoiner {
public:
    explicit SSTContinueJoiner(std::vector<uint8_t>& table) : m_table(table) {}

    void Join(const uint8_t* piece, uint32_t length) {
        if (WalkWholeEntries()) return appendSSTBytes(m_table, piece, length);
        // The head of the entry the table ends inside.
        const LittleEndianReader table(m_table);
        const uint64_t present = m_table.size() - m_uiPosition;
        const uint8_t options = table.ByteAt(uint64_t{m_uiPosition} + 2);
        const uint32_t head = sstEntryHeadSize(options);
        // A piece that goes on inside the entry's head, its formatting runs or its extended data
        // follows directly; one that goes on inside its characters starts with their width.
        if (present < 3 || present < head) return appendSSTBytes(m_table, piece, length);
        const uint32_t characters = table.WordAt(m_uiPosition);
        const uint32_t width = (options & kSSTWide) ? 2 : 1;
        if (present >= head + uint64_t{characters} * width || length == 0)
            return appendSSTBytes(m_table, piece, length);
        if (piece[0] == options) return appendSSTBytes(m_table, piece + 1, length - 1);
        Rebuild(piece, length, options, head, characters);
    }

private:
    // Walks from the running position; true when the counted entries are all whole or the last
    // ends with the table, else the position is left at the entry the table ends inside.
    bool WalkWholeEntries() {
        const LittleEndianReader table(m_table);
        const uint32_t unique = table.DWordAt(4);
        for (;;) {
            if (m_uiComplete >= unique || m_uiPosition >= m_table.size()) return true;
            const uint64_t at = m_uiPosition;
            const uint64_t length = sstEntryLengthAt(table, at);
            if (length == 0 || !table.HasAt(at, length)) return false;
            m_uiPosition = static_cast<uint32_t>(at + length);
            ++m_uiComplete;
        }
    }

    // The piece goes on in the other character width: the entry is made again in the wider one,
    // its characters so far and the piece's together, then the runs and extended data the piece
    // holds after them.
    void Rebuild(const uint8_t* piece, uint32_t length, uint8_t options, uint32_t head, uint32_t characters) {
        const LittleEndianReader table(m_table);
        const uint8_t pieceOptions = piece[0];
        const bool wasWide = (options & kSSTWide) != 0;
        const bool pieceWide = (pieceOptions & kSSTWide) != 0;
        const bool wide = wasWide || pieceWide;
        const uint8_t joined = static_cast<uint8_t>((wide ? kSSTWide : 0) | ((options | pieceOptions) & kSSTExtended) |
                                                    ((options | pieceOptions) & kSSTRich));
        const uint32_t runs = sstEntryRuns(table, m_uiPosition);
        const uint32_t extended = sstEntryExtended(table, m_uiPosition);

        std::vector<uint8_t> entry;
        LittleEndianAppender out(entry);
        out.AppendWord(static_cast<uint16_t>(characters));
        out.AppendByte(joined);
        if (joined & kSSTRich) out.AppendWord(static_cast<uint16_t>(runs));
        if (joined & kSSTExtended) out.AppendDWord(extended);
        auto appendCharacter = [&](uint16_t unit) {
            if (wide) {
                out.AppendWord(unit);
            } else {
                out.AppendByte(static_cast<uint8_t>(unit));
            }
        };
        const uint32_t tableWidth = wasWide ? 2 : 1;
        const uint32_t inTable = static_cast<uint32_t>((m_table.size() - m_uiPosition - head) / tableWidth);
        const uint64_t charactersAt = uint64_t{m_uiPosition} + head;
        for (uint32_t i = 0; i < inTable; ++i)
            appendCharacter(wasWide ? table.WordAt(charactersAt + 2 * i) : table.ByteAt(charactersAt + i));
        const LittleEndianReader rest(piece, length);
        const uint32_t pieceWidth = pieceWide ? 2 : 1;
        const uint32_t fromPiece = std::min<uint32_t>(characters - inTable, (length - 1) / pieceWidth);
        for (uint32_t i = 0; i < fromPiece; ++i)
            appendCharacter(pieceWide ? rest.WordAt(1 + 2 * uint64_t{i}) : rest.ByteAt(1 + uint64_t{i}));
        uint64_t used = 1 + uint64_t{fromPiece} * pieceWidth;
        if (inTable + fromPiece == characters) {
            // The runs, then the extended data, as far as the piece holds them.
            const uint64_t trailing = std::min<uint64_t>(4 * uint64_t{runs} + extended, length - used);
            out.AppendBytes(piece + used, static_cast<size_t>(trailing));
            used += trailing;
        }
        m_table.resize(m_uiPosition);
        appendSSTBytes(m_table, entry.data(), entry.size());
        appendSSTBytes(m_table, piece + used, static_cast<size_t>(length - used));
    }

    std::vector<uint8_t>& m_table;
    uint32_t m_uiPosition = 8;
    uint32_t m_uiComplete = 0;
};

}  // namespace

bool XLSGlobalSubstream::ReadSSTStrings(uint16_t length, BaseBinaryInputStream* stream) {
    if (length == 0) return true;
    uint16_t number = 0;
    uint8_t* raw = nullptr;
    // The header has been read: the body is taken as a record of its own.
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    m_sst.resize(length);
    RirizoReruzu::ReadData(stream, m_sst.data(), 0, length, true);
    SSTContinueJoiner joiner(m_sst);
    while (stream->GetBytesRemaining() >= 4 && XLSDocHelper::PeekRecordNumber(stream) == kXLSRecordContinue) {
        uint16_t pieceLength = 0;
        if (!XLSDocument::ReadRecord(stream, &number, &raw, &pieceLength)) return false;
        const XLSRecordBody piece(raw);
        joiner.Join(piece.get(), pieceLength);
    }
    return true;
}

// --- writing -----------------------------------------------------------------------------------

namespace {

// The records the table is written into, one open at a time.
class SSTRecordWriter {
public:
    SSTRecordWriter(BaseBinaryOutputStream* stream, const std::vector<uint8_t>& table)
        : m_pStream(stream), m_uiRecordStart(stream->GetPosition()) {
        m_body.reserve(kMaxXLSRecordData);
        appendSSTBytes(m_body, table.data(), kSSTHeadSize);
        m_uiPosition = kSSTHeadSize;
    }

    uint32_t Position() const { return m_uiPosition; }
    // Where the next byte goes: in the stream, and from the start of the record's header.
    uint32_t NextStreamPosition() const { return m_uiRecordStart + 4 + static_cast<uint32_t>(m_body.size()); }
    uint16_t NextRecordOffset() const { return static_cast<uint16_t>(4 + m_body.size()); }
    bool IsOpen() const { return m_bFirst || !m_body.empty(); }

    void StartWithOptions(uint8_t options) { m_body.push_back(options); }
    void Append(const uint8_t* bytes, uint32_t count) {
        appendSSTBytes(m_body, bytes, count);
        m_uiPosition += count;
    }
    bool Close() {
        const uint16_t number = m_bFirst ? kXLSRecordSST : kXLSRecordContinue;
        const uint16_t length = static_cast<uint16_t>(m_body.size());
        if (!XLSDocument::WriteRecord(m_pStream, number, m_body.data(), length)) return false;
        m_uiRecordStart += 4 + length;
        m_body.clear();
        m_uiPosition = 0;
        m_bFirst = false;
        return true;
    }

private:
    BaseBinaryOutputStream* m_pStream;
    uint32_t m_uiRecordStart;
    std::vector<uint8_t> m_body;
    uint32_t m_uiPosition = 0;
    bool m_bFirst = true;
};

}  // namespace

bool XLSGlobalSubstream::WriteSSTStrings(BaseBinaryOutputStream* stream, bool withIndex) {
    if (!stream) return false;
    if (m_sst.size() < kSSTHeadSize) GenerateSSTLookupTable();
    // The index describes the strings the table holds (which its counts say, but for a file cut
    // short), every bucket's first string, within one record.
    const uint32_t strings = static_cast<uint32_t>(m_pSSTOffsets.size());
    const uint32_t bucket = std::min<uint32_t>(0xFFFF, std::max<uint32_t>(8, strings / 128 + 1));
    const uint32_t buckets = std::min<uint32_t>((strings + bucket - 1) / bucket, kExtSSTMaxEntries);
    std::vector<uint8_t> index;
    LittleEndianAppender extSST(index);
    extSST.AppendWord(static_cast<uint16_t>(bucket));

    SSTRecordWriter records(stream, m_sst);
    for (uint32_t i = 0; i < strings; ++i) {
        const uint8_t* entry = m_sst.data() + m_pSSTOffsets[i];
        const uint32_t length = GetSSTEntryLength(m_pSSTOffsets[i]);
        const bool last = i + 1 == strings;
        uint32_t firstPart = length;
        if (records.Position() + length > kSSTRecordLimit) {
            // An odd first part: the head is odd and 16-bit characters are never cut in two.
            firstPart = ((kSSTContinuePiece - records.Position()) & ~1u) + 1;
            if (firstPart < kSSTMinimumPiece) {
                // Too little room: the string starts the next record.
                if (!records.Close()) return false;
                firstPart = std::min(length, (kSSTContinuePiece & ~1u) + 1);
            }
        }
        if (i % bucket == 0 && i / bucket < buckets) {
            extSST.AppendDWord(records.NextStreamPosition());
            extSST.AppendWord(records.NextRecordOffset());
            extSST.AppendWord(0);
        }
        records.Append(entry, firstPart);
        const uint8_t options = entry[2];
        const uint32_t charactersEnd =
            sstEntryHeadSize(options) + (options & kSSTWide ? 2u : 1u) * LittleEndian::LoadWord(entry);
        for (uint32_t done = firstPart; done < length;) {
            if (!records.Close()) return false;
            const uint32_t piece = std::min(kSSTContinuePiece, length - done);
            if (done < charactersEnd) records.StartWithOptions(options & kSSTWide);
            records.Append(entry + done, piece);
            done += piece;
        }
        if (last || kSSTRecordLimit - records.Position() < kSSTMinimumPiece) {
            if (!records.Close()) return false;
        }
    }
    if (records.IsOpen() && !records.Close()) return false;
    if (!withIndex) return true;
    return XLSDocument::WriteRecord(stream, kXLSRecordExtSST, index.data(), static_cast<uint16_t>(index.size()));
}

}  // namespace tsr
