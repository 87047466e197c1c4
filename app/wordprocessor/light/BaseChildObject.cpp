/*
 * Gives the tree's nodes their common behaviour: unit conversion, child lists, the depth-first
 * walk, scaled offsets and deep copying. Adding a child sets its parent and index hint first, then
 * changes the list, then calls childListChangedFrom, so an override of that hook sees the finished
 * list. Zoom and font requests jump to the top node, whose class must override them to give an
 * answer, while offsets are summed parent by parent.
 */
#include "app/wordprocessor/light/BaseChildObject.h"

#include <bit>
#include <limits>

#include "app/wordprocessor/light/DocumentIterator.h"
#include "platform/text/TextFont.h"

namespace tsr {
namespace {

// 1/18 as the nearest float: the factor both conversions use, so that they agree to the unit
// with the stored documents and layouts made with it.
const float kPixelsPerTwip = std::bit_cast<float>(uint32_t(0x3D638E39));

}  // namespace

int32_t TruncateToInt32(double value) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it, as it
    // is for values outside the range.
    if (value != value) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t TwipsToPixels(int32_t twips) {
    // Truncation loses the remainder: 30 twips give 1.67, so 1 pixel, and that converts back to 18
    // twips.
    const float pixels = static_cast<float>(twips) * kPixelsPerTwip;
    return TruncateToInt32(pixels);
}

int32_t PixelsToTwips(int32_t pixels) {
    const float twips = static_cast<float>(pixels) / kPixelsPerTwip;
    // Large inputs reach the limit: 200,000,000 pixels would be 3.6 billion twips and stop at
    // 2,147,483,647.
    return TruncateToInt32(twips);
}

BaseChildObject::BaseChildObject() : _objects(MutableArray::create()) {}

BaseChildObject::~BaseChildObject() = default;

void BaseChildObject::copyAttributes(BaseChildObject* target) const {
    if (!target) return;
    target->setWidth(width());
    target->setLeftMargin(leftMargin());
    target->setScaleLeftAndRightMargins(scaleLeftAndRightMargins());
}

void BaseChildObject::resetAttributes() {
    setWidth(0);
    setLeftMargin(0);
}

int32_t BaseChildObject::GetTableLevel() const {
    const BaseChildObject* up = parent();
    return up ? up->GetTableLevel() : 0;
}

void BaseChildObject::InsertObject(Ref<BaseChildObject> child, uint32_t index) {
    if (!child || !_objects) return;
    // Only the new link is set; a child still listed by another parent stays in that list too.
    child->setParent(this);
    // Clamped before the hint is stored, so hint, list and notification agree: index 10 in a list
    // of 3 becomes 3.
    if (index > _objects->count()) index = _objects->count();
    child->setIndexHint(index);
    _objects->insertObject(std::move(child), index);
    childListChangedFrom(index);
}

void BaseChildObject::AddObject(Ref<BaseChildObject> child) {
    if (!child || !_objects) return;
    child->setParent(this);
    const uint32_t index = _objects->count();
    child->setIndexHint(index);
    _objects->addObject(std::move(child));
    childListChangedFrom(index);
}

BaseChildObject* BaseChildObject::GetObjectAtIndex(int32_t index) const {
    if (!_objects || index < 0 || uint32_t(index) >= _objects->count()) return nullptr;
    return cast<BaseChildObject>(_objects->objects()[uint32_t(index)].get());
}

int32_t BaseChildObject::indexOfObject(const BaseChildObject* child) const {
    if (!_objects || !child) return kLightNotFound;
    const int64_t index = _objects->indexOfObjectIdenticalTo(child);
    // The not-found value is the largest int32, so callers must compare with it; a test for a
    // negative index misses it.
    return index < 0 ? kLightNotFound : int32_t(index);
}

bool BaseChildObject::DoIterate(int32_t depth, int32_t index, int32_t count, DocumentIterator* iterator) {
    if (!iterator) return false;
    // A handler may release this node from its parent: the walk keeps it, and the list it walks.
    Ref<BaseChildObject> self(this);
    iterator->HandleObjectStart(this, depth, index, count);
    const Ref<MutableArray> list = _objects;
    const uint32_t n = list ? list->count() : 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The children walked are those listed after HandleObjectStart; a list that has since
        // been replaced, grown, shrunk or reordered under the walk ends it.
        if (_objects != list || list->count() != n) return false;
        const Ref<BaseChildObject> child(cast<BaseChildObject>(list->objects()[i].get()));
        // A stop passes straight up through every enclosing walk, and none of those nodes gets its
        // HandleObjectEnd. A handler can't count on start and end calls being paired.
        if (!child || !child->DoIterate(depth + 1, int32_t(i), int32_t(n), iterator)) return false;
        // The count alone would miss a child swapped for another during its own walk, so its
        // identity is checked as well. After the last child no further loop check would catch a
        // change.
        if (_objects != list || list->count() != n || list->objects()[i].get() != child.get()) return false;
    }
    iterator->HandleObjectEnd(this, depth, index, count);
    return true;
}

