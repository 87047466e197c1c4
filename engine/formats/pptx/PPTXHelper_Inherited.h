#pragma once
// The look-ups by which a shape on a slide, layout or notes slide takes what it leaves unsaid from
// the matching placeholder of the part it inherits from.
namespace tsr {

class XMLTag;

namespace PPTXHelper {

// Whether a placeholder ("p:ph") of the parent part stands for one of the part below it. The
// "type" values match when equal (both missing included), when one is missing and the other is
// "body", or when the parent's is "title" and the wanted one "ctrTitle" (not the other way
// round). Then the "idx" values decide: under a layout they must be equal (both missing
// included); under a master only when both are given. A missing value and an empty one are
// alike.
bool PlaceholdersMatch(const XMLTag* candidate, const XMLTag* wanted, bool parentIsLayout);

}  // namespace PPTXHelper
}  // namespace tsr
