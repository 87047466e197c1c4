// Reading compound files. The file is hostile: the header's shifts and cutoff must be the ones the
// format allows, every table is sized by the sectors its chain or list gives (never by a header
// count, which writers get wrong), every chain is bounded by the table it runs through and
// checked for a sector met twice, and the directory tree is checked for cycles before the model
// is linked. What is refused is what cannot be read: a loop, a chain leaving its table or the
// file, or a stream whose chain is shorter than its size. The mini stream is read once per file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_set>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/MappedFileInputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

const uint8_t kEarlySignature[8] = {0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0};

bool IsMarker(uint32_t sector) { return sector >= CF_DIFSECT; }

// Everything one read learns about a file, so that nothing is read twice.
struct Reader {
    BaseBinaryInputStream* in = nullptr;
    uint64_t fileLength = 0;
    Ref<CStructuredStorageHeader> header;
    uint32_t sectorSize = 0;
    uint32_t miniSectorSize = 0;
    uint64_t sectorsInFile = 0;  // sectors that start inside the file
    std::vector<uint32_t> fat;
    std::vector<uint32_t> miniFat;
    bool miniFatRead = false;
    std::vector<Ref<DirectoryEntry>> slots;  // by stream ID; null for unallocated entries
    Ref<MutableArray> directory;
    bool miniStreamRead = false;
    std::vector<uint8_t> miniStream;
    // The whole file, when it was read into memory by this reader's caller and may be kept: a
    // regular stream whose sectors follow one another is then used where it lies.
    uint8_t* fileBytes = nullptr;
    // The sectors streams used in place have taken, as first sector to last sector: a range, not a
    // mark per sector, so that a stream spanning much of a hostile file costs one look-up.
    std::map<uint32_t, uint32_t> claimedInPlace;
    // Sectors counted from the file's start (the header is sector 0 here), whole sectors moved.
    struct SectorMove {
        uint64_t fromSector;
        uint64_t toSector;
        uint32_t sectors;
    };
    std::vector<SectorMove> pendingMoves;

    bool SeekSector(uint32_t sector) {
        if (sector >= sectorsInFile) return false;
        return in->SetOffset((uint64_t(sector) + 1) * sectorSize);
    }

    // Reads one sector of 32-bit values into table at index; a short read raises "Read Error".
    bool ReadTableSector(uint32_t sector, std::vector<uint32_t>& table, size_t index, uint32_t count) {
        if (!SeekSector(sector)) return false;
        RirizoReruzu::ReadDWordArray(in, table.data() + index, count, true);
        return true;
    }

    // The sectors of a chain through table, from start: exactly needed of them when needed is
    // given (a marker before that many cuts the stream short and fails), else up to the first
    // marker, whichever one it is: tables whose length no size fixes (the directory, the mini FAT)
    // are what their chains give, and some writers end them with a free-sector mark or leave a
    // chain empty. A loop or a sector outside the table or file fails either way.
    bool FollowChain(const std::vector<uint32_t>& table, uint32_t start, const uint64_t* needed, uint64_t inFile,
                     std::vector<uint32_t>& out) {
        out.clear();
        if (needed && *needed == 0) return true;
        if (needed && *needed > table.size()) return false;
        uint32_t sector = start;
        if (!needed && IsMarker(sector)) return true;
        // A chain that comes back to a sector loops for ever, so it never ends at a marker and
        // passes the table's length, which no loop-free chain does: the walk is bounded by that
        // length, and what it gathered is checked for a repeat once. A set of the visited
        // sectors made an allocation for every sector of a long stream.
        for (;;) {
            if (sector >= table.size() || sector >= inFile || out.size() == table.size()) return false;
            out.push_back(sector);
            if (needed && out.size() == *needed) return !chainRepeatsSector(out);
            sector = table[sector];
            if (IsMarker(sector)) return needed == nullptr && !chainRepeatsSector(out);
        }
    }

