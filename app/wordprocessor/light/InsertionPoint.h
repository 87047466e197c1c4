#pragma once
// A caret position in the light model, and a range between two of them. The position keeps its
// paragraph and block alive; the cached point is where the view last drew the caret. Positions
// are equal by the identity of their paragraph and block, never by what those hold: two runs that
// read alike are still two places to type.
#include <cstdint>

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/DocumentObject.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {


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
    // Paragraph, block and index equal; the point is not compared. None is the cleared point.
    bool isSameAs(const InsertionPoint* other) const;

private:
    Ref<DocumentObject> _paragraph;
    Ref<Block> _block;
    uint32_t _uiBlockIndex = 0;
    Point _pt;
};

class SelectionRange : public Object {
public:
    // Two new empty points, not selected.
    SelectionRange();

    InsertionPoint* ipstart() const { return _ipstart.get(); }
    InsertionPoint* ipend() const { return _ipend.get(); }
    // The range holds the point it is given. When the view swaps the ends of a range it keeps
    // its own references to both points across the two calls, so neither point is freed halfway.
    void setIpstart(Ref<InsertionPoint> point) { _ipstart = std::move(point); }
    void setIpend(Ref<InsertionPoint> point) { _ipend = std::move(point); }
    bool selected() const { return _selected; }
    void setSelected(bool selected) { _selected = selected; }

    // Start and end at the same position.
    bool isEmpty() const;
    // Both ends take the point's fields (cleared for none); the flag stays.
    SelectionRange* fromInsertionPoint(const InsertionPoint* point);
    // Each end takes the other range's end of the same name; the flag stays.
    SelectionRange* fromSelectionRange(const SelectionRange* other);
    // A range over the same positions that is not shown as a selection.
    Ref<SelectionRange> copy() const;
    // Both ends at the same positions; the flag is not compared.
    bool isSameAs(const SelectionRange* other) const;
    // Callers read the ends through ipstart and ipend; these two give nothing.
    InsertionPoint* start() const { return nullptr; }
    InsertionPoint* end() const { return nullptr; }

private:
    Ref<InsertionPoint> _ipstart;
    Ref<InsertionPoint> _ipend;
    bool _selected = false;
};

}  // namespace tsr
