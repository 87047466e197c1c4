// The members of a slide's tag records a table row cannot say: the choice of a binary tag's record
// by its name from the slide level's list, made by the container that holds the tag and by its
// choice child read alone.
#include "engine/formats/ppt/records/PPTSlideTagRecords.h"

#include "engine/formats/ppt/records/PPTBinaryTags.h"

namespace tsr {

bool SlideProgBinaryTagSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream* stream, Object* context) {
    bool named = false;
    Contain(PPTChooseBinaryTag(PPTBinaryTagLevel::Slide, this, stream, context, &named));
    return named;
}

bool SlideProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    return PPTReadBinaryTagContainerBody(PPTBinaryTagLevel::Slide, rec.get(), &rec->m_pContainedItem_, rh_.recLen,
                                         stream, context);
}

}  // namespace tsr
