// Moving a block of the main story elsewhere in it without deleting and inserting it: used when a
// floating item's anchor goes to another paragraph. The text is rearranged in place, character
// runs travel with the block, paragraph runs only change length, and every CP-based structure of
// the main story is permuted or shifted to match.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Runs.h"
#include "engine/formats/doc/FKP.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

uint32_t moveCharBytes(const DOCDocument* document) { return document->m_bUnicodeText ? 2 : 1; }

// The run index of the first run ending after fc; the run count when none does (a position at the
// end of the text), where GetPXOffsetByFC would answer 0.
uint32_t moveRunIndexAt(const MutableArray* runs, uint32_t fc) {
    const uint32_t count = runs->count();
    if (count == 0 || static_cast<const PX*>(runs->lastObject())->m_fcMax <= fc) return count;
    return DocHelper::GetPXOffsetByFC(runs, fc);
}

// Rotates [first, last) of a vector so that the element at middle comes first; used alike for the
// CPs, the elements and the extra bytes so that they stay in step.
template <class T>
void moveRotate(std::vector<T>& items, size_t first, size_t middle, size_t last) {
    std::rotate(items.begin() + first, items.begin() + middle, items.begin() + last);
}

// All runs of a bin table as one list, with the pages' settings and extra bytes, for a move to
// rearrange and write back as new pages.
struct MoveRunList {
    Ref<MutableArray> runs;
    bool writeEmpty = false;
    uint32_t skip = 0;
    uint8_t* extra = nullptr;  // SafeMalloc, passed on to the new pages
    uint32_t extraLength = 0;
};

// False, holding nothing, for a missing table or one without runs.
bool moveCollectRuns(DOCDocument* document, PLC* binTable, MoveRunList* list) {
    if (!binTable) return false;
    list->runs =
        DocHelper::GetFKPPXs(document, binTable, &list->writeEmpty, &list->skip, &list->extra, &list->extraLength);
    if (list->runs->count() != 0) return true;
    std::free(list->extra);
    list->extra = nullptr;
    return false;
}

void moveRebuildPages(PLC* binTable, MoveRunList* list) {
    DocHelper::CreateFKPForPXs(binTable, list->runs.get(), list->extra, list->extraLength, list->skip,
                               list->writeEmpty);
    list->extra = nullptr;
}

}  // namespace

void DOCDocument::MoveContent(uint32_t sourceCp, uint32_t targetCp, uint32_t length) {
    const uint32_t from = sourceCp;
    const uint32_t to = targetCp;
    const uint32_t len = length;
    const uint64_t blockEnd = uint64_t(from) + len;
    if (blockEnd > m_pFIB->ccpText || to > m_pFIB->ccpText || len == 0) return;
    // A destination inside the block (or at its edges) moves nothing.
    if (to >= from && to <= blockEnd) return;

    MoveTextBufferText(from, to, len);
    MovePXContents(m_pPAPXFKPs_.get(), from, to, len);
    MovePXs(m_pCHPXFKPs_.get(), from, to, len);
    MoveImages(from, to, len);
    MovePLCsNoSpan(m_pSectionTable.get(), from, to, len);
    PLC* const plexes[] = {
        m_pPlcfspl.get(),    m_pPlcfgram.get(),   m_pPlcflad.get(),          m_pPlcffactoid.get(),
        m_pPlcffldMom.get(), m_pPlcspaMom.get(),  m_pPlcfAtnbkf.get(),       m_pPlcfAtnbkl.get(),
        m_pPlcfbkf.get(),    m_pPlcfbkl.get(),    m_pPlcfglsy.get(),         m_pPlcffndRef.get(),
        m_pPlcfandRef.get(), m_pPlcfendRef.get(), m_pPlcfAsumy.get(),        m_pPlcfcookieOld.get(),
        m_pPlcfuim.get(),    m_pPlcfcookie.get(), m_pPlcfBkfFactoid.get(),   m_pPlcfBklFactoid.get(),
        m_pPlcfBkfFcc.get(), m_pPlcfBklFcc.get(), m_pPlcfbkfBPRepairs.get(), m_pPlcfbklBPRepairs.get(),
        m_pPlcfBkfSdt.get(), m_pPlcfBklSdt.get(), m_pPlcfBkfProt.get(),      m_pPlcfBklProt.get()};
    for (PLC* plex : plexes) MovePLCs(plex, from, to, len);
    MovePieceFCs();
    MoveSections(from, to, len);
}

