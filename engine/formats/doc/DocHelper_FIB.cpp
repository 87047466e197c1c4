/*
 * Reads and writes the FIB, the header at the start of the WordDocument stream that holds the
 * file's flags, its counts and the pairs placing its tables. It is a chain of parts: a base of 32
 * bytes, then words, 32-bit values, pairs and newer version words, each of these four led by its
 * own count. ReadFIB fills the document's FIB in that order, with decryption between the base and
 * the rest. WriteFIB emits the same order, but takes the number of pairs from the version and not
 * from what was read. The slot tables of FIBPairSlots.h drive both directions, so pairs are read
 * and written in one order.
 */
#include "engine/formats/doc/DocHelper_FIB.h"

#include <cstdlib>
#include <new>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Streams.h"
#include "engine/formats/doc/FIBPairSlots.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

namespace RR = RirizoReruzu;

// The first word of a written FIB; the reader skips that word without comparing it.
constexpr uint16_t kFibIdent = 0xA5EC;
// Must match what WriteFIB emits after it: 4 magic words and 10 shorts.
constexpr uint16_t kFibRgW97Count = 14;
// Must match too: 3 + 8 + 9 + 2 = 22 values of 4 bytes.
constexpr uint16_t kFibRgLw97Count = 22;
// Bytes of the pairs up to the end of the 97, 2000, 2002 and 2003 blocks.
constexpr uint32_t kFibPairBytes97 = 744;
// These limits are the pair counts of fibPairCountForVersion times 8 bytes: 0x6C is 108 pairs, 108
// * 8 = 864. Change both together.
constexpr uint32_t kFibPairBytes2000 = 864;
constexpr uint32_t kFibPairBytes2002 = 1088;
constexpr uint32_t kFibPairBytes2003 = 1312;

// Whether a count of units of unitSize bytes from position still lies within the stream.
bool fibCountFitsStream(BaseBinaryInputStream* stream, uint32_t position, uint32_t count, uint32_t unitSize) {
    // Computed in 64 bits so that a large count cannot wrap around and seem to fit. With position
    // 34, count 14 and units of 2 bytes the end is 62; ending exactly at the stream's length is
    // allowed.
    return uint64_t(position) + uint64_t(count) * unitSize <= stream->GetLength();
}

// A slot describes 8 bytes (two plain numbers or one pair object), 16 bytes (an old group of two
// pairs) or 24 bytes (a group of three). The tests run in turn and the last branch takes pgd
// unchecked, so a slot must have one of the four forms set.
void readFibPairSlot(BaseBinaryInputStream* stream, FIB* fib, const FIBPairSlot& slot) {
    if (slot.fc) {
        fib->*slot.fc = RR::ReadDWordX(stream);
        fib->*slot.lcb = RR::ReadDWordX(stream);
    } else if (slot.pair) {
        DocHelper::ReadFCLCB(stream, (fib->*slot.pair).get());
    } else if (slot.pgdOld) {
        DocHelper::ReadFCPGDOld(stream, (fib->*slot.pgdOld).get());
    } else {
        DocHelper::ReadFCPGD(stream, (fib->*slot.pgd).get());
    }
}

// The slots carry no offsets: their order in the array is the layout in the file, and a missing
// slot would shift the pairs after it.
template <size_t N>
void readFibPairBlock(BaseBinaryInputStream* stream, FIB* fib, const FIBPairSlot (&slots)[N]) {
    for (const FIBPairSlot& slot : slots) readFibPairSlot(stream, fib, slot);
}

// Reads the 32 bytes before the first count, one field after another, so skipped values must still
// be read to keep the position right.
void readFibBase(BaseBinaryInputStream* stream, FIB* fib) {
    RR::ReadWordX(stream);  // wIdent: any value is read the same way
    fib->m_nFibVer = RR::ReadWordX(stream);
    fib->nProduct = RR::ReadWordX(stream);
    fib->Lid = RR::ReadWordX(stream);
    fib->pnNext = RR::ReadShortX(stream);
    const uint16_t flags = RR::ReadWordX(stream);
    fib->fDot = flags & 0x0001;
    fib->fGlsy = flags & 0x0002;
    fib->fComplex = flags & 0x0004;
    fib->fHasPic = flags & 0x0008;
    // Bits 4 to 7 hold a number, not flags: for flags 0x12F0 the shift gives 0x12F and the mask
    // leaves 15.
    fib->cQuickSaves = uint16_t((flags >> 4) & 0xF);
    fib->fEncrypted = flags & 0x0100;
    fib->fWhichTblStm = flags & 0x0200;
    fib->fReadOnlyRecommended = flags & 0x0400;
    fib->fWriteReservation = flags & 0x0800;
    fib->fExtChar = flags & 0x1000;
    fib->fLoadOverride = flags & 0x2000;
    fib->fFarEast = flags & 0x4000;
    fib->fObfuscated = flags & 0x8000;
    fib->nFibBack = RR::ReadWordX(stream);
    fib->lKey = RR::ReadIntX(stream);
    fib->Envr = RR::ReadByteX(stream);
    fib->flags2 = RR::ReadByteX(stream);
    fib->Chs = RR::ReadWordX(stream);
    fib->chsTables = RR::ReadWordX(stream);
    // reserved5 and reserved6 are the formatting writer's to set on saving.
    RR::ReadDWordX(stream);
    RR::ReadDWordX(stream);
}

