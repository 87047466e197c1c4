#pragma once
// One sequence of a page's animations: the main one, or one that a click on a shape starts. The
// readers fill it while a file loads; nothing changes it afterwards.
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Animation;
class TessaryGraphicObjectBase;

class AnimationTimeline : public Object {
public:
    AnimationTimeline();

    // The shape is the page's, not held here: a shape deleted from the page reads as none.
    TessaryGraphicObjectBase* GetTriggerObject() const;
    void SetTriggerObject(TessaryGraphicObjectBase* trigger);
    // In the order they were added; the timeline holds them.
    MutableArray* GetAnimations() const { return m_pAnimations.get(); }
    void AddAnimation_(Ref<Animation> animation);

    WeakRef<TessaryGraphicObjectBase> m_pTriggerObject;  // none for a page's main timeline
    Ref<MutableArray> m_pAnimations;
};

}  // namespace tsr
