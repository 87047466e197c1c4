#include "engine/formats/doc/DocHelper_Text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCTextEncoding.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Runs.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {
namespace DocHelper {

namespace {

struct DocTextPiece {
    uint32_t cpCount = 0;
    uint32_t fc = 0;
    bool compressed = false;
    uint16_t prm = 0;
};

// The pieces in CP order; none when the piece table is empty.
std::vector<DocTextPiece> docTextPieces(DOCDocument* document) {
    std::vector<DocTextPiece> pieces;
    PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (!plex->m_pCPs) return pieces;
    for (uint32_t i = 0; i < plex->m_uiElements && i < plex->m_pElements->count(); ++i) {
        Object* element = plex->m_pElements->objectAtIndex(i);
        if (RirizoReruzu::IsNull(element)) continue;
        const FcCompressed* fc = static_cast<PCD*>(element)->m_pFCCompressed.get();
        const uint32_t count = plex->m_pCPs[i + 1] >= plex->m_pCPs[i] ? plex->m_pCPs[i + 1] - plex->m_pCPs[i] : 0;
        pieces.push_back({count, fc->GetFC(), fc->m_bCompressed, static_cast<PCD*>(element)->m_wPRM});
    }
    return pieces;
}

// The checks the text needs before any byte is read: CPs that never go down, every piece's bytes
// inside the stream, and at least the characters the stories claim. Why the pieces fail them, or
// null.
const char* docPieceTableFault(DOCDocument* document, uint32_t streamLength) {
    PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    for (uint32_t i = 0; i < plex->m_uiElements; ++i) {
        if (plex->m_pCPs[i + 1] < plex->m_pCPs[i]) return "The piece table's character positions go down.";
    }
    for (const DocTextPiece& piece : docTextPieces(document)) {
        const uint64_t bytes = uint64_t(piece.cpCount) * (piece.compressed ? 1 : 2);
        if (piece.fc + bytes > streamLength) return "A piece of the text lies past the end of the WordDocument stream.";
    }
    if (GetFullDocumentTextLength(document) < document->GetStoriesTextLength())
        return "The piece table holds fewer characters than the stories count.";
    return nullptr;
}

bool docPieceTableDescribesText(DOCDocument* document, uint32_t streamLength) {
    return docPieceTableFault(document, streamLength) == nullptr;
}

// A large text's buffer is fresh memory that the system hands over a page at a time as it is first
// written, each page a trap: asked for all at once, it comes in one call. Where the system cannot,
// the pages come as they are written.
void prefaultDocTextBuffer(uint8_t* buffer, size_t length) {
#ifdef MADV_POPULATE_WRITE
    // A small text's few pages are not worth the call.
    if (length < 64 * 1024) return;
    const uintptr_t pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + length) & ~(pageSize - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)buffer;
    (void)length;
#endif
}

bool readDocBinTable(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document,
                     PLC* binTable, uint32_t fc, uint32_t lcb, bool paragraphs) {
    if (lcb == 0) return true;
    if (lcb < 4 || uint64_t(fc) + lcb > tableStream->GetLength() || !tableStream->SetOffset(fc)) return false;
    const uint32_t pageCount = (lcb - 4) / 8;
    std::vector<uint32_t> fcs(pageCount + 1);
    for (uint32_t& bound : fcs) bound = RirizoReruzu::ReadUIntX(tableStream);
    // Runs are mapped to the text, and written again, in FC order across all pages: a page whose
    // runs start before the previous page's end would save as a page whose FCs go down.
    uint32_t previousPageEnd = 0;
    uint64_t firstPageStart = UINT64_MAX, pagesEnd = 0;
    for (uint32_t i = 0; i < pageCount; ++i) {
        const uint64_t pageStart = uint64_t(RirizoReruzu::ReadUIntX(tableStream) & 0x3FFFFF) * FKP::kPageSize;
        firstPageStart = std::min(firstPageStart, pageStart);
        pagesEnd = std::max(pagesEnd, pageStart + FKP::kPageSize);
        const uint32_t resume = tableStream->GetOffset();
        if (pageStart + FKP::kPageSize > wordDocument->GetLength() || !wordDocument->SetOffset(pageStart)) return false;
        Ref<FKP> page;
        if (paragraphs) page = make<PAPX_FKP>(fcs[i], fcs[i + 1]);
        else page = make<CHPX_FKP>(fcs[i], fcs[i + 1]);
        if (!page->Read(wordDocument, paragraphs ? document->m_dataStream.get() : nullptr)) return false;
        if (page->m_pPXs->count() != 0) {
            const auto* first = static_cast<const PX*>(page->m_pPXs->objectAtIndex(0));
            const auto* last = static_cast<const PX*>(page->m_pPXs->objectAtIndex(page->m_pPXs->count() - 1));
            if (first->m_fcMin < previousPageEnd) return false;
            previousPageEnd = last->m_fcMax;
        }
        binTable->AddElement(page, binTable->m_pElements->count());
        tableStream->SetOffset(resume);
    }
    // The pages are held as runs now. A file's run pages lie together, apart from its text: let go,
    // they no longer add to the memory a document printed from its mapping holds with its runs. A
    // page the rest of the read still needs comes back from the file.
    if (pagesEnd > firstPageStart) ReleaseReadStreamRange(wordDocument, firstPageStart, pagesEnd - firstPageStart);
    return true;
}

}  // namespace