    // Whether a sector appears twice; writers lay most chains out in climbing order, which has
    // no repeat and needs no sorted copy.
    static bool chainRepeatsSector(const std::vector<uint32_t>& chain) {
        if (std::adjacent_find(chain.begin(), chain.end(), std::greater_equal<uint32_t>()) == chain.end()) return false;
        std::vector<uint32_t> sorted(chain);
        std::sort(sorted.begin(), sorted.end());
        return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    }

    bool ReadHeader() {
        header = make<CStructuredStorageHeader>();
        CStructuredStorageHeader* h = header.get();
        if (!in->SetOffset(0)) return false;
        uint8_t bytes[512];
        if (!RirizoReruzu::ReadData(in, bytes, 0, 512, false)) return false;
        MemoryInputStream s(bytes, 512);
        RirizoReruzu::ReadCharArray(&s, h->_abSig, 8, true);
        if (!CompoundFileHelper::CheckSignature(h)) return false;
        h->m_pCLSID->ReadFromStream(&s);
        h->_uMinorVersion = RirizoReruzu::ReadUShortX(&s);
        h->_uDllVersion = RirizoReruzu::ReadUShortX(&s);
        h->_uByteOrder = RirizoReruzu::ReadUShortX(&s);
        h->_uSectorShift = RirizoReruzu::ReadUShortX(&s);
        h->_uMiniSectorShift = RirizoReruzu::ReadUShortX(&s);
        h->_usReserved = RirizoReruzu::ReadUShortX(&s);
        uint32_t* fields[] = {
            &h->_ulReserved1,        &h->_ulReserved2,      &h->_csectFat,     &h->_sectDirStart, &h->_signature,
            &h->_ulMiniSectorCutoff, &h->_sectMiniFatStart, &h->_csectMiniFat, &h->_sectDifStart, &h->_csectDif};
        for (uint32_t* field : fields) *field = RirizoReruzu::ReadULongX(&s);
        RirizoReruzu::ReadDWordArray(&s, h->_sectFat, 109, true);

        // Only the layouts the format defines; anything else would make every offset below a guess.
        if (h->_uSectorShift != 9 && h->_uSectorShift != 12) return false;
        if (h->_uMiniSectorShift != 6 || h->_ulMiniSectorCutoff != 4096) return false;
        sectorSize = 1u << h->_uSectorShift;
        miniSectorSize = 1u << h->_uMiniSectorShift;
        sectorsInFile = fileLength > sectorSize ? (fileLength - sectorSize + sectorSize - 1) / sectorSize : 0;
        // The table counts are not checked here: writers get them wrong while their chains are
        // sound, so every table is sized by the sectors its chain or list actually gives.
        return true;
    }

    // Steps up to the FAT: the FAT sector list (through the DIFAT) and the FAT itself. The list
    // is taken up to the header's count or the first free or end mark, whichever comes first: a
    // count larger than the sectors listed leaves the FAT shorter, and a chain that needs a sector
    // beyond it fails there. A listed sector outside the file, or a DIFAT loop, fails at once.
    bool ReadFat() {
        const CStructuredStorageHeader* h = header.get();
        const uint32_t perSector = sectorSize / 4;
        std::vector<uint32_t> fatSectors;
        bool listEnded = false;
        auto take = [&](uint32_t sector) {
            if (IsMarker(sector)) listEnded = true;
            else fatSectors.push_back(sector);
        };
        for (uint32_t i = 0; i < 109 && !listEnded && fatSectors.size() < h->_csectFat; ++i) take(h->_sectFat[i]);
        std::vector<uint32_t> difat(perSector);
        std::unordered_set<uint32_t> visited;
        uint32_t sector = h->_sectDifStart;
        for (uint32_t n = 0; n < h->_csectDif && !listEnded && fatSectors.size() < h->_csectFat; ++n) {
            if (IsMarker(sector)) break;
            if (!visited.insert(sector).second || !ReadTableSector(sector, difat, 0, perSector)) return false;
            for (uint32_t i = 0; i < perSector - 1 && !listEnded && fatSectors.size() < h->_csectFat; ++i)
                take(difat[i]);
            sector = difat[perSector - 1];
        }
        if (fatSectors.empty()) return false;
        fat.assign(fatSectors.size() * perSector, CF_FREESECT);
        for (size_t i = 0; i < fatSectors.size(); ++i)
            if (!ReadTableSector(fatSectors[i], fat, i * perSector, perSector)) return false;
        return true;
    }

