// The members of the document's tag records a table row cannot say: the choice of a binary tag's
// record by its name, made by the container that holds the tag and by its choice child read alone.
#include "engine/formats/ppt/records/PPTDocTagRecords.h"

#include "engine/formats/ppt/records/PPTBinaryTags.h"

namespace tsr {

bool DocProgBinaryTagSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    // This record's header is the name atom's: its body is the name.
    auto scratch = make<BinaryTagExtensionBase>();
    scratch->SetupHeader(&rh_);
    const bool named = scratch->ReadBody(stream, context);
    Contain(PPTMakeBinaryTag(PPTBinaryTagNames(PPTBinaryTagLevel::Document),
                             named ? PPTBinaryTagNameString(scratch->tagName).get() : nullptr));
    return named;
}

bool DocProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    const uint64_t end = uint64_t(stream->GetOffset()) + rh_.recLen;
    Ref<MSOfficeRecordBase> tag;
    const bool read = PPTReadBinaryTag(PPTBinaryTagNames(PPTBinaryTagLevel::Document), stream, context, end, &tag);
    if (tag && tag->GetHeader()) rec->SetupHeader(tag->GetHeader());
    rec->m_pContainedItem_ = std::move(tag);
    return read;
}

}  // namespace tsr