namespace {

constexpr uint16_t kDocSprmCFRMarkDel = 0x0800;

// Whether a run's modifiers mark it deleted: the toggle set, or set as the opposite of a style
// that leaves it off. A modifier that runs past the group ends the walk.
// Each modifier of a run's group in turn, with its operand, until found answers true: true
// then. A modifier that does not frame ends the walk.
template <typename Found>
bool docGroupFinds(const uint8_t* group, uint32_t length, Found found) {
    for (uint32_t at = 0; at + 2 <= length;) {
        const uint16_t opCode = uint16_t(group[at] | (group[at + 1] << 8));
        at += 2;
        uint32_t size = SPRM::GetFixedParamSize(opCode);
        if (opCode == sprmPChgTabs || opCode == sprmTDefTable || opCode == sprmTDefTable10) return false;
        if (size == 0xFFFF) {
            if (at >= length) return false;
            size = group[at++];
        }
        if (at + size > length) return false;
        if (found(opCode, group + at, size)) return true;
        at += size;
    }
    return false;
}

bool docGroupMarksDeleted(const uint8_t* group, uint32_t length) {
    return docGroupFinds(group, length, [](uint16_t opCode, const uint8_t* operand, uint32_t size) {
        return opCode == kDocSprmCFRMarkDel && size == 1 && (operand[0] == 1 || operand[0] == 0x81);
    });
}

// The symbol's code a run's group names (sprmCSymbol: the face's index, then the code), or 0.
uint16_t docGroupSymbol(const uint8_t* group, uint32_t length) {
    uint16_t code = 0;
    docGroupFinds(group, length, [&](uint16_t opCode, const uint8_t* operand, uint32_t size) {
        if (opCode == sprmCSymbol && size == 4) code = LittleEndian::LoadWord(operand + 2);
        return code != 0;
    });
    return code;
}

constexpr uint16_t kDocSprmCFVanish = 0x083C;
constexpr uint16_t kDocSprmCIstd = 0x4A30;
// The character style a run names nothing else: Default Paragraph Font, which hides nothing.
constexpr uint16_t kDocDefaultCharacterIstd = 10;

// Whether text of the style (a character style, or a paragraph style's character part) is hidden:
// its own sprmCFVanish over its base style's. A chain of bases is followed ten deep at most, so a
// style sheet whose bases loop ends.
bool docStyleHidesText(const DOCDocument* document, uint16_t istd, int depth = 0) {
    if (istd >= document->m_pSTDs->count() || depth > 10) return false;
    const auto* style = cast<DOC_STD>(document->m_pSTDs->objectAtIndex(istd));
    if (!style) return false;
    const uint16_t base = style->stdf->stdfBase->istdBase;
    bool hidden = base != istd && docStyleHidesText(document, base, depth + 1);
    if (style->m_pCharacterUPX && style->m_pCharacterUPX->m_sprms)
        for (const Ref<Object>& object : style->m_pCharacterUPX->m_sprms->objects()) {
            const auto* sprm = cast<SPRM>(object.get());
            if (sprm && sprm->m_usOpCode == kDocSprmCFVanish && sprm->m_usParamSize == 1)
                hidden = BoolFromSPRMBYTE(sprm->m_cbParam, hidden);
        }
    return hidden;
}

// A run's hidden state from its character style and its own sprmCFVanish, as the rich-text reader
// resolves it (the paragraph style's part is not looked at).
bool docRunHidesText(const DOCDocument* document, bool styled, uint16_t istd, bool vanishes, uint8_t vanish) {
    const bool fromStyle = docStyleHidesText(document, styled ? istd : kDocDefaultCharacterIstd);
    return vanishes ? BoolFromSPRMBYTE(vanish, fromStyle) : fromStyle;
}

bool docGroupHidesText(const DOCDocument* document, const uint8_t* group, uint32_t length) {
    bool styled = false, vanishes = false;
    uint16_t istd = 0;
    uint8_t vanish = 0;
    docGroupFinds(group, length, [&](uint16_t opCode, const uint8_t* operand, uint32_t size) {
        if (opCode == kDocSprmCIstd && size == 2) {
            styled = true;
            istd = LittleEndian::LoadWord(operand);
        } else if (opCode == kDocSprmCFVanish && size == 1) {
            vanishes = true;
            vanish = operand[0];
        }
        return false;
    });
    return docRunHidesText(document, styled, istd, vanishes, vanish);
}

bool docModifiersHideText(const DOCDocument* document, const MutableArray* modifiers) {
    bool styled = false, vanishes = false;
    uint16_t istd = 0;
    uint8_t vanish = 0;
    for (const Ref<Object>& object : modifiers->objects()) {
        const auto* sprm = cast<SPRM>(object.get());
        if (!sprm) continue;
        if (sprm->m_usOpCode == kDocSprmCIstd && sprm->m_usParamSize == 2) {
            styled = true;
            istd = sprm->m_wParam;
        } else if (sprm->m_usOpCode == kDocSprmCFVanish && sprm->m_usParamSize == 1) {
            vanishes = true;
            vanish = sprm->m_cbParam;
        }
    }
    return docRunHidesText(document, styled, istd, vanishes, vanish);
}

// Whether the last of the modifiers that set sprmCFRMarkDel marks the text deleted.
bool docModifierMarksDeleted(const SPRM* sprm, bool deleted) {
    if (sprm->m_usOpCode != kDocSprmCFRMarkDel || sprm->m_usParamSize != 1) return deleted;
    return sprm->m_cbParam == 1 || sprm->m_cbParam == 0x81;
}

bool docModifiersMarkDeleted(const std::vector<Ref<SPRM>>& modifiers) {
    bool deleted = false;
    for (const Ref<SPRM>& sprm : modifiers) deleted = docModifierMarksDeleted(sprm.get(), deleted);
    return deleted;
}

// CP ranges sorted and merged where they meet or overlap.
std::vector<std::pair<uint32_t, uint32_t>> docMergedRanges(std::vector<std::pair<uint32_t, uint32_t>> ranges) {
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<uint32_t, uint32_t>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> FindDeletedTextFCs(BaseBinaryInputStream* wordDocument,
                                                              BaseBinaryInputStream* tableStream,
                                                              const DOCDocument* document,
                                                              std::vector<std::pair<uint32_t, uint16_t>>* symbols,
                                                              std::vector<std::pair<uint32_t, uint32_t>>* hidden) {
    std::vector<std::pair<uint32_t, uint32_t>> deleted;
    const FIB* fib = document->m_pFIB.get();
    const uint32_t fc = fib->fcPlcfbteChpx, lcb = fib->lcbPlcfbteChpx;
    if (lcb < 12 || uint64_t(fc) + lcb > tableStream->GetLength()) return deleted;
    const uint32_t pageCount = (lcb - 4) / 8;
    const uint32_t resume = tableStream->GetOffset();
    const uint32_t resumeWord = wordDocument->GetOffset();
    uint64_t firstPageStart = UINT64_MAX, pagesEnd = 0;
    try {
        uint8_t page[FKP::kPageSize];
        for (uint32_t i = 0; i < pageCount; ++i) {
            if (!tableStream->SetOffset(uint64_t(fc) + 4 * (uint64_t(pageCount) + 1) + 4 * uint64_t(i))) break;
            const uint64_t start = uint64_t(RirizoReruzu::ReadUIntX(tableStream) & 0x3FFFFF) * FKP::kPageSize;
            if (start + FKP::kPageSize > wordDocument->GetLength() || !wordDocument->SetOffset(start) ||
                wordDocument->ReadData(page, 0, FKP::kPageSize) != int32_t(FKP::kPageSize))
                continue;
            firstPageStart = std::min(firstPageStart, start);
            pagesEnd = std::max(pagesEnd, start + FKP::kPageSize);
            // rgfc (crun + 1 FCs), then one word offset a run; crun in the last byte.
            const uint32_t runs = page[FKP::kPageSize - 1];
            if (runs == 0 || 4 * (runs + 1) + runs > FKP::kPageSize - 1) continue;
            for (uint32_t r = 0; r < runs; ++r) {
                const uint32_t offset = 2u * page[4 * (runs + 1) + r];
                if (offset == 0 || offset >= FKP::kPageSize - 1) continue;
                const uint32_t size = page[offset];
                if (offset + 1 + size > FKP::kPageSize - 1) continue;
                const uint32_t from = LittleEndian::LoadDWord(page + 4 * r);
                if (symbols)
                    if (const uint16_t code = docGroupSymbol(page + offset + 1, size))
                        symbols->emplace_back(from, code);
                const uint32_t to = LittleEndian::LoadDWord(page + 4 * (r + 1));
                if (hidden && from < to && docGroupHidesText(document, page + offset + 1, size))
                    hidden->emplace_back(from, to);
                if (!docGroupMarksDeleted(page + offset + 1, size)) continue;
                if (from < to) deleted.emplace_back(from, to);
            }
        }
    } catch (...) {
    }
    // As in readDocBinTable: the character pages are not looked at again.
    if (pagesEnd > firstPageStart) ReleaseReadStreamRange(wordDocument, firstPageStart, pagesEnd - firstPageStart);
    tableStream->SetOffset(resume);
    wordDocument->SetOffset(resumeWord);
    return deleted;
}

void SetHiddenTextCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint32_t>>& fcs) {
    std::vector<std::pair<uint32_t, uint32_t>> cps;
    uint32_t cp = 0;
    for (const DocTextPiece& piece : docTextPieces(document)) {
        const uint32_t width = piece.compressed ? 1 : 2;
        const uint64_t end = piece.fc + uint64_t(piece.cpCount) * width;
        for (const auto& [from, to] : fcs) {
            const uint64_t first = std::max<uint64_t>(from, piece.fc), last = std::min<uint64_t>(to, end);
            if (first < last)
                cps.emplace_back(cp + uint32_t((first - piece.fc) / width),
                                 cp + uint32_t((last - piece.fc + width - 1) / width));
        }
        cp += piece.cpCount;
    }
    document->m_HiddenText_ = docMergedRanges(std::move(cps));
}

std::vector<std::pair<uint32_t, uint32_t>> GetHiddenText(DOCDocument* document) {
    if (document->m_bReadForTextOnly_) return document->m_HiddenText_;
    // As GetDeletedText: the text lies contiguously from its start once read.
    std::vector<std::pair<uint32_t, uint32_t>> cps;
    const uint32_t start = document->GetTextStart();
    const uint32_t width = document->m_bUnicodeText ? 2 : 1;
    Ref<MutableArray> runs = document->GetOrderedCHPXs();
    for (const Ref<Object>& object : runs->objects()) {
        const auto* run = static_cast<const PX*>(object.get());
        if (run->m_fcMax <= run->m_fcMin || run->m_fcMax <= start ||
            !docModifiersHideText(document, run->m_pSPRMs.get()))
            continue;
        const uint32_t from = run->m_fcMin > start ? (run->m_fcMin - start) / width : 0;
        cps.emplace_back(from, (run->m_fcMax - start + width - 1) / width);
    }
    return docMergedRanges(std::move(cps));
}

namespace {

// The hidden ranges less the paragraph, cell and row marks in them: a hidden mark keeps its
// paragraph apart from the next, as the pages (and LibreOffice's) keep it, so the plain text keeps
// the break. The text is read where the print path leaves it, in the file's pieces, or else from
// the text buffer; the ranges are sorted, so both are read forwards once.
std::vector<std::pair<uint32_t, uint32_t>> docHiddenTextLessMarks(
    const DOCDocument* document, const std::vector<std::pair<uint32_t, uint32_t>>& hidden) {
    const std::vector<DOCDocument::DocTextInFilePiece>& pieces = document->m_TextInFile_;
    const size_t width = document->m_bUnicodeText ? 2 : 1;
    size_t piece = 0;
    uint32_t pieceStart = 0;
    const auto characterAt = [&](uint32_t cp) -> uint16_t {
        if (pieces.empty()) return document->GetTextChar(cp);
        while (piece < pieces.size() && cp >= pieceStart + pieces[piece].cpCount) pieceStart += pieces[piece++].cpCount;
        if (piece == pieces.size()) return 0;
        const uint8_t* at = pieces[piece].bytes + size_t(cp - pieceStart) * width;
        return width == 2 ? LittleEndian::LoadWord(at) : at[0];
    };
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (const auto& [from, to] : hidden) {
        uint32_t start = from;
        for (uint32_t cp = from; cp < to; ++cp) {
            const uint16_t ch = characterAt(cp);
            if (ch != 0x0D && ch != 0x07) continue;
            if (cp > start) kept.emplace_back(start, cp);
            start = cp + 1;
        }
        if (to > start) kept.emplace_back(start, to);
    }
    return kept;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> GetTextLeftOutOfPlainText(DOCDocument* document) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges = GetDeletedText(document);
    const std::vector<std::pair<uint32_t, uint32_t>> hidden = docHiddenTextLessMarks(document, GetHiddenText(document));
    ranges.insert(ranges.end(), hidden.begin(), hidden.end());
    return docMergedRanges(std::move(ranges));
}

void SetDeletedTextCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint32_t>>& fcs) {
    document->m_DeletedText_.clear();
    const std::vector<DocTextPiece> pieces = docTextPieces(document);
    const bool anyPrm = std::any_of(pieces.begin(), pieces.end(), [](const DocTextPiece& piece) { return piece.prm; });
    if (fcs.empty() && !anyPrm) return;
    std::vector<std::pair<uint32_t, uint32_t>> cps;
    uint32_t cp = 0;
    for (const DocTextPiece& piece : pieces) {
        // A later save marks text already in the file deleted through the piece's own modifiers.
        if (piece.prm && docModifiersMarkDeleted(GetPieceModifiers(document->m_pCLX.get(), piece.prm)))
            cps.emplace_back(cp, cp + piece.cpCount);
        const uint32_t width = piece.compressed ? 1 : 2;
        const uint64_t end = piece.fc + uint64_t(piece.cpCount) * width;
        for (const auto& [from, to] : fcs) {
            const uint64_t first = std::max<uint64_t>(from, piece.fc), last = std::min<uint64_t>(to, end);
            if (first >= last) continue;
            cps.emplace_back(cp + uint32_t((first - piece.fc) / width),
                             cp + uint32_t((last - piece.fc + width - 1) / width));
        }
        cp += piece.cpCount;
    }
    document->m_DeletedText_ = docMergedRanges(std::move(cps));
}

void SetSymbolCharacterCPs(DOCDocument* document, const std::vector<std::pair<uint32_t, uint16_t>>& fcs) {
    document->m_SymbolCharacters_.clear();
    if (fcs.empty()) return;
    uint32_t cp = 0;
    for (const DocTextPiece& piece : docTextPieces(document)) {
        const uint32_t width = piece.compressed ? 1 : 2;
        const uint64_t end = piece.fc + uint64_t(piece.cpCount) * width;
        for (const auto& [fc, code] : fcs)
            if (fc >= piece.fc && fc < end && (fc - piece.fc) % width == 0)
                document->m_SymbolCharacters_.emplace_back(cp + (fc - piece.fc) / width, code);
        cp += piece.cpCount;
    }
    std::sort(document->m_SymbolCharacters_.begin(), document->m_SymbolCharacters_.end());
}

std::vector<std::pair<uint32_t, uint16_t>> GetSymbolCharacters(DOCDocument* document) {
    if (document->m_bReadForTextOnly_) return document->m_SymbolCharacters_;
    // As GetDeletedText: the text lies contiguously from its start once read.
    std::vector<std::pair<uint32_t, uint16_t>> cps;
    const uint32_t start = document->GetTextStart();
    const uint32_t width = document->m_bUnicodeText ? 2 : 1;
    Ref<MutableArray> runs = document->GetOrderedCHPXs();
    for (const Ref<Object>& object : runs->objects()) {
        const auto* run = static_cast<const CHPX*>(object.get());
        const uint16_t code = SymbolCharacterOfRun(run);
        if (code && run->m_fcMin >= start && run->m_fcMax > run->m_fcMin)
            cps.emplace_back((run->m_fcMin - start) / width, code);
    }
    std::sort(cps.begin(), cps.end());
    return cps;
}

std::vector<std::pair<uint32_t, uint32_t>> GetDeletedText(DOCDocument* document) {
    if (document->m_bReadForTextOnly_) return document->m_DeletedText_;
    // The runs as they are now: an edit marks text deleted, or takes the mark off, after the read.
    // The text lies contiguously from its start once read, so an FC gives its CP.
    std::vector<std::pair<uint32_t, uint32_t>> cps;
    const uint32_t start = document->GetTextStart();
    const uint32_t width = document->m_bUnicodeText ? 2 : 1;
    Ref<MutableArray> runs = document->GetOrderedCHPXs();
    for (const Ref<Object>& object : runs->objects()) {
        const auto* run = static_cast<const PX*>(object.get());
        bool deleted = false;
        for (const Ref<Object>& sprm : run->m_pSPRMs->objects())
            deleted = docModifierMarksDeleted(static_cast<const SPRM*>(sprm.get()), deleted);
        if (!deleted || run->m_fcMax <= run->m_fcMin || run->m_fcMax <= start) continue;
        const uint32_t from = run->m_fcMin > start ? (run->m_fcMin - start) / width : 0;
        cps.emplace_back(from, (run->m_fcMax - start + width - 1) / width);
    }
    return docMergedRanges(std::move(cps));
}

bool ReadFormattingInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream,
                        DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    try {
        return readDocBinTable(wordDocument, tableStream, document, document->m_pCHPXFKPs_.get(), fib->fcPlcfbteChpx,
                               fib->lcbPlcfbteChpx, false) &&
               ReadParagraphFormattingInfo(wordDocument, tableStream, document);
    } catch (...) {
        return false;
    }
}

