#pragma once
// One animation effect on one shape of a slide, as the readers find it in a file: when it starts,
// its preset class, preset effect and direction, its duration, and the one property it changes.
// The readers fill it with the storing setters while the file loads; nothing plays it or writes
// it back.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class AnimatedPropertyBase;
class TessaryObjectBase;
class UnitTestHelper;

class Animation : public Object {
public:
    // m_eStartType.
    enum : int32_t { kAnimationStartOnClick = 0, kAnimationStartWithPrevious = 1, kAnimationStartAfterPrevious = 2 };
    // m_ePresetClassType.
    enum : int32_t {
        kAnimationEntrance = 0,
        kAnimationEmphasis = 1,
        kAnimationExit = 2,
        kAnimationMotionPath = 3,
        kAnimationMediaCall = 4,
        kAnimationVerb = 5,
    };
    // m_ulDuration of an effect that runs until something stops it.
    static constexpr uint32_t kAnimationIndefinite = 0xFFFFFFFF;

    Animation();

    // The shape is the slide's, not held here: a shape deleted from the slide reads as none.
    TessaryObjectBase* GetAnimatedShape() const;
    void SetAnimatedShape_(TessaryObjectBase* shape);
    int32_t GetStartType() const { return m_eStartType; }
    void SetStartType_(int32_t startType) { m_eStartType = startType; }
    int32_t GetEffectGroupType() const { return m_ePresetClassType; }
    void SetEffectGroupType_(int32_t presetClass) { m_ePresetClassType = presetClass; }
    int32_t GetEffectType() const { return m_eEffectType; }
    void SetEffectType_(int32_t effectType) { m_eEffectType = effectType; }
    int32_t GetDirectionType() const { return m_eEffectDirectionType; }
    void SetEffectDirectionType_(int32_t direction) { m_eEffectDirectionType = direction; }
    uint32_t GetDuration() const { return m_ulDuration; }
    void SetDuration_(uint32_t duration) { m_ulDuration = duration; }
    // None before a property is set, and when none was set (test it with RirizoReruzu::IsNull).
    AnimatedPropertyBase* GetAnimatedProperty() const;
    // The animation holds the property in place of the one it had; none is kept as the null
    // marker, so the list then has one element all the same.
    void SetAnimatedProperty_(Ref<AnimatedPropertyBase> property);

    WeakRef<TessaryObjectBase> m_pAnimatedShape;
    int32_t m_eStartType = kAnimationStartOnClick;
    int32_t m_ePresetClassType = kAnimationEntrance;
    int32_t m_eEffectType = 0;  // the preset effect, 0 to 135
    int32_t m_eEffectDirectionType = 0;  // a set of direction and variant bits
    uint32_t m_ulDuration = 0;  // milliseconds
    Ref<MutableArray> m_pAnimatedProperties;  // element 0 only, once set
};

// The readers make this kind for the entrance and exit preset classes.
class EntranceExitAnimation : public Animation {
public:
    bool IsEntranceAnimation() const { return GetEffectGroupType() == kAnimationEntrance; }
};

namespace AnimationsHelper {

// Built-in self-test entries: the animation model has nothing to check at run time, so Test does
// nothing.
void Test(UnitTestHelper* helper);
void testTest();

}  // namespace AnimationsHelper

}  // namespace tsr
