#include "engine/formats/doc/FKP.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/doc/DocHelper_Runs.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

constexpr uint32_t kFkpCountOffset = FKP::kPageSize - 1;

uint32_t roundUpToEvenFkp(uint32_t value) { return (value + 1) & ~1u; }

// The end of the FCs and run entries, where the first body may start at the earliest.
uint32_t fkpEntriesEnd(uint32_t runs, uint32_t skip) { return roundUpToEvenFkp(4 + runs * (5 + skip)); }

PX* fkpRunAt(const MutableArray* pxs, uint32_t index) { return static_cast<PX*>(pxs->objectAtIndex(index)); }

}  // namespace

FKP::FKP(uint32_t fcMin, uint32_t fcMax) : m_fcMin(fcMin), m_fcMax(fcMax), m_pPXs(MutableArray::create()) {}

FKP::~FKP() { std::free(m_pExtraData__); }

Ref<PX> FKP::CreatePX(uint32_t, uint32_t) { return nullptr; }

Ref<PX> FKP::ReadPX(BaseBinaryInputStream*, const Data*, uint32_t, uint32_t) { return nullptr; }

uint32_t FKP::GetPXLength(PX*) { return 0; }

bool FKP::WritePX(BaseBinaryOutputStream*, PX*) { return false; }

uint32_t FKP::GetMaximumRunCount() const {
    // The count byte takes the page's last byte; the entries end at an even offset before it.
    uint32_t runs = 0;
    while (fkpEntriesEnd(runs + 1, m_ulSkipBetweenPageNumbers) + 1 <= kPageSize) ++runs;
    return runs;
}

bool FKP::Read(BaseBinaryInputStream* stream, const Data* dataStream) {
    uint8_t page[kPageSize];
    RirizoReruzu::ReadData(stream, page, 0, kPageSize, true);
    const uint32_t runs = page[kFkpCountOffset];
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    // A count read from the file would otherwise place FCs and entries over the count byte and
    // past the page.
    if (runs > GetMaximumRunCount()) return false;

    // The bodies are read through a window that ends before the count byte, so a body that claims
    // more bytes cannot read into the count or the next page.
    MemoryInputStream window(page, kFkpCountOffset);
    // A page holds fewer runs than it has words, and the lists live on the stack: a document
    // reads thousands of pages.
    uint32_t fcs[kPageSize / 4 + 1];
    RirizoReruzu::ReadDWordArray(&window, fcs, runs + 1, true);
    for (uint32_t i = 0; i < runs; ++i) {
        if (fcs[i + 1] < fcs[i]) return false;
    }
    uint8_t wordOffsets[kPageSize / 4];
    if (skip != 0) SetExtraData(static_cast<uint8_t*>(SafeMalloc(size_t(runs) * skip)), runs * skip);
    for (uint32_t i = 0; i < runs; ++i) {
        wordOffsets[i] = RirizoReruzu::ReadByteX(&window);
        if (skip != 0) RirizoReruzu::ReadData(&window, m_pExtraData__, i * skip, skip, true);
    }
    const uint32_t entriesEnd = roundUpToEvenFkp(window.GetOffset());

    // Runs of a page mostly share their bodies (a page's paragraphs of one style all point at one):
    // each body is read once, the first run at it kept by its word offset, and the later runs take
    // a copy of that run. Reading a body again was half of a .doc's whole `cat`.
    PX* readAtWordOffset[256] = {};
    for (uint32_t i = 0; i < runs; ++i) {
        const uint32_t bodyStart = 2u * wordOffsets[i];
        Ref<PX> px;
        if (bodyStart < entriesEnd) {
            px = CreatePX(fcs[i], fcs[i + 1]);
        } else if (PX* read = readAtWordOffset[wordOffsets[i]]) {
            px = read->copy();
            px->m_fcMin = fcs[i];
            px->m_fcMax = fcs[i + 1];
        } else {
            window.SetOffset(bodyStart);
            try {
                px = ReadPX(&window, dataStream, fcs[i], fcs[i + 1]);
            } catch (const Exception&) {
                // Running out of the window means the body crosses the count byte: a bad page, not a
                // short stream. Failures elsewhere (the Data stream) go to the caller as raised.
                if (window.GetBytesRemaining() == 0) return false;
                throw;
            }
        }
        if (!px) return false;
        if (bodyStart >= entriesEnd && !readAtWordOffset[wordOffsets[i]]) readAtWordOffset[wordOffsets[i]] = px.get();
        m_pPXs->addObject(std::move(px));
    }
    return true;
}

bool FKP::Write(BaseBinaryOutputStream* stream) {
    const uint32_t runs = m_pPXs->count();
    if (GetRequiredSpace() > kPageSize) return false;
    const uint32_t start = stream->GetPosition();
    const uint32_t skip = m_ulSkipBetweenPageNumbers;

    std::vector<uint8_t> wordOffsets(runs);
    uint32_t freeLimit = kFkpCountOffset;
    bool ok = true;
    for (uint32_t i = 0; i < runs; ++i) {
        PX* px = fkpRunAt(m_pPXs.get(), i);
        ok = ok && RirizoReruzu::WriteDWord(stream, px->m_fcMin);
        uint8_t wordOffset = 0;
        if (m_bWriteEmptyPXs || px->m_pSPRMs->count() != 0) {
            if (PX* shared = FindMatchingPX(px, m_pPXs.get(), i)) {
                wordOffset = shared->m_cbFKPWordOffset;
            } else {
                const uint32_t bodyStart = (freeLimit - GetPXLength(px)) & ~1u;
                wordOffset = uint8_t(bodyStart / 2);
                freeLimit = bodyStart;
            }
        }
        px->m_cbFKPWordOffset = wordOffset;
        wordOffsets[i] = wordOffset;
    }
    // A page without runs still closes its one FC, so that it reads back as an empty page.
    const uint32_t closingFc = runs ? fkpRunAt(m_pPXs.get(), runs - 1)->m_fcMax : m_fcMin;
    ok = ok && RirizoReruzu::WriteDWord(stream, closingFc);
    for (uint32_t i = 0; i < runs; ++i) {
        ok = ok && RirizoReruzu::WriteByte(stream, wordOffsets[i]);
        if (skip == 0) continue;
        if (m_pExtraData__ && size_t(i + 1) * skip <= m_ulExtraDataLength)
            RirizoReruzu::WriteData(stream, m_pExtraData__, i * skip, skip);
        else stream->Pad(skip);
    }
    stream->PadToBoundary(start, kFkpCountOffset);
    ok = ok && RirizoReruzu::WriteByte(stream, uint8_t(runs));
    for (uint32_t i = 0; i < runs && ok; ++i) {
        if (wordOffsets[i] == 0) continue;
        ok = stream->SetPosition(start + 2u * wordOffsets[i]) && WritePX(stream, fkpRunAt(m_pPXs.get(), i));
    }
    stream->SetPosition(start + kPageSize);
    return ok;
}