bool ReadParagraphFormattingInfo(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream,
                                 DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    try {
        return readDocBinTable(wordDocument, tableStream, document, document->m_pPAPXFKPs_.get(), fib->fcPlcfbtePapx,
                               fib->lcbPlcfbtePapx, true);
    } catch (...) {
        return false;
    }
}

const char* DescribeTextRefusal(BaseBinaryInputStream* wordDocument, DOCDocument* document) {
    const char* fault = docPieceTableFault(document, wordDocument->GetLength());
    if (fault) return fault;
    if (docTextPieces(document).empty() && document->GetStoriesTextLength() != 0)
        return "The piece table has no pieces for the stories' characters.";
    return "The text could not be read.";
}

bool ReadText(BaseBinaryInputStream* wordDocument, DOCDocument* document, ErrorOb* /*error*/) {
    try {
        if (!ReadNonComplexText(wordDocument, document)) return false;
        // The text is in its buffer: the stream's pages of a mapped file go before the runs are
        // mapped to it, which takes memory of its own.
        ReleaseReadStreamPages(wordDocument);
        UpdatePXs(document);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// The stream's bytes where the text can be taken as it lies: a stream held in memory, and pieces
// all of one width (nothing to widen). Null otherwise.
const uint8_t* docOneWidthTextBytes(BaseBinaryInputStream* wordDocument, const std::vector<DocTextPiece>& pieces) {
    auto* memory = dynamic_cast<MemoryInputStream*>(wordDocument);
    uint32_t windowLength = 0;
    const uint8_t* window = memory ? memory->GetWindowBytes(&windowLength) : nullptr;
    const bool oneWidth = !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [&](const DocTextPiece& piece) {
        return piece.compressed == pieces.front().compressed;
    });
    return oneWidth ? window : nullptr;
}

// Whether mapping the paragraph runs onto the text (DoUpdatePXs) would leave every lookup of a
// position in the text answering as before: the pieces' bytes follow one another in CP order, so
// the text's layout is the file's own, and the runs climb without overlapping inside the text, on
// pages that end where their last run ends (as the pages the mapping makes do). A zero-length run,
// which the mapping drops, is never the first to end past a position.
bool docRunsAlreadyMapped(DOCDocument* document, const std::vector<DocTextPiece>& pieces) {
    const uint32_t width = pieces.front().compressed ? 1 : 2;
    uint64_t end = pieces.front().fc;
    for (const DocTextPiece& piece : pieces) {
        if (piece.fc != end || piece.prm) return false;
        end += uint64_t(piece.cpCount) * width;
    }
    uint64_t previous = pieces.front().fc;
    for (const Ref<Object>& entry : document->m_pPAPXFKPs_->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        const auto* page = static_cast<const FKP*>(entry.get());
        if (!page->m_pPXs || page->m_pPXs->count() == 0) return false;
        for (const Ref<Object>& object : page->m_pPXs->objects()) {
            const auto* run = static_cast<const PX*>(object.get());
            // A gap is text no run holds: the mapping gives it to the run after it.
            if (run->m_fcMin != previous || run->m_fcMax < run->m_fcMin || run->m_fcMax > end) return false;
            previous = run->m_fcMax;
        }
        if (page->m_fcMax != previous) return false;
    }
    return true;
}

}  // namespace

