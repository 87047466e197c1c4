#pragma once
// The binary programmable tags every level (the document, a slide, a shape) shares: the tag whose
// name no extension class claims, kept whole, and the choice of a tag's record by its name.
//
// A binary tag container's body is the tag's name atom followed by its data blob. A tag named
// "___PPT9" to "___PPT12" carries the extension records that later versions of the format added to
// its level, read by that level's extension class; each level compares the name with its own list,
// in its own order, and a tag whose name is on no list, or whose level has no class for it yet, is
// kept as an UnknownBinaryTag and written back as it was read.
#include <cstdint>
#include <span>

#include "engine/formats/ppt/PPTRecordBase.h"

namespace tsr {

class BinaryTagDataBlob;
class BinaryTagExtensionBase;
class PrintableUnicodeString;
class String;
class TagNameAtom;

// A binary tag whose name no extension class claims: its name atom and its data blob. It has no
// header of its own: its header is the name atom's.
class UnknownBinaryTag : public MSOfficeRecordBase {
public:
    UnknownBinaryTag();
    ~UnknownBinaryTag() override;

    void SetupHeader(const OfficeBinaryRecordHeaderBase* header) override;
    void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) override;
    OfficeBinaryRecordHeaderBase* GetHeader() override;
    // The name atom's header, then the body.
    bool ReadFromStream(BaseBinaryInputStream* stream, Object* context) override;
    bool ReadHeader(BaseBinaryInputStream* stream, Object* context) override;
    // The name's characters, then the whole data record.
    bool ReadBody(BaseBinaryInputStream* stream, Object* context) override;
    // The same inside limit, an offset of the stream: the end of the record that holds the tag.
    bool ReadBodyInside(BaseBinaryInputStream* stream, Object* context, uint64_t limit);
    uint32_t GetLength() override;
    // The name atom and the data record, each with its length recomputed.
    bool WriteToStream(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteHeader(BaseBinaryOutputStream* stream, Object* context) override;
    // The name atom's body, then the whole data record: what a choice child holding the tag writes
    // after the header it takes from the name atom.
    bool WriteBody(BaseBinaryOutputStream* stream, Object* context) override;
    bool WriteUnknownRecords(BaseBinaryOutputStream*, Object*) override { return true; }
    // The name atom's recLen, for that choice child's header: the name, not the data after it.
    uint32_t CalculateBodyLength(uint32_t written);

    Ref<TagNameAtom> tagNameAtom;
    Ref<BinaryTagDataBlob> tagData;
};

enum class PPTBinaryTagLevel : uint8_t { Document, Slide, Shape };

// A name a level's binary tags are compared with, and the extension class a tag of that name is
// read as at that level.
struct PPTBinaryTagName {
    const char16_t* name;
    // None until the level's extension records exist: a tag of the name is read as UnknownBinaryTag.
    Ref<BinaryTagExtensionBase> (*make)();
};

template <class Extension>
Ref<BinaryTagExtensionBase> MakePPTBinaryTagExtension() {
    return make<Extension>();
}

// A tag's name as read (UTF-16LE bytes) as a string.
Ref<String> PPTBinaryTagNameString(const PrintableUnicodeString& name);
// The level's names in the order a tag's name is compared with them.
std::span<const PPTBinaryTagName> PPTBinaryTagNames(PPTBinaryTagLevel level);
// The index of the first of names that name equals, by the locale's case-sensitive comparison; -1
// when it equals none.
int32_t PPTBinaryTagNameIndex(std::span<const PPTBinaryTagName> names, const String* name);
// A new record for a tag of that name: the extension of the first equal name, else (no equal name,
// or no extension class for it) an UnknownBinaryTag.
Ref<MSOfficeRecordBase> PPTMakeBinaryTag(std::span<const PPTBinaryTagName> names, const String* name);
// Reads the binary tag at the stream's offset, the body of a binary tag container that ends at
// limit: the name (the name atom's header and characters), then the record its name gives, from
// the name atom on. *tag receives the record made, read or not; false when the name or the record
// could not be read.
bool PPTReadBinaryTag(std::span<const PPTBinaryTagName> names, BaseBinaryInputStream* stream, Object* context,
                      uint64_t limit, Ref<MSOfficeRecordBase>* tag);

// The record a binary tag's choice child holds, chosen by the name the child's body holds (its
// header being the name atom's); *named is false when the name could not be read.
Ref<MSOfficeRecordBase> PPTChooseBinaryTag(PPTBinaryTagLevel level, const PPTRecordBase* choice,
                                           BaseBinaryInputStream* stream, Object* context, bool* named);
// Reads the body of a binary tag container of the level, recLen bytes at the stream's offset, into
// its choice child: the header of the record read and the record itself.
bool PPTReadBinaryTagContainerBody(PPTBinaryTagLevel level, PPTRecordBase* choice, Ref<MSOfficeRecordBase>* contained,
                                   uint32_t recLen, BaseBinaryInputStream* stream, Object* context);

}  // namespace tsr
