/*
 * Gathers the runs spread over the pages of a bin table into one flat list, where run n goes with
 * slot n of a parallel byte block. GetFKPPXs builds the list and the block, SplitPXs divides a run
 * and grows the block in step, and CreateFKPForPXs puts both back as the table's single page. The
 * slot width GetFKPPXs hands out has to go unchanged to the other two. GetPXOffsetByFC looks up a
 * run's index in such a list.
 */
#include "engine/formats/doc/DocHelper_Runs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PLC.h"
#include "engine/formats/doc/PX.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {
namespace DocHelper {

namespace {

// The pages of a bin table, null markers left out.
template <class Visit>
void forEachRunPage(PLC* binTable, Visit visit) {
    // Null markers have to be skipped before the unchecked cast, since they are not pages.
    for (const Ref<Object>& entry : binTable->m_pElements->objects()) {
        if (!RirizoReruzu::IsNull(entry.get())) visit(static_cast<FKP*>(entry.get()));
    }
}

// A block one slot longer with the new slot at index, holding a copy of the slot before it (zeros
// for the first). Bytes the old block lacks count as zeros.
uint8_t* growRunSlots(const uint8_t* block, uint32_t length, uint32_t oldRuns, uint32_t index, uint32_t skip) {
    const uint32_t newLength = (oldRuns + 1) * skip;
    uint8_t* grown = static_cast<uint8_t*>(SafeMalloc(newLength));
    std::memset(grown, 0, newLength);
    const uint32_t available = block ? length : 0;
    for (uint32_t run = 0; run < oldRuns; ++run) {
        const uint32_t from = run * skip;
        if (from >= available) break;
        // Slots from index on move up by one: with index 1, slots A B C become A A B C.
        const uint32_t to = (run < index ? run : run + 1) * skip;
        std::memcpy(grown + to, block + from, std::min(skip, available - from));
    }
    if (index > 0) std::memcpy(grown + index * skip, grown + (index - 1) * skip, skip);
    return grown;
}

}  // namespace

Ref<MutableArray> GetFKPPXs(DOCDocument*, PLC* binTable, bool* writeEmptyPXs, uint32_t* skipBetweenPageNumbers,
                            uint8_t** extraData, uint32_t* extraDataLength) {
    Ref<MutableArray> runs = MutableArray::create();
    // Sized once: a document's runs number tens of thousands, and growing the list by doubling
    // held two copies of it at the read's peak.
    size_t total = 0;
    forEachRunPage(binTable, [&](FKP* page) { total += page->m_pPXs->count(); });
    runs->mutableObjects().reserve(total);
    bool writeEmpty = false;
    uint32_t skip = 0;
    bool first = true;
    forEachRunPage(binTable, [&](FKP* page) {
        if (first) {
            // The first page's flag and slot width stand for the whole table.
            writeEmpty = page->m_bWriteEmptyPXs;
            skip = page->m_ulSkipBetweenPageNumbers;
            first = false;
        }
        runs->addObjectsFromArray(page->m_pPXs.get());
    });

    uint8_t* block = nullptr;
    const uint32_t length = runs->count() * skip;
    if (skip != 0) {
        block = static_cast<uint8_t*>(SafeMalloc(length));
        std::memset(block, 0, length);
        uint32_t at = 0;
        forEachRunPage(binTable, [&](FKP* page) {
            // Each page gives one slot per run whatever length it records; a short block leaves
            // zeros.
            const uint32_t wanted = page->m_pPXs->count() * skip;
            if (page->m_pExtraData__)
                std::memcpy(block + at, page->m_pExtraData__, std::min(wanted, page->m_ulExtraDataLength));
            // Advancing by the full share, not by the bytes copied, keeps later slots in step: 3
            // runs of width 2 take 6 bytes even if the page holds 4.
            at += wanted;
        });
    }
    if (writeEmptyPXs) *writeEmptyPXs = writeEmpty;
    if (skipBetweenPageNumbers) *skipBetweenPageNumbers = skip;
    if (extraDataLength) *extraDataLength = length;
    // The caller frees the block, which is null when the slot width is 0.
    if (extraData) *extraData = block;
    else std::free(block);
    return runs;
}

// Takes over extraData on every path. When no page can be created, the bin table keeps its old
// pages.
void CreateFKPForPXs(PLC* binTable, MutableArray* pxs, uint8_t* extraData, uint32_t extraDataLength,
                     uint32_t skipBetweenPageNumbers, bool writeEmptyPXs) {
    Ref<FKP> page = cast<FKP>(binTable->CreateElement());
    if (!page) {
        std::free(extraData);
        return;
    }
    page->m_bWriteEmptyPXs = writeEmptyPXs;
    page->m_ulSkipBetweenPageNumbers = skipBetweenPageNumbers;
    if (pxs->count() != 0) {
        // The page's range comes from the two end runs, so the list must be in FC order.
        page->m_fcMin = static_cast<PX*>(pxs->firstObject())->m_fcMin;
        page->m_fcMax = static_cast<PX*>(pxs->lastObject())->m_fcMax;
    }
    if (skipBetweenPageNumbers != 0) page->SetExtraData(extraData, extraDataLength);
    else std::free(extraData);
    page->m_pPXs->addObjectsFromArray(pxs);
    binTable->Empty();
    binTable->AddElement(std::move(page), 0);
}

// Returns the added run, or null when nothing was divided. A run 100 to 200 split at 150 becomes
// 100 to 150 and 150 to 200; split at 100 with allowEmpty, an empty run 100 to 100 goes in before
// it.
PX* SplitPXs(MutableArray* pxs, uint8_t** extraData, uint32_t* extraDataLength, uint32_t skipBetweenPageNumbers,
             uint32_t fc, bool allowEmpty) {
    const uint32_t runs = pxs->count();
    for (uint32_t i = 0; i < runs; ++i) {
        PX* run = static_cast<PX*>(pxs->objectAtIndex(i));
        if (run->m_fcMin == fc && !allowEmpty) return nullptr;
        // The end of the last run lies inside no run, so an empty run can be appended there only
        // through this case.
        const bool atListEnd = i + 1 == runs && run->m_fcMax == fc && allowEmpty;
        if (!(fc < run->m_fcMax || atListEnd)) continue;
        // An FC before the run's start is not inside any run: nothing to divide.
        if (fc < run->m_fcMin) return nullptr;

        Ref<PX> copy = run->copy();
        if (!copy) return nullptr;
        uint32_t index = i + 1;
        if (run->m_fcMin == fc) {
            copy->m_fcMin = fc;
            copy->m_fcMax = fc;
            index = i;
        } else {
            copy->m_fcMin = fc;
            copy->m_fcMax = run->m_fcMax;
            run->m_fcMax = fc;
        }
        PX* added = copy.get();
        if (index >= runs) pxs->addObject(std::move(copy));
        else pxs->insertObject(std::move(copy), index);

        if (skipBetweenPageNumbers != 0) {
            const uint8_t* old = extraData ? *extraData : nullptr;
            // Without a recorded length, the block is taken to hold one full slot per old run.
            const uint32_t oldLength = extraDataLength ? *extraDataLength : (old ? runs * skipBetweenPageNumbers : 0);
            uint8_t* grown = growRunSlots(old, oldLength, runs, index, skipBetweenPageNumbers);
            if (extraData) {
                std::free(*extraData);
                *extraData = grown;
            } else {
                std::free(grown);
            }
            if (extraDataLength) *extraDataLength = (runs + 1) * skipBetweenPageNumbers;
        }
        return added;
    }
    return nullptr;
}

// Only run ends are compared, so an FC in a gap gives the run after it and empty runs at fc are
// passed over. An FC past the last run gives 0, the same as a match on the first.
uint32_t GetPXOffsetByFC(const Array* pxs, uint32_t fc) {
    for (uint32_t i = 0; i < pxs->count(); ++i) {
        if (static_cast<const PX*>(pxs->objectAtIndex(i))->m_fcMax > fc) return i;
    }
    return 0;
}

}  // namespace DocHelper
}  // namespace tsr
