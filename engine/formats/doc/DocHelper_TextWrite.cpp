#include "engine/formats/doc/DocHelper_TextWrite.h"

#include <cstdlib>
#include <cstring>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Runs.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/PropertyRunPages.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {
namespace DocHelper {

namespace {

// A new first page of a new document starts here: the sector after the FIB's two sectors.
constexpr uint32_t kDocNewTextStart = 0x800;

Ref<FKP> newDocRunPage(PLC* binTable, uint32_t fcMin, uint32_t fcMax, bool writeEmpty, uint32_t skip) {
    Ref<FKP> page = cast<FKP>(binTable->CreateElement());
    if (!page) return nullptr;
    page->m_fcMin = fcMin;
    page->m_fcMax = fcMax;
    page->m_bWriteEmptyPXs = writeEmpty;
    page->m_ulSkipBetweenPageNumbers = skip;
    binTable->AddElement(page, binTable->m_pElements->count());
    return page;
}

template <class Visit>
void forEachWrittenRunPage(PLC* binTable, Visit visit) {
    for (const Ref<Object>& entry : binTable->m_pElements->objects()) {
        if (!RirizoReruzu::IsNull(entry.get())) visit(static_cast<FKP*>(entry.get()));
    }
}

uint32_t lastRunIndex(const FKP* page) { return page->m_pPXs->count() - 1; }

// The space a page of runs appended one at a time needs, as FKP::GetRequiredSpace counts it, kept
// up to date run by run: asking the page after each run compares every run with all those before
// it again, which made laying out a document's pages cubic in the runs a page holds.
class DocRunPageSpace {
public:
    explicit DocRunPageSpace(FKP* page) : m_page(page) {}

