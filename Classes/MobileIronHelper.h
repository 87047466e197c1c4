#pragma once
// The enterprise-management glue, in its least form: no management service runs here, so the
// policy allows everything unless Library/Preferences/management.plist of the application's home
// says otherwise ("authorised": a boolean; "features": a dictionary from a feature id written in
// hexadecimal, "0x64", to a boolean). The full glue replaces this file.
#include <cstdint>

#include "platform/foundation/Dictionary.h"

namespace tsr {

// The dictionary of a deployment's file in Library/Preferences of the application's home
// ("management.plist", "services.plist"); none when it is missing or not a property list.
Ref<Dictionary> ReadApplicationPreferencesFile(const char* name);

class MobileIronHelper : public Object {
public:
    static MobileIronHelper* sharedInstance();
    // Starts the glue; answers whether the user may work with documents.
    bool SetupWithLaunchOptions(const Dictionary* launchOptions);
    bool IsFeatureEnabled(int32_t feature);
};

}  // namespace tsr
