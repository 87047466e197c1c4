#pragma once
// Light-model positions and ranges as the text input holds them. Each wrapper keeps private
// copies of the points it was made from: the text input may hold a position for as long as it
// likes while the view keeps moving its own caret and selection objects.
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/ui/UITextPosition.h"

namespace tsr {

class UITextInputInsertionPoint : public UITextPosition {
public:
    // A copy of the point; a cleared point for none.
    explicit UITextInputInsertionPoint(const InsertionPoint* point);

    // The held point takes the given point's fields.
    void fromInsertionPoint(const InsertionPoint* point);
    // The held point takes the other wrapper's position; a position of another kind changes nothing.
    void fromUITextInsertionPoint(const UITextPosition* other);
    // A new copy of the held point: changing it leaves the wrapper where it was.
    Ref<InsertionPoint> insertionPoint() const;
    // The held points are the same position; a position of another kind never is.
    bool isSameAs(const UITextPosition* other) const;

private:
    Ref<InsertionPoint> mInsertionPoint;
};

class UITextInputSelectionRange : public UITextRange {
public:
    // A wrapper of each end of the range; two cleared ends for none.
    explicit UITextInputSelectionRange(const SelectionRange* range);

    // A new range over the wrapped positions, marked selected exactly when it is not empty.
    Ref<SelectionRange> GetSelectionRange() const;
    bool isEmpty() const override;
    // The wrappers themselves, as the text input compares and keeps them.
    UITextInputInsertionPoint* start() const override { return _start.get(); }
    UITextInputInsertionPoint* end() const override { return _end.get(); }

private:
    Ref<UITextInputInsertionPoint> _start;
    Ref<UITextInputInsertionPoint> _end;
};

}  // namespace tsr
