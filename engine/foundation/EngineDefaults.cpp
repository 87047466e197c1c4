#include "engine/foundation/EngineDefaults.h"

namespace tsr {
namespace {

Ref<EngineDefaults>& sharedSlot() {
    static Ref<EngineDefaults> slot;
    return slot;
}

}  // namespace

EngineDefaults* EngineDefaults::GetEngineDefaults() {
    Ref<EngineDefaults>& slot = sharedSlot();
    if (!slot) slot = make<EngineDefaults>();
    return slot.get();
}

void EngineDefaults::CleanupEngineDefaults() { sharedSlot().reset(); }

EngineDefaults* EngineDefaults::get_pEngineDefaults() { return sharedSlot().get(); }

void EngineDefaults::set_pEngineDefaults(Ref<EngineDefaults> defaults) { sharedSlot() = std::move(defaults); }

Ref<String> EngineDefaults::GetEngineVersion() {
    static const Ref<String> version = String::literal(u"v38 branch v5");
    return version;
}

}  // namespace tsr