bool ReadTextForPrint(BaseBinaryInputStream* wordDocument, DOCDocument* document, ErrorOb* error) {
    try {
        const std::vector<DocTextPiece> pieces = docTextPieces(document);
        const uint8_t* window = docOneWidthTextBytes(wordDocument, pieces);
        if (!window) return ReadText(wordDocument, document, error);
        if (!docPieceTableDescribesText(document, wordDocument->GetLength())) return false;
        document->m_TextInFile_.clear();
        document->m_TextInFile_.reserve(pieces.size());
        for (const DocTextPiece& piece : pieces) document->m_TextInFile_.push_back({window + piece.fc, piece.cpCount});
        document->m_szTextBuffer.clear();
        document->m_cpFullTextLength = 0;
        document->m_bUnicodeText = !pieces.front().compressed;
        // Most files need no mapping: remaking the run pages only to print would touch as much
        // fresh memory again as the runs take.
        if (!docRunsAlreadyMapped(document, pieces)) UpdatePXs(document);
        return true;
    } catch (...) {
        return false;
    }
}

bool ReadNonComplexText(BaseBinaryInputStream* wordDocument, DOCDocument* document) {
    const std::vector<DocTextPiece> pieces = docTextPieces(document);
    if (pieces.empty()) return document->GetStoriesTextLength() == 0;
    if (!docPieceTableDescribesText(document, wordDocument->GetLength())) return false;
    bool unicode = !pieces.front().compressed;
    document->m_cpFullTextLength = GetFullDocumentTextLength(document);
    // One byte a character and the two terminator bytes when every piece is 8-bit: room for the
    // widened text, filled and prefaulted, held the text's size again for nothing.
    const bool anyUnicodePiece =
        std::any_of(pieces.begin(), pieces.end(), [](const DocTextPiece& piece) { return !piece.compressed; });
    const size_t bufferLength = (anyUnicodePiece ? 2 : 1) * size_t(document->m_cpFullTextLength) + 2;
    std::vector<uint8_t>& buffer = document->m_szTextBuffer;
    buffer.clear();
    buffer.reserve(bufferLength);
    prefaultDocTextBuffer(buffer.data(), bufferLength);
    uint32_t offset = 0;
    if (const uint8_t* window = docOneWidthTextBytes(wordDocument, pieces)) {
        // Nothing to widen: the pieces' bytes are copied from the stream as they are. Sizing the
        // buffer first would zero the whole text only to write over it.
        for (const DocTextPiece& piece : pieces) {
            const size_t bytes = size_t(piece.cpCount) * (piece.compressed ? 1 : 2);
            buffer.insert(buffer.end(), window + piece.fc, window + piece.fc + bytes);
        }
        offset = uint32_t(buffer.size());
        buffer.resize(bufferLength);
    } else {
        buffer.resize(bufferLength);
        for (const DocTextPiece& piece : pieces) {
            if (!wordDocument->SetOffset(piece.fc)) return false;
            ReadNonComplexTextBlock(wordDocument, document, buffer.data(), piece.cpCount, !piece.compressed, &unicode,
                                    &offset);
        }
    }
    document->m_szTextBuffer[offset] = 0;
    document->m_szTextBuffer[offset + 1] = 0;
    // An 8-bit text keeps one byte a character and its terminator.
    if (!unicode) document->m_szTextBuffer.resize(size_t(document->m_cpFullTextLength) + 1);
    document->m_bUnicodeText = unicode;
    return true;
}