void DOCDocument::MovePieceFCs() {
    // The text was rearranged in place and the runs keep FCs laid out from the text start, so each
    // piece must find its text where that layout puts it; a piece keeping its old FC would put its
    // characters under other runs than the save does (a cell mark read back as a row end). The
    // pieces' CPs stay as they were: they still cover the whole text, which a move does not
    // lengthen, whereas permuting them like a plex's CPs moved the first piece's start away from CP
    // 0 whenever the block did not begin and end on piece boundaries, leaving text no piece held.
    PLC_PCD* pieces = m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (!pieces || !pieces->m_pCPs) return;
    const uint32_t b = moveCharBytes(this);
    const uint32_t start = GetTextStart();
    const auto& elements = pieces->m_pElements->objects();
    for (uint32_t i = 0; i < pieces->m_uiElements && i < elements.size(); ++i) {
        if (RirizoReruzu::IsNull(elements[i].get())) continue;
        static_cast<PCD*>(elements[i].get())->m_pFCCompressed->SetFC(start + b * pieces->m_pCPs[i]);
    }
}

void DOCDocument::MoveTextBufferText(uint32_t from, uint32_t to, uint32_t len) {
    const size_t b = moveCharBytes(this);
    const size_t needed = b * std::max<size_t>(size_t(from) + len, to);
    if (needed > m_szTextBuffer.size()) return;
    uint8_t* text = m_szTextBuffer.data();
    std::vector<uint8_t> block(text + b * from, text + b * (size_t(from) + len));
    if (from < to) {
        std::memmove(text + b * from, text + b * (size_t(from) + len), b * (size_t(to) - from - len));
        std::memcpy(text + b * (size_t(to) - len), block.data(), block.size());
    } else {
        std::memmove(text + b * (size_t(to) + len), text + b * to, b * (size_t(from) - to));
        std::memcpy(text + b * to, block.data(), block.size());
    }
}

void DOCDocument::MovePXContents(PLC* binTable, uint32_t from, uint32_t to, uint32_t len) {
    MoveRunList list;
    if (!moveCollectRuns(this, binTable, &list)) return;
    MutableArray* runs = list.runs.get();
    const uint32_t b = moveCharBytes(this);
    const uint32_t start = GetTextStart();
    const uint32_t bytes = b * len;
    // Out at the source: later runs close up, the runs over the block give up its bytes.
    const uint32_t out = start + b * from;
    uint32_t shift = 0;
    uint32_t left = bytes;
    for (const Ref<Object>& entry : runs->objects()) {
        auto* run = static_cast<PX*>(entry.get());
        run->m_fcMin -= std::min(shift, run->m_fcMin);
        run->m_fcMax -= std::min(shift, run->m_fcMax);
        if (run->m_fcMax > out && left != 0) {
            const uint32_t given = std::min(run->m_fcMax - run->m_fcMin, left);
            run->m_fcMax -= given;
            shift += given;
            left -= given;
        }
    }
    // In at the destination, counted in the text without the block when it lay before.
    const uint32_t in = (from < to ? start - bytes : start) + b * to;
    bool grown = false;
    for (const Ref<Object>& entry : runs->objects()) {
        auto* run = static_cast<PX*>(entry.get());
        if (grown) {
            run->m_fcMin += bytes;
            run->m_fcMax += bytes;
        } else if (run->m_fcMax > in) {
            run->m_fcMax += bytes;
            grown = true;
        }
    }
    // A destination at the end of the text: the last run takes the block.
    if (!grown) static_cast<PX*>(runs->lastObject())->m_fcMax += bytes;
    moveRebuildPages(binTable, &list);
}

