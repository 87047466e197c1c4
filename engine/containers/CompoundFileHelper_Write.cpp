// Writing compound files. The layout is fixed by the objects alone, so the same input always gives
// the same bytes: 512-byte sectors, small streams in a mini stream of 64-byte mini sectors, each
// table after the data it describes, the directory last.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/foundation/FileOutputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/Exception.h"

namespace tsr {

// Process-wide switch, consulted again at several points of one write. Changing it while a write
// is running would make the counted layout disagree with the data that follows.
bool CompoundFileHelper::s_bOutputMiniFat = true;

bool CompoundFileHelper::get_bOutputMiniFat() { return s_bOutputMiniFat; }
void CompoundFileHelper::set_bOutputMiniFat(bool flag) { s_bOutputMiniFat = flag; }

namespace {

constexpr uint32_t kSector = 512;
constexpr uint32_t kMiniSector = 64;
// Lengths strictly below this go to the mini stream: 4095 bytes is small, 4096 gets sectors of its
// own.
constexpr uint32_t kCutoff = 4096;

// Gives the number of units needed, not the rounded size: RoundUp(1000, 512) is 2, and callers
// multiply by the unit when they want bytes. Zero needs zero units.
uint64_t RoundUp(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; }

// Stores the low byte first by shifting, so the output is little-endian whatever the host's byte
// order.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool WriteTable(BaseBinaryOutputStream* out, const std::vector<uint32_t>& table) {
    std::vector<uint8_t> bytes(table.size() * 4);
    for (size_t i = 0; i < table.size(); ++i) Put32(&bytes[i * 4], table[i]);
    // An empty table counts as written, which also avoids handing an empty vector's data pointer
    // to the stream.
    return bytes.empty() || RirizoReruzu::WriteData(out, bytes.data(), 0, uint32_t(bytes.size()));
}

// A count of zero succeeds without writing, so callers can pass the padding of data that already
// ends on a boundary.
bool WriteZeros(BaseBinaryOutputStream* out, uint64_t count) {
    static const uint8_t zeros[kSector] = {};
    while (count > 0) {
        const uint32_t part = uint32_t(std::min<uint64_t>(count, kSector));
        if (!RirizoReruzu::WriteData(out, zeros, 0, part)) return false;
        count -= part;
    }
    return true;
}

// Fills exactly 128 bytes at p, so four entries make a sector. The name field is copied raw with
// all its 64 bytes, and its stored length goes in separately.
void WriteDirectoryEntry(uint8_t* p, const CStructuredStorageDirectoryEntry* e) {
    std::memcpy(p, e->_ab, 64);
    Put16(p + 64, e->_cb);
    p[66] = e->_mse;
    p[67] = e->_bflags;
    Put32(p + 68, e->_sidLeftSib);
    Put32(p + 72, e->_sidRightSib);
    Put32(p + 76, e->_sidChild);
    e->m_pCLSID->CopyToData(p + 80);
    Put32(p + 96, e->_dwUserFlags);
    Put32(p + 100, e->m_pTimeCreated->m_dwLowDateTime);
    Put32(p + 104, e->m_pTimeCreated->m_dwHighDateTime);
    Put32(p + 108, e->m_pTimeModified->m_dwLowDateTime);
    Put32(p + 112, e->m_pTimeModified->m_dwHighDateTime);
    Put32(p + 116, e->_sectStart);
    Put32(p + 120, e->_ulSize);
    Put16(p + 124, e->_dptPropType);
    Put16(p + 126, 0);
}

// Sizes and links of one output. R, M, MF, X, F and D count 512-byte sectors for regular streams,
// mini stream, mini FAT, DIFAT, FAT and directory, in that file order. S is the mini stream's size
// in bytes, E its number of mini sectors, and T the total sectors after the header. Build must run
// before LinkTrees, which relies on the filled objects and sids.
struct Layout {
    std::vector<CompoundFileObject*> objects;
    std::unordered_map<const CompoundFileObject*, uint32_t> sids;
    uint64_t R = 0, S = 0, M = 0, E = 0, MF = 0, D = 0, F = 0, X = 0, T = 0;