    // The mini FAT is its whole chain, whatever the header counts: a count of 1 over an empty
    // chain is common in files whose streams are all regular. A small stream that needs a mini
    // sector the chain does not give fails when it is read.
    bool ReadMiniFat() {
        if (miniFatRead) return true;
        const CStructuredStorageHeader* h = header.get();
        const uint32_t perSector = sectorSize / 4;
        std::vector<uint32_t> sectors;
        if (h->_csectMiniFat != 0 && !FollowChain(fat, h->_sectMiniFatStart, nullptr, sectorsInFile, sectors))
            return false;
        miniFat.assign(sectors.size() * perSector, CF_FREESECT);
        for (size_t i = 0; i < sectors.size(); ++i)
            if (!ReadTableSector(sectors[i], miniFat, i * perSector, perSector)) return false;
        miniFatRead = true;
        return true;
    }

    // Answers the high 32 bits of the stream size, which only version-4 files (4096-byte sectors)
    // use; version 3 leaves them undefined.
    static uint32_t ReadEntry(BaseBinaryInputStream* s, CStructuredStorageDirectoryEntry* e) {
        RirizoReruzu::ReadCharArray(s, e->_ab, 64, true);
        e->_cb = RirizoReruzu::ReadUShortX(s);
        e->_mse = RirizoReruzu::ReadByteX(s);
        e->_bflags = RirizoReruzu::ReadByteX(s);
        e->_sidLeftSib = RirizoReruzu::ReadULongX(s);
        e->_sidRightSib = RirizoReruzu::ReadULongX(s);
        e->_sidChild = RirizoReruzu::ReadULongX(s);
        e->m_pCLSID->ReadFromStream(s);
        e->_dwUserFlags = RirizoReruzu::ReadULongX(s);
        e->m_pTimeCreated->ReadFromStream(s);
        e->m_pTimeModified->ReadFromStream(s);
        e->_sectStart = RirizoReruzu::ReadULongX(s);
        e->_ulSize = RirizoReruzu::ReadULongX(s);
        e->_dptPropType = RirizoReruzu::ReadUShortX(s);
        const uint32_t sizeHigh = RirizoReruzu::ReadUShortX(s);
        return (sizeHigh << 16) | e->_dptPropType;
    }

    bool ReadDirectory() {
        std::vector<uint32_t> sectors;
        if (!FollowChain(fat, header->_sectDirStart, nullptr, sectorsInFile, sectors)) return false;
        directory = MutableArray::create();
        slots.clear();
        std::vector<uint8_t> bytes(sectorSize);
        for (uint32_t sector : sectors) {
            if (!SeekSector(sector) || !RirizoReruzu::ReadData(in, bytes.data(), 0, sectorSize, false)) return false;
            MemoryInputStream s(bytes.data(), sectorSize);
            for (uint32_t i = 0; i < sectorSize / 128; ++i) {
                auto entry = make<DirectoryEntry>(uint32_t(slots.size()));
                const uint32_t sizeHigh = ReadEntry(&s, entry->m_pEntry.get());
                if (entry->m_pEntry->_mse == 0) {
                    slots.emplace_back();
                    continue;
                }
                // A stream of 4 GB or more cannot be read whole; taking only the size's low half
                // would cut it short and report success, so the file counts as damaged.
                if (sectorSize == 4096 && sizeHigh != 0 && entry->m_pEntry->_mse == 2) return false;
                slots.push_back(entry);
                directory->addObject(entry);
            }
        }
        // The root entry heads the directory; without it nothing below has a place.
        return !slots.empty() && slots[0] && slots[0]->m_pEntry->_mse == 5;
    }

