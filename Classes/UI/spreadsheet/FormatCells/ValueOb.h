#pragma once
// A format attribute of a selection whose cells may disagree: the value and whether the cells
// disagree on it. Yes/no attributes map onto two-segment controls whose first segment is the yes
// choice; segment -1 is the control's "none selected", which an undecided attribute shows.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class ValueOb : public Object {
public:
    ValueOb() = default;
    explicit ValueOb(int32_t value) : _value(value) {}  // initWithValue

    int32_t value() const { return _value; }
    // Storing a value decides the attribute.
    void setValue(int32_t value) {
        _value = value;
        _indeterminate = false;
    }
    bool bIndeterminate() const { return _indeterminate; }
    void setBIndeterminate(bool indeterminate) { _indeterminate = indeterminate; }

    int32_t valueOrIndeterminate() const { return _indeterminate ? -1 : _value; }
    int32_t segmentIndex() const {
        if (_indeterminate) return -1;
        return _value != 0 ? 0 : 1;
    }
    // -1 leaves the value as it was and makes the attribute undecided again.
    void setValueFromSegmentIndex(int32_t index) {
        if (index == -1) {
            _indeterminate = true;
            return;
        }
        setValue(index == 0 ? 1 : 0);
    }

private:
    int32_t _value = 0;
    bool _indeterminate = false;
};

}  // namespace tsr
