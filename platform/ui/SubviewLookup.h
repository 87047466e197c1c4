#pragma once
// Which subviews of a view meet a rectangle, asked by a host composing a window. A strip of a few
// hundred thumbnails is culled against every damaged rectangle twice (the black behind the
// window, then the drawing); testing each subview made a tick damaged in several small
// rectangles cost about as much per rectangle as the drawing saved. While a scope is open, a
// view with many subviews answers from a grid of where they lie, made at the first question and
// made again after any view on the thread moves, is shown or hidden, is added, removed or
// reordered, or starts or stops clipping.
//
// Not followed: a layer's shadow, sublayers or masking changed with no view change. A host holds
// a scope over one composition only, when nothing changes but drawing, and the regions a layer
// change would alter are those the damage of its view, taken before the scope, holds.
#include <cstdint>
#include <vector>

#include "platform/ui/UIGeometry.h"

namespace tsr {

class UIView;

class SubviewLookupScope {
public:
    SubviewLookupScope();
    ~SubviewLookupScope();
    SubviewLookupScope(const SubviewLookupScope&) = delete;
    SubviewLookupScope& operator=(const SubviewLookupScope&) = delete;
};

// Into out, ascending, the indexes of the view's shown subviews whose covered region
// (coveredRectInSuperview) may meet r, in the view's coordinates: every one that meets it, and
// perhaps some that do not, so each still takes the caller's own test. False, with out empty,
// where there is no grid to answer from (no scope, few subviews, or r covering most of them):
// the caller tests every subview.
bool SubviewsThatMayMeet(const UIView* view, const Rect& r, std::vector<uint32_t>& out);

// Bumped by every change that makes a grid stale: a caller that draws between an answer and its
// use (a drawRect may change the tree) compares it to know the answer still holds.
uint64_t SubviewPlacesGeneration();

}  // namespace tsr