BaseChildObject* BaseChildObject::topLevelDocument() const {
    const BaseChildObject* node = this;
    while (const BaseChildObject* up = node->parent()) node = up;
    return const_cast<BaseChildObject*>(node);
}

float BaseChildObject::GetViewScaleFactor() const {
    // Only a document answers for itself; a tree without one at the top has no view.
    const BaseChildObject* top = topLevelDocument();
    // The comparison also prevents endless recursion, since a top node without an override would
    // otherwise call itself. With 0.0 as the zoom, margins that scale come out as 0.
    return top == this ? 0.0f : top->GetViewScaleFactor();
}

Ref<text::TextFont> BaseChildObject::FontFromStyle(const StyleObject* style) const {
    const BaseChildObject* top = topLevelDocument();
    return top == this ? nullptr : top->FontFromStyle(style);
}

float BaseChildObject::XOffsetFromTopLevel() const {
    const BaseChildObject* up = parent();
    // Each level is truncated before it is added: two nested left margins of 5 that scale at zoom
    // 1.5 give 7 + 7 = 14, not 15.
    return float(leftMarginScaled()) + (up ? up->XOffsetFromTopLevel() : 0.0f);
}

float BaseChildObject::YOffsetFromTopLevel() const {
    const BaseChildObject* up = parent();
    // Unlike left margins, top margins are multiplied by the zoom whatever the scaling flag says,
    // and keep their fraction. Siblings above the node are not counted here.
    return float(topMargin()) * GetViewScaleFactor() + (up ? up->YOffsetFromTopLevel() : 0.0f);
}

int32_t BaseChildObject::scaledMargin(int32_t margin) const {
    if (!scaleLeftAndRightMargins()) return margin;
    return TruncateToInt32(float(margin) * GetViewScaleFactor());
}

int32_t BaseChildObject::leftMarginScaled() const { return scaledMargin(leftMargin()); }
int32_t BaseChildObject::rightMarginScaled() const { return scaledMargin(rightMargin()); }

// Added in 64 bits so that two large margins can't overflow int32. The zoom is not applied.
float BaseChildObject::height() const { return float(int64_t(topMargin()) + bottomMargin()); }

Ref<BaseChildObject> BaseChildObject::copyObject() const { return nullptr; }

void BaseChildObject::Copy(BaseChildObject* target) const {
    // Into itself, the copy would append to the list it reads.
    if (!target || target == this) return;
    target->setParent(parent());
    if (_objects) {
        for (const Ref<Object>& object : _objects->objects()) {
            const BaseChildObject* child = cast<BaseChildObject>(object.get());
            // A child whose copyObject gives null is left out, along with everything below it. The
            // child's own Copy has set the copy's parent to this node; AddObject then points it at
            // the target, behind any children already there.
            if (Ref<BaseChildObject> copy = child ? child->copyObject() : nullptr) target->AddObject(std::move(copy));
        }
    }
    target->setWidth(width());
    target->setTopMargin(topMargin());
    target->setBottomMargin(bottomMargin());
    target->setLeftMargin(leftMargin());
    target->setRightMargin(rightMargin());
}

}  // namespace tsr