void DOCDocument::MovePXs(PLC* binTable, uint32_t from, uint32_t to, uint32_t len) {
    MoveRunList list;
    if (!moveCollectRuns(this, binTable, &list)) return;
    MutableArray* runs = list.runs.get();
    const uint32_t b = moveCharBytes(this);
    const uint32_t start = GetTextStart();
    const uint32_t fcFrom = start + b * from;
    const uint32_t fcEnd = fcFrom + b * len;
    const uint32_t fcTo = start + b * to;
    for (uint32_t fc : {fcFrom, fcEnd, fcTo})
        DocHelper::SplitPXs(runs, &list.extra, &list.extraLength, list.skip, fc, false);
    const uint32_t i1 = moveRunIndexAt(runs, fcFrom);
    const uint32_t i2 = moveRunIndexAt(runs, fcEnd);
    const uint32_t i3 = moveRunIndexAt(runs, fcTo);
    DoMovePXs(runs, list.extra, list.skip, i1, i2, i3);
    moveRebuildPages(binTable, &list);
}

void DOCDocument::DoMovePXs(MutableArray* runs, uint8_t* extraData, uint32_t extraSize, uint32_t i1, uint32_t i2,
                            uint32_t i3) {
    const uint32_t count = runs->count();
    if (i1 >= i2 || i2 > count || i3 > count || (i3 > i1 && i3 < i2)) return;
    // The span that changes, and where within it the part that comes first now begins.
    const size_t first = std::min(i1, i3);
    const size_t last = std::max(i2, i3);
    const size_t middle = i1 < i3 ? i2 : i1;
    if (first == middle || middle == last) return;
    // Before the reorder: the positions are laid out again from the span's first FC.
    MovePXFCs(runs, i1, i2, i3);
    auto& objects = runs->mutableObjects();
    std::rotate(objects.begin() + first, objects.begin() + middle, objects.begin() + last);
    if (extraData && extraSize != 0) {
        std::vector<uint8_t> slots(extraData + first * extraSize, extraData + last * extraSize);
        std::rotate(slots.begin(), slots.begin() + (middle - first) * extraSize, slots.end());
        std::memcpy(extraData + first * extraSize, slots.data(), slots.size());
    }
}

void DOCDocument::MovePXFCs(MutableArray* runs, uint32_t i1, uint32_t i2, uint32_t i3) {
    const uint32_t count = runs->count();
    if (i1 >= i2 || i2 > count || i3 > count) return;
    const uint32_t first = std::min(i1, i3);
    const uint32_t last = std::max(i2, i3);
    const uint32_t middle = i1 < i3 ? i2 : i1;
    auto* head = static_cast<PX*>(runs->objectAtIndex(first));
    auto* tail = static_cast<PX*>(runs->objectAtIndex(middle - 1));
    // The part that comes first after the move moves down by the other part's bytes, and the
    // other part up by this part's.
    const uint32_t headBytes = tail->m_fcMax - head->m_fcMin;
    const uint32_t restBytes = static_cast<PX*>(runs->objectAtIndex(last - 1))->m_fcMax - tail->m_fcMax;
    for (uint32_t i = first; i < last; ++i) {
        auto* run = static_cast<PX*>(runs->objectAtIndex(i));
        if (i < middle) {
            run->m_fcMin += restBytes;
            run->m_fcMax += restBytes;
        } else {
            run->m_fcMin -= headBytes;
            run->m_fcMax -= headBytes;
        }
    }
}