// The 14 words are read whatever csw says; csw alone decides where the next count stands.
bool readFibRgW97(BaseBinaryInputStream* stream, FIB* fib) {
    const uint16_t csw = RR::ReadWordX(stream);
    const uint32_t start = stream->GetOffset();
    // A count that reaches past the stream's end means the file cannot be read, since the next
    // count would lie outside it.
    if (!fibCountFitsStream(stream, start, csw, 2)) return false;
    fib->wMagicCreated = RR::ReadWordX(stream);
    fib->wMagicRevised = RR::ReadWordX(stream);
    fib->wMagicCreatedPrivate = RR::ReadWordX(stream);
    fib->wMagicRevisedPrivate = RR::ReadWordX(stream);
    // The order of this list is the order in the file; swapping two entries swaps their values.
    for (int16_t* field :
         {&fib->pnFbpChpFirst_W6, &fib->pnChpFirst_W6, &fib->cpnBteChp_W6, &fib->pnFbpPapFirst_W6, &fib->pnPapFirst_W6,
          &fib->cpnBtePap_W6, &fib->pnFbpLvcFirst_W6, &fib->pnLvcFirst_W6, &fib->cpnBteLvc_W6, &fib->lidFE})
        *field = RR::ReadShortX(stream);
    // Example: with start 34, a csw of 14 leads to 62, just behind the words read. A csw of 16
    // leads to 66 and skips two unknown words.
    return stream->SetOffset(uint64_t(start) + 2u * csw);
}

// Follows the rule of readFibRgW97 with units of 4 bytes: the 22 known values are read, then cslw
// decides where the next count stands, so 22 from start 64 leads to 152.
bool readFibRgLw97(BaseBinaryInputStream* stream, FIB* fib) {
    const uint16_t cslw = RR::ReadWordX(stream);
    const uint32_t start = stream->GetOffset();
    if (!fibCountFitsStream(stream, start, cslw, 4)) return false;
    for (int32_t* field : {&fib->cbMac, &fib->lProductCreated, &fib->lProductRevised}) *field = RR::ReadIntX(stream);
    for (uint32_t* field : {&fib->ccpText, &fib->ccpFtn, &fib->ccpHdd, &fib->ccpMcr, &fib->ccpAtn, &fib->ccpEdn,
                            &fib->ccpTxbx, &fib->ccpHdrTxbx})
        *field = RR::ReadDWordX(stream);
    for (int32_t* field : {&fib->pnFbpChpFirst, &fib->pnChpFirst, &fib->cpnBteChp, &fib->pnFbpPapFirst,
                           &fib->pnPapFirst, &fib->cpnBtePap, &fib->pnFbpLvcFirst, &fib->pnLvcFirst, &fib->cpnBteLvc})
        *field = RR::ReadIntX(stream);
    fib->fcIslandFirst = RR::ReadDWordX(stream);
    fib->fcIslandLim = RR::ReadDWordX(stream);
    return stream->SetOffset(uint64_t(start) + 4u * cslw);
}