    bool ReadAll(bool withMiniFat) {
        if (!ReadHeader() || !ReadFat()) return false;
        if (withMiniFat && !ReadMiniFat()) return false;
        return ReadDirectory() && CheckTree();
    }

    // A link past the end of the directory names an entry that the directory chain does not give
    // (the chain ended early): it is dropped, so the entries that are there stay reachable and
    // the model and its write-back hold no link to nothing. The tree reached from the root must
    // have no cycle, so the walks after this one cannot loop.
    bool CheckTree() {
        for (const auto& slot : slots) {
            if (!slot) continue;
            auto* e = slot->m_pEntry.get();
            for (uint32_t* link : {&e->_sidLeftSib, &e->_sidRightSib, &e->_sidChild})
                if (*link != CF_NOSTREAM && *link >= slots.size()) *link = CF_NOSTREAM;
        }
        std::vector<bool> seen(slots.size(), false);
        std::vector<uint32_t> pending{0};
        seen[0] = true;
        while (!pending.empty()) {
            const uint32_t sid = pending.back();
            pending.pop_back();
            if (!slots[sid]) continue;
            const auto* e = slots[sid]->m_pEntry.get();
            for (uint32_t link : {e->_sidLeftSib, e->_sidRightSib, e->_sidChild}) {
                if (link == CF_NOSTREAM) continue;
                if (seen[link]) return false;
                seen[link] = true;
                pending.push_back(link);
            }
        }
        return true;
    }

    bool ReadRegular(uint32_t start, uint32_t size, uint8_t* target) {
        const uint64_t needed = (uint64_t(size) + sectorSize - 1) / sectorSize;
        std::vector<uint32_t> sectors;
        if (needed > sectorsInFile || !FollowChain(fat, start, &needed, sectorsInFile, sectors)) return false;
        uint32_t done = 0;
        for (uint32_t sector : sectors) {
            const uint32_t part = std::min(sectorSize, size - done);
            if (!SeekSector(sector) || !RirizoReruzu::ReadData(in, target, done, part, false)) return false;
            done += part;
        }
        return true;
    }

    bool ReadMiniStream() {
        if (miniStreamRead) return true;
        const auto* root = slots[0]->m_pEntry.get();
        const uint64_t needed = (uint64_t(root->_ulSize) + sectorSize - 1) / sectorSize;
        if (needed > sectorsInFile) return false;
        miniStream.assign(root->_ulSize, 0);
        if (!ReadRegular(root->_sectStart, root->_ulSize, miniStream.data())) return false;
        miniStreamRead = true;
        return true;
    }

    bool ReadMini(uint32_t start, uint32_t size, uint8_t* target) {
        if (!ReadMiniFat() || !ReadMiniStream()) return false;
        const uint64_t needed = (uint64_t(size) + miniSectorSize - 1) / miniSectorSize;
        const uint64_t inStream = (miniStream.size() + miniSectorSize - 1) / miniSectorSize;
        std::vector<uint32_t> sectors;
        if (!FollowChain(miniFat, start, &needed, inStream, sectors)) return false;
        uint32_t done = 0;
        for (uint32_t sector : sectors) {
            const uint32_t part = std::min(miniSectorSize, size - done);
            const uint64_t offset = uint64_t(sector) * miniSectorSize;
            if (offset + part > miniStream.size()) return false;
            std::memcpy(target + done, miniStream.data() + offset, part);
            done += part;
        }
        return true;
    }

