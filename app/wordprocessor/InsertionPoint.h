#pragma once
// A caret position in the light model, and a range between two of them. The position keeps its
// paragraph and block alive; the cached point is where the view last drew the caret.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class Block;
class DocumentObject;

class InsertionPoint : public Object {
public:
    InsertionPoint() = default;

    DocumentObject* paragraph() const { return _paragraph.get(); }
    void setParagraph(Ref<DocumentObject> paragraph) { _paragraph = std::move(paragraph); }
    Block* block() const { return _block.get(); }
    void setBlock(Ref<Block> block) { _block = std::move(block); }
    uint32_t uiBlockIndex() const { return _uiBlockIndex; }
    void setUiBlockIndex(uint32_t index) { _uiBlockIndex = index; }
    Point pt() const { return _pt; }
    void setPt(Point pt) { _pt = pt; }

    Ref<InsertionPoint> copy() const;
    // The other's four fields; a point of (0, 0) for none.
    void fromInsertionPoint(const InsertionPoint* other);
    // Paragraph, block and index equal; the point is not compared.
    bool isSameAs(const InsertionPoint* other) const;

private:
    Ref<DocumentObject> _paragraph;
    Ref<Block> _block;
    uint32_t _uiBlockIndex = 0;
    Point _pt;
};

class SelectionRange : public Object {
public:
    SelectionRange();

    InsertionPoint* ipstart() const { return _ipstart.get(); }
    void setIpstart(Ref<InsertionPoint> point) { _ipstart = std::move(point); }
    InsertionPoint* ipend() const { return _ipend.get(); }
    void setIpend(Ref<InsertionPoint> point) { _ipend = std::move(point); }
    bool selected() const { return _selected; }
    void setSelected(bool selected) { _selected = selected; }

private:
    Ref<InsertionPoint> _ipstart;
    Ref<InsertionPoint> _ipend;
    bool _selected = false;
};

}  // namespace tsr
