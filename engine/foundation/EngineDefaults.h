#pragma once
// Engine-wide defaults, held in one shared instance.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class EngineDefaults : public Object {
public:
    // Byte orders in which the application's drawing code expects colours.
    static constexpr int32_t kClientColorTypeRGBA = 1;
    static constexpr int32_t kClientColorTypeARGB = 2;

    EngineDefaults() = default;

    // The shared instance, created on first use; borrowed.
    static EngineDefaults* GetEngineDefaults();
    static void CleanupEngineDefaults();
    static EngineDefaults* get_pEngineDefaults();
    static void set_pEngineDefaults(Ref<EngineDefaults> defaults);
    static Ref<String> GetEngineVersion();
    static bool IsEngineDebug() { return false; }

    void SetClientColorTypeRGBA() { m_eDefaultClientColorType = kClientColorTypeRGBA; }
    void SetClientColorTypeARGB() { m_eDefaultClientColorType = kClientColorTypeARGB; }
    int32_t GetDefaultClientColorType() const { return m_eDefaultClientColorType; }
    void SetDefaultClientColorType(int32_t type) { m_eDefaultClientColorType = type; }

private:
    int32_t m_eDefaultClientColorType = kClientColorTypeRGBA;
};

}  // namespace tsr
