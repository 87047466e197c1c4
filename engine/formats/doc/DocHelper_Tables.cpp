/*
 * Moves tables between the table stream and the document's objects, each located by an (fc, lcb)
 * pair. Readers first treat lcb 0 as an absent table, then check the range and seek to fc, and
 * only then let the table object parse itself. Writers depend on the stream's current position:
 * they note it, let the table write itself and take the distance moved as lcb, so the order of
 * calls decides the layout. The comment authors and the AtrdExtra record go straight to and from
 * the document and its file information block; the other functions work on holders and pairs
 * passed in by the caller.
 */
#include "engine/formats/doc/DocHelper_Tables.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/FIB.h"
#include "engine/formats/doc/STTB.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "platform/foundation/Data.h"

namespace tsr {
namespace DocHelper {

bool ReadSTTB(BaseBinaryInputStream* stream, STTB* table, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    // The sum is taken in 64 bits because a 32-bit one could wrap: fc 0xFFFFFFF0 with lcb 0x20
    // would give 0x10 and pass the check.
    if (uint64_t(fc) + lcb > stream->GetLength() || !stream->SetOffset(fc)) return false;
    // The table is not told lcb, so its own contents decide where reading stops.
    return table->Read(stream);
}

bool WriteSTTB(BaseBinaryOutputStream* stream, STTB* table, FC_LCB* pair, bool force) {
    const uint32_t start = stream->GetPosition();
    pair->m_fc = start;
    bool written = true;
    if (table && (force || table->GetEntryCount() > 0)) written = table->Write(stream);
    // Measured even after a failed write, so the pair then covers the bytes that did go out.
    pair->m_lcb = stream->GetPosition() - start;
    return written;
}

namespace {

// On success the stream is left at fc, so callers read at once without seeking; a range that does
// not fit leaves the position untouched.
bool docTableFitsStream(BaseBinaryInputStream* stream, uint32_t fc, uint32_t lcb) {
    return uint64_t(fc) + lcb <= stream->GetLength() && stream->SetOffset(fc);
}

// The callback lets tables without a common base share the same bookkeeping. A null table never
// reaches it and counts as written.
template <class Table, class WriteTable>
bool writeDocTableAt(BaseBinaryOutputStream* stream, Table* table, FC_LCB* pair, WriteTable write) {
    const uint32_t start = stream->GetPosition();
    pair->m_fc = start;
    const bool written = table ? write(table) : true;
    pair->m_lcb = stream->GetPosition() - start;
    return written;
}

}  // namespace

bool ReadPLC(BaseBinaryInputStream* stream, PLC* plex, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    if (!docTableFitsStream(stream, fc, lcb)) return false;
    return plex->Read(stream, lcb);
}

bool ReadGenericPLC(BaseBinaryInputStream* stream, Ref<GenericPLC>& holder, uint32_t fc, uint32_t lcb,
                    uint32_t elementLength) {
    if (lcb == 0) return true;
    // elementLength matters only for a new plex; one already in the holder keeps the length it was
    // made with.
    if (!holder) holder = make<GenericPLC>(elementLength);
    return ReadPLC(stream, holder.get(), fc, lcb);
}

bool ReadPLCFLD(BaseBinaryInputStream* stream, Ref<PLC_FLD>& holder, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    // Unlike the generic readers, this replaces a plex already held, so earlier fields do not mix
    // with those read now.
    holder = make<PLC_FLD>();
    return ReadPLC(stream, holder.get(), fc, lcb);
}

bool ReadGenericSTTBEx(BaseBinaryInputStream* stream, Ref<GenericSTTB>& holder, uint32_t fc, uint32_t lcb,
                       bool fourByteCount) {
    if (lcb == 0) return true;
    // The width of the count is likewise fixed when the table is made; fourByteCount has no effect
    // on an existing holder.
    if (!holder) holder = make<GenericSTTB>(fourByteCount);
    return ReadSTTB(stream, holder.get(), fc, lcb);
}

bool ReadGenericSTTB(BaseBinaryInputStream* stream, Ref<GenericSTTB>& holder, uint32_t fc, uint32_t lcb) {
    return ReadGenericSTTBEx(stream, holder, fc, lcb, false);
}

bool ReadUnknownType(BaseBinaryInputStream* stream, Ref<GenericUnknown>& holder, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    if (!docTableFitsStream(stream, fc, lcb)) return false;
    if (!holder) holder = make<GenericUnknown>();
    return holder->Read(stream, lcb);
}

bool ReadData(BaseBinaryInputStream* stream, Ref<Data>* out, uint32_t fc, uint32_t lcb) {
    if (lcb == 0) return true;
    if (!docTableFitsStream(stream, fc, lcb)) return false;
    // Sized only after the range check, so a corrupt lcb cannot ask for more memory than the
    // stream has bytes.
    std::vector<uint8_t> bytes(lcb);
    // A short read leaves the caller's buffer as it was, since out is assigned only once all the
    // bytes are in.
    if (stream->ReadData(bytes.data(), 0, lcb) != int32_t(lcb)) return false;
    *out = Data::create(std::move(bytes));
    return true;
}

bool WritePLC(BaseBinaryOutputStream* stream, PLC* plex, FC_LCB* pair) {
    return writeDocTableAt(stream, plex, pair, [&](PLC* table) { return table->Write(stream); });
}

bool WritePLCFLD(BaseBinaryOutputStream* stream, PLC_FLD* plex, FC_LCB* pair) { return WritePLC(stream, plex, pair); }

bool WriteUnknownType(BaseBinaryOutputStream* stream, const GenericUnknown* block, FC_LCB* pair) {
    return writeDocTableAt(stream, block, pair, [&](const GenericUnknown* table) { return table->Write(stream); });
}

// No pair is filled here: the caller already knows the length, and position is set even when there
// is nothing to write.
bool WriteData(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t length, uint32_t* position) {
    if (position) *position = stream->GetPosition();
    if (!bytes || length == 0) return true;
    return stream->WriteData(bytes, 0, length) == int32_t(length);
}

bool ReadGrpXstAtnOwners(BaseBinaryInputStream* stream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    if (fib->lcbGrpXstAtnOwners == 0) return true;
    if (!docTableFitsStream(stream, fib->fcGrpXstAtnOwners, fib->lcbGrpXstAtnOwners)) return false;
    document->m_pGrpXstAtnOwners = MutableArray::create();
    // The seek above makes the difference start at 0. With fc 100, lcb 10 and entries of 6 bytes,
    // reads begin at 100 and 106, and 112 ends the loop.
    while (stream->GetOffset() - fib->fcGrpXstAtnOwners < fib->lcbGrpXstAtnOwners) {
        Ref<Xst> owner = make<Xst>();
        if (!owner->Read(stream)) return false;
        document->m_pGrpXstAtnOwners->addObject(owner);
    }
    return true;
}

bool WriteGrpXstAtnOwners(BaseBinaryOutputStream* stream, DOCDocument* document) {
    const MutableArray* owners = document->m_pGrpXstAtnOwners.get();
    if (!owners || owners->count() == 0) return true;
    FIB* fib = document->m_pFIB.get();
    fib->fcGrpXstAtnOwners = stream->GetPosition();
    bool written = true;
    for (const Ref<Object>& owner : owners->objects()) {
        // Stops at the first owner that fails; lcb below still counts what was written up to then.
        if (!(written = static_cast<Xst*>(owner.get())->Write(stream))) break;
    }
    fib->lcbGrpXstAtnOwners = stream->GetPosition() - fib->fcGrpXstAtnOwners;
    return written;
}

bool ReadAtrdExtra(BaseBinaryInputStream* stream, DOCDocument* document) {
    const FIB* fib = document->m_pFIB.get();
    if (fib->lcbAtrdExtra == 0) return true;
    if (!docTableFitsStream(stream, fib->fcAtrdExtra, fib->lcbAtrdExtra)) return false;
    document->m_pAtrdExtra = make<AtrdExtra>();
    return document->m_pAtrdExtra->Read(stream, fib->lcbAtrdExtra);
}

// The block holds this fc and lcb as two plain fields rather than an FC_LCB, so the position is
// recorded here by hand.
bool WriteAtrdExtra(BaseBinaryOutputStream* stream, DOCDocument* document) {
    if (!document->m_pAtrdExtra) return true;
    FIB* fib = document->m_pFIB.get();
    fib->fcAtrdExtra = stream->GetPosition();
    const bool written = document->m_pAtrdExtra->Write(stream);
    fib->lcbAtrdExtra = stream->GetPosition() - fib->fcAtrdExtra;
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
