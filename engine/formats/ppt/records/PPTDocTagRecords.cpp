// The members of the document's tag records a table row cannot say: the choice of a binary tag's
// record by its name, made by the container that holds the tag and by its choice child read alone.
#include "engine/formats/ppt/records/PPTDocTagRecords.h"

#include "engine/formats/ppt/records/PPTBinaryTags.h"

namespace tsr {

bool DocProgBinaryTagSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    bool named = false;
    Contain(PPTChooseBinaryTag(PPTBinaryTagLevel::Document, this, stream, context, &named));
    return named;
}

bool DocProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadBinaryTagContainerBody(PPTBinaryTagLevel::Document, rec.get(), &rec->m_pContainedItem_, rh_.recLen,
                                         stream, context);
}

}  // namespace tsr