void ReadNonComplexTextBlock(BaseBinaryInputStream* stream, DOCDocument* /*document*/, uint8_t* buffer, uint32_t count,
                             bool pieceIsUnicode, bool* documentIsUnicode, uint32_t* offset) {
    if (!*documentIsUnicode && pieceIsUnicode) {
        ConvertANSIToUnicode(buffer, offset, *offset);
        *documentIsUnicode = true;
    }
    const uint32_t bytes = pieceIsUnicode ? 2 * count : count;
    if (stream->ReadData(buffer + *offset, 0, bytes) != int32_t(bytes)) RirizoReruzu::ReadByteX(stream);
    if (*documentIsUnicode && !pieceIsUnicode) {
        // Widen the piece's bytes where they lie: the widened text ends 2 × count after *offset.
        for (uint32_t i = count; i-- > 0;) {
            const uint16_t ch = DOCTextEncoding::ByteToChar(buffer[*offset + i]);
            buffer[*offset + 2 * i] = uint8_t(ch);
            buffer[*offset + 2 * i + 1] = uint8_t(ch >> 8);
        }
        *offset += 2 * count;
    } else {
        *offset += bytes;
    }
}

void ConvertANSIToUnicode(uint8_t* buffer, uint32_t* offset, uint32_t count) {
    const uint32_t start = *offset - count;
    for (uint32_t i = count; i-- > 0;) {
        const uint16_t ch = DOCTextEncoding::ByteToChar(buffer[start + i]);
        buffer[start + 2 * i] = uint8_t(ch);
        buffer[start + 2 * i + 1] = uint8_t(ch >> 8);
    }
    *offset = start + 2 * count;
}