    // The content of a stream entry in a new buffer (release with free); null when it cannot be
    // read. Sizes are checked against the sectors present before the buffer is taken.
    // The entry's bytes into target, which has room for all of them (they fit in the file).
    bool ReadEntryInto(const CStructuredStorageDirectoryEntry* e, uint8_t* target) {
        const uint32_t size = e->_ulSize;
        // An empty stream has no sectors to find, in either table.
        if (size == 0) return true;
        const bool mini = header->_csectMiniFat != 0 && size < header->_ulMiniSectorCutoff;
        return mini ? ReadMini(e->_sectStart, size, target) : ReadRegular(e->_sectStart, size, target);
    }

    // The sectors of a regular stream when each lies after the one before it in the file, next to
    // it or not (writers put FAT sectors between the runs of a long stream), and the stream, moved
    // to end where its last sector ends, would lie inside the file; empty otherwise.
    std::vector<uint32_t> AscendingSectors(const CStructuredStorageDirectoryEntry* e) {
        std::vector<uint32_t> sectors;
        const uint32_t size = e->_ulSize;
        if (size == 0 || (header->_csectMiniFat != 0 && size < header->_ulMiniSectorCutoff)) return sectors;
        const uint64_t needed = (uint64_t(size) + sectorSize - 1) / sectorSize;
        if (needed > sectorsInFile || !FollowChain(fat, e->_sectStart, &needed, sectorsInFile, sectors)) return {};
        for (size_t i = 1; i < sectors.size(); ++i) {
            if (sectors[i] <= sectors[i - 1]) return {};
        }
        const uint64_t first = uint64_t(sectors.back()) + 1 - sectors.size();
        if ((first + 1) * sectorSize + size > fileLength) return {};
        return sectors;
    }

    // Where the stream's bytes will lie in the file, or null to copy them. A stream whose sectors
    // follow one another is used where it is; one whose sectors only climb is moved together, run
    // by run, to end where its last sector ends, over the sectors between its runs, once every
    // other read of the file is done (MoveStreamsTogether). No sector serves two streams in place:
    // a damaged file may chain two streams through the same sectors, and a stream's bytes may be
    // decrypted where they are. A moving stream takes every sector from its first to its last.
    uint8_t* FindInPlace(const CStructuredStorageDirectoryEntry* e) {
        if (!fileBytes) return nullptr;
        const std::vector<uint32_t> sectors = AscendingSectors(e);
        if (sectors.empty()) return nullptr;
        const uint32_t last = sectors.back();
        const uint32_t first = uint32_t(last + 1 - sectors.size());
        const uint32_t claimFrom = sectors.front();
        // The claimed ranges do not overlap, so only the last one starting at or before this
        // stream's last sector can reach into it.
        auto after = claimedInPlace.upper_bound(last);
        if (after != claimedInPlace.begin() && std::prev(after)->second >= claimFrom) return nullptr;
        claimedInPlace.emplace(claimFrom, last);
        // The runs are moved last first, each towards the end, so none lands on one not yet moved.
        uint32_t runEnd = uint32_t(sectors.size());
        for (uint32_t i = runEnd; i-- > 0;) {
            if (i > 0 && sectors[i - 1] + 1 == sectors[i]) continue;
            const uint32_t target = first + i;
            if (target != sectors[i])
                pendingMoves.push_back({uint64_t(sectors[i]) + 1, uint64_t(target) + 1, runEnd - i});
            runEnd = i;
        }
        return fileBytes + (uint64_t(first) + 1) * sectorSize;
    }

    // Carries out the moves FindInPlace planned. Nothing may read the file after this: the sectors
    // between a moved stream's runs (FAT sectors, other streams' copies) are written over.
    void MoveStreamsTogether() {
        for (const SectorMove& move : pendingMoves)
            std::memmove(fileBytes + move.toSector * sectorSize, fileBytes + move.fromSector * sectorSize,
                         size_t(move.sectors) * sectorSize);
        pendingMoves.clear();
    }

