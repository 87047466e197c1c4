#include "app/wordprocessor/light/InsertionPoint.h"

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/DocumentObject.h"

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
    // No point reads as the cleared one: no paragraph, no block, index 0.
    if (!other) return !_paragraph && !_block && _uiBlockIndex == 0;
    return _paragraph.get() == other->_paragraph.get() && _block.get() == other->_block.get() &&
           _uiBlockIndex == other->_uiBlockIndex;
}

SelectionRange::SelectionRange() : _ipstart(make<InsertionPoint>()), _ipend(make<InsertionPoint>()) {}

bool SelectionRange::isEmpty() const { return _ipstart && _ipstart->isSameAs(_ipend.get()); }

SelectionRange* SelectionRange::fromInsertionPoint(const InsertionPoint* point) {
    if (_ipstart) _ipstart->fromInsertionPoint(point);
    if (_ipend) _ipend->fromInsertionPoint(point);
    return this;
}

SelectionRange* SelectionRange::fromSelectionRange(const SelectionRange* other) {
    if (_ipstart) _ipstart->fromInsertionPoint(other ? other->_ipstart.get() : nullptr);
    if (_ipend) _ipend->fromInsertionPoint(other ? other->_ipend.get() : nullptr);
    return this;
}

Ref<SelectionRange> SelectionRange::copy() const {
    Ref<SelectionRange> range = make<SelectionRange>();
    range->fromSelectionRange(this);
    return range;
}

bool SelectionRange::isSameAs(const SelectionRange* other) const {
    return _ipstart && _ipend && _ipstart->isSameAs(other ? other->_ipstart.get() : nullptr) &&
           _ipend->isSameAs(other ? other->_ipend.get() : nullptr);
}

}  // namespace tsr