    static CompoundFileStream* AsStream(CompoundFileObject* o) { return dynamic_cast<CompoundFileStream*>(o); }
    // Storages are neither small nor regular. With the mini stream switched off, each stream is
    // regular, even an empty one.
    bool IsSmall(CompoundFileObject* o) const {
        auto* s = AsStream(o);
        return s && CompoundFileHelper::get_bOutputMiniFat() && s->m_ulDataLength < kCutoff;
    }
    bool IsRegular(CompoundFileObject* o) const { return AsStream(o) && !IsSmall(o); }

    bool Build(const Array* list) {
        if (!list) return false;
        for (const auto& item : *list) {
            auto* object = dynamic_cast<CompoundFileObject*>(item.get());
            // A null item or one of another type fails the whole write here, before anything is
            // output.
            if (!object) return false;
            // Directory index 0 belongs to the root entry, so the first listed object gets 1,
            // matching its slot when the directory is filled.
            sids.emplace(object, uint32_t(objects.size() + 1));
            objects.push_back(object);
        }
        for (CompoundFileObject* o : objects) {
            if (IsRegular(o)) R += RoundUp(AsStream(o)->m_ulDataLength, kSector);
            if (IsSmall(o)) {
                // Each small stream starts on a mini sector boundary, so its padding counts too.
                // Streams of 100 and 10 bytes take 2 and 1 mini sectors: S becomes 192, E becomes
                // 3, and M and MF are then 1 each.
                S += RoundUp(AsStream(o)->m_ulDataLength, kMiniSector) * kMiniSector;
                E += RoundUp(AsStream(o)->m_ulDataLength, kMiniSector);
            }
        }
        M = RoundUp(S, kSector);
        MF = RoundUp(4 * E, kSector);
        // Rounds up the objects plus the root at four entries a sector: 3 objects fit in 1 sector,
        // 4 need 2. An empty list still gets one sector for the root.
        D = (objects.size() + 4) / 4;
        // FAT and DIFAT sizes depend on each other, since the FAT also has entries for DIFAT
        // sectors. X only grows, and the loop stops once it covers the F computed from it.
        for (;;) {
            const uint64_t N = R + M + MF + D + X;
            // A FAT sector has 128 entries and must also cover FAT sectors themselves, which
            // leaves 127 for the rest: F sectors suffice when N + F <= 128 * F. So N = 127 needs 1
            // and N = 128 needs 2.
            F = N <= 127 ? 1 : RoundUp(N, 127);
            if (F <= 109) break;
            // The header lists 109 FAT sectors and each DIFAT sector 127 more, so this is (F -
            // 109) / 127 rounded up: F = 110 to 236 gives 1, 237 gives 2.
            const uint64_t nextX = (F + 17) / 127;
            if (nextX <= X) break;
            X = nextX;
        }
        T = R + M + MF + X + F + D;
        // Sector numbers and the mini stream's size must stay 32-bit values below the markers.
        return T < CF_DIFSECT && S <= UINT32_MAX;
    }

    // A null link is legitimate and leaves ok alone; an object outside the list clears it. Success
    // never sets ok back to true, so one flag can gather the result of many calls.
    uint32_t SidOf(const CompoundFileObject* o, bool* ok) const {
        if (!o) return CF_NOSTREAM;
        auto found = sids.find(o);
        if (found == sids.end()) {
            *ok = false;
            return CF_NOSTREAM;
        }
        return found->second;
    }

    // What each entry's links name in the written directory. They are the objects' own unless
    // those fail to make one tree per storage reaching every object exactly once: a damaged file is
    // read leniently (every entry is kept, whatever its links say), and writing its loops or
    // strays back gave a file that no reader, ours included, could walk. Such trees are linked
    // again from the objects' parents, each storage's members as a balanced tree in name order.
    struct Links {
        CompoundFileObject* left = nullptr;
        CompoundFileObject* right = nullptr;
        CompoundFileObject* child = nullptr;
        bool black = true;
    };
    std::unordered_map<const CompoundFileObject*, Links> links;
    CompoundFileObject* top = nullptr;

