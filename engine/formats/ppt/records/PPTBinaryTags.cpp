// The binary programmable tags: the tag kept whole, the reading and writing every tag extension
// shares, and the choice of a tag's record by its name.
#include "engine/formats/ppt/records/PPTBinaryTags.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/formats/ppt/records/PPTDocTagExtensions.h"
#include "engine/formats/ppt/records/PPTRecordBases.h"
#include "engine/formats/ppt/records/PPTShapeTagExtensions.h"
#include "engine/formats/ppt/records/PPTSlideTagExtensions.h"
#include "engine/formats/ppt/records/PPTStringAtoms.h"
#include "engine/formats/ppt/records/PPTTagRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

// Records read on their own are bounded by the stream alone.
constexpr uint64_t kPPTTagNoLimit = std::numeric_limits<uint64_t>::max();

// A tag's data record follows its name atom inside the container's body; a body that ends with
// the name has none.
void requirePPTTagData(BaseBinaryInputStream* stream, uint64_t limit, const OfficeBinaryRecordHeaderBase& name) {
    // The data record needs at least its 8-byte header. With a limit of 100, a name ending at 92
    // leaves just enough and one ending at 93 raises. The sum is made in 64 bits so that an offset
    // near the 32-bit end cannot wrap to a small number and pass.
    if (uint64_t(stream->GetOffset()) + 8 > limit || stream->GetBytesRemaining() < 8)
        PPTRecordBase::RaiseMalformed(name, "the tag has no data record after its name");
}

// The data of a tag's extension read as a record of its own: it is read inside its header's
// length by the extension's ReadSecondBody, and what that leaves in it is kept in its lists, as
// in any body.
class PPTBinaryTagData : public PPTRecordBase {
public:
    // The type given here only lasts until ReadBodyInside of the extension sets the header it has
    // read.
    explicit PPTBinaryTagData(BinaryTagExtensionBase* owner) : PPTRecordBase(0, 0, 0x138B), m_pOwner(owner) {}

    // The extension takes the children it knows from the same reader, and Finish then deals with
    // the rest, so the order of the two calls matters.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override {
        PPTBodyReader data(this, stream, context);
        return m_pOwner->ReadSecondBody(data) && data.Finish();
    }

private:
    BinaryTagExtensionBase* m_pOwner;  // not held: it holds this record
};

// clang-format off
// A level's list names "___PPT9" to "___PPT12" in the order the format compares them. The
// extension classes come with each level's records.
const PPTBinaryTagName kPPTDocumentBinaryTagNames[] = {
    {u"___PPT12", MakePPTBinaryTagExtension<PP12DocBinaryTagExtension>},
    {u"___PPT11", MakePPTBinaryTagExtension<PP11DocBinaryTagExtension>},
    {u"___PPT10", MakePPTBinaryTagExtension<PP10DocBinaryTagExtension>},
    {u"___PPT9", MakePPTBinaryTagExtension<PP9DocBinaryTagExtension>},
};

// There is no "___PPT11" at this level: a slide tag of that name becomes an UnknownBinaryTag and
// is kept whole. The shape list likewise has no "___PPT12".
const PPTBinaryTagName kPPTSlideBinaryTagNames[] = {
    {u"___PPT9", MakePPTBinaryTagExtension<PP9SlideBinaryTagExtension>},
    {u"___PPT10", MakePPTBinaryTagExtension<PP10SlideBinaryTagExtension>},
    {u"___PPT12", MakePPTBinaryTagExtension<PP12SlideBinaryTagExtension>},
};

const PPTBinaryTagName kPPTShapeBinaryTagNames[] = {
    {u"___PPT9", MakePPTBinaryTagExtension<PP9ShapeBinaryTagExtension>},
    {u"___PPT10", MakePPTBinaryTagExtension<PP10ShapeBinaryTagExtension>},
    {u"___PPT11", MakePPTBinaryTagExtension<PP11ShapeBinaryTagExtension>},
};
// clang-format on