    // The page's need with its last run, just appended, counted in.
    uint32_t CountLastRun() {
        const uint32_t runs = m_page->m_pPXs->count();
        PX* run = static_cast<PX*>(m_page->m_pPXs->objectAtIndex(runs - 1));
        const bool hasBody = m_page->m_bWriteEmptyPXs || run->m_pSPRMs->count() != 0;
        if (hasBody && !FKP::FindMatchingPX(run, m_page->m_pPXs.get(), runs - 1)) {
            const uint32_t length = m_page->GetPXLength(run);
            // Bodies start at even offsets: the first leaves a gap before the count byte when its
            // length is even, each later one a gap after itself when its length is odd.
            const bool odd = (length & 1) != 0;
            m_bodies += length + ((m_firstBody ? !odd : odd) ? 1 : 0);
            m_firstBody = false;
        }
        // The FCs (one more than the runs) and each run's entry, rounded up to an even end.
        const uint32_t entriesEnd = (4 + runs * (5 + m_page->m_ulSkipBetweenPageNumbers) + 1) & ~1u;
        return entriesEnd + m_bodies + 1;
    }

private:
    FKP* m_page;
    uint32_t m_bodies = 0;
    bool m_firstBody = true;
};

// The paragraph run that stands for a run too large for any page: its modifiers go to the Data
// stream as one counted group, and the run keeps only the pointer to them.
Ref<PAPX> movePapxToDataStream(const PAPX* run, BaseBinaryOutputStream* dataStream, bool* written) {
    Ref<PAPX> pointer = make<PAPX>(run->m_fcMin, run->m_fcMax);
    pointer->m_usISTD = run->m_usISTD;
    pointer->m_pSPRMs->addObject(SPRM::initWithDWord(sprmPHugePapx, dataStream->GetPosition()));
    *written = PrcData::WriteList(run->m_pSPRMs.get(), dataStream);
    return pointer;
}

// firstPage and pageCount are the FIB's pnChpFirst and cpnBteChp (or the paragraph pair): kept as
// read they would name pages of the old layout, and a reader that trusts a larger count than the
// bin table has builds its own table from them.
bool writeDocRunPages(PLC* binTable, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream,
                      BaseBinaryOutputStream* dataStream, int32_t* firstPage, int32_t* pageCount) {
    bool ok = true;
    *firstPage = 0;
    *pageCount = 0;
    forEachWrittenRunPage(binTable, [&](FKP* page) {
        if (!ok) return;
        ok = PadStream(wordDocument, 1);
        const uint32_t pageNumber = wordDocument->GetPosition() / FKP::kPageSize;
        if (!ok || pageNumber > kDocMaxPageNumber) {
            ok = false;
            return;
        }
        if ((*pageCount)++ == 0) *firstPage = int32_t(pageNumber);
        const uint32_t back = tableStream->GetPosition();
        ok = tableStream->SetPosition(page->m_ulPageNumberPosition) &&
             RirizoReruzu::WriteDWord(tableStream, pageNumber) && tableStream->SetPosition(back);
        if (!ok) return;
        if (dataStream && page->GetRequiredSpace() > FKP::kPageSize)
            ok = WriteLargePAPXFKP(page, wordDocument, dataStream);
        else ok = page->Write(wordDocument);
    });
    return PadStream(wordDocument, 1) && ok;
}

bool writeDocBinTable(PLC* binTable, BaseBinaryOutputStream* tableStream, uint32_t* fc, uint32_t* lcb) {
    *fc = tableStream->GetPosition();
    bool ok = true;
    FKP* last = nullptr;
    forEachWrittenRunPage(binTable, [&](FKP* page) {
        ok = ok && RirizoReruzu::WriteDWord(tableStream, page->m_fcMin);
        last = page;
    });
    if (last) {
        ok = ok && RirizoReruzu::WriteDWord(tableStream, last->m_fcMax);
        forEachWrittenRunPage(binTable, [&](FKP* page) {
            page->m_ulPageNumberPosition = tableStream->GetPosition();
            ok = ok && RirizoReruzu::WriteDWord(tableStream, 0);
        });
    }
    *lcb = tableStream->GetPosition() - *fc;
    return ok;
}

void setupDocRunPages(MutableArray* pxs, PLC* binTable, BaseBinaryOutputStream* dataStream) {
    binTable->Empty();
    Ref<FKP> prototype = cast<FKP>(binTable->CreateElement());
    if (!prototype) return;
    const bool writeEmpty = prototype->m_bWriteEmptyPXs;
    const uint32_t skip = prototype->m_ulSkipBetweenPageNumbers;
    Ref<FKP> page = newDocRunPage(binTable, kDocNewTextStart, 0, writeEmpty, skip);
    DocRunPageSpace space(page.get());
    uint32_t lastEnd = kDocNewTextStart;
    for (const Ref<Object>& entry : pxs->objects()) {
        PX* run = static_cast<PX*>(entry.get());
        // The count without the run, for when the run has to leave the page again.
        DocRunPageSpace withoutRun = space;
        page->AddPX(run, page->m_pPXs->count());
        uint32_t needed = space.CountLastRun();
        if (needed > FKP::kPageSize && page->m_pPXs->count() > 1) {
            // A full page moves on; a run alone on its page stays there even when too large.
            page->DeletePXAtIndex(lastRunIndex(page.get()));
            page->m_fcMax = lastEnd;
            page = newDocRunPage(binTable, lastEnd, 0, writeEmpty, skip);
            space = DocRunPageSpace(page.get());
            withoutRun = space;
            page->AddPX(run, 0);
            needed = space.CountLastRun();
        }
        if (dataStream && needed > FKP::kPageSize) {
            page->DeletePXAtIndex(lastRunIndex(page.get()));
            space = withoutRun;
            bool written = true;
            Ref<PAPX> pointer = movePapxToDataStream(static_cast<PAPX*>(run), dataStream, &written);
            page->AddPX(pointer.get(), page->m_pPXs->count());
            space.CountLastRun();
        }
        lastEnd = run->m_fcMax;
    }
    page->m_fcMax = lastEnd;
}

}  // namespace

bool SetupClx(DOCDocument* document) {
    const uint32_t length = document->m_cpFullTextLength;
    if (length == 0) return false;
    Ref<PCD> piece = make<PCD>();
    piece->m_pFCCompressed->m_bCompressed = !document->m_bUnicodeText;
    if (!piece->m_pFCCompressed->SetFC(document->GetTextStart())) return false;
    Ref<PLC_PCD> pieces = make<PLC_PCD>();
    pieces->AddElementEx(0, std::move(piece), length, false, 0);
    document->m_pCLX->m_pPCDT->m_pPlcPcd = std::move(pieces);
    return true;
}

void RedistributeFKPs(DOCDocument* document, PLC* binTable) {
    bool writeEmpty = false;
    uint32_t skip = 0;
    uint8_t* block = nullptr;
    uint32_t blockLength = 0;
    Ref<MutableArray> runs = GetFKPPXs(document, binTable, &writeEmpty, &skip, &block, &blockLength);
    binTable->Empty();
    if (runs->count() == 0) {
        std::free(block);
        return;
    }
    Ref<FKP> page = newDocRunPage(binTable, 0, 0, writeEmpty, skip);
    DocRunPageSpace space(page.get());
    const uint32_t runCount = runs->count();
    // A page records one FC per run and its last run's end, so a gap between two read pages
    // closes on writing. The reader gives a paragraph in such a gap the run after it (the first
    // whose FCs end past its mark), so that run takes the gap; left to the run before it, the
    // cells of a row read back as plain paragraphs.
    const bool paragraphs = cast<PlcBtePapx>(binTable) != nullptr;
    for (uint32_t i = 0; i < runCount; ++i) {
        PX* run = static_cast<PX*>(runs->objectAtIndex(i));
        if (paragraphs && i > 0) {
            const PX* before = static_cast<PX*>(runs->objectAtIndex(i - 1));
            if (before->m_fcMax < run->m_fcMin) run->m_fcMin = before->m_fcMax;
        }
        if (page->m_pPXs->count() == 0) page->m_fcMin = run->m_fcMin;
        page->m_fcMax = run->m_fcMax;
        page->AddPX(run, page->m_pPXs->count());
        uint32_t needed = space.CountLastRun();
        if (needed > FKP::kPageSize && page->m_pPXs->count() > 1) {
            page->DeletePXAtIndex(lastRunIndex(page.get()));
            page->m_fcMax = run->m_fcMin;
            page = newDocRunPage(binTable, run->m_fcMin, run->m_fcMax, writeEmpty, skip);
            space = DocRunPageSpace(page.get());
            page->AddPX(run, 0);
            needed = space.CountLastRun();
        }
        // A run too large for any page keeps its page to itself.
        if (needed > FKP::kPageSize && i + 1 < runCount) {
            page = newDocRunPage(binTable, 0, 0, writeEmpty, skip);
            space = DocRunPageSpace(page.get());
        }
    }
    if (skip != 0) {
        uint32_t at = 0;
        forEachWrittenRunPage(binTable, [&](FKP* each) {
            const uint32_t length = each->m_pPXs->count() * skip;
            uint8_t* slice = static_cast<uint8_t*>(SafeMalloc(length ? length : 1));
            if (length && at + length <= blockLength) std::memcpy(slice, block + at, length);
            else std::memset(slice, 0, length ? length : 1);
            each->SetExtraData(slice, length);
            at += length;
        });
    }
    std::free(block);
}

bool WriteFormatting(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    PLC* characters = document->m_pCHPXFKPs_.get();
    PLC* paragraphs = document->m_pPAPXFKPs_.get();
    RedistributeFKPs(document, characters);
    if (!writeDocBinTable(characters, tableStream, &fib->fcPlcfbteChpx, &fib->lcbPlcfbteChpx)) return false;
    RedistributeFKPs(document, paragraphs);
    if (!writeDocBinTable(paragraphs, tableStream, &fib->fcPlcfbtePapx, &fib->lcbPlcfbtePapx)) return false;
    FKP* first = nullptr;
    FKP* last = nullptr;
    forEachWrittenRunPage(paragraphs, [&](FKP* page) {
        if (!first) first = page;
        last = page;
    });
    if (first) {
        fib->m_ulReserved5 = first->m_fcMin;
        fib->m_ulReserved6 = last->m_fcMax;
    }
    return true;
}

bool WriteText(DOCDocument* document, BaseBinaryOutputStream* wordDocument) {
    const uint64_t bytes = uint64_t(document->m_cpFullTextLength) * (document->m_bUnicodeText ? 2 : 1);
    if (bytes > document->m_szTextBuffer.size()) return false;
    const bool written = RirizoReruzu::WriteData(wordDocument, document->m_szTextBuffer.data(), 0, uint32_t(bytes));
    PadStream(wordDocument, 1);
    return written;
}

bool WriteCHPXs(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeDocRunPages(document->m_pCHPXFKPs_.get(), wordDocument, tableStream, nullptr, &fib->pnChpFirst,
                            &fib->cpnBteChp);
}

bool WritePAPXs(DOCDocument* document, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* tableStream,
                BaseBinaryOutputStream* dataStream) {
    FIB* fib = document->m_pFIB.get();
    return writeDocRunPages(document->m_pPAPXFKPs_.get(), wordDocument, tableStream, dataStream, &fib->pnPapFirst,
                            &fib->cpnBtePap);
}

bool WriteLargePAPXFKP(FKP* page, BaseBinaryOutputStream* wordDocument, BaseBinaryOutputStream* dataStream) {
    if (page->m_pPXs->count() == 0) return false;
    auto* run = static_cast<PAPX*>(page->m_pPXs->objectAtIndex(0));
    Ref<PAPX_FKP> replacement = make<PAPX_FKP>(page->m_fcMin, page->m_fcMax);
    replacement->m_bWriteEmptyPXs = page->m_bWriteEmptyPXs;
    replacement->m_ulSkipBetweenPageNumbers = page->m_ulSkipBetweenPageNumbers;
    bool moved = true;
    Ref<PAPX> pointer = movePapxToDataStream(run, dataStream, &moved);
    replacement->AddPX(pointer.get(), 0);
    const uint32_t skip = page->m_ulSkipBetweenPageNumbers;
    if (skip != 0 && page->m_pExtraData__ && page->m_ulExtraDataLength >= skip)
        std::memcpy(replacement->GetExtraData(), page->m_pExtraData__, skip);
    // The page alone would point at modifiers that were never written.
    return replacement->Write(wordDocument) && moved;
}

void SetupCHPXFKPs(MutableArray* pxs, PLC* binTable) { setupDocRunPages(pxs, binTable, nullptr); }

void SetupPAPXFKPs(MutableArray* pxs, PLC* binTable, BaseBinaryOutputStream* dataStream) {
    setupDocRunPages(pxs, binTable, dataStream);
}

}  // namespace DocHelper
}  // namespace tsr
