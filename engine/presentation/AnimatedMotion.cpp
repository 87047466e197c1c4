/*
 * Builds the path of a preset motion and closes it; an effect type without a builder gives null.
 */
#include "engine/presentation/AnimatedMotion.h"

namespace tsr {

Ref<TessaryPath> AnimatedMotion::newPresetPath() const {
    const PresetBuilder builder = FindPresetBuilder(m_eEffectType);
    if (!builder) return nullptr;
    Ref<TessaryPath> path = (this->*builder)();
    path->Close();
    return path;
}

}  // namespace tsr
