/*
 * Moves the side tables of a DOC file between the table stream and their holders in DOCDocument,
 * driven by one constant array. An entry names the FIB pair that places a table, the holder that
 * keeps it and the kind of reader and writer it needs. ReadDocumentEx and WriteDocumentEx walk the
 * array from front to back through a switch over the kind and stop at the first failure. Reading
 * needs a FIB that is already filled in. Writing stores the new places in that same FIB, so a FIB
 * written to the file before WriteDocumentEx would still carry the old ones.
 */
#include "engine/formats/doc/DocHelper_Directory.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Drawings.h"
#include "engine/formats/doc/DocHelper_Tables.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {
namespace DocHelper {

namespace {

// The kind picks the read and write functions and tells which holder member of DocDirectoryEntry
// is set. AtnOwners, AtrdExtra and DggInfo have neither pair nor holder in their entry: their
// functions take the document and find both there. A new kind needs a case in both
// readDocDirectoryEntry and writeDocDirectoryEntry, else its entry gives false and ends the walk.
enum class DocDirectoryKind : uint8_t {
    Plex,
    FieldPlex,
    Sttb,
    Raw,
    TypedPlex,
    TypedSttb,
    AtnOwners,
    AtrdExtra,
    DggInfo
};

// One row of the directory. At most one holder member is set, the one that matches kind; the
// others stay null, and following one under the wrong kind would go through a null member pointer.
// The small builder functions below keep kind and holder in step, so new rows should be made
// through them.
struct DocDirectoryEntry {
    DocDirectoryKind kind;
    Ref<FC_LCB> FIB::*pair = nullptr;
    // Bytes of data per element, which the reader must be told because a plex does not store it.
    // With 4-byte positions and 4 data bytes, n elements take 4 * (n + 1) + 4 * n bytes, so a
    // table of 84 bytes holds 10. 0 stands for a plex of positions alone.
    uint32_t elementLength = 0;
    // Used on reading string tables; m_sttbfBkmkProt is the one entry that sets it.
    bool fourByteCount = false;
    // Kept only to be written back: nothing of the document's text, stories or formatting needs it.
    bool keptOnly = false;
    Ref<GenericPLC> DOCDocument::*plex = nullptr;
    Ref<PLC_FLD> DOCDocument::*field = nullptr;
    Ref<GenericSTTB> DOCDocument::*sttb = nullptr;
    Ref<GenericUnknown> DOCDocument::*raw = nullptr;
    // Typed holders are reached through a function because Refs to different classes are different
    // member types, which one member pointer cannot cover, while a function can return them as
    // PLC*. The reader gets the bare pointer, so it cannot put a new object in the holder.
    PLC* (*typedPlex)(DOCDocument*) = nullptr;
    STTB* (*typedSttb)(DOCDocument*) = nullptr;
};

// keptOnly defaults to true, so a plex that the document's content depends on has to say so, which
// docNeededPlexEntry does.
constexpr DocDirectoryEntry docPlexEntry(Ref<FC_LCB> FIB::*pair, Ref<GenericPLC> DOCDocument::*holder, uint32_t length,
                                         bool keptOnly = true) {
    DocDirectoryEntry entry{DocDirectoryKind::Plex, pair};
    entry.elementLength = length;
    entry.plex = holder;
    entry.keptOnly = keptOnly;
    return entry;
}
// The plexes the document shows: those that divide the notes', comments' and headers' stories,
// and the bookmarks' places.
constexpr DocDirectoryEntry docNeededPlexEntry(Ref<FC_LCB> FIB::*pair, Ref<GenericPLC> DOCDocument::*holder,
                                               uint32_t length) {
    // With keptOnly false, a place past the end of the stream is not excused: it reaches
    // ReadGenericPLC, whose answer decides whether the whole read goes on.
    return docPlexEntry(pair, holder, length, false);
}
// Leaves keptOnly false, so the range check in readDocDirectoryEntry does not drop a field table.
constexpr DocDirectoryEntry docFieldEntry(Ref<FC_LCB> FIB::*pair, Ref<PLC_FLD> DOCDocument::*holder) {
    DocDirectoryEntry entry{DocDirectoryKind::FieldPlex, pair};
    entry.field = holder;
    return entry;
}
// keptOnly is fixed to true here and in docRawEntry: a string table or raw block placed outside
// the table stream is dropped and the file still opens.
constexpr DocDirectoryEntry docSttbEntry(Ref<FC_LCB> FIB::*pair, Ref<GenericSTTB> DOCDocument::*holder,
                                         bool fourByteCount) {
    DocDirectoryEntry entry{DocDirectoryKind::Sttb, pair};
    entry.sttb = holder;
    entry.fourByteCount = fourByteCount;
    entry.keptOnly = true;
    return entry;
}
constexpr DocDirectoryEntry docRawEntry(Ref<FC_LCB> FIB::*pair, Ref<GenericUnknown> DOCDocument::*holder) {
    DocDirectoryEntry entry{DocDirectoryKind::Raw, pair};
    entry.raw = holder;
    entry.keptOnly = true;
    return entry;
}
// Typed tables, here and in docTypedSttbEntry, leave keptOnly false, so a bad place is left to
// their readers to judge.
constexpr DocDirectoryEntry docTypedPlexEntry(Ref<FC_LCB> FIB::*pair, PLC* (*holder)(DOCDocument*)) {
    DocDirectoryEntry entry{DocDirectoryKind::TypedPlex, pair};
    entry.typedPlex = holder;
    return entry;
}
constexpr DocDirectoryEntry docTypedSttbEntry(Ref<FC_LCB> FIB::*pair, STTB* (*holder)(DOCDocument*)) {
    DocDirectoryEntry entry{DocDirectoryKind::TypedSttb, pair};
    entry.typedSttb = holder;
    return entry;
}
// The pair stays null, so neither the range check nor the pair argument of the other kinds applies
// to these entries.
constexpr DocDirectoryEntry docSpecialEntry(DocDirectoryKind kind) { return DocDirectoryEntry{kind}; }

// clang-format off
const DocDirectoryEntry kDocDirectory[] = {
    docNeededPlexEntry(&FIB::m_plcffndRef, &DOCDocument::m_pPlcffndRef, 2),
    docNeededPlexEntry(&FIB::m_plcffndTxt, &DOCDocument::m_pPlcffndTxt, 0),
    docTypedPlexEntry(&FIB::m_plcfandRef, [](DOCDocument* d) -> PLC* { return d->m_pPlcfandRef.get(); }),
    docNeededPlexEntry(&FIB::m_plcfandTxt, &DOCDocument::m_pPlcfandTxt, 0),
    docSttbEntry(&FIB::m_sttbfglsy, &DOCDocument::m_pSttbfglsy, false),
    docPlexEntry(&FIB::m_plcfglsy, &DOCDocument::m_pPlcfglsy, 0),
    docNeededPlexEntry(&FIB::m_plcfhdd, &DOCDocument::m_pPlcfhdd, 0),
    docFieldEntry(&FIB::m_plcffldHdr, &DOCDocument::m_pPlcffldHdr),
    docFieldEntry(&FIB::m_plcffldFtn, &DOCDocument::m_pPlcffldFtn),
    docFieldEntry(&FIB::m_plcffldAtn, &DOCDocument::m_pPlcffldAtn),
    docTypedSttbEntry(&FIB::m_sttbfbkmk, [](DOCDocument* d) -> STTB* { return d->m_pSttbfbkmk.get(); }),
    docNeededPlexEntry(&FIB::m_plcfbkf, &DOCDocument::m_pPlcfbkf, 4),
    docNeededPlexEntry(&FIB::m_plcfbkl, &DOCDocument::m_pPlcfbkl, 0),
    docRawEntry(&FIB::m_prDrvr, &DOCDocument::m_pPrDrvr),
    docRawEntry(&FIB::m_prEnvPort, &DOCDocument::m_pPrEnvPort),
    docRawEntry(&FIB::m_prEnvLand, &DOCDocument::m_pPrEnvLand),
    docSpecialEntry(DocDirectoryKind::AtnOwners),
    docTypedSttbEntry(&FIB::m_sttbfAtnbkmk, [](DOCDocument* d) -> STTB* { return d->m_pSttbfAtnbkmk.get(); }),
    docTypedPlexEntry(&FIB::m_plcspaMom, [](DOCDocument* d) -> PLC* { return d->m_pPlcspaMom.get(); }),
    docTypedPlexEntry(&FIB::m_plcspaHdr, [](DOCDocument* d) -> PLC* { return d->m_pPlcspaHdr.get(); }),
    docTypedPlexEntry(&FIB::m_plcfAtnbkf, [](DOCDocument* d) -> PLC* { return d->m_pPlcfAtnbkf.get(); }),
    docTypedPlexEntry(&FIB::m_plcfAtnbkl, [](DOCDocument* d) -> PLC* { return d->m_pPlcfAtnbkl.get(); }),
    docRawEntry(&FIB::m_pms, &DOCDocument::m_pPms),
    docNeededPlexEntry(&FIB::m_plcfendRef, &DOCDocument::m_pPlcfendRef, 2),
    docNeededPlexEntry(&FIB::m_plcfendTxt, &DOCDocument::m_pPlcfendTxt, 0),
    docFieldEntry(&FIB::m_plcffldEdn, &DOCDocument::m_pPlcffldEdn),
    docSpecialEntry(DocDirectoryKind::DggInfo),
    docSttbEntry(&FIB::m_sttbCaption, &DOCDocument::m_pSttbCaption, false),
    docSttbEntry(&FIB::m_sttbAutoCaption, &DOCDocument::m_pSttbAutoCaption, false),
    docPlexEntry(&FIB::m_plcfwkb, &DOCDocument::m_pPlcfwkb, 12),
    docTypedPlexEntry(&FIB::m_plcftxbxTxt, [](DOCDocument* d) -> PLC* { return d->m_pPlcftxbxTxt.get(); }),
    docFieldEntry(&FIB::m_plcffldTxbx, &DOCDocument::m_pPlcffldTxbx),
    docTypedPlexEntry(&FIB::m_plcfhdrtxbxTxt, [](DOCDocument* d) -> PLC* { return d->m_pPlcfhdrtxbxTxt.get(); }),
    docFieldEntry(&FIB::m_plcffldHdrTxbx, &DOCDocument::m_pPlcffldHdrTxbx),
    docRawEntry(&FIB::m_stwUser, &DOCDocument::m_pStwUser),
    docSttbEntry(&FIB::m_sttbttmbd, &DOCDocument::m_pSttbttmbd, false),
    docRawEntry(&FIB::m_cookieData, &DOCDocument::m_pCookieData),
    docRawEntry(&FIB::m_routeSlip, &DOCDocument::m_pRouteSlip),
    docSttbEntry(&FIB::m_sttbFnm, &DOCDocument::m_pSttbFnm, false),
    docTypedPlexEntry(&FIB::m_plcftxbxBkd, [](DOCDocument* d) -> PLC* { return d->m_pPlcftxbxBkd.get(); }),
    docTypedPlexEntry(&FIB::m_plcftxbxHdrBkd, [](DOCDocument* d) -> PLC* { return d->m_pPlcftxbxHdrBkd.get(); }),
    docSttbEntry(&FIB::m_sttbGlsyStyle, &DOCDocument::m_pSttbGlsyStyle, false),
    docRawEntry(&FIB::m_plgosl, &DOCDocument::m_pPlgosl),
    docRawEntry(&FIB::m_plcocx, &DOCDocument::m_pPlcocx),
    docPlexEntry(&FIB::m_plcfAsumy, &DOCDocument::m_pPlcfAsumy, 4),
    docPlexEntry(&FIB::m_plcfTch, &DOCDocument::m_pPlcfTch, 4),
    docRawEntry(&FIB::m_msoEnvelope, &DOCDocument::m_pMsoEnvelope),
    docRawEntry(&FIB::m_plcosl, &DOCDocument::m_pPlcosl),
    docPlexEntry(&FIB::m_plcfcookieOld, &DOCDocument::m_pPlcfcookieOld, 16),
    docRawEntry(&FIB::m_plcfpgp, &DOCDocument::m_pPlcfpgp),
    docPlexEntry(&FIB::m_plcfuim, &DOCDocument::m_pPlcfuim, 20),
    docRawEntry(&FIB::m_plfguidUim, &DOCDocument::m_pPlfguidUim),
    docSpecialEntry(DocDirectoryKind::AtrdExtra),
    docSttbEntry(&FIB::m_sttbfBkmkFactoid, &DOCDocument::m_pSttbfBkmkFactoid, false),
    docPlexEntry(&FIB::m_plcfBkfFactoid, &DOCDocument::m_pPlcfBkfFactoid, 6),
    docPlexEntry(&FIB::m_plcfcookie, &DOCDocument::m_pPlcfcookie, 10),
    docPlexEntry(&FIB::m_plcfBklFactoid, &DOCDocument::m_pPlcfBklFactoid, 4),
    docRawEntry(&FIB::m_factoidData, &DOCDocument::m_pFactoidData),
    docSttbEntry(&FIB::m_sttbfBkmkFcc, &DOCDocument::m_pSttbfBkmkFcc, false),
    docPlexEntry(&FIB::m_plcfBkfFcc, &DOCDocument::m_pPlcfBkfFcc, 6),
    docPlexEntry(&FIB::m_plcfBklFcc, &DOCDocument::m_pPlcfBklFcc, 4),
    docSttbEntry(&FIB::m_sttbfbkmkBPRepairs, &DOCDocument::m_pSttbfbkmkBPRepairs, false),
    docPlexEntry(&FIB::m_plcfbkfBPRepairs, &DOCDocument::m_pPlcfbkfBPRepairs, 4),
    docPlexEntry(&FIB::m_plcfbklBPRepairs, &DOCDocument::m_pPlcfbklBPRepairs, 0),
    docRawEntry(&FIB::m_pmsNew, &DOCDocument::m_pPmsNew),
    docRawEntry(&FIB::m_oDSO, &DOCDocument::m_pODSO),
    docRawEntry(&FIB::m_hplxsdr, &DOCDocument::m_pHplxsdr),
    docRawEntry(&FIB::m_sttbfBkmkSdt, &DOCDocument::m_pSttbfBkmkSdt),
    docPlexEntry(&FIB::m_plcfBkfSdt, &DOCDocument::m_pPlcfBkfSdt, 10),
    docPlexEntry(&FIB::m_plcfBklSdt, &DOCDocument::m_pPlcfBklSdt, 8),
    docRawEntry(&FIB::m_customXForm, &DOCDocument::m_pCustomXForm),
    docSttbEntry(&FIB::m_sttbfBkmkProt, &DOCDocument::m_pSttbfBkmkProt, true),
    docPlexEntry(&FIB::m_plcfBkfProt, &DOCDocument::m_pPlcfBkfProt, 6),
    docPlexEntry(&FIB::m_plcfBklProt, &DOCDocument::m_pPlcfBklProt, 0),
    docSttbEntry(&FIB::m_sttbProtUser, &DOCDocument::m_pSttbProtUser, false),
};

// The tables the engine never keeps: their pairs are cleared on save.
constexpr uint32_t FIB::*kDocDroppedPairLengths[] = {
    &FIB::lcbPlcpad,
    &FIB::lcbPlcfphe,
    &FIB::lcbPlcfsea,
    &FIB::lcbPlcffldMcr,
    &FIB::lcbPlcmcr,
    &FIB::lcbSttbfmcr,
    &FIB::lcbPlcfpgdFtn,
    &FIB::lcbAutosaveSource,
    &FIB::lcbPlcdoaMom,
    &FIB::lcbFormFldSttbs,
    &FIB::lcbPlcfpgdEdn,
    &FIB::lcbSttbfIntlFld,
    &FIB::lcbSttbSavedBy,
    &FIB::lcbDocUndoWord9,
    &FIB::lcbRgbuse,
    &FIB::lcbUsp,
    &FIB::lcbUskf,
    &FIB::lcbPlcupcRgbuse,
    &FIB::lcbPlcupcUsp,
    &FIB::lcbPlcfbteLvc,
    &FIB::lcbPlcflvcPre10,
    &FIB::lcbSttbfUssr,
    &FIB::lcbMid,
    &FIB::lcbUnused,
    &FIB::lcbDocUndo,
    &FIB::lcbPlcfpmiOldXP,
    &FIB::lcbPlcfpmiNewXP,
    &FIB::lcbPlcfpmiMixedXP,
    &FIB::lcbEncryptedProps,
    &FIB::lcbPlcflvcOldXP,
    &FIB::lcbPlcflvcNewXP,
    &FIB::lcbPlcflvcMixedXP,
    &FIB::lcbPlcftpc,
    &FIB::lcbPlcfpmiOld,
    &FIB::lcbPlcfpmiOldInline,
    &FIB::lcbPlcfpmiNew,
    &FIB::lcbPlcfpmiNewInline,
    &FIB::lcbPlcflvcOld,
    &FIB::lcbPlcflvcOldInline,
    &FIB::lcbPlcflvcNew,
    &FIB::lcbPlcflvcNewInline,
    &FIB::lcbAfd,
};
// clang-format on

// Where smart-tag state goes in the written directory: after the mail-merge pairs.
constexpr size_t kDocPlcffactoidWrittenBefore = 66;

// Reads one table into its holder; false ends the whole directory read. The wordDocument stream is
// needed by the drawing entry alone, the other kinds read from the table stream.
bool readDocDirectoryEntry(const DocDirectoryEntry& entry, BaseBinaryInputStream* wordDocument,
                           BaseBinaryInputStream* stream, DOCDocument* document) {
    // Null for the three special kinds, whose cases below do not touch pair. The other cases use
    // it unchecked, so an entry of those kinds must name one.
    FC_LCB* pair = entry.pair ? (document->m_pFIB.get()->*entry.pair).get() : nullptr;
    // A table kept only for the save whose place lies past the table stream holds nothing the
    // file has: it is absent, as other readers take it, rather than a reason to refuse the file.
    if (entry.keptOnly && pair && uint64_t(pair->m_fc) + pair->m_lcb > stream->GetLength()) {
        // Example: with a table stream of 5000 bytes, fc 4900 and lcb 200 end at 5100, so the
        // table counts as absent and its holder stays as created. The sum is taken in 64 bits
        // because fc 0xFFFFFFF0 plus lcb 0x20 would wrap to 0x10 in 32 bits and pass the check.
        pair->m_lcb = 0;
        return true;
    }
    switch (entry.kind) {
        // The generic kinds hand over the Ref itself, the typed kinds further down the object it
        // points to.
        case DocDirectoryKind::Plex:
            return ReadGenericPLC(stream, document->*entry.plex, pair->m_fc, pair->m_lcb, entry.elementLength);
        case DocDirectoryKind::FieldPlex: return ReadPLCFLD(stream, document->*entry.field, pair->m_fc, pair->m_lcb);
        case DocDirectoryKind::Sttb:
            return ReadGenericSTTBEx(stream, document->*entry.sttb, pair->m_fc, pair->m_lcb, entry.fourByteCount);
        case DocDirectoryKind::Raw: return ReadUnknownType(stream, document->*entry.raw, pair->m_fc, pair->m_lcb);
        case DocDirectoryKind::TypedPlex: return ReadPLC(stream, entry.typedPlex(document), pair->m_fc, pair->m_lcb);
        case DocDirectoryKind::TypedSttb: return ReadSTTB(stream, entry.typedSttb(document), pair->m_fc, pair->m_lcb);
        case DocDirectoryKind::AtnOwners: return ReadGrpXstAtnOwners(stream, document);
        case DocDirectoryKind::AtrdExtra: return ReadAtrdExtra(stream, document);
        // Damaged drawings do not end the directory read: ReadDggInfo returns true for them and
        // marks the document instead, which later makes WriteDggInfo refuse the save.
        case DocDirectoryKind::DggInfo:
            return ReadDggInfo(wordDocument, stream, document, document->m_pDocumentInfo_.get());
    }
    // Reached only for a kind without a case. The switch has no default, so a compiler that warns
    // about unhandled enumerators can point out a new one.
    return false;
}

// The mirror of readDocDirectoryEntry. The writers get the pair as a pointer into the document's
// FIB, so the table's new place lands where the next read or WriteFIB looks for it.
bool writeDocDirectoryEntry(const DocDirectoryEntry& entry, BaseBinaryOutputStream* stream, DOCDocument* document) {
    FIB* fib = document->m_pFIB.get();
    FC_LCB* pair = entry.pair ? (fib->*entry.pair).get() : nullptr;
    switch (entry.kind) {
        case DocDirectoryKind::Plex: return WritePLC(stream, (document->*entry.plex).get(), pair);
        case DocDirectoryKind::FieldPlex: return WritePLCFLD(stream, (document->*entry.field).get(), pair);
        case DocDirectoryKind::Sttb: return WriteSTTB(stream, (document->*entry.sttb).get(), pair, false);
        case DocDirectoryKind::Raw: return WriteUnknownType(stream, (document->*entry.raw).get(), pair);
        case DocDirectoryKind::TypedPlex: return WritePLC(stream, entry.typedPlex(document), pair);
        case DocDirectoryKind::TypedSttb: return WriteSTTB(stream, entry.typedSttb(document), pair, false);
        case DocDirectoryKind::AtnOwners: return WriteGrpXstAtnOwners(stream, document);
        case DocDirectoryKind::AtrdExtra: return WriteAtrdExtra(stream, document);
        // WriteDggInfo gives false for a document whose drawings were read in part, which stops
        // WriteDocumentEx at this entry.
        case DocDirectoryKind::DggInfo: return WriteDggInfo(document, stream);
    }
    // As on reading, a kind without a case counts as a failure.
    return false;
}

// Sets lengths to 0 and leaves the offsets alone. The table stream is packed anew on save, so an
// old pair left in place would point at bytes that now belong to some other table; a length of 0
// marks the table as absent.
void clearDocDroppedPairs(FIB* fib) {
    for (uint32_t FIB::*lcb : kDocDroppedPairLengths) fib->*lcb = 0;
    // This pair is an FC_LCB object in the FIB, not two plain numbers, so it cannot stand in the
    // array of length members above. The same holds for the groups that follow.
    fib->m_plcdoaHdr->m_lcb = 0;
    // Six groups of two pairs, 12 lengths in total.
    for (FCPGDOLD* old : {fib->m_pFcpgdMotherOldOld.get(), fib->m_pFcpgdFtnOldOld.get(), fib->m_pFcpgdEdnOldOld.get(),
                          fib->m_pFcpgdMotherOld.get(), fib->m_pFcpgdFtnOld.get(), fib->m_pFcpgdEdnOld.get()}) {
        old->m_pPgd->m_lcb = 0;
        old->m_pBkd->m_lcb = 0;
    }
    // These three groups have a third pair, m_pData, which has to be cleared along with the other
    // two.
    for (FCPGD* pgd : {fib->m_pFcpgdMother.get(), fib->m_pFcpgdFtn.get(), fib->m_pFcpgdEdn.get()}) {
        pgd->m_pPgd->m_lcb = 0;
        pgd->m_pBkd->m_lcb = 0;
        pgd->m_pData->m_lcb = 0;
    }
}

}  // namespace

// ReadFIB must have run first, since the pairs it fills tell where the tables are. The pass may
// change them: a kept-only table that lies out of range gets length 0.
bool ReadDocumentEx(BaseBinaryInputStream* wordDocument, BaseBinaryInputStream* tableStream, DOCDocument* document) {
    try {
        for (const DocDirectoryEntry& entry : kDocDirectory) {
            // Two kinds of damage do not end the loop here: a kept-only table out of range and
            // drawings that cannot be read. Both are answered with true further down.
            if (!readDocDirectoryEntry(entry, wordDocument, tableStream, document)) return false;
        }
        return true;
    } catch (...) {
        // Holders filled before the exception keep what they got, so after false the document is
        // only partly read.
        return false;
    }
}

// Tables are packed in array order, so moving an entry changes where its table lies in the saved
// stream, and the new pairs follow from that.
bool WriteDocumentEx(DOCDocument* document, BaseBinaryOutputStream* tableStream) {
    bool written = true;
    // The loop condition tests written, so the first failed entry is the last one tried.
    for (size_t i = 0; i < std::size(kDocDirectory) && written; ++i) {
        // Index 66 is the entry of m_hplxsdr, so this table goes between m_oDSO and it. It has no
        // entry in the array, and ReadDocumentEx therefore does not read it. Adding or removing an
        // entry before that point shifts the place unless the constant is changed too.
        if (i == kDocPlcffactoidWrittenBefore) {
            written = WritePLC(tableStream, document->m_pPlcffactoid.get(), document->m_pFIB->m_plcffactoid.get());
            // Without this break the write below would overwrite the failure with its own result.
            if (!written) break;
        }
        written = writeDocDirectoryEntry(kDocDirectory[i], tableStream, document);
    }
    // Runs after a failed write too, since the loop is left by its condition or by break and not
    // by a return.
    clearDocDroppedPairs(document->m_pFIB.get());
    return written;
}

}  // namespace DocHelper
}  // namespace tsr
