// A floating item turned into an inline one at its anchor's place.
#include <optional>

#include "engine/drawing/objects/TessaryImage.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ItemConversion.h"
#include "engine/richtext/model/ObjectAnchor.h"

namespace tsr {

// A picture needs its image data and another graphic a type code other than 0, because
// DoConvertToInlineItem rebuilds the object from exactly these.
bool FloatingItem::CanConvertToInlineItem() const {
    TessaryObjectBase* graphic = GetGraphic();
    if (!GetObjectAnchor() || !ItemConversion::IsMovableGraphic(graphic)) return false;
    if (auto* picture = cast<TessaryImage>(graphic)) return picture->m_image != nullptr;
    return TessaryObjectBase::GetShapeTypeFromObject_(graphic) != 0;
}

InlineItem* FloatingItem::ConvertToInlineItem() {
    // The anchor owns the item and Delete removes it, so this reference keeps the item alive until
    // the call returns.
    Ref<FloatingItem> self(this);
    Document1* document = GetDocument();
    if (!document) return nullptr;
    InternalCallsScope internalCalls(document);
    std::optional<UndoGroupScope> group;
    // Left empty while undo is off. Being declared last, the group closes before the
    // internal-calls scope ends.
    if (document->GetUndoEnabled()) group.emplace(document, u"Convert to Inline Image");
    return DoConvertToInlineItem();
}

InlineItem* FloatingItem::DoConvertToInlineItem() {
    Ref<FloatingItem> self(this);
    Document1* document = GetDocument();
    if (!document || !CanConvertToInlineItem()) return nullptr;
    // Must be taken before Delete, which removes the anchor the position is measured from.
    Ref<DocumentPosition> at = GetObjectAnchor()->newStartPositionEx(true);
    at->StartRelativeToTopLevelParent();
    // Held past Delete, since the insertion and the copying of properties below still read the old
    // object.
    Ref<TessaryObjectBase> graphic(GetGraphic());
    Delete();
    InlineItem* item = nullptr;
    if (auto* picture = cast<TessaryImage>(graphic.get())) {
        item = document->InsertImage(at.get(), picture->m_image.get());
    } else {
        item = document->InsertShape(at.get(), TessaryObjectBase::GetShapeTypeFromObject_(graphic.get()),
                                     graphic->GetWidth(), graphic->GetHeight());
    }
    // The new object has just its picture data, or type and size, until this step.
    if (item) ItemConversion::CarryProperties(item->GetGraphic(), graphic.get());
    return item;
}

}  // namespace tsr
