#include "app/wordprocessor/InsertionPoint.h"

#include "app/wordprocessor/Block.h"
#include "app/wordprocessor/DocumentObject.h"

namespace tsr {

Ref<InsertionPoint> InsertionPoint::copy() const {
    Ref<InsertionPoint> point = make<InsertionPoint>();
    point->fromInsertionPoint(this);
    return point;
}

void InsertionPoint::fromInsertionPoint(const InsertionPoint* other) {
    if (!other) {
        _paragraph = nullptr;
        _block = nullptr;
        _uiBlockIndex = 0;
        _pt = Point();
        return;
    }
    _paragraph = other->_paragraph;
    _block = other->_block;
    _uiBlockIndex = other->_uiBlockIndex;
    _pt = other->_pt;
}

bool InsertionPoint::isSameAs(const InsertionPoint* other) const {
    return other && _paragraph.get() == other->_paragraph.get() && _block.get() == other->_block.get() &&
           _uiBlockIndex == other->_uiBlockIndex;
}

SelectionRange::SelectionRange() : _ipstart(make<InsertionPoint>()), _ipend(make<InsertionPoint>()) {}

}  // namespace tsr
