#pragma once
// A move along a path. A motion read from a file carries the file's own path only when the file
// names no preset, in the units of the files' motion-path text: x to the right, y downward.
#include <cstdint>

#include "engine/drawing/objects/TessaryPathPoint.h"
#include "engine/presentation/AnimatedPropertyBase.h"

namespace tsr {

class AnimatedMotion : public AnimatedPropertyBase {
public:
    using AnimatedPropertyBase::AnimatedPropertyBase;

    TessaryPath* GetPath() const { return m_pPath.get(); }
    void SetPath_(Ref<TessaryPath> path) { m_pPath = std::move(path); }

    // The readers leave both at 0.
    int32_t m_eEffectType = 0;
    int32_t m_eEffectDirectionType = 0;
    Ref<TessaryPath> m_pPath;
};

}  // namespace tsr
