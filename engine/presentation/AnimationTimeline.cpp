#include "engine/presentation/AnimationTimeline.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/presentation/Animation.h"

namespace tsr {

AnimationTimeline::AnimationTimeline() : m_pAnimations(make<MutableArray>()) {}

TessaryGraphicObjectBase* AnimationTimeline::GetTriggerObject() const { return m_pTriggerObject.get(); }

void AnimationTimeline::SetTriggerObject(TessaryGraphicObjectBase* trigger) { m_pTriggerObject = trigger; }

// A missing animation is kept as the null marker, as every list of the model keeps one.
void AnimationTimeline::AddAnimation_(Ref<Animation> animation) {
    RirizoReruzu::AddObjectToArray(m_pAnimations.get(), animation.get(), true);
}

}  // namespace tsr
