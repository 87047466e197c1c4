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

// The build's names and texts.
Ref<String> AppVersion();
Ref<String> AppName();
Ref<String> TopLevelFilesTitle();
Ref<String> HelpBaseURL();
Ref<String> SettingsFooterText();
// Keys and client registrations belong to the deployment, not the source: they are read from
// Library/Preferences/services.plist of the application's home (a dictionary keyed by these
// functions' names), and are empty texts where that file or its entry is missing.
Ref<String> CrossPromotionKey();
Ref<String> AnalyticsTrackingId();
Ref<String> SkyDriveClientKey();
Ref<String> GoogleClientId();
Ref<String> GoogleClientSecret();
Ref<String> DropboxClientId();
Ref<String> DropboxClientSecret();
Ref<String> AlfrescoClientId();
Ref<String> AlfrescoClientSecret();
Ref<String> BoxClientId();
Ref<String> BoxClientSecret();

// The display text for a key of the application's string table; the key itself when the table
// has no entry for it.
Ref<String> LocalizedText(const String* key);

// The build's feature flags.
bool UseModernStyling();
bool EnterpriseManagementBuild();
bool PdfExportEnabled();
bool EditingEnabled();
bool FileViewerEnabled();
bool StorageServicesEnabled();
bool RegionalOptionsEnabled();
bool CopyCommandHidden();
bool FolderCommandsEnabled();
bool EmailFileEnabled();
bool OnlineHelpEnabled();
bool CrossPromotionEnabled();
bool HasLicenseAgreementPage();
bool HasPrivacyPolicyPage();
bool HasOpenSourceStatementPage();
bool WifiSharingSupported();
bool PasscodeLockSupported();

// Features the enterprise-management policy may withhold.
enum : int32_t {
    kFeatureApplicationPasteboard = 0x64,
    kFeatureOpenInOtherApplication = 0x65,
    kFeatureEmail = 0x67,
    kFeaturePrinting = 0x69,
    kFeatureInsertPictures = 0x6a,
    kFeatureSaveAs = 0x6b,
    kFeatureWifiSharing = 0x6c,
};
// Every feature outside a management build; in one, the management glue's verdict.
bool IsFeatureAllowed(int32_t feature);

// base + "/page?version=V&lang=L&product=P", the language the first of the preferred languages
// (the "AppleLanguages" setting) or "unknown".
Ref<String> HelpPageURL(const String* base, const String* page);
Ref<String> HelpURLForPage(const String* page);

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
    AppVersion,
    AppName,
    TopLevelFilesTitle,
    HelpBaseURL,
    SettingsFooterText,
    UseModernStyling,
    EnterpriseManagementBuild,
    PdfExportEnabled,
    EditingEnabled,
    FileViewerEnabled,
    StorageServicesEnabled,
    RegionalOptionsEnabled,
    CopyCommandHidden,
    FolderCommandsEnabled,
    EmailFileEnabled,
    OnlineHelpEnabled,
    CrossPromotionEnabled,
    HasLicenseAgreementPage,
    HasPrivacyPolicyPage,
    HasOpenSourceStatementPage,
    WifiSharingSupported,
    PasscodeLockSupported,
    // Deployment values: an override stands in for services.plist.
    CrossPromotionKey,
    AnalyticsTrackingId,
    SkyDriveClientKey,
    GoogleClientId,
    GoogleClientSecret,
    DropboxClientId,
    DropboxClientSecret,
    AlfrescoClientId,
    AlfrescoClientSecret,
    BoxClientId,
    BoxClientSecret,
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
