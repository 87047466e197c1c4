#pragma once
// The leaves of the light model: runs of text, links and pictures inside a paragraph. A block
// draws in its own style, or, without one, in the default style its paragraph reports.
#include <atomic>
#include <cstdint>

#include "app/wordprocessor/light/BaseChildObject.h"
#include "platform/foundation/String.h"

namespace tsr {

class StyleChange;

class Block : public BaseChildObject {
public:
    Block();
    ~Block() override;

    // Reports the block as a leaf.
    bool DoIterate(int32_t depth, int32_t index, int32_t count, DocumentIterator* iterator) override;
    // The width of the characters [start, end), in scaled units; 0.0 for a range outside the block.
    virtual float widthBetween(uint32_t start, uint32_t end);
    virtual int32_t blockLength() const;
    virtual void resetDimensions();

    // The style the block draws in: its own, else its parent's default paragraph style, else none.
    StyleChange* style() const;
    // The block's own style, none when it inherits.
    StyleChange* ownStyle() const { return style_.get(); }
    void setStyle(Ref<StyleChange> style);
    void SetStyle(Ref<StyleChange> style);

    float height() const override { return float(_height.load(std::memory_order_relaxed)); }
    void setHeight(uint32_t height) { _height.store(height, std::memory_order_relaxed); }

    String* fieldData() const { return m_psFieldData.get(); }
    void setFieldData(Ref<String> data) { m_psFieldData = std::move(data); }

    Ref<BaseChildObject> copyObject() const override;
    // Base, then a copy of the field data.
    void Copy(BaseChildObject* target) const override;

protected:
    Ref<StyleChange> style_;
    std::atomic<uint32_t> _height{0};
    Ref<String> m_psFieldData;
};

}  // namespace tsr