bool readFibRgFcLcb(BaseBinaryInputStream* stream, FIB* fib) {
    const uint16_t cbRgFcLcb = RR::ReadWordX(stream);
    // The count is in pairs of 8 bytes. As a 16-bit number it gives at most 65535 * 8 = 524280, so
    // the product fits.
    const uint32_t b = 8u * cbRgFcLcb;
    const uint32_t start = stream->GetOffset();
    if (!fibCountFitsStream(stream, start, b, 1)) return false;
    // The 97 block is read even when the count claims less.
    readFibPairBlock(stream, fib, kFibRgFcLcb97);
    // Blocks are read whole: a count of 0x5E gives 752 bytes, which is over 744, so the entire
    // 2000 block is read.
    if (b <= kFibPairBytes97) return true;
    readFibPairBlock(stream, fib, kFibRgFcLcb2000);
    if (b <= kFibPairBytes2000) return true;
    readFibPairBlock(stream, fib, kFibRgFcLcb2002);
    if (b <= kFibPairBytes2002) return true;
    readFibPairBlock(stream, fib, kFibRgFcLcb2003Head);
    // The last pair of the 2003 block is read apart. Getting past this line means b exceeds the
    // 1304 bytes before that pair; as b is a multiple of 8 it is then at least 1312, and the
    // subtraction below cannot go under zero.
    if (stream->GetOffset() - start >= b) return true;
    fib->fcAfd = RR::ReadDWordX(stream);
    fib->lcbAfd = RR::ReadDWordX(stream);
    // The FIB owns this buffer as malloc memory. Freeing and nulling it first keeps a repeated
    // read from leaking it or leaving a dangling pointer on the returns below.
    std::free(fib->m_pExtraData);
    fib->m_pExtraData = nullptr;
    // Whatever follows the known blocks: a count of 0xB7 gives 183 * 8 = 1464 bytes, so 152 are
    // extra.
    fib->m_ulExtraDataLength = b - kFibPairBytes2003;
    if (fib->m_ulExtraDataLength == 0) return true;
    // Checked before allocating, so a length the stream cannot fill does not cost memory.
    if (fib->m_ulExtraDataLength > stream->GetBytesRemaining()) return false;
    fib->m_pExtraData = static_cast<uint8_t*>(SafeMalloc(fib->m_ulExtraDataLength));
    return RR::ReadData(stream, fib->m_pExtraData, 0, fib->m_ulExtraDataLength, true);
}

void readFibRgCswNew(BaseBinaryInputStream* stream, FIB* fib) {
    fib->cswNew = RR::ReadWordX(stream);
    // With no newer words the other version fields keep the values they had.
    if (fib->cswNew == 0) return;
    fib->nFibNew_ = RR::ReadWordX(stream);
    fib->cQuickSavesNew_ = RR::ReadWordX(stream);
    // Up to 0x111 the part has just the two words above; later versions add the three theme
    // language words.
    if (fib->nFibNew_ <= 0x111) return;
    fib->lidThemeOther = RR::ReadWordX(stream);
    fib->lidThemeFE = RR::ReadWordX(stream);
    fib->lidThemeCS = RR::ReadWordX(stream);
    // The 2007 pairs are not written again, so the FIB is held, and saved, in the 2003 form.
    fib->nFibNew_ = 0x10C;
    // Two words follow the count in that form, nFibNew_ and cQuickSavesNew_. The theme languages
    // stay in memory, but WriteFIB writes them only from 0x112 on.
    fib->cswNew = 2;
}

// Each write runs only while every earlier one succeeded.
class FibWriteChain {
public:
    // The stream is borrowed and must outlive the chain.
    explicit FibWriteChain(BaseBinaryOutputStream* stream) : m_stream(stream) {}
    void Word(uint16_t value) {
        // Testing m_ok first keeps a failure in place: a later successful write cannot hide it, so
        // callers need to ask ok() only once at the end.
        if (m_ok) m_ok = RR::WriteWord(m_stream, value);
    }
    void Short(int16_t value) {
        if (m_ok) m_ok = RR::WriteShort(m_stream, value);
    }
    void DWord(uint32_t value) {
        if (m_ok) m_ok = RR::WriteDWord(m_stream, value);
    }
    void Int(int32_t value) {
        if (m_ok) m_ok = RR::WriteInt(m_stream, value);
    }
    void Byte(uint8_t value) {
        if (m_ok) m_ok = RR::WriteByte(m_stream, value);
    }
    void Slot(const FIB* fib, const FIBPairSlot& slot) {
        // Needed here because the pair branches below assign m_ok directly and would otherwise
        // overwrite an earlier failure. The branches match those of readFibPairSlot.
        if (!m_ok) return;
        if (slot.fc) {
            DWord(fib->*slot.fc);
            DWord(fib->*slot.lcb);
        } else if (slot.pair) {
            m_ok = DocHelper::WriteFCLCB(m_stream, (fib->*slot.pair).get());
        } else if (slot.pgdOld) {
            m_ok = DocHelper::WriteFCPGDOld(m_stream, (fib->*slot.pgdOld).get());
        } else {
            m_ok = DocHelper::WriteFCPGD(m_stream, (fib->*slot.pgd).get());
        }
    }
    template <size_t N>
    void Block(const FIB* fib, const FIBPairSlot (&slots)[N]) {
        for (const FIBPairSlot& slot : slots) Slot(fib, slot);
    }
    bool ok() const { return m_ok; }
    BaseBinaryOutputStream* stream() const { return m_stream; }

private:
    BaseBinaryOutputStream* m_stream;
    bool m_ok = true;
};

