#pragma once
// What runs and paragraphs share about their own style (character or paragraph style): making it
// lazily under the style they inherit, and the undo snapshots that keep a copy of it with the
// node's length.
#include <cstdint>

#include "engine/richtext/model/BaseChildObject1.h"
#include "platform/foundation/Array.h"

namespace tsr {

// The node's own style, made when it has none: owned by the node, with the inherited style as its
// parent so that what it does not set resolves as before.
template <class Style>
Style* setupOwnStyleOfNode(Ref<Style>& own, Object* node, Style* inherited) {
    if (!own) {
        auto style = make<Style>(node);
        style->SetParentInfo(inherited);
        own = std::move(style);
    }
    return own.get();
}

// A copy of style owned by owner; none for none.
template <class Style>
Ref<Style> ownedCopyOfStyle(const Style* style, Object* owner) {
    Ref<Style> copied = style ? cast<Style>(style->copy()) : nullptr;
    if (copied) copied->SetOwner_(owner);
    return copied;
}

// Appends node's snapshot to list: a placeholder frozen at the node's number, offsets and
// lengths, with a copy of the own style (none without one) and the node's glyph length.
template <class Placeholder, class Style>
void appendStyleSnapshotOfNode(BaseChildObject1* node, const Style* own, MutableArray* list) {
    if (!list) return;
    Ref<BaseChildObject1> made = node->newPlaceholder(false);
    auto* placeholder = cast<Placeholder>(made.get());
    if (!placeholder) return;
    placeholder->m_pStyle = ownedCopyOfStyle(own, placeholder);
    placeholder->m_uiLength = node->GetGlyphLength();
    list->addObject(std::move(made));
}

// The snapshot's own part of a copy of it: the style (a copy owned by the target) and the length.
template <class Placeholder>
void copyStyleSnapshotFields(const Placeholder* from, BaseChildObject1* target) {
    auto* placeholder = cast<Placeholder>(target);
    if (!placeholder) return;
    placeholder->m_pStyle = ownedCopyOfStyle(from->m_pStyle.get(), placeholder);
    placeholder->m_uiLength = from->m_uiLength;
}

// After a node of length was restored from the snapshot at *index: one snapshot covers all the
// nodes the snapshotted one was cut into since, so the index moves on only once their lengths add
// up to the snapshot's. Without an offset counter every node uses up a snapshot of its length.
inline void advanceStyleSnapshotCounters(uint32_t length, uint32_t snapshotLength, uint32_t* index, uint32_t* offset) {
    uint32_t covered = 0;
    if (offset) {
        *offset += length;
        covered = *offset;
    }
    if (covered == snapshotLength) {
        if (offset) *offset = 0;
        ++*index;
    }
}

}  // namespace tsr
