/*
 * Reads and writes the elements of the text-box plexes, 22-byte story records and 6-byte break
 * records. A story record opens with an 8-byte union whose form depends on a flag stored after it
 * and on whether the record is the plex's last, so the plex works that out and passes it down.
 */
#include "engine/formats/doc/TextBoxPlexes.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool FTXBXSReusable::Read(BaseBinaryInputStream* stream) {
    iNextReuse = RirizoReruzu::ReadIntX(stream);
    cReusable = RirizoReruzu::ReadUIntX(stream);
    return true;
}

bool FTXBXSReusable::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteInt(stream, iNextReuse) && RirizoReruzu::WriteUInt(stream, cReusable);
}

bool FTXBXNonReusable::Read(BaseBinaryInputStream* stream) {
    cTxbx = RirizoReruzu::ReadIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    return true;
}

bool FTXBXNonReusable::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteInt(stream, cTxbx) && RirizoReruzu::WriteUInt(stream, 0);
}

bool FTXBXS::Read(BaseBinaryInputStream* stream, bool isLast) {
    // The variant is known only from the word after it.
    stream->Skip(8);
    fReusable = RirizoReruzu::ReadUShortX(stream) != 0;
    // Back over the 8 union bytes and the 2-byte flag, to the start of the record.
    stream->Rewind(10);
    bool ok;
    // fReusable keeps the stored flag even when isLast alone picks the reusable form.
    if (fReusable || isLast) {
        Ref<FTXBXSReusable> reusable = make<FTXBXSReusable>();
        ok = reusable->Read(stream);
        ftxbxsunion = reusable;
    } else {
        Ref<FTXBXNonReusable> used = make<FTXBXNonReusable>();
        ok = used->Read(stream);
        ftxbxsunion = used;
    }
    // The flag is read again only to step past it: 8 + 2 + 4 + 4 + 4 makes 22 bytes.
    RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUIntX(stream);
    lid = RirizoReruzu::ReadUIntX(stream);
    RirizoReruzu::ReadUIntX(stream);
    return ok;
}

bool FTXBXS::Write(BaseBinaryOutputStream* stream) {
    bool ok;
    // The object held picks the form, not fReusable, so change both together. With no object, 8
    // bytes of padding keep the later fields in place.
    if (auto* reusable = dynamic_cast<FTXBXSReusable*>(ftxbxsunion.get())) ok = reusable->Write(stream);
    else if (auto* used = dynamic_cast<FTXBXNonReusable*>(ftxbxsunion.get())) ok = used->Write(stream);
    else ok = stream->Pad(FTXBXSReusable::GetLength());
    return ok && RirizoReruzu::WriteUShort(stream, fReusable ? 1 : 0) && RirizoReruzu::WriteUInt(stream, 0) &&
           RirizoReruzu::WriteUInt(stream, lid) && RirizoReruzu::WriteUInt(stream, 0);
}

bool Tbkd::Read(BaseBinaryInputStream* stream) {
    itxbxs = RirizoReruzu::ReadShortX(stream);
    RirizoReruzu::ReadUShortX(stream);
    RirizoReruzu::ReadUShortX(stream);
    return true;
}

bool Tbkd::Write(BaseBinaryOutputStream* stream) {
    return RirizoReruzu::WriteShort(stream, itxbxs) && RirizoReruzu::WriteUShort(stream, 0) &&
           RirizoReruzu::WriteUShort(stream, 0);
}

Ref<PLCElement> PlcfTxbxTxtBase::ReadElement(BaseBinaryInputStream* stream) {
    Ref<FTXBXS> element = make<FTXBXS>();
    // The count covers elements already stored: of 5, the last is read when 4 + 1 == 5. This needs
    // each element added before the next is read.
    if (!element->Read(stream, m_pElements->count() + 1 == m_uiElements)) return nullptr;
    return element;
}

}  // namespace tsr