bool DOCDocument::GetCPIndexes(PLC* plex, uint32_t from, uint32_t to, uint32_t len, uint32_t* outFirst,
                               uint32_t* outEnd, uint32_t* outTo) {
    uint32_t first = 0xFFFFFFFF, end = 0xFFFFFFFF, target = 0xFFFFFFFF;
    const bool usable = plex && plex->m_pCPs && plex->m_uiElements != 0;
    if (usable) {
        const uint64_t blockEnd = uint64_t(from) + len;
        for (uint32_t i = 0; i <= plex->m_uiElements; ++i) {
            const uint32_t cp = plex->m_pCPs[i];
            if (first == 0xFFFFFFFF && cp >= from) first = i;
            if (end == 0xFFFFFFFF && cp >= blockEnd) end = i;
            if (target == 0xFFFFFFFF && cp >= to) target = i;
            if (first != 0xFFFFFFFF && end != 0xFFFFFFFF && target != 0xFFFFFFFF) break;
        }
    }
    const bool found = usable && first != 0xFFFFFFFF;
    if (found) {
        if (end == 0xFFFFFFFF) end = plex->m_uiElements;
        if (target == 0xFFFFFFFF) target = plex->m_uiElements;
    }
    if (outFirst) *outFirst = first;
    if (outEnd) *outEnd = end;
    if (outTo) *outTo = target;
    return found;
}

void DOCDocument::MovePLCs(PLC* plex, uint32_t from, uint32_t to, uint32_t len) {
    uint32_t i1 = 0, i2 = 0, i3 = 0;
    if (!GetCPIndexes(plex, from, to, len, &i1, &i2, &i3)) return;
    uint32_t* cps = plex->m_pCPs;
    const uint32_t n = plex->m_uiElements;
    const bool forward = from < to;
    if (i1 == i2) {
        // No CP inside the block: the ones between it and the destination close up or open up.
        if (i1 == i3) return;
        const uint32_t lo = std::min(i1, i3);
        const uint32_t hi = std::min(std::max(i1, i3), n);
        for (uint32_t i = lo; i <= hi; ++i) {
            if (forward && cps[i] > from && cps[i] <= to) cps[i] -= len;
            if (!forward && cps[i] > to && cps[i] <= from) cps[i] += len;
        }
        return;
    }
    if (i1 == i3) {
        for (uint32_t i = i1; i < i2; ++i) cps[i] += to - from;
        return;
    }
    if (i3 > i1 && i3 < i2) return;
    // The block's CPs and elements change places with those between it and the destination.
    const size_t first = std::min(i1, i3);
    const size_t last = std::max(i2, i3);
    const size_t middle = forward ? i2 : i1;
    for (size_t i = first; i < last; ++i) {
        const bool inBlock = i >= i1 && i < i2;
        if (inBlock) cps[i] += forward ? to - from - len : to - from;
        else cps[i] += forward ? uint32_t(0) - len : len;
    }
    std::vector<uint32_t> positions(cps + first, cps + last);
    moveRotate(positions, 0, middle - first, last - first);
    std::copy(positions.begin(), positions.end(), cps + first);
    // Plexes whose elements carry no data hold none to permute.
    auto& elements = plex->m_pElements->mutableObjects();
    if (elements.size() >= last) moveRotate(elements, first, middle, last);
}

void DOCDocument::MovePLCsNoSpan(PLC* plex, uint32_t from, uint32_t to, uint32_t len) {
    if (!plex || !plex->m_pCPs) return;
    const uint32_t n = plex->m_uiElements;
    for (uint32_t i = 0; i <= n; ++i) {
        uint32_t& cp = plex->m_pCPs[i];
        if (from < to) {
            if (cp > to) break;
            if (cp > from) cp -= len;
        } else {
            if (cp > from) break;
            if (cp > to) cp += len;
        }
    }
}