    // Whether keeping the whole file for the streams that can lie whole in it costs less than
    // copying them: at least half the file must be such streams, or the file's other bytes would
    // be kept for nothing.
    bool WorthKeepingFile() {
        uint64_t inPlace = 0;
        for (const auto& object : *directory) {
            const auto* e = static_cast<DirectoryEntry*>(object.get())->m_pEntry.get();
            if (e->_mse == 2 && !AscendingSectors(e).empty()) inPlace += e->_ulSize;
        }
        return inPlace * 2 >= fileLength;
    }

    uint8_t* ReadDataFromDirectoryEntry(const CStructuredStorageDirectoryEntry* e) {
        if (e->_ulSize > fileLength) return nullptr;
        // Held until it is whole: a sector cut short raises the read error past this frame (the
        // mini FAT is read on the first small stream), and the buffer must not go with it.
        std::unique_ptr<uint8_t, decltype(&std::free)> buffer(
            static_cast<uint8_t*>(SafeMalloc(e->_ulSize ? e->_ulSize : 1)), &std::free);
        if (!ReadEntryInto(e, buffer.get())) return nullptr;
        return buffer.release();
    }

    // The stream ID of the stream at the path's components, or CF_NOSTREAM.
    uint32_t FindStreamSID(const std::vector<std::u16string>& components) {
        uint32_t sid = slots[0]->m_pEntry->_sidChild;
        size_t level = 0;
        std::vector<uint32_t> pending;
        std::vector<bool> visited(slots.size(), false);
        for (;;) {
            if (sid == CF_NOSTREAM || sid >= slots.size() || visited[sid] || !slots[sid]) {
                if (pending.empty()) return CF_NOSTREAM;
                sid = pending.back();
                pending.pop_back();
                continue;
            }
            visited[sid] = true;
            const DirectoryEntry* entry = slots[sid].get();
            Ref<String> name = String::create(components[level]);
            if (entry->Match(name.get())) {
                if (entry->IsStream()) return level + 1 == components.size() ? sid : CF_NOSTREAM;
                if (entry->m_pEntry->_mse != 1 || level + 1 == components.size()) return CF_NOSTREAM;
                ++level;
                pending.clear();
                sid = entry->m_pEntry->_sidChild;
                continue;
            }
            // The right subtree first, then the left one.
            pending.push_back(entry->m_pEntry->_sidLeftSib);
            sid = entry->m_pEntry->_sidRightSib;
        }
    }
};

}  // namespace

bool CompoundFileHelper::CheckSignature(const CStructuredStorageHeader* header, bool* outEarly) {
    if (!header) return false;
    if (std::memcmp(header->_abSig, kSignature, 8) == 0) {
        if (outEarly) *outEarly = false;
        return true;
    }
    if (std::memcmp(header->_abSig, kEarlySignature, 8) == 0) {
        if (outEarly) *outEarly = true;
        return true;
    }
    return false;
}

Ref<MutableString> CompoundFileHelper::newStringWithLMUnicodeBytes(const uint8_t* bytes, uint32_t offset,
                                                                   uint32_t byteLength) {
    std::u16string text;
    if (bytes) {
        for (uint32_t i = 0; i + 2 <= byteLength; i += 2) {
            const char16_t unit = char16_t(bytes[offset + i] | bytes[offset + i + 1] << 8);
            if (unit == 0) break;
            text.push_back(unit);
        }
    }
    return MutableString::create(text);
}

bool CompoundFileHelper::BreakUpStreamIntoPath(const String* path, std::vector<std::u16string>& components) {
    components.clear();
    if (!path || path->length() < 2 || path->view()[0] != u'\\' || path->view().back() == u'\\') return false;
    std::u16string_view rest = path->view().substr(1);
    for (;;) {
        const size_t at = rest.find(u'\\');
        components.emplace_back(rest.substr(0, at));
        if (at == std::u16string_view::npos) break;
        rest = rest.substr(at + 1);
    }
    return true;
}

