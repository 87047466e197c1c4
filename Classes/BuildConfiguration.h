#pragma once
// The application's build configuration values. Each is fixed for the build; a test may put another
// value in place for its own duration through ScopedConfigurationOverride, so that both meanings of
// a value can be exercised in one program.
#include <optional>
#include <string>

#include "platform/foundation/String.h"

namespace tsr {

// True: saving keeps the previous file as a numbered version.
bool FileVersionsEnabled();
// True: password-protected files may be opened and saved.
bool EncryptedFilesSupported();
// True: local document items are paired with a platform document wrapper.
bool UseSandboxDocuments();
// True: word-processing files are read through the engine's word-processing model.
bool UseEngineWordProcessor();

// The exchange's values, chosen for the deployment: the URL scheme of the application's own
// edit-and-return exchange, the reverse-domain prefix of the secure exchange's partner
// applications and the identifier of that exchange's sample client.
Ref<String> EditAndReturnURLScheme();
Ref<String> SaveBackPartnerPrefix();
Ref<String> SaveBackSampleClientIdentifier();
// Where the partner check offers the editing application when it is missing: the store's web host
// and the store ids of the tablet and phone editions. Empty (the build's value): no store, no offer.
Ref<String> PartnerStoreWebHost();
Ref<String> PartnerStoreTabletAppId();
Ref<String> PartnerStorePhoneAppId();

enum class ConfigurationValue {
    FileVersionsEnabled,
    EncryptedFilesSupported,
    UseSandboxDocuments,
    UseEngineWordProcessor,
    EditAndReturnURLScheme,
    SaveBackPartnerPrefix,
    SaveBackSampleClientIdentifier,
    PartnerStoreWebHost,
    PartnerStoreTabletAppId,
    PartnerStorePhoneAppId,
};

// For tests only: the value reads as given until the override goes out of scope. Overrides of one
// value nest.
class ScopedConfigurationOverride {
public:
    ScopedConfigurationOverride(ConfigurationValue value, bool flag);
    ScopedConfigurationOverride(ConfigurationValue value, std::string text);
    ~ScopedConfigurationOverride();
    ScopedConfigurationOverride(const ScopedConfigurationOverride&) = delete;
    ScopedConfigurationOverride& operator=(const ScopedConfigurationOverride&) = delete;

private:
    ConfigurationValue m_value;
    std::optional<std::string> m_previous;
};

}  // namespace tsr
