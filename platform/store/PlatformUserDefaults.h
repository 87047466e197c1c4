#pragma once
// Headless stand-in for the platform's settings store: one process-wide key-value store of
// property-list values. No defaults are registered, so a key never written reads as 0, false or
// null. This form keeps the values for the life of the process; synchronize has nowhere to write
// them yet and answers false.
#include <cstdint>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr::platformstore {

class PlatformUserDefaults {
public:
    static PlatformUserDefaults& standard();

    // Numbers and numeric text convert as the platform converts them; anything else is 0 / false.
    int64_t integerForKey(const String* key) const;
    void setInteger(int64_t value, const String* key);
    bool boolForKey(const String* key) const;
    void setBool(bool value, const String* key);
    // A number answers its text; other kinds null.
    Ref<String> stringForKey(const String* key) const;
    Ref<Object> objectForKey(const String* key) const;
    // A null object removes the key.
    void setObject(Object* object, const String* key);
    Ref<Data> dataForKey(const String* key) const;
    void removeObjectForKey(const String* key);
    bool synchronize();

private:
    PlatformUserDefaults() = default;
};

}  // namespace tsr::platformstore
