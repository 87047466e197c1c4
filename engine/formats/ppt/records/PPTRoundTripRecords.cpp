// The member of the round-trip records a table row cannot say: the header-and-footer placeholder's
// part in building a slide's drawing objects.
#include "engine/formats/ppt/records/PPTRoundTripRecords.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeTraverser.h"
#include "engine/formats/ppt/PPTHelper.h"

namespace tsr {

// The atom is walked by the OfficeArt visitor of a shape's client data, whose parent builds the
// drawing objects; the type is stored without being written back, as the records already hold it.
void RoundTripHFPlaceholder12Atom::DoTraverse(OfficeBinaryTraverserBase* traverser) {
    auto* builder = traverser ? dynamic_cast<OfficeTraverser*>(traverser->m_pParentTraverser) : nullptr;
    if (!builder) return;
    if (TessaryGraphicObjectBase* shape = builder->GetCurrentShape())
        shape->SetShapeType_(PPTHelper::ShapeTypeFromPlaceholderEnum(placeholderId));
}

}  // namespace tsr
