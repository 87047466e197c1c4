/*
 * Gives the leaves of the tree their shared behaviour: being walked, finding a style and being
 * copied. A walk passes the block to the iterator's HandleLeaf, and the measuring methods answer
 * zero or do nothing unless a subclass overrides them.
 */
#include "app/wordprocessor/light/Block.h"

#include "app/wordprocessor/light/DocumentIterator.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/StyleObject.h"

namespace tsr {

Block::Block() = default;
Block::~Block() = default;

bool Block::DoIterate(int32_t depth, int32_t, int32_t, DocumentIterator* iterator) {
    if (!iterator) return false;
    iterator->HandleLeaf(this, depth);
    return true;
}

float Block::widthBetween(uint32_t, uint32_t) { return 0.0f; }
int32_t Block::blockLength() const { return 0; }
void Block::resetDimensions() {}

StyleChange* Block::style() const {
    if (style_) return style_.get();
    const auto* paragraph = cast<DocumentObject>(parent());
    return paragraph ? paragraph->defaultParagraphStyle() : nullptr;
}

void Block::setStyle(Ref<StyleChange> style) { style_ = std::move(style); }
void Block::SetStyle(Ref<StyleChange> style) { style_ = std::move(style); }

Ref<BaseChildObject> Block::copyObject() const { return CopyObjectOfClass(this); }

void Block::Copy(BaseChildObject* target) const {
    BaseChildObject::Copy(target);
    auto* block = cast<Block>(target);
    if (!block || block == this) return;
    // The target gets a string of its own, so editing one block's field data in place leaves the
    // other's alone. Style and height are not assigned here.
    block->m_psFieldData = m_psFieldData ? String::create(m_psFieldData->view()) : nullptr;
}

}  // namespace tsr
