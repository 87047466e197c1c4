/*
 * Keeps one animation's link to its shape and its single animated property, which lives in element
 * 0 of a list created with the animation.
 */
#include "engine/presentation/Animation.h"

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/UnitTestHelper.h"
#include "engine/presentation/AnimatedPropertyBase.h"

namespace tsr {

Animation::Animation() : m_pAnimatedProperties(make<MutableArray>()) {}

TessaryObjectBase* Animation::GetAnimatedShape() const { return m_pAnimatedShape.get(); }

void Animation::SetAnimatedShape_(TessaryObjectBase* shape) { m_pAnimatedShape = shape; }

AnimatedPropertyBase* Animation::GetAnimatedProperty() const {
    // The list starts empty, so element 0 exists only after the first SetAnimatedProperty_.
    if (m_pAnimatedProperties->count() == 0) return nullptr;
    return cast<AnimatedPropertyBase>(RirizoReruzu::GetObjectAt_(m_pAnimatedProperties.get(), 0));
}

void Animation::SetAnimatedProperty_(Ref<AnimatedPropertyBase> property) {
    // The index is always 0: the first call grows the list, later ones overwrite that element.
    RirizoReruzu::SetAtGrow_(m_pAnimatedProperties.get(), 0, property.get());
}

namespace AnimationsHelper {

void Test(UnitTestHelper*) {}

void testTest() { Test(make<UnitTestHelper>()); }

}  // namespace AnimationsHelper

}  // namespace tsr