// Reads the tag's record, whose name atom starts at the stream's offset, inside limit.
bool readPPTBinaryTagInside(MSOfficeRecordBase* tag, BaseBinaryInputStream* stream, Object* context, uint64_t limit) {
    // The header has to be read first, as ReadBodyInside starts after it. The limit is passed
    // through the concrete class, so a tag that is neither an UnknownBinaryTag nor a PPTRecordBase
    // fails.
    if (!tag->ReadHeader(stream, context)) return false;
    if (auto* unknown = dynamic_cast<UnknownBinaryTag*>(tag)) return unknown->ReadBodyInside(stream, context, limit);
    auto* record = dynamic_cast<PPTRecordBase*>(tag);
    return record && record->ReadBodyInside(stream, context, limit);
}

}  // namespace

// Two sibling records handled as one: the name atom, whose header serves as the tag's header, and
// the data record after it with a header of its own.
UnknownBinaryTag::UnknownBinaryTag() : tagNameAtom(make<TagNameAtom>()), tagData(make<BinaryTagDataBlob>()) {}

UnknownBinaryTag::~UnknownBinaryTag() = default;

void UnknownBinaryTag::SetupHeader(const OfficeBinaryRecordHeaderBase* header) { tagNameAtom->SetupHeader(header); }

void UnknownBinaryTag::SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) {
    tagNameAtom->SetupRecordHeader(recVer, recInstance, recType);
}

OfficeBinaryRecordHeaderBase* UnknownBinaryTag::GetHeader() { return tagNameAtom->GetHeader(); }

bool UnknownBinaryTag::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return ReadHeader(stream, context) && ReadBodyInside(stream, context, kPPTTagNoLimit);
}

bool UnknownBinaryTag::ReadHeader(BaseBinaryInputStream* stream, Object* context) {
    return tagNameAtom->ReadHeader(stream, context);
}

bool UnknownBinaryTag::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return ReadBodyInside(stream, context, kPPTTagNoLimit);
}

// Both records are held to the same limit, the end of the enclosing container. The check between
// them must come after the name is read, since only then does the stream stand where the data
// should begin.
bool UnknownBinaryTag::ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit) {
    if (!tagNameAtom->ReadBodyInside(stream, context, limit)) return false;
    requirePPTTagData(stream, limit, tagNameAtom->rh_);
    return tagData->ReadHeader(stream, context) && tagData->ReadBodyInside(stream, context, limit);
}

uint32_t UnknownBinaryTag::GetLength() { return tagNameAtom->GetLength() + tagData->GetLength(); }

bool UnknownBinaryTag::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return tagNameAtom->WriteToStream(stream, context) && tagData->WriteToStream(stream, context);
}

bool UnknownBinaryTag::WriteHeader(BaseBinaryOutputStream* stream, Object* context) {
    return tagNameAtom->WriteHeader(stream, context);
}

// Continues from WriteHeader, which has written the name atom's header: the rest of the name atom,
// then the data record with its own header.
bool UnknownBinaryTag::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return tagNameAtom->WriteBody(stream, context) && tagNameAtom->WriteUnknownRecords(stream, context) &&
           tagData->WriteToStream(stream, context);
}

// Counts the name atom's body only, because the tag's header is the name's. The data record is in
// GetLength but not here.
uint32_t UnknownBinaryTag::CalculateBodyLength(uint32_t) {
    return tagNameAtom->GetLength() - tagNameAtom->GetHeaderLength();
}

BinaryTagExtensionBase::BinaryTagExtensionBase() : PPTRecordBase(0, 0, 0x0FBA) {}

BinaryTagExtensionBase::~BinaryTagExtensionBase() = default;

// Reads the name's characters and nothing of the data. PPTReadBinaryTag and PPTChooseBinaryTag
// rely on this to learn a name without reading the rest.
bool BinaryTagExtensionBase::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PrintableUnicodeStringRecordBase::ReadCharacters(this, tagName, stream, context);
}

// Reads the name record through the base class, then the data record's header, then its body
// inside that header's length. The old remainder is dropped first, so that a second read which
// fails or leaves nothing over does not keep it.
bool BinaryTagExtensionBase::ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit) {
    m_pDataRest = nullptr;
    if (!PPTRecordBase::ReadBodyInside(stream, context, limit)) return false;
    requirePPTTagData(stream, limit, rh_);
    if (!rhData.Read(stream)) return false;
    auto data = make<PPTBinaryTagData>(this);
    data->SetupHeader(&rhData);
    if (!data->ReadBodyInside(stream, context, limit)) return false;
    // Kept only if something was left over, for WriteBody to put back after the known children.
    // Otherwise the temporary record ends here.
    if (data->GetUnknownRecordsLength()) m_pDataRest = std::move(data);
    return true;
}