    // False when a link names an object outside the list: that is the caller's fault, not the
    // file's, and nothing is written.
    bool LinkTrees(CompoundFileObject* rootChild) {
        // Null passes as listed, because it means there is no link.
        auto listed = [&](const CompoundFileObject* o) { return !o || sids.count(o) > 0; };
        for (CompoundFileObject* o : objects) {
            auto* storage = dynamic_cast<CompoundFileStorage*>(o);
            if (!listed(o->m_pLeftSibling_) || !listed(o->m_pRightSibling_) || (storage && !listed(storage->m_pChild)))
                return false;
        }
        // Without a usable rootChild the first object stands in as top. For an empty list top is
        // null, and the walk then counts zero objects and accepts it.
        top = rootChild && sids.count(rootChild) ? rootChild : (objects.empty() ? nullptr : objects.front());
        if (OwnTreesAreWhole()) {
            for (CompoundFileObject* o : objects) {
                auto* storage = dynamic_cast<CompoundFileStorage*>(o);
                // The objects' own shape is kept as it is, and an entry is black if either of its
                // two colour flags is set.
                links[o] = {o->m_pLeftSibling_, o->m_pRightSibling_, storage ? storage->m_pChild : nullptr,
                            o->m_bDefaultColour_ || o->m_bBlack_};
            }
            return true;
        }
        std::unordered_map<const CompoundFileObject*, std::vector<CompoundFileObject*>> members;
        // Objects without a usable parent gather under the null key, which becomes the root's
        // tree.
        for (CompoundFileObject* o : objects) members[ListedParentOf(o)].push_back(o);
        // The map's iteration order does not matter, since groups are sorted independently. Stable
        // sorting keeps equal names in list order, so the result stays repeatable.
        for (auto& [parent, group] : members)
            std::stable_sort(group.begin(), group.end(), [](CompoundFileObject* a, CompoundFileObject* b) {
                return CompoundFileHelper::CompareEntryNames(a->m_psName.get(), b->m_psName.get()) < 0;
            });
        top = Balanced(members, nullptr);
        for (CompoundFileObject* o : objects)
            if (auto* storage = dynamic_cast<CompoundFileStorage*>(o)) links[o].child = Balanced(members, storage);
        return true;
    }

private:
    // Walks from top with its own stack instead of recursion, so a long sibling chain cannot
    // exhaust the call stack. Reaching an object twice means a loop or a shared node. LinkTrees
    // has already checked that links stay within the list, so equal counts mean that nothing was
    // missed.
    bool OwnTreesAreWhole() const {
        std::unordered_set<const CompoundFileObject*> seen;
        std::vector<CompoundFileObject*> pending{top};
        while (!pending.empty()) {
            CompoundFileObject* o = pending.back();
            pending.pop_back();
            if (!o) continue;
            if (!seen.insert(o).second) return false;
            pending.push_back(o->m_pLeftSibling_);
            pending.push_back(o->m_pRightSibling_);
            if (auto* storage = dynamic_cast<CompoundFileStorage*>(o)) pending.push_back(storage->m_pChild);
        }
        return seen.size() == objects.size();
    }

    // The storage an object is filed under, or null for the root when its parents are not a
    // chain of listed storages ending at the root.
    const CompoundFileObject* ListedParentOf(const CompoundFileObject* o) const {
        // Starting with the object itself catches one that is its own ancestor; any repeat ends
        // the climb, which a loop of parents would otherwise keep going forever.
        std::unordered_set<const CompoundFileObject*> seen{o};
        for (const CompoundFileStorage* up = o->m_pParent; up; up = up->m_pParent)
            if (!sids.count(up) || !seen.insert(up).second) return nullptr;
        return o->m_pParent;
    }

    // A tree built from the middle has its leaves on two levels at most; the lower level, when it
    // is not full, is red and the rest black, which keeps every path's count of black entries equal.
    CompoundFileObject* Balanced(
        const std::unordered_map<const CompoundFileObject*, std::vector<CompoundFileObject*>>& members,
        const CompoundFileObject* parent) {
        auto found = members.find(parent);
        if (found == members.end() || found->second.empty()) return nullptr;
        const std::vector<CompoundFileObject*>& group = found->second;
        // Finds the smallest depth whose complete tree, 2^(deepest + 1) - 1 nodes, holds the
        // group. Five members give deepest = 2, as 3 are too few and 7 enough; the tree is then
        // not full.
        size_t deepest = 0;
        while ((size_t(2) << deepest) - 1 < group.size()) ++deepest;
        const bool full = (size_t(2) << deepest) - 1 == group.size();
        std::function<CompoundFileObject*(size_t, size_t, size_t)> build = [&](size_t lo, size_t hi, size_t depth) {
            if (lo >= hi) return static_cast<CompoundFileObject*>(nullptr);
            // For five members the top is index 2, with 1 and 4 below it, all black; 0 and 3 land
            // on depth 2 and are red.
            const size_t mid = lo + (hi - lo) / 2;
            CompoundFileObject* node = group[mid];
            // The recursive calls insert more nodes into links. This reference survives that,
            // because an unordered_map keeps its elements in place when it rehashes; an iterator
            // might not.
            Links& l = links[node];
            l.left = build(lo, mid, depth + 1);
            l.right = build(mid + 1, hi, depth + 1);
            l.black = full || depth < deepest;
            return node;
        };
        return build(0, group.size(), 0);
    }
};

}  // namespace