// Puts the flags back at the bits readFibBase took them from. The shifts need flags that are 0 or
// 1; fWhichTblStm and fExtChar set with cQuickSaves 15 give 0x200 + 0x1000 + 0xF0 = 0x12F0.
// cQuickSaves is masked so that a larger number cannot spill into fEncrypted.
uint16_t composeFibFlags(const FIB* fib) {
    return uint16_t(fib->fDot | fib->fGlsy << 1 | fib->fComplex << 2 | fib->fHasPic << 3 |
                    (fib->cQuickSaves & 0xF) << 4 | fib->fEncrypted << 8 | fib->fWhichTblStm << 9 |
                    fib->fReadOnlyRecommended << 10 | fib->fWriteReservation << 11 | fib->fExtChar << 12 |
                    fib->fLoadOverride << 13 | fib->fFarEast << 14 | fib->fObfuscated << 15);
}

// The pair count a version's FIB carries.
uint16_t fibPairCountForVersion(uint16_t nFib) {
    // Examples: 0xC1 gives 93 pairs, 0xD9 gives 108, 0x101 gives 136 and 0x10C gives 164. WriteFIB
    // compares against these same numbers to choose its blocks.
    if (nFib < 0xC2) return 0x5D;
    if (nFib <= 0xD9) return 0x6C;
    if (nFib <= 0x101) return 0x88;
    return 0xA4;
}

}  // namespace

// A pair is an offset followed by a byte length, 4 bytes apiece.
void DocHelper::ReadFCLCB(BaseBinaryInputStream* stream, FC_LCB* pair) {
    pair->m_fc = RR::ReadDWordX(stream);
    pair->m_lcb = RR::ReadDWordX(stream);
}

bool DocHelper::WriteFCLCB(BaseBinaryOutputStream* stream, const FC_LCB* pair) {
    // The second write is skipped once the first has failed.
    return RR::WriteDWord(stream, pair->m_fc) && RR::WriteDWord(stream, pair->m_lcb);
}

void DocHelper::ReadFCPGDOld(BaseBinaryInputStream* stream, FCPGDOLD* pairs) {
    ReadFCLCB(stream, pairs->m_pPgd.get());
    ReadFCLCB(stream, pairs->m_pBkd.get());
}

bool DocHelper::WriteFCPGDOld(BaseBinaryOutputStream* stream, const FCPGDOLD* pairs) {
    return WriteFCLCB(stream, pairs->m_pPgd.get()) && WriteFCLCB(stream, pairs->m_pBkd.get());
}

// Three pairs in a row, against two in the old form; WriteFCPGD has to keep the same order.
void DocHelper::ReadFCPGD(BaseBinaryInputStream* stream, FCPGD* pairs) {
    ReadFCLCB(stream, pairs->m_pPgd.get());
    ReadFCLCB(stream, pairs->m_pBkd.get());
    ReadFCLCB(stream, pairs->m_pData.get());
}

bool DocHelper::WriteFCPGD(BaseBinaryOutputStream* stream, const FCPGD* pairs) {
    return WriteFCLCB(stream, pairs->m_pPgd.get()) && WriteFCLCB(stream, pairs->m_pBkd.get()) &&
           WriteFCLCB(stream, pairs->m_pData.get());
}

