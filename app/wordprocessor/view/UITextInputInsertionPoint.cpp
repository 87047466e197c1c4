/*
 * Points cross this boundary by copy in both directions, so neither the text input nor the view
 * can move a point the other holds. A range is two such position wrappers, and becomes a
 * SelectionRange again by copying both ends into a new one.
 */
#include "app/wordprocessor/view/UITextInputInsertionPoint.h"

#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/DocumentObject.h"

namespace tsr {

// The held point is made even when none is given, so the other methods use it without a null test.
UITextInputInsertionPoint::UITextInputInsertionPoint(const InsertionPoint* point)
    : mInsertionPoint(point ? point->copy() : make<InsertionPoint>()) {}

void UITextInputInsertionPoint::fromInsertionPoint(const InsertionPoint* point) {
    mInsertionPoint->fromInsertionPoint(point);
}

void UITextInputInsertionPoint::fromUITextInsertionPoint(const UITextPosition* other) {
    const auto* wrapper = cast<const UITextInputInsertionPoint>(other);
    if (!wrapper) return;
    // Taken as a separate copy first, so a wrapper may even be given itself.
    Ref<InsertionPoint> copied = wrapper->insertionPoint();
    mInsertionPoint->fromInsertionPoint(copied.get());
}

Ref<InsertionPoint> UITextInputInsertionPoint::insertionPoint() const { return mInsertionPoint->copy(); }

bool UITextInputInsertionPoint::isSameAs(const UITextPosition* other) const {
    const auto* wrapper = cast<const UITextInputInsertionPoint>(other);
    return wrapper && mInsertionPoint->isSameAs(wrapper->mInsertionPoint.get());
}

UITextInputSelectionRange::UITextInputSelectionRange(const SelectionRange* range)
    : _start(make<UITextInputInsertionPoint>(range ? range->ipstart() : nullptr)),
      _end(make<UITextInputInsertionPoint>(range ? range->ipend() : nullptr)) {}

Ref<SelectionRange> UITextInputSelectionRange::GetSelectionRange() const {
    Ref<SelectionRange> range = make<SelectionRange>();
    Ref<InsertionPoint> start = _start->insertionPoint();
    Ref<InsertionPoint> end = _end->insertionPoint();
    range->ipstart()->fromInsertionPoint(start.get());
    range->ipend()->fromInsertionPoint(end.get());
    // Has to come after both ends are placed, since isEmpty() looks at them.
    range->setSelected(!range->isEmpty());
    return range;
}

bool UITextInputSelectionRange::isEmpty() const { return _start->isSameAs(_end.get()); }

}  // namespace tsr