// Orders by length first and only then by characters, as compound file directories do, so "B"
// comes before "AA". Only a to z are folded to upper case; other characters compare by code unit.
// Both names must be non-null.
int CompoundFileHelper::CompareEntryNames(const String* a, const String* b) {
    const std::u16string_view left = a->view(), right = b->view();
    if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
    for (size_t i = 0; i < left.size(); ++i) {
        const char16_t x = (left[i] >= u'a' && left[i] <= u'z') ? char16_t(left[i] - 32) : left[i];
        const char16_t y = (right[i] >= u'a' && right[i] <= u'z') ? char16_t(right[i] - 32) : right[i];
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Every kind except 16 gets the second identifier, including the 0 passed by the functions that
// take a CompoundFile.
void CompoundFileHelper::SetupRootEntryCLSID(UID_CLASS* clsid, int32_t kind) {
    if (!clsid) return;
    if (kind == 16) clsid->Setup(0x64818D10, 0x4F9B, 0x11CF, 0x86, 0xEA, 0x00, 0xAA, 0x00, 0xB9, 0x29, 0xE8);
    else clsid->Setup(0x00020906, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
}

// Works in two stages: positions and the directory are settled first, then the data goes out in
// the same list order that the positions assumed. Bad input returns false with nothing written,
// but a stream that fails later may already hold part of the file.
bool CompoundFileHelper::WriteDataToCompoundFileStreamEx(BaseBinaryOutputStream* out, int32_t kind,
                                                         const CStructuredStorageHeader* templateHeader,
                                                         int32_t rootColourMode, CompoundFileObject* rootChild,
                                                         const Array* list, ErrorOb*) {
    if (!out) return false;
    Layout L;
    if (!L.Build(list) || !L.LinkTrees(rootChild)) return false;
    // Narrowing loses nothing, because Build refused totals that reach the marker values.
    const uint32_t R = uint32_t(L.R), M = uint32_t(L.M), MF = uint32_t(L.MF), X = uint32_t(L.X), F = uint32_t(L.F),
                   D = uint32_t(L.D);
    // Sector 0 directly follows the header. With R = 3, M = 1, MF = 1, X = 0 and F = 1, the mini
    // FAT is at 4, the FAT at 5 and the directory at 6.
    const uint32_t miniFatStart = R + M, difStart = R + M + MF, fatStart = R + M + MF + X, dirStart = fatStart + F;

    // Directory first, in memory: it validates names and links before a byte is written.
    std::vector<uint8_t> directory(size_t(D) * kSector);
    {
        bool ok = true;
        CStructuredStorageDirectoryEntry unallocated;
        // Every slot first gets an unallocated entry, so those left over in the last sector are
        // valid too.
        for (uint32_t i = 0; i < D * (kSector / 128); ++i) WriteDirectoryEntry(&directory[i * 128], &unallocated);

        DirectoryEntry root(0);
        root.SetName(String::literal(u"Root Entry").get());
        root.m_pEntry->_mse = 5;
        // Mode 1 asks for black and -1 lets the kind decide; any other value gives red.
        const bool rootBlack = rootColourMode == 1 || (rootColourMode == -1 && kind != 16);
        root.m_pEntry->_bflags = rootBlack ? 1 : 0;
        root.m_pEntry->_sidChild = L.top ? L.sids[L.top] : CF_NOSTREAM;
        SetupRootEntryCLSID(root.m_pEntry->m_pCLSID.get(), kind);
        // The root entry is where readers find the mini stream: it starts right after the regular
        // streams, and its size is in bytes.
        root.m_pEntry->_sectStart = L.S > 0 ? R : CF_ENDOFCHAIN;
        root.m_pEntry->_ulSize = uint32_t(L.S);
        WriteDirectoryEntry(&directory[0], root.m_pEntry.get());

        // These counters hand out positions in list order. The loops that write the streams and
        // build both tables must visit the objects in that same order, or entries would point at
        // other streams' data.
        uint32_t nextSector = 0, nextMini = 0;
        for (size_t i = 0; i < L.objects.size(); ++i) {
            CompoundFileObject* o = L.objects[i];
            auto entry = make<DirectoryEntry>(uint32_t(i + 1));
            // A borrowed pointer, cleared at the end of the pass because the entry it names is
            // released there.
            o->m_pDirectoryEntry_ = entry.get();
            auto* e = entry->m_pEntry.get();
            // A refused name only clears ok; the loop goes on, and the check after it stops the
            // write.
            if (!entry->SetName(o->m_psName.get())) ok = false;
            const Layout::Links& links = L.links[o];
            e->_bflags = links.black ? 1 : 0;
            e->_sidLeftSib = L.SidOf(links.left, &ok);
            e->_sidRightSib = L.SidOf(links.right, &ok);
            if (dynamic_cast<CompoundFileStorage*>(o)) {
                e->_mse = 1;
                e->_sidChild = L.SidOf(links.child, &ok);
            } else if (auto* stream = Layout::AsStream(o)) {
                e->_mse = 2;
                e->_ulSize = stream->m_ulDataLength;
                const uint32_t length = stream->m_ulDataLength;
                if (L.IsSmall(o)) {
                    // Counts mini sectors inside the mini stream, not file sectors: after a
                    // 100-byte stream at 0, the next one starts at 2. An empty stream takes no
                    // space and has no chain.
                    e->_sectStart = length ? nextMini : CF_ENDOFCHAIN;
                    nextMini += uint32_t(RoundUp(length, kMiniSector));
                } else {
                    e->_sectStart = length ? nextSector : CF_ENDOFCHAIN;
                    nextSector += uint32_t(RoundUp(length, kSector));
                }
            } else {
                ok = false;
            }
            WriteDirectoryEntry(&directory[(i + 1) * 128], e);
            o->m_pDirectoryEntry_ = nullptr;
        }
        if (!ok) return false;
    }

    // 1. Header.
    uint8_t header[kSector] = {};
    // Versions are taken over only from a template with 512-byte sectors (1 << 9). Another sector
    // size goes with other version numbers, which would contradict the shift written below.
    const bool keepTemplate = templateHeader && templateHeader->_uSectorShift == 9;
    std::memcpy(header, templateHeader ? templateHeader->_abSig : CompoundFileHelper::kSignature, 8);
    Put16(header + 24, keepTemplate ? templateHeader->_uMinorVersion : 0x003E);
    Put16(header + 26, keepTemplate ? templateHeader->_uDllVersion : 3);
    Put16(header + 28, templateHeader ? templateHeader->_uByteOrder : 0xFFFE);
    // Shifts for the two sector sizes, 1 << 9 = 512 and 1 << 6 = 64; they have to change together
    // with kSector and kMiniSector.
    Put16(header + 30, 9);
    Put16(header + 32, 6);
    Put32(header + 44, F);
    Put32(header + 48, dirStart);
    // A cutoff of 0 tells readers that no stream is short enough for the mini stream, matching
    // IsSmall when the switch is off.
    Put32(header + 56, get_bOutputMiniFat() ? kCutoff : 0);
    Put32(header + 60, MF > 0 ? miniFatStart : CF_ENDOFCHAIN);
    Put32(header + 64, MF);
    Put32(header + 68, X > 0 ? difStart : CF_ENDOFCHAIN);
    Put32(header + 72, X);
    // The 109 slots run from byte 76 to the header's end at 512. Unused ones must be marked free,
    // as 0 would name a real sector.
    for (uint32_t i = 0; i < 109; ++i) Put32(header + 76 + 4 * i, i < F ? fatStart + i : CF_FREESECT);
    if (!RirizoReruzu::WriteData(out, header, 0, kSector)) return false;

    // 2. Regular streams, each padded to a whole sector.
    for (CompoundFileObject* o : L.objects) {
        if (!L.IsRegular(o)) continue;
        auto* s = Layout::AsStream(o);
        if (s->m_ulDataLength == 0) continue;
        if (!RirizoReruzu::WriteData(out, s->m_pData, 0, s->m_ulDataLength)) return false;
        // A 1000-byte stream gets 24 zeros; one that is an exact multiple of 512 gets none.
        if (!WriteZeros(out, RoundUp(s->m_ulDataLength, kSector) * kSector - s->m_ulDataLength)) return false;
    }
    // 3. The mini stream; 4. the mini FAT.
    std::vector<uint32_t> miniFat;
    for (CompoundFileObject* o : L.objects) {
        if (!L.IsSmall(o)) continue;
        auto* s = Layout::AsStream(o);
        if (s->m_ulDataLength == 0) continue;
        if (!RirizoReruzu::WriteData(out, s->m_pData, 0, s->m_ulDataLength)) return false;
        const uint32_t run = uint32_t(RoundUp(s->m_ulDataLength, kMiniSector));
        if (!WriteZeros(out, uint64_t(run) * kMiniSector - s->m_ulDataLength)) return false;
        // The table's length so far equals the stream's first mini sector, the same number the
        // directory recorded for it. A 100-byte stream at 0 adds 1 and an end marker.
        const uint32_t first = uint32_t(miniFat.size());
        for (uint32_t k = 1; k < run; ++k) miniFat.push_back(first + k);
        miniFat.push_back(CF_ENDOFCHAIN);
    }
    // Fills the mini stream's last sector: S = 192 with M = 1 needs 320 zeros. Without it, the
    // sectors that follow would not sit at their computed numbers.
    if (!WriteZeros(out, L.M * kSector - L.S)) return false;
    if (MF > 0) {
        miniFat.resize(size_t(MF) * (kSector / 4), CF_FREESECT);
        if (!WriteTable(out, miniFat)) return false;
    }
    // 5. DIFAT: FAT sectors from the 110th on, 127 a sector, each sector ending in the next one.
    if (X > 0) {
        std::vector<uint32_t> difat(size_t(X) * 128, CF_FREESECT);
        for (uint32_t i = 109; i < F; ++i) {
            const uint32_t n = i - 109;
            // Skips each sector's last slot, which is kept for the link: n = 126 goes to slot 126,
            // but n = 127 to slot 128, the first of the next sector.
            difat[(n / 127) * 128 + n % 127] = fatStart + i;
        }
        for (uint32_t k = 0; k < X; ++k) difat[k * 128 + 127] = k + 1 < X ? difStart + k + 1 : CF_ENDOFCHAIN;
        if (!WriteTable(out, difat)) return false;
    }
    // 6. FAT.
    std::vector<uint32_t> fat;
    fat.reserve(size_t(F) * 128);
    // Appends the chain of count adjacent sectors. It takes the table's length as the first sector
    // number, so calls must follow the file order exactly. A count of 0 adds nothing, not even an
    // end marker.
    auto chain = [&fat](uint64_t count) {
        const uint32_t first = uint32_t(fat.size());
        for (uint64_t k = 1; k < count; ++k) fat.push_back(uint32_t(first + k));
        if (count) fat.push_back(CF_ENDOFCHAIN);
    };
    for (CompoundFileObject* o : L.objects)
        if (L.IsRegular(o)) chain(RoundUp(Layout::AsStream(o)->m_ulDataLength, kSector));
    if (M > 0) {
        chain(M);
        chain(MF);
    }
    // DIFAT and FAT sectors are not chained here; each carries a marker for its type. DIFAT comes
    // first, as it does in the file.
    fat.insert(fat.end(), X, CF_DIFSECT);
    fat.insert(fat.end(), F, CF_FATSECT);
    chain(D);
    // This can only lengthen the table, since Build chose F so that its 128 entries a sector cover
    // all T sectors.
    fat.resize(size_t(F) * 128, CF_FREESECT);
    if (!WriteTable(out, fat)) return false;
    // 7. Directory.
    return RirizoReruzu::WriteData(out, directory.data(), 0, uint32_t(directory.size()));
}

// Returns the complete bytes or null. Failed writes, Exception and running out of memory all end
// as null, so a partial buffer is not handed out.
Ref<MutableData> CompoundFileHelper::WriteCompoundFileToDataEx(int32_t kind,
                                                               const CStructuredStorageHeader* templateHeader,
                                                               int32_t rootColourMode, CompoundFileObject* rootChild,
                                                               const Array* objects, ErrorOb* error) {
    try {
        MemoryOutputStream out(10240);
        if (!WriteDataToCompoundFileStreamEx(&out, kind, templateHeader, rootColourMode, rootChild, objects, error))
            return nullptr;
        return out.TakeData();
    } catch (const Exception&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CompoundFileHelper::WriteDataToCompoundFileEx(const String* path, int32_t kind,
                                                   const CStructuredStorageHeader* templateHeader,
                                                   int32_t rootColourMode, CompoundFileObject* rootChild,
                                                   const Array* objects, ErrorOb* error) {
    // Written straight from the streams into a temporary file that replaces the target once
    // complete: the file is never held whole in memory beside its streams, and a failed save keeps
    // the old one.
    try {
        FileReplacement file(path);
        if (!file.IsOpen()) return false;
        FileReplacementStream out(&file);
        // Commit is reached only if the whole write succeeded; its own failure also makes the
        // result false.
        return WriteDataToCompoundFileStreamEx(&out, kind, templateHeader, rootColourMode, rootChild, objects, error) &&
               file.Commit();
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {
// Reads the colour bit of the first directory entry, the root, so a rewritten file keeps its root
// colour. The result is 0 or 1, never the -1 that would let the kind decide; a file without
// directory entries gives 0, red. The file must not be null, which callers check first.
int32_t RootColourModeOf(const CompoundFile* file) {
    if (!file->m_pDirectory || file->m_pDirectory->empty()) return 0;
    const auto* root = static_cast<const DirectoryEntry*>(file->m_pDirectory->firstObject());
    return root->m_pEntry->_bflags & 1;
}
}  // namespace

bool CompoundFileHelper::WriteCompoundFileToStream(BaseBinaryOutputStream* stream, CompoundFile* file, ErrorOb* error) {
    if (!file) return false;
    // The file's own header serves as template, so its signature and byte order carry over into
    // the output.
    return WriteDataToCompoundFileStreamEx(stream, 0, file->m_pHeader.get(), RootColourModeOf(file), file->m_pRootChild,
                                           file->m_pCFObjects.get(), error);
}

Ref<MutableData> CompoundFileHelper::WriteCompoundFileToData(CompoundFile* file, ErrorOb* error) {
    if (!file) return nullptr;
    return WriteCompoundFileToDataEx(0, file->m_pHeader.get(), RootColourModeOf(file), file->m_pRootChild,
                                     file->m_pCFObjects.get(), error);
}

bool CompoundFileHelper::WriteCompoundFile(const String* path, CompoundFile* file, ErrorOb* error) {
    if (!file) return false;
    return WriteDataToCompoundFileEx(path, 0, file->m_pHeader.get(), RootColourModeOf(file), file->m_pRootChild,
                                     file->m_pCFObjects.get(), error);
}

bool CompoundFileHelper::WriteDataToCompoundFileStream(BaseBinaryOutputStream* stream, int32_t kind,
                                                       const uint8_t* bytes, uint32_t length, const String* streamName,
                                                       ErrorOb* error) {
    auto only = make<CompoundFileStream>(bytes, length, streamName);
    auto list = MutableArray::create({only});
    // With no rootChild, LinkTrees takes the only listed object as top. No template means default
    // header values, and -1 makes the root's colour follow the kind.
    return WriteDataToCompoundFileStreamEx(stream, kind, nullptr, -1, nullptr, list.get(), error);
}

bool CompoundFileHelper::WriteDataToCompoundFile(const String* path, int32_t kind, const uint8_t* bytes,
                                                 uint32_t length, const String* streamName, ErrorOb* error) {
    auto only = make<CompoundFileStream>(bytes, length, streamName);
    auto list = MutableArray::create({only});
    // Same single-stream list as above, but sent through the temporary file, so the target at path
    // is replaced only on success.
    return WriteDataToCompoundFileEx(path, kind, nullptr, -1, nullptr, list.get(), error);
}

}  // namespace tsr