namespace {

// wholeFile, when given, is the stream read from, holding the whole file in memory: the model may
// keep it and use streams where they lie in it.
Ref<CompoundFile> buildCompoundFileModel(BaseBinaryInputStream* stream, MemoryInputStream* wholeFile) {
    if (!stream) return nullptr;
    Reader reader;
    reader.in = stream;
    reader.fileLength = stream->GetLength();
    if (!reader.ReadAll(false)) return nullptr;
    if (wholeFile && reader.WorthKeepingFile()) {
        uint32_t length = 0;
        reader.fileBytes = wholeFile->GetWindowBytes(&length);
        if (length != reader.fileLength) reader.fileBytes = nullptr;
    }

    auto file = make<CompoundFile>();
    file->m_pHeader = reader.header;
    file->m_pDirectory = reader.directory;

    std::vector<CompoundFileObject*> bySid(reader.slots.size(), nullptr);
    std::vector<Ref<DirectoryEntry>> entries;
    for (const auto& object : *reader.directory) {
        auto* entry = static_cast<DirectoryEntry*>(object.get());
        const auto* e = entry->m_pEntry.get();
        Ref<MutableString> name = entry->GetPath();
        const bool black = (e->_bflags & 1) != 0;
        Ref<CompoundFileObject> made;
        if (e->_mse == 1) {
            made = make<CompoundFileStorage>(name.get(), black);
        } else if (e->_mse == 2) {
            if (uint8_t* inPlace = reader.FindInPlace(e)) {
                auto stream = make<CompoundFileStream>(inPlace, e->_ulSize, name.get(), black);
                stream->m_pKeptBytes_ = Ref<Object>(wholeFile);
                made = stream;
            } else {
                uint8_t* data = reader.ReadDataFromDirectoryEntry(e);
                if (!data) return nullptr;
                auto stream = make<CompoundFileStream>(data, e->_ulSize, name.get(), black);
                stream->m_bOwnsData = true;
                made = stream;
            }
        } else {
            continue;
        }
        made->m_pDirectoryEntry_ = entry;
        bySid[entry->m_ulSid] = made.get();
        file->m_pCFObjects->addObject(made);
    }
    // The tables are kept with the model only once every stream came out whole.
    if (!reader.ReadMiniFat()) return nullptr;
    // Every read of the file's bytes is done: the streams that only climb through it go together.
    reader.MoveStreamsTogether();
    file->m_pulFAT_ = std::move(reader.fat);
    file->m_pulMiniFAT_ = std::move(reader.miniFat);

    const uint32_t rootChild = reader.slots[0]->m_pEntry->_sidChild;
    auto link = [&](uint32_t sid) { return sid == CF_NOSTREAM ? nullptr : bySid[sid]; };
    for (const auto& object : *file->m_pCFObjects) {
        auto* cfo = static_cast<CompoundFileObject*>(object.get());
        const auto* e = cfo->m_pDirectoryEntry_->m_pEntry.get();
        if (cfo->m_pDirectoryEntry_->m_ulSid == rootChild) file->m_pRootChild = cfo;
        cfo->m_pLeftSibling_ = link(e->_sidLeftSib);
        cfo->m_pRightSibling_ = link(e->_sidRightSib);
        if (auto* storage = dynamic_cast<CompoundFileStorage*>(cfo)) storage->m_pChild = link(e->_sidChild);
    }
    for (const auto& object : *file->m_pCFObjects) {
        auto* cfo = static_cast<CompoundFileObject*>(object.get());
        cfo->m_pDirectoryEntry_ = nullptr;
        if (auto* storage = dynamic_cast<CompoundFileStorage*>(cfo); storage && storage->m_pChild)
            storage->m_pChild->SetParent(storage);
    }
    return file;
}

}  // namespace