uint32_t GetFullDocumentTextLength(DOCDocument* document) {
    PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (!plex->m_pCPs || plex->m_uiElements == 0) return 0;
    const uint32_t first = plex->m_pCPs[0], last = plex->m_pCPs[plex->m_uiElements];
    return last > first ? last - first : 0;
}

void UpdatePXs(DOCDocument* document) {
    // The runs must be mapped while the pieces still name their positions in the file.
    DoUpdatePXs(document, document->m_pPAPXFKPs_.get());
    DoUpdatePXs(document, document->m_pCHPXFKPs_.get());
    UpdateClx(document);
}

namespace {

// A paragraph's mark, a cell's or a row's, or a section break.
bool docCharEndsParagraph(uint16_t ch) { return ch == 0x0D || ch == 0x07 || ch == 0x0C; }

// The character at cp, which lies in the piece at index piece whose first CP is first: from the
// document's buffer, or from where the text lies in the file when it was read for printing.
uint16_t docTextCharInPiece(const DOCDocument* document, size_t piece, uint32_t first, uint32_t cp) {
    if (piece >= document->m_TextInFile_.size()) return document->GetTextChar(cp);
    const uint8_t* bytes = document->m_TextInFile_[piece].bytes;
    if (document->m_bUnicodeText) return LittleEndian::LoadWord(bytes + 2 * size_t(cp - first));
    return DOCTextEncoding::ByteToChar(bytes[cp - first]);
}

// Each piece's modifiers (its Prm) that act on the bin table's kind of run: character modifiers on
// character runs, paragraph and table modifiers on paragraph runs. Empty for most pieces.
std::vector<std::vector<Ref<SPRM>>> docPieceRunModifiers(const DOCDocument* document,
                                                         const std::vector<DocTextPiece>& pieces, bool paragraphs,
                                                         bool* any) {
    std::vector<std::vector<Ref<SPRM>>> lists(pieces.size());
    *any = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].prm == 0) continue;
        for (Ref<SPRM>& sprm : GetPieceModifiers(document->m_pCLX.get(), pieces[i].prm)) {
            const uint16_t kind = (sprm->m_usOpCode >> 10) & 7;
            if (paragraphs ? (kind == 1 || kind == 5) : kind == 2) lists[i].push_back(std::move(sprm));
        }
        *any = *any || !lists[i].empty();
    }
    return lists;
}

}  // namespace