// An extension overrides this to take its children. The base takes none and still succeeds, which
// leaves all the data to the caller's Finish.
bool BinaryTagExtensionBase::ReadSecondBody(PPTBodyReader&) { return true; }

// Covers the name, the data's header and the remainder. An extension that writes children in
// WriteSecondBody has to add their lengths itself.
uint32_t BinaryTagExtensionBase::GetLength() {
    return PPTRecordBase::GetLength() + tagName.GetLength() + rhData.GetLength_() +
           (m_pDataRest ? m_pDataRest->GetUnknownRecordsLength() : 0);
}

// The length that belongs in the name record's header, so the data is not counted.
uint32_t BinaryTagExtensionBase::CalculateBodyLength(uint32_t) {
    return tagName.GetLength() + GetUnknownRecordsLength();
}

// The header is written twice. The first time holds its place, as its length may be out of date;
// WriteBody then sets rh_.recLen and the second time stores it. The stream finally returns to the
// end, or the next record would overwrite the name.
bool BinaryTagExtensionBase::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    const uint32_t start = stream->GetPosition();
    if (!WriteHeader(stream, context) || !WriteBody(stream, context)) return false;
    const uint32_t end = stream->GetPosition();
    return stream->SetPosition(start) && WriteHeader(stream, context) && stream->SetPosition(end);
}

// Measures both records as they are written. With the name starting at 108 and 16 bytes long, the
// data's header lies at 124 and its content at 132; if that ends at 172, rh_.recLen becomes 16 and
// rhData.recLen 40. The data's header is corrected here, the name's by WriteToStream.
bool BinaryTagExtensionBase::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    const uint32_t nameStart = stream->GetPosition();
    const bool nameWritten = WriteFirstBody(stream, context);
    const uint32_t nameEnd = stream->GetPosition();
    rh_.recLen = nameEnd - nameStart;
    bool dataWritten = false;
    uint32_t dataStart = nameEnd;
    if (nameWritten) {
        dataWritten = rhData.Write(stream);
        dataStart = stream->GetPosition();
        // Known children go first and the remainder after them, both inside the measured data
        // length.
        dataWritten = dataWritten && WriteSecondBody(stream, context) &&
                      (!m_pDataRest || m_pDataRest->WriteUnknownRecords(stream, context));
    }
    const uint32_t dataEnd = stream->GetPosition();
    rhData.recLen = dataEnd - dataStart;
    if (!nameWritten || !dataWritten) return false;
    // Rewrites the 8 bytes at nameEnd now that the length is known, then moves past the data,
    // which WriteToStream takes as the end of the tag.
    return stream->SetPosition(nameEnd) && rhData.Write(stream) && stream->SetPosition(dataEnd);
}

bool BinaryTagExtensionBase::WriteFirstBody(BaseBinaryOutputStream* stream, Object* context) {
    return tagName.WriteToStream(stream) && PPTRecordBase::WriteUnknownRecords(stream, context);
}

bool BinaryTagExtensionBase::WriteSecondBody(BaseBinaryOutputStream*, Object*) { return true; }

bool BinaryTagExtensionBase::Match(const PPTRecordBase* other) const {
    const auto* that = dynamic_cast<const BinaryTagExtensionBase*>(other);
    return that && PPTRecordBase::Match(other) && tagName.Match(&that->tagName) && rhData.Match(&that->rhData);
}

// Joins each pair of bytes, low byte first, whatever the byte order of the machine: 0x5F 0x00
// gives an underscore. The buffer must hold two bytes for each of m_ulChars; a count of 0 gives an
// empty string.
Ref<String> PPTBinaryTagNameString(const PrintableUnicodeString& name) {
    std::u16string text(name.m_ulChars, u'\0');
    for (uint32_t i = 0; i < name.m_ulChars; ++i)
        text[i] = char16_t(name.m_pBytes[2 * i] | name.m_pBytes[2 * i + 1] << 8);
    return String::create(std::move(text));
}

