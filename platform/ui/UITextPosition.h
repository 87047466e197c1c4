#pragma once
// The text-input system's position and range types. The editors hand their own positions to the
// text input wrapped in these, and the text input hands them back untouched: it never looks inside
// a position, and reads a range only through its two ends.
#include "platform/foundation/Object.h"

namespace tsr {

class UITextPosition : public Object {
public:
    UITextPosition() = default;
};

class UITextRange : public Object {
public:
    UITextRange() = default;

    // The range's own end positions, not copies: the text input compares them by identity.
    virtual UITextPosition* start() const = 0;
    virtual UITextPosition* end() const = 0;
    virtual bool isEmpty() const = 0;
};

}  // namespace tsr