void DOCDocument::MoveImages(uint32_t from, uint32_t to, uint32_t len) {
    OfficeArtWordDrawing* drawing = m_pOAContent ? m_pOAContent->GetDrawing(0) : nullptr;
    if (!drawing || !drawing->container || !drawing->container->groupShape) return;
    uint32_t i1 = 0, i2 = 0, i3 = 0;
    if (!GetCPIndexes(m_pPlcspaMom.get(), from, to, len, &i1, &i2, &i3)) return;
    if (i1 >= i2 || i1 == i3) return;
    const std::vector<Ref<OfficeArtSpgrContainerFileBlock>>& children = drawing->container->groupShape->rgfb;
    for (size_t i = children.size(); i-- > 0;) MoveSpgrOrSpContainerImages(children[i].get(), i1, i2, i3);
}

void DOCDocument::MoveSpgrOrSpContainerImages(OfficeArtBase* record, uint32_t i1, uint32_t i2, uint32_t i3) {
    // Unwrapping is iterative: a file block holds one record, which may be another block.
    while (record) {
        if (auto* shape = dynamic_cast<OfficeArtSpContainer*>(record)) {
            MoveSpContainerImages(shape, i1, i2, i3);
            return;
        }
        if (auto* group = dynamic_cast<OfficeArtSpgrContainer*>(record)) {
            MoveSpgrContainerImages(group, i1, i2, i3);
            return;
        }
        auto* wrapper = dynamic_cast<OfficeArtVariableTypeRecord*>(record);
        record = wrapper ? wrapper->m_pContainedObject_.get() : nullptr;
    }
}

void DOCDocument::MoveSpgrContainerImages(OfficeArtSpgrContainer* group, uint32_t i1, uint32_t i2, uint32_t i3) {
    if (!group) return;
    for (const Ref<OfficeArtSpgrContainerFileBlock>& child : group->rgfb)
        MoveSpgrOrSpContainerImages(child.get(), i1, i2, i3);
}

void DOCDocument::MoveSpContainerImages(OfficeArtSpContainer* shape, uint32_t i1, uint32_t i2, uint32_t i3) {
    auto* anchor = shape ? dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get()) : nullptr;
    if (!anchor) return;
    uint32_t& index = anchor->clientanchor;
    const uint32_t k = i2 - i1;
    if (i1 < i3) {
        if (index >= i1 && index < i2) index = index + i3 - i2;
        else if (index >= i2 && index < i3) index -= k;
    } else {
        if (index >= i1 && index < i2) index = index + i3 - i1;
        else if (index >= i3 && index < i1) index += k;
    }
}

void DOCDocument::MoveSections(uint32_t from, uint32_t to, uint32_t len) {
    const auto& sections = m_pSections->objects();
    auto firstAbove = [&](uint64_t cp) -> int64_t {
        for (size_t i = 0; i < sections.size(); ++i) {
            auto* section = static_cast<SEPX*>(sections[i].get());
            if (!RirizoReruzu::IsNull(section) && section->m_cpMax_ > cp) return int64_t(i);
        }
        return -1;
    };
    const int64_t sf = firstAbove(from);
    const int64_t st = firstAbove(to);
    int64_t se = firstAbove(uint64_t(from) + len - 1);
    if (se < 0) se = int64_t(sections.size()) - 1;
    if (sf < 0 || st < 0 || (sf == st && st == se)) return;
    auto at = [&](int64_t i) { return static_cast<SEPX*>(sections[size_t(i)].get()); };
    auto shiftBetween = [&](int64_t lo, int64_t hi, bool down) {
        for (int64_t i = lo + 1; i < hi; ++i) {
            SEPX* section = at(i);
            if (RirizoReruzu::IsNull(section)) continue;
            section->m_cpMin_ = down ? section->m_cpMin_ - len : section->m_cpMin_ + len;
            section->m_cpMax_ = down ? section->m_cpMax_ - len : section->m_cpMax_ + len;
        }
    };
    if (sf < st) {
        at(sf)->m_cpMax_ -= len;
        shiftBetween(sf, st, true);
        at(st)->m_cpMin_ -= len;
    } else if (st < sf) {
        at(st)->m_cpMax_ += len;
        shiftBetween(st, sf, false);
        at(sf)->m_cpMin_ += len;
    }
}

}  // namespace tsr
