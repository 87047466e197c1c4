// The members of the persistence records a table row cannot say: the Current User record's body,
// whose names share one count, and the persist directory's reading.
#include "engine/formats/ppt/records/PPTPersistRecords.h"

#include "engine/formats/ppt/records/PPTPersistEntries.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// The size field of the Current User record: the bytes from it to the ANSI name, whatever a file says.
constexpr uint32_t kCurrentUserAtomSize = 20;

}  // namespace

bool CurrentUserAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    body.ReadULong();  // the size
    headerToken = body.ReadULong();
    offsetToCurrentEdit = body.ReadULong();
    const uint16_t lenUserName = body.ReadWord();
    docFileVersion = body.ReadWord();
    majorVersion = body.ReadByte();
    minorVersion = body.ReadByte();
    body.Skip(2);
    body.Require(lenUserName);
    ansiUserName.ReadFromStream(stream, lenUserName);
    relVersion = body.ReadULong();
    // The Unicode name has no count of its own: it is read with the ANSI name's, and only when the
    // body holds all of it. A shorter rest is kept as it stands.
    unicodeUserName = nullptr;
    if (body.GetRemaining() && body.Holds(2 * uint64_t(lenUserName))) {
        unicodeUserName = make<PrintableUnicodeString>();
        unicodeUserName->ReadFromStream(stream, lenUserName);
    }
    return body.Finish();
}

bool CurrentUserAtom::WriteBody(BaseBinaryOutputStream* stream, Object*) {
    if (!RirizoReruzu::WriteULong(stream, kCurrentUserAtomSize) || !RirizoReruzu::WriteULong(stream, headerToken) ||
        !RirizoReruzu::WriteULong(stream, offsetToCurrentEdit) ||
        !RirizoReruzu::WriteWord(stream, uint16_t(ansiUserName.m_ulChars)) ||
        !RirizoReruzu::WriteWord(stream, docFileVersion) || !RirizoReruzu::WriteByte(stream, majorVersion) ||
        !RirizoReruzu::WriteByte(stream, minorVersion) || !RirizoReruzu::WriteWord(stream, 0) ||
        !ansiUserName.WriteToStream(stream) || !RirizoReruzu::WriteULong(stream, relVersion))
        return false;
    return !unicodeUserName || unicodeUserName->WriteToStream(stream);
}

uint32_t CurrentUserAtom::GetLength() {
    return PPTRecordBase::GetLength() + 24 + ansiUserName.GetLength() +
           (unicodeUserName ? unicodeUserName->GetLength() : 0);
}

bool PersistDirectoryAtom::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    rgPersistDirEntry.clear();
    while (body.GetRemaining()) {
        // An entry that would run past the body ends the reading with false, before its offsets
        // are read: entries must fill the body exactly.
        if (!body.Holds(4)) return false;
        const uint32_t word = body.ReadULong();
        if (!body.Holds(4 * uint64_t(word >> 20))) return false;
        stream->SetOffset(stream->GetOffset() - 4);
        auto entry = make<PersistDirectoryEntry>();
        if (!entry->ReadFromStream(stream, context)) return false;
        rgPersistDirEntry.push_back(std::move(entry));
    }
    return body.Finish();
}

}  // namespace tsr
