#pragma once
// The place of a floating item in the text: a paragraph leaf one glyph long that owns the item.
#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

class FloatingItem;

class ObjectAnchor : public ParagraphObject {
public:
    ObjectAnchor();
    ~ObjectAnchor() override;

    FloatingItem* GetFloatingItem() const { return m_pFloatingItem_.get(); }
    // The anchor holds the item and points the item's anchor link at itself.
    void SetFloatingItem(Ref<FloatingItem> item);

    Ref<BaseChildObject1> copyObject() override;
    // The base copy, then a copy of the item for the target.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // Undo records that knew the source's item by its original number now reach this item.
    void DoUpdateObjectFromObject(BaseChildObject1* source) override;
    // Writes the item into the kept file structures at the position; the cookie is given up.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;

    // The base part, then the item's stream.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    Ref<FloatingItem> m_pFloatingItem_;
};

}  // namespace tsr