Ref<CompoundFile> CompoundFileHelper::ReadCompoundFileFromStream(BaseBinaryInputStream* stream, ErrorOb*) {
    return buildCompoundFileModel(stream, nullptr);
}

Ref<CompoundFile> CompoundFileHelper::ReadCompoundFileFromData(const Data* data, ErrorOb* error) {
    if (!data || data->length() == 0 || data->length() > UINT32_MAX) return nullptr;
    try {
        MemoryInputStream stream(data->bytes(), uint32_t(data->length()));
        return ReadCompoundFileFromStream(&stream, error);
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<CompoundFile> CompoundFileHelper::ReadCompoundFile(const String* path, ErrorOb* /*error*/) {
    try {
        Ref<MemoryInputStream> stream = RirizoReruzu::StreamFromFile(path);
        if (!stream) return nullptr;
        // The file's bytes are this read's own, so streams may be used where they lie in them.
        return buildCompoundFileModel(stream.get(), stream.get());
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<CompoundFile> CompoundFileHelper::ReadMappedCompoundFile(const String* path, ErrorOb* error) {
    try {
        Ref<MemoryInputStream> stream = MappedFileInputStream::Map(path);
        if (!stream) return ReadCompoundFile(path, error);
        return buildCompoundFileModel(stream.get(), stream.get());
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Ref<MutableData> CompoundFileHelper::ReadStreamFromCompoundStream(BaseBinaryInputStream* stream,
                                                                  const String* streamPath, uint32_t* outLength,
                                                                  ErrorOb*) {
    auto fail = [&]() -> Ref<MutableData> {
        if (outLength) *outLength = 0;
        return nullptr;
    };
    std::vector<std::u16string> components;
    if (!stream || !BreakUpStreamIntoPath(streamPath, components)) return fail();
    Reader reader;
    reader.in = stream;
    reader.fileLength = stream->GetLength();
    if (!reader.ReadAll(false)) return fail();
    const uint32_t sid = reader.FindStreamSID(components);
    if (sid == CF_NOSTREAM) return fail();
    const auto* e = reader.slots[sid]->m_pEntry.get();
    if (e->_ulSize > reader.fileLength) return fail();
    // Read straight into the data's own storage: a workbook stream is most of its file, and a
    // second copy of it costs its size again in memory and in first touches.
    std::vector<uint8_t> bytes(e->_ulSize);
    if (!reader.ReadEntryInto(e, bytes.data())) return fail();
    if (outLength) *outLength = e->_ulSize;
    return MutableData::create(std::move(bytes));
}

Ref<MutableData> CompoundFileHelper::ReadStreamFromCompoundFile(const String* path, const String* streamPath,
                                                                uint32_t* outLength, ErrorOb* error) {
    try {
        Ref<MemoryInputStream> stream = RirizoReruzu::StreamFromFile(path);
        if (!stream) {
            if (outLength) *outLength = 0;
            return nullptr;
        }
        return ReadStreamFromCompoundStream(stream.get(), streamPath, outLength, error);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    if (outLength) *outLength = 0;
    return nullptr;
}

bool CompoundFileHelper::EnumerateCompoundFileStructureFromStream(BaseBinaryInputStream* stream, MutableArray* names,
                                                                  ErrorOb*) {
    if (!stream || !names) return false;
    Reader reader;
    reader.in = stream;
    reader.fileLength = stream->GetLength();
    if (!reader.ReadAll(false)) return false;
    for (const auto& object : *reader.directory)
        names->addObject(static_cast<DirectoryEntry*>(object.get())->GetPath());
    return true;
}

bool CompoundFileHelper::EnumerateCompoundFileStructure(const String* path, MutableArray* names, ErrorOb* error) {
    try {
        if (RirizoReruzu::GetFileLength(path) == 0) return false;
        Ref<MemoryInputStream> stream = RirizoReruzu::StreamFromFile(path);
        return stream && EnumerateCompoundFileStructureFromStream(stream.get(), names, error);
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tsr
