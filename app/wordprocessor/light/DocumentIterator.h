#pragma once
// A whole-tree pass over the light model: the tree walk (BaseChildObject::DoIterate, started by
// Document::Iterate) calls it back for every node. The passes themselves derive from it.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseChildObject;
class Block;

class DocumentIterator : public Object {
public:
    // Before the node's children are walked; the handler may add children to this node, and they
    // are walked too. Depth is 0 for the document; index is the node's place among its parent's
    // children and count their number (0 and 1 for the document).
    virtual void HandleObjectStart(BaseChildObject* node, int32_t depth, int32_t index, int32_t count);
    // After the node's children.
    virtual void HandleObjectEnd(BaseChildObject* node, int32_t depth, int32_t index, int32_t count);
    // For every block, the leaves of the tree.
    virtual void HandleLeaf(Block* block, int32_t depth);
    // Whether the end of the node ends a paragraph in the text a pass writes: always for a row or
    // a cell, for a paragraph that is not the last object of its container, and for the document.
    // So the last paragraph of a container has no end mark, and a table none of its own.
    virtual bool EmitEndParagraph(BaseChildObject* node, int32_t index, int32_t count);
};

}  // namespace tsr
