/*
 * Moves tables between the table stream and the document's objects by the offset and length pairs
 * of the file information block. On reading, a length of 0 means no table; a pair reaching past
 * the stream is an error for ReadClx, ReadDop and ReadFieldInfo, and counts as absent for the
 * other readers. On saving, a table goes to the stream's current position and its pair is
 * recorded, so the order of calls sets the layout, and the block has its final values only after
 * them.
 */
#include "engine/formats/doc/DocHelper_TableReaders.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {
namespace DocHelper {

namespace {

// Seeks to the table and runs read(); lcb 0 succeeds without reading.
template <class ReadTable>
bool readOwnDocTable(BaseBinaryInputStream* stream, uint32_t fc, uint32_t lcb, ReadTable read) {
    // Tested before the offset, so a pair of length 0 may hold any fc.
    if (lcb == 0) return true;
    try {
        // In 32 bits an fc of 0xFFFFFFF0 with an lcb of 0x20 would wrap to 0x10 and pass; the
        // 64-bit sum is refused.
        if (uint64_t(fc) + lcb > stream->GetLength() || !stream->SetOffset(fc)) return false;
        return read();
    } catch (...) {
        // Whatever read() had put into the document before it raised stays there.
        return false;
    }
}

// The same for a table kept only to be written back: placed past the table stream it holds
// nothing the file has, so it is absent (lcb 0), as other readers take it.
template <class ReadTable>
bool readKeptDocTable(BaseBinaryInputStream* stream, uint32_t fc, uint32_t& lcb, ReadTable read) {
    // lcb refers to the caller's field in the file information block, so the clearing lasts. In a
    // stream of 1000 bytes, fc 900 with lcb 200 ends at 1100: the block then says 0, read() is not
    // run and the answer is true. A table that lies inside the stream but does not read still
    // answers false.
    if (uint64_t(fc) + lcb > stream->GetLength()) lcb = 0;
    return readOwnDocTable(stream, fc, lcb, read);
}

// Both fields are set even when write() fails. If write() succeeds without output, the pair holds
// the current position and length 0, which the readers take as no table.
template <class WriteTable>
bool writeOwnDocTable(BaseBinaryOutputStream* stream, uint32_t* fc, uint32_t* lcb, WriteTable write) {
    const uint32_t start = stream->GetPosition();
    *fc = start;
    const bool written = write();
    *lcb = stream->GetPosition() - start;
    return written;
}

}  // namespace

namespace {

// The text is read piece after piece into one buffer from CP 0, whatever CP the first piece
// starts at, while a CP's place in that text is found through the pieces' CPs: a table whose
// first CP is past 0 (a damaged one; writers start at 0) placed every CP at the first piece's
// start, so each mark found the first paragraph's run and a row end read as a cell until a save
// laid the text down afresh. The CPs are taken as the buffer has them. A table whose CPs go down
// is left as read, for the text's check to refuse.
void startDocPiecesAtCpZero(PLC_PCD* pieces) {
    // A table of n pieces has n + 1 CPs, the last one being the end of the last piece; both loops
    // below rely on that.
    if (pieces->m_uiElements == 0 || !pieces->m_pCPs || pieces->m_pCPs[0] == 0) return;
    // The whole table is checked before the first change, so a refused one is not left half
    // shifted. Once it passes, no CP is below the first and the subtraction cannot go under 0.
    for (uint32_t i = 0; i < pieces->m_uiElements; ++i)
        if (pieces->m_pCPs[i + 1] < pieces->m_pCPs[i]) return;
    // Copied out because the loop's first step sets m_pCPs[0] to 0. CPs 5, 20 and 42 become 0, 15
    // and 37, and the pieces keep their lengths of 15 and 22.
    const uint32_t first = pieces->m_pCPs[0];
    for (uint32_t i = 0; i <= pieces->m_uiElements; ++i) pieces->m_pCPs[i] -= first;
}

}  // namespace

// The pieces are looked at even after a length of 0, so m_pCLX, its m_pPCDT and that one's
// m_pPlcPcd must exist before the call.
bool ReadClx(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    if (!readOwnDocTable(tableStream, fib->fcClx, fib->lcbClx, [&] { return document->m_pCLX->Read(tableStream); }))
        return false;
    startDocPiecesAtCpZero(document->m_pCLX->m_pPCDT->m_pPlcPcd.get());
    return true;
}

// Read is given lcbDop because this record differs in size between versions of the format.
bool ReadDop(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    return readOwnDocTable(tableStream, fib->fcDop, fib->lcbDop,
                           [&] { return document->m_pDOP->Read(tableStream, fib->lcbDop); });
}

bool ReadSttbfAssoc(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcSttbfAssoc, fib->lcbSttbfAssoc, [&] {
        // Made only when there is a table to read: a null m_pAssociatedStrings means none, and
        // WriteSttbfAssoc then records length 0.
        document->m_pAssociatedStrings = make<STTB>();
        return document->m_pAssociatedStrings->Read(tableStream);
    });
}

// Fills the object the document already holds, so without a table m_pSttbfRMark stays as it was.
bool ReadSttbfRMark(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcSttbfRMark, fib->lcbSttbfRMark,
                            [&] { return document->m_pSttbfRMark->Read(tableStream); });
}