uint32_t FKP::GetRequiredSpace() {
    const uint32_t runs = m_pPXs->count();
    uint32_t space = fkpEntriesEnd(runs, m_ulSkipBetweenPageNumbers);
    bool firstBody = true;
    for (uint32_t i = 0; i < runs; ++i) {
        PX* px = fkpRunAt(m_pPXs.get(), i);
        if (!m_bWriteEmptyPXs && px->m_pSPRMs->count() == 0) continue;
        if (FindMatchingPX(px, m_pPXs.get(), i)) continue;
        const uint32_t length = GetPXLength(px);
        // Bodies start at even offsets: the first one leaves a gap before the count byte when its
        // length is even, each later one leaves a gap after itself when its length is odd.
        const bool odd = (length & 1) != 0;
        space += length + ((firstBody ? !odd : odd) ? 1 : 0);
        firstBody = false;
    }
    return space + 1;
}

PX* FKP::FindMatchingPX(const PX* px, const Array* pxs, uint32_t count) {
    for (uint32_t i = 0; i < count && i < pxs->count(); ++i) {
        PX* candidate = static_cast<PX*>(pxs->objectAtIndex(i));
        if (px->MatchProperties(candidate)) return candidate;
    }
    return nullptr;
}

void FKP::AddPX(PX* px, uint32_t index) {
    const uint32_t runs = m_pPXs->count();
    const uint32_t at = index < runs ? index : runs;
    if (at == runs) m_pPXs->addObject(Ref<PX>(px));
    else m_pPXs->insertObject(Ref<PX>(px), at);
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    if (skip == 0) return;
    const uint32_t length = (runs + 1) * skip;
    uint8_t* block = static_cast<uint8_t*>(SafeMalloc(length));
    std::memset(block, 0, length);
    // Only slots the old block really holds are copied: its length may be short of the run count.
    const uint32_t oldLength = m_pExtraData__ ? m_ulExtraDataLength : 0;
    const uint32_t before = std::min(at * skip, oldLength);
    if (before != 0) std::memcpy(block, m_pExtraData__, before);
    if (oldLength > at * skip)
        std::memcpy(block + (at + 1) * skip, m_pExtraData__ + at * skip,
                    std::min(oldLength - at * skip, (runs - at) * skip));
    SetExtraData(block, length);
}

void FKP::DeletePXAtIndex(uint32_t index) {
    const uint32_t runs = m_pPXs->count();
    if (index >= runs) return;
    m_pPXs->removeObjectAtIndex(index);
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    if (skip == 0 || !m_pExtraData__ || m_ulExtraDataLength < (index + 1) * skip) return;
    std::memmove(m_pExtraData__ + index * skip, m_pExtraData__ + (index + 1) * skip,
                 m_ulExtraDataLength - (index + 1) * skip);
    m_ulExtraDataLength -= skip;
}

uint8_t* FKP::GetExtraData() {
    if (m_pExtraData__ || m_ulSkipBetweenPageNumbers == 0) return m_pExtraData__;
    const uint32_t length = m_ulSkipBetweenPageNumbers * m_pPXs->count();
    m_pExtraData__ = static_cast<uint8_t*>(SafeMalloc(length));
    std::memset(m_pExtraData__, 0, length);
    m_ulExtraDataLength = length;
    return m_pExtraData__;
}

void FKP::SetExtraData(uint8_t* block, uint32_t length) {
    if (block == m_pExtraData__) return;
    std::free(m_pExtraData__);
    m_pExtraData__ = block;
    m_ulExtraDataLength = length;
}

bool FKP::Match(const FKP* other) const {
    if (m_pPXs->count() != other->m_pPXs->count() || m_fcMin != other->m_fcMin || m_fcMax != other->m_fcMax ||
        m_ulSkipBetweenPageNumbers != other->m_ulSkipBetweenPageNumbers)
        return false;
    for (uint32_t i = 0; i < m_pPXs->count(); ++i) {
        if (!fkpRunAt(m_pPXs.get(), i)->Match(fkpRunAt(other->m_pPXs.get(), i))) return false;
    }
    return true;
}

PX* FKP::Split(uint32_t fc, bool allowEmpty) {
    uint8_t* block = m_pExtraData__;
    uint32_t length = m_ulExtraDataLength;
    PX* added = DocHelper::SplitPXs(m_pPXs.get(), &block, &length, m_ulSkipBetweenPageNumbers, fc, allowEmpty);
    // The routine has freed the old block when it made a new one.
    m_pExtraData__ = block;
    m_ulExtraDataLength = length;
    return added;
}

}  // namespace tsr