void DoUpdatePXs(DOCDocument* document, PLC* binTable) {
    const std::vector<DocTextPiece> pieces = docTextPieces(document);
    if (pieces.empty()) return;
    bool writeEmpty = false;
    uint32_t skip = 0, extraLength = 0;
    uint8_t* extra = nullptr;
    Ref<MutableArray> runs = GetFKPPXs(document, binTable, &writeEmpty, &skip, &extra, &extraLength);
    if (runs->count() == 0) {
        std::free(extra);
        return;
    }
    const bool paragraphs = binTable == document->m_pPAPXFKPs_.get();
    bool anyModifiers = false;
    const std::vector<std::vector<Ref<SPRM>>> modifiers =
        docPieceRunModifiers(document, pieces, paragraphs, &anyModifiers);
    // Most runs map to one fragment each: sized for that, so the lists are not grown by doubling.
    Ref<MutableArray> mapped = MutableArray::create();
    mapped->mutableObjects().reserve(runs->count());
    std::vector<uint8_t> mappedExtra;
    mappedExtra.reserve(size_t(runs->count()) * skip);
    // Per fragment: the piece its end lies in, and whether it is a paragraph run that its piece's
    // end cut off short of a paragraph mark.
    std::vector<uint32_t> fragmentPiece;
    std::vector<bool> fragmentOpen;
    fragmentPiece.reserve(runs->count());
    fragmentOpen.reserve(runs->count());
    bool anyOpen = false;
    uint32_t position = pieces.front().fc;
    const bool unicode = document->m_bUnicodeText;
    PX* previous = nullptr;
    // The old pages are dropped below, so a run's first fragment is the run itself, moved to its
    // new place; only a run that spans pieces is copied, for its later fragments. Copying every
    // run doubled the runs' memory while a document was read. The bounds in the file are kept
    // aside because the moved runs no longer hold them.
    const uint32_t runCount = runs->count();
    std::vector<uint32_t> fileMin(runCount), fileMax(runCount);
    std::vector<bool> moved(runCount, false);
    for (uint32_t i = 0; i < runCount; ++i) {
        const auto* run = static_cast<const PX*>(runs->objectAtIndex(i));
        fileMin[i] = run->m_fcMin;
        fileMax[i] = run->m_fcMax;
    }
    // When the runs' bounds climb (as a read's pages hold them), the runs a piece overlaps are
    // one stretch found by halving; walking every run for every piece grew with pieces x runs.
    const bool climbing =
        std::is_sorted(fileMin.begin(), fileMin.end()) && std::is_sorted(fileMax.begin(), fileMax.end());
    uint32_t pieceFirstCP = 0;
    for (uint32_t p = 0; p < pieces.size(); ++p) {
        const DocTextPiece& piece = pieces[p];
        const uint32_t width = piece.compressed ? 1 : 2;
        const uint32_t fcEnd = piece.fc + piece.cpCount * width;
        const uint32_t shift = (piece.compressed && unicode) ? 1 : 0;
        const uint32_t firstRun =
            climbing ? uint32_t(std::upper_bound(fileMax.begin(), fileMax.end(), piece.fc) - fileMax.begin()) : 0;
        for (uint32_t i = firstRun; i < runCount; ++i) {
            if (climbing && fileMin[i] >= fcEnd) break;
            auto* run = static_cast<PX*>(runs->objectAtIndex(i));
            const uint32_t from = std::max(fileMin[i], piece.fc), to = std::min(fileMax[i], fcEnd);
            if (from >= to) continue;
            const uint32_t newMin = position + ((from - piece.fc) << shift);
            const uint32_t newMax = position + ((to - piece.fc) << shift);
            // A paragraph read on into the next piece (a later save put text after this piece's
            // end): its properties are those of its mark.
            const bool open =
                paragraphs && to == fcEnd && p + 1 < pieces.size() &&
                !docCharEndsParagraph(docTextCharInPiece(document, p, pieceFirstCP, pieceFirstCP + piece.cpCount - 1));
            anyOpen = anyOpen || open;
            // A run met again in the next piece right where it stopped continues as one run, unless
            // the pieces' own modifiers differ.
            PX* last = mapped->count() ? static_cast<PX*>(mapped->lastObject()) : nullptr;
            if (previous == run && last && last->m_fcMax == newMin && pieces[fragmentPiece.back()].prm == piece.prm) {
                last->m_fcMax = newMax;
                fragmentPiece.back() = p;
                fragmentOpen.back() = open;
                continue;
            }
            Ref<PX> fragment = moved[i] ? run->copy() : Ref<PX>(run);
            moved[i] = true;
            fragment->m_fcMin = newMin;
            fragment->m_fcMax = newMax;
            mapped->addObject(fragment);
            fragmentPiece.push_back(p);
            fragmentOpen.push_back(open);
            previous = run;
            if (skip != 0) {
                const size_t at = size_t(i) * skip;
                for (uint32_t b = 0; b < skip; ++b) mappedExtra.push_back(at + b < extraLength ? extra[at + b] : 0);
            }
        }
        position += piece.cpCount * (unicode ? 2 : 1);
        pieceFirstCP += piece.cpCount;
    }
    std::free(extra);
    if (anyOpen || anyModifiers) {
        // Every fragment is made, so a run changed here no longer lends its modifiers to a copy. A
        // paragraph cut off short of its mark joins the fragment that holds the mark; each fragment
        // then takes the modifiers of the piece it ends in.
        Ref<MutableArray> kept = MutableArray::create();
        kept->mutableObjects().reserve(mapped->count());
        std::vector<uint8_t> keptExtra;
        keptExtra.reserve(mappedExtra.size());
        bool carrying = false;
        uint32_t carriedStart = 0;
        for (uint32_t k = 0; k < mapped->count(); ++k) {
            auto* fragment = static_cast<PX*>(mapped->objectAtIndex(k));
            if (carrying) fragment->m_fcMin = carriedStart;
            carrying = fragmentOpen[k] && k + 1 < mapped->count();
            if (carrying) {
                carriedStart = fragment->m_fcMin;
                continue;
            }
            for (const Ref<SPRM>& sprm : modifiers[fragmentPiece[k]]) fragment->m_pSPRMs->addObject(sprm->copy());
            kept->addObject(Ref<Object>(fragment));
            if (skip != 0)
                keptExtra.insert(keptExtra.end(), mappedExtra.begin() + size_t(k) * skip,
                                 mappedExtra.begin() + size_t(k + 1) * skip);
        }
        mapped = kept;
        mappedExtra = std::move(keptExtra);
    }
    // Text that no paragraph run holds (a run's page starting past the text's start, or a gap
    // between runs) is given to the run after it, which is what the look-ups by the first run
    // ending past a position answered for it. Left out, a split at such a position made a
    // zero-length run that answered there until a save dropped it, and the saved file's
    // paragraphs then took the next run's properties: a table's cells read back as row ends.
    // Runs that do not climb are left as they are: which one answers there is no longer plain.
    auto climbsFrom = [&](uint32_t covered) {
        for (const Ref<Object>& object : mapped->objects()) {
            const auto* run = static_cast<const PX*>(object.get());
            if (run->m_fcMin < covered) return false;
            covered = run->m_fcMax;
        }
        return true;
    };
    if (paragraphs && climbsFrom(pieces.front().fc)) {
        uint32_t covered = pieces.front().fc;
        for (const Ref<Object>& object : mapped->objects()) {
            auto* run = static_cast<PX*>(object.get());
            run->m_fcMin = covered;
            covered = run->m_fcMax;
        }
    }
    uint8_t* block = nullptr;
    if (!mappedExtra.empty()) {
        block = static_cast<uint8_t*>(SafeMalloc(mappedExtra.size()));
        std::memcpy(block, mappedExtra.data(), mappedExtra.size());
    }
    CreateFKPForPXs(binTable, mapped.get(), block, uint32_t(mappedExtra.size()), skip, writeEmpty);
}

void UpdateClx(DOCDocument* document) {
    PLC_PCD* plex = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    const std::vector<DocTextPiece> pieces = docTextPieces(document);
    if (pieces.empty()) return;
    uint32_t position = pieces.front().fc;
    for (uint32_t i = 0; i < plex->m_uiElements && i < plex->m_pElements->count(); ++i) {
        Object* element = plex->m_pElements->objectAtIndex(i);
        if (RirizoReruzu::IsNull(element)) continue;
        FcCompressed* fc = static_cast<PCD*>(element)->m_pFCCompressed.get();
        fc->m_bCompressed = !document->m_bUnicodeText;
        fc->SetFC(position);
        // Its modifiers are in the runs now (DoUpdatePXs); the groups stay for the save.
        static_cast<PCD*>(element)->m_wPRM = 0;
        position += (plex->m_pCPs[i + 1] - plex->m_pCPs[i]) * (document->m_bUnicodeText ? 2 : 1);
    }
}

}  // namespace DocHelper
}  // namespace tsr