bool ReadRmdThreading(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcRmdThreading, fib->lcbRmdThreading, [&] {
        // Replaces what the document had, but only once the table is known to lie inside the
        // stream; WriteRmdThreading accepts null.
        document->m_pRmdThreading = make<RmdThreading>();
        return document->m_pRmdThreading->Read(tableStream, fib->lcbRmdThreading);
    });
}

bool ReadCmds(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcCmds, fib->lcbCmds,
                            [&] { return document->m_pCmds->Read(tableStream, fib->lcbCmds); });
}

bool ReadWss(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcWss, fib->lcbWss, [&] {
        // Null until a table is found, which WriteWss turns into length 0.
        document->m_pSelsf = make<Selsf>();
        return document->m_pSelsf->Read(tableStream);
    });
}

// A PLC stores no count of its own. The number of entries follows from the byte length, so Read
// needs lcbPlcfspl.
bool ReadPlcfspl(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcPlcfspl, fib->lcbPlcfspl,
                            [&] { return document->m_pPlcfspl->Read(tableStream, fib->lcbPlcfspl); });
}

// The pair is an object held by the block, so clearing m_lcb for a misplaced table changes the
// block itself, as with the plain fields.
bool ReadPlcfgram(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FC_LCB* pair = document->m_pFIB->m_plcfgram.get();
    return readKeptDocTable(tableStream, pair->m_fc, pair->m_lcb,
                            [&] { return document->m_pPlcfgram->Read(tableStream, pair->m_lcb); });
}

bool ReadPlcflad(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FC_LCB* pair = document->m_pFIB->m_plcflad.get();
    return readKeptDocTable(tableStream, pair->m_fc, pair->m_lcb,
                            [&] { return document->m_pPlcflad->Read(tableStream, pair->m_lcb); });
}

bool ReadPlrSid(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    return readKeptDocTable(tableStream, fib->fcPlrsid, fib->lcbPlrsid,
                            [&] { return document->m_pPlrsid->Read(tableStream, fib->lcbPlrsid); });
}

bool ReadPlcfFactoid(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    FC_LCB* pair = document->m_pFIB->m_plcffactoid.get();
    return readKeptDocTable(tableStream, pair->m_fc, pair->m_lcb,
                            [&] { return document->m_pPlcffactoid->Read(tableStream, pair->m_lcb); });
}

// The block is const here: field marks placed past the stream make the reading fail, and their
// recorded length is kept.
bool ReadFieldInfo(BaseBinaryInputStream* tableStream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    return readOwnDocTable(tableStream, fib->fcPlcffldMom, fib->lcbPlcffldMom,
                           [&] { return document->m_pPlcffldMom->Read(tableStream, fib->lcbPlcffldMom); });
}

bool WriteClx(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcClx, &fib->lcbClx,
                            [&] { return document->m_pCLX->Write(tableStream); });
}

// The length is measured from what Write puts out, so lcbDop may differ from the one that was
// read.
bool WriteDop(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcDop, &fib->lcbDop,
                            [&] { return document->m_pDOP->Write(tableStream); });
}

bool WriteSttbfAssoc(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcSttbfAssoc, &fib->lcbSttbfAssoc, [&] {
        return !document->m_pAssociatedStrings || document->m_pAssociatedStrings->Write(tableStream);
    });
}

// WriteSTTB reports place and length in a pair of its own, which is copied into the block whether
// or not the writing succeeded.
bool WriteSttbfRMark(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    FC_LCB pair;
    const bool written = WriteSTTB(tableStream, document->m_pSttbfRMark.get(), &pair, false);
    fib->fcSttbfRMark = pair.m_fc;
    fib->lcbSttbfRMark = pair.m_lcb;
    return written;
}

bool WriteRmdThreading(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcRmdThreading, &fib->lcbRmdThreading, [&] {
        return !document->m_pRmdThreading || document->m_pRmdThreading->Write(tableStream);
    });
}

bool WriteCmds(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcCmds, &fib->lcbCmds,
                            [&] { return document->m_pCmds->Write(tableStream); });
}

bool WriteWss(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcWss, &fib->lcbWss,
                            [&] { return !document->m_pSelsf || document->m_pSelsf->Write(tableStream); });
}

bool WritePlcfspl(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcPlcfspl, &fib->lcbPlcfspl,
                            [&] { return document->m_pPlcfspl->Write(tableStream); });
}

bool WritePlrsid(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcPlrsid, &fib->lcbPlrsid,
                            [&] { return document->m_pPlrsid->Write(tableStream); });
}

// ReadFieldInfo hands this length to Read, so the lambda must write the table and nothing besides:
// extra bytes would be counted into lcbPlcffldMom.
bool WriteFieldInfo(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    FIB* fib = document->m_pFIB.get();
    return writeOwnDocTable(tableStream, &fib->fcPlcffldMom, &fib->lcbPlcffldMom,
                            [&] { return document->m_pPlcffldMom->Write(tableStream); });
}

}  // namespace DocHelper
}  // namespace tsr
