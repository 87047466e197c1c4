/*
 * Answers the build's settings from one table of texts, in which an override set for a test wins
 * over the built text. The enumerators of ConfigurationValue index both the table and the array of
 * overrides, so their order binds all three. Deployment values take the same overrides but
 * otherwise come from services.plist instead of the table. On top of these readers sit the help
 * page addresses, the feature check for management builds and the shared object that passes client
 * registrations to the storage library. The overrides are one process-wide array without a lock,
 * so set them while no other thread reads settings.
 */
#include "Classes/BuildConfiguration.h"

#include <array>
#include <cstddef>

#include "Classes/BuildConfiguration_AppCloudIds.h"
#include "Classes/Management/MobileIronHelper.h"
#include "platform/foundation/StringTable.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/store/PlatformUserDefaults.h"

namespace tsr {

namespace {

// Equals the number of enumerators in ConfigurationValue: 32 built values and 11 deployment
// values. It sizes both the table and the overrides.
constexpr size_t kConfigurationValueCount = 43;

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
    "1.0",  // AppVersion
    "Tessary",  // AppName
    "Documents",  // TopLevelFilesTitle
    "https://help.tessary.org",  // HelpBaseURL
    "Tessary office documents",  // SettingsFooterText
    "1",  // UseModernStyling
    "0",  // EnterpriseManagementBuild
    "1",  // PdfExportEnabled
    "1",  // EditingEnabled
    "1",  // FileViewerEnabled
    "1",  // StorageServicesEnabled
    "1",  // RegionalOptionsEnabled
    "0",  // CopyCommandHidden
    "1",  // FolderCommandsEnabled
    "1",  // EmailFileEnabled
    "0",  // OnlineHelpEnabled
    "0",  // CrossPromotionEnabled
    "1",  // HasLicenseAgreementPage
    "1",  // HasPrivacyPolicyPage
    "1",  // HasOpenSourceStatementPage
    "1",  // WifiSharingSupported
    "1",  // PasscodeLockSupported
    // The deployment values are never compiled in: these slots only take overrides.
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
// Stops the build when an enumerator is added but the count is not raised, provided
// BoxClientSecret stays last. It compares sizes, not contents: the order of the texts has to be
// kept by hand, and a text left out would shift those after it and leave a null pointer in the
// last slot.
static_assert(kBuiltConfiguration.size() == static_cast<size_t>(ConfigurationValue::BoxClientSecret) + 1);

// Being a local static, the array is created at its first use, so a setting can be read even while
// other global objects are still being initialised. An empty optional means "not overridden",
// which is different from an override with empty text.
std::array<std::optional<std::string>, kConfigurationValueCount>& configurationOverrides() {
    static std::array<std::optional<std::string>, kConfigurationValueCount> overrides;
    return overrides;
}

std::string configurationText(ConfigurationValue value) {
    const size_t index = static_cast<size_t>(value);
    const std::optional<std::string>& replaced = configurationOverrides()[index];
    // The optional is tested for presence, not content, so an override of "" does replace a built
    // text. The result is a copy and stays valid after the override ends.
    return replaced ? *replaced : std::string(kBuiltConfiguration[index]);
}

// Only the exact text "1" is true; "true", "yes" and an empty text all read as false.
bool configurationFlag(ConfigurationValue value) { return configurationText(value) == "1"; }

Ref<String> configurationString(ConfigurationValue value) { return String::fromUTF8(configurationText(value)); }

// A deployment value: an override, else the entry of services.plist in the home, else "".
Ref<String> deploymentValue(ConfigurationValue value, const char* key) {
    // Looked at before the file, so an overridden value needs no services.plist, and an override
    // of "" hides an entry the file has.
    if (const std::optional<std::string>& replaced = configurationOverrides()[static_cast<size_t>(value)])
        return String::fromUTF8(*replaced);
    // Nothing is kept here between calls: each call asks for the file again, so code that needs a
    // value often should hold on to it.
    const Ref<Dictionary> services = ReadApplicationPreferencesFile("services.plist");
    const Ref<String> name = String::fromUTF8(key);
    // An entry that is not text, such as a number, is answered like a missing one.
    auto* text = services ? cast<String>(services->objectForKey(name.get())) : nullptr;
    // The text belongs to the dictionary, which is let go on return; the Ref keeps the text alive
    // for the caller.
    return text ? Ref<String>(text) : String::literal(u"");
}

}  // namespace

// Flags are worked out anew at each call. A caller that stores one in a static would not notice a
// later override.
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

Ref<String> AppVersion() { return configurationString(ConfigurationValue::AppVersion); }
Ref<String> AppName() { return configurationString(ConfigurationValue::AppName); }
Ref<String> TopLevelFilesTitle() { return configurationString(ConfigurationValue::TopLevelFilesTitle); }
Ref<String> HelpBaseURL() { return configurationString(ConfigurationValue::HelpBaseURL); }
Ref<String> SettingsFooterText() { return configurationString(ConfigurationValue::SettingsFooterText); }

// The quoted name is the key in services.plist. It is independent of the enumerator and the
// function, so renaming those must leave it alone or existing files stop matching.
Ref<String> CrossPromotionKey() { return deploymentValue(ConfigurationValue::CrossPromotionKey, "CrossPromotionKey"); }
Ref<String> AnalyticsTrackingId() {
    return deploymentValue(ConfigurationValue::AnalyticsTrackingId, "AnalyticsTrackingId");
}
Ref<String> SkyDriveClientKey() { return deploymentValue(ConfigurationValue::SkyDriveClientKey, "SkyDriveClientKey"); }
Ref<String> GoogleClientId() { return deploymentValue(ConfigurationValue::GoogleClientId, "GoogleClientId"); }
Ref<String> GoogleClientSecret() {
    return deploymentValue(ConfigurationValue::GoogleClientSecret, "GoogleClientSecret");
}
Ref<String> DropboxClientId() { return deploymentValue(ConfigurationValue::DropboxClientId, "DropboxClientId"); }
Ref<String> DropboxClientSecret() {
    return deploymentValue(ConfigurationValue::DropboxClientSecret, "DropboxClientSecret");
}
Ref<String> AlfrescoClientId() { return deploymentValue(ConfigurationValue::AlfrescoClientId, "AlfrescoClientId"); }
Ref<String> AlfrescoClientSecret() {
    return deploymentValue(ConfigurationValue::AlfrescoClientSecret, "AlfrescoClientSecret");
}
Ref<String> BoxClientId() { return deploymentValue(ConfigurationValue::BoxClientId, "BoxClientId"); }
Ref<String> BoxClientSecret() { return deploymentValue(ConfigurationValue::BoxClientSecret, "BoxClientSecret"); }

bool UseModernStyling() { return configurationFlag(ConfigurationValue::UseModernStyling); }
// Decides whether IsFeatureAllowed consults the management helper at all.
bool EnterpriseManagementBuild() { return configurationFlag(ConfigurationValue::EnterpriseManagementBuild); }
bool PdfExportEnabled() { return configurationFlag(ConfigurationValue::PdfExportEnabled); }
bool EditingEnabled() { return configurationFlag(ConfigurationValue::EditingEnabled); }
bool FileViewerEnabled() { return configurationFlag(ConfigurationValue::FileViewerEnabled); }
bool StorageServicesEnabled() { return configurationFlag(ConfigurationValue::StorageServicesEnabled); }
bool RegionalOptionsEnabled() { return configurationFlag(ConfigurationValue::RegionalOptionsEnabled); }
bool CopyCommandHidden() { return configurationFlag(ConfigurationValue::CopyCommandHidden); }
bool FolderCommandsEnabled() { return configurationFlag(ConfigurationValue::FolderCommandsEnabled); }
bool EmailFileEnabled() { return configurationFlag(ConfigurationValue::EmailFileEnabled); }
bool OnlineHelpEnabled() { return configurationFlag(ConfigurationValue::OnlineHelpEnabled); }
bool CrossPromotionEnabled() { return configurationFlag(ConfigurationValue::CrossPromotionEnabled); }
bool HasLicenseAgreementPage() { return configurationFlag(ConfigurationValue::HasLicenseAgreementPage); }
bool HasPrivacyPolicyPage() { return configurationFlag(ConfigurationValue::HasPrivacyPolicyPage); }
bool HasOpenSourceStatementPage() { return configurationFlag(ConfigurationValue::HasOpenSourceStatementPage); }
bool WifiSharingSupported() { return configurationFlag(ConfigurationValue::WifiSharingSupported); }
bool PasscodeLockSupported() { return configurationFlag(ConfigurationValue::PasscodeLockSupported); }

Ref<String> LocalizedText(const String* key) {
    // A null key gives an empty text, so callers get an object in every case.
    if (!key) return String::literal(u"");
    if (const std::optional<std::u16string_view> text = stringtable::Lookup(key->view()))
        return make<String>(std::u16string(*text));
    return make<String>(std::u16string(key->view()));
}

bool IsFeatureAllowed(int32_t feature) {
    if (!EnterpriseManagementBuild()) return true;
    // The cast only changes the type: the feature constants are positive, so 0x67 stays 0x67.
    return MobileIronHelper::defaultInstance()->IsFeatureEnabled(static_cast<uint32_t>(feature));
}

// With base B, page "print", version "1.0", first language "en" and product "Tessary" the result
// is B/print?version=1.0&lang=en&product=Tessary. The parts are joined as they are, without
// percent-encoding, so they must already be fit for a URL, and the base should not end in a slash.
Ref<String> HelpPageURL(const String* base, const String* page) {
    std::string language = "unknown";
    const Ref<String> key = String::literal(u"AppleLanguages");
    if (auto* languages = cast<Array>(platformstore::PlatformUserDefaults::standard().objectForKey(key.get()).get())) {
        // An empty list, or a first entry that is not text, leaves the language at "unknown".
        if (languages->count() > 0)
            if (auto* first = cast<String>(languages->objectAtIndex(0))) language = first->toUTF8();
    }
    // A null base or page counts as empty text; with both null the result starts with
    // "/?version=".
    std::string url = base ? base->toUTF8() : std::string();
    url += "/" + (page ? page->toUTF8() : std::string()) + "?version=" + AppVersion()->toUTF8() + "&lang=" + language +
           "&product=" + AppName()->toUTF8();
    return String::fromUTF8(url);
}

// The temporary text from HelpBaseURL lives until the whole call has finished, so passing its raw
// pointer is sound.
Ref<String> HelpURLForPage(const String* page) { return HelpPageURL(HelpBaseURL().get(), page); }

AppCloudIds* AppCloudIds::sharedManager() {
    // Handed to the storage library, which keeps it for the process: never released.
    static AppCloudIds* const shared = [] {
        auto* made = new AppCloudIds();
        // This reference is held for good, so the count cannot fall to zero when other holders let
        // go. The static initialiser runs once, even if several threads arrive together.
        made->retain();
        return made;
    }();
    return shared;
}

// Stores the same "1" or "0" that configurationFlag compares with. Pass a text override as a
// std::string: a bare string literal converts to bool in preference and would select this
// constructor, storing "1".
ScopedConfigurationOverride::ScopedConfigurationOverride(ConfigurationValue value, bool flag)
    : ScopedConfigurationOverride(value, std::string(flag ? "1" : "0")) {}

ScopedConfigurationOverride::ScopedConfigurationOverride(ConfigurationValue value, std::string text)
    : m_value(value), m_previous(configurationOverrides()[static_cast<size_t>(value)]) {
    // The old state was copied to m_previous in the initialiser list, before this line overwrites
    // the slot. In the other order the new text would be saved as the old one and never go away.
    configurationOverrides()[static_cast<size_t>(value)] = std::move(text);
}

// Puts back what the slot held, which may itself be an override. With "0" built, an outer "1" and
// an inner "0", the end of the inner one brings back "1", and the end of the outer one empties the
// slot so that the built "0" shows again. This relies on overrides ending in reverse order, as
// nested scopes do.
ScopedConfigurationOverride::~ScopedConfigurationOverride() {
    configurationOverrides()[static_cast<size_t>(m_value)] = m_previous;
}

}  // namespace tsr
