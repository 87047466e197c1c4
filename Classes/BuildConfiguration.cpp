#include "Classes/BuildConfiguration.h"

#include <array>
#include <cstddef>

namespace tsr {

namespace {

constexpr size_t kConfigurationValueCount = 10;

// The build's own values, in the order of ConfigurationValue; flags are "1" or "0".
const std::array<const char*, kConfigurationValueCount> kBuiltConfiguration = {
    "1",  // FileVersionsEnabled
    "1",  // EncryptedFilesSupported
    "0",  // UseSandboxDocuments
    "1",  // UseEngineWordProcessor
    "tessary-edit-return",  // EditAndReturnURLScheme
    "org.tessary.exchange-partner.",  // SaveBackPartnerPrefix
    "org.tessary.exchange-sample",  // SaveBackSampleClientIdentifier
    "",  // PartnerStoreWebHost
    "",  // PartnerStoreTabletAppId
    "",  // PartnerStorePhoneAppId
};

std::array<std::optional<std::string>, kConfigurationValueCount>& configurationOverrides() {
    static std::array<std::optional<std::string>, kConfigurationValueCount> overrides;
    return overrides;
}

std::string configurationText(ConfigurationValue value) {
    const size_t index = static_cast<size_t>(value);
    const std::optional<std::string>& replaced = configurationOverrides()[index];
    return replaced ? *replaced : std::string(kBuiltConfiguration[index]);
}

bool configurationFlag(ConfigurationValue value) { return configurationText(value) == "1"; }

}  // namespace

bool FileVersionsEnabled() { return configurationFlag(ConfigurationValue::FileVersionsEnabled); }
bool EncryptedFilesSupported() { return configurationFlag(ConfigurationValue::EncryptedFilesSupported); }
bool UseSandboxDocuments() { return configurationFlag(ConfigurationValue::UseSandboxDocuments); }
bool UseEngineWordProcessor() { return configurationFlag(ConfigurationValue::UseEngineWordProcessor); }

Ref<String> EditAndReturnURLScheme() {
    return String::fromUTF8(configurationText(ConfigurationValue::EditAndReturnURLScheme));
}
Ref<String> SaveBackPartnerPrefix() {
    return String::fromUTF8(configurationText(ConfigurationValue::SaveBackPartnerPrefix));
}
Ref<String> SaveBackSampleClientIdentifier() {
    return String::fromUTF8(configurationText(ConfigurationValue::SaveBackSampleClientIdentifier));
}

Ref<String> PartnerStoreWebHost() {
    return String::fromUTF8(configurationText(ConfigurationValue::PartnerStoreWebHost));
}
Ref<String> PartnerStoreTabletAppId() {
    return String::fromUTF8(configurationText(ConfigurationValue::PartnerStoreTabletAppId));
}
Ref<String> PartnerStorePhoneAppId() {
    return String::fromUTF8(configurationText(ConfigurationValue::PartnerStorePhoneAppId));
}

ScopedConfigurationOverride::ScopedConfigurationOverride(ConfigurationValue value, bool flag)
    : ScopedConfigurationOverride(value, std::string(flag ? "1" : "0")) {}

ScopedConfigurationOverride::ScopedConfigurationOverride(ConfigurationValue value, std::string text)
    : m_value(value), m_previous(configurationOverrides()[static_cast<size_t>(value)]) {
    configurationOverrides()[static_cast<size_t>(value)] = std::move(text);
}

ScopedConfigurationOverride::~ScopedConfigurationOverride() {
    configurationOverrides()[static_cast<size_t>(m_value)] = m_previous;
}

}  // namespace tsr
