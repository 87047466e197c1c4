#include "engine/richtext/model/ObjectAnchor.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/FloatingItem.h"

namespace tsr {

ObjectAnchor::ObjectAnchor() = default;

ObjectAnchor::~ObjectAnchor() {
    if (m_pFloatingItem_) m_pFloatingItem_->ReleaseFromParent(this);
}

void ObjectAnchor::SetFloatingItem(Ref<FloatingItem> item) {
    if (m_pFloatingItem_ && m_pFloatingItem_ != item) m_pFloatingItem_->ReleaseFromParent(this);
    m_pFloatingItem_ = std::move(item);
    if (m_pFloatingItem_) m_pFloatingItem_->SetObjectAnchor(this);
}

Ref<BaseChildObject1> ObjectAnchor::copyObject() { return make<ObjectAnchor>(); }

void ObjectAnchor::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* anchor = cast<ObjectAnchor>(target);
    if (!anchor || !m_pFloatingItem_) return;
    anchor->SetFloatingItem(m_pFloatingItem_->copy());
}

void ObjectAnchor::DoUpdateObjectFromObject(BaseChildObject1* source) {
    auto* stored = cast<ObjectAnchor>(source);
    Document1* document = GetDocument();
    if (!stored || !stored->m_pFloatingItem_ || !m_pFloatingItem_ || !document) return;
    if (OfficeUndoManager* undo = document->GetUndoManager())
        undo->UpdateObjectNumber(stored->m_pFloatingItem_->m_ulOriginalObjectNumber, m_pFloatingItem_->m_ulObjectNumber,
                                 m_pFloatingItem_.get());
}

void ObjectAnchor::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    cookie.reset();
    FloatingItem* item = m_pFloatingItem_.get();
    TessaryObjectBase* graphic = item ? item->GetGraphic() : nullptr;
    Document1* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!graphic || !content) return;
    // The differences in 32 bits: a box from -32768 to 32767 twips keeps its width.
    const double left = item->m_leftTwips / 1440.0;
    const double top = item->m_topTwips / 1440.0;
    const double width = (int32_t(item->m_rightTwips) - int32_t(item->m_leftTwips)) / 1440.0;
    const double height = (int32_t(item->m_bottomTwips) - int32_t(item->m_topTwips)) / 1440.0;
    if (auto* image = cast<TessaryImage>(graphic)) {
        content->LowLevelAddFloatingImage(image, position, left, top, width, height, image->m_image.get());
    } else {
        const int32_t shapeType = TessaryObjectBase::GetShapeTypeFromObject_(graphic);
        if (shapeType == 0) return;
        content->LowLevelAddFloatingShape(graphic, shapeType, position, left, top, width, height);
    }
    // The records just made receive every property through the writing steps themselves: the
    // setters compare with the value the object already holds and would write nothing.
    item->ApplyPropertiesToKeptFile();
}

uint32_t ObjectAnchor::GetLength(DocSerializeHelper* context) {
    return BaseChildObject1::GetLength(context) + (m_pFloatingItem_ ? m_pFloatingItem_->GetLength(context) : 21);
}

void ObjectAnchor::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    if (m_pFloatingItem_) {
        m_pFloatingItem_->Write(buffer, offset, context);
        return;
    }
    // An anchor without item writes an empty one, so the record reads back.
    make<FloatingItem>(this)->Write(buffer, offset, context);
}

void ObjectAnchor::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    auto item = make<FloatingItem>(this);
    SetFloatingItem(item);
    item->Read(buffer, offset, context);
}

}  // namespace tsr