std::span<const PPTBinaryTagName> PPTBinaryTagNames(PPTBinaryTagLevel level) {
    switch (level) {
        case PPTBinaryTagLevel::Document: return kPPTDocumentBinaryTagNames;
        case PPTBinaryTagLevel::Slide: return kPPTSlideBinaryTagNames;
        case PPTBinaryTagLevel::Shape: return kPPTShapeBinaryTagNames;
    }
    // Reached only by a value outside the enumeration. With an empty list each tag is then kept as
    // an UnknownBinaryTag.
    return {};
}

// Returns the place of the first match, or -1, which PPTMakeBinaryTag has to test before it
// indexes the list.
int32_t PPTBinaryTagNameIndex(std::span<const PPTBinaryTagName> names, const String* name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (RirizoReruzu::MatchStringLiteral(name, String::literal(names[i].name).get())) return int32_t(i);
    return -1;
}

// An unlisted name, or a listed one without a maker, falls back to a tag that keeps its data
// whole, so a name not known here does not stop the reading.
Ref<MSOfficeRecordBase> PPTMakeBinaryTag(std::span<const PPTBinaryTagName> names, const String* name) {
    const int32_t index = PPTBinaryTagNameIndex(names, name);
    if (index >= 0 && names[index].make) return names[index].make();
    return make<UnknownBinaryTag>();
}

// Reads the name twice: once to choose the class, then again, with the data, into the chosen tag.
bool PPTReadBinaryTag(std::span<const PPTBinaryTagName> names, BaseBinaryInputStream* stream, Object* context,
                      uint64_t limit, Ref<MSOfficeRecordBase>* tag) {
    const uint32_t start = stream->GetOffset();
    // The name alone: a scratch extension reads the name atom's header and characters.
    auto scratch = make<BinaryTagExtensionBase>();
    // The qualified call matters: the extension's own ReadBodyInside would go on into the data
    // record. The base version still reads the characters through the overridden ReadBody.
    const bool named =
        scratch->ReadHeader(stream, context) && scratch->PPTRecordBase::ReadBodyInside(stream, context, limit);
    *tag = PPTMakeBinaryTag(names, named ? PPTBinaryTagNameString(scratch->tagName).get() : nullptr);
    // The caller has already been given a tag at this point, though nothing was read into it.
    if (!named) return false;
    // The chosen tag reads its own header, so the stream must be back at the start of the name
    // atom.
    stream->SetOffset(start);
    return readPPTBinaryTagInside(tag->get(), stream, context, limit);
}

// For a name atom whose header the caller has already read into choice: the stream must stand at
// the characters. Only the name is read and the stream is not moved back.
Ref<MSOfficeRecordBase> PPTChooseBinaryTag(PPTBinaryTagLevel level, const PPTRecordBase* choice,
                                           BaseBinaryInputStream* stream, Object* context, bool* named) {
    auto scratch = make<BinaryTagExtensionBase>();
    scratch->SetupHeader(&choice->rh_);
    *named = scratch->ReadBody(stream, context);
    return PPTMakeBinaryTag(PPTBinaryTagNames(level),
                            *named ? PPTBinaryTagNameString(scratch->tagName).get() : nullptr);
}

bool PPTReadBinaryTagContainerBody(PPTBinaryTagLevel level, PPTRecordBase* choice, Ref<MSOfficeRecordBase>* contained,
                                   uint32_t recLen, BaseBinaryInputStream* stream, Object* context) {
    // Widened before adding: an offset of 0xFFFFFFF0 with a length of 0x20 ends at 0x100000010,
    // not at 0x10.
    const uint64_t end = uint64_t(stream->GetOffset()) + recLen;
    Ref<MSOfficeRecordBase> tag;
    const bool read = PPTReadBinaryTag(PPTBinaryTagNames(level), stream, context, end, &tag);
    // The choice record takes over the header of the tag it contains, even when the read failed.
    // This has to come before the tag is moved out below.
    if (tag && tag->GetHeader()) choice->SetupHeader(tag->GetHeader());
    *contained = std::move(tag);
    return read;
}

}  // namespace tsr
