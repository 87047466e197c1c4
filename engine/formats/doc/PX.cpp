/*
 * Reads, measures, writes, compares and copies ordered lists of modifiers, both for runs on a
 * formatted page and for parts of a style. The free functions hold the shared loops, while PX and
 * UPX each own one list and add the fields around it. Reading appends to the list it is given and
 * never clears it, so a fresh result needs an empty list. List order is file order, and comparison
 * depends on it too.
 */
#include "engine/formats/doc/PX.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

constexpr int kUPXParagraphKind = 1;

}  // namespace

uint32_t LengthOfSPRMGroup(const Array* sprms) {
    uint32_t length = 0;
    for (const Ref<Object>& sprm : sprms->objects()) length += static_cast<SPRM*>(sprm.get())->GetLength();
    return length;
}

bool WriteSPRMGroup(const Array* sprms, BaseBinaryOutputStream* stream) {
    for (const Ref<Object>& sprm : sprms->objects()) {
        if (!static_cast<SPRM*>(sprm.get())->Write(stream)) return false;
    }
    return true;
}

bool MatchSPRMLists(const Array* first, const Array* second) {
    if (first->count() != second->count()) return false;
    for (uint32_t i = 0; i < first->count(); ++i) {
        const SPRM* a = static_cast<const SPRM*>(first->objectAtIndex(i));
        if (!a->Match(static_cast<const SPRM*>(second->objectAtIndex(i)))) return false;
    }
    return true;
}

void ReserveSPRMsForBytes(BaseBinaryInputStream* stream, uint32_t byteCount, MutableArray* sprms) {
    // Three bytes is the shortest modifier; the bytes left bound a count read from the file.
    const uint32_t most = std::min(byteCount, stream->GetBytesRemaining()) / 3;
    std::vector<Ref<Object>>& objects = sprms->mutableObjects();
    // The room is added to the present size because the list may already hold modifiers: 2 held
    // and 20 bytes to read, with as many left in the stream, reserve 2 + 6.
    objects.reserve(objects.size() + most);
}

void FitSPRMs(MutableArray* sprms) {
    std::vector<Ref<Object>>& objects = sprms->mutableObjects();
    if (objects.capacity() > objects.size()) objects.shrink_to_fit();
}

// When a modifier is refused, those read before it stay in the list and the spare room is not
// given back.
bool ReadSPRMGroup(BaseBinaryInputStream* stream, uint32_t byteCount, MutableArray* sprms) {
    ReserveSPRMsForBytes(stream, byteCount, sprms);
    // Cast once for the whole group, so that the loop can pick the memory stream's overload
    // without a cast per modifier.
    auto* memory = dynamic_cast<MemoryInputStream*>(stream);
    uint32_t consumed = 0;
    while (consumed < byteCount) {
        Ref<SPRM> sprm = make<SPRM>();
        const uint16_t length = memory ? sprm->Read(memory) : sprm->Read(stream);
        // A length of 0 has to end the loop here: consumed would not move, and the loop could go
        // on without end.
        if (length == 0) return false;
        sprms->addObject(std::move(sprm));
        consumed += length;
    }
    FitSPRMs(sprms);
    return true;
}

PX::PX(uint32_t fcMin, uint32_t fcMax) : m_fcMin(fcMin), m_fcMax(fcMax), m_pSPRMs(MutableArray::create()) {}

PX::~PX() = default;

uint32_t PX::GetSPRMsLength() const { return LengthOfSPRMGroup(m_pSPRMs.get()); }

bool PX::WriteSPRMs(BaseBinaryOutputStream* stream) const { return WriteSPRMGroup(m_pSPRMs.get(), stream); }

SPRM* PX::FindSPRM(uint16_t opCode) const {
    for (const Ref<Object>& entry : m_pSPRMs->objects()) {
        SPRM* sprm = static_cast<SPRM*>(entry.get());
        if (sprm->m_usOpCode == opCode) return sprm;
    }
    return nullptr;
}

Ref<PX> PX::copy() const { return nullptr; }

// The target's own modifiers stay in front of the appended ones. CHPX and PAPX cast the target to
// their own class unchecked in CopyExtra, so both runs must be of the same kind.
void PX::Copy(PX* target) const {
    target->m_pSPRMs->mutableObjects().reserve(target->m_pSPRMs->count() + m_pSPRMs->count());
    for (const Ref<Object>& entry : m_pSPRMs->objects())
        target->m_pSPRMs->addObject(static_cast<SPRM*>(entry.get())->copy());
    CopyExtra(target);
}

void PX::CopyExtra(PX*) const {}

// Drops the modifiers only; the FC range, the word offset and a subclass's own fields stay.
void PX::Empty() { m_pSPRMs->removeAllObjects(); }

bool PX::Match(const PX* other) const {
    return m_fcMin == other->m_fcMin && m_fcMax == other->m_fcMax && MatchProperties(other);
}

bool PX::MatchProperties(const PX* other) const { return MatchSPRMLists(m_pSPRMs.get(), other->m_pSPRMs.get()); }

UPX::UPX() : m_sprms(MutableArray::create()) {}

UPX::~UPX() = default;

bool UPX::Read(BaseBinaryInputStream* stream, int kind) {
    uint32_t count = RirizoReruzu::ReadUShortX(stream);
    if (kind == kUPXParagraphKind) {
        m_usParaISTD = RirizoReruzu::ReadUShortX(stream);
        // The paragraph count includes the two bytes of the style index, so 12 leaves 10 for
        // modifiers. A count of 0 or 1 gives 0 instead of wrapping round, though the index has
        // been read by then.
        count = count > 2 ? count - 2 : 0;
    }
    return ReadSPRMGroup(stream, count, m_sprms.get());
}

// Counts the two bytes of the count field itself, which Write takes off again. With 10 bytes of
// modifiers a paragraph part gives 14 and stores 12; another kind gives 12 and stores 10.
uint16_t UPX::GetSize(int kind) const {
    return uint16_t((kind == kUPXParagraphKind ? 4 : 2) + LengthOfSPRMGroup(m_sprms.get()));
}

bool UPX::Write(BaseBinaryOutputStream* stream, int kind) const {
    if (!RirizoReruzu::WriteUShort(stream, uint16_t(GetSize(kind) - 2))) return false;
    if (kind == kUPXParagraphKind && !RirizoReruzu::WriteUShort(stream, m_usParaISTD)) return false;
    return WriteSPRMGroup(m_sprms.get(), stream);
}

bool UPX::Match(const UPX* other) const {
    return m_usParaISTD == other->m_usParaISTD && MatchSPRMLists(m_sprms.get(), other->m_sprms.get());
}

}  // namespace tsr