// Parts are read strictly in turn, because a part begins where the one before it ended. On false
// the FIB keeps the fields read so far.
bool DocHelper::ReadFIB(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* table0,
                        BaseBinaryInputStream* table1, DOCDocument* document, DocumentUIInfo* info, ErrorOb* error) {
    FIB* fib = document->m_pFIB.get();
    try {
        if (!wordDocument->SetOffset(0)) return false;
        readFibBase(wordDocument, fib);
        // Stands after the base, whose flags include fEncrypted, and before the counts and pairs.
        // The next read does not seek, so it starts at whatever position this call leaves in
        // wordDocument.
        if (!DecryptIfNecessary(wordDocument, table0, table1, document, info, error)) return false;
        if (!readFibRgW97(wordDocument, fib) || !readFibRgLw97(wordDocument, fib)) return false;
        if (!readFibRgFcLcb(wordDocument, fib)) return false;
        readFibRgCswNew(wordDocument, fib);
        return true;
    } catch (const Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Writes at the stream's current position from the FIB as it stands, so the table places must
// already be stored in it. Failures are gathered by the chain and answered at the end.
bool DocHelper::WriteFIB(DOCDocument* document, BaseBinaryOutputStream* stream) {
    const FIB* fib = document->m_pFIB.get();
    FibWriteChain out(stream);
    out.Word(kFibIdent);
    out.Word(fib->m_nFibVer);
    out.Word(fib->nProduct);
    out.Word(fib->Lid);
    out.Short(fib->pnNext);
    out.Word(composeFibFlags(fib));
    out.Word(fib->nFibBack);
    out.Int(fib->lKey);
    out.Byte(fib->Envr);
    out.Byte(fib->flags2);
    out.Word(fib->Chs);
    out.Word(fib->chsTables);
    out.DWord(fib->m_ulReserved5);
    out.DWord(fib->m_ulReserved6);

    out.Word(kFibRgW97Count);
    for (uint16_t value :
         {fib->wMagicCreated, fib->wMagicRevised, fib->wMagicCreatedPrivate, fib->wMagicRevisedPrivate})
        out.Word(value);
    for (int16_t value :
         {fib->pnFbpChpFirst_W6, fib->pnChpFirst_W6, fib->cpnBteChp_W6, fib->pnFbpPapFirst_W6, fib->pnPapFirst_W6,
          fib->cpnBtePap_W6, fib->pnFbpLvcFirst_W6, fib->pnLvcFirst_W6, fib->cpnBteLvc_W6, fib->lidFE})
        out.Short(value);

    out.Word(kFibRgLw97Count);
    // Remembers where cbMac is about to be written, right after the count word, so the value can
    // be found again in the output. It is not recorded after a failed write, when the position
    // would mean nothing.
    if (out.ok()) document->m_pFIB->m_ulCBMacPosition = stream->GetPosition();
    for (int32_t value : {fib->cbMac, fib->lProductCreated, fib->lProductRevised}) out.Int(value);
    for (uint32_t value :
         {fib->ccpText, fib->ccpFtn, fib->ccpHdd, fib->ccpMcr, fib->ccpAtn, fib->ccpEdn, fib->ccpTxbx, fib->ccpHdrTxbx})
        out.DWord(value);
    for (int32_t value : {fib->pnFbpChpFirst, fib->pnChpFirst, fib->cpnBteChp, fib->pnFbpPapFirst, fib->pnPapFirst,
                          fib->cpnBtePap, fib->pnFbpLvcFirst, fib->pnLvcFirst, fib->cpnBteLvc})
        out.Int(value);
    out.DWord(fib->fcIslandFirst);
    out.DWord(fib->fcIslandLim);

    // The version decides, not the count found on reading; the extra data kept by readFibRgFcLcb
    // is not written.
    const uint16_t cbRgFcLcb = fibPairCountForVersion(fib->GetnFib());
    out.Word(cbRgFcLcb);
    out.Block(fib, kFibRgFcLcb97);
    // The limits are the counts themselves, so the blocks written add up to the count: for 0x88
    // the 97, 2000 and 2002 blocks hold 93 + 15 + 28 = 136 pairs.
    if (cbRgFcLcb > 0x5D) out.Block(fib, kFibRgFcLcb2000);
    if (cbRgFcLcb > 0x6C) out.Block(fib, kFibRgFcLcb2002);
    if (cbRgFcLcb > 0x88) {
        out.Block(fib, kFibRgFcLcb2003Head);
        out.DWord(fib->fcAfd);
        out.DWord(fib->lcbAfd);
    }

    out.Word(fib->cswNew);
    if (fib->cswNew != 0) {
        out.Word(fib->nFibNew_);
        out.Word(fib->cQuickSavesNew_);
        // The same boundary as in readFibRgCswNew, where versions above 0x111 carry these words.
        if (fib->nFibNew_ >= 0x112) {
            out.Word(fib->lidThemeOther);
            out.Word(fib->lidThemeFE);
            out.Word(fib->lidThemeCS);
        }
    }
    // Runs on the stream directly, outside the chain, so its result has to be joined with ok().
    const bool padded = PadStream(stream, 1);
    return out.ok() && padded;
}

}  // namespace tsr
